/*
 * Checks that ParadoxTable gives back what a fixture wrote: a small table with seven field types
 * in a temporary folder. Each test calls write and opens a ParadoxTable, and nearly all go on to
 * readBack. Where a test needs a form the fixture does not produce, it loads the bytes of the
 * file, patches them at fixed offsets and hands them to the reader directly or through a second
 * file. A refused file has to end in a ParadoxError, whose message is searched for a telling word.
 */
#include "paradox/ParadoxError.h"
#include "ParadoxFixture.h"
#include "paradox/ParadoxTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cfloat>
#include <climits>

namespace {

// A long memo: several kilobytes of Hungarian text with every accented letter.
QString LongMemo(int repeat)
{
    QString text;
    for (int i = 0; i < repeat; ++i)
        text += QStringLiteral("%1. sor: Árvíztűrő tükörfúrógép, ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP; őŐűŰ.\r\n").arg(i);
    return text;
}

// The order counts: rows are matched to these fields by position, and the byte patches below add
// up the sizes in front of a field. The memo keeps the first MemoLeader bytes of its text in the
// record, followed by ten bytes that begin with a four-byte pointer and a four-byte length. A
// record therefore takes 4 + 30 + 4 + 2 + 4 + 8 + 10 = 62 bytes plus the leader.
const QList<fixture::Field> Fields = {
    {"azon", pxfAutoInc, 4},  {"nev", pxfAlpha, 30},    {"datum", pxfDate, 4},
    {"rovid", pxfShort, 2},   {"szam", pxfLong, 4},     {"ar", pxfNumber, 8},
    {"leiras", pxfMemoBLOb, fixture::MemoLeader + 10},
};

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Qt Test runs the private slots in the order of declaration, with init before and cleanup after
// each test function or data row. A slot ending in _data supplies the rows for the test of the
// same name. A new test has to be declared here as a private slot to run at all.
class TestParadox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsHeader();
    void readsEveryValue_data();
    void readsEveryValue();
    void manyRecordsOverSeveralBlocks();
    void emptyTable();
    void olderFileVersions_data();
    void olderFileVersions();
    void otherCodePage();
    void unknownCodePageReadWhileTextsAreAscii_data();
    void unknownCodePageReadWhileTextsAreAscii();
    void lastBlockStoredShort();
    void graphicWithoutItsEightBytes();
    void damagedFiles_data();
    void damagedFiles();
    void missingMemoFile();

private:
    QString write(const QList<QVariantList> &rows);
    QList<QVariantList> readBack(const ParadoxTable &table);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestParadox::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestParadox::cleanup()
{
    m_dir.reset();
}

QString TestParadox::write(const QList<QVariantList> &rows)
{
    // QVERIFY leaves a function with a plain return, which does not compile in one that returns a
    // QString. A failed write is reported as an empty path instead, and callers check for it
    // before they open the table.
    const QString path = m_dir->filePath("proba.DB");
    if (!fixture::WriteTable(path, Fields, rows))
        return QString();
    return path;
}

QList<QVariantList> TestParadox::readBack(const ParadoxTable &table)
{
    QList<QVariantList> rows;
    table.readRecords([&rows](const QVariantList &values) { rows.append(values); });
    return rows;
}

void TestParadox::readsHeader()
{
    const QString path = write({{1, "a", QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}});
    QVERIFY(!path.isEmpty());
    const ParadoxTable table(path);
    QCOMPARE(table.fields().size(), Fields.size());
    for (int i = 0; i < Fields.size(); ++i) {
        QCOMPARE(table.fields().at(i).name, Fields.at(i).name);
        QCOMPARE(int(table.fields().at(i).type), int(Fields.at(i).type));
        QCOMPARE(table.fields().at(i).size, Fields.at(i).size);
    }
    QCOMPARE(table.recordCount(), 1);
    QCOMPARE(table.codePage(), 1250);
    // Field names are found without regard to case: the table has "nev", and NEV still gives its
    // position.
    QCOMPARE(table.fieldIndex("NEV"), 1);
    QCOMPARE(table.fieldIndex("nincs"), -1);
}

void TestParadox::readsEveryValue_data()
{
    QTest::addColumn<QVariantList>("row");
    QTest::newRow("blank") << QVariantList{1, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    QTest::newRow("accents") << QVariantList{2, "Árvíztűrő tükörfúrógép őű", QDate(2018, 5, 14), 12, 1234, 1234.5,
                                             "Rövid megjegyzés"};
    // Thirty Ő fill the 30-byte text field to its last byte, as the letter takes one byte in
    // Windows-1250. The memo has exactly MemoLeader bytes, so it just fits in the record.
    QTest::newRow("largest") << QVariantList{INT_MAX, QString(30, QChar(u'Ő')), QDate(9999, 12, 31), SHRT_MAX,
                                             INT_MAX, DBL_MAX, QString(fixture::MemoLeader, QChar(u'ű'))};
    // Paradox stores integers with the sign bit turned over and marks a blank with zero bytes.
    // SHRT_MIN and INT_MIN would become just those zero bytes, so the smallest usable values are
    // one higher.
    QTest::newRow("smallest") << QVariantList{3, "a", QDate(100, 1, 1), SHRT_MIN + 1, INT_MIN + 1, -DBL_MAX, "x"};
    QTest::newRow("zeros") << QVariantList{4, "0", QDate(1, 1, 1), 0, 0, 0.0, " "};
    QTest::newRow("tiny and negative") << QVariantList{5, "b", QDate(1999, 12, 31), -1, -1, -0.01, QVariant()};
    QTest::newRow("denormal") << QVariantList{6, "c", QDate(2000, 2, 29), 1, 1, DBL_TRUE_MIN, QVariant()};
    QTest::newRow("memo just over the leader")
        << QVariantList{7, "d", QVariant(), QVariant(), QVariant(), QVariant(), QString(fixture::MemoLeader + 1, 'm')};
    QTest::newRow("memo of a few hundred bytes") << QVariantList{8, "e", QVariant(), 1, 2, 3.0, LongMemo(4)};
    QTest::newRow("memo of several kilobytes") << QVariantList{9, "f", QVariant(), 1, 2, 3.0, LongMemo(120)};
}

void TestParadox::readsEveryValue()
{
    QFETCH(QVariantList, row);
    const QString path = write({row, {100, "utána", QDate(2020, 1, 2), 7, 8, 9.5, LongMemo(2)}});
    QVERIFY(!path.isEmpty());
    const ParadoxTable table(path);
    const QList<QVariantList> rows = readBack(table);
    QCOMPARE(rows.size(), 2);
    for (int i = 0; i < row.size(); ++i) {
        const QVariant expected = row.at(i);
        const QVariant actual = rows.at(0).at(i);
        // The null state is compared first, because toInt or toString of a null gives 0 or an
        // empty text and would hide the difference.
        QVERIFY2(expected.isNull() == actual.isNull(), qPrintable(Fields.at(i).name));
        if (expected.isNull())
            continue;
        // The expected value picks the conversion, so the check does not depend on the variant
        // type the reader uses for a field.
        if (expected.typeId() == QMetaType::Double)
            QCOMPARE(actual.toDouble(), expected.toDouble());
        else if (expected.typeId() == QMetaType::QDate)
            QCOMPARE(actual.toDate(), expected.toDate());
        else if (expected.typeId() == QMetaType::Int)
            QCOMPARE(actual.toInt(), expected.toInt());
        else
            QCOMPARE(actual.toString(), expected.toString());
    }
    // The record after it is whole too.
    QCOMPARE(rows.at(1).at(1).toString(), QString("utána"));
    QCOMPARE(rows.at(1).at(6).toString(), LongMemo(2));
}

void TestParadox::manyRecordsOverSeveralBlocks()
{
    QList<QVariantList> rows;
    // Each 50th record has a memo of one to seven lines: record 50 has 50 % 7 + 1 = 2, record 350
    // has one. The values follow from i, so a record lost, doubled or out of order shows at its
    // position.
    for (int i = 1; i <= 2000; ++i)
        rows.append({i, QString("sor %1").arg(i), QDate(2000, 1, 1).addDays(i), i % 100, i * 3, i / 4.0,
                     i % 50 == 0 ? QVariant(LongMemo(i % 7 + 1)) : QVariant()});
    const QString path = write(rows);
    QVERIFY(!path.isEmpty());
    const ParadoxTable table(path);
    const QList<QVariantList> read = readBack(table);
    QCOMPARE(read.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(read.at(i).at(0).toInt(), rows.at(i).at(0).toInt());
        QCOMPARE(read.at(i).at(2).toDate(), rows.at(i).at(2).toDate());
        QCOMPARE(read.at(i).at(5).toDouble(), rows.at(i).at(5).toDouble());
        QCOMPARE(read.at(i).at(6).toString(), rows.at(i).at(6).toString());
    }
}

void TestParadox::emptyTable()
{
    const QString path = write({});
    QVERIFY(!path.isEmpty());
    const ParadoxTable table(path);
    QCOMPARE(table.recordCount(), 0);
    QVERIFY(readBack(table).isEmpty());
}

// pxlib writes version 7 tables. The older versions differ in the header only: up to
// 3.5 without the block of the code page, up to 5.0 with a shorter table name. The
// test rewrites the header of a written table into each older form.
void TestParadox::olderFileVersions_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("3.0") << 3;
    QTest::newRow("3.5") << 4;
    QTest::newRow("4.0") << 5;
    QTest::newRow("5.0") << 11;
    QTest::newRow("7.0") << 12;
}

void TestParadox::olderFileVersions()
{
    QFETCH(int, version);
    const QString path = write({{1, "Őz", QDate(1995, 3, 4), 5, 6, 7.25, LongMemo(30)}});
    QVERIFY(!path.isEmpty());
    QByteArray bytes = ReadAll(path);
    // The header size is a little-endian 16-bit number at offset 2. Without quint8 a byte from
    // 0x80 up would turn negative where char is signed.
    const int headerSize = quint8(bytes[2]) | (quint8(bytes[3]) << 8);
    const int fieldCount = quint8(bytes[0x21]);
    QCOMPARE(int(quint8(bytes[0x39])), 12);
    // Version 7: data header up to 0x78, then descriptors, pointers, a 261-byte name.
    const QByteArray descriptors = bytes.mid(0x78, fieldCount * 2);
    const QByteArray pointers = bytes.mid(0x78 + fieldCount * 2, 4 + fieldCount * 4);
    // For seven fields the descriptors and pointers take 7 * 6 = 42 bytes, so the field names
    // begin at 120 + 42 + 4 + 261 = 427.
    const int namesAt = 0x78 + fieldCount * 6 + 4 + 261;
    const QByteArray names = bytes.mid(namesAt, headerSize - namesAt);
    // Version bytes 3 and 4 lose the 32 bytes from 0x58 to 0x77, so their descriptors begin at
    // 0x58.
    QByteArray header = bytes.left(version >= 5 ? 0x78 : 0x58);
    header[0x39] = char(version);
    header += descriptors + pointers;
    header += QByteArray("proba").leftJustified(version >= 12 ? 261 : 79, '\0');
    header += names;
    // The shorter header is filled up with zeros to its old size: the size field still names that
    // size, and the record blocks must stay where they were. The name alone is 261 - 79 = 182
    // bytes shorter up to version byte 11.
    header = header.left(headerSize).leftJustified(headerSize, '\0');
    bytes.replace(0, headerSize, header);
    const QString older = m_dir->filePath("regi.DB");
    QFile out(older);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    // The copy gets a lower-case ending, so on a file system that tells case apart the reader has
    // to find the memo file all the same.
    QVERIFY(QFile::copy(m_dir->filePath("proba.MB"), m_dir->filePath("regi.mb")));

    const ParadoxTable table(older);
    QCOMPARE(table.fileVersion(), version);
    QCOMPARE(table.fields().at(5).name, QString("ar"));
    const QList<QVariantList> rows = readBack(table);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).at(1).toString(), QString("Őz"));
    QCOMPARE(rows.at(0).at(2).toDate(), QDate(1995, 3, 4));
    QCOMPARE(rows.at(0).at(5).toDouble(), 7.25);
    QCOMPARE(rows.at(0).at(6).toString(), LongMemo(30));
}

void TestParadox::otherCodePage()
{
    const QString path = write({{1, "x", QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}});
    QVERIFY(!path.isEmpty());
    QByteArray bytes = ReadAll(path);
    // Code page 852 (DOS Central European): "Ő" is 0x8A there.
    bytes[0x6A] = char(852 & 0xFF);
    bytes[0x6B] = char(852 >> 8);
    const int headerSize = quint8(bytes[2]) | (quint8(bytes[3]) << 8);
    // Six bytes of block header and four of azon come before the first byte of nev, which held the
    // "x".
    bytes[headerSize + 6 + 4] = char(0x8A);
    const ParadoxTable table(bytes, QByteArray(), "proba.DB");
    QCOMPARE(table.codePage(), 852);
    const QList<QVariantList> rows = readBack(table);
    QCOMPARE(rows.at(0).at(1).toString(), QString("Ő"));
}

// A header naming a code page without a converter (936): the table reads as long as
// every text is ASCII; the first text that needs the code page ends the read.
void TestParadox::unknownCodePageReadWhileTextsAreAscii_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<bool>("readable");
    QTest::newRow("ASCII") << "Kovacs Janos es Tarsa Bt." << LongMemo(0) + "Budapest, Fo utca 1." << true;
    QTest::newRow("accented name") << "Kovács János" << QString() << false;
    QTest::newRow("accented memo") << "Kovacs" << LongMemo(3) << false;
}

void TestParadox::unknownCodePageReadWhileTextsAreAscii()
{
    QFETCH(QString, name);
    QFETCH(QString, memo);
    QFETCH(bool, readable);
    const QString path = write(
        {{1, name, QDate(2003, 5, 14), 1, 2, 3.5, memo.isEmpty() ? QVariant() : QVariant(memo)}});
    QVERIFY(!path.isEmpty());
    QByteArray bytes = ReadAll(path);
    bytes[0x6A] = char(936 & 0xFF);
    bytes[0x6B] = char(936 >> 8);
    // Opening must succeed even with this code page, so the constructor stands outside the try
    // block and the error has to come from reading the records.
    const ParadoxTable table(bytes, ReadAll(m_dir->filePath("proba.MB")), "proba.DB");
    QCOMPARE(table.codePage(), 936);
    QVERIFY(table.codePageNamed());
    try {
        const QList<QVariantList> rows = readBack(table);
        QVERIFY(readable);
        QCOMPARE(rows.at(0).at(1).toString(), name);
        QCOMPARE(rows.at(0).at(6).toString(), memo);
    } catch (const ParadoxError &e) {
        QVERIFY2(!readable, qPrintable(e.message()));
        QVERIFY2(e.message().contains("936"), qPrintable(e.message()));
    }
}

// Paradox engines store the last block only as far as its last record (a real
// ZIPCODES.DB of 43,185 records): the records are all there.
void TestParadox::lastBlockStoredShort()
{
    QList<QVariantList> rows;
    for (int i = 1; i <= 1000; ++i)
        rows.append({i, QString("Hódmezővásárhely %1").arg(i), QDate(2001, 1, 1), 1, i, 3.0, QVariant()});
    const QString path = write(rows);
    QVERIFY(!path.isEmpty());
    QByteArray db = ReadAll(path);
    const int headerSize = quint8(db[2]) | (quint8(db[3]) << 8);
    const int recordSize = quint8(db[0]) | (quint8(db[1]) << 8);
    const int blockSize = quint8(db[5]) * 1024;
    QCOMPARE((db.size() - headerSize) % blockSize, 0);
    // Start of the last block: with a header of 2,048 bytes, blocks of 4,096 and a file of 14,336
    // it is 2,048 + 8,192 = 10,240.
    const int last = headerSize + (db.size() - headerSize - blockSize) / blockSize * blockSize;
    // Bytes 4 and 5 of a block give the offset of its last record, counted from the end of the
    // six-byte block header. The number is signed, and a negative one marks a block without
    // records.
    const int lastOffset = qint16(quint8(db[last + 4]) | (quint8(db[last + 5]) << 8));
    QVERIFY(lastOffset >= 0);
    const int end = last + 6 + lastOffset + recordSize;
    // If the last record reached the end of its block, the cut would remove nothing and the test
    // would prove nothing.
    QVERIFY(end < db.size());
    const ParadoxTable table(db.left(end), QByteArray(), "ZIPCODES.DB");
    const QList<QVariantList> read = readBack(table);
    QCOMPARE(read.size(), 1000);
    QCOMPARE(read.last().at(1).toString(), QString("Hódmezővásárhely 1000"));
    // One byte less cuts the last record: refused as cut short.
    try {
        const ParadoxTable cut(db.left(end - 1), QByteArray(), "ZIPCODES.DB");
        readBack(cut);
        QFAIL("no error");
    } catch (const ParadoxError &e) {
        QVERIFY2(e.message().contains("csonka"), qPrintable(e.message()));
    }
}

// A graphic field's data begins after eight bytes of its own, which its length counts:
// the picture is the bytes after them, no more and no fewer.
void TestParadox::graphicWithoutItsEightBytes()
{
    const QString memo = LongMemo(60);
    const QString path = write({{1, "kép", QVariant(), QVariant(), QVariant(), QVariant(), memo}});
    QVERIFY(!path.isEmpty());
    QByteArray db = ReadAll(path);
    const int fieldCount = quint8(db[0x21]);
    QCOMPARE(fieldCount, Fields.size());
    // Descriptors take two bytes each, the type first, so field 6 has its type at 0x78 + 12. The
    // memo file stays as written: once the type says graphic, the first eight bytes of the text
    // play the part of the picture's own, and 3,830 bytes of text give a picture of 3,822.
    QCOMPARE(int(quint8(db[0x78 + 2 * 6])), int(pxfMemoBLOb));
    db[0x78 + 2 * 6] = char(ParadoxType::Graphic);
    const ParadoxTable table(db, ReadAll(m_dir->filePath("proba.MB")), "proba.DB");
    const QList<QVariantList> rows = readBack(table);
    const QByteArray picture = rows.at(0).at(6).toByteArray();
    const QByteArray stored = fixture::Cp1250(memo);
    QCOMPARE(picture.size(), stored.size() - 8);
    QCOMPARE(picture, stored.mid(8));
}

void TestParadox::damagedFiles_data()
{
    // Each name has to match a branch in damagedFiles; one without a branch would leave the file
    // whole and end in "no error". The second column is a piece of the Hungarian message expected
    // back.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty file") << "empty" << "túl rövid";
    QTest::newRow("cut in the header") << "cut header" << "fejléc";
    QTest::newRow("cut in the data") << "cut data" << "csonka";
    QTest::newRow("not a table") << "file type" << "nem Paradox adattábla";
    QTest::newRow("unknown version") << "version" << "verzió";
    QTest::newRow("block size zero") << "block size" << "blokkméret";
    QTest::newRow("record size lies") << "record size" << "rekordhossz";
    QTest::newRow("too many fields") << "field count" << "mezőszám";
    QTest::newRow("unknown field type") << "field type" << "mezőtípus";
    QTest::newRow("header count too large") << "count large" << "rekord";
    QTest::newRow("header count too small") << "count small" << "több rekordot";
    QTest::newRow("block chain loops") << "loop" << "önmagába";
    QTest::newRow("block beyond the end") << "next block" << "file végén túl";
    QTest::newRow("block overfull") << "overfull" << "belefér";
    QTest::newRow("record offset uneven") << "uneven" << "rekordeltolás";
    QTest::newRow("memo pointer beyond the memo file") << "memo pointer" << "memó";
    QTest::newRow("memo length lies") << "memo length" << "memó";
    QTest::newRow("encrypted") << "encrypted" << "titkosított";
    QTest::newRow("date out of range") << "date" << "dátum";
}

void TestParadox::damagedFiles()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    QList<QVariantList> rows;
    for (int i = 1; i <= 300; ++i)
        rows.append({i, "sor", QDate(2001, 1, 1), 1, 2, 3.0, i == 1 ? QVariant(LongMemo(40)) : QVariant()});
    const QString path = write(rows);
    QVERIFY(!path.isEmpty());
    QByteArray db = ReadAll(path);
    QByteArray mb = ReadAll(m_dir->filePath("proba.MB"));
    const int headerSize = quint8(db[2]) | (quint8(db[3]) << 8);
    const int recordSize = quint8(db[0]) | (quint8(db[1]) << 8);
    const int blockSize = quint8(db[5]) * 1024;
    // Start of the ten bytes behind the memo's leader in the first record: six bytes of block
    // header, 52 of other fields, then the leader. The pointer's high byte is at memoAt + 3, and
    // the length begins at memoAt + 4.
    const int memoAt = headerSize + 6 + 4 + 30 + 4 + 2 + 4 + 8 + fixture::MemoLeader;
    auto put16 = [&db](int at, int value) {
        db[at] = char(value & 0xFF);
        db[at + 1] = char((value >> 8) & 0xFF);
    };
    // Two offsets traced for records of 100 bytes in a block of 2,048: "overfull" puts the last
    // record at 20 * 100 = 2,000, so it would end past the block, and "uneven" puts it at 301,
    // which is no multiple of 100. "count small" sets two bytes because 300 is 0x012C. "memo
    // length" sets the third byte of the length and so adds 0x100000 bytes to it.
    if (damage == "empty")
        db.clear();
    else if (damage == "cut header")
        db.truncate(headerSize - 10);
    else if (damage == "cut data")
        db.truncate(headerSize + blockSize + 100);
    else if (damage == "file type")
        db[4] = 1;
    else if (damage == "version")
        db[0x39] = 42;
    else if (damage == "block size")
        db[5] = 0;
    else if (damage == "record size")
        put16(0, recordSize + 1);
    else if (damage == "field count")
        put16(0x21, 300);
    else if (damage == "field type")
        db[0x78 + 2] = char(0x7E);
    else if (damage == "count large")
        db[6] = char(0xFF), db[7] = char(0xFF), db[8] = char(0xFF), db[9] = char(0x7F);
    else if (damage == "count small")
        db[6] = 5, db[7] = 0;
    else if (damage == "loop")
        put16(headerSize + blockSize, 1);  // block 2 leads back to block 1
    else if (damage == "next block")
        put16(headerSize, 999);
    else if (damage == "overfull")
        put16(headerSize + 4, recordSize * (blockSize / recordSize));
    else if (damage == "uneven")
        put16(headerSize + 4, recordSize * 3 + 1);
    else if (damage == "memo pointer")
        db[memoAt + 3] = char(0x7F);
    else if (damage == "memo length")
        db[memoAt + 4 + 2] = char(0x10);
    else if (damage == "encrypted")
        db[0x5C] = 1;
    else if (damage == "date")
        db[headerSize + 6 + 4 + 30] = char(0xFF);
    // A damage may show when the table is opened or when its records are read, so both steps stand
    // inside the try block.
    try {
        const ParadoxTable table(db, mb, "proba.DB");
        readBack(table);
        QFAIL("no error");
    } catch (const ParadoxError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

void TestParadox::missingMemoFile()
{
    const QString path = write({{1, "a", QVariant(), QVariant(), QVariant(), QVariant(), LongMemo(10)}});
    QVERIFY(!path.isEmpty());
    QVERIFY(QFile::remove(m_dir->filePath("proba.MB")));
    // Opening must work without the memo file; it stands outside the try block, so the error has
    // to come from reading the record.
    const ParadoxTable table(path);
    try {
        readBack(table);
        QFAIL("no error");
    } catch (const ParadoxError &e) {
        QVERIFY2(e.message().contains(".MB"), qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TestParadox)
#include "tst_paradox.moc"
