/*
 * Runs the Paradox import from start to finish against a temporary database and a temporary folder
 * of old files. A test writes the files through the fixture, sometimes patches their bytes, runs
 * the import and then compares the SQLite rows, the result, the questions asked or the bytes of
 * the database file. The questions meant for the user are answered by a callback that also keeps
 * them, so a test can check what was asked as well as what was done. Broken files end in an
 * exception and bad folders in a recorded error, and the database has to stay as it was in both
 * cases.
 */
#include "AppError.h"
#include "core/Database.h"
#include "core/DbError.h"
#include "Globals.h"
#include "JobRecorder.h"
#include "ParadoxFixture.h"
#include "paradox/ParadoxImport.h"
#include "core/PasswordHash.h"
#include "core/Schema.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "core/Transaction.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <cfloat>
#include <climits>

namespace {

QString LongMemo()
{
    // Ninety lines of 49 characters plus their number give 4,580 characters. The en dash is in
    // Windows-1250 too, so the text takes as many bytes in the old file as it has characters.
    QString text;
    for (int i = 0; i < 90; ++i)
        text += QStringLiteral("%1. Árvíztűrő tükörfúrógép – ŐŰőű áéíóöúü ÁÉÍÓÖÚÜ\r\n").arg(i);
    return text;
}

// A text of exactly n characters with Hungarian accents.
QString Accented(int n)
{
    // The eighteen letters repeat: Accented(20) is the whole string followed by Őű again. Each is
    // one byte in Windows-1250, so n characters fill a text field of size n exactly.
    const QString letters = QStringLiteral("ŐűÁéÍóÖúÜőŰáÉíÓöÚü");
    QString text;
    for (int i = 0; i < n; ++i)
        text += letters.at(i % letters.size());
    return text;
}

// Three records for any table: the largest values, the smallest, and blanks outside
// the key. Keys differ in every record and leave gaps.
QList<QVariantList> RowsFor(const TableDef &table)
{
    QList<QVariantList> rows;
    for (int r = 0; r < 3; ++r) {
        QVariantList row;
        // Values are appended in the order of table.fields, because the writer matches them to the
        // fields by position. The key is set in the blank record too, since the import refuses a
        // blank key.
        for (const FieldDef &field : table.fields) {
            const bool key = table.key.contains(field.name);
            if (!key && r == 2) {
                row.append(QVariant());
                continue;
            }
            switch (field.type) {
            // The gaps show whether the import keeps the old keys or counts anew. The test of the
            // sequences relies on 1000 being the highest.
            case FieldType::AutoInc:
                row.append(QList<int>{1, 7, 1000}.at(r));
                break;
            // INT_MIN itself would be stored as four zero bytes, which is a blank in Paradox, so
            // INT_MIN + 1 is the smallest value that can come back.
            case FieldType::Int:
                row.append(key ? QVariant(QList<int>{1, 2, 3}.at(r)) : QVariant(r == 0 ? INT_MAX : INT_MIN + 1));
                break;
            case FieldType::Float:
                row.append(r == 0 ? DBL_MAX : -1234567.891);
                break;
            // A password gets short plain values, which are later checked against a hash. A text
            // key is up to eight accented letters and the record number, such as ŐűÁéÍóÖú0 and
            // ŐűÁéÍóÖú1, so the keys differ in their last character. Other texts fill their field
            // to its full size in the first record.
            case FieldType::Char:
                if (field.name == "jelszo")
                    row.append(r == 0 ? QStringLiteral("Titok-ő") : QStringLiteral("x"));
                else
                    row.append(key ? QString(Accented(qMin(field.size, 8)) + QString::number(r))
                                   : (r == 0 ? Accented(field.size) : QStringLiteral("a")));
                break;
            case FieldType::Date:
                row.append(r == 0 ? QDate(9999, 12, 31) : QDate(100, 1, 1));
                break;
            case FieldType::Memo:
                row.append(r == 0 ? LongMemo() : QStringLiteral("ő"));
                break;
            }
        }
        rows.append(row);
    }
    return rows;
}

// What the database holds for a written value.
QVariant Stored(const QVariant &value, FieldType type)
{
    if (value.isNull())
        return QVariant();
    // SQLite has no date type, so a date is expected as ISO text: 1 January of the year 100 is
    // 0100-01-01. Integers are compared in 64 bits, the width SQLite uses for them.
    switch (type) {
    case FieldType::Date:
        return value.toDate().toString(Qt::ISODate);
    case FieldType::Float:
        return value.toDouble();
    case FieldType::AutoInc:
    case FieldType::Int:
        return value.toLongLong();
    default:
        return value.toString();
    }
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A write cut short counts as a failure: write returns the number of bytes taken, or -1 on an
// error, and neither equals the size then.
bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Rewrites a 16- or 32-bit little-endian number of a written table's header.
bool PatchHeader(const QString &path, int offset, quint32 value, int bytes)
{
    // The lowest byte goes first: 936 in two bytes at 0x6A becomes 0xA8, 0x03. The place has to
    // lie inside the file, as assigning to a position does not lengthen a QByteArray in Qt 6.
    QByteArray db = ReadAll(path);
    for (int i = 0; i < bytes; ++i)
        db[offset + i] = char((value >> (8 * i)) & 0xFF);
    return WriteAll(path, db);
}

// The header's autoincrement counter: the last key the old program gave.
bool SetKeyCounter(const QString &path, quint32 counter)
{
    // The counter takes four bytes: 44 is written as 0x2C, 0, 0, 0.
    return PatchHeader(path, 0x49, counter, 4);
}

}  // namespace

// One object serves the whole run, while init gives each test and each data row a new database and
// a new folder for the old files. A test sets m_leaveOut or m_missingTables before it calls
// import, because the callback reads them when a question comes.
class TestParadoxImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyTableImportsWithEveryValue();
    void sequencesGoOnAfterTheHighestKey();
    void olderFolderGetsFullSchema();
    void tripLogWithoutReadingsImportsThemBlank();
    void usersLogInWithOldPasswords();
    void damagedFileLeavesDatabaseUnchanged_data();
    void damagedFileLeavesDatabaseUnchanged();
    void valueThatDoesNotFitNamesField();
    void databaseWithDataAskedAndArchived_data();
    void databaseWithDataAskedAndArchived();
    void missingFolders_data();
    void missingFolders();
    void keysGoOnAfterTheOldCounter_data();
    void keysGoOnAfterTheOldCounter();
    void otherStructureRefused_data();
    void otherStructureRefused();
    void blankOrRepeatedKeyNamed_data();
    void blankOrRepeatedKeyNamed();
    void unreadableFileLeftOutOnRequest();
    void missingMasterTableNamed_data();
    void missingMasterTableNamed();
    void summaryNamesCodePages();
    void busyDatabaseNotArchived();

private:
    void writeAllTables();
    ImportResult import(JobRecorder &recorder, bool answer = true);
    QList<QVariantList> stored(const TableDef &table);

    std::unique_ptr<TestBed> m_bed;
    std::unique_ptr<QTemporaryDir> m_old;
    QStringList m_questions;  // whether to replace the database
    // Questions of the other kinds with their texts, in the order asked. An empty list shows that
    // none came.
    QList<QPair<ImportQuestion, QString>> m_otherQuestions;
    // Answer to ImportQuestion::MissingTables. The default of true lets a test work with a folder
    // of one or two files.
    bool m_missingTables = true;
    // Answer to the remaining kinds, LeaveOut among them. With false, an unreadable file ends the
    // import with an AppError.
    bool m_leaveOut = false;
};

void TestParadoxImport::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
    m_old = std::make_unique<QTemporaryDir>();
    QVERIFY(m_old->isValid());
    // Qt Test keeps the object between tests, so the questions recorded and the answers set by one
    // test would otherwise reach the next.
    m_questions.clear();
    m_otherQuestions.clear();
    m_missingTables = true;
    m_leaveOut = false;
}

void TestParadoxImport::cleanup()
{
    m_old.reset();
    m_bed.reset();
}

void TestParadoxImport::writeAllTables()
{
    // The last argument is the number of key fields. QVERIFY leaves only this method: after a
    // failed write the test counts as failed, but the calling test goes on.
    for (const TableDef &table : Schema())
        QVERIFY(fixture::WriteTable(m_old->filePath(table.name + ".DB"), fixture::FieldsOf(table), RowsFor(table),
                                    int(table.key.size())));
}

ImportResult TestParadoxImport::import(JobRecorder &recorder, bool answer)
{
    // The callback holds answer by value and reaches the lists through this. Each question is
    // recorded before it is answered, so a test can still look at its text when the import then
    // ends in an exception.
    return RunParadoxImport(G().DatabaseFolder, m_old->path(), recorder,
                            [this, answer](ImportQuestion question, const QString &text) {
                                // Unless a test says otherwise, missing tables are accepted and
                                // unreadable files not left out.
                                if (question != ImportQuestion::Replace) {
                                    m_otherQuestions.append({question, text});
                                    return question == ImportQuestion::MissingTables ? m_missingTables
                                                                                     : m_leaveOut;
                                }
                                m_questions.append(text);
                                return answer;
                            });
}

QList<QVariantList> TestParadoxImport::stored(const TableDef &table)
{
    // The columns are named in schema order, so a position in a row is also the position in
    // table.fields. Ordering by rowid gives the rows as they were written: an integer primary key
    // is the rowid itself, and the test keys rise from record to record; in other tables the
    // rowids rise with each insert.
    QStringList names;
    for (const FieldDef &field : table.fields)
        names.append(QuoteIdentifier(field.name));
    QSqlQuery query = Database::Query(m_bed->db(), "SELECT " + names.join(',') + " FROM " + QuoteIdentifier(table.name)
                                                       + " ORDER BY rowid");
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < table.fields.size(); ++i)
            row.append(query.value(i));
        rows.append(row);
    }
    return rows;
}

void TestParadoxImport::everyTableImportsWithEveryValue()
{
    writeAllTables();
    JobRecorder recorder;
    const ImportResult result = import(recorder);
    QVERIFY(result.ran);
    QVERIFY(m_questions.isEmpty());  // a new installation is replaced without asking
    QVERIFY(result.archive.isEmpty());
    QCOMPARE(result.tables.size(), Schema().size());
    // One status line is expected for each table, so a table passed over or imported twice would
    // change the number.
    QCOMPARE(recorder.statuses.filter(QRegularExpression("^Importálás: ")).size(), Schema().size());
    QVERIFY(m_otherQuestions.isEmpty());
    for (const ImportedTable &imported : result.tables) {
        QCOMPARE(imported.read, 3);
        QCOMPARE(imported.written, 3);
    }
    QVERIFY(ImportSummary(result).contains("jarmu: 3 sor beolvasva, 3 sor írva"));

    for (const TableDef &table : Schema()) {
        const QList<QVariantList> written = RowsFor(table);
        const QList<QVariantList> rows = stored(table);
        QCOMPARE(rows.size(), written.size());
        for (int r = 0; r < rows.size(); ++r) {
            for (int f = 0; f < table.fields.size(); ++f) {
                const FieldDef &field = table.fields.at(f);
                // Labels a failure with table, field and record counted from 0, such as
                // "jarmu.rendszam #0", since one loop checks the whole schema.
                const QString where = table.name + "." + field.name + " #" + QString::number(r);
                const QVariant expected = Stored(written.at(r).at(f), field.type);
                const QVariant actual = rows.at(r).at(f);
                // The password is stored as a hash, so PasswordMatches checks the old text against
                // it, and a blank one has to stay null. The table name belongs to the condition: a
                // jelszo field in another table would be compared as plain text.
                if (field.name == "jelszo" && table.name == "felhasznalo") {
                    QVERIFY2(expected.isNull() ? actual.isNull() : PasswordMatches(actual.toString(), expected.toString()),
                             qPrintable(where));
                    continue;
                }
                QVERIFY2(expected.isNull() == actual.isNull(), qPrintable(where));
                // The == asks for the same double to the last bit, DBL_MAX included, where
                // QCOMPARE would let a small difference pass.
                if (field.type == FieldType::Float)
                    QVERIFY2(expected.isNull() || actual.toDouble() == expected.toDouble(), qPrintable(where));
                else if (field.type == FieldType::Int || field.type == FieldType::AutoInc)
                    QVERIFY2(expected.isNull() || actual.toLongLong() == expected.toLongLong(), qPrintable(where));
                else
                    QVERIFY2(actual.toString() == expected.toString(), qPrintable(where));
            }
        }
    }
}

void TestParadoxImport::sequencesGoOnAfterTheHighestKey()
{
    writeAllTables();
    JobRecorder recorder;
    QVERIFY(import(recorder).ran);
    // The insert leaves the key to the database. Both tables hold the keys 1, 7 and 1000, so 1001
    // has to follow, and not 4 as the number of rows would suggest.
    Database::Exec(m_bed->db(), "INSERT INTO jarmu (rendszam) VALUES ('ABC-123')");
    QCOMPARE(m_bed->keyOf("jarmu", "rendszam", "ABC-123"), 1001);
    Database::Exec(m_bed->db(), "INSERT INTO marka (marka_nev) VALUES ('Új')");
    QCOMPARE(m_bed->keyOf("marka", "marka_nev", "Új"), 1001);
}

// An older installation: no vehicle types, no settlement rows, no operators or
// postcodes, and tables without the fields added later (an integer liter).
void TestParadoxImport::olderFolderGetsFullSchema()
{
    // No file is written for these tables, so they must come out as a new installation has them:
    // jarmutip with three rows, navnorma with nine, and huk, irsz and navar empty.
    const QStringList newer = {
        "huk",       "jarmutip", "irsz",          "ugyfel",     "utnyilv",          "autopalya", "egyeb",
        "programok", "tmpossz",  "tankolokartya", "tankimport", "fogyaszt_rendben", "navar",     "navnorma"};
    // A statement batch and a fuel card of the data to be replaced.
    Database::Exec(m_bed->db(),
                   "INSERT INTO tankimport (fajlnev, sha256) VALUES ('MOL Flotta 2026-11.csv', 'ab')");
    Database::Exec(m_bed->db(),
                   "INSERT INTO tankolokartya (kartyaszam, jarmu) VALUES ('7081 2345 6789 0001', 1)");
    // These rows belong to vehicles that the import replaces. The old folder has no file for their
    // tables, yet the rows must go, which the counts of 0 further down check.
    Database::Exec(m_bed->db(), "INSERT INTO fogyaszt_rendben (jarmu, fogyaszt, jelzes) VALUES (1, 1, 1)");
    for (const TableDef &table : Schema()) {
        if (newer.contains(table.name))
            continue;
        // A field with an upgrade value was unknown to the old files, and the import has to fill
        // it in. The lists that follow leave out more fields; szlaszam, tankimport and kategoria
        // are then checked to come out null.
        QStringList leaveOut;
        for (const FieldDef &field : table.fields) {
            if (field.upgradeValue.isValid())
                leaveOut.append(field.name);
        }
        if (table.name == "jarmu")
            leaveOut << "gumimeret" << "tartozek" << "dat_ert" << "ugyfel" << "azon" << "megjegyzes";
        if (table.name == "jarmu")
            leaveOut << "tartaly";
        if (table.name == "dolgozo")
            leaveOut << "lakcim" << "szulhely" << "anya" << "adoazon";
        if (table.name == "benzin")
            leaveOut << "kategoria";
        if (table.name == "fogyaszt")
            leaveOut << "szlaszam"
                     << "tankimport";
        // The rows below need one value for each field that remains, in the same order: four for
        // jarmu, nine for fogyaszt. Taking a field off the lists above means adding a value here.
        QList<fixture::Field> fields = fixture::FieldsOf(table, leaveOut);
        QList<QVariantList> rows;
        if (table.name == "jarmu") {
            rows = {{1, 2, "Astra", "ABC-123"}, {4, 2, "Corsa", "DEF-456"}};
        } else if (table.name == "fogyaszt") {
            // In this older form liter is a whole number. The 45 of the first row has to arrive as
            // 45.0.
            for (fixture::Field &field : fields) {
                if (field.name == "liter")
                    field = {"liter", pxfLong, 4};
            }
            rows = {{1, 4, QDate(2003, 5, 14), 1000, 1500, 1, 250.5, 11273.0, 45}, {2, 4, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}};
        } else if (table.name == "beallit") {
            rows = {{1, "I"}};
        } else if (table.name == "dolgozo") {
            rows = {{3, "Kovács Éva", "1234", "06301234567"}};
        } else if (table.name == "benzin") {
            rows = {{2, "Gázolaj (Shell V-Power)", 689.9}};
        }
        // Names such as JARMU.db make the import find its files whatever their case, which matters
        // on a file system that tells case apart. A table without rows above is still written, as
        // an empty one, so marka counts as present and ends up empty.
        QVERIFY(fixture::WriteTable(m_old->filePath(table.name.toUpper() + ".db"), fields, rows, int(table.key.size())));
    }
    JobRecorder recorder;
    const ImportResult result = import(recorder);
    QVERIFY(result.ran);
    QVERIFY(recorder.errors.isEmpty());

    // Every table and field of the schema, with the upgrade's values.
    for (const TableDef &table : Schema()) {
        if (!table.shipped)
            continue;
        QVERIFY2(Database::TableNames(m_bed->db()).contains(table.name), qPrintable(table.name));
        QCOMPARE(Database::FieldNames(m_bed->db(), table.name).size(), table.fields.size());
    }
    QCOMPARE(Scalar("SELECT COUNT(*) FROM jarmutip").toInt(), 3);
    QCOMPARE(Scalar("SELECT jarmutip_nev FROM jarmutip WHERE jarmutip = 1").toString(), QString("Személygépkocsi"));
    // Both vehicles need the upgrade's values in the fields their file lacked; one wrong value
    // would take a row out of the count of 2.
    QCOMPARE(Scalar("SELECT COUNT(*) FROM jarmu WHERE jarmutip = 1 AND nyariteli = 'nyári' AND fogynormal = 0 "
                    "AND ktgnorma1ft = 0 AND ktgnorma2ft = 0 AND ar = 0")
                 .toInt(),
             2);
    QCOMPARE(Scalar("SELECT COUNT(*) FROM huk").toInt(), 0);
    QCOMPARE(Scalar("SELECT COUNT(*) FROM irsz").toInt(), 0);
    // The single settings row has two sources: archivnap comes from the upgrade, vanbelep from the
    // old file.
    QCOMPARE(Scalar("SELECT archivnap FROM beallit").toInt(), 5);
    QCOMPARE(Scalar("SELECT vanbelep FROM beallit").toString(), QString("I"));
    QCOMPARE(Scalar("SELECT liter FROM fogyaszt WHERE fogyaszt = 1").toDouble(), 45.0);
    // A blank has to stay null and not become 0, although the column changes from whole to
    // fractional numbers on the way.
    QVERIFY(Scalar("SELECT liter FROM fogyaszt WHERE fogyaszt = 2").isNull());
    QCOMPARE(Scalar("SELECT datum FROM fogyaszt WHERE fogyaszt = 1").toString(), QString("2003-05-14"));
    QVERIFY(Scalar("SELECT szlaszam FROM fogyaszt WHERE fogyaszt = 1").isNull());
    QVERIFY(Scalar("SELECT tankimport FROM fogyaszt WHERE fogyaszt = 1").isNull());
    QCOMPARE(Scalar("SELECT COUNT(*) FROM tankimport").toInt(), 0);
    QCOMPARE(Scalar("SELECT COUNT(*) FROM tankolokartya").toInt(), 0);
    QCOMPARE(Scalar("SELECT COUNT(*) FROM fogyaszt_rendben").toInt(), 0);
    QCOMPARE(Scalar("SELECT dolgozo_nev FROM dolgozo WHERE dolgozo = 3").toString(), QString("Kovács Éva"));
    QCOMPARE(Scalar("SELECT COUNT(*) FROM marka").toInt(), 0);  // the old folder's empty brand table
    // No official prices, the decree's norms, the fuel without a category, 15 Ft/km.
    QCOMPARE(Scalar("SELECT COUNT(*) FROM navar").toInt(), 0);
    QCOMPARE(Scalar("SELECT COUNT(*) FROM navnorma").toInt(), 9);
    QCOMPARE(Scalar("SELECT norma FROM navnorma WHERE kategoria = 'GAZOLAJ' AND cm3_ig = 2000").toDouble(),
             6.7);
    QCOMPARE(Scalar("SELECT benzin_nev FROM benzin WHERE benzin = 2").toString(),
             QString("Gázolaj (Shell V-Power)"));
    QVERIFY(Scalar("SELECT kategoria FROM benzin WHERE benzin = 2").isNull());
    QCOMPARE(Scalar("SELECT ktgnorma FROM beallit").toDouble(), 15.0);
}

void TestParadoxImport::tripLogWithoutReadingsImportsThemBlank()
{
    // The trip log of a version before the purpose, the readings and the private flag.
    const QStringList added{"cel", "kmora_indul", "kmora_erkez", "maganut"};
    // The full set is written first and utnyilv.DB is then written over in its older form, so the
    // trip log is the one file that differs from the schema.
    writeAllTables();
    const TableDef &trips = *FindTable("utnyilv");
    QList<QVariantList> rows = RowsFor(trips);
    // The values are cut by position while FieldsOf drops the fields by name. The two agree as
    // long as the four added fields stand last in utnyilv; a field put behind them in the schema
    // would shift the values.
    for (QVariantList &row : rows)
        row = row.mid(0, trips.fields.size() - added.size());
    QVERIFY(fixture::WriteTable(m_old->filePath("utnyilv.DB"), fixture::FieldsOf(trips, added), rows, 1));
    JobRecorder recorder;
    QVERIFY(import(recorder).ran);
    QVERIFY(recorder.errors.isEmpty());
    // The local list hides the method of the same name, hence this->.
    const QList<QVariantList> stored = this->stored(trips);
    QCOMPARE(stored.size(), rows.size());
    for (int r = 0; r < stored.size(); ++r) {
        QCOMPARE(stored.at(r).at(trips.fieldPos("kihez")).toString(),
                 rows.at(r).at(trips.fieldPos("kihez")).toString());
        for (const QString &field : added)
            QVERIFY2(stored.at(r).at(trips.fieldPos(field)).isNull(), qPrintable(field));
    }
}

void TestParadoxImport::usersLogInWithOldPasswords()
{
    const TableDef &users = *FindTable("felhasznalo");
    QVERIFY(fixture::WriteTable(m_old->filePath("felhasznalo.DB"), fixture::FieldsOf(users),
                                {{"admin", "Rendszergazda", "Titok-ő1", "I", "I"},
                                 {"eva", "Éva", "alma", "N", "I"},
                                 {"uj", "Új", QVariant(), "N", "N"}}));
    JobRecorder recorder;
    QVERIFY(import(recorder).ran);
    const QString admin = Scalar("SELECT jelszo FROM felhasznalo WHERE felhasznalo = 'admin'").toString();
    // The hash has to match the text of the old password. The ő proves that the password was
    // decoded from its code page before it was hashed, and the variant with a small t that case
    // still counts.
    QVERIFY(IsPasswordHash(admin));
    QVERIFY(PasswordMatches(admin, "Titok-ő1"));
    QVERIFY(!PasswordMatches(admin, "titok-ő1"));
    QVERIFY(PasswordMatches(Scalar("SELECT jelszo FROM felhasznalo WHERE felhasznalo = 'eva'").toString(), "alma"));
    // A user without a password keeps a null and does not get the hash of an empty text.
    QVERIFY(Scalar("SELECT jelszo FROM felhasznalo WHERE felhasznalo = 'uj'").isNull());
}

void TestParadoxImport::damagedFileLeavesDatabaseUnchanged_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("detail");
    QTest::newRow("truncated") << "truncated" << "csonka";
    QTest::newRow("wrong block size") << "block size" << "blokkméret";
    QTest::newRow("lying record count") << "count" << "rekord";
    QTest::newRow("loop in the block chain") << "loop" << "önmagába";
    QTest::newRow("oversized memo pointer") << "memo pointer" << "memó";
    QTest::newRow("memo file missing") << "no memo" << ".MB";
    QTest::newRow("not a Paradox file") << "garbage" << "Paradox";
}

void TestParadoxImport::damagedFileLeavesDatabaseUnchanged()
{
    QFETCH(QString, damage);
    QFETCH(QString, detail);
    // javit comes after tables that are imported before it in the same transaction.
    for (const QString name : {"benzin", "dolgozo", "egyeb", "fogyaszt"}) {
        const TableDef &table = *FindTable(name);
        QVERIFY(fixture::WriteTable(m_old->filePath(name + ".DB"), fixture::FieldsOf(table), RowsFor(table)));
    }
    const TableDef &repairs = *FindTable("javit");
    QList<QVariantList> rows;
    // The damages in the second block need more rows than one block holds, hence 200. The memo is
    // in the first record, where adding up field sizes leads to its pointer.
    for (int i = 1; i <= 200; ++i)
        rows.append({i, 1, "csere", 1, i == 1 ? QVariant(LongMemo()) : QVariant(), QDate(2010, 1, 1), 1000});
    const QString path = m_old->filePath("javit.DB");
    QVERIFY(fixture::WriteTable(path, fixture::FieldsOf(repairs), rows));
    QByteArray db = ReadAll(path);
    const int headerSize = quint8(db[2]) | (quint8(db[3]) << 8);
    const int blockSize = quint8(db[5]) * 1024;
    // "count" makes the header claim 0xC350 = 50,000 records where 200 were written. "loop" lets
    // the second block name block 1 as its next. The memo pointer's high byte stands behind six
    // bytes of block header, fields of 4, 4, 75 and 4 bytes, the leader and three lower bytes.
    // "truncated" leaves ten bytes of the second block, six of them its header.
    if (damage == "truncated")
        db.truncate(headerSize + blockSize + 10);
    else if (damage == "block size")
        db[5] = 0;
    else if (damage == "count")
        db[6] = char(0x50), db[7] = char(0xC3);
    else if (damage == "loop")
        db[headerSize + blockSize] = 1, db[headerSize + blockSize + 1] = 0;
    else if (damage == "memo pointer")
        db[headerSize + 6 + 4 + 4 + 75 + 4 + fixture::MemoLeader + 3] = char(0x7F);
    else if (damage == "no memo")
        QVERIFY(QFile::remove(m_old->filePath("javit.MB")));
    else if (damage == "garbage")
        db = QByteArray(5000, 'x');
    QVERIFY(WriteAll(path, db));

    // Taken right before the import. Comparing the bytes of the file also finds a change that
    // would leave the visible rows as they were.
    const QByteArray before = ReadAll(Database::FilePath(G().DatabaseFolder));
    JobRecorder recorder;
    try {
        import(recorder);
        QFAIL("no error");
    } catch (const AppError &e) {
        // The message is checked in three parts: its fixed opening, the path with the platform's
        // separators, which tells the user which of the five files is broken, and the reader's own
        // reason.
        QVERIFY2(e.message().startsWith("A következő file nem olvasható:"), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
        QVERIFY2(e.message().contains(detail), qPrintable(e.message()));
    }
    QVERIFY(HoldsOnlyNewInstallation(m_bed->db()));
    QCOMPARE(ReadAll(Database::FilePath(G().DatabaseFolder)), before);
}

void TestParadoxImport::valueThatDoesNotFitNamesField()
{
    // An older table kept the engine capacity as text.
    QVERIFY(fixture::WriteTable(m_old->filePath("jarmu.DB"),
                                {{"jarmu", pxfAutoInc, 4}, {"rendszam", pxfAlpha, 10}, {"cm3", pxfAlpha, 10}},
                                {{1, "ABC-123", "1600"}, {2, "DEF-456", "nagy"}}));
    JobRecorder recorder;
    try {
        import(recorder);
        QFAIL("no error");
    } catch (const AppError &e) {
        // Records are counted from 1 here. The "1600" of the first one can be converted, so the
        // import fails after a good row, and the count of 0 below shows that this row was not
        // kept.
        QVERIFY2(e.message().contains("2. rekord, cm3 mező: nem egész szám (nagy)"), qPrintable(e.message()));
    }
    QCOMPARE(m_bed->count("jarmu"), 0);
}

void TestParadoxImport::databaseWithDataAskedAndArchived_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("replaced") << true;
    QTest::newRow("kept") << false;
}

void TestParadoxImport::databaseWithDataAskedAndArchived()
{
    QFETCH(bool, answer);
    // One vehicle is enough for the database to count as holding data, so the question about
    // replacing it comes.
    m_bed->insert("jarmu", {{"rendszam", "MEG-001"}});
    QVERIFY(fixture::WriteTable(m_old->filePath("jarmu.DB"), {{"jarmu", pxfAutoInc, 4}, {"rendszam", pxfAlpha, 10}},
                                {{5, "REG-555"}}));
    JobRecorder recorder;
    const ImportResult result = import(recorder, answer);
    QCOMPARE(m_questions.size(), 1);
    QVERIFY(m_questions.first().contains("már tartalmaz adatokat"));
    QCOMPARE(result.ran, answer);
    if (answer) {
        QVERIFY(QFile::exists(result.archive));
        // The question already names the archive, so its path is settled before the user answers
        // and has to be the one used afterwards.
        QVERIFY(m_questions.first().contains(QDir::toNativeSeparators(result.archive)));
        QCOMPARE(Scalar("SELECT rendszam FROM jarmu").toString(), QString("REG-555"));
        QCOMPARE(m_bed->count("jarmu"), 1);
    } else {
        // After a no, neither an archive nor a changed row may be left behind.
        QVERIFY(QDir(G().DatabaseFolder + "/Archiv").isEmpty());
        QCOMPARE(Scalar("SELECT rendszam FROM jarmu").toString(), QString("MEG-001"));
    }
}

void TestParadoxImport::missingFolders_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::newRow("no database folder") << "/nincs/ilyen" << "old" << "Nem létező adatbázis mappa.";
    QTest::newRow("no old folder") << "data" << "/nincs/regi" << "Nem létező mappa: /nincs/regi";
    QTest::newRow("no tables in it") << "data" << "empty" << "A mappában nincs a programhoz tartozó Paradox tábla";
}

void TestParadoxImport::missingFolders()
{
    QFETCH(QString, target);
    QFETCH(QString, source);
    QFETCH(QString, message);
    QTemporaryDir empty;
    // "old" and "empty" mark folders whose paths are known only at run time; another source is
    // taken as the path itself. QFETCH makes a local variable, so source can be given a new value.
    if (source == "old") {
        writeAllTables();
        source = m_old->path();
    } else if (source == "empty") {
        source = empty.path();
    }
    JobRecorder recorder;
    // The callback agrees to whatever is asked, so a stop can come only from the folders and not
    // from an answer.
    const ImportResult result = RunParadoxImport(target == "data" ? G().DatabaseFolder : target, source,
                                                 recorder,
                                                 [](ImportQuestion, const QString &) { return true; });
    QVERIFY(!result.ran);
    // A bad folder is not thrown as an exception: the import reports it once through the recorder
    // and returns with ran false.
    QCOMPARE(recorder.errors.size(), 1);
    QVERIFY2(recorder.errors.first().startsWith(message), qPrintable(recorder.errors.first()));
    QVERIFY(HoldsOnlyNewInstallation(m_bed->db()));
}

void TestParadoxImport::keysGoOnAfterTheOldCounter_data()
{
    // The next key is one above the larger of the counter and the highest key: max(20, 44) + 1 =
    // 45 and max(300, 12) + 1 = 301. Without rows the counter alone decides, 18 + 1 = 19.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("counter");
    QTest::addColumn<int>("next");
    // The old program deleted brands 21-44; a vehicle still names brand 44.
    QTest::newRow("counter above the keys") << QList<int>{1, 2, 3, 20} << 44 << 45;
    QTest::newRow("counter below the keys") << QList<int>{1, 7, 300} << 12 << 301;
    QTest::newRow("no counter") << QList<int>{5, 9} << 0 << 10;
    QTest::newRow("empty table with a counter") << QList<int>{} << 18 << 19;
}

void TestParadoxImport::keysGoOnAfterTheOldCounter()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, counter);
    QFETCH(int, next);
    QList<QVariantList> brands;
    for (int key : keys)
        brands.append({key, QStringLiteral("Márka %1").arg(key), 1});
    QList<QVariantList> vehicles;
    // The number plate is padded to three digits, so key 7 gives ABC-007.
    for (int key : keys)
        vehicles.append({key, key, "Típus", QStringLiteral("ABC-%1").arg(key, 3, 10, QChar('0'))});
    for (const QString name : {"marka", "jarmu"}) {
        QList<fixture::Field> fields = fixture::FieldsOf(*FindTable(name));
        // Keeps just the leading fields for which the rows above have values: three for marka,
        // four for jarmu.
        fields = fields.mid(0, name == QString("marka") ? 3 : 4);
        const QString path = m_old->filePath(name.toUpper() + ".DB");
        QVERIFY(fixture::WriteTable(path, fields, name == QString("marka") ? brands : vehicles));
        // The counter is patched after the table is written, over the number the writer put there.
        QVERIFY(SetKeyCounter(path, quint32(counter)));
    }
    JobRecorder recorder;
    QVERIFY(import(recorder).ran);
    // The row names no key, so the number it gets is the one the database would give next. The
    // vehicle below has to get the same number from a table of its own.
    m_bed->insert("marka", {{"marka_nev", "Új márka"}});
    QCOMPARE(m_bed->keyOf("marka", "marka_nev", "Új márka"), next);
    m_bed->insert("jarmu", {{"rendszam", "UJ-001"}});
    QCOMPARE(m_bed->keyOf("jarmu", "rendszam", "UJ-001"), next);
}

void TestParadoxImport::otherStructureRefused_data()
{
    QTest::addColumn<QList<fixture::Field>>("fields");
    QTest::addColumn<QList<QVariantList>>("rows");
    // The text expected right behind the path. The first three rows fail on the key field. In the
    // last one jarmu passes as the key, and the refusal comes from the four other fields out of
    // five.
    QTest::addColumn<QString>("detail");
    // A customer table of another program copied as JARMU.DB.
    QTest::newRow("another program's table") << QList<fixture::Field>{{"CustNo", pxfAutoInc, 4},
                                                                      {"Name", pxfAlpha, 30},
                                                                      {"Street", pxfAlpha, 30},
                                                                      {"City", pxfAlpha, 20}}
                                             << QList<QVariantList>{{1, "Kis Kft.", "Fő utca 1.", "Szeged"},
                                                                    {2, "Nagy Bt.", "Kossuth tér 2.", "Pécs"}}
                                             << "Hiányzik a kulcsmező (vagy nem a kulcs típusa): jarmu.";
    // The vehicles without their key: renumbered, they would take other vehicles'
    // refuellings.
    QTest::newRow("key field missing")
        << QList<fixture::Field>{{"marka", pxfLong, 4}, {"tipus", pxfAlpha, 30}, {"rendszam", pxfAlpha, 10}}
        << QList<QVariantList>{{1, "Astra", "ABC-123"}, {1, "Corsa", "DEF-456"}, {2, "Fabia", "GHI-789"}}
        << "Hiányzik a kulcsmező (vagy nem a kulcs típusa): jarmu.";
    // The field has the right name but holds dates, so the name alone must not make it the key.
    QTest::newRow("key of another type")
        << QList<fixture::Field>{{"jarmu", pxfDate, 4}, {"rendszam", pxfAlpha, 10}}
        << QList<QVariantList>{{QDate(2003, 1, 1), "ABC-123"}} << "Hiányzik a kulcsmező";
    // The refuelling table copied as JARMU.DB: its jarmu is a vehicle's number.
    QTest::newRow("few fields of the table") << QList<fixture::Field>{{"jarmu", pxfLong, 4},
                                                                      {"fogyaszt", pxfAutoInc, 4},
                                                                      {"datum", pxfDate, 4},
                                                                      {"kmallas", pxfLong, 4},
                                                                      {"liter", pxfNumber, 8}}
                                             << QList<QVariantList>{{1, 1, QDate(2003, 5, 14), 10500, 45.5}}
                                             << "A file 5 mezőjéből 4 nem a(z) „jarmu” tábla mezője, vagy "
                                                "más típusú: fogyaszt, datum, kmallas, liter.";
}

// Refused before anything is written or archived; a readable table beside it is not
// imported alone unless the user asks.
void TestParadoxImport::otherStructureRefused()
{
    QFETCH(QList<fixture::Field>, fields);
    QFETCH(QList<QVariantList>, rows);
    QFETCH(QString, detail);
    // With a vehicle in the database the question about replacing it would be due. That
    // m_questions is still empty at the end shows that the structure is checked before this
    // question.
    m_bed->insert("jarmu", {{"rendszam", "MEG-001"}});
    const QString path = m_old->filePath("JARMU.DB");
    QVERIFY(fixture::WriteTable(path, fields, rows));
    QVERIFY(fixture::WriteTable(m_old->filePath("MARKA.DB"), fixture::FieldsOf(*FindTable("marka")),
                                {{1, "Opel", 1}, {2, "Škoda", 2}}));
    const QByteArray before = ReadAll(Database::FilePath(G().DatabaseFolder));
    JobRecorder recorder;
    try {
        import(recorder);
        QFAIL("no error");
    } catch (const AppError &e) {
        QVERIFY2(e.message().startsWith("A következő file nem a program „jarmu” táblája:\r\n"
                                        + QDir::toNativeSeparators(path) + "\r\n" + detail),
                 qPrintable(e.message()));
        QVERIFY(e.message().endsWith("Az adatbázis nem változott."));
    }
    // The one question is whether to leave the file out. The callback answers with m_leaveOut,
    // which is false here, and the import then throws.
    QCOMPARE(m_otherQuestions.size(), 1);
    QCOMPARE(m_otherQuestions.first().first, ImportQuestion::LeaveOut);
    QVERIFY(m_otherQuestions.first().second.contains(QDir::toNativeSeparators(path)));
    QVERIFY(m_questions.isEmpty());
    // The archive folder may be absent or empty; either way nothing was archived.
    QVERIFY(!QFileInfo::exists(G().DatabaseFolder + "/Archiv")
            || QDir(G().DatabaseFolder + "/Archiv").isEmpty());
    QCOMPARE(ReadAll(Database::FilePath(G().DatabaseFolder)), before);
}

void TestParadoxImport::blankOrRepeatedKeyNamed_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QList<fixture::Field>>("fields");
    QTest::addColumn<QList<QVariantList>>("rows");
    QTest::addColumn<QString>("detail");
    // Records count from 1 and the later of two equal keys is the one named: key 1 returns in the
    // third row, so the message says record 3 and gives the key in brackets.
    QTest::newRow("repeated number") << "jarmu"
                                     << QList<fixture::Field>{{"jarmu", pxfLong, 4},
                                                              {"rendszam", pxfAlpha, 10}}
                                     << QList<QVariantList>{{1, "ABC-123"}, {2, "DEF-456"}, {1, "GHI-789"}}
                                     << "3. rekord, jarmu mező: ismétlődő kulcs (1)";
    QTest::newRow("blank number") << "jarmu"
                                  << QList<fixture::Field>{{"jarmu", pxfLong, 4}, {"rendszam", pxfAlpha, 10}}
                                  << QList<QVariantList>{{1, "ABC-123"}, {QVariant(), "DEF-456"}}
                                  << "2. rekord, jarmu mező: üres kulcs";
    QTest::newRow("repeated user") << "felhasznalo" << fixture::FieldsOf(*FindTable("felhasznalo"))
                                   << QList<QVariantList>{{"kovacs.janos", "Kovács János", "a", "I", "I"},
                                                          {"kovacs.janos", "Kovács Jánosné", "b", "N", "N"}}
                                   << "2. rekord, felhasznalo mező: ismétlődő kulcs (kovacs.janos)";
    QTest::newRow("blank user") << "felhasznalo" << fixture::FieldsOf(*FindTable("felhasznalo"))
                                << QList<QVariantList>{{QVariant(), "Névtelen", "a", "N", "N"}}
                                << "1. rekord, felhasznalo mező: üres kulcs";
}

void TestParadoxImport::blankOrRepeatedKeyNamed()
{
    QFETCH(QString, table);
    QFETCH(QList<fixture::Field>, fields);
    QFETCH(QList<QVariantList>, rows);
    QFETCH(QString, detail);
    const QString path = m_old->filePath(table + ".DB");
    // With 0 key fields the file has no Paradox key, the form of table in which a key value can be
    // blank or stand twice.
    QVERIFY(fixture::WriteTable(path, fields, rows, 0));
    JobRecorder recorder;
    try {
        import(recorder);
        QFAIL("no error");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path) + "\r\n" + detail),
                 qPrintable(e.message()));
    }
    QVERIFY(HoldsOnlyNewInstallation(m_bed->db()));
}

void TestParadoxImport::unreadableFileLeftOutOnRequest()
{
    // A yes to LeaveOut skips the unreadable file and lets the import go on with the others.
    m_leaveOut = true;
    QVERIFY(fixture::WriteTable(m_old->filePath("marka.DB"), fixture::FieldsOf(*FindTable("marka")),
                                {{1, "Opel", 1}, {7, "Škoda", 2}}));
    const QString path = m_old->filePath("jarmu.DB");
    QVERIFY(
        fixture::WriteTable(path, {{"jarmu", pxfAutoInc, 4}, {"rendszam", pxfAlpha, 10}}, {{1, "ABC-123"}}));
    // Cut inside its record block.
    QByteArray db = ReadAll(path);
    const int headerSize = quint8(db[2]) | (quint8(db[3]) << 8);
    // The header stays whole, with six bytes of block header and two of the first record behind
    // it, so the table can be recognised and the damage lies in its data.
    QVERIFY(WriteAll(path, db.left(headerSize + 8)));
    // A vehicle already in the database shows what leaving out a file means: jarmu keeps its row
    // while marka is replaced from the old folder.
    m_bed->insert("jarmu", {{"rendszam", "MEG-001"}});
    JobRecorder recorder;
    const ImportResult result = import(recorder);
    QVERIFY(result.ran);
    QCOMPARE(m_otherQuestions.first().first, ImportQuestion::LeaveOut);
    QVERIFY(m_otherQuestions.first().second.startsWith("A következő file nem olvasható:\r\n"
                                                       + QDir::toNativeSeparators(path)));
    QCOMPARE(Scalar("SELECT marka_nev FROM marka WHERE marka = 7").toString(), QString("Škoda"));
    QCOMPARE(Scalar("SELECT rendszam FROM jarmu").toString(), QString("MEG-001"));
    QCOMPARE(result.leftOut.size(), 1);
    QVERIFY2(ImportSummary(result).contains("\r\njarmu: nem importálva, maradt, ami az adatbázisban volt"),
             qPrintable(ImportSummary(result)));
}

void TestParadoxImport::missingMasterTableNamed_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::newRow("go on") << true;
    QTest::newRow("stop") << false;
}

void TestParadoxImport::missingMasterTableNamed()
{
    QFETCH(bool, goOn);
    // Only this answer differs between the two rows; the callback still agrees to replacing the
    // database.
    m_missingTables = goOn;
    // Vehicles naming brands 3 and 9, without the old folder's brand table.
    QVERIFY(fixture::WriteTable(m_old->filePath("JARMU.DB"), fixture::FieldsOf(*FindTable("jarmu")).mid(0, 4),
                                {{1, 3, "Astra", "ABC-123"}, {2, 9, "Octavia", "DEF-456"}}));
    const QByteArray before = ReadAll(Database::FilePath(G().DatabaseFolder));
    JobRecorder recorder;
    const ImportResult result = import(recorder);
    QCOMPARE(m_otherQuestions.size(), 1);
    QCOMPARE(m_otherQuestions.first().first, ImportQuestion::MissingTables);
    const QString question = m_otherQuestions.first().second;
    QVERIFY2(question.startsWith("A régi adatbázis mappájából hiányzik: "), qPrintable(question));
    // These are tables an old installation had, so their absence is worth a question. Those that
    // came later must not be named, since the upgrade makes them itself.
    for (const QString name : {"marka.DB", "fogyaszt.DB", "felhasznalo.DB", "beallit.DB"})
        QVERIFY2(question.contains(name), qPrintable(name));
    // The file was written as JARMU.DB, so the search for absent tables has to ignore case as
    // well.
    QVERIFY(!question.contains("jarmu.DB"));
    QVERIFY(!question.contains("jarmutip.DB"));  // the upgrade's table
    QVERIFY(!question.contains("tankimport.DB"));
    QVERIFY(!question.contains("fogyaszt_rendben.DB"));
    // A no ends the import without an exception: ran is false, and the database file is the same
    // to the last byte.
    QCOMPARE(result.ran, goOn);
    if (goOn) {
        QCOMPARE(m_bed->count("jarmu"), 2);
    } else {
        QCOMPARE(ReadAll(Database::FilePath(G().DatabaseFolder)), before);
    }
}

void TestParadoxImport::summaryNamesCodePages()
{
    // The three files differ in their code page: marka keeps the 1250 the fixture writes, jarmu is
    // set to 0 and kotelezo to 936. The summary has to say for each how it was read.
    QVERIFY(fixture::WriteTable(m_old->filePath("marka.DB"), fixture::FieldsOf(*FindTable("marka")),
                                {{1, "Opel", 1}}));
    const QString vehicles = m_old->filePath("jarmu.DB");
    QVERIFY(fixture::WriteTable(vehicles, {{"jarmu", pxfAutoInc, 4}, {"rendszam", pxfAlpha, 10}},
                                {{1, "ÁBC-123"}}));
    // Code page 0 (as Paradox 3.x wrote it): read as Windows-1250.
    QVERIFY(PatchHeader(vehicles, 0x6A, 0, 2));
    // A code page the program does not convert, with ASCII texts only.
    const QString items = m_old->filePath("kotelezo.DB");
    QVERIFY(fixture::WriteTable(items, fixture::FieldsOf(*FindTable("kotelezo")),
                                {{1, "Muszaki vizsga", 24}, {2, "Kotelezo biztositas", 12}}));
    QVERIFY(PatchHeader(items, 0x6A, 936, 2));
    JobRecorder recorder;
    const ImportResult result = import(recorder);
    // The Á is outside ASCII, so the plate comes out right only if the file without a code page
    // was read as Windows-1250.
    QCOMPARE(Scalar("SELECT rendszam FROM jarmu").toString(), QString("ÁBC-123"));
    const QString summary = ImportSummary(result);
    QVERIFY2(summary.contains("\r\nmarka: 1 sor beolvasva, 1 sor írva (kódlap: 1250)"), qPrintable(summary));
    QVERIFY2(summary.contains("\r\nkotelezo: 2 sor beolvasva, 2 sor írva (kódlap: 936)"),
             qPrintable(summary));
    QCOMPARE(Scalar("SELECT kotelezo_nev FROM kotelezo WHERE kotelezo = 2").toString(),
             QString("Kotelezo biztositas"));
    QVERIFY2(summary.contains(
                 "\r\njarmu: 1 sor beolvasva, 1 sor írva (a file nem nevez kódlapot, 1250-es kódlappal "
                 "olvasva)"),
             qPrintable(summary));
}

// Another program writes the database: the import says so before it archives or
// changes anything.
void TestParadoxImport::busyDatabaseNotArchived()
{
    m_bed->insert("jarmu", {{"rendszam", "MEG-001"}});
    QVERIFY(fixture::WriteTable(m_old->filePath("jarmu.DB"),
                                {{"jarmu", pxfAutoInc, 4}, {"rendszam", pxfAlpha, 10}}, {{5, "REG-555"}}));
    {
        // An immediate transaction takes SQLite's write lock at its start, so the import meets a
        // busy database for as long as holder lives. The inner block ends the transaction and lets
        // go of the QSqlDatabase before Close, because Qt wants no handle left in use when a
        // connection is removed.
        QSqlDatabase other = Database::Open(G().DatabaseFolder, "import-holder");
        Transaction holder(other, Transaction::Lock::Immediate);
        Database::Exec(other, "UPDATE jarmu SET tipus = 'Astra'");
        JobRecorder recorder;
        try {
            import(recorder);
            QFAIL("no error");
        } catch (const DbError &e) {
            QCOMPARE(int(e.kind()), int(DbError::Kind::Busy));
        }
        // The user has been asked once by then: the lock stops the import after the answer and
        // before the archive is made.
        QCOMPARE(m_questions.size(), 1);
        QVERIFY(!QFileInfo::exists(G().DatabaseFolder + "/Archiv")
                || QDir(G().DatabaseFolder + "/Archiv").isEmpty());
    }
    Database::Close("import-holder");
    QCOMPARE(Scalar("SELECT rendszam FROM jarmu").toString(), QString("MEG-001"));
}

// The main made here has no user interface, which is why the import's questions have to reach a
// callback. The .moc include comes last, since it needs the complete class above.
QTEST_GUILESS_MAIN(TestParadoxImport)
#include "tst_paradoximport.moc"
