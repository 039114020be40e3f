#include "ZipReader.h"

#include "AppError.h"
#include "ZipOpen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <zip.h>

#include <memory>

namespace {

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
                        const std::function<void(double)> &progress,
                        const std::function<void(const QByteArray &)> &checkStart) const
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

    QFile target(targetPath);
    if (!target.open(QIODevice::NewOnly))
        throw AppError(QDir::toNativeSeparators(targetPath) + QStringLiteral(": ") + target.errorString());

    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    // The first read gives the start alone, for checkStart to judge.
    zip_uint64_t wanted = checkStart ? zip_uint64_t(StartBytes) : zip_uint64_t(buffer.size());
    // The free space is asked again after each such amount.
    constexpr qint64 SpaceCheckBytes = 64 << 20;
    qint64 nextSpaceCheck = 0;
    for (;;) {
        const zip_int64_t read = zip_fread(entry.get(), buffer.data(), wanted);
        if (read < 0)
            fail(entryName + QStringLiteral(": ") + QString::fromLocal8Bit(zip_file_strerror(entry.get())));
        if (read == 0)
            break;
        total += read;
        // The stated size may lie: what is really unpacked counts.
        if (total > stated || total > maxBytes)
            fail(entryName + QStringLiteral(": több adatot tartalmaz, mint amennyit a mérete jelez"));
        if (wanted < zip_uint64_t(buffer.size())) {
            checkStart(QByteArray(buffer.constData(), qsizetype(read)));
            wanted = zip_uint64_t(buffer.size());
        }
        if (total >= nextSpaceCheck) {
            const qint64 available = QStorageInfo(QFileInfo(targetPath).absolutePath()).bytesAvailable();
            if (available >= 0 && available < stated - total)
                throw AppError(QStringLiteral("Nincs elég szabad hely a kibontáshoz: ")
                               + QDir::toNativeSeparators(QFileInfo(targetPath).absolutePath()));
            nextSpaceCheck = total + SpaceCheckBytes;
        }
        if (target.write(buffer.constData(), read) != read)
            throw AppError(QDir::toNativeSeparators(targetPath) + QStringLiteral(": ") + target.errorString());
        if (progress && stated > 0)
            progress(double(total) / double(stated));
    }
    if (total != stated)
        fail(entryName + QStringLiteral(": a kibontott méret eltér a jelzettől"));
    if (!target.flush())
        throw AppError(QDir::toNativeSeparators(targetPath) + QStringLiteral(": ") + target.errorString());
}

void ZipReader::fail(const QString &what) const
{
    throw AppError(QDir::toNativeSeparators(m_path) + QStringLiteral(": ") + what);
}
