/*
 * Keeps one ZIP file open for the lifetime of the object, looks entries up by name and streams
 * their contents out. Both extract and read go through unpack, which compares the stated size with
 * the limit before reading and counts the real bytes while reading; its callback puts the pieces
 * into a new file or a byte array.
 */
#include "archive/ZipReader.h"

#include "AppError.h"
#include "archive/ZipOpen.h"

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
    // A throw here skips the destructor, but m_archive is null in that case, so nothing stays
    // open.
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

// A name's position in entryNames is also its libzip index, so no entry may be skipped there. With
// duplicate names the first one wins; each call walks the whole directory again.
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
    // The target is made when the entry has been found, and so only then.
    QFile target(targetPath);
    const auto fileFailed = [&] {
        throw AppError(QDir::toNativeSeparators(targetPath) + QStringLiteral(": ") + target.errorString());
    };
    // NewOnly refuses a path that already exists, so no file is overwritten. Later calls find the
    // target open and do nothing.
    const auto openTarget = [&] {
        if (!target.isOpen() && !target.open(QIODevice::NewOnly))
            fileFailed();
    };
    unpack(
        entryName, maxBytes,
        [&](const char *data, qint64 size) {
            // The first piece arrives only after checkStart has accepted it, so an entry refused
            // there leaves no file behind.
            openTarget();
            if (target.write(data, size) != size)
                fileFailed();
        },
        progress, checkStart, QFileInfo(targetPath).absolutePath());
    // An empty entry never reaches the callback, so its file is created here.
    openTarget();
    // Writes are buffered, so a full disk may show up only now.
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
                       const std::function<void(double)> &progress,
                       const std::function<void(const QByteArray &)> &checkStart,
                       const QString &spaceFolder) const
{
    const qint64 stated = statedSize(entryName);
    // Past this test the name is known to exist, so the second lookup below cannot give -1.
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
    // The first read gives the start alone, for checkStart to judge.
    zip_uint64_t wanted = checkStart ? zip_uint64_t(StartBytes) : zip_uint64_t(buffer.size());
    // The free space is asked again after each such amount.
    constexpr qint64 SpaceCheckBytes = 64 << 20;
    // Zero makes the first piece trigger a check; after a full first read of 1 MiB, the next one
    // comes at 65 MiB.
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
        // True only for the first read when checkStart is given: wanted is 100 against a buffer of
        // 1048576, then grows to the full buffer. An empty entry has already left the loop, so
        // checkStart is not called for it.
        if (wanted < zip_uint64_t(buffer.size())) {
            checkStart(QByteArray(buffer.constData(), qsizetype(read)));
            wanted = zip_uint64_t(buffer.size());
        }
        if (!spaceFolder.isEmpty() && total >= nextSpaceCheck) {
            const qint64 available = QStorageInfo(spaceFolder).bytesAvailable();
            // A negative value means the free space is unknown, and the check is skipped.
            if (available >= 0 && available < stated - total)
                throw AppError(QStringLiteral("Nincs elég szabad hely a kibontáshoz: ")
                               + QDir::toNativeSeparators(spaceFolder));
            nextSpaceCheck = total + SpaceCheckBytes;
        }
        chunk(buffer.constData(), read);
        if (progress && stated > 0)
            progress(double(total) / double(stated));
    }
    // Surplus data was refused in the loop, so this catches an entry that ends early, such as 300
    // bytes where 500 were stated.
    if (total != stated)
        fail(entryName + QStringLiteral(": a kibontott méret eltér a jelzettől"));
}

void ZipReader::fail(const QString &what) const
{
    throw AppError(QDir::toNativeSeparators(m_path) + QStringLiteral(": ") + what);
}
