// A query's result held compactly: every value reads back as the driver gives it, a
// result larger than a storage block and a row larger than one, and failures that
// leave the model empty. On SQLite and again on PostgreSQL.
#include "core/Database.h"
#include "core/QueryResultModel.h"
#include "TestBed.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// The rows of sql as the driver gives them to a query that keeps every row.
QList<QVariantList> DriverRows(QSqlDatabase db, const QString &sql)
{
    // The rows come through Database::Query and a plain QSqlQuery, without the model, so they can
    // serve as the reference the model is measured by.
    QSqlQuery query = Database::Query(db, sql);
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        // The width comes from the query's record, so a null still takes its place in the row and
        // columns keep their positions.
        for (int column = 0; column < query.record().count(); ++column)
            row.append(query.value(column));
        rows.append(row);
    }
    return rows;
}

QString Describe(const QVariant &value)
{
    // The three texts go into one arg() call, which fills the places in a single pass, so a value
    // that itself contains "%3" is not filled in again. Cutting at 40 characters keeps the text of
    // 1500000 characters out of a failure message.
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromLatin1(value.metaType().name()),
             value.isNull() ? QStringLiteral("null") : QString(), value.toString().left(40));
}

// Every value of the model against the driver's: the same type, nullness and value.
void CompareWithDriver(const QueryResultModel &model, QSqlDatabase db, const QString &sql)
{
    // The SQL runs a second time here, after the model ran it. Rows are matched by position, so a
    // statement with several rows needs an ORDER BY. A failed check returns from this helper
    // alone, not from the test that called it, so the call belongs at the end of a test.
    const QList<QVariantList> expected = DriverRows(db, sql);
    QCOMPARE(model.rowCount(), expected.size());
    for (int row = 0; row < expected.size(); ++row) {
        // The width is checked once per row, which means that a result without rows has only its
        // row count compared.
        QCOMPARE(model.columnCount(), expected.at(row).size());
        for (int column = 0; column < model.columnCount(); ++column) {
            const QVariant want = expected.at(row).at(column);
            const QVariant got = model.value(row, column);
            const QString where = QStringLiteral("row %1 column %2: %3 instead of %4")
                                      .arg(row)
                                      .arg(column)
                                      .arg(Describe(got), Describe(want));
            // Type and nullness are checked apart from the value because QVariant's == converts
            // between numeric types: a 32-bit 1 equals a 64-bit 1 and would pass on the last check
            // alone.
            QVERIFY2(got.metaType() == want.metaType(), qPrintable(where));
            QVERIFY2(got.isNull() == want.isNull(), qPrintable(where));
            QVERIFY2(got == want, qPrintable(where));
        }
    }
    // Read back out of order too: the last row, the first, one in the middle.
    if (!expected.isEmpty()) {
        // For 12001 rows this reads rows 12000, 0 and 6000; for a single row it reads row 0 three
        // times. It goes through index() and data(), as a view would, where the loop above used
        // value().
        for (const qsizetype row : {expected.size() - 1, qsizetype(0), expected.size() / 2})
            QCOMPARE(model.index(int(row), 0).data(), expected.at(row).at(0));
    }
}

}  // namespace

// Each test fills a local QueryResultModel from the database of a fresh test bed. The model is
// gone before cleanup() drops the bed, so none outlives its connection.
class TestQueryResult : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void valuesReadBackAsTheDriverGivesThem_data();
    void valuesReadBackAsTheDriverGivesThem();
    void storedRowsOfEveryFieldType();
    void resultLargerThanABlock();
    void failureLeavesTheModelEmpty_data();
    void failureLeavesTheModelEmpty();
    void columnTitlesAreTheFieldNames();

private:
    // The SQL of a case on this engine.
    QString onEngine(const QString &sqlite, const QString &postgresql) const
    {
        return m_engine == DbEngine::SQLite ? sqlite : postgresql;
    }

    // Set once for the whole run, so the bed made in init() and the SQL picked by onEngine()
    // belong to the same engine.
    const DbEngine m_engine = TestBed::RunEngine();
    std::unique_ptr<TestBed> m_bed;
};

void TestQueryResult::initTestCase()
{
    qInfo("engine: %s", m_engine == DbEngine::SQLite ? "SQLite" : "PostgreSQL");
}

void TestQueryResult::init()
{
    // Qt Test calls init() before every data row as well, so each case has a database of its own
    // and rows inserted by one are not seen by the next.
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithDatabase, m_engine);
    QVERIFY2(m_bed->isValid(), qPrintable(m_bed->problem()));
}

void TestQueryResult::cleanup()
{
    m_bed.reset();
}

void TestQueryResult::valuesReadBackAsTheDriverGivesThem_data()
{
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgresql");
    // Streaming a const char pointer into a row stores a QString read as UTF-8. That matches the
    // QString columns and keeps the accented letters and the emoji whole.
    const auto both = [](const char *name, const char *sql) { QTest::newRow(name) << sql << sql; };
    both("small whole numbers", "SELECT 0, 1, -1, 127, 128, -129, 300");
    // The lowest value is written as a subtraction because 9223372036854775808 without its sign is
    // one past the 64-bit limit and would not be read as an integer.
    both("64-bit limits", "SELECT 9223372036854775807, -9223372036854775807 - 1");
    // PostgreSQL types the digits 2147483648 as bigint before the minus is applied; the cast
    // brings the lowest value back to 32 bits.
    QTest::newRow("32-bit whole numbers")
        << "SELECT 2147483647, -2147483648"
        << "SELECT CAST(2147483647 AS integer), CAST(-2147483648 AS integer)";
    // A bare 1.5 is numeric in PostgreSQL, so the casts are what make these doubles. The negative
    // zero is cast from text because numeric has no signed zero.
    QTest::newRow("real numbers") << "SELECT 1.5, -0.0, 0.1, 1e300, -2.5e-300"
                                  << "SELECT CAST(1.5 AS double precision), CAST('-0' AS double precision), "
                                     "CAST(0.1 AS double precision), CAST(1e300 AS double precision), "
                                     "CAST(-2.5e-300 AS double precision)";
    both("texts", "SELECT 'Árvíztűrő tükörfúrógép', '', ' ', 'a;b\"c', 'line\nbreak', '🚗 kocsi'");
    QTest::newRow("nulls") << "SELECT NULL, CAST(NULL AS integer), CAST(NULL AS text)"
                           << "SELECT NULL, CAST(NULL AS integer), CAST(NULL AS text), CAST(NULL AS date)";
    // The first value starts with a zero byte, where handling it as a C string would cut it to
    // nothing. The second is empty but not null, two states that must stay apart.
    QTest::newRow("bytes") << "SELECT X'00FF10', X''"
                           << "SELECT CAST('\\x00ff10' AS bytea), CAST('' AS bytea)";
    // SQLite has no date type and gives these as text, while PostgreSQL gives real date, timestamp
    // and time values.
    QTest::newRow("dates and times")
        << "SELECT '2018-05-14', date('2024-02-29')"
        << "SELECT DATE '2018-05-14', DATE '2024-02-29', TIMESTAMP '2024-05-14 10:30:00', "
           "TIME '23:59:58'";
    // A comparison in SQLite yields the integers 1 and 0; only PostgreSQL has a boolean type,
    // which can also be null.
    QTest::newRow("truth values") << "SELECT 1 = 1, 1 = 0"
                                  << "SELECT true, false, CAST(NULL AS boolean)";
    // The null in k sorts first on SQLite and last on PostgreSQL. That does no harm, as both sides
    // of the comparison come from the same engine.
    both("rows of mixed kinds",
         "SELECT 1 AS k, 'egy' AS t UNION ALL SELECT 2, NULL UNION ALL SELECT NULL, 'három' ORDER BY 1");
    both("no rows", "SELECT 1 AS k WHERE 1 = 0");
}

void TestQueryResult::valuesReadBackAsTheDriverGivesThem()
{
    QFETCH(QString, sqlite);
    QFETCH(QString, postgresql);
    const QString sql = onEngine(sqlite, postgresql);
    QueryResultModel model;
    QVERIFY2(model.setQuery(sql, m_bed->db()), qPrintable(model.lastError().text()));
    CompareWithDriver(model, m_bed->db(), sql);
}

// A table of the program's own with a value of every field type, blank ones too.
void TestQueryResult::storedRowsOfEveryFieldType()
{
    m_bed->insert(QStringLiteral("fogyaszt"),
                  {{QStringLiteral("jarmu"), 3},
                   {QStringLiteral("datum"), QDate(2018, 5, 14)},
                   {QStringLiteral("kmora_nyito"), Q_INT64_C(4611686018427387904)},
                   {QStringLiteral("kmora_zaro"), -12},
                   {QStringLiteral("ar"), 412.9},
                   {QStringLiteral("liter"), 1e-9},
                   {QStringLiteral("szlaszam"), QStringLiteral("ÉÁŰ-2018/05")}});
    m_bed->insert(QStringLiteral("fogyaszt"), {{QStringLiteral("jarmu"), 4}});
    // The fixed order lets the model's run and the driver's run be compared row by row.
    const QString sql = QStringLiteral("SELECT * FROM fogyaszt ORDER BY fogyaszt");
    QueryResultModel model;
    QVERIFY2(model.setQuery(sql, m_bed->db()), qPrintable(model.lastError().text()));
    QCOMPARE(model.rowCount(), 2);
    CompareWithDriver(model, m_bed->db(), sql);
}

// Rows of every length up to a few hundred characters fill several storage blocks,
// and one row alone is larger than a block.
void TestQueryResult::resultLargerThanABlock()
{
    // The recursion gives i from 1 to 12000, and the extra row with i = 0 makes 12001. SQLite has
    // no repeat(), so hex(zeroblob(n)) makes n pairs of "00" and replace() turns each pair into
    // one letter.
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                           "WHERE i < 12000) ");
    const QString sql =
        numbers
        + onEngine(
            QStringLiteral("SELECT i, replace(hex(zeroblob(i % 250)), '00', 'ő') AS t, i * 0.5 AS h FROM n "
                           "UNION ALL SELECT 0, replace(hex(zeroblob(1500000)), '00', 'ű'), NULL "
                           "ORDER BY 1"),
            QStringLiteral("SELECT i, repeat('ő', i % 250) AS t, i * 0.5 AS h FROM n "
                           "UNION ALL SELECT 0, repeat('ű', 1500000), NULL ORDER BY 1"));
    QueryResultModel model;
    QVERIFY2(model.setQuery(sql, m_bed->db()), qPrintable(model.lastError().text()));
    QCOMPARE(model.rowCount(), 12001);
    // Ordering by i puts the huge row first, at row 0.
    QCOMPARE(model.value(0, 1).toString().size(), 1500000);
    // 12000 is 48 times 250, so the last row's text is the empty string.
    QCOMPARE(model.value(12000, 1).toString(), QString(12000 % 250, QChar(u'ő')));
    CompareWithDriver(model, m_bed->db(), sql);
}

void TestQueryResult::failureLeavesTheModelEmpty_data()
{
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgresql");
    // This one fails before there is any row to read.
    QTest::newRow("no such table") << "SELECT * FROM nincs_ilyen"
                                   << "SELECT * FROM nincs_ilyen";
    // The 300th row overflows: the rows before it were read already.
    const char *overflow = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                           "SELECT i, CASE WHEN i = 300 THEN abs(-9223372036854775807 - 1) ELSE i END FROM n";
    // The lowest 64-bit integer has no positive counterpart, since 9223372036854775808 does not
    // fit, so abs() raises an error on both engines.
    QTest::newRow("while its rows are read") << overflow << overflow;
}

void TestQueryResult::failureLeavesTheModelEmpty()
{
    QFETCH(QString, sqlite);
    QFETCH(QString, postgresql);
    QueryResultModel model;
    // The model is filled first, so that being empty afterwards proves the old row was dropped and
    // not merely that nothing was loaded.
    QVERIFY(model.setQuery(QStringLiteral("SELECT 1 AS a, 2 AS b"), m_bed->db()));
    QCOMPARE(model.rowCount(), 1);

    // The spy is attached after the first query, whose own reset is therefore not counted; the
    // failed query must announce exactly one.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QVERIFY(!model.setQuery(onEngine(sqlite, postgresql), m_bed->db()));
    QVERIFY(model.lastError().type() != QSqlError::NoError);
    QVERIFY2(!model.lastError().databaseText().isEmpty(), qPrintable(model.lastError().text()));
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    QCOMPARE(reset.count(), 1);
    // A position outside the result gives an invalid QVariant, which differs from the typed null
    // of a stored value.
    QVERIFY(!model.value(0, 0).isValid());

    // The next query is shown as if nothing had failed.
    QVERIFY(model.setQuery(QStringLiteral("SELECT 'x' AS c"), m_bed->db()));
    // A successful setQuery() must also wipe the error left by the failed one.
    QCOMPARE(model.lastError().type(), QSqlError::NoError);
    QCOMPARE(model.value(0, 0), QVariant(QStringLiteral("x")));
}

void TestQueryResult::columnTitlesAreTheFieldNames()
{
    QueryResultModel model;
    // The aliases are lower case because PostgreSQL folds unquoted names to lower case, so both
    // engines report the same titles.
    QVERIFY(model.setQuery(QStringLiteral("SELECT 1 AS elso, 'b' AS masodik"), m_bed->db()));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("elso"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("masodik"));
    QCOMPARE(model.record().fieldName(1), QStringLiteral("masodik"));
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(0, 0), 5));
    // clear() must take the columns away along with the rows.
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
}

// The test needs no GUI application object. The class is declared in this source file, so its moc
// output is included after it.
QTEST_GUILESS_MAIN(TestQueryResult)
#include "tst_queryresult.moc"
