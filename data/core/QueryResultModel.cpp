/*
 * Runs a query, packs each value into bytes behind a kind byte and decodes it again on request.
 * While a result is read, appendValue collects a row in m_pending and endRow moves it into a block
 * and notes where it begins. Reading goes the other way: rowStart finds the row, and its values
 * are walked from the left, since no column positions are stored. The row decoded last is kept in
 * mutable members, so even const reads change state and must not run in two threads at once.
 */
#include "core/QueryResultModel.h"

#include <QDate>
#include <QSqlQuery>

#include <cstring>

namespace {

// 1 << 20 is 1,048,576 bytes; a block goes above it only when a single row is larger.
constexpr qsizetype BlockSize = qsizetype(1) << 20;

// The byte in front of every value.
enum Kind : char {
    Null,       // then the metatype id of the null value
    Int,        // then the value zigzagged as a variable-length integer
    UInt,       // then the value as a variable-length integer
    LongLong,   // zigzagged
    ULongLong,  // plain
    Double,     // then its eight bytes
    False,
    True,
    Text,   // then the length of its UTF-8 bytes and the bytes
    Bytes,  // then the length and the bytes
    Date,   // then the Julian day, zigzagged
    Other,  // then its position in the list of other values
};

// Writes seven bits a byte, the lowest first; a set top bit tells that more follow. 300 becomes
// 0xAC 0x02, and values below 128 take one byte.
void AppendUnsigned(QByteArray &out, quint64 value)
{
    while (value >= 0x80) {
        out.append(char(value | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

// Zigzag puts the sign in the lowest bit, so small negative numbers stay short too: 0, -1, 1, -2
// become 0, 1, 2, 3.
void AppendSigned(QByteArray &out, qint64 value)
{
    // cppcheck-suppress shiftTooManyBitsSigned ; C++20 defines >> of a negative number (all ones)
    AppendUnsigned(out, (quint64(value) << 1) ^ quint64(value >> 63));
}

void AppendBytes(QByteArray &out, const char *data, qsizetype size)
{
    AppendUnsigned(out, quint64(size));
    out.append(data, size);
}

// p must stand on the first byte of a number written by AppendUnsigned; it is left just behind the
// first byte whose top bit is clear.
quint64 ReadUnsigned(const char *&p)
{
    quint64 value = 0;
    int shift = 0;
    quint8 byte;
    do {
        byte = quint8(*p++);
        value |= quint64(byte & 0x7f) << shift;
        shift += 7;
    } while (byte & 0x80);
    return value;
}

qint64 ReadSigned(const char *&p)
{
    const quint64 value = ReadUnsigned(p);
    // Undoes the zigzag: the lowest bit gives a mask of all zeros or all ones. For 3 that is 1 ^
    // -1, which is -2.
    return qint64(value >> 1) ^ -qint64(value & 1);
}

// Steps over one value: its kind byte and its own bytes.
void SkipValue(const char *&p)
{
    // Has to step over exactly the bytes appendValue writes for each kind, otherwise the columns
    // behind are read from the wrong place. A new kind with a layout of its own needs a case here
    // and in decodeValue.
    switch (*p++) {
    case Double:
        p += sizeof(double);
        return;
    case False:
    case True:
        return;
    case Text:
    case Bytes: {
        const auto size = qsizetype(ReadUnsigned(p));
        p += size;
        return;
    }
    default:
        // A null's type, a whole number, a Julian day or a place in the other values.
        ReadUnsigned(p);
        return;
    }
}

// A high surrogate directly followed by a low one is a valid pair and is stepped over as a whole;
// any other surrogate stands alone, and toUtf8 would replace it with another character.
bool HasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else
            return true;
    }
    return false;
}

}  // namespace

bool QueryResultModel::setQuery(const QString &sql, QSqlDatabase db)
{
    beginResetModel();
    reset();
    QSqlQuery query(db);
    // Each row is read once and encoded; the driver keeps none of them.
    query.setForwardOnly(true);
    bool ok = query.exec(sql);
    if (ok) {
        m_record = query.record();
        const int columns = m_record.count();
        while (query.next()) {
            for (int column = 0; column < columns; ++column)
                appendValue(query.value(column));
            endRow();
        }
        // next() returns false both after the last row and on a failure, so only lastError tells a
        // complete result from a broken one.
        ok = query.lastError().type() == QSqlError::NoError;
    }
    if (!ok) {
        const QSqlError error = query.lastError();
        // Drops the rows and fields read so far. It clears m_error as well, which is why the error
        // is stored after it.
        reset();
        m_error = error;
    }
    // Assigning a new array gives the buffer's memory back; the truncate in endRow keeps it for
    // the next row.
    m_pending = QByteArray();
    if (!m_blocks.empty())
        m_blocks.back().squeeze();
    endResetModel();
    return ok;
}

void QueryResultModel::clear()
{
    beginResetModel();
    reset();
    endResetModel();
}

void QueryResultModel::reset()
{
    m_record = QSqlRecord();
    m_error = QSqlError();
    m_blocks.clear();
    m_rows.clear();
    m_pending.clear();
    m_others.clear();
    // No row has the number -1, so the next decodeRow cannot take the previous result's values for
    // its own.
    m_decodedRow = -1;
    m_decoded.clear();
}

void QueryResultModel::appendValue(const QVariant &value)
{
    QByteArray &out = m_pending;
    // Nulls are handled before the switch, since a null of a known type would otherwise be stored
    // as 0 or as empty text.
    if (value.isNull()) {
        out.append(char(Null));
        AppendUnsigned(out, quint64(value.metaType().id()));
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
        out.append(char(Int));
        AppendSigned(out, value.toInt());
        return;
    case QMetaType::UInt:
        out.append(char(UInt));
        AppendUnsigned(out, value.toUInt());
        return;
    case QMetaType::LongLong:
        out.append(char(LongLong));
        AppendSigned(out, value.toLongLong());
        return;
    case QMetaType::ULongLong:
        out.append(char(ULongLong));
        AppendUnsigned(out, value.toULongLong());
        return;
    case QMetaType::Double: {
        const double number = value.toDouble();
        char bytes[sizeof number];
        // The bytes are copied as they are, so a double reads back bit for bit.
        std::memcpy(bytes, &number, sizeof number);
        out.append(char(Double));
        out.append(bytes, sizeof bytes);
        return;
    }
    case QMetaType::Bool:
        out.append(char(value.toBool() ? True : False));
        return;
    case QMetaType::QString: {
        const QString text = value.toString();
        // Text that UTF-8 cannot carry unchanged (a lone surrogate) keeps its own form.
        if (!HasLoneSurrogate(text)) {
            const QByteArray utf8 = text.toUtf8();
            out.append(char(Text));
            AppendBytes(out, utf8.constData(), utf8.size());
            return;
        }
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        out.append(char(Bytes));
        AppendBytes(out, bytes.constData(), bytes.size());
        return;
    }
    case QMetaType::QDate:
        out.append(char(Date));
        AppendSigned(out, value.toDate().toJulianDay());
        return;
    default:
        break;
    }
    // Also reached by text with a lone surrogate. The value itself stays a QVariant in m_others
    // and the row holds only its index, so m_others may only grow while a result is read.
    out.append(char(Other));
    AppendUnsigned(out, quint64(m_others.size()));
    m_others.append(value);
}

void QueryResultModel::endRow()
{
    // A row is never split. With 1,000,000 bytes in the block, a row of 60,000 would make
    // 1,060,000, above the limit, so it opens a new block.
    if (m_blocks.empty() || m_blocks.back().size() + m_pending.size() > BlockSize) {
        if (!m_blocks.empty())
            m_blocks.back().squeeze();
        QByteArray block;
        // A row larger than BlockSize gets a block reserved to its own size.
        block.reserve(qMax(BlockSize, m_pending.size()));
        m_blocks.push_back(block);
    }
    QByteArray &block = m_blocks.back();
    // The offset is taken before the row is appended. A later row joins a block only within
    // BlockSize, so the offset fits 32 bits easily.
    m_rows.push_back({quint32(m_blocks.size() - 1), quint32(block.size())});
    block.append(m_pending);
    m_pending.truncate(0);
}

QVariant QueryResultModel::decodeValue(const char *&p) const
{
    switch (*p++) {
    case Null:
        // A QVariant built from a type alone is null, which restores the typed null.
        return QVariant(QMetaType(int(ReadUnsigned(p))));
    case Int:
        return int(ReadSigned(p));
    case UInt:
        return uint(ReadUnsigned(p));
    case LongLong:
        return qlonglong(ReadSigned(p));
    case ULongLong:
        return qulonglong(ReadUnsigned(p));
    case Double: {
        double number;
        std::memcpy(&number, p, sizeof number);
        p += sizeof number;
        return number;
    }
    case False:
        return false;
    case True:
        return true;
    case Text: {
        const auto size = qsizetype(ReadUnsigned(p));
        const QString text = QString::fromUtf8(p, size);
        p += size;
        return text;
    }
    case Bytes: {
        const auto size = qsizetype(ReadUnsigned(p));
        const QByteArray bytes(p, size);
        p += size;
        return bytes;
    }
    case Date:
        return QDate::fromJulianDay(ReadSigned(p));
    default:
        return m_others.at(qsizetype(ReadUnsigned(p)));
    }
}

const char *QueryResultModel::rowStart(int row) const
{
    const RowStart start = m_rows.at(std::size_t(row));
    return m_blocks.at(start.block).constData() + start.offset;
}

void QueryResultModel::decodeRow(int row) const
{
    if (row == m_decodedRow)
        return;
    // Values lie one behind the other without an index, so they must be decoded in column order,
    // each call moving p to the next value.
    const char *p = rowStart(row);
    const int columns = m_record.count();
    m_decoded.resize(columns);
    for (int column = 0; column < columns; ++column)
        m_decoded[column] = decodeValue(p);
    m_decodedRow = row;
}

QVariant QueryResultModel::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    decodeRow(row);
    return m_decoded.at(column);
}

QVariant QueryResultModel::columnValue(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    // A row that value() has already decoded is answered from there; otherwise this pass leaves
    // the decoded row alone.
    if (row == m_decodedRow)
        return m_decoded.at(column);
    const char *p = rowStart(row);
    for (int before = 0; before < column; ++before)
        SkipValue(p);
    return decodeValue(p);
}

int QueryResultModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has neither rows nor columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QueryResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_record.count();
}

QVariant QueryResultModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // An invalid index has row and column -1, which value() answers with an empty QVariant.
    return value(index.row(), index.column());
}

QVariant QueryResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < m_record.count())
        return m_record.fieldName(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
