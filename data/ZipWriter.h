#pragma once

#include <QList>
#include <QSaveFile>
#include <QString>

// Writes an ordinary ZIP file: deflate at the fastest level, one volume, no ZIP64
// (every entry and the whole file stay below 4 GiB). The file appears under its name
// only when finish() succeeds; until then the earlier file of that name is kept.
// Every failure throws AppError with a message for the user.
class ZipWriter
{
public:
    explicit ZipWriter(const QString &zipPath);
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // Packs the file sourcePath under entryName (a relative path with "/").
    void addFile(const QString &sourcePath, const QString &entryName);
    // Writes the central directory and puts the file in place.
    void finish();

private:
    struct Entry
    {
        QByteArray name;     // UTF-8
        quint32 crc = 0;
        quint32 compressedSize = 0;
        quint32 size = 0;
        quint16 dosTime = 0;
        quint16 dosDate = 0;
        quint32 offset = 0;  // of the local header
    };

    void write(const QByteArray &bytes);
    [[noreturn]] void fail(const QString &what) const;

    QSaveFile m_file;
    QList<Entry> m_entries;
};
