#pragma once

#include <QString>

// The start step of every program: sets ProgramFolder, BaseFolder, IniFileName and
// WorkArea in G(). BaseFolder is ProgramFolder when a Flottix.ini lies next to the
// executable, else the shared data location + "/Flottix" (XDG_DATA_HOME moves it),
// else ProgramFolder.
void ResolveFolders();

// What the programs create is never open to other users of the machine: sets the
// file-creation mask so that a new file is the user's alone (0600, a folder 0700),
// whatever mask the program was started with. ResolveFolders calls it first.
void RestrictNewFileModes();
// Gives a file or folder that the program created the group access of the folder it
// is in (read and write, for a folder also search), and never access for others: in a
// shared folder the other workstations' users of its group open it as they open the
// folder; in the user's own folders (no group access) it stays the user's alone.
void ShareLikeFolder(const QString &path);

// The same rule on given inputs, so it can be tested: returns BaseFolder.
QString ChooseBaseFolder(const QString &programFolder, const QString &commonDataFolder);

// Path of a special folder by its CSIDL number: 35 = shared application data
// (QStandardPaths::GenericDataLocation), 5 = the user's documents folder. Empty for
// any other number or when the location cannot be determined.
QString SpecialFolder(int csidl);

// The database folder when the INI file names none: BaseFolder + "/Data". Both
// programs use it, so that they agree on the folder.
QString DefaultDatabaseFolder();
