#include "paradox/ParadoxTable.h"

#include "paradox/ParadoxError.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QMutex>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Offsets in the table header.
constexpr int HeaderFixedSize = 0x58;
constexpr int DataHeaderEnd = 0x78;
constexpr int BlockHeaderSize = 6;
constexpr int MemoChunk = 4096;
// Paradox day 1 is 1 January of the year 1.
constexpr qint64 JulianDayOfDayZero = 1721425;
constexpr qint64 LastParadoxDay = 3652059;  // 31 December 9999

quint16 U16Le(const uchar *p)
{
    return quint16(p[0] | (p[1] << 8));
}

quint32 U32Le(const uchar *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

quint32 U32Be(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

bool AllZero(const uchar *p, int size)
{
    for (int i = 0; i < size; ++i) {
        if (p[i] != 0)
            return false;
    }
    return true;
}

// Numbers are stored big-endian with the sign bit turned over, so that they sort as
// bytes: a positive double has its sign bit set, a negative one has every bit turned.
double StoredDouble(const uchar *p)
{
    uchar bytes[8];
    std::memcpy(bytes, p, 8);
    if (bytes[0] & 0x80) {
        bytes[0] &= 0x7F;
    } else {
        for (uchar &b : bytes)
            b = uchar(~b);
    }
    quint64 bits = 0;
    for (uchar b : bytes)
        bits = (bits << 8) | b;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int FixedSize(ParadoxType type)
{
    switch (type) {
    case ParadoxType::Date:
    case ParadoxType::Long:
    case ParadoxType::AutoInc:
    case ParadoxType::Time:
        return 4;
    case ParadoxType::Short:
        return 2;
    case ParadoxType::Currency:
    case ParadoxType::Number:
    case ParadoxType::Timestamp:
        return 8;
    case ParadoxType::Logical:
        return 1;
    default:
        return 0;
    }
}

bool IsBlob(ParadoxType type)
{
    return type == ParadoxType::Memo || type == ParadoxType::Blob || type == ParadoxType::FormattedMemo
        || type == ParadoxType::Ole || type == ParadoxType::Graphic;
}

bool KnownType(quint8 code)
{
    switch (ParadoxType(code)) {
    case ParadoxType::Alpha:
    case ParadoxType::Date:
    case ParadoxType::Short:
    case ParadoxType::Long:
    case ParadoxType::Currency:
    case ParadoxType::Number:
    case ParadoxType::Logical:
    case ParadoxType::Memo:
    case ParadoxType::Blob:
    case ParadoxType::FormattedMemo:
    case ParadoxType::Ole:
    case ParadoxType::Graphic:
    case ParadoxType::Time:
    case ParadoxType::Timestamp:
    case ParadoxType::AutoInc:
    case ParadoxType::Bytes:
        return true;
    }
    return false;
}

// The code pages Paradox tables were written in, with the converter names Qt knows.
QByteArray EncodingOf(int codePage)
{
    if (codePage == 0)
        return QByteArrayLiteral("windows-1250");
    if ((codePage >= 1250 && codePage <= 1258) || codePage == 874)
        return "windows-" + QByteArray::number(codePage);
    static const int DosCodePages[] = {437, 737, 775, 850, 852, 855, 857, 860, 861, 862, 863, 865, 866, 869};
    for (int dos : DosCodePages) {
        if (codePage == dos)
            return "IBM" + QByteArray::number(codePage);
    }
    return QByteArray();
}

// One converter per code page for the whole run: opening one is far slower than a
// table's texts. Converters are stateless, so one serves every table.
QStringDecoder *DecoderOf(int codePage)
{
    static QMutex mutex;
    static std::map<int, std::unique_ptr<QStringDecoder>> decoders;
    const QMutexLocker lock(&mutex);
    auto it = decoders.find(codePage);
    if (it == decoders.end()) {
        const QByteArray name = EncodingOf(codePage);
        std::unique_ptr<QStringDecoder> decoder;
        if (!name.isEmpty()) {
            decoder = std::make_unique<QStringDecoder>(name.constData(), QStringConverter::Flag::Stateless);
            if (!decoder->isValid())
                decoder.reset();
        }
        it = decoders.emplace(codePage, std::move(decoder)).first;
    }
    return it->second.get();
}

QString MemoFilePath(const QString &tablePath)
{
    const QFileInfo info(tablePath);
    const QString wanted = info.completeBaseName() + QStringLiteral(".MB");
    const QStringList entries = info.dir().entryList(QDir::Files | QDir::Hidden);
    for (const QString &entry : entries) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return info.dir().filePath(entry);
    }
    return QString();
}

// Maps a file for reading; a file that cannot be mapped (empty, or on a file system
// without mapping) is read instead.
void LoadFile(const QString &path, std::unique_ptr<QFile> &file, QByteArray &bytes, const uchar *&data,
              qint64 &size)
{
    file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        throw ParadoxError(QStringLiteral("A file nem nyitható meg: ") + QDir::toNativeSeparators(path) + QStringLiteral("\r\n")
                           + file->errorString());
    size = file->size();
    if (size > 0) {
        data = file->map(0, size);
        if (data)
            return;
    }
    bytes = file->readAll();
    data = reinterpret_cast<const uchar *>(bytes.constData());
    size = bytes.size();
}

}  // namespace

ParadoxTable::ParadoxTable(const QString &path) : m_name(QFileInfo(path).fileName())
{
    LoadFile(path, m_tableFile, m_tableBytes, m_table, m_tableSize);
    parseHeader();
    bool blobs = false;
    for (const ParadoxField &field : m_fields)
        blobs = blobs || IsBlob(field.type);
    if (blobs) {
        const QString memoPath = MemoFilePath(path);
        if (!memoPath.isEmpty())
            LoadFile(memoPath, m_memoFile, m_memoBytes, m_memo, m_memoSize);
    }
}

ParadoxTable::ParadoxTable(const QByteArray &table, const QByteArray &memo, const QString &name)
    : m_name(name), m_tableBytes(table), m_memoBytes(memo)
{
    m_table = reinterpret_cast<const uchar *>(m_tableBytes.constData());
    m_tableSize = m_tableBytes.size();
    if (!m_memoBytes.isEmpty()) {
        m_memo = reinterpret_cast<const uchar *>(m_memoBytes.constData());
        m_memoSize = m_memoBytes.size();
    }
    parseHeader();
}

ParadoxTable::~ParadoxTable() = default;

void ParadoxTable::fail(const QString &what) const
{
    throw ParadoxError(what);
}

int ParadoxTable::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ParadoxTable::parseHeader()
{
    if (m_tableSize < HeaderFixedSize)
        fail(QStringLiteral("A file túl rövid, nem Paradox tábla."));
    const uchar *h = m_table;
    m_recordSize = U16Le(h + 0x00);
    m_headerSize = U16Le(h + 0x02);
    const int fileType = h[0x04];
    const int blockCode = h[0x05];
    m_recordCount = U32Le(h + 0x06);
    m_firstBlock = U16Le(h + 0x0E);
    const int fieldCount = U16Le(h + 0x21);
    const quint32 encryption = U32Le(h + 0x25);
    m_fileVersion = h[0x39];
    m_autoIncrement = U32Le(h + 0x49);

    if (m_fileVersion < 3 || m_fileVersion > 12)
        fail(QStringLiteral("Ismeretlen Paradox file verzió (%1).").arg(m_fileVersion));
    if (fileType != 0 && fileType != 2)
        fail(QStringLiteral("A file nem Paradox adattábla (file típus: %1).").arg(fileType));
    if (blockCode < 1 || blockCode > 32)
        fail(QStringLiteral("Hibás blokkméret a fejlécben (%1).").arg(blockCode));
    m_blockSize = blockCode * 1024;
    const bool dataHeader = m_fileVersion >= 5;
    const int fieldInfo = dataHeader ? DataHeaderEnd : HeaderFixedSize;
    if (m_headerSize < fieldInfo || m_headerSize > m_tableSize)
        fail(QStringLiteral("Hibás fejléchossz (%1), vagy a file csonka.").arg(m_headerSize));
    if (fieldCount < 1 || fieldCount > 255)
        fail(QStringLiteral("Hibás mezőszám a fejlécben (%1).").arg(fieldCount));
    if (m_recordSize < 1 || m_recordSize > m_blockSize - BlockHeaderSize)
        fail(QStringLiteral("Hibás rekordhossz a fejlécben (%1).").arg(m_recordSize));

    quint32 encryption2 = 0;
    m_codePageNamed = false;
    if (dataHeader) {
        encryption2 = U32Le(h + 0x5C);
        const int named = U16Le(h + 0x6A);
        m_codePageNamed = named != 0;
        if (m_codePageNamed)
            m_codePage = named;
    }
    if ((encryption != 0 && encryption != 0xFF00FF00u) || (encryption == 0xFF00FF00u && encryption2 != 0))
        fail(QStringLiteral("A tábla jelszóval védett (titkosított), nem olvasható."));
    // A code page without a converter matters only to a text that is not ASCII.
    m_decoder = DecoderOf(m_codePage);

    // Field descriptors: type and size.
    const qint64 namesStart =
        qint64(fieldInfo) + fieldCount * 2 + 4 + fieldCount * 4 + (m_fileVersion >= 12 ? 261 : 79);
    if (namesStart > m_headerSize)
        fail(QStringLiteral("A fejléc túl rövid a mezőleírásokhoz."));
    int total = 0;
    for (int i = 0; i < fieldCount; ++i) {
        const quint8 code = h[fieldInfo + 2 * i];
        const int size = h[fieldInfo + 2 * i + 1];
        if (!KnownType(code))
            fail(QStringLiteral("Ismeretlen mezőtípus (%1) a(z) %2. mezőben.").arg(code).arg(i + 1));
        const auto type = ParadoxType(code);
        const int fixed = FixedSize(type);
        if ((fixed > 0 && size != fixed) || size < 1 || (IsBlob(type) && size < 10))
            fail(QStringLiteral("Hibás mezőhossz (%1) a(z) %2. mezőben.").arg(size).arg(i + 1));
        total += size;
        m_fields.append({QString(), type, size});
    }
    if (total != m_recordSize)
        fail(QStringLiteral("A mezők hossza (%1) nem egyezik a rekordhosszal (%2).").arg(total).arg(m_recordSize));

    // Field names, each ended by a zero byte.
    qint64 pos = namesStart;
    for (ParadoxField &field : m_fields) {
        const qint64 start = pos;
        while (pos < m_headerSize && h[pos] != 0)
            ++pos;
        if (pos >= m_headerSize)
            fail(QStringLiteral("A mezőnevek nem férnek a fejlécbe."));
        field.name = text(QByteArray(reinterpret_cast<const char *>(h + start), int(pos - start)));
        ++pos;
    }

    // The stated count must fit into the blocks the file holds.
    const qint64 blocks = blockCount();
    const qint64 perBlock = (m_blockSize - BlockHeaderSize) / m_recordSize;
    if (m_recordCount > blocks * perBlock)
        fail(QStringLiteral("A fejléc szerint %1 rekord van, de a file csak %2 rekordnyi blokkot tartalmaz: a file csonka, vagy a fejléc hibás.")
                 .arg(m_recordCount)
                 .arg(blocks * perBlock));
}

QString ParadoxTable::text(const QByteArray &bytes) const
{
    bool ascii = true;
    for (char c : bytes) {
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    if (!m_decoder)
        fail(QStringLiteral("A tábla szövegei a(z) %1 kódlapon vannak, amelyet a program nem ismer.")
                 .arg(m_codePage));
    return m_decoder->decode(bytes);
}

qint64 ParadoxTable::blockCount() const
{
    // The last block may be stored only as far as its records reach.
    return (m_tableSize - m_headerSize + m_blockSize - 1) / m_blockSize;
}

void ParadoxTable::readRecords(const std::function<void(const QVariantList &)> &visit) const
{
    if (m_recordCount == 0)
        return;
    const qint64 blocks = blockCount();
    std::vector<bool> visited(size_t(blocks) + 1, false);
    qint64 read = 0;
    int block = m_firstBlock;
    QVariantList values;
    while (block != 0) {
        if (block > blocks)
            fail(QStringLiteral("A blokklánc a file végén túlra mutat (%1. blokk), a file csonka.").arg(block));
        if (visited[size_t(block)])
            fail(QStringLiteral("A blokklánc önmagába tér vissza (%1. blokk).").arg(block));
        visited[size_t(block)] = true;
        const qint64 start = m_headerSize + qint64(block - 1) * m_blockSize;
        if (start + BlockHeaderSize > m_tableSize)
            fail(QStringLiteral("A(z) %1. blokk a file végén túlra nyúlik, a file csonka.").arg(block));
        const uchar *b = m_table + start;
        const int next = U16Le(b);
        const int lastOffset = qint16(U16Le(b + 4));
        int inBlock = 0;
        if (lastOffset >= 0) {
            if (lastOffset % m_recordSize != 0)
                fail(QStringLiteral("Hibás rekordeltolás a(z) %1. blokkban.").arg(block));
            inBlock = lastOffset / m_recordSize + 1;
            if (BlockHeaderSize + qint64(inBlock) * m_recordSize > m_blockSize)
                fail(QStringLiteral("A(z) %1. blokk több rekordot jelez, mint amennyi belefér.").arg(block));
            if (start + BlockHeaderSize + qint64(inBlock) * m_recordSize > m_tableSize)
                fail(QStringLiteral("A(z) %1. blokk a file végén túlra nyúlik, a file csonka.").arg(block));
        }
        if (read + inBlock > m_recordCount)
            fail(QStringLiteral("A file több rekordot tartalmaz, mint amennyit a fejléc jelez (%1).").arg(m_recordCount));
        for (int r = 0; r < inBlock; ++r) {
            const uchar *record = b + BlockHeaderSize + qint64(r) * m_recordSize;
            values.clear();
            int offset = 0;
            for (const ParadoxField &field : m_fields) {
                values.append(value(field, record + offset));
                offset += field.size;
            }
            ++read;
            visit(values);
        }
        block = next;
    }
    if (read != m_recordCount)
        fail(QStringLiteral("A fejléc szerint %1 rekord van, a file-ban %2 található.").arg(m_recordCount).arg(read));
}

QVariant ParadoxTable::value(const ParadoxField &field, const uchar *data) const
{
    switch (field.type) {
    case ParadoxType::Alpha: {
        const auto *end = static_cast<const uchar *>(std::memchr(data, 0, size_t(field.size)));
        const int length = end ? int(end - data) : field.size;
        if (length == 0)
            return QVariant();
        return text(QByteArray(reinterpret_cast<const char *>(data), length));
    }
    case ParadoxType::Bytes:
        if (AllZero(data, field.size))
            return QVariant();
        return QByteArray(reinterpret_cast<const char *>(data), field.size);
    case ParadoxType::Logical:
        if (data[0] == 0)
            return QVariant();
        return bool(data[0] & 0x7F);
    case ParadoxType::Short:
        if (AllZero(data, 2))
            return QVariant();
        return int(qint16(quint16((data[0] << 8) | data[1]) ^ 0x8000));
    case ParadoxType::Long:
    case ParadoxType::AutoInc:
        if (AllZero(data, 4))
            return QVariant();
        return int(qint32(U32Be(data) ^ 0x80000000u));
    case ParadoxType::Date: {
        if (AllZero(data, 4))
            return QVariant();
        const qint32 day = qint32(U32Be(data) ^ 0x80000000u);
        if (day < 1 || day > LastParadoxDay)
            fail(QStringLiteral("Hibás dátum a(z) %1 mezőben.").arg(field.name));
        return QDate::fromJulianDay(day + JulianDayOfDayZero);
    }
    case ParadoxType::Time: {
        if (AllZero(data, 4))
            return QVariant();
        const qint32 ms = qint32(U32Be(data) ^ 0x80000000u);
        const QTime time = QTime::fromMSecsSinceStartOfDay(ms);
        if (ms < 0 || !time.isValid())
            fail(QStringLiteral("Hibás időpont a(z) %1 mezőben.").arg(field.name));
        return time;
    }
    case ParadoxType::Number:
    case ParadoxType::Currency:
        if (AllZero(data, 8))
            return QVariant();
        return StoredDouble(data);
    case ParadoxType::Timestamp: {
        if (AllZero(data, 8))
            return QVariant();
        const double ms = StoredDouble(data);
        const double days = std::floor(ms / 86400000.0);
        if (!std::isfinite(ms) || days < 1 || days > LastParadoxDay)
            fail(QStringLiteral("Hibás időbélyeg a(z) %1 mezőben.").arg(field.name));
        const auto inDay = qint64(ms - days * 86400000.0);
        return QDateTime(QDate::fromJulianDay(qint64(days) + JulianDayOfDayZero),
                         QTime::fromMSecsSinceStartOfDay(int(std::clamp<qint64>(inDay, 0, 86399999))));
    }
    case ParadoxType::Memo:
    case ParadoxType::Blob:
    case ParadoxType::FormattedMemo:
    case ParadoxType::Ole:
    case ParadoxType::Graphic:
        return blobValue(field, data);
    }
    return QVariant();
}

QVariant ParadoxTable::blobValue(const ParadoxField &field, const uchar *data) const
{
    const int leader = field.size - 10;
    const quint32 pointer = U32Le(data + leader);
    const quint32 length = U32Le(data + leader + 4);
    if (length == 0)
        return QVariant();
    QByteArray bytes;
    if (length <= quint32(leader)) {
        bytes = QByteArray(reinterpret_cast<const char *>(data), int(length));
    } else if (field.type == ParadoxType::Graphic) {
        // A picture carries eight more bytes before its data, counted in its length.
        bytes = memoData(pointer, length, 9).mid(8);
    } else {
        bytes = memoData(pointer, length, 9);
    }
    if (field.type == ParadoxType::Memo || field.type == ParadoxType::FormattedMemo)
        return text(bytes);
    return bytes;
}

QByteArray ParadoxTable::memoData(quint32 pointer, quint32 length, int headerSize) const
{
    if (!m_memo)
        fail(QStringLiteral("A tábla memó file-ja (.MB) hiányzik."));
    const qint64 offset = pointer & 0xFFFFFF00u;
    const int index = int(pointer & 0xFFu);
    if (offset == 0 || offset + 12 > m_memoSize || offset % MemoChunk != 0)
        fail(QStringLiteral("Hibás memómutató (%1).").arg(pointer));
    const uchar *block = m_memo + offset;
    if (block[0] == 2) {
        const qint64 blockLength = qint64(U16Le(block + 1)) * MemoChunk;
        if (index != 0xFF || U32Le(block + 3) != length || headerSize + qint64(length) > blockLength
            || offset + headerSize + qint64(length) > m_memoSize)
            fail(QStringLiteral("Hibás memóblokk a memó file-ban (%1).").arg(offset));
        return QByteArray(reinterpret_cast<const char *>(block + headerSize), int(length));
    }
    if (block[0] == 3) {
        if (index >= 64 || offset + 12 + 64 * 5 > m_memoSize)
            fail(QStringLiteral("Hibás memómutató (%1).").arg(pointer));
        const uchar *entry = block + 12 + index * 5;
        const qint64 start = qint64(entry[0]) * 16;
        const int chunks = entry[1];
        const qint64 size = qint64(chunks - 1) * 16 + entry[4];
        if (start == 0 || chunks == 0 || entry[4] == 0 || entry[4] > 16 || size != qint64(length)
            || start + size > MemoChunk || offset + start + size > m_memoSize)
            fail(QStringLiteral("Hibás memóbejegyzés a memó file-ban (%1/%2).").arg(offset).arg(index));
        return QByteArray(reinterpret_cast<const char *>(block + start), int(size));
    }
    fail(QStringLiteral("A memómutató nem memóblokkra mutat (%1).").arg(offset));
}
