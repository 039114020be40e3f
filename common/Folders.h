#pragma once

#include <QString>

// The start step of every program: sets ProgramFolder, BaseFolder, IniFileName and
// WorkArea in G(). BaseFolder is ProgramFolder when a Flottix.ini lies next to the
// executable, else the shared data location + "/Flottix" (XDG_DATA_HOME moves it),
// else ProgramFolder.
void ResolveFolders();

// The same rule on given inputs, so it can be tested: returns BaseFolder.
QString ChooseBaseFolder(const QString &programFolder, const QString &commonDataFolder);

// Path of a special folder by its CSIDL number: 35 = shared application data
// (QStandardPaths::GenericDataLocation), 5 = the user's documents folder. Empty for
// any other number or when the location cannot be determined.
QString SpecialFolder(int csidl);

// The database folder when the INI file names none: BaseFolder + "/Data". Both
// programs use it, so that they agree on the folder.
QString DefaultDatabaseFolder();
