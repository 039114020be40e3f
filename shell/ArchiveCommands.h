#pragma once

#include <QString>

#include <functional>

class QWidget;

// The main window's commands on the database as a whole; the work itself is in the
// data library (Archive.h).

// "Adatbázis archiválása": the save dialog (titled "Adatbázis mentése", starting in
// the archive folder BaseFolder + "/Archiv", which is created when missing, with the
// dated name proposed; no question before replacing a file), then a snapshot of the
// database packed into the chosen file, with a progress bar. The database stays
// connected and every window keeps its data. At the end it says where the archive
// was written (ArchiveDoneMessage); a failure shows "Hiba az archiválás
// közben\r\n" + the error's message.
void ArchiveDatabase(QWidget *parent);
// "Az adatbázis archiválása kész." with the archive's path.
QString ArchiveDoneMessage(const QString &zipPath);

// "Visszatöltés archívumból": the open dialog in the archive folder, a confirmation,
// then the restore: the database of the chosen archive takes the place of the live
// one, which is archived first under a free dated name in the archive folder. An
// archive that is refused, or a restore that fails, leaves the live database as it
// was and shows "Hiba a visszatöltés közben\r\n" + the reason. releaseDatabase runs
// after the confirmation: it closes what uses the program's connection and
// disconnects it, or returns false to stop (nothing changed then); the caller
// connects again afterwards. Returns true when the database was replaced.
bool RestoreDatabase(QWidget *parent, const std::function<bool()> &releaseDatabase);
