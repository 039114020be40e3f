#pragma once

#include <QString>

// One value of the INI file G().IniFileName. Every call opens and closes the file:
// there is no cache. The file is plain INI ([Section], key=value lines, UTF-8);
// writing keeps every other section and key as it was and creates the file (not its
// folder) when missing. A write that fails (a full disk, a read-only file) leaves the
// file as it was, returns false and puts the Hungarian message into error when given.
QString IniReadText(const QString &section, const QString &key, const QString &defaultValue);
bool IniWriteText(const QString &section, const QString &key, const QString &value, QString *error = nullptr);

// The maker's web base address (section "Web", key "Cim"), ending in "/".
QString WebBaseAddress();

// Integers are decimal (a value beginning with 0x is hexadecimal); a missing or
// unreadable value gives the default. Booleans are written as 1 and 0 and read as
// true for any integer other than 0.
int IniReadInt(const QString &section, const QString &key, int defaultValue);
bool IniWriteInt(const QString &section, const QString &key, int value, QString *error = nullptr);
bool IniReadBool(const QString &section, const QString &key, bool defaultValue);
bool IniWriteBool(const QString &section, const QString &key, bool value, QString *error = nullptr);

// The same on an explicit file (the maintenance tool and tests).
QString IniReadTextFrom(const QString &fileName, const QString &section, const QString &key,
                        const QString &defaultValue);
bool IniWriteTextTo(const QString &fileName, const QString &section, const QString &key, const QString &value,
                    QString *error = nullptr);
