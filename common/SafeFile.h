#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

// Writes a file the program replaces (exports, the INI file, the SQL console's files,
// downloads) so that a failure never costs the older file. The new content goes into a
// temporary file beside the target (".<name>.<random>.tmp", in the same folder, so the
// final rename stays on one file system); every write is checked; commit() syncs the
// file to disk, closes it (checking that too), renames it over the target and syncs the
// folder. Until commit() succeeded the target is untouched; a failure removes the
// temporary file and throws FileError, whose Hungarian message names the file and says
// what happened (disk full, no right to write, folder missing, the name is a folder).
//
// The new file gets the older file's permissions, or for a new file those of the umask,
// unless setPermissions() names others (0600 for the files of the user's data folder).
// A symbolic link as target is followed: the file it points at is replaced.
//
// A write that was killed leaves its temporary file; the next SafeFile of the same
// target removes such files of its own name pattern (plain files of this user,
// unchanged for an hour, which no running write holds), never anything else.
class SafeFile
{
public:
    // Creates the temporary file; throws FileError when it cannot.
    explicit SafeFile(const QString &fileName);
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    void setPermissions(QFileDevice::Permissions permissions) { m_permissions = permissions; }

    void write(const QByteArray &bytes);  // throws FileError
    // The temporary file's path, for a library that writes a file by name itself
    // (libxlsxwriter): it writes there and closes it, then commit() or fail().
    QString temporaryPath() const { return m_temporary; }
    void commit();  // throws FileError

    // Throws the FileError of a failed write of this file with the error number
    // (errno) the writer left; the temporary file is removed.
    [[noreturn]] void fail(int errorNumber);

    // The whole file at once: SafeFile(fileName), write(bytes), commit().
    static void WriteWhole(const QString &fileName, const QByteArray &bytes,
                           std::optional<QFileDevice::Permissions> permissions = std::nullopt);
    // Puts a file finished elsewhere on the target's file system (a work folder beside
    // it) in place of target: the file synced, renamed over target, the folder synced.
    // Throws FileError.
    static void MoveIntoPlace(const QString &finished, const QString &target);
    // The Hungarian message of a failed write of a file, by error number.
    static QString Message(const QString &fileName, int errorNumber);

private:
    void closeTemporary();
    void removeTemporary();

    QString m_fileName;  // the target, symbolic links followed
    QString m_temporary;
    int m_fd = -1;
    bool m_committed = false;
    std::optional<QFileDevice::Permissions> m_permissions;
};
