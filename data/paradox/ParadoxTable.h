#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QVariant>

#include <functional>
#include <memory>

// Field type codes of a Paradox table's field descriptors.
enum class ParadoxType : quint8 {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Blob = 0x0D,
    FormattedMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoInc = 0x16,
    Bytes = 0x18,
};

struct ParadoxField
{
    QString name;
    ParadoxType type;
    int size = 0;  // bytes in the record
};

// Reads a Paradox table (.DB, file versions 3 to 7) and the memo file (.MB) beside
// it, without changing either. Values come as QVariant: text (alpha, memo, formatted
// memo) converted from the table's code page to Unicode, QDate, int (short, long,
// autoincrement), double (number, currency), bool (logical), QTime, QDateTime,
// QByteArray (binary blobs, bytes); a blank field is a null QVariant.
//
// Every count, size and pointer of the files is checked before it is used: a damaged
// or hostile file ends in ParadoxError, never in a read outside the file, a loop or an
// allocation larger than the files themselves.
class ParadoxTable
{
public:
    // Opens the table file path; its memo file is found beside it by the same name
    // with the extension ".MB" (in any letter case) when the table has blob fields.
    // Throws ParadoxError.
    explicit ParadoxTable(const QString &path);
    // A table held in memory: the table file's bytes and the memo file's (empty when
    // there is none). name is used in messages.
    ParadoxTable(const QByteArray &table, const QByteArray &memo, const QString &name);
    ~ParadoxTable();
    ParadoxTable(const ParadoxTable &) = delete;
    ParadoxTable &operator=(const ParadoxTable &) = delete;

    const QList<ParadoxField> &fields() const { return m_fields; }
    // Position of a field by name, without regard to case; -1 when missing.
    int fieldIndex(const QString &name) const;
    // The record count the header states.
    qint64 recordCount() const { return m_recordCount; }
    // The header's version code (3 = 3.0, 4 = 3.5, 5-9 = 4.x, 10-11 = 5.x, 12 = 7.x).
    int fileVersion() const { return m_fileVersion; }
    // The code page of the texts, e.g. 1250; a header that names none (file versions
    // before 4.0, or code page 0) is read as 1250. A code page without a converter is
    // refused only when a text that is not ASCII is read.
    int codePage() const { return m_codePage; }
    // Whether the header names the code page.
    bool codePageNamed() const { return m_codePageNamed; }
    // The next autoincrement value the header keeps.
    qint64 autoIncrement() const { return m_autoIncrement; }

    // Calls visit with the values of every record, in the order of the block chain.
    // Throws ParadoxError when the blocks, the records or a memo are damaged, and when
    // the records found differ from the stated count. Anything visit throws passes
    // through.
    void readRecords(const std::function<void(const QVariantList &)> &visit) const;

private:
    void parseHeader();
    QVariant value(const ParadoxField &field, const uchar *data) const;
    QVariant blobValue(const ParadoxField &field, const uchar *data) const;
    QByteArray memoData(quint32 pointer, quint32 length, int headerSize) const;
    QString text(const QByteArray &bytes) const;
    // The blocks the file holds, the last one counted even when stored short.
    qint64 blockCount() const;
    [[noreturn]] void fail(const QString &what) const;

    QString m_name;
    std::unique_ptr<QFile> m_tableFile;
    std::unique_ptr<QFile> m_memoFile;
    QByteArray m_tableBytes;
    QByteArray m_memoBytes;
    const uchar *m_table = nullptr;
    qint64 m_tableSize = 0;
    const uchar *m_memo = nullptr;
    qint64 m_memoSize = 0;

    QList<ParadoxField> m_fields;
    int m_recordSize = 0;
    int m_headerSize = 0;
    int m_blockSize = 0;
    int m_firstBlock = 0;
    qint64 m_recordCount = 0;
    int m_fileVersion = 0;
    int m_codePage = 1250;
    bool m_codePageNamed = false;
    qint64 m_autoIncrement = 0;
    QStringDecoder *m_decoder = nullptr;  // shared, never owned; null for an unknown code page
};
