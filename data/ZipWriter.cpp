#include "ZipWriter.h"

#include "AppError.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <zlib.h>

namespace {

constexpr quint32 LocalHeaderSignature = 0x04034b50;
constexpr quint32 CentralHeaderSignature = 0x02014b50;
constexpr quint32 EndSignature = 0x06054b50;
constexpr quint16 VersionNeeded = 20;           // deflate
constexpr quint16 VersionMadeBy = (3 << 8) | 20;  // Unix attributes
// Bit 11: the name is UTF-8. Bits 1 and 2: super fast deflate.
constexpr quint16 Flags = 0x0800 | 0x0006;
constexpr quint16 MethodDeflate = 8;
constexpr qint64 Limit = std::numeric_limits<quint32>::max();
constexpr int ChunkSize = 256 * 1024;

// Little-endian fields of a header.
class Header
{
public:
    Header() { m_stream.setByteOrder(QDataStream::LittleEndian); }
    Header &u16(quint16 value) { m_stream << value; return *this; }
    Header &u32(quint32 value) { m_stream << value; return *this; }
    Header &bytes(const QByteArray &value) { m_stream.writeRawData(value.constData(), int(value.size())); return *this; }
    const QByteArray &data() const { return m_data; }

private:
    QByteArray m_data;
    QDataStream m_stream{&m_data, QIODevice::WriteOnly};
};

// MS-DOS time and date of a moment (local time, two-second steps, from 1980).
void DosDateTime(const QDateTime &moment, quint16 &time, quint16 &date)
{
    const QDateTime local = moment.toLocalTime();
    const QDate d = local.date().year() < 1980 ? QDate(1980, 1, 1) : local.date();
    const QTime t = local.date().year() < 1980 ? QTime(0, 0) : local.time();
    time = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    date = quint16(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
}

}  // namespace

ZipWriter::ZipWriter(const QString &zipPath)
    : m_file(zipPath)
{
    if (!m_file.open(QIODevice::WriteOnly))
        fail(m_file.errorString());
}

void ZipWriter::addFile(const QString &sourcePath, const QString &entryName)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        throw AppError(QDir::toNativeSeparators(sourcePath) + QStringLiteral(": ") + source.errorString());
    if (source.size() >= Limit || m_file.pos() >= Limit)
        fail(QStringLiteral("a fájl túl nagy a ZIP archívumhoz"));

    Entry entry;
    entry.name = entryName.toUtf8();
    entry.offset = quint32(m_file.pos());
    DosDateTime(QFileInfo(source).lastModified(), entry.dosTime, entry.dosDate);

    // The sizes and the checksum are known only afterwards: the header is written
    // with zeros and filled in when the data is packed.
    Header local;
    local.u32(LocalHeaderSignature).u16(VersionNeeded).u16(Flags).u16(MethodDeflate)
        .u16(entry.dosTime).u16(entry.dosDate).u32(0).u32(0).u32(0)
        .u16(quint16(entry.name.size())).u16(0).bytes(entry.name);
    write(local.data());
    const qint64 dataStart = m_file.pos();

    z_stream stream{};
    // Raw deflate (negative window bits), as ZIP stores it; level 1 is the fastest.
    if (deflateInit2(&stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        fail(QStringLiteral("a tömörítő nem indítható"));
    uLong crc = crc32(0, nullptr, 0);
    QByteArray output(ChunkSize, Qt::Uninitialized);
    qint64 total = 0;
    int flush = Z_NO_FLUSH;
    do {
        const QByteArray input = source.read(ChunkSize);
        if (input.isEmpty() && source.error() != QFileDevice::NoError) {
            deflateEnd(&stream);
            throw AppError(QDir::toNativeSeparators(sourcePath) + QStringLiteral(": ") + source.errorString());
        }
        total += input.size();
        crc = crc32(crc, reinterpret_cast<const Bytef *>(input.constData()), uInt(input.size()));
        flush = source.atEnd() || input.isEmpty() ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
        stream.avail_in = uInt(input.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(output.data());
            stream.avail_out = uInt(output.size());
            deflate(&stream, flush);
            const qint64 produced = output.size() - qint64(stream.avail_out);
            if (m_file.write(output.constData(), produced) != produced) {
                deflateEnd(&stream);
                fail(m_file.errorString());
            }
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);

    const qint64 end = m_file.pos();
    if (total != source.size() || end >= Limit)
        fail(QStringLiteral("a fájl túl nagy a ZIP archívumhoz"));
    entry.crc = quint32(crc);
    entry.size = quint32(total);
    entry.compressedSize = quint32(end - dataStart);

    Header sizes;
    sizes.u32(entry.crc).u32(entry.compressedSize).u32(entry.size);
    if (!m_file.seek(entry.offset + 14))
        fail(m_file.errorString());
    write(sizes.data());
    if (!m_file.seek(end))
        fail(m_file.errorString());
    m_entries.append(entry);
}

void ZipWriter::finish()
{
    const qint64 directoryStart = m_file.pos();
    for (const Entry &entry : std::as_const(m_entries)) {
        Header central;
        central.u32(CentralHeaderSignature).u16(VersionMadeBy).u16(VersionNeeded).u16(Flags)
            .u16(MethodDeflate).u16(entry.dosTime).u16(entry.dosDate).u32(entry.crc)
            .u32(entry.compressedSize).u32(entry.size).u16(quint16(entry.name.size()))
            .u16(0).u16(0).u16(0).u16(0)
            .u32(quint32(0100644) << 16)  // a regular file, rw-r--r--
            .u32(entry.offset).bytes(entry.name);
        write(central.data());
    }
    const qint64 directoryEnd = m_file.pos();
    if (directoryEnd >= Limit || m_entries.size() > 0xffff)
        fail(QStringLiteral("az archívum túl nagy"));

    Header end;
    end.u32(EndSignature).u16(0).u16(0).u16(quint16(m_entries.size()))
        .u16(quint16(m_entries.size())).u32(quint32(directoryEnd - directoryStart))
        .u32(quint32(directoryStart)).u16(0);
    write(end.data());
    if (!m_file.commit())
        fail(m_file.errorString());
}

void ZipWriter::write(const QByteArray &bytes)
{
    if (m_file.write(bytes) != bytes.size())
        fail(m_file.errorString());
}

void ZipWriter::fail(const QString &what) const
{
    throw AppError(QDir::toNativeSeparators(m_file.fileName()) + QStringLiteral(": ") + what);
}
