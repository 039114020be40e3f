/*
 * Drives the eight master-data browsers with clicks and key presses and checks what the grid, the
 * search box, the status label and the result key show afterwards. A typical test makes a
 * BrowserTestBed, adds rows, creates the browser, calls prepare() with a start key and the picking
 * flag, shows the window with ShowActive() and then acts on it. CreateBrowser() lets data rows
 * choose the browser by class name. The test bed supplies the database rows and collects the
 * messages that reach the error handler.
 */
#include "BrowserGridDelegate.h"
#include "GridUtils.h"
#include "Ini.h"
#include "Tfrm_TorzsDolgozo.h"
#include "Tfrm_TorzsGkTipus.h"
#include "Tfrm_TorzsKotelezo.h"
#include "Tfrm_TorzsMarka.h"
#include "Tfrm_TorzsMuvelet.h"
#include "Tfrm_TorzsSzerviz.h"
#include "Tfrm_TorzsUzemanyag.h"
#include "Tfrm_UgyfelValaszt.h"
#include "FlottixResources.h"
#include "tst_browsers_support.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QSqlRecord>
#include <QToolBar>
#include <QtTest>

namespace {

// Turns the class name of a data row into a browser. A new browser class needs a branch here
// before data rows can name it; an unknown name gives a null pointer, which walk() checks for.
std::unique_ptr<MasterBrowser> CreateBrowser(const QString &className)
{
    if (className == "Tfrm_TorzsDolgozo")
        return std::make_unique<Tfrm_TorzsDolgozo>();
    if (className == "Tfrm_TorzsMarka")
        return std::make_unique<Tfrm_TorzsMarka>();
    if (className == "Tfrm_TorzsMuvelet")
        return std::make_unique<Tfrm_TorzsMuvelet>();
    if (className == "Tfrm_TorzsSzerviz")
        return std::make_unique<Tfrm_TorzsSzerviz>();
    if (className == "Tfrm_TorzsUzemanyag")
        return std::make_unique<Tfrm_TorzsUzemanyag>();
    if (className == "Tfrm_TorzsKotelezo")
        return std::make_unique<Tfrm_TorzsKotelezo>();
    if (className == "Tfrm_TorzsGkTipus")
        return std::make_unique<Tfrm_TorzsGkTipus>();
    if (className == "Tfrm_UgyfelValaszt")
        return std::make_unique<Tfrm_UgyfelValaszt>();
    return nullptr;
}

// Employees: their names sort as listed in EmployeeOrder (Hungarian order, no case).
struct Employee
{
    const char *name;
    // Kept as text, so it may be empty or begin with a plus sign or a zero. Sorting by it goes by
    // characters: 0612 comes before 0699, and that before 0711.
    const char *phone;
};
// Zoltán is inserted first but sorts last by name, so a grid that merely kept the order of
// insertion would not match EmployeeOrder.
const Employee Employees[] = {
    {"Zoltán Kiss", "0612"},  {"Béla Szabó", ""},         {"anna Nagy", "0711"},
    {"Ábel Tóth", "+3611"},   {"Andrea Varga", "0699"},   {"Éva Kovács", "2020"},
};
// Accents and case do not set letters apart here: Ábel comes before Andrea because b precedes n,
// and the lower-case anna still comes before Béla.
const QStringList EmployeeOrder = {QStringLiteral("Ábel Tóth"), QStringLiteral("Andrea Varga"),
                                   QStringLiteral("anna Nagy"), QStringLiteral("Béla Szabó"),
                                   QStringLiteral("Éva Kovács"), QStringLiteral("Zoltán Kiss")};

// The tests rely on these six being the only employees, for instance when the status label must
// read "6: 1". All of them share one address, so rows are told apart by name or phone.
void SeedEmployees(BrowserTestBed &bed)
{
    for (const Employee &e : Employees)
        bed.insert("dolgozo", {{"dolgozo_nev", QString::fromUtf8(e.name)},
                               {"telefon", QString::fromUtf8(e.phone)},
                               {"lakcim", "Budapest"}});
}

// The point lies five pixels inside the left edge of the title and halfway down. It is in viewport
// coordinates, so the click must go to the header's viewport and not to the header itself.
void ClickTitle(MasterBrowser &browser, int column)
{
    QHeaderView *header = browser.grid()->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Gives the column number in the model, which follows the table's fields and not the order on
// screen. Tests that take the field from a data row check that the result is not negative.
int ColumnOf(MasterBrowser &browser, const QString &field)
{
    return browser.table()->fieldPos(field);
}

// Writes a separator as "-", since it has no object name of use, so one string list can check both
// the order of the actions and their grouping.
QStringList ActionNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *action : actions)
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

}  // namespace

// Qt Test calls the private slots by name and runs a test once for each row added by the slot with
// the same name plus _data. QFETCH must use the column name and type given to addColumn there, or
// the run stops.
class TestBrowsers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void walk_data();
    void walk();
    void numbersShownHungarian_data();
    void numbersShownHungarian();
    void actionsAndMenus_data();
    void actionsAndMenus();
    void placement_data();
    void placement();

    void picking_data();
    void picking();
    void acceptingEmptyTableGivesZero();
    void showBrowserRunsModally_data();
    void showBrowserRunsModally();

    void typingInGridStartsSearch_data();
    void typingInGridStartsSearch();
    void searchAfterTitleClick();
    void searchMissKeepsCursor();
    void numericSearchErrorReachesHandler();
    void numericSearchFinds_data();
    void numericSearchFinds();
    void searchBoxKeys_data();
    void searchBoxKeys();
    void enteringSearchBoxSelectsAll();
    void enterInSearchBoxAcceptsWhenPicking();
    void titleClickKeepsRowAndSameTitleChangesNothing();
    void statusFollowsCursor();
    void lastActionRecorded_data();
    void lastActionRecorded();
};

// Qt Test calls this once before all other tests, so the resources are in place before the first
// browser is made. The check for non-null icons in actionsAndMenus() comes after it.
void TestBrowsers::initTestCase()
{
    InitFlottixResources();
}

// ---------------------------------------------------------------------------
// Every browser from the table of instances.

void TestBrowsers::walk_data()
{
    // Each row below must give a value for every column in exactly this order, because << fills
    // the columns from left to right.
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("fixedSearch");  // empty: the sort field
    QTest::addColumn<bool>("sorts");
    QTest::addColumn<QList<double>>("fractions");
    QTest::addColumn<bool>("byKey");  // initial order is the key (creation order)
    QTest::addColumn<QStringList>("numeric");  // right-aligned columns

    QTest::newRow("employees")
        << "Tfrm_TorzsDolgozo" << "frm_TorzsDolgozo" << QStringLiteral("Dolgozók")
        << QStringLiteral("Dolgozók") << "dolgozo"
        << QStringList{"dolgozo_nev", "telefon", "mobil", "lakcim", "szulhely"}
        << QStringList{QStringLiteral("Dolgozó"), "Telefon", "Mobil", QStringLiteral("Lakcím"),
                       QStringLiteral("Szülhely, idő")}
        << QString() << true << QList<double>{0.25, 0.15, 0.15, 0.25, 0.25} << false
        << QStringList{};
    // A fixed search field together with sorts being false sends this row into the last branch of
    // walk(), where a title click must leave the order unchanged.
    QTest::newRow("brands")
        << "Tfrm_TorzsMarka" << "frm_TorzsMarka" << QStringLiteral("Márkák")
        << QStringLiteral("Márkák") << "marka" << QStringList{"marka_nev"}
        << QStringList{QStringLiteral("Márka")} << "marka_nev" << false << QList<double>{1.0}
        << false
        << QStringList{};
    QTest::newRow("operations")
        << "Tfrm_TorzsMuvelet" << "frm_TorzsMuvelet" << QStringLiteral("Műveletek")
        << QStringLiteral("Műveletek") << "muvelet" << QStringList{"muvelet_nev", "km", "ido"}
        << QStringList{QStringLiteral("Művelet"), "Km", QStringLiteral("Idő")} << QString() << true
        << QList<double>{0.5, 0.25, 0.25} << false
        << QStringList{"km", "ido"};
    QTest::newRow("workshops")
        << "Tfrm_TorzsSzerviz" << "frm_TorzsSzerviz" << QStringLiteral("Szervízek")
        << QStringLiteral("Szervizek") << "szerviz" << QStringList{"szerviz_nev", "telefon", "mobil"}
        << QStringList{"Szerviz", "Telefon", "Mobil"} << QString() << true
        << QList<double>{0.5, 0.25, 0.25} << false
        << QStringList{};
    QTest::newRow("fuels")
        << "Tfrm_TorzsUzemanyag" << "frm_TorzsUzemanyag" << QStringLiteral("Üzemanyagok")
        << QStringLiteral("Üzemanyagok") << "benzin" << QStringList{"benzin_nev", "ear"}
        << QStringList{QStringLiteral("Üzemanyag"), QStringLiteral("Egységár")} << QString() << true
        << QList<double>{0.7, 0.3} << false
        << QStringList{"ear"};
    QTest::newRow("mandatory items")
        << "Tfrm_TorzsKotelezo" << "frm_TorzsKotelezo" << QStringLiteral("Kötelező tételek")
        << QStringLiteral("Kötelező tételek") << "kotelezo" << QStringList{"kotelezo_nev", "honap"}
        << QStringList{QStringLiteral("Tétel"), QStringLiteral("Hónap")} << QString() << true
        << QList<double>{0.67, 0.33} << false
        << QStringList{"honap"};
    // The only row with byKey set: its grid must keep the order of creation, Cecil, alma, Béla,
    // while the search still goes by name.
    QTest::newRow("vehicle types")
        << "Tfrm_TorzsGkTipus" << "frm_TorzsGkTipus" << QStringLiteral("Jármű típusok")
        << QStringLiteral("Jármű típusok") << "jarmutip" << QStringList{"jarmutip_nev"}
        << QStringList{QStringLiteral("Típus")} << "jarmutip_nev" << false << QList<double>{1.0}
        << true
        << QStringList{};
    QTest::newRow("operators")
        << "Tfrm_UgyfelValaszt" << "frm_UgyfelValaszt" << QStringLiteral("Üzembentartó választása")
        << QStringLiteral("Üzembentartók") << "ugyfel"
        << QStringList{"ugyfel_nev", "telefon", "cim_varos", "cim_cim"}
        << QStringList{QStringLiteral("Üzembentartó"), "Telefon", QStringLiteral("Város"),
                       QStringLiteral("Cím")}
        << QString() << true << QList<double>{0.3, 0.2, 0.2, 0.3} << false
        << QStringList{};
}

// Follows one browser from opening through its columns, first order, widths and a title click.
// Later checks build on the state left by earlier ones, so the order of the blocks matters.
void TestBrowsers::walk()
{
    QFETCH(QString, className);
    QFETCH(QString, objectName);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(QString, table);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, titles);
    QFETCH(QString, fixedSearch);
    QFETCH(bool, sorts);
    QFETCH(QList<double>, fractions);
    QFETCH(bool, byKey);
    QFETCH(QStringList, numeric);

    BrowserTestBed bed;
    // Three rows whose creation order, name order and order of the last listed
    // column all differ.
    const QString nameField = fields.first();
    const QString lastField = fields.last();
    bed.clear(table);
    const QStringList created = {"Cecil", "alma", QStringLiteral("Béla")};
    // The values go to Cecil, alma and Béla in turn. Sorting by them must therefore give Béla,
    // Cecil, alma, while sorting by name gives alma, Béla, Cecil. A browser with one column gets
    // no value, as its last field is the name itself.
    const QVariantList lastValues = {fields.size() > 1 ? QVariant(2) : QVariant(),
                                     fields.size() > 1 ? QVariant(3) : QVariant(),
                                     fields.size() > 1 ? QVariant(1) : QVariant()};
    for (int i = 0; i < created.size(); ++i) {
        QVariantMap values{{nameField, created.at(i)}};
        if (fields.size() > 1)
            values.insert(lastField, lastValues.at(i));
        bed.insert(table, values);
    }

    std::unique_ptr<MasterBrowser> browser = CreateBrowser(className);
    // An unknown class name ends the test here, before the null pointer would be used.
    QVERIFY(browser);
    QCOMPARE(browser->metaObject()->className(), className.toLatin1().constData());
    // No start key and no picking, so the cursor is expected on the first row of the initial
    // order.
    browser->prepare(-1, false);
    QVERIFY(ShowActive(*browser));

    QCOMPARE(browser->objectName(), objectName);
    QCOMPARE(browser->windowTitle(), caption);
    // The label holds the title followed by two spaces, so the spaces are part of the expected
    // text.
    QCOMPARE(browser->findChild<QLabel *>("lblCim")->text(), title + "  ");
    QVERIFY(browser->findChild<QLabel *>("lblCim")->font().bold());
    QCOMPARE(browser->findChild<QLineEdit *>("edKeres"), browser->searchBox());
    QTableView *grid = browser->findChild<QTableView *>("grdAdat");
    QCOMPARE(grid, browser->grid());
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Columns: the listed fields in order with their titles; every other field hidden.
    DbTable *model = browser->table();
    QHeaderView *header = grid->horizontalHeader();
    for (int i = 0; i < fields.size(); ++i) {
        const int column = ColumnOf(*browser, fields.at(i));
        QVERIFY2(column >= 0, qPrintable(fields.at(i)));
        // The model's column number and the place on screen can differ; visualIndex() gives the
        // place, which must match the position in the list.
        QCOMPARE(header->visualIndex(column), i);
        QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), titles.at(i));
        QVERIFY(!grid->isColumnHidden(column));
        auto *delegate = qobject_cast<BrowserGridDelegate *>(grid->itemDelegate());
        QVERIFY(delegate);
        QCOMPARE(delegate->isRightAligned(column), numeric.contains(fields.at(i)));
    }
    // Goes through every column of the model and not just the listed ones, so a field that is
    // shown without being listed fails the test.
    for (int column = 0; column < model->columnCount(); ++column) {
        const bool listed = fields.contains(model->record().fieldName(column));
        QCOMPARE(grid->isColumnHidden(column), !listed);
    }

    // Initial order and highlight; the cursor on the first row.
    const QStringList expectedOrder =
        byKey ? created : QStringList{"alma", QStringLiteral("Béla"), "Cecil"};
    QCOMPARE(GridNames(*browser), expectedOrder);
    QCOMPARE(CurrentName(*browser), expectedOrder.first());
    QCOMPARE(HighlightedColumn(grid), ColumnOf(*browser, nameField));
    QCOMPARE(browser->searchField(), fixedSearch.isEmpty() ? nameField : fixedSearch);
    // The status gives the number of rows first and then the cursor's position, counted from one.
    QCOMPARE(browser->statusText(), QString("3: 1"));

    // Column widths follow every resize.
    for (const QSize size : {QSize(700, 400), QSize(523, 380)}) {
        browser->resize(size);
        // The new size may take effect only after events are handled, so the test waits for it
        // before it measures the viewport.
        QTRY_COMPARE(browser->size(), size);
        const int width = grid->viewport()->width();
        for (int i = 0; i < fractions.size(); ++i) {
            // Forty pixels are held back, the rest is multiplied by the fraction and cut to a
            // whole number. A viewport of 640 pixels leaves 600, and a fraction of 0.25 then makes
            // a column 150 wide.
            const int expected = int((width - 40) * fractions.at(i));
            QTRY_COMPARE(grid->columnWidth(ColumnOf(*browser, fields.at(i))), expected);
        }
    }

    // A title click sorts by its column and sends the focus to the search box.
    const int lastColumn = ColumnOf(*browser, lastField);
    // The grid takes the focus first, so that finding it in the search box afterwards is the work
    // of the click.
    browser->grid()->setFocus();
    ClickTitle(*browser, lastColumn);
    QTRY_VERIFY(browser->searchBox()->hasFocus());
    // Only a browser that sorts and has more than one column can change its order. There the
    // highlight, the table's order field and the search field must all move to the clicked column
    // together.
    if (sorts && fields.size() > 1) {
        QCOMPARE(HighlightedColumn(grid), lastColumn);
        QCOMPARE(model->orderField(), lastField);
        QCOMPARE(browser->searchField(), lastField);
        QCOMPARE(GridNames(*browser), (QStringList{QStringLiteral("Béla"), "Cecil", "alma"}));
        for (int column : {ColumnOf(*browser, nameField)})
            QVERIFY(!grid->isColumnHidden(column));
        // Sorting reloads or rearranges the rows, and the columns hidden before must still be
        // hidden afterwards.
        for (int column = 0; column < model->columnCount(); ++column)
            QCOMPARE(grid->isColumnHidden(column), !fields.contains(model->record().fieldName(column)));
    } else {
        // Without sorting, the click moves the focus and nothing else: highlight, row order and
        // search field are as they were at the start.
        QCOMPARE(HighlightedColumn(grid), ColumnOf(*browser, nameField));
        QCOMPARE(GridNames(*browser), expectedOrder);
        QCOMPARE(browser->searchField(), fixedSearch);
    }
}

void TestBrowsers::actionsAndMenus_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QStringList>("captions");  // aUj, aSzerkeszt, aTorol

    const QStringList common{QStringLiteral("Új sor"), "Szerkeszt", QStringLiteral("Sor törlése")};
    // The class name serves both as the name of the data row and as its first value.
    for (const char *name : {"Tfrm_TorzsDolgozo", "Tfrm_TorzsMarka", "Tfrm_TorzsMuvelet",
                             "Tfrm_TorzsSzerviz", "Tfrm_TorzsUzemanyag", "Tfrm_TorzsKotelezo",
                             "Tfrm_TorzsGkTipus"})
        QTest::newRow(name) << name << common;
    QTest::newRow("Tfrm_UgyfelValaszt")
        << "Tfrm_UgyfelValaszt"
        << QStringList{QStringLiteral("Új ügyfél"), "Szerkeszt", QStringLiteral("Töröl")};
}

void TestBrowsers::actionsAndMenus()
{
    QFETCH(QString, className);
    QFETCH(QStringList, captions);

    BrowserTestBed bed;
    // Both modes are checked with a browser of their own, since the picking flag is handed over
    // once in prepare().
    for (bool picking : {false, true}) {
        std::unique_ptr<MasterBrowser> browser = CreateBrowser(className);
        browser->prepare(-1, picking);
        struct Expected
        {
            const char *name;
            QString caption;
            QList<QKeySequence> keys;
        };
        const QList<Expected> expected = {
            {"aUj", captions.at(0), {QKeySequence(Qt::Key_Insert)}},
            {"aSzerkeszt", captions.at(1), {QKeySequence(Qt::Key_F2)}},
            {"aTorol", captions.at(2), {QKeySequence(Qt::CTRL | Qt::Key_Delete)}},
            {"aKeres", QStringLiteral("Kereső"), {QKeySequence(Qt::CTRL | Qt::Key_F)}},
            {"aElfogad", "Elfogad", {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}},
            {"aBezar", QStringLiteral("Bezár"), {QKeySequence(Qt::Key_Escape)}},
        };
        for (const Expected &e : expected) {
            auto *action = browser->findChild<QAction *>(e.name);
            QVERIFY2(action, e.name);
            QCOMPARE(action->text(), e.caption);
            // The lists are compared in order. Qt treats Return on the main keys and Enter on the
            // keypad as two keys, so the accept action needs both.
            QCOMPARE(action->shortcuts(), e.keys);
            QVERIFY(!action->icon().isNull());
        }
        auto *accept = browser->findChild<QAction *>("aElfogad");
        // Outside picking the action is hidden and disabled. Its shortcuts are then dead too,
        // which is why Enter does not close a window opened for browsing.
        QCOMPARE(accept->isEnabled(), picking);
        QCOMPARE(accept->isVisible(), picking);

        auto *toolBar = browser->findChild<QToolBar *>();
        QVERIFY(toolBar);
        // A hidden action still belongs to the tool bar's list, so the same names are expected in
        // both modes.
        QCOMPARE(ActionNames(toolBar->actions()),
                 (QStringList{"aUj", "aSzerkeszt", "aTorol", "-", "aElfogad", "aBezar"}));
        QCOMPARE(toolBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(browser->grid()->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(ActionNames(browser->grid()->actions()),
                 (QStringList{"aUj", "aSzerkeszt", "aTorol", "-", "aKeres", "-", "aElfogad",
                              "aBezar"}));
    }
}

// Browsers restore position and size; only the operator browser stores its size.
void TestBrowsers::numbersShownHungarian_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("nameField");
    QTest::addColumn<QString>("field");
    // Held as a QVariant so that a fraction like 598.5 and a whole number like 20000 fit into one
    // column.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("unit price") << "Tfrm_TorzsUzemanyag" << "benzin" << "benzin_nev" << "ear"
                                << QVariant(598.5) << "598,50";
    QTest::newRow("kilometres") << "Tfrm_TorzsMuvelet" << "muvelet" << "muvelet_nev" << "km"
                                << QVariant(20000) << "20 000";
    // Unlike the other two rows, this one expects the number unchanged, with neither decimals nor
    // grouping.
    QTest::newRow("months as they are") << "Tfrm_TorzsKotelezo" << "kotelezo" << "kotelezo_nev"
                                        << "honap" << QVariant(12) << "12";
}

void TestBrowsers::numbersShownHungarian()
{
    QFETCH(QString, className);
    QFETCH(QString, table);
    QFETCH(QString, nameField);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    BrowserTestBed bed;
    bed.clear(table);
    bed.insert(table, {{nameField, QStringLiteral("Egy")}, {field, value}});
    std::unique_ptr<MasterBrowser> browser = CreateBrowser(className);
    browser->prepare(-1, false);
    QVERIFY(ShowActive(*browser));
    const int column = ColumnOf(*browser, field);
    QVERIFY(column >= 0);
    auto *delegate = qobject_cast<BrowserGridDelegate *>(browser->grid()->itemDelegate());
    QVERIFY(delegate);
    // The table was emptied and given one row, so row 0 is that row whatever the order.
    const QModelIndex cell = browser->table()->index(0, column);
    // The model hands out the bare number and the delegate makes the text, so the raw value is
    // passed through the delegate instead of being read from the cell.
    QCOMPARE(delegate->cellText(column, cell.data()), shown);
}

void TestBrowsers::placement_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("storesSize");

    QTest::newRow("employees") << "Tfrm_TorzsDolgozo" << "frm_TorzsDolgozo" << false;
    QTest::newRow("vehicle types") << "Tfrm_TorzsGkTipus" << "frm_TorzsGkTipus" << false;
    QTest::newRow("operators") << "Tfrm_UgyfelValaszt" << "frm_UgyfelValaszt" << true;
}

void TestBrowsers::placement()
{
    QFETCH(QString, className);
    QFETCH(QString, section);
    QFETCH(bool, storesSize);

    BrowserTestBed bed;
    G().FontSize = 11;
    // The bounds are written before the browser exists, so the size seen after it is shown must
    // have come from the stored settings.
    IniWriteInt(section, "Left", 30);
    IniWriteInt(section, "Top", 40);
    IniWriteInt(section, "Width", 500);
    IniWriteInt(section, "Height", 350);

    std::unique_ptr<MasterBrowser> browser = CreateBrowser(className);
    browser->prepare(-1, false);
    QVERIFY(ShowActive(*browser));
    QCOMPARE(browser->size(), QSize(500, 350));
    QCOMPARE(browser->font().pointSize(), 11);
    QCOMPARE(browser->searchBox()->font().pointSize(), 11);
    // The size must differ from the stored 500 by 350, or the last two checks could not tell a
    // browser that stores its size from one that does not.
    browser->resize(610, 410);
    QTRY_COMPARE(browser->size(), QSize(610, 410));
    browser->findChild<QAction *>("aBezar")->trigger();
    QVERIFY(!browser->isVisible());
    // The position is compared with where the window really is and not with 30 and 40, because the
    // window system may have placed it elsewhere.
    QCOMPARE(IniReadInt(section, "Left", -1), browser->x());
    QCOMPARE(IniReadInt(section, "Top", -1), browser->y());
    QCOMPARE(IniReadInt(section, "Width", -1), storesSize ? 610 : 500);
    QCOMPARE(IniReadInt(section, "Height", -1), storesSize ? 410 : 350);
    G().FontSize = 9;
}

// ---------------------------------------------------------------------------
// Picking.

void TestBrowsers::picking_data()
{
    // Three rows end without accepting: by Esc, by the close box and by the "Bezár" action. Each
    // must give -1 even when a row was preselected.
    QTest::addColumn<QString>("preselect");  // employee name, empty: -1
    QTest::addColumn<QString>("how");         // how the window ends
    QTest::addColumn<QString>("resultName");  // empty: -1

    QTest::newRow("existing key, Enter") << "Béla Szabó" << "enter" << "Béla Szabó";
    QTest::newRow("-1, Enter") << "" << "enter" << QStringLiteral("Ábel Tóth");
    QTest::newRow("keypad Enter") << "Éva Kovács" << "keypad" << QStringLiteral("Éva Kovács");
    QTest::newRow("double-click") << "anna Nagy" << "double" << "anna Nagy";
    QTest::newRow("tool button") << "Zoltán Kiss" << "action" << QStringLiteral("Zoltán Kiss");
    QTest::newRow("Esc") << "anna Nagy" << "esc" << "";
    QTest::newRow("close box") << "anna Nagy" << "close" << "";
    QTest::newRow("Bezár") << "" << "bezar" << "";
}

void TestBrowsers::picking()
{
    QFETCH(QString, preselect);
    QFETCH(QString, how);
    QFETCH(QString, resultName);

    BrowserTestBed bed;
    SeedEmployees(bed);
    const int key = preselect.isEmpty() ? -1 : bed.keyOf("dolgozo", "dolgozo_nev", preselect);
    // If a name were not found, the test would run with a wrong start key, so a preselected
    // employee must have a real one.
    QVERIFY(preselect.isEmpty() || key > 0);

    Tfrm_TorzsDolgozo browser;
    browser.prepare(key, true);
    QVERIFY(ShowActive(browser));
    QCOMPARE(CurrentName(browser), preselect.isEmpty() ? EmployeeOrder.first() : preselect);

    // Each way of ending acts on the open window, and all of them must lead to the same checks
    // below. Enter is sent to the grid, as the search box handles keys differently.
    QTableView *grid = browser.grid();
    if (how == "enter") {
        QTest::keyClick(grid, Qt::Key_Return);
    } else if (how == "keypad") {
        QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
    } else if (how == "double") {
        // The double-click has to land on the current row. Both visualRect() and the click use the
        // viewport's coordinates, so the cell's centre can be passed on as it is.
        const QRect cell = grid->visualRect(browser.table()->index(browser.currentRow(), 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    } else if (how == "action") {
        browser.findChild<QAction *>("aElfogad")->trigger();
    } else if (how == "esc") {
        QTest::keyClick(grid, Qt::Key_Escape);
    } else if (how == "close") {
        browser.close();
    } else {
        browser.findChild<QAction *>("aBezar")->trigger();
    }
    QTRY_VERIFY(!browser.isVisible());
    const int expected =
        resultName.isEmpty() ? -1 : bed.keyOf("dolgozo", "dolgozo_nev", resultName);
    // The key and the dialog code must agree: a key goes with Accepted, and -1 with Rejected.
    QCOMPARE(browser.resultKey(), expected);
    QCOMPARE(browser.result(), int(resultName.isEmpty() ? QDialog::Rejected : QDialog::Accepted));
}

// Accepting works even without rows. The start key 5 finds nothing, the current row is -1, and the
// result is 0, so a caller can tell an empty table from a cancelled window, which gives -1.
void TestBrowsers::acceptingEmptyTableGivesZero()
{
    BrowserTestBed bed;
    Tfrm_TorzsSzerviz browser;
    browser.prepare(5, true);
    QVERIFY(ShowActive(browser));
    QCOMPARE(browser.currentRow(), -1);
    QCOMPARE(browser.statusText(), QString("0: 0"));
    QTest::keyClick(browser.grid(), Qt::Key_Return);
    QTRY_VERIFY(!browser.isVisible());
    QCOMPARE(browser.result(), int(QDialog::Accepted));
    QCOMPARE(browser.resultKey(), 0);
}

void TestBrowsers::showBrowserRunsModally_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("picking");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("result");

    // A new database holds brands 1..N, vehicle types 1..3 and mandatory items.
    QTest::newRow("brand picked") << "Tfrm_TorzsMarka" << true << 3 << int(Qt::Key_Return) << 3;
    QTest::newRow("brand cancelled") << "Tfrm_TorzsMarka" << true << 3 << int(Qt::Key_Escape) << -1;
    QTest::newRow("type picked") << "Tfrm_TorzsGkTipus" << true << 2 << int(Qt::Key_Return) << 2;
    // No item has the key 999, so the cursor starts on the first row by name. Its key is not known
    // here: -2 is a mark that the test replaces with the key looked up in the database.
    QTest::newRow("item picked, missing key: first row")
        << "Tfrm_TorzsKotelezo" << true << 999 << int(Qt::Key_Return) << -2;
    QTest::newRow("browsing: Enter does not accept")
        << "Tfrm_TorzsMuvelet" << false << 2 << int(Qt::Key_Return) << -1;
}

void TestBrowsers::showBrowserRunsModally()
{
    QFETCH(QString, className);
    QFETCH(bool, picking);
    QFETCH(int, key);
    QFETCH(int, press);
    QFETCH(int, result);

    BrowserTestBed bed;
    if (result == -2)  // the first mandatory item by name
        result = bed.keyOf("kotelezo", "kotelezo_nev", QStringLiteral("Casco biztosítás"));
    bool answered = false;
    // ShowBrowser() does not return until its window closes, so the key presses must be arranged
    // before the call. The flag proves that the window really came up and was handled.
    WhenModal([&](QWidget *modal) {
        answered = true;
        QTest::keyClick(modal->findChild<QTableView *>("grdAdat"), Qt::Key(press));
        if (modal->isVisible())  // Enter while browsing: close it
            QTest::keyClick(modal->findChild<QTableView *>("grdAdat"), Qt::Key_Escape);
    });
    int returned = 0;
    // ShowBrowser() belongs to each class, so the class is chosen by hand here. A new class in the
    // data rows needs a branch of its own, as the last else opens the operations.
    if (className == "Tfrm_TorzsMarka")
        returned = Tfrm_TorzsMarka::ShowBrowser(key, picking);
    else if (className == "Tfrm_TorzsGkTipus")
        returned = Tfrm_TorzsGkTipus::ShowBrowser(key, picking);
    else if (className == "Tfrm_TorzsKotelezo")
        returned = Tfrm_TorzsKotelezo::ShowBrowser(key, picking);
    else
        returned = Tfrm_TorzsMuvelet::ShowBrowser(key, picking);
    QVERIFY(answered);
    QCOMPARE(returned, result);
}

// ---------------------------------------------------------------------------
// Searching.

void TestBrowsers::typingInGridStartsSearch_data()
{
    // A typed character is expected in lower case in the search box, whatever case it was typed
    // in. The two ignored ones, the minus and ä, expect an empty text.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("searchText");   // empty: the character is ignored
    QTest::addColumn<QString>("currentName");

    // Ábel sorts first but does not start with a plain a.
    QTest::newRow("capital A") << int(Qt::Key_A) << "A" << "a" << "Andrea Varga";
    QTest::newRow("small b") << int(Qt::Key_B) << "b" << "b" << QStringLiteral("Béla Szabó");
    QTest::newRow("á") << int(Qt::Key_Aacute) << QStringLiteral("á") << QStringLiteral("á")
                       << QStringLiteral("Ábel Tóth");
    QTest::newRow("capital É") << int(Qt::Key_Eacute) << QStringLiteral("É") << QStringLiteral("é")
                               << QStringLiteral("Éva Kovács");
    // The character still goes into the search box; only the cursor stays, since no name begins
    // with it.
    QTest::newRow("no match: cursor stays") << int(Qt::Key_Q) << "q" << "q"
                                            << QStringLiteral("Ábel Tóth");
    QTest::newRow("minus ignored") << int(Qt::Key_Minus) << "-" << "" << QStringLiteral("Ábel Tóth");
    QTest::newRow("German ä ignored") << int(Qt::Key_Adiaeresis) << QStringLiteral("ä") << ""
                                      << QStringLiteral("Ábel Tóth");
}

void TestBrowsers::typingInGridStartsSearch()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, searchText);
    QFETCH(QString, currentName);

    BrowserTestBed bed;
    SeedEmployees(bed);
    Tfrm_TorzsDolgozo browser;
    browser.prepare(-1, false);
    QVERIFY(ShowActive(browser));
    // Some earlier text, set without searching; the cursor on the first row.
    browser.searchBox()->blockSignals(true);
    browser.searchBox()->setText("zz");
    browser.searchBox()->blockSignals(false);
    browser.grid()->setFocus();
    QTRY_VERIFY(browser.grid()->hasFocus());
    QCOMPARE(CurrentName(browser), QStringLiteral("Ábel Tóth"));

    TypeText(browser.grid(), Qt::Key(key), text);
    // An ignored character leaves both the focus and the old "zz" untouched. An accepted one
    // becomes the whole text, with the cursor behind it and nothing selected, so that the next
    // character is added and does not overwrite it.
    if (searchText.isEmpty()) {
        QVERIFY(browser.grid()->hasFocus());
        QCOMPARE(browser.searchBox()->text(), QString("zz"));
    } else {
        QTRY_VERIFY(browser.searchBox()->hasFocus());
        QCOMPARE(browser.searchBox()->text(), searchText);
        QCOMPARE(browser.searchBox()->cursorPosition(), 1);
        QVERIFY(!browser.searchBox()->hasSelectedText());
    }
    QCOMPARE(CurrentName(browser), currentName);
}

// Checks that the search follows the sorted column: the same "06" finds nothing while names are
// searched and finds a row once the phones are.
void TestBrowsers::searchAfterTitleClick()
{
    BrowserTestBed bed;
    SeedEmployees(bed);
    Tfrm_TorzsDolgozo browser;
    browser.prepare(-1, false);
    QVERIFY(ShowActive(browser));

    // In name order the first phone beginning with 06 is Andrea's.
    QTest::keyClicks(browser.searchBox(), "06");
    // The search still goes by name and no name begins with 06, so the cursor has not moved.
    QCOMPARE(CurrentName(browser), QStringLiteral("Ábel Tóth"));

    browser.grid()->setFocus();
    const int phone = ColumnOf(browser, "telefon");
    ClickTitle(browser, phone);
    QTRY_VERIFY(browser.searchBox()->hasFocus());
    QCOMPARE(HighlightedColumn(browser.grid()), phone);
    QCOMPARE(browser.searchField(), QString("telefon"));

    browser.grid()->setFocus();
    QTRY_VERIFY(browser.grid()->hasFocus());
    // The first character is typed into the grid and carries the focus over to the search box; the
    // second is sent to the box itself and must be added to the first.
    QTest::keyClick(browser.grid(), Qt::Key_0);
    QTRY_VERIFY(browser.searchBox()->hasFocus());
    QTest::keyClick(browser.searchBox(), Qt::Key_6);
    QCOMPARE(browser.searchBox()->text(), QString("06"));
    // By phone, 0612 comes before 0699, so the first match is Zoltán and not Andrea.
    QCOMPARE(CurrentName(browser), QStringLiteral("Zoltán Kiss"));
    QCOMPARE(HighlightedColumn(browser.grid()), phone);
    QVERIFY(bed.errors.isEmpty());
}

void TestBrowsers::searchMissKeepsCursor()
{
    BrowserTestBed bed;
    SeedEmployees(bed);
    Tfrm_TorzsDolgozo browser;
    browser.prepare(-1, false);
    QVERIFY(ShowActive(browser));

    QTest::keyClicks(browser.searchBox(), "be");
    QCOMPARE(CurrentName(browser), QStringLiteral("Béla Szabó"));
    // The text is now "bex", which matches nobody, so the cursor stays on the row found for "be".
    QTest::keyClicks(browser.searchBox(), "x");
    QCOMPARE(CurrentName(browser), QStringLiteral("Béla Szabó"));
    browser.searchBox()->clear();
    // Emptying the box is a search as well: it takes the cursor back to the first row in name
    // order.
    QCOMPARE(CurrentName(browser), QStringLiteral("Ábel Tóth"));
}

// A text that is no number cannot be searched in a numeric column. The failure must reach the
// error handler while the window stays open and the cursor stays put.
void TestBrowsers::numericSearchErrorReachesHandler()
{
    BrowserTestBed bed;
    Tfrm_TorzsMuvelet browser;
    browser.prepare(-1, false);
    QVERIFY(ShowActive(browser));
    ClickTitle(browser, ColumnOf(browser, "km"));
    QTRY_VERIFY(browser.searchBox()->hasFocus());
    QTest::keyClicks(browser.searchBox(), "30000");
    QCOMPARE(CurrentName(browser), QStringLiteral("Levegőszűrő csere"));
    QVERIFY(bed.errors.isEmpty());

    // Selecting the old number first makes the new letters replace it; otherwise the text would
    // begin with 30000.
    browser.searchBox()->selectAll();
    QTest::keyClicks(browser.searchBox(), "abc");
    // A search runs after every key, so three letters give three errors, each naming the text as
    // it stood then.
    QCOMPARE(bed.errors.size(), 3);  // "a", "ab", "abc"
    QVERIFY2(bed.errors.last().endsWith("Invalid input value: 'abc' is not a valid number"),
             qPrintable(bed.errors.last()));
    QCOMPARE(CurrentName(browser), QStringLiteral("Levegőszűrő csere"));
    QVERIFY(browser.isVisible());
}

void TestBrowsers::numericSearchFinds_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("currentName");

    // Nothing is added to the tables here: the expected names are rows that the test bed's
    // database holds from the start.
    QTest::newRow("km") << "Tfrm_TorzsMuvelet" << "km" << "90000" << "Vezérlés csere";
    QTest::newRow("ido") << "Tfrm_TorzsMuvelet" << "ido" << "48" << "Üzemanyagszűrő csere";
    QTest::newRow("honap") << "Tfrm_TorzsKotelezo" << "honap" << "60" << "Elsősegélydoboz";
    // The decimal comma must be understood, also halfway: the text "150," occurs while typing and
    // may not cause an error either.
    QTest::newRow("ear with comma") << "Tfrm_TorzsUzemanyag" << "ear" << "150,0"
                                    << "Elektromos (kWh)";
}

void TestBrowsers::numericSearchFinds()
{
    QFETCH(QString, className);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, currentName);

    BrowserTestBed bed;
    std::unique_ptr<MasterBrowser> browser = CreateBrowser(className);
    browser->prepare(-1, false);
    QVERIFY(ShowActive(*browser));
    const int column = ColumnOf(*browser, field);
    QVERIFY(column >= 0);
    ClickTitle(*browser, column);
    QTRY_VERIFY(browser->searchBox()->hasFocus());
    QTest::keyClicks(browser->searchBox(), text);
    QCOMPARE(CurrentName(*browser), currentName);
    // Every shorter text on the way, such as 9 and 90 before 90000, was searched too, and none of
    // them may have failed.
    QVERIFY(bed.errors.isEmpty());
}

void TestBrowsers::searchBoxKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Page Up") << int(Qt::Key_PageUp);
    QTest::newRow("Page Down") << int(Qt::Key_PageDown);
    QTest::newRow("Up") << int(Qt::Key_Up);
    QTest::newRow("Down") << int(Qt::Key_Down);
}

// The keys move the focus to the grid, and the grid does not get them.
void TestBrowsers::searchBoxKeys()
{
    QFETCH(int, key);

    BrowserTestBed bed;
    SeedEmployees(bed);
    Tfrm_TorzsDolgozo browser;
    browser.prepare(-1, false);
    QVERIFY(ShowActive(browser));
    // Béla is the fourth of six rows, so there is room both above and below. If the grid received
    // the Up or Down key as well, the cursor would move to anna or Éva and the test would notice.
    QTest::keyClicks(browser.searchBox(), "b");
    QCOMPARE(CurrentName(browser), QStringLiteral("Béla Szabó"));
    QTest::keyClick(browser.searchBox(), Qt::Key(key));
    QTRY_VERIFY(browser.grid()->hasFocus());
    QCOMPARE(CurrentName(browser), QStringLiteral("Béla Szabó"));
    // In browsing mode Return only leaves the search box and does not close the window.
    QVERIFY(browser.isVisible());
}

void TestBrowsers::enteringSearchBoxSelectsAll()
{
    BrowserTestBed bed;
    Tfrm_TorzsGkTipus browser;
    browser.prepare(-1, false);
    QVERIFY(ShowActive(browser));
    // The window opens ready for typing: the keys go to the search box without a click first.
    QTest::keyClicks(browser.searchBox(), "mun");
    QCOMPARE(CurrentName(browser), QStringLiteral("Munkagép"));
    QTest::keyClick(browser.searchBox(), Qt::Key_Return);
    QTRY_VERIFY(browser.grid()->hasFocus());
    QVERIFY(!browser.searchBox()->hasSelectedText());

    // The shortcut works while the grid has the focus, and the old text comes up selected. The
    // same must hold below when the focus arrives without the action.
    QTest::keyClick(browser.grid(), Qt::Key_F, Qt::ControlModifier);  // "Kereső"
    QTRY_VERIFY(browser.searchBox()->hasFocus());
    QCOMPARE(browser.searchBox()->selectedText(), QString("mun"));
    QCOMPARE(G().LastAction, QString("frm_TorzsGkTipus.aKeres"));

    browser.grid()->setFocus();
    QTRY_VERIFY(browser.grid()->hasFocus());
    browser.searchBox()->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(browser.searchBox()->hasFocus());
    QCOMPARE(browser.searchBox()->selectedText(), QString("mun"));
    // Typing replaces the selected text.
    QTest::keyClicks(browser.searchBox(), "t");
    QCOMPARE(browser.searchBox()->text(), QString("t"));
    QCOMPARE(CurrentName(browser), QStringLiteral("Teherautó"));
}

// When picking, Return in the search box accepts the found row at once. When browsing it merely
// moves to the grid, as searchBoxKeys() shows.
void TestBrowsers::enterInSearchBoxAcceptsWhenPicking()
{
    BrowserTestBed bed;
    Tfrm_TorzsMarka browser;
    browser.prepare(-1, true);
    QVERIFY(ShowActive(browser));
    browser.searchBox()->setFocus();
    QTRY_VERIFY(browser.searchBox()->hasFocus());
    QTest::keyClicks(browser.searchBox(), "opel");
    QTest::keyClick(browser.searchBox(), Qt::Key_Return);
    QTRY_VERIFY(!browser.isVisible());
    QCOMPARE(browser.resultKey(), bed.keyOf("marka", "marka_nev", "Opel"));
    // The key must have gone through the accept action itself, since that is what leaves this name
    // behind.
    QCOMPARE(G().LastAction, QString("frm_TorzsMarka.aElfogad"));
}

// A first click on a title changes the order but keeps the cursor on its record; a second click on
// the same title neither reverses the order nor moves the cursor.
void TestBrowsers::titleClickKeepsRowAndSameTitleChangesNothing()
{
    BrowserTestBed bed;
    SeedEmployees(bed);
    Tfrm_TorzsDolgozo browser;
    browser.prepare(bed.keyOf("dolgozo", "dolgozo_nev", "anna Nagy"), false);
    QVERIFY(ShowActive(browser));
    const int phone = ColumnOf(browser, "telefon");
    ClickTitle(browser, phone);
    QTRY_COMPARE(browser.table()->orderField(), QString("telefon"));
    QCOMPARE(CurrentName(browser), QString("anna Nagy"));
    const QStringList order = GridNames(browser);
    QCOMPARE(order.first(), QStringLiteral("Béla Szabó"));  // blank phone first

    // Ctrl+Home puts the cursor on the first row, now Béla, so the second click starts from a
    // different record than the first did.
    QTest::keyClick(browser.grid(), Qt::Key_Home, Qt::ControlModifier);
    ClickTitle(browser, phone);
    QCOMPARE(GridNames(browser), order);
    QCOMPARE(CurrentName(browser), QStringLiteral("Béla Szabó"));
    QCOMPARE(HighlightedColumn(browser.grid()), phone);
}

void TestBrowsers::statusFollowsCursor()
{
    BrowserTestBed bed;
    SeedEmployees(bed);
    Tfrm_TorzsDolgozo browser;
    browser.prepare(-1, false);
    QVERIFY(ShowActive(browser));
    auto *label = browser.findChild<QLabel *>("lblPozicio");
    QVERIFY(label);
    // alignment() may hold a vertical flag too, so only the horizontal part is compared.
    QCOMPARE(label->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QCOMPARE(label->text(), QString("6: 1"));
    QTest::keyClick(browser.grid(), Qt::Key_Down);
    QCOMPARE(label->text(), QString("6: 2"));
    QTest::keyClick(browser.grid(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(label->text(), QString("6: 6"));
    QTest::keyClicks(browser.searchBox(), "b");
    // Moving by search updates the label just as the arrow keys do: Béla is the fourth of the six.
    QCOMPARE(label->text(), QString("6: 4"));
}

void TestBrowsers::lastActionRecorded_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("lastAction");

    QTest::newRow("aKeres") << "Tfrm_TorzsDolgozo" << "aKeres" << "frm_TorzsDolgozo.aKeres";
    QTest::newRow("aBezar") << "Tfrm_TorzsMarka" << "aBezar" << "frm_TorzsMarka.aBezar";
    QTest::newRow("aElfogad") << "Tfrm_TorzsSzerviz" << "aElfogad" << "frm_TorzsSzerviz.aElfogad";
    // A refused action is recorded all the same: the name is noted even though the user lacks the
    // right to change anything.
    QTest::newRow("aTorol refused") << "Tfrm_TorzsKotelezo" << "aTorol" << "frm_TorzsKotelezo.aTorol";
    QTest::newRow("aUj refused") << "Tfrm_TorzsDolgozo" << "aUj" << "frm_TorzsDolgozo.aUj";
    QTest::newRow("aSzerkeszt refused")
        << "Tfrm_TorzsUzemanyag" << "aSzerkeszt" << "frm_TorzsUzemanyag.aSzerkeszt";
}

void TestBrowsers::lastActionRecorded()
{
    QFETCH(QString, className);
    QFETCH(QString, action);
    QFETCH(QString, lastAction);

    BrowserTestBed bed;
    // An edit dialog would be modal and would hold up the test, as nothing here would close it.
    G().CanEditMasterData = false;  // so that no edit dialog opens
    std::unique_ptr<MasterBrowser> browser = CreateBrowser(className);
    // Picking is switched on because the accept action is enabled only then, and one of the data
    // rows triggers it.
    browser->prepare(-1, true);
    QVERIFY(ShowActive(*browser));
    browser->findChild<QAction *>(action)->trigger();
    QCOMPARE(G().LastAction, lastAction);
}

// Supplies main() with the application object that widgets need. The .moc file must be included
// after it because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestBrowsers)
#include "tst_browsers.moc"
