#include "core/Database.h"
#include "FlottixResources.h"
#include "Seged.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "list/Tfrm_JarmuValaszt.h"
#include "list/VehicleStore.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

// A vehicle as the list shows it, with names in place of keys. addFleet turns the names into keys,
// and an empty name into a null.
struct Vehicle
{
    QString plate;
    QString brand;     // empty: no brand
    QString operatorName;  // empty: no operator
    QString employee;  // empty: nobody uses it
};

// The fleet of the list tests, in the order they are entered.
const QList<Vehicle> &Fleet()
{
    // The entry order differs from the plate order on purpose: KLM-300 is entered first but listed
    // fourth. The lower-case plate and the accented one test the collation, two vehicles share an
    // operator and an employee, and XYZ-999 has neither brand, operator nor employee.
    static const QList<Vehicle> fleet{
        {"KLM-300", "Ford", "Alfa Kft", "Kiss Anna"},
        {"ABC-123", "Volvo", "", "Nagy Béla"},
        {"def-456", "Audi", "Béta Bt", ""},
        {"XYZ-999", "", "", ""},
        {QStringLiteral("ÉVA-001"), "Opel", "Alfa Kft", "Kiss Anna"},
    };
    return fleet;
}

}  // namespace

class TestVehicleList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void createVehicleSetsDefaults();
    void deleteVehicleRemovesEveryRecord();
    void deleteVehicleFailingPartWayKeepsEverything_data();
    void deleteVehicleFailingPartWayKeepsEverything();
    void captionAndLogo();
    void columnWidthsAreRoundedShares();

    void listShowsColumnsAndEveryVehicle();
    void titleClickSortsKeepsVehicleAndSearchesThatColumn();
    void namesEqualButForCaseInKeyOrder();
    void searchBoxFindsPrefixIgnoringCase_data();
    void searchBoxFindsPrefixIgnoringCase();
    void searchBoxKeysMoveToGrid_data();
    void searchBoxKeysMoveToGrid();
    void typingInGridStartsSearch_data();
    void typingInGridStartsSearch();
    void keysCloseTheWindow_data();
    void keysCloseTheWindow();
    void acceptOnEmptyListGivesNothing();
    void toolBarAndPopupMenu();
    void deleteAsksAndRemovesOnYesOnly();
    void failedDeleteKeepsListOnVehicle();
    void columnWidthsFollowResize();
    void positionText();

private:
    int addBrand(const QString &name, const QVariant &logo = QVariant());
    int addOperator(const QString &name);
    int addEmployee(const QString &name);
    int addVehicle(const QString &plate, const QVariant &brand, const QVariant &operatorKey,
                   const QVariant &employee);
    void addFleet();
    int keyOf(const QString &plate);
    int rowsOf(const QString &table, int vehicle);
    void fillEveryTable(int vehicle);
    std::unique_ptr<Tfrm_JarmuValaszt> showList();
    QString plateAt(Tfrm_JarmuValaszt &form, int row);
    QString currentPlate(Tfrm_JarmuValaszt &form);

    // Owns the test database of the running case. It must outlive the handle in m_db and any
    // window that a test opens.
    std::unique_ptr<TestBed> m_bed;
    QSqlDatabase m_db;
};

void TestVehicleList::initTestCase()
{
    InitFlottixResources();
}

void TestVehicleList::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
    m_db = m_bed->db();
}

void TestVehicleList::cleanup()
{
    // The handle goes first, because Qt expects no QSqlDatabase copy to remain in use when a
    // connection is removed.
    m_db = QSqlDatabase();
    m_bed.reset();
}

// Returns the key of the new brand. Leaving out the logo binds a null, which captionAndLogo uses
// for a brand without a picture.
int TestVehicleList::addBrand(const QString &name, const QVariant &logo)
{
    QSqlQuery query = Database::Query(m_db, "INSERT INTO marka (marka_nev, kep) VALUES (:nev, :kep)",
                                      {{"nev", name}, {"kep", logo}});
    return query.lastInsertId().toInt();
}

int TestVehicleList::addOperator(const QString &name)
{
    QSqlQuery query = Database::Query(m_db, "INSERT INTO ugyfel (ugyfel_nev) VALUES (:nev)",
                                      {{"nev", name}});
    return query.lastInsertId().toInt();
}

int TestVehicleList::addEmployee(const QString &name)
{
    QSqlQuery query = Database::Query(m_db, "INSERT INTO dolgozo (dolgozo_nev) VALUES (:nev)",
                                      {{"nev", name}});
    return query.lastInsertId().toInt();
}

// Brand, operator and employee are keys, or a null QVariant for none; the keys are not checked
// here, so a test can also store one that has no matching row. The type is derived from the plate,
// for example T-XYZ-999, which makes a row recognisable by its type column.
int TestVehicleList::addVehicle(const QString &plate, const QVariant &brand,
                                const QVariant &operatorKey, const QVariant &employee)
{
    QSqlQuery query = Database::Query(
        m_db,
        "INSERT INTO jarmu (rendszam, marka, ugyfel, dolgozo, tipus) "
        "VALUES (:rendszam, :marka, :ugyfel, :dolgozo, :tipus)",
        {{"rendszam", plate}, {"marka", brand}, {"ugyfel", operatorKey}, {"dolgozo", employee},
         {"tipus", "T-" + plate}});
    return query.lastInsertId().toInt();
}

void TestVehicleList::addFleet()
{
    // These maps remember which names have already been entered. Alfa Kft and Kiss Anna occur
    // twice in the fleet, but get one row and one key each.
    QMap<QString, int> brands;
    QMap<QString, int> operators;
    QMap<QString, int> employees;
    for (const Vehicle &v : Fleet()) {
        if (!v.brand.isEmpty() && !brands.contains(v.brand))
            brands[v.brand] = addBrand(v.brand);
        if (!v.operatorName.isEmpty() && !operators.contains(v.operatorName))
            operators[v.operatorName] = addOperator(v.operatorName);
        if (!v.employee.isEmpty() && !employees.contains(v.employee))
            employees[v.employee] = addEmployee(v.employee);
        // An empty name has to become null and not 0. The lookup comes after the inserts above,
        // since value() would return 0 for a name that has no key yet.
        auto keyOrNull = [](const QMap<QString, int> &keys, const QString &name) {
            return name.isEmpty() ? QVariant() : QVariant(keys.value(name));
        };
        addVehicle(v.plate, keyOrNull(brands, v.brand), keyOrNull(operators, v.operatorName),
                   keyOrNull(employees, v.employee));
    }
}

// Returns -1 when no vehicle has the plate. The window reports the same number when nothing was
// chosen, so use plates that were added before.
int TestVehicleList::keyOf(const QString &plate)
{
    QSqlQuery query = Database::Query(m_db, "SELECT jarmu FROM jarmu WHERE rendszam = :r",
                                      {{"r", plate}});
    return query.next() ? query.value(0).toInt() : -1;
}

int TestVehicleList::rowsOf(const QString &table, int vehicle)
{
    // table comes from the fixed lists of this test.
    QSqlQuery query = Database::Query(m_db, "SELECT COUNT(*) FROM " + table + " WHERE jarmu = :j",
                                      {{"j", vehicle}});
    // COUNT returns a row even when nothing matches, so there is no empty result to handle.
    query.next();
    return query.value(0).toInt();
}

// One row for the vehicle in every table that deletion clears (the vehicle row itself
// exists already), and one in huk.
void TestVehicleList::fillEveryTable(int vehicle)
{
    const QVariantMap key{{"j", vehicle}};
    Database::Exec(m_db, "INSERT INTO jarmu_kotelezo (jarmu, kotelezo) VALUES (:j, 1)", key);
    Database::Exec(m_db, "INSERT INTO jarmu_kotelezo_datum (jarmu, kotelezo) VALUES (:j, 1)", key);
    Database::Exec(m_db, "INSERT INTO jarmu_muvelet (jarmu, muvelet) VALUES (:j, 1)", key);
    Database::Exec(m_db, "INSERT INTO jarmu_muvelet_datum (jarmu, muvelet) VALUES (:j, 1)", key);
    Database::Exec(m_db, "INSERT INTO autopalya (jarmu) VALUES (:j)", key);
    Database::Exec(m_db, "INSERT INTO egyeb (jarmu) VALUES (:j)", key);
    Database::Exec(m_db, "INSERT INTO fogyaszt (jarmu) VALUES (:j)", key);
    Database::Exec(m_db, "INSERT INTO fogyaszt_rendben (jarmu, fogyaszt, jelzes) VALUES (:j, 0, 8)", key);
    Database::Exec(m_db, "INSERT INTO javit (jarmu) VALUES (:j)", key);
    Database::Exec(m_db, "INSERT INTO tankolokartya (kartyaszam, jarmu) VALUES ('7081 2345 6789 0001', :j)",
                   key);
    Database::Exec(m_db, "INSERT INTO tmpossz (tipus, jarmu, blokk) VALUES (1, :j, 1)", key);
    Database::Exec(m_db, "INSERT INTO utnyilv (jarmu) VALUES (:j)", key);
    Database::Exec(m_db, "INSERT INTO huk (jarmu) VALUES (:j)", key);
}

// Opens the window without blocking and hands ownership to the caller, so it is destroyed at the
// end of the test. The list is loaded before the window is shown.
std::unique_ptr<Tfrm_JarmuValaszt> TestVehicleList::showList()
{
    auto form = std::make_unique<Tfrm_JarmuValaszt>();
    form->openList();
    form->show();
    // Focus checks work only in an active window. If activation times out the helper just warns,
    // and the cause of a later focus failure can be found in the log.
    QApplication::setActiveWindow(form.get());
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("the vehicle list did not become active");
    return form;
}

QString TestVehicleList::plateAt(Tfrm_JarmuValaszt &form, int row)
{
    // Column 0 holds the plate whichever column the list is sorted by, so a row can be identified
    // by it after sorting.
    return form.model()->index(row, 0).data().toString();
}

QString TestVehicleList::currentPlate(Tfrm_JarmuValaszt &form)
{
    // A negative row means there is no current one, as in an empty list, and gives an empty plate.
    return form.currentRow() < 0 ? QString() : plateAt(form, form.currentRow());
}

// ---------------------------------------------------------------------------------
// Vehicle rows without a window

void TestVehicleList::createVehicleSetsDefaults()
{
    const int brand = addBrand("Teszt");
    // CreateVehicle returns the key of the new row; in an empty table the keys count up from 1.
    QCOMPARE(CreateVehicle(m_db, brand), 1);
    QCOMPARE(CreateVehicle(m_db, brand), 2);

    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // The columns that a new vehicle is given a value for. The loop below walks through the whole
    // record and demands null in any column not named here, so a new default in CreateVehicle has
    // to be added to this map.
    const QMap<QString, QVariant> expected{
        {"jarmu", 1},
        {"marka", brand},
        {"riaszto", "N"},
        {"kmora", 0},
        {"kmora_alap", 0},
        {"fogyaszt_alap", 0},
        {"dat_muszaki", today},
        {"dat_muszaki_lejar", today},
        {"dat_zoldkartya", today},
        {"dat_zoldkartya_lejar", today},
        {"dat_kotelezo", today},
        {"dat_kotelezo_lejar", today},
        {"dat_indul", today},
    };
    QSqlQuery query = Database::Query(m_db, "SELECT * FROM jarmu WHERE jarmu = 1");
    QVERIFY(query.next());
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QString field = record.fieldName(i);
        const QVariant value = record.value(i);
        if (expected.contains(field)) {
            QVERIFY2(!value.isNull(), qPrintable(field));
            // Both sides are compared as text, so the type in which the database driver returns a
            // number or date does not matter.
            QCOMPARE(value.toString(), expected.value(field).toString());
        } else {
            QVERIFY2(value.isNull(), qPrintable(field + " is not null"));
        }
    }
}

void TestVehicleList::deleteVehicleRemovesEveryRecord()
{
    const int gone = CreateVehicle(m_db, 1);
    const int kept = CreateVehicle(m_db, 1);
    fillEveryTable(gone);
    fillEveryTable(kept);

    DeleteVehicle(m_db, gone);

    const QStringList tables = VehicleDeleteTables();
    QCOMPARE(tables.size(), 13);
    for (const QString &table : tables) {
        QVERIFY2(rowsOf(table, gone) == 0, qPrintable(table));
        QVERIFY2(rowsOf(table, kept) == 1, qPrintable(table));
    }
    QCOMPARE(rowsOf("huk", gone), 1);
}

void TestVehicleList::deleteVehicleFailingPartWayKeepsEverything_data()
{
    QTest::addColumn<QString>("failingTable");
    // The cases stop the deletion at three points. In the first, the jarmu row has already been
    // deleted when the error comes; in the last, the other tables have been cleared as well, so
    // the most has to be restored.
    QTest::newRow("first table after jarmu") << "jarmu_kotelezo";
    QTest::newRow("middle") << "egyeb";
    QTest::newRow("last") << "utnyilv";
}

void TestVehicleList::deleteVehicleFailingPartWayKeepsEverything()
{
    QFETCH(QString, failingTable);
    const int vehicle = CreateVehicle(m_db, 1);
    fillEveryTable(vehicle);
    // Deleting from the failing table stops with an error.
    RefuseWrites(failingTable, "DELETE", "locked");

    // Without this flag the test would pass if DeleteVehicle returned normally, because the checks
    // in the catch block would not run.
    bool failed = false;
    try {
        DeleteVehicle(m_db, vehicle);
    } catch (const DbError &error) {
        failed = true;
        QVERIFY2(error.message().contains("locked"), qPrintable(error.message()));
    }
    QVERIFY(failed);
    // The list includes jarmu itself, so the vehicle must be back together with its records: the
    // deletion is all or nothing.
    for (const QString &table : VehicleDeleteTables())
        QVERIFY2(rowsOf(table, vehicle) == 1, qPrintable(table));

    // Without the obstacle the same deletion goes through: no transaction was left open.
    AllowWrites(failingTable, "DELETE");
    DeleteVehicle(m_db, vehicle);
    for (const QString &table : VehicleDeleteTables())
        QVERIFY2(rowsOf(table, vehicle) == 0, qPrintable(table));
}

void TestVehicleList::captionAndLogo()
{
    // Four situations: a brand with a logo, a brand without one, a vehicle with neither plate nor
    // brand, and a brand key that points to no row.
    const int withLogo = addBrand(QStringLiteral("Škoda"), 7);
    const int withoutLogo = addBrand("Lada");
    const int a = addVehicle("AAA-111", withLogo, {}, {});
    const int b = addVehicle("BBB-222", withoutLogo, {}, {});
    const int c = addVehicle({}, {}, {}, {});
    const int d = addVehicle("DDD-444", 9999, {}, {});  // brand that no longer exists

    QCOMPARE(VehicleCaption(m_db, a), QStringLiteral("Gépjármű: Škoda - AAA-111"));
    QCOMPARE(VehicleCaption(m_db, b), QStringLiteral("Gépjármű: Lada - BBB-222"));
    // The fixed parts of the caption stay when a name is missing, which leaves two spaces after
    // the colon. A vehicle whose brand cannot be found reads like one without a brand.
    QCOMPARE(VehicleCaption(m_db, c), QStringLiteral("Gépjármű:  - "));
    QCOMPARE(VehicleCaption(m_db, d), QStringLiteral("Gépjármű:  - DDD-444"));
    QCOMPARE(VehicleBrandLogo(m_db, a), 7);
    // The result is -1 for all three ways of having no logo: the brand has none, the vehicle has
    // no brand, or the brand row is gone.
    QCOMPARE(VehicleBrandLogo(m_db, b), -1);
    QCOMPARE(VehicleBrandLogo(m_db, c), -1);
    QCOMPARE(VehicleBrandLogo(m_db, d), -1);
}

void TestVehicleList::columnWidthsAreRoundedShares()
{
    // A fixed 40 is taken off the width before it is shared out. From 540 that leaves 500, and
    // 0.15, 0.2 and 0.25 of it are 75, 100 and 125.
    QCOMPARE(VehicleListColumnWidths(540), (QList<int>{75, 100, 100, 100, 125}));
    // 507 x 0.15 = 76.05, x 0.2 = 101.4, x 0.25 = 126.75
    QCOMPARE(VehicleListColumnWidths(547), (QList<int>{76, 101, 101, 101, 127}));
    // Here 10 minus 40 is negative, and the widths stop at 0 instead of following it.
    QCOMPARE(VehicleListColumnWidths(10), (QList<int>{0, 0, 0, 0, 0}));
}

// ---------------------------------------------------------------------------------
// The list window

void TestVehicleList::listShowsColumnsAndEveryVehicle()
{
    // The statement is kept as a list of lines, and this test addresses lines by position.
    // Inserting a line before the tenth therefore moves the join checked below.
    const QStringList sql = VehicleListSql();
    QCOMPARE(sql.size(), 13);
    QCOMPARE(sql.first(), QStringLiteral("SELECT"));
    QCOMPARE(sql.at(9), QStringLiteral("LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"));
    QCOMPARE(sql.last(), QStringLiteral("ORDER BY 1;"));

    addFleet();
    auto form = showList();
    QCOMPARE(form->objectName(), QStringLiteral("frm_JarmuValaszt"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Járművek"));
    QTableView *grid = form->findChild<QTableView *>("grdJarmu");
    QVERIFY(grid);
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    const QStringList titles{QStringLiteral("Rendszám"), QStringLiteral("Márka"),
                             QStringLiteral("Típus"), QStringLiteral("Üzembentartó"),
                             QStringLiteral("Használja")};
    QAbstractItemModel *model = grid->model();
    // Five columns have titles and are visible. The two behind them are hidden but stay in the
    // model, and one of them carries the vehicle key.
    QCOMPARE(model->columnCount(), 7);
    for (int column = 0; column < model->columnCount(); ++column) {
        QCOMPARE(grid->isColumnHidden(column), column >= titles.size());
        if (column < titles.size())
            QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), titles.at(column));
    }
    QCOMPARE(HighlightedColumn(grid), 0);

    // Ordered by registration number in Hungarian order, case ignored; vehicles
    // without brand, operator or employee are listed with empty names.
    const QStringList plates{"ABC-123", "def-456", QStringLiteral("ÉVA-001"), "KLM-300",
                             "XYZ-999"};
    QCOMPARE(model->rowCount(), plates.size());
    for (int row = 0; row < plates.size(); ++row)
        QCOMPARE(plateAt(*form, row), plates.at(row));
    // Row 0 is ABC-123, with brand and employee but no operator; row 1 is def-456, with an
    // operator but no employee; row 4 is XYZ-999, with no names at all. The joins must not drop
    // any of them.
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("Volvo"));
    QCOMPARE(model->index(0, 3).data().toString(), QString());
    QCOMPARE(model->index(0, 4).data().toString(), QStringLiteral("Nagy Béla"));
    QCOMPARE(model->index(1, 3).data().toString(), QStringLiteral("Béta Bt"));
    QCOMPARE(model->index(1, 4).data().toString(), QString());
    QCOMPARE(model->index(4, 1).data().toString(), QString());
    QCOMPARE(model->index(4, 2).data().toString(), QStringLiteral("T-XYZ-999"));
    // The key comes from the hidden column and has to belong to the vehicle in the same row, since
    // the window passes this key on when it is accepted or deletes.
    QCOMPARE(model->index(3, VehicleKeyColumn).data().toInt(), keyOf("KLM-300"));
    QCOMPARE(form->currentRow(), 0);
    QCOMPARE(form->searchField(), QStringLiteral("rendszam"));
}

void TestVehicleList::titleClickSortsKeepsVehicleAndSearchesThatColumn()
{
    addFleet();
    auto form = showList();
    QTableView *grid = form->findChild<QTableView *>("grdJarmu");
    auto *search = form->findChild<QLineEdit *>("edKeres");
    grid->setCurrentIndex(grid->model()->index(3, 0));
    QCOMPARE(currentPlate(*form), QStringLiteral("KLM-300"));

    QHeaderView *header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));

    // Ordered by brand (no brand first), still on the same vehicle.
    const QStringList plates{"XYZ-999", "def-456", "KLM-300", QStringLiteral("ÉVA-001"),
                             "ABC-123"};
    for (int row = 0; row < plates.size(); ++row)
        QCOMPARE(plateAt(*form, row), plates.at(row));
    QCOMPARE(currentPlate(*form), QStringLiteral("KLM-300"));
    QVERIFY(form->listSql().endsWith("\nORDER BY marka_nev COLLATE HU_NOCASE NULLS FIRST, jarmu.jarmu;"));
    QCOMPARE(HighlightedColumn(grid), 1);
    QCOMPARE(form->searchField(), QStringLiteral("marka_nev"));
    QTRY_VERIFY(search->hasFocus());
    QCOMPARE(grid->isColumnHidden(VehicleKeyColumn), true);
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Márka"));

    // Typing now searches the brand.
    QTest::keyClicks(search, "vo");
    QCOMPARE(currentPlate(*form), QStringLiteral("ABC-123"));
    search->clear();
    QTest::keyClicks(search, "O");
    QCOMPARE(currentPlate(*form), QStringLiteral("ÉVA-001"));
}

// Vehicles whose users' names differ only in case come in the order of the vehicles'
// keys on both engines (the user rows made in the other order).
void TestVehicleList::namesEqualButForCaseInKeyOrder()
{
    const int upper = addEmployee(QStringLiteral("NAGY ÖDÖN"));
    const int mixed = addEmployee(QStringLiteral("Nagy Ödön"));
    addVehicle(QStringLiteral("RXT-101"), QVariant(), QVariant(), mixed);
    addVehicle(QStringLiteral("RXT-102"), QVariant(), QVariant(), upper);
    addVehicle(QStringLiteral("RXT-103"), QVariant(), QVariant(), mixed);
    addVehicle(QStringLiteral("AAA-100"), QVariant(), QVariant(), addEmployee(QStringLiteral("Kiss Éva")));
    auto form = showList();
    QHeaderView *header = form->grid()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(4) + 5, header->height() / 2));
    QCOMPARE(form->grid()->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Használja"));
    const QStringList plates{"AAA-100", "RXT-101", "RXT-102", "RXT-103"};
    for (int row = 0; row < plates.size(); ++row)
        QCOMPARE(plateAt(*form, row), plates.at(row));
}

void TestVehicleList::searchBoxFindsPrefixIgnoringCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plate");
    QTest::newRow("upper case") << "KLM" << "KLM-300";
    QTest::newRow("lower case finds upper") << "xyz-9" << "XYZ-999";
    QTest::newRow("upper case finds lower") << "DEF" << "def-456";
    QTest::newRow("accented, other case") << QStringLiteral("év") << QStringLiteral("ÉVA-001");
    // The test starts on KLM-300, so this plate as the expected result means that the row did not
    // move. BC occurs in ABC-123, but not at its start, and is no match either.
    QTest::newRow("no match keeps the row") << "QQ" << "KLM-300";
    QTest::newRow("inside, not at the start") << "BC" << "KLM-300";
    QTest::newRow("empty text is the first row") << "" << "ABC-123";
}

void TestVehicleList::searchBoxFindsPrefixIgnoringCase()
{
    QFETCH(QString, text);
    QFETCH(QString, plate);
    addFleet();
    auto form = showList();
    auto *search = form->findChild<QLineEdit *>("edKeres");
    form->grid()->setCurrentIndex(form->model()->index(3, 0));
    // A first text is needed for the empty case: setting an empty text in an empty box is no
    // change, so QLineEdit would send no signal and no search would run.
    search->setText("K");
    QCOMPARE(currentPlate(*form), QStringLiteral("KLM-300"));
    search->setText(text);
    QCOMPARE(currentPlate(*form), plate);
}

void TestVehicleList::searchBoxKeysMoveToGrid_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("page up") << int(Qt::Key_PageUp);
    QTest::newRow("page down") << int(Qt::Key_PageDown);
    QTest::newRow("up") << int(Qt::Key_Up);
    QTest::newRow("down") << int(Qt::Key_Down);
}

void TestVehicleList::searchBoxKeysMoveToGrid()
{
    QFETCH(int, key);
    addFleet();
    auto form = showList();
    auto *search = form->findChild<QLineEdit *>("edKeres");
    search->setText("klm");
    // A line edit selects its whole text when it gets the focus by Tab, which the check after the
    // wait relies on.
    search->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(search->hasFocus());
    QCOMPARE(search->selectedText(), QStringLiteral("klm"));

    // Each of the four keys would move the current row if the grid handled it, so the unchanged
    // plate shows that the key was used up by the change of focus.
    QTest::keyClick(search, Qt::Key(key));
    QTRY_VERIFY(form->grid()->hasFocus());
    // The key itself only moves the focus.
    QCOMPARE(currentPlate(*form), QStringLiteral("KLM-300"));
    QCOMPARE(search->text(), QStringLiteral("klm"));
}

void TestVehicleList::typingInGridStartsSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("plate");
    // An empty box text marks a character that must not start a search. The 7 and the ő are
    // accepted as search characters and appear in the box, but since no plate starts with them the
    // row stays on KLM-300.
    QTest::newRow("a") << "a" << "a" << "ABC-123";
    QTest::newRow("capital D") << "D" << "d" << "def-456";
    QTest::newRow("digit, no match") << "7" << "7" << "KLM-300";
    QTest::newRow("capital É") << QStringLiteral("É") << QStringLiteral("é") << QStringLiteral("ÉVA-001");
    QTest::newRow("ő, no match") << QStringLiteral("ő") << QStringLiteral("ő") << "KLM-300";
    QTest::newRow("other character") << "-" << "" << "KLM-300";
    QTest::newRow("foreign letter") << QStringLiteral("ß") << "" << "KLM-300";
}

void TestVehicleList::typingInGridStartsSearch()
{
    QFETCH(QString, typed);
    QFETCH(QString, boxText);
    QFETCH(QString, plate);
    addFleet();
    auto form = showList();
    QTableView *grid = form->grid();
    auto *search = form->findChild<QLineEdit *>("edKeres");
    grid->setCurrentIndex(form->model()->index(3, 0));
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());

    // QTest::keyClicks is meant for plain ASCII characters. For the others a key event is built by
    // hand that carries the letter just as text, with an unknown key code, so the grid has to go
    // by the text of the event.
    if (typed.at(0).unicode() < 128) {
        QTest::keyClicks(grid, typed);
    } else {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(grid, &press);
    }

    QCOMPARE(search->text(), boxText);
    QCOMPARE(currentPlate(*form), plate);
    // A rejected character leaves the focus in the grid. An accepted one moves it to the box, with
    // the cursor behind the letter and nothing selected, as a selected letter would be overwritten
    // by the next.
    if (boxText.isEmpty()) {
        QVERIFY(grid->hasFocus());
    } else {
        QTRY_VERIFY(search->hasFocus());
        QCOMPARE(search->cursorPosition(), 1);
        QVERIFY(!search->hasSelectedText());
        // The next letter extends the text.
        QTest::keyClicks(search, "x");
        QCOMPARE(search->text(), boxText + "x");
    }
}

void TestVehicleList::keysCloseTheWindow_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Enter in the grid") << "grdJarmu" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter in the grid") << "grdJarmu" << int(Qt::Key_Enter) << true;
    QTest::newRow("Enter in the search box") << "edKeres" << int(Qt::Key_Return) << true;
    QTest::newRow("Esc in the grid") << "grdJarmu" << int(Qt::Key_Escape) << false;
    QTest::newRow("Esc in the search box") << "edKeres" << int(Qt::Key_Escape) << false;
}

void TestVehicleList::keysCloseTheWindow()
{
    QFETCH(QString, widget);
    QFETCH(int, key);
    QFETCH(bool, accepted);
    addFleet();
    auto form = showList();
    // Row 2 is ÉVA-001. It is not the first row, so a result that ignored the current row would be
    // noticed.
    form->grid()->setCurrentIndex(form->model()->index(2, 0));
    auto *target = form->findChild<QWidget *>(widget);
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());

    // A real keypad Enter arrives with the keypad modifier, so the simulated one carries it too.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(target, Qt::Key(key), modifiers);

    QTRY_VERIFY(!form->isVisible());
    QCOMPARE(form->result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // After Esc the result is -1 even though a row was current. The key is handed out on
    // accepting, not on moving through the list.
    QCOMPARE(form->resultVehicle(), accepted ? keyOf(QStringLiteral("ÉVA-001")) : -1);
    QCOMPARE(G().LastAction, accepted ? QStringLiteral("frm_JarmuValaszt.aElfogad")
                                      : QStringLiteral("frm_JarmuValaszt.aBezar"));
}

void TestVehicleList::acceptOnEmptyListGivesNothing()
{
    auto form = showList();
    QCOMPARE(form->model()->rowCount(), 0);
    QCOMPARE(form->statusText(), QStringLiteral("0: 0"));
    // Accepting closes the window with the result Accepted even when there is nothing to choose. A
    // caller must therefore check the key for -1 and cannot rely on the dialog result alone.
    form->findChild<QAction *>("aElfogad")->trigger();
    QTRY_VERIFY(!form->isVisible());
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(form->resultVehicle(), -1);

    // A double click accepts too.
    addFleet();
    auto second = showList();
    const QModelIndex index = second->model()->index(1, 0);
    QTableView *grid = second->grid();
    const QPoint centre = grid->visualRect(index).center();
    // The spy tells a double click that missed the row from one that the window did not react to.
    QSignalSpy doubleClicks(grid, &QAbstractItemView::doubleClicked);
    // A Qt item view reports a double click only on the cell pressed before it, so the simulated
    // double click needs a single click on the same spot first.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(doubleClicks.size(), 1);
    QTRY_VERIFY(!second->isVisible());
    QCOMPARE(second->resultVehicle(), keyOf("def-456"));
}

void TestVehicleList::toolBarAndPopupMenu()
{
    auto form = showList();
    auto *toolBar = form->findChild<QToolBar *>();
    QVERIFY(toolBar);
    auto *menu = form->findChild<QMenu *>("mnuJarmu");
    QVERIFY(menu);
    // The tool bar and the popup menu offer the same actions in the same order. The empty name
    // stands for the separator.
    const QStringList expected{"aTorol", "", "aElfogad", "aBezar"};
    for (const QList<QAction *> &actions : {toolBar->actions(), menu->actions()}) {
        QStringList names;
        for (QAction *action : actions)
            names.append(action->isSeparator() ? QString() : action->objectName());
        QCOMPARE(names, expected);
    }
    const struct
    {
        const char *name;
        QString caption;
        QKeySequence key;
    } actions[] = {
        {"aTorol", QStringLiteral("Jármű törlése"), QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {"aElfogad", QStringLiteral("Elfogad"), QKeySequence(Qt::Key_Return)},
        {"aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape)},
    };
    for (const auto &a : actions) {
        auto *action = form->findChild<QAction *>(a.name);
        QVERIFY(action);
        QCOMPARE(action->text(), a.caption);
        QCOMPARE(action->shortcut(), a.key);
        // The icons come from the resources set up in initTestCase; a wrong name there would leave
        // an action with an empty icon.
        QVERIFY(!action->icon().isNull());
    }
}

void TestVehicleList::deleteAsksAndRemovesOnYesOnly()
{
    addFleet();
    const int klm = keyOf("KLM-300");
    fillEveryTable(klm);
    // Collects the keys passed to the callback that the window calls before it deletes. It must
    // stay empty after No and hold the key exactly once after Yes.
    QList<int> closedCards;
    auto form = showList();
    form->setBeforeDelete([&closedCards](int vehicle) { closedCards.append(vehicle); });
    auto *search = form->findChild<QLineEdit *>("edKeres");
    search->setFocus();
    QTRY_VERIFY(search->hasFocus());
    QTest::keyClicks(search, "kl");
    // The vehicle to delete is the current row, so the test makes sure that the search has reached
    // it before pressing the keys.
    QCOMPARE(currentPlate(*form), QStringLiteral("KLM-300"));

    // No: nothing happens. Ctrl+Del in the search box is the window's shortcut.
    m_bed->messages.answer = false;
    QTest::keyClick(search, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m_bed->messages.records.size(), 1);
    QCOMPARE(m_bed->messages.records.first().text, QStringLiteral("Valóban töröljem a járművet a nyilvántartásból?"));
    QCOMPARE(m_bed->messages.records.first().caption, QStringLiteral("Megerősítés"));
    QCOMPARE(m_bed->messages.records.first().icon, QMessageBox::Question);
    QVERIFY(m_bed->messages.records.first().question);
    QCOMPARE(G().LastAction, QStringLiteral("frm_JarmuValaszt.aTorol"));
    QCOMPARE(search->text(), QStringLiteral("kl"));
    QCOMPARE(form->model()->rowCount(), 5);
    QCOMPARE(rowsOf("jarmu", klm), 1);
    QVERIFY(closedCards.isEmpty());

    // Yes: the vehicle and its records go, the first row becomes current.
    m_bed->messages.answer = true;
    form->findChild<QAction *>("aTorol")->trigger();
    QCOMPARE(m_bed->messages.records.size(), 2);
    QCOMPARE(closedCards, QList<int>{klm});
    QCOMPARE(form->model()->rowCount(), 4);
    QCOMPARE(form->currentRow(), 0);
    // Five vehicles less one leaves four, and the position returns to the first row.
    QCOMPARE(form->statusText(), QStringLiteral("4: 1"));
    for (int row = 0; row < 4; ++row)
        QVERIFY(plateAt(*form, row) != QStringLiteral("KLM-300"));
    for (const QString &table : VehicleDeleteTables())
        QVERIFY2(rowsOf(table, klm) == 0, qPrintable(table));
    QCOMPARE(rowsOf("huk", klm), 1);
    QVERIFY(form->isVisible());
}

void TestVehicleList::failedDeleteKeepsListOnVehicle()
{
    addFleet();
    const int klm = keyOf("KLM-300");
    fillEveryTable(klm);
    // The last table of the deletion list is the one that refuses, so the error comes after the
    // other rows were already removed inside the transaction.
    RefuseWrites("utnyilv", "DELETE", "locked");
    QStringList errors;
    SetAppErrorHandler([&errors](const QString &message) { errors.append(message); });
    auto form = showList();
    form->grid()->setCurrentIndex(form->model()->index(3, 0));
    m_bed->messages.answer = true;
    form->findChild<QAction *>("aTorol")->trigger();
    // The handler refers to the local list of errors, so it has to be taken out before that list
    // goes out of scope.
    SetAppErrorHandler({});

    QCOMPARE(errors.size(), 1);
    // The message starts with window and action name, followed by a hyphen and the database text.
    QVERIFY2(errors.first().startsWith("frm_JarmuValaszt.aTorol-"), qPrintable(errors.first()));
    QVERIFY(errors.first().contains("locked"));
    for (const QString &table : VehicleDeleteTables())
        QVERIFY2(rowsOf(table, klm) == 1, qPrintable(table));
    QCOMPARE(form->model()->rowCount(), 5);
    // Unlike after a successful deletion, the list does not jump to the first row.
    QCOMPARE(currentPlate(*form), QStringLiteral("KLM-300"));
}

void TestVehicleList::columnWidthsFollowResize()
{
    addFleet();
    auto form = showList();
    QTableView *grid = form->grid();
    for (const QSize &size : {QSize(900, 500), QSize(613, 450)}) {
        form->resize(size);
        // A window system may apply a new size later than the call, so the test waits before it
        // reads the grid width.
        QTRY_COMPARE(grid->width() > 0 && form->size() == size, true);
        // The shares are taken from the width of the grid, not of the window. The second size is
        // an odd number so that rounding comes into play.
        const QList<int> widths = VehicleListColumnWidths(grid->width());
        for (int column = 0; column < widths.size(); ++column)
            QTRY_COMPARE(grid->columnWidth(column), widths.at(column));
    }
    // Spells out the formula for the first column once, so the test does not depend solely on the
    // function it compares with.
    QVERIFY(VehicleListColumnWidths(grid->width()).first()
            == qRound(0.15 * (grid->width() - 40)));
}

void TestVehicleList::positionText()
{
    // The numbers are padded to two digits, P01 to P12, so that text order equals number order.
    // Without padding P10 would come before P2.
    for (int i = 1; i <= 12; ++i)
        addVehicle(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), {}, {}, {});
    auto form = showList();
    auto *position = form->findChild<QLabel *>("lblPozicio");
    QVERIFY(position);
    // The alignment also contains a vertical part, so the horizontal flag is masked out for the
    // comparison.
    QCOMPARE(position->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QCOMPARE(position->text(), QStringLiteral("12: 1"));
    QTableView *grid = form->grid();
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    // Two steps down from the first row lead to the third, and Ctrl+End then goes to the last. The
    // label has to follow keyboard movement in the grid, not just searches.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(position->text(), QStringLiteral("12: 3"));
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(position->text(), QStringLiteral("12: 12"));
}

// This main belongs to the vehicle tests alone; the file cannot be linked into one program with
// another test that has its own QTEST_MAIN.
QTEST_MAIN(TestVehicleList)
#include "tst_vehiclelist.moc"
