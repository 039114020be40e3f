#include "ZipReader.h"

#include "AppError.h"
#include "ZipOpen.h"

#include <QDir>
#include <QFile>

#include <zip.h>

#include <memory>

namespace {

// Lets unique_ptr close the entry on every way out of extract(), the throws included.
struct FileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

}  // namespace

ZipReader::ZipReader(const QString &zipPath)
    : m_path(zipPath)
{
    QString message;
    m_archive = OpenZipArchive(zipPath, ZIP_RDONLY | ZIP_CHECKCONS, message);
    if (!m_archive)
        fail(message);
}

ZipReader::~ZipReader()
{
    // zip_discard() frees the handle without writing anything back.
    if (m_archive)
        zip_discard(m_archive);
}

QStringList ZipReader::entryNames() const
{
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // Names in the old code page are turned into UTF-8.
        const char *name = zip_get_name(m_archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!name)
            fail(QString::fromLocal8Bit(zip_strerror(m_archive)));
        names.append(QString::fromUtf8(name));
    }
    return names;
}

qint64 ZipReader::indexOf(const QString &entryName) const
{
    // The list position equals libzip's entry index because entryNames() starts at 0 and skips
    // nothing. Of two equal names the first is found; a missing one gives -1.
    return entryNames().indexOf(entryName);
}

qint64 ZipReader::statedSize(const QString &entryName) const
{
    const qint64 index = indexOf(entryName);
    if (index < 0)
        return -1;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive, zip_uint64_t(index), 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE))
        fail(QString::fromLocal8Bit(zip_strerror(m_archive)));
    return qint64(stat.size);
}

void ZipReader::extract(const QString &entryName, const QString &targetPath, qint64 maxBytes,
                        const std::function<void(double)> &progress) const
{
    // The target is made when the entry has been found, and so only then.
    QFile target(targetPath);
    const auto fileFailed = [&] {
        throw AppError(QDir::toNativeSeparators(targetPath) + QStringLiteral(": ") + target.errorString());
    };
    const auto openTarget = [&] {
        if (!target.isOpen() && !target.open(QIODevice::NewOnly))
            fileFailed();
    };
    unpack(
        entryName, maxBytes,
        [&](const char *data, qint64 size) {
            openTarget();
            if (target.write(data, size) != size)
                fileFailed();
        },
        progress);
    openTarget();
    if (!target.flush())
        fileFailed();
}

QByteArray ZipReader::read(const QString &entryName, qint64 maxBytes) const
{
    QByteArray bytes;
    unpack(entryName, maxBytes,
           [&bytes](const char *data, qint64 size) { bytes.append(data, qsizetype(size)); });
    return bytes;
}

void ZipReader::unpack(const QString &entryName, qint64 maxBytes,
                       const std::function<void(const char *, qint64)> &chunk,
                       const std::function<void(double)> &progress) const
{
    const qint64 stated = statedSize(entryName);
    if (stated < 0)
        fail(entryName + QStringLiteral(": nincs ilyen elem"));
    if (stated > maxBytes)
        fail(entryName + QStringLiteral(": túl nagy"));

    // libzip checks the entry's checksum when the last byte has been read.
    std::unique_ptr<zip_file_t, FileCloser> entry(zip_fopen_index(m_archive, zip_uint64_t(indexOf(entryName)), 0));
    if (!entry)
        fail(entryName + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(m_archive)));

    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t read = zip_fread(entry.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (read < 0)
            fail(entryName + QStringLiteral(": ") + QString::fromLocal8Bit(zip_file_strerror(entry.get())));
        if (read == 0)
            break;
        total += read;
        // The stated size may lie: what is really unpacked counts.
        if (total > stated || total > maxBytes)
            fail(entryName + QStringLiteral(": több adatot tartalmaz, mint amennyit a mérete jelez"));
        chunk(buffer.constData(), read);
        if (progress && stated > 0)
            progress(double(total) / double(stated));
    }
    if (total != stated)
        fail(entryName + QStringLiteral(": a kibontott méret eltér a jelzettől"));
}

void ZipReader::fail(const QString &what) const
{
    throw AppError(QDir::toNativeSeparators(m_path) + QStringLiteral(": ") + what);
}
