#pragma once

#include <QString>

#include <functional>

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
    // Writes the archive and puts the file in place; progress, when given, hears how
    // much of the packing is done (0 to 1) while it runs.
    void finish(const std::function<void(double)> &progress = {});

private:
    [[noreturn]] void fail(const QString &what) const;

    QString m_path;
    zip *m_archive = nullptr;
};
