#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

struct zip;

// Reads a ZIP file with libzip, checking its structure on opening. Every failure
// throws AppError with a message for the user.
class ZipReader
{
public:
    explicit ZipReader(const QString &zipPath);
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    // The names of the entries as stored, in order.
    QStringList entryNames() const;
    // The unpacked size the archive states for an entry; -1 when there is no such entry.
    qint64 statedSize(const QString &entryName) const;
    // Unpacks an entry into the new file targetPath. Stops with an error as soon as it
    // gives more than maxBytes or more than its stated size, when the disk of
    // targetPath has no room left for the rest, and when its checksum does not match;
    // progress, when given, hears how much is done (0 to 1). checkStart, when given,
    // sees the entry's first bytes (up to StartBytes) before anything more is
    // unpacked, and throws to stop it.
    static constexpr qint64 StartBytes = 100;
    void extract(const QString &entryName, const QString &targetPath, qint64 maxBytes,
                 const std::function<void(double)> &progress = {},
                 const std::function<void(const QByteArray &)> &checkStart = {}) const;
    // An entry's bytes, with the same checks and the same limit as extract.
    QByteArray read(const QString &entryName, qint64 maxBytes) const;

private:
    qint64 indexOf(const QString &entryName) const;
    // Unpacks an entry, handing chunk each piece as it comes (see extract).
    // Unpacks an entry chunk by chunk; with a spaceFolder, stops when that folder's
    // disk has no room left for the rest.
    void unpack(const QString &entryName, qint64 maxBytes,
                const std::function<void(const char *, qint64)> &chunk,
                const std::function<void(double)> &progress = {},
                const std::function<void(const QByteArray &)> &checkStart = {},
                const QString &spaceFolder = {}) const;
    [[noreturn]] void fail(const QString &what) const;

    QString m_path;
    zip *m_archive = nullptr;
};
