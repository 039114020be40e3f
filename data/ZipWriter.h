#pragma once

#include <QString>

struct zip;

// Writes a ZIP file with libzip: deflate at the fastest level, ZIP64 where an entry
// needs it. libzip builds the archive in a temporary file and puts it in place only
// when finish() succeeds; until then the earlier file of that name is kept. A source
// file is read during finish(), so it must exist until then. Every failure throws
// AppError with a message for the user.
class ZipWriter
{
public:
    explicit ZipWriter(const QString &zipPath);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // Packs the file sourcePath under entryName (a relative path with "/").
    void addFile(const QString &sourcePath, const QString &entryName);
    // Writes the archive and puts the file in place.
    void finish();

private:
    [[noreturn]] void fail(const QString &what) const;

    QString m_path;
    zip *m_archive = nullptr;
};
