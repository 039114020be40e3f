/*
 * Drives the vehicle card through its widgets and actions and checks what reaches the screen, the
 * database and the exported files. A test stores its rows in the bed's database, opens a card,
 * acts on it by object name, and compares stored values with the messages and errors the bed has
 * collected. init makes a new bed before each data row and cleanup drops it, so rows and messages
 * do not carry over. A modal dialog blocks the action that opens it, so whatever answers the
 * dialog is scheduled before the action is triggered.
 */
#include "CardLists.h"
#include "core/Database.h"
#include "core/DbTable.h"
#include "FlottixResources.h"
#include "GridUtils.h"
#include "NumberFormat.h"
#include "core/Schema.h"
#include "Seged.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "card/CardListModel.h"
#include "card/CardTabs.h"
#include "card/Tfrm_Jarmu.h"
#include "list/VehicleStore.h"
#include "totals/TotalsTab.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QHeaderView>
#include <QMenu>
#include <QPrinterInfo>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {


// Counts the rows that belong to one vehicle, so the table asked for must have a jarmu column.
// Rows of other vehicles do not disturb the result.
int Count(const QString &table, int vehicle)
{
    // table names come from the tests' own constants
    return Scalar("SELECT COUNT(*) FROM " + table + " WHERE jarmu = :v", {{"v", vehicle}}).toInt();
}

// Reads one column of the vehicle straight from the database, past the card and its table object,
// so it shows what was really stored. NULL and blank text both come back as an empty string; a
// test that must tell them apart calls Scalar and asks isNull.
QString VehicleText(int vehicle, const QString &field)
{
    return Scalar("SELECT " + field + " FROM jarmu WHERE jarmu = :v", {{"v", vehicle}}).toString();
}

// Runs one INSERT and returns the key the database gave the row. The key comes from the query
// object that ran the statement, so a later insert cannot change the answer.
int Insert(const QString &sql, const QVariantMap &params = {})
{
    return Database::Query(Database::Default(), sql, params).lastInsertId().toInt();
}

// The widget that stands for the focused one (the line edit of an editable combo or
// of a date edit stands for its owner).
QString FocusName()
{
    // Goes up one level at most, and only from a widget without a name. A named widget is reported
    // as it is, even inside a larger control.
    QWidget *w = QApplication::focusWidget();
    if (w && w->objectName().isEmpty() && w->parentWidget())
        w = w->parentWidget();
    // Without a focused widget the name is empty. A QTRY_COMPARE on it therefore keeps polling
    // until the focus has arrived.
    return w ? w->objectName() : QString();
}

}  // namespace

// QtTest runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name without the ending, which then runs once per row; init
// and cleanup surround each of those runs. A new test has to be declared among the slots, or it is
// not run.
class TestCard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formatting_data();
    void formatting();
    void listDefinitions_data();
    void listDefinitions();
    void cellTexts();

    void tabsInOrder();
    void toolBars();
    void generalEnterOrder();
    void enterTakesTheCompletionAndMovesOn_data();
    void enterTakesTheCompletionAndMovesOn();
    void focusColour_data();
    void focusColour();
    void newCardFocusesFirstField_data();
    void newCardFocusesFirstField();
    void missingMasterRowKeepsKey_data();
    void missingMasterRowKeepsKey();
    void masterRowsAddedWhileOpen_data();
    void masterRowsAddedWhileOpen();
    void generalFieldLimits();
    void switchingTabStoresGeneralData();
    void loadsGeneralData();
    void recordTabsIgnoreOnGeneralAndTotals_data();
    void recordTabsIgnoreOnGeneralAndTotals();
    void listsShowVehicleRows();
    void listHighlighting();
    void widthsFollowResize_data();
    void widthsFollowResize();
    void minimumWidth();
    void deleteMandatoryKeepsHistory_data();
    void deleteMandatoryKeepsHistory();
    void captionRule();
    void operatorPick_data();
    void operatorPick();
    void navNormFillsNorms_data();
    void navNormFillsNorms();
    void reportActionsPerTab_data();
    void reportActionsPerTab();
    void tabReportActions_data();
    void tabReportActions();
    void tabPreviews_data();
    void tabPreviews();
    void refuellingPreviewAsksPeriod();
    void printWithoutPrinterSaysSo();
    void exportActions_data();
    void exportActions();
    void monthlyTripLogExport();
    void monthlyTripLogReadBack_data();
    void monthlyTripLogReadBack();
    void htmlActions_data();
    void htmlActions();
    void htmlHistoryOnlyWhereThereIsOne();
    void actionsRecordLastAction();
    void hukFollowsSetting();
    void historyDoubleClickIgnored();
    void closeWritesStartDate();
    void closeRefusedWhenSaveFails();
    void deletedVehicleKeepsWhatWasTyped();
    void twoCardsOnABlankStartDate();

private:
    std::unique_ptr<Tfrm_Jarmu> openCard(int vehicle, bool isNew = false);
    static void showActive(QWidget *window);
    int newVehicle(const QString &plate = QString());

    // Holds the database, the folder for written files, and the messages and errors of the current
    // test. Cards are locals of the test functions, so they are gone before cleanup resets this.
    std::unique_ptr<TestBed> m_bed;
};

// QtTest calls this once, before the first init. What it sets up lasts for all tests, unlike the
// bed, which is made anew for every data row.
void TestCard::initTestCase()
{
    InitFlottixResources();
}

// Runs before every test and every data row. When the bed is not valid, the QVERIFY fails and
// QtTest skips the test function instead of running it without a database.
void TestCard::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
    // Questions are answered with yes unless a test says otherwise, as deleteMandatoryKeepsHistory
    // does for its "no" row.
    m_bed->messages.answer = true;
}

// Dropping the bed here rather than at the next init means that the last test leaves nothing
// behind either.
void TestCard::cleanup()
{
    m_bed.reset();
}

// Creates a vehicle and returns its key. The 1 ends up as its brand key, which loadsGeneralData
// and captionRule rely on. Without a plate the registration stays as CreateVehicle left it.
int TestCard::newVehicle(const QString &plate)
{
    const int vehicle = CreateVehicle(Database::Default(), 1);
    if (!plate.isEmpty())
        Database::Exec(Database::Default(), "UPDATE jarmu SET rendszam = :p WHERE jarmu = :v",
                       {{"p", plate}, {"v", vehicle}});
    return vehicle;
}

// Binds a card to the vehicle but does not show it. That is enough for reading widgets and
// triggering actions; tests that need focus, mouse clicks or a laid-out window show the card
// themselves. The caller owns the card and must release it before giving it to an MDI area.
std::unique_ptr<Tfrm_Jarmu> TestCard::openCard(int vehicle, bool isNew)
{
    auto card = std::make_unique<Tfrm_Jarmu>();
    card->bindToVehicle(vehicle, isNew);
    return card;
}

// Each row is a raw value, a mask and the text expected for it. Together they fix the grouping,
// the rounding, the sign, and what becomes of values that are not numbers.
void TestCard::formatting_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");

    QTest::newRow("millions") << QVariant(1234567) << IntegerMask << "1 234 567";
    QTest::newRow("zero") << QVariant(0) << IntegerMask << "0";
    QTest::newRow("below thousand") << QVariant(999) << IntegerMask << "999";
    QTest::newRow("thousand") << QVariant(1000) << IntegerMask << "1 000";
    QTest::newRow("negative") << QVariant(-1234) << IntegerMask << "-1 234";
    // A half is rounded away from zero here: 1499.5 becomes 1500 and is then grouped.
    QTest::newRow("rounded to whole") << QVariant(1499.5) << IntegerMask << "1 500";
    QTest::newRow("beyond mask grouped as well") << QVariant(1234567890LL) << IntegerMask << "1 234 567 890";
    QTest::newRow("null") << QVariant() << IntegerMask << "";
    // A number held as text is formatted like a number, while text that does not convert gives an
    // empty cell, as null does, and not a zero.
    QTest::newRow("text stored number") << QVariant("2500") << IntegerMask << "2 500";
    QTest::newRow("not a number") << QVariant("abc") << IntegerMask << "";
    QTest::newRow("two decimals") << QVariant(1234.5) << DecimalMask << "1 234,50";
    QTest::newRow("zero decimals") << QVariant(0.0) << DecimalMask << "0,00";
    QTest::newRow("small fraction") << QVariant(7.5) << DecimalMask << "7,50";
    QTest::newRow("rounded decimals") << QVariant(123456789.126) << DecimalMask << "123 456 789,13";
    // -0.001 rounds to zero at two decimals, and the minus sign has to go with it: the text is
    // 0,00 and not -0,00.
    QTest::newRow("negative zero") << QVariant(-0.001) << DecimalMask << "0,00";
    QTest::newRow("negative decimals") << QVariant(-2000.25) << DecimalMask << "-2 000,25";
}

void TestCard::formatting()
{
    QFETCH(QVariant, value);
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QCOMPARE(FormatMasked(value, mask), text);
}

// The expected definition of every tested list: table, sort key, titles, one mask letter per
// column, and each column's share of the width in percent. Titles, masks and shares run in
// parallel, so a new column needs an entry in all three, and the shares must still add up to 100.
// For TblTankol that is 6 × 15 + 10.
void TestCard::listDefinitions_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("masks");  // "d" date, "i" whole, "2" decimals, "-" text
    QTest::addColumn<QList<int>>("shares");

    QTest::newRow("Tankolás") << "TblTankol" << "fogyaszt" << "fogyaszt"
        << QStringList{"Dátum", "Km.óra kezd", "Km. óra most", "Benzin", "Liter", "E.ár", "Ár"}
        << QStringList{"d", "i", "i", "-", "2", "2", "2"} << QList<int>{15, 15, 15, 15, 10, 15, 15};
    QTest::newRow("Javítások") << "TblJavit" << "javit" << "javit"
        << QStringList{"Dátum", "Rövid leírás", "Szerviz", "Ár"} << QStringList{"d", "-", "-", "i"}
        << QList<int>{15, 50, 20, 15};
    QTest::newRow("Kötelező") << "TblKotelezo" << "jarmu_kotelezo" << "kotelezo"
        << QStringList{"Tétel", "Dátum", "Lejárat", "Ár"} << QStringList{"-", "d", "d", "i"}
        << QList<int>{55, 15, 15, 15};
    // The history list has the same columns as the list of current items above it, but it reads
    // jarmu_kotelezo_datum and is ordered by az. Mixing up the two tables would not show in the
    // titles.
    QTest::newRow("Kötelező lista") << "TblKotelezoLista" << "jarmu_kotelezo_datum" << "az"
        << QStringList{"Tétel", "Dátum", "Lejárat", "Ár"} << QStringList{"-", "d", "d", "i"}
        << QList<int>{55, 15, 15, 15};
    QTest::newRow("Szerviz") << "TblMuvelet" << "jarmu_muvelet" << "muvelet"
        << QStringList{"Művelet", "Dátum", "Lejárat", "Km", "Km.lejárat", "Ár"}
        << QStringList{"-", "d", "d", "i", "i", "i"} << QList<int>{40, 12, 12, 12, 12, 12};
    QTest::newRow("Szerviz lista") << "TblMuveletLista" << "jarmu_muvelet_datum" << "az"
        << QStringList{"Művelet", "Dátum", "Lejárat", "Km", "Km.lejárat", "Ár"}
        << QStringList{"-", "d", "d", "i", "i", "i"} << QList<int>{40, 12, 12, 12, 12, 12};
    QTest::newRow("Autópálya") << "TblAutopalya" << "autopalya" << "autopalya"
        << QStringList{"Tól", "Ig", "Megjegyzés", "Ár"} << QStringList{"d", "d", "-", "i"}
        << QList<int>{15, 15, 55, 15};
    QTest::newRow("Egyéb") << "TblEgyeb" << "egyeb" << "egyeb"
        << QStringList{"Dátum", "Rövid leírás", "Ár"} << QStringList{"d", "-", "i"}
        << QList<int>{15, 70, 15};
    // The only list with a yes/no column, given as "y". Its twelve shares are small but still make
    // 100: 9 + 9 + 11 + 9 + 9 + 9 + 9 + 6 + 8 + 8 + 5 + 8.
    QTest::newRow("Útnyilv.") << "TblUtnyilv" << "utnyilv" << "utnyilv"
        << QStringList{"Dátum", "Kihez", "Az út célja", "Honnan", "Honnan cím", "Hová", "Hová cím", "km",
                       "Km.óra ind.", "Km.óra érk.", "Magán", "Gk.vezető"}
        << QStringList{"d", "-", "-", "-", "-", "-", "-", "i", "i", "i", "y", "-"}
        << QList<int>{9, 9, 11, 9, 9, 9, 9, 6, 8, 8, 5, 8};
}

// Looks the definition up by name and rebuilds titles, mask letters and shares from its columns,
// so that one comparison per property covers the whole list and a failure shows which property
// differs.
void TestCard::listDefinitions()
{
    QFETCH(QString, list);
    QFETCH(QString, table);
    QFETCH(QString, order);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, masks);
    QFETCH(QList<int>, shares);

    const CardListDef *def = FindCardList(list);
    QVERIFY(def);
    QCOMPARE(def->table, table);
    QCOMPARE(def->order, order);
    QStringList gotTitles;
    QStringList gotMasks;
    QList<int> gotShares;
    int total = 0;
    for (const CardColumn &column : def->columns) {
        gotTitles << column.title;
        gotShares << column.share;
        total += column.share;
        // Turns the mask back into the letter used in the data rows. Any mask that is not one of
        // the four known ones counts as plain text, "-".
        gotMasks << (column.mask == DateMask      ? "d"
                     : column.mask == IntegerMask ? "i"
                     : column.mask == DecimalMask ? "2"
                     : column.mask == YesNoMask   ? "y"
                                                  : "-");
        // Amounts and kilometres (every number) stand right, titles included.
        QCOMPARE(IsRightAligned(column), gotMasks.last() == "i" || gotMasks.last() == "2");
        // Every field shown is a field of the table or a name looked up by a key of it.
        const TableDef *tableDef = FindTable(table);
        // A column either shows a field of its own table or a name looked up elsewhere. For a
        // lookup the key must exist in this table and the result field in the master table; the
        // column's own field is not checked then, since it need not be a field of the table.
        if (column.lookup.keyField.isEmpty()) {
            QVERIFY2(tableDef->field(column.field), qPrintable(column.field));
        } else {
            QVERIFY(tableDef->field(column.lookup.keyField));
            QVERIFY(FindTable(column.lookup.masterTable)->field(column.lookup.resultField));
        }
    }
    QCOMPARE(gotTitles, titles);
    QCOMPARE(gotMasks, masks);
    QCOMPARE(gotShares, shares);
    // Shares are percentages of the usable width, so any other sum would leave a gap or push the
    // last column out of view.
    QCOMPARE(total, 100);
}

// Checks the text of single cells and the width arithmetic without opening a card. A stored ISO
// date is shown with dots, a null date as an empty text, and plain text unchanged.
void TestCard::cellTexts()
{
    CardColumn date{"datum", "Dátum", 15, DateMask, {}};
    QCOMPARE(CardCellText(date, QVariant("2024-03-05")), QString("2024.03.05"));
    QCOMPARE(CardCellText(date, QVariant()), QString());
    CardColumn text{"rovid", "Rövid leírás", 50, {}, {}};
    QCOMPARE(CardCellText(text, QVariant("Fékjavítás")), QString("Fékjavítás"));
    // 745 wide less 60 leaves 685. 15 % of it is 102.75 and becomes 103, 50 % is 342.5 and becomes
    // 343, and 20 % is exactly 137. Each column is rounded for itself, so the sum may differ from
    // 685 by a pixel; here it is 686.
    QCOMPARE(ColumnWidths(745 - 60, {15, 50, 20, 15}, Rounding::Nearest, 100),
             (QList<int>{103, 343, 137, 103}));
    // A window narrower than the 60 deducted gives a negative width, -20 here. The column must
    // then come out as 0, not as a negative number.
    QCOMPARE(ColumnWidths(40 - 60, {100}, Rounding::Nearest, 100), (QList<int>{0}));
}

// The order matters beyond its looks: tests and tool bars address tabs by index, so a tab inserted
// in the middle shifts every number after it.
void TestCard::tabsInOrder()
{
    auto card = openCard(newVehicle());
    const QStringList expected = {"Általános adatok", "Tankolás", "Javítások", "Kötelező...",
                                  "Szerviz", "Autópálya", "Egyéb", "Összesen", "Útnyilv."};
    QStringList captions;
    for (int i = 0; i < card->tabs()->count(); ++i)
        captions << card->tabs()->tabText(i);
    QCOMPARE(captions, expected);
    QCOMPARE(card->objectName(), QString("frm_Jarmu"));
    QVERIFY(card->findChild<QLabel *>("pnlLista3"));
    QCOMPARE(card->findChild<QLabel *>("pnlLista3")->text(), QString("Részletes lista"));
    QVERIFY(card->findChild<QLabel *>("pnlLista4"));
    // The totals widget must be a child of the page at SummaryTab, which ties that constant to the
    // tab captioned "Összesen".
    QCOMPARE(card->totals()->parentWidget(), card->tabs()->widget(SummaryTab));
}

// Writes each tool bar as one line of text and compares it whole, so that a missing, additional or
// misplaced button or separator shows at once. Tool bars are found by tab number: tbLap0 belongs
// to the general tab and tbLap8 to the trip log.
void TestCard::toolBars()
{
    auto card = openCard(newVehicle());
    // Gives the bar as object names joined by spaces, with "|" for a separator. A button with a
    // menu is written as its default action followed by the menu's entries in brackets, such as
    // aHtml[aHtml,aHtml2].
    const auto names = [&](int tab) -> QString {
        QStringList result;
        auto *bar = card->findChild<QToolBar *>(QString("tbLap%1").arg(tab));
        for (QAction *a : bar->actions()) {
            if (a->isSeparator()) {
                result << "|";
            } else if (auto *w = qobject_cast<QToolButton *>(bar->widgetForAction(a));
                       w && w->menu()) {
                QStringList items;
                for (QAction *m : w->menu()->actions())
                    items << m->objectName();
                // A menu that does not open at the first click adds a word to the entries and so
                // breaks the comparison. The pop-up mode is checked this way without a statement
                // of its own.
                if (w->popupMode() != QToolButton::InstantPopup)
                    items << "not-instant";
                result << w->defaultAction()->objectName() + "[" + items.join(",") + "]";
            } else {
                result << a->objectName();
            }
        }
        return result.join(" ");
    };
    QCOMPARE(names(0), QString("aNyomtat aNyomtatkep | aTartozek | aBezar"));
    QCOMPARE(names(1), QString("aUj aSzerkeszt aTorol | aNyomtat aNyomtatkep | aExcelbe aHtml | "
                               "aFogyasztas | aBezar"));
    QCOMPARE(names(3), QString("aUj aSzerkeszt aTorol | "
                               "aKotTeljesul[aKotTeljesul,aKotTeljesulSzerkeszt,aKotTorol] | "
                               "aNyomtat[aNyomtat,aNyomtatL] aNyomtatkep[aNyomtatkep,aNyomtatKepL] | "
                               "aExcelbe[aExcelbe,aExcelbe2] aHtml[aHtml,aHtml2] | aBezar"));
    QCOMPARE(names(7), QString("aNyomtat aNyomtatkep | aExcelbe aHtml | aBezar"));
    QCOMPARE(names(8), QString("aUj aSzerkeszt aTorol | "
                               "aNyomtat[aNyomtat,aNyomUtnyilv2,aUtnyilv3,aNyomUtnyilvHavi] "
                               "aNyomtatkep[aNyomtatkep,aNyomKepUtnyilv2,aNyomkepUtnyilv3,aNyomKepUtnyilvHavi] | "
                               "aExcelbe[aExcelbe,aExcelUtnyilvHavi] aHtml | aBezar"));
    // Pop-up menus of the lists.
    const auto popup = [&](const QString &list) {
        // The entries are read from the actions attached to the grid, in their order, so no menu
        // has to be opened for this.
        QStringList result;
        for (QAction *a : card->listGrid(list)->actions())
            result << a->objectName();
        return result;
    };
    QCOMPARE(popup("TblTankol"), (QStringList{"aUj", "aSzerkeszt", "aTorol", "aNyomtat", "aNyomtatkep"}));
    QCOMPARE(popup("TblKotelezo"),
             (QStringList{"aUj", "aSzerkeszt", "aTorol", "aKotTeljesul", "aNyomtat", "aNyomtatkep"}));
    // The history list offers only the actions for completions. New, edit and delete belong to the
    // current items and must not appear here.
    QCOMPARE(popup("TblMuveletLista"), (QStringList{"aKotTeljesul", "aKotTeljesulSzerkeszt", "aKotTorol"}));
}

// Walks through the general tab with Enter alone and records where the focus lands. The list of
// names is the contract: a field added to the tab has to be added here at its place.
void TestCard::generalEnterOrder()
{
    auto card = openCard(newVehicle());
    card->show();
    // Keyboard focus exists only in the active window, so the card is shown and activated first.
    // Otherwise focusWidget would give null and the key clicks would have no target.
    QApplication::setActiveWindow(card.get());
    QVERIFY(QTest::qWaitForWindowActive(card.get()));
    card->findChild<QComboBox *>("cbMarka")->setFocus();
    QTRY_COMPARE(FocusName(), QString("cbMarka"));

    const QStringList expected = {
        "cbMarka",     "edTipus",   "edRendszam", "edAlvazszam", "edMotorszam",   "edCm3",
        "edSzin",      "cbBenzin",  "edEvjarat",  "edDatErt",    "chRiaszto",     "edTartaly",     "edKmoraAlap",
        "edKmora",     "dtIndul",   "edAr",       "edAzon",      "cbDolgozo",     "cbUgyfel",
        "edGumimeret", "cbNyariteli", "edFogynormal", "cbJarmutip", "edKtgnorma1ft",
        "edKtgnorma2ft", "meMegjegyzes"};
    auto *alarm = card->findChild<QCheckBox *>("chRiaszto");
    // The check box lies on the path of the Enter key, so its state is kept to show later that
    // Enter only passed through.
    const bool alarmBefore = alarm->isChecked();
    QStringList order{FocusName()};
    for (int i = 1; i < expected.size(); ++i) {
        // Enter moves on everywhere, the check box included.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        order << FocusName();
    }
    // There are 26 names and the first is the starting point, so 25 Enters were sent. Comparing
    // the complete lists shows the whole path when one step goes wrong.
    QCOMPARE(order, expected);
    QCOMPARE(alarm->isChecked(), alarmBefore);  // Enter did not tick it

    // Enter moves on like Tab, except in the memo.
    card->findChild<QLineEdit *>("edTipus")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(FocusName(), QString("edRendszam"));
    auto *memo = card->findChild<QPlainTextEdit *>("meMegjegyzes");
    // In the memo Enter belongs to the text: "a", Enter, "b" gives two lines, and the focus stays
    // where it is.
    memo->setFocus();
    QTest::keyClicks(memo, "a");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "b");
    QCOMPARE(memo->toPlainText(), QString("a\nb"));
    QCOMPARE(FocusName(), QString("meMegjegyzes"));
}

// What is typed into cbNyariteli, and the text that should stand there after Enter.
void TestCard::enterTakesTheCompletionAndMovesOn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("taken");

    QTest::newRow("completed") << "t"
                               << "téli";
    // Completion ignores case, and the item's own spelling replaces what was typed: "NY" ends as
    // "nyári", not as "NYári".
    QTest::newRow("completed, typed in capitals") << "NY"
                                                  << "nyári";
    // The box also takes free text. When no item begins with it, it stays exactly as typed.
    QTest::newRow("no item begins so") << "4 evszakos"
                                       << "4 evszakos";
}

// "Szerelve" completes what is typed from its items; Enter takes the completion and
// moves on, as in every other field.
void TestCard::enterTakesTheCompletionAndMovesOn()
{
    QFETCH(QString, typed);
    QFETCH(QString, taken);

    // The card has to be shown and active, because both the completion and the step to the next
    // field depend on real keyboard focus.
    auto card = openCard(newVehicle());
    card->show();
    QApplication::setActiveWindow(card.get());
    QVERIFY(QTest::qWaitForWindowActive(card.get()));
    auto *mounted = card->findChild<QComboBox *>("cbNyariteli");
    mounted->setFocus();
    QTRY_COMPARE(FocusName(), QString("cbNyariteli"));
    // The keys go to whatever has the focus, as a user's would. If the focus were in the wrong
    // place, the text would end up there and the comparison below would fail.
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(FocusName(), QString("edFogynormal"));
    QCOMPARE(mounted->currentText(), taken);
}

// Shows a window and waits until it is active, which focus tests need. A failed QVERIFY marks the
// test as failed but returns from this helper only.
void TestCard::showActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// One row per kind of input field, with the palette role to look at. The brand and employee
// drop-downs are checked on Button; cbNyariteli, which takes typed text, is checked on Base like
// the line edits.
void TestCard::focusColour_data()
{
    QTest::addColumn<QString>("control");
    // The palette role the style paints the field's background with.
    QTest::addColumn<int>("role");

    QTest::newRow("edit") << "edTipus" << int(QPalette::Base);
    QTest::newRow("brand drop-down") << "cbMarka" << int(QPalette::Button);
    QTest::newRow("employee drop-down") << "cbDolgozo" << int(QPalette::Button);
    QTest::newRow("season drop-down") << "cbNyariteli" << int(QPalette::Base);
    QTest::newRow("date picker") << "dtIndul" << int(QPalette::Base);
    QTest::newRow("memo") << "meMegjegyzes" << int(QPalette::Base);
}

// Follows one field through three states: unfocused, focused and unfocused again. The colour has
// to come with the focus and leave with it.
void TestCard::focusColour()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    InstallFocusColouring();
    auto card = openCard(newVehicle());
    showActive(card.get());
    auto *field = card->findChild<QWidget *>(control);
    QVERIFY(field);
    // A second field takes the focus before and after, so that the tested one is certainly without
    // it. It must not be one of the fields in the data rows.
    auto *other = card->findChild<QLineEdit *>("edAzon");
    other->setFocus();
    QTRY_COMPARE(FocusName(), QString("edAzon"));
    const QColor normal = field->palette().color(QPalette::ColorRole(role));
    // If the normal colour were already the focus colour, the later comparison would pass without
    // any colouring taking place.
    QVERIFY(normal != FocusColor);

    field->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(FocusName(), control);
    // Waits for the colour instead of reading it once, since the palette may follow the focus
    // change only after further events.
    QTRY_COMPARE(field->palette().color(QPalette::ColorRole(role)), FocusColor);

    other->setFocus();
    QTRY_COMPARE(FocusName(), QString("edAzon"));
    // The original colour must be back, not merely some colour other than the focus colour.
    QCOMPARE(field->palette().color(QPalette::ColorRole(role)), normal);
}

// The same vehicle data is opened once as new and once as existing; only the flag given to
// bindToVehicle differs.
void TestCard::newCardFocusesFirstField_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::newRow("new vehicle") << true;
    QTest::newRow("existing vehicle") << false;
}

// A new card puts the cursor into its first field so that typing can start at once, while an
// existing card opens without that jump.
void TestCard::newCardFocusesFirstField()
{
    QFETCH(bool, isNew);
    // As the main window opens a card: in a sub-window of the MDI area.
    QMdiArea area;
    area.resize(900, 700);
    showActive(&area);
    auto card = std::make_unique<Tfrm_Jarmu>();
    card->bindToVehicle(newVehicle(), isNew);
    // The raw pointer is kept because addSubWindow takes the card over and the unique_ptr is empty
    // after release. It stays valid as long as the area, which is declared before it and owns the
    // sub-window.
    Tfrm_Jarmu *shown = card.get();
    QMdiSubWindow *sub = area.addSubWindow(card.release());
    sub->show();
    area.setActiveSubWindow(sub);
    if (isNew) {
        // The focus may arrive only after the sub-window has been activated, hence the polling.
        QTRY_COMPARE(FocusName(), QString("cbMarka"));
        // The user types on at once: Enter goes on to the type.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), "Octavia");
        QCOMPARE(shown->findChild<QLineEdit *>("edTipus")->text(), QString("Octavia"));
    } else {
        // An existing card keeps the tab widget's own start.
        QTRY_VERIFY(shown->isAncestorOf(QApplication::focusWidget()));
        // The focus only has to be somewhere inside the card here, and the general tab has to be
        // the current one.
        QCOMPARE(shown->tabs()->currentIndex(), int(GeneralTab));
    }
}

// For each drop-down of the card that stands for a master table: the key column, the widget's name
// and the insert. The first value serves as column of jarmu, as table name and as key name, so a
// table whose key is named differently would not fit in here.
void TestCard::missingMasterRowKeepsKey_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("insert");

    // field = master table = key column; the insert names the name column
    QTest::newRow("brand") << "marka" << "cbMarka" << "INSERT INTO marka (marka_nev) VALUES (:n)";
    QTest::newRow("fuel") << "benzin" << "cbBenzin" << "INSERT INTO benzin (benzin_nev) VALUES (:n)";
    QTest::newRow("driver") << "dolgozo" << "cbDolgozo" << "INSERT INTO dolgozo (dolgozo_nev) VALUES (:n)";
    QTest::newRow("operator") << "ugyfel" << "cbUgyfel" << "INSERT INTO ugyfel (ugyfel_nev) VALUES (:n)";
    QTest::newRow("vehicle type") << "jarmutip" << "cbJarmutip"
                                  << "INSERT INTO jarmutip (jarmutip_nev) VALUES (:n)";
}

// A vehicle may point to a master row that has since been deleted. The card then shows a blank
// choice, but saving must not turn that blank into an empty key; only a real choice by the user
// replaces it.
void TestCard::missingMasterRowKeepsKey()
{
    QFETCH(QString, field);
    QFETCH(QString, combo);
    QFETCH(QString, insert);
    const int vehicle = newVehicle("ABC-123");
    // Both rows are stored before one is deleted, so their keys are sure to differ, even where a
    // database gives a freed key out again.
    const int gone = Insert(insert, {{"n", "Törölt"}});
    const int other = Insert(insert, {{"n", "Megmaradt"}});
    // field names come from the test table
    Database::Exec(Database::Default(), "UPDATE jarmu SET " + field + " = :k WHERE jarmu = :v",
                   {{"k", gone}, {"v", vehicle}});
    Database::Exec(Database::Default(), "DELETE FROM " + field + " WHERE " + field + " = :k", {{"k", gone}});
    // Asks the database anew at every call, so the same lambda shows the key before and after each
    // step.
    const auto storedKey = [&] { return Scalar("SELECT " + field + " FROM jarmu WHERE jarmu = :v", {{"v", vehicle}}); };

    {
        auto card = openCard(vehicle);
        showActive(card.get());
        auto *box = card->findChild<QComboBox *>(combo);
        // The key has no item in the list any more, so the box shows nothing.
        QCOMPARE(box->currentText(), QString());
        // Other general data is saved on the tab change; the key stays.
        card->findChild<QLineEdit *>("edTipus")->setText("Octavia");
        // Leaving the tab saves the general data. "Octavia" proves that a save really took place,
        // since an unchanged key alone would also be seen if nothing had been written.
        card->tabs()->setCurrentIndex(RefuellingTab);
        QCOMPARE(VehicleText(vehicle, "tipus"), QString("Octavia"));
        QCOMPARE(storedKey().toInt(), gone);
        card->tabs()->setCurrentIndex(GeneralTab);
        QCOMPARE(box->currentText(), QString());
        // Entering the drop-down (which reads its list again) keeps it too.
        box->setFocus();
        // Waiting for the focus matters here: the list is read again on entering, and that reading
        // is the moment at which the choice could be lost.
        QTRY_COMPARE(FocusName(), combo);
        card->findChild<QLineEdit *>("edTipus")->setFocus();
        QTRY_COMPARE(FocusName(), QString("edTipus"));
        QCOMPARE(box->currentText(), QString());
        QVERIFY(card->close());
        QVERIFY(m_bed->errors.isEmpty());
        // Closing saves once more, so the key is checked after that path as well.
        QCOMPARE(storedKey().toInt(), gone);
    }

    // Choosing another row stores it.
    auto card = openCard(vehicle);
    auto *box = card->findChild<QComboBox *>(combo);
    QCOMPARE(box->currentText(), QString());
    // The item is found by its name, and the change of index is what counts as the user's choice.
    // The next tab change then stores the key of that row.
    box->setCurrentIndex(box->findText("Megmaradt"));
    card->tabs()->setCurrentIndex(RepairsTab);
    QVERIFY(m_bed->errors.isEmpty());
    QCOMPARE(storedKey().toInt(), other);
    card->tabs()->setCurrentIndex(GeneralTab);
    QCOMPARE(box->currentText(), QString("Megmaradt"));
}

// Each row names a master table, its drop-down, an entry that exists from the start, one added
// later, and the place where the new one must appear. "ábrahám Ágnes" sorts before "Bíró Béla" and
// gets 1; "Ágas Bt." has the higher key and comes after "Első Kft." at 2, although its name would
// sort first.
void TestCard::masterRowsAddedWhileOpen_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("added");
    QTest::addColumn<int>("addedAt");  // the new row's item (0 is the blank one)

    // Drivers and fuels are listed by name (Hungarian, case-insensitive), operators in
    // key order.
    QTest::newRow("driver") << "dolgozo" << "cbDolgozo" << "Bíró Béla" << "ábrahám Ágnes" << 1;
    QTest::newRow("fuel") << "benzin" << "cbBenzin" << "Gázolaj" << "Autógáz" << 1;
    QTest::newRow("operator") << "ugyfel" << "cbUgyfel" << "Első Kft." << "Ágas Bt." << 2;
}

// A list must pick up rows that other windows add while the card is open, without losing the
// current choice, even when the new row pushes the chosen one down.
void TestCard::masterRowsAddedWhileOpen()
{
    QFETCH(QString, table);
    QFETCH(QString, combo);
    QFETCH(QString, chosen);
    QFETCH(QString, added);
    QFETCH(int, addedAt);
    const QString nameField = table + "_nev";
    // table names come from the test table
    Database::Exec(Database::Default(), "DELETE FROM " + table);
    // The table was emptied just before, so exactly one row exists now and the positions in the
    // data rows are exact.
    Insert("INSERT INTO " + table + " (" + nameField + ") VALUES (:n)", {{"n", chosen}});
    auto card = openCard(newVehicle());
    showActive(card.get());
    auto *box = card->findChild<QComboBox *>(combo);
    // The blank item and the one stored row.
    QCOMPARE(box->count(), 2);
    box->setCurrentIndex(1);
    // The focus has to leave the box first, because the list is read again when the box is
    // entered. Staying in it would give no such moment.
    card->findChild<QLineEdit *>("edTipus")->setFocus();
    QTRY_COMPARE(FocusName(), QString("edTipus"));

    // Added through the data layer, as the master-data browsers do, while the card is open.
    DbTable master(table);
    master.open();
    const int row = master.insertNew({{nameField, added}});
    Q_UNUSED(row);
    master.post();
    // The key exists only after post has written the row, so it must not be asked for between
    // insertNew and post.
    const int addedKey = master.lastInsertKey().toInt();

    box->setFocus();
    QTRY_COMPARE(FocusName(), combo);
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(addedAt), added);
    // The choice is compared by text and not by index. For the driver the chosen item moves from 1
    // to 2 when the new name comes in before it.
    QCOMPARE(box->currentText(), chosen);  // the choice stays
    box->setCurrentIndex(addedAt);
    card->tabs()->setCurrentIndex(RefuellingTab);
    QVERIFY(m_bed->errors.isEmpty());
    // Choosing the new item must store the key of the new row, which shows that items and keys
    // moved together.
    QCOMPARE(VehicleText(card->vehicleKey(), table).toInt(), addedKey);
}

// Checks what the input fields accept: lengths, capitals, and which characters pass in number
// fields. Key clicks are used where the filter acts on typing.
void TestCard::generalFieldLimits()
{
    auto card = openCard(newVehicle());
    auto *plate = card->findChild<QLineEdit *>("edRendszam");
    QCOMPARE(plate->maxLength(), 10);
    QCOMPARE(card->findChild<QLineEdit *>("edAzon")->maxLength(), 5);
    QCOMPARE(card->findChild<QLineEdit *>("edAlvazszam")->maxLength(), 100);
    // Registration and engine number turn typed letters into capitals as they come in.
    QTest::keyClicks(plate, "abc-123");
    QCOMPARE(plate->text(), QString("ABC-123"));
    QTest::keyClicks(card->findChild<QLineEdit *>("edMotorszam"), "m12x");
    QCOMPARE(card->findChild<QLineEdit *>("edMotorszam")->text(), QString("M12X"));
    // Whole numbers take digits only, norms a decimal separator too.
    auto *cm3 = card->findChild<QLineEdit *>("edCm3");
    cm3->clear();
    // Each character is checked alone: "a" and the comma are dropped, and the digits on either
    // side close up to 160.
    QTest::keyClicks(cm3, "1a6,0");
    QCOMPARE(cm3->text(), QString("160"));
    auto *norma = card->findChild<QLineEdit *>("edFogynormal");
    norma->clear();
    // Only the letter is dropped here. The decimal comma stays, so the result is 7,5 and not 75.
    QTest::keyClicks(norma, "7x,5");
    QCOMPARE(norma->text(), QString("7,5"));
    auto *season = card->findChild<QComboBox *>("cbNyariteli");
    // Only the two seasons are offered, without a blank item, unlike cbUgyfel and the other
    // drop-downs of master tables.
    QCOMPARE(season->count(), 2);
    QCOMPARE(season->itemText(0), QString("nyári"));
    QCOMPARE(season->itemText(1), QString("téli"));
    QCOMPARE(card->findChild<QCheckBox *>("chRiaszto")->text(), QString("Riasztó beszerelve?"));
}

// Fills one field of each kind, changes the tab, and reads every column back from the database. A
// second round with an impossible date shows that a save is all or nothing.
void TestCard::switchingTabStoresGeneralData()
{
    const int vehicle = newVehicle();
    // Entered before "Anna Nagy" on purpose of the sort check: by key he would come first, by name
    // she does.
    Insert("INSERT INTO dolgozo (dolgozo_nev) VALUES ('Zoltán Kiss')");
    const int anna = Insert("INSERT INTO dolgozo (dolgozo_nev) VALUES ('Anna Nagy')");
    auto card = openCard(vehicle);
    QTest::keyClicks(card->findChild<QLineEdit *>("edTipus"), "Octavia");
    QTest::keyClicks(card->findChild<QLineEdit *>("edRendszam"), "abc123");
    auto *kmora = card->findChild<QLineEdit *>("edKmora");
    // The box is emptied first, so that the typed digits do not join a value it already shows.
    kmora->clear();
    QTest::keyClicks(kmora, "12345");
    QTest::keyClicks(card->findChild<QLineEdit *>("edFogynormal"), "6,5");
    QTest::keyClicks(card->findChild<QLineEdit *>("edDatErt"), "2023.04.05");
    card->findChild<QCheckBox *>("chRiaszto")->setChecked(true);
    auto *employees = card->findChild<QComboBox *>("cbDolgozo");
    QCOMPARE(employees->itemText(1), QString("Anna Nagy"));  // sorted by name
    employees->setCurrentIndex(1);
    auto *fuel = card->findChild<QComboBox *>("cbBenzin");
    fuel->setCurrentIndex(fuel->findText("Gázolaj"));
    card->findChild<QComboBox *>("cbNyariteli")->setCurrentText("téli");
    QTest::keyClicks(card->findChild<QPlainTextEdit *>("meMegjegyzes"), "Horpadt sarok");

    // Typing alone writes nothing; only leaving the tab does. Without this check an earlier save
    // would go unnoticed.
    QVERIFY(VehicleText(vehicle, "tipus").isEmpty());
    card->tabs()->setCurrentIndex(RefuellingTab);
    QVERIFY(m_bed->errors.isEmpty());
    QCOMPARE(VehicleText(vehicle, "tipus"), QString("Octavia"));
    // Typed in small letters and stored in capitals.
    QCOMPARE(VehicleText(vehicle, "rendszam"), QString("ABC123"));
    QCOMPARE(VehicleText(vehicle, "kmora").toInt(), 12345);
    // The decimal comma of the box is converted: "6,5" is stored as the number 6.5. In the same
    // way the date typed with dots is stored in ISO form, and the ticked box as "I".
    QCOMPARE(VehicleText(vehicle, "fogynormal").toDouble(), 6.5);
    QCOMPARE(VehicleText(vehicle, "dat_ert"), QString("2023-04-05"));
    QCOMPARE(VehicleText(vehicle, "riaszto"), QString("I"));
    QCOMPARE(VehicleText(vehicle, "dolgozo").toInt(), anna);
    QCOMPARE(VehicleText(vehicle, "benzin"),
             Scalar("SELECT benzin FROM benzin WHERE benzin_nev = 'Gázolaj'").toString());
    QCOMPARE(VehicleText(vehicle, "nyariteli"), QString("téli"));
    QCOMPARE(VehicleText(vehicle, "megjegyzes"), QString("Horpadt sarok"));
    QVERIFY(!card->vehicleTable()->isDirty());

    // A value that does not convert gets a message naming its field (not the error
    // report) and nothing is saved.
    card->tabs()->setCurrentIndex(GeneralTab);
    // Month 13 and day 45 cannot be a date. The text is set directly, so it stands in the box
    // however the box filters typing.
    card->findChild<QLineEdit *>("edDatErt")->setText("2023.13.45");
    // A valid change next to the invalid one. It must not be saved either, so the stored type is
    // still "Octavia" at the end.
    card->findChild<QLineEdit *>("edTipus")->setText("Fabia");
    card->tabs()->setCurrentIndex(RepairsTab);
    QVERIFY(m_bed->errors.isEmpty());
    QCOMPARE(m_bed->messages.records.size(), 1);
    // The message begins with the label of the field, so that the user knows which box to correct.
    QVERIFY(m_bed->messages.records.first().text.startsWith("Értékesítés dátuma: "));
    QCOMPARE(VehicleText(vehicle, "tipus"), QString("Octavia"));
}

// The opposite direction: values are written to the database first, and the widgets have to show
// them when the card opens.
void TestCard::loadsGeneralData()
{
    const int vehicle = newVehicle("XYZ-987");
    const int op = Insert("INSERT INTO ugyfel (ugyfel_nev) VALUES ('Fuvar Kft.')");
    // The 29th of February in a leap year, a number with a thousands group, a fraction and a
    // yes/no letter are each converted on their way into a widget.
    Database::Exec(Database::Default(),
                   "UPDATE jarmu SET ugyfel = :u, kmora = 54321, riaszto = 'I', dat_indul = '2020-02-29', "
                   "ktgnorma1ft = 15.5, nyariteli = 'nyári' WHERE jarmu = :v",
                   {{"u", op}, {"v", vehicle}});
    auto card = openCard(vehicle);
    QCOMPARE(card->findChild<QLineEdit *>("edRendszam")->text(), QString("XYZ-987"));
    // Numbers are shown through the masks: 54321 gets its group space, and 15.5 a comma and two
    // decimals.
    QCOMPARE(card->findChild<QLineEdit *>("edKmora")->text(), QString("54 321"));
    QCOMPARE(card->findChild<QLineEdit *>("edKtgnorma1ft")->text(), QString("15,50"));
    QVERIFY(card->findChild<QCheckBox *>("chRiaszto")->isChecked());
    QCOMPARE(card->findChild<QComboBox *>("cbUgyfel")->currentText(), QString("Fuvar Kft."));
    // The key and not the name is compared, because the item carries the key as its data. 1 is the
    // brand newVehicle gives.
    QCOMPARE(card->findChild<QComboBox *>("cbMarka")->currentData().toInt(), 1);
    QCOMPARE(card->findChild<QComboBox *>("cbNyariteli")->currentText(), QString("nyári"));
    QCOMPARE(card->findChild<QDateEdit *>("dtIndul")->date(), QDate(2020, 2, 29));
    QCOMPARE(card->vehicleKey(), vehicle);
    // Loading alone changes nothing.
    card->saveGeneralData();
    // Boxes hold formatted text, such as "54 321" for 54321. Saving such text without a change
    // must not leave an edit pending in the vehicle's row.
    QVERIFY(!card->vehicleTable()->isDirty());
}

// Two tabs times six actions give twelve rows, named after tab number and action. Neither tab has
// a record list that these actions could work on.
void TestCard::recordTabsIgnoreOnGeneralAndTotals_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("actionName");
    for (int tab : {int(GeneralTab), int(SummaryTab)}) {
        for (const char *name : {"aUj", "aSzerkeszt", "aTorol", "aKotTeljesul",
                                 "aKotTeljesulSzerkeszt", "aKotTorol"})
            QTest::addRow("%d %s", tab, name) << tab << QString(name);
    }
}

// Triggers a record action on a tab without records. No dialog, no question and no change may
// follow, though the action is still noted as the last one.
void TestCard::recordTabsIgnoreOnGeneralAndTotals()
{
    QFETCH(int, tab);
    QFETCH(QString, actionName);
    const int vehicle = newVehicle();
    // Rows that a wrongly directed delete could hit. With empty tables the counts at the end would
    // prove nothing.
    Insert("INSERT INTO fogyaszt (jarmu, datum, kmora_nyito, kmora_zaro) VALUES (:v, '2024-01-01', 1, 2)",
           {{"v", vehicle}});
    Insert("INSERT INTO jarmu_kotelezo (jarmu, kotelezo, datum) VALUES (:v, 1, '2024-01-01')",
           {{"v", vehicle}});
    auto card = openCard(vehicle);
    card->tabs()->setCurrentIndex(tab);
    // Only what the action itself reports counts here (entering a tab does more).
    m_bed->errors.clear();
    // The tab definitions must have no function for a new or edited record here; the rest of the
    // test checks that the action copes with that.
    QVERIFY(!CardTabs().at(tab).newRecord);
    QVERIFY(!CardTabs().at(tab).editRecord);

    // Anything modal that opened would be closed here and counted.
    int dialogs = 0;
    // If a dialog did open, trigger would not return until it was closed. The timer keeps running
    // inside the dialog's own event loop, closes it and counts it, so the test fails instead of
    // hanging.
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ++dialogs;
            modal->close();
        }
    });
    watcher.start(20);
    card->action(actionName)->trigger();
    watcher.stop();
    QCOMPARE(dialogs, 0);
    // The bed would answer a delete question with yes, so the question itself must not appear.
    QVERIFY(m_bed->messages.records.isEmpty());
    QCOMPARE(G().LastAction, "frm_Jarmu." + actionName);
    QCOMPARE(Count("fogyaszt", vehicle), 1);
    QCOMPARE(Count("jarmu_kotelezo", vehicle), 1);
    // The card must not have deleted or added a vehicle either, the general tab being about the
    // vehicle itself.
    QCOMPARE(Scalar("SELECT COUNT(*) FROM jarmu").toInt(), 1);
    QVERIFY2(m_bed->errors.isEmpty(), qPrintable(m_bed->errors.join("; ")));
}

// Fills the lists with known rows and compares the cells as the grid shows them, including
// formatting, looked-up names, empty values and alignment.
void TestCard::listsShowVehicleRows()
{
    const int vehicle = newVehicle();
    const int other = newVehicle();
    Insert("INSERT INTO fogyaszt (jarmu, datum, kmora_nyito, kmora_zaro, benzin, liter, ear, ar) "
           "VALUES (:v, '2024-03-05', 10000, 11000, 1, 37.5, 620, 23250)",
           {{"v", vehicle}});
    Insert("INSERT INTO fogyaszt (jarmu, datum, kmora_nyito, kmora_zaro, benzin, liter) "
           "VALUES (:v, '2024-02-01', 1, 2, 2, 1)",
           {{"v", other}});
    // Entered last but dated earliest, so the row order tells entry order from date order. Fuel
    // and litres are NULL, which must give empty cells and not zeros.
    Insert("INSERT INTO fogyaszt (jarmu, datum, kmora_nyito, kmora_zaro, benzin, liter) "
           "VALUES (:v, '2024-01-01', 11000, 11500, NULL, NULL)",
           {{"v", vehicle}});
    const int driver = Insert("INSERT INTO dolgozo (dolgozo_nev) VALUES ('Kovács Béla')");
    Insert("INSERT INTO utnyilv (jarmu, datum, kihez, km, dolgozo, cel, kmora_indul, kmora_erkez, maganut) "
           "VALUES (:v, '2024-05-06', 'Ügyfél', 1234, :d, 'Szerződéskötés a székesfehérvári telephelyen', "
           "118766, 120000, 'I')",
           {{"v", vehicle}, {"d", driver}});

    auto card = openCard(vehicle);
    QAbstractItemModel *model = card->listGrid("TblTankol")->model();
    // Three refuellings are stored, and the one of the other vehicle is left out.
    QCOMPARE(model->rowCount(), 2);  // only this vehicle's, in order of entry
    const auto cell = [&](int row, int column) { return model->index(row, column).data().toString(); };
    QCOMPARE(cell(0, 0), QString("2024.03.05"));
    QCOMPARE(cell(0, 1), QString("10 000"));
    QCOMPARE(cell(0, 2), QString("11 000"));
    // The row stores fuel key 1; the cell shows the name that belongs to it.
    QCOMPARE(cell(0, 3), QString("Benzin 95"));
    QCOMPARE(cell(0, 4), QString("37,50"));
    QCOMPARE(cell(0, 5), QString("620,00"));
    QCOMPARE(cell(0, 6), QString("23 250,00"));
    QCOMPARE(cell(1, 0), QString("2024.01.01"));
    QCOMPARE(cell(1, 3), QString());
    QCOMPARE(cell(1, 4), QString());
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Km.óra kezd"));
    // The role returns a set of flags, so only the bit for the right side is tested; a vertical
    // alignment in the same value does not matter.
    QCOMPARE(model->headerData(6, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
             int(Qt::AlignRight));
    QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight, 0);
    QCOMPARE(model->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));

    QAbstractItemModel *trips = card->listGrid("TblUtnyilv")->model();
    // The model hands out the whole text, however narrow the column. Cutting it is a matter of
    // painting.
    QCOMPARE(trips->index(0, 2).data().toString(), QString("Szerződéskötés a székesfehérvári telephelyen"));
    QCOMPARE(trips->index(0, 7).data().toString(), QString("1 234"));
    QCOMPARE(trips->index(0, 8).data().toString(), QString("118 766"));
    QCOMPARE(trips->index(0, 9).data().toString(), QString("120 000"));
    QCOMPARE(trips->index(0, 10).data().toString(), QString("igen"));
    QCOMPARE(trips->index(0, 11).data().toString(), QString("Kovács Béla"));

    // Read-only, whole rows, titles ignore clicks.
    QTableView *grid = card->listGrid("TblTankol");
    // The list is for reading; records are changed in their dialogs. A click selects a whole row,
    // which is what the actions work on.
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(!grid->horizontalHeader()->sectionsClickable());
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
}

// Shows which columns are coloured as sort columns. Both dates of the motorway list are, its
// remark is not, and the history list has none.
void TestCard::listHighlighting()
{
    const int vehicle = newVehicle();
    Insert("INSERT INTO autopalya (jarmu, datum_tol, datum_ig, ar) VALUES (:v, '2024-01-01', '2024-01-04', 5000)",
           {{"v", vehicle}});
    Insert("INSERT INTO jarmu_kotelezo_datum (jarmu, kotelezo, datum) VALUES (:v, 1, '2024-01-01')",
           {{"v", vehicle}});
    auto card = openCard(vehicle);
    card->show();
    QVERIFY(QTest::qWaitForWindowExposed(card.get()));
    // Takes the background of a cell in the first row. When the model gives no colour, the result
    // is an invalid QColor, which is how "not highlighted" is tested.
    const auto background = [&](const QString &list, int column) {
        return card->listGrid(list)->model()->index(0, column).data(Qt::BackgroundRole).value<QColor>();
    };
    QCOMPARE(background("TblAutopalya", 0), SortHighlightColor);
    QCOMPARE(background("TblAutopalya", 1), SortHighlightColor);
    QVERIFY(!background("TblAutopalya", 2).isValid());
    QVERIFY(!background("TblKotelezoLista", 0).isValid());
    QCOMPARE(HighlightedColumn(card->listGrid("TblTankol")), 0);
    QCOMPARE(HighlightedColumn(card->listGrid("TblKotelezo")), 0);
    // -1 stands for a list without a highlighted column.
    QCOMPARE(HighlightedColumn(card->listGrid("TblKotelezoLista")), -1);
}

// Window widths with the column widths expected from them. 60 pixels are deducted first: 1060
// leaves 1000, so a share of 15 gives 150; 860 leaves 800, so 9, 11 and 6 give 72, 88 and 48; 960
// leaves 900, so 40 and 12 give 360 and 108.
void TestCard::widthsFollowResize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QList<int>>("widths");
    QTest::newRow("wide refuelling") << 1060 << "TblTankol" << QList<int>{150, 150, 150, 150, 100, 150, 150};
    QTest::newRow("narrow repairs") << 745 << "TblJavit" << QList<int>{103, 343, 137, 103};
    QTest::newRow("trip log") << 860 << "TblUtnyilv" << QList<int>{72, 72, 88, 72, 72, 72, 72, 48, 64, 64, 40, 64};
    QTest::newRow("service history") << 960 << "TblMuveletLista" << QList<int>{360, 108, 108, 108, 108, 108};
}

// The card stays on its general tab, so the lists must have the right widths even while their own
// tab is not the current one.
void TestCard::widthsFollowResize()
{
    QFETCH(int, width);
    QFETCH(QString, list);
    QFETCH(QList<int>, widths);
    auto card = openCard(newVehicle());
    card->show();
    QVERIFY(QTest::qWaitForWindowExposed(card.get()));
    card->resize(width, 500);
    // The window system may apply the new size with a delay. The column widths are read only once
    // the size is there.
    QTRY_COMPARE(card->width(), width);
    QList<int> got;
    for (int column = 0; column < widths.size(); ++column)
        got << card->listGrid(list)->columnWidth(column);
    QCOMPARE(got, widths);
}

// The card cannot be made narrower than 685. The sizes tried lie well below the limit, one pixel
// on either side of it, and well above it.
void TestCard::minimumWidth()
{
    auto card = openCard(newVehicle());
    card->show();
    QVERIFY(QTest::qWaitForWindowExposed(card.get()));
    card->resize(600, 400);
    // The request for 600 is not refused but raised to the limit.
    QCOMPARE(card->width(), 685);
    card->resize(684, 400);
    QCOMPARE(card->width(), 685);
    card->resize(686, 400);
    QCOMPARE(card->width(), 686);
    card->resize(1200, 400);
    QCOMPARE(card->width(), 1200);
}

// The answer given to the question, and the number of current items left afterwards. The history
// keeps its one row in both cases.
void TestCard::deleteMandatoryKeepsHistory_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("current");
    QTest::newRow("yes") << true << 0;
    QTest::newRow("no") << false << 1;
}

// Deletes a mandatory item that also has a completed entry in the history. Both rows are of item
// 2, so a delete that went by item instead of by table would take the history with it.
void TestCard::deleteMandatoryKeepsHistory()
{
    QFETCH(bool, answer);
    QFETCH(int, current);
    const int vehicle = newVehicle();
    Insert("INSERT INTO jarmu_kotelezo (jarmu, kotelezo, datum, dat_lejar) VALUES (:v, 2, '2024-01-01', '2025-01-01')",
           {{"v", vehicle}});
    Insert("INSERT INTO jarmu_kotelezo_datum (jarmu, kotelezo, datum, dat_lejar) VALUES (:v, 2, '2023-01-01', '2024-01-01')",
           {{"v", vehicle}});
    auto card = openCard(vehicle);
    card->tabs()->setCurrentIndex(MandatoryTab);
    // Replaces the yes set by init; the question is asked and recorded either way.
    m_bed->messages.answer = answer;
    card->action("aTorol")->trigger();
    QCOMPARE(m_bed->messages.records.size(), 1);
    QCOMPARE(m_bed->messages.records.first().text, QString("Valóban töröljem a sort?"));
    QCOMPARE(m_bed->messages.records.first().caption, QString("Megerősítés"));
    QCOMPARE(m_bed->messages.records.first().icon, QMessageBox::Question);
    QCOMPARE(Count("jarmu_kotelezo", vehicle), current);
    QCOMPARE(Count("jarmu_kotelezo_datum", vehicle), 1);
    // The grid is compared as well as the table, because a deleted row must also leave the screen.
    QCOMPARE(card->listGrid("TblKotelezo")->model()->rowCount(), current);
    QCOMPARE(card->listGrid("TblKotelezoLista")->model()->rowCount(), 1);
}

// The caption is made from brand and plate when an existing vehicle is bound, and stays as it is
// for the life of the card. A card for a new vehicle keeps its plain title.
void TestCard::captionRule()
{
    const int vehicle = newVehicle("ABC-123");
    const QString brand = Scalar("SELECT marka_nev FROM marka WHERE marka = 1").toString();
    auto card = openCard(vehicle);
    QCOMPARE(card->windowTitle(), "Gépjármű: " + brand + " - ABC-123");
    auto *logo = card->findChild<QLabel *>("imgMarka");
    QVERIFY(!logo->pixmap().isNull());
    // Kept as an image, so that the later comparison is by pixels and not by pixmap object.
    const QImage before = logo->pixmap().toImage();

    // Changing brand and plate later changes neither the caption nor the picture.
    auto *brands = card->findChild<QComboBox *>("cbMarka");
    // The brand is chosen by its key through the item data, so the test does not depend on names
    // or on sort order.
    brands->setCurrentIndex(brands->findData(5));
    card->findChild<QLineEdit *>("edRendszam")->setText("NEW-999");
    card->tabs()->setCurrentIndex(RepairsTab);
    // Plate and brand were really stored, so the unchanged caption below is not just the effect of
    // a save that failed.
    QCOMPARE(VehicleText(vehicle, "rendszam"), QString("NEW-999"));
    QCOMPARE(VehicleText(vehicle, "marka").toInt(), 5);
    QCOMPARE(card->windowTitle(), "Gépjármű: " + brand + " - ABC-123");
    QCOMPARE(logo->pixmap().toImage(), before);

    // A new vehicle keeps the design caption.
    auto fresh = openCard(newVehicle("QQQ-111"), true);
    QCOMPARE(fresh->windowTitle(), QString("Jármű"));
    QVERIFY(!fresh->findChild<QLabel *>("imgMarka")->pixmap().isNull());

    // Inside an MDI area the sub-window shows the card's caption.
    QMdiArea area;
    QMdiSubWindow *sub = area.addSubWindow(card.release());
    QCOMPARE(sub->windowTitle(), "Gépjármű: " + brand + " - ABC-123");
    // The sub-window owns the card it was given, so deleting it destroys the card too. The
    // unique_ptr was emptied by release and does not delete it a second time.
    delete sub;
}

// The browser is left once by accepting a row and once by closing it.
void TestCard::operatorPick_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

// The button beside the operator's drop-down opens the browser of operators for picking. An
// accepted row becomes the choice of the box; closing the browser leaves the choice as it was.
void TestCard::operatorPick()
{
    QFETCH(bool, accept);
    const int vehicle = newVehicle();
    Insert("INSERT INTO ugyfel (ugyfel_nev) VALUES ('Első Kft.')");
    const int second = Insert("INSERT INTO ugyfel (ugyfel_nev) VALUES ('Második Bt.')");
    auto card = openCard(vehicle);
    auto *combo = card->findChild<QComboBox *>("cbUgyfel");
    QCOMPARE(combo->count(), 3);  // nothing, then key order
    QCOMPARE(combo->itemText(1), QString("Első Kft."));

    // Set at the end of the timer's code. Without it, a button that opened nothing would pass
    // unnoticed in the "cancelled" row.
    bool answered = false;
    // Scheduled before the click, because the click does not return while the browser is open. The
    // timer fires inside the browser's event loop and works its buttons from there.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *browser = QApplication::activeModalWidget();
        if (accept) {
            auto *grid = browser->findChild<QTableView *>("grdAdat");
            // The last row is "Második Bt.", which comes after "Első Kft." both by key and by
            // name.
            const int row = grid->model()->rowCount() - 1;
            grid->setCurrentIndex(grid->model()->index(row, 0));
            browser->findChild<QAction *>("aElfogad")->trigger();
        } else {
            browser->findChild<QAction *>("aBezar")->trigger();
        }
        answered = true;
    });
    card->findChild<QToolButton *>("btUgyfel")->click();
    QVERIFY(answered);
    QVERIFY(m_bed->errors.isEmpty());
    QCOMPARE(combo->currentText(), accept ? QString("Második Bt.") : QString());
    // Picking changes only the box; the key reaches the database with the save.
    card->saveGeneralData();
    const QVariant stored = Scalar("SELECT ugyfel FROM jarmu WHERE jarmu = :v", {{"v", vehicle}});
    if (accept)
        QCOMPARE(stored.toInt(), second);
    else
        QVERIFY(stored.isNull());
}

// Engine size, fuel, the norm expected in the box, and the message if something is missing. The
// rows with a message all expect 5,50, the value the box had before.
void TestCard::navNormFillsNorms_data()
{
    QTest::addColumn<QString>("cm3");
    QTest::addColumn<QString>("fuel");  // the recommended fuel's name; empty: none
    QTest::addColumn<QString>("norm");  // the box's text afterwards
    QTest::addColumn<QString>("message");

    QTest::newRow("petrol 1598") << "1598"
                                 << "Benzin 95"
                                 << "9,50"
                                 << "";
    // Given with its group space, as the box itself shows numbers, so the space must not stop the
    // number from being read.
    QTest::newRow("petrol 1000 at the bound") << "1 000"
                                              << "Benzin 100"
                                              << "7,60"
                                              << "";
    QTest::newRow("diesel 1968") << "1968"
                                 << "Gázolaj"
                                 << "6,70"
                                 << "";
    QTest::newRow("diesel above 3000") << "3 200"
                                       << "Gázolaj"
                                       << "9,50"
                                       << "";
    // The three things that can be missing on the card or in the master data are told apart by
    // their texts: the engine size, the fuel, and the category or norm behind it.
    QTest::newRow("no engine size") << ""
                                    << "Benzin 95"
                                    << "5,50"
                                    << "Adja meg a motortérfogatot (cm³).";
    QTest::newRow("no fuel") << "1598"
                             << ""
                             << "5,50"
                             << "Válassza ki az ajánlott üzemanyagot.";
    QTest::newRow("fuel without category")
        << "1598"
        << "Elektromos (kWh)"
        << "5,50"
        << "Az ajánlott üzemanyagnak („Elektromos (kWh)”) nincs NAV kategóriája: adja meg a Törzsadatok / "
           "Üzemanyag ablakban.";
    QTest::newRow("category without norm")
        << "1598"
        << "LPG/Autógáz"
        << "5,50"
        << "A(z) LPG kategóriához nincs fogyasztási norma 1 598 cm³-re: adja meg a Törzsadatok / NAV "
           "fogyasztási normák ablakban.";
}

// "NAV norma" fills the consumption norm from the engine size and the fuel's category
// and the tax-free cost from the general cost norm; what is missing is named and the
// boxes keep their values.
void TestCard::navNormFillsNorms()
{
    // Presses the button with prepared boxes and compares both norms. The success rows go on to
    // save, the others check the one message.
    QFETCH(QString, cm3);
    QFETCH(QString, fuel);
    QFETCH(QString, norm);
    QFETCH(QString, message);
    Database::Exec(Database::Default(), "UPDATE beallit SET ktgnorma = 16.5");
    const int vehicle = newVehicle("NAV-123");
    // Both start values differ from anything the button could fill in, so it shows whether it
    // wrote to a box or left it alone.
    Database::Exec(Database::Default(), "UPDATE jarmu SET fogynormal = 5.5, ktgnorma1ft = 9 WHERE jarmu = :v",
                   {{"v", vehicle}});
    auto card = openCard(vehicle);
    card->findChild<QLineEdit *>("edCm3")->setText(cm3);
    auto *fuels = card->findChild<QComboBox *>("cbBenzin");
    // Index 0 is the blank item, which stands for "no fuel chosen".
    fuels->setCurrentIndex(fuel.isEmpty() ? 0 : fuels->findText(fuel));
    card->findChild<QPushButton *>("btNavNorma")->click();
    QCOMPARE(card->findChild<QLineEdit *>("edFogynormal")->text(), norm);
    // Both boxes change together or not at all: 9 becomes 16,50 on success, and remains 9,00 even
    // when only the consumption norm could not be found.
    QCOMPARE(card->findChild<QLineEdit *>("edKtgnorma1ft")->text(), message.isEmpty() ? "16,50" : "9,00");
    if (message.isEmpty()) {
        QVERIFY(m_bed->messages.records.isEmpty());
        card->saveGeneralData();
        QCOMPARE(Scalar("SELECT ktgnorma1ft FROM jarmu WHERE jarmu = :v", {{"v", vehicle}}).toDouble(), 16.5);
        QCOMPARE(Scalar("SELECT fogynormal FROM jarmu WHERE jarmu = :v", {{"v", vehicle}}).toDouble(),
                 QString(norm).replace(',', '.').toDouble());
    } else {
        QCOMPARE(m_bed->messages.records.size(), 1);
        QCOMPARE(m_bed->messages.records.first().text, message);
    }
}

// Actions that have a report only on certain tabs, with caption and shortcut. An empty
// QKeySequence means that the action must have no shortcut.
void TestCard::reportActionsPerTab_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QList<int>>("tabs");  // where the action has its report
    const QList<int> history{MandatoryTab, ServiceTab};
    const QList<int> tripLog{TripLogTab};
    QTest::newRow("aNyomtatL") << "aNyomtatL" << "Nyomtatás (Lista)" << QKeySequence("Ctrl+Shift+P") << history;
    QTest::newRow("aNyomtatKepL") << "aNyomtatKepL" << "Nyomtatási kép (Lista)" << QKeySequence("Ctrl+Shift+K")
                                  << history;
    QTest::newRow("aNyomUtnyilv2") << "aNyomUtnyilv2" << "Útnyilvántartás elszámolás" << QKeySequence() << tripLog;
    QTest::newRow("aNyomKepUtnyilv2") << "aNyomKepUtnyilv2" << "Útnyilvántartás elszámolás" << QKeySequence()
                                      << tripLog;
    QTest::newRow("aUtnyilv3") << "aUtnyilv3" << "Útnyilvántartás gk.vezetőnként" << QKeySequence() << tripLog;
    QTest::newRow("aNyomkepUtnyilv3") << "aNyomkepUtnyilv3" << "Útnyilvántartás gk.vezetőnként" << QKeySequence()
                                      << tripLog;
    QTest::newRow("aNyomUtnyilvHavi") << "aNyomUtnyilvHavi" << "Útnyilvántartás havi" << QKeySequence() << tripLog;
    QTest::newRow("aNyomKepUtnyilvHavi") << "aNyomKepUtnyilvHavi" << "Útnyilvántartás havi" << QKeySequence()
                                         << tripLog;
    QTest::newRow("aExcelUtnyilvHavi") << "aExcelUtnyilvHavi" << "Útnyilvántartás havi (Excelbe)" << QKeySequence()
                                       << tripLog;
}

// Goes through all tabs with one card, so it also shows that an action is switched off again after
// leaving its tab.
void TestCard::reportActionsPerTab()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QList<int>, tabs);
    auto card = openCard(newVehicle());
    QAction *action = card->action(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);
    for (int tab = 0; tab < CardTabs().size(); ++tab) {
        card->findChild<QTabWidget *>("pgLapok")->setCurrentIndex(tab);
        // Enabled exactly on the listed tabs: the check covers both a missing report and one
        // offered in the wrong place.
        QCOMPARE(action->isEnabled(), tabs.contains(tab));
    }
    // Elsewhere the action does nothing.
    card->findChild<QTabWidget *>("pgLapok")->setCurrentIndex(GeneralTab);
    action->trigger();
    // Triggering a disabled QAction emits nothing, so no last action is noted.
    QVERIFY(G().LastAction.isEmpty());
}

// Every tab by number, and whether it has a history list with reports of its own. Only mandatory
// items and service do.
void TestCard::tabReportActions_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("history");
    QTest::newRow("general") << int(GeneralTab) << false;
    QTest::newRow("refuelling") << int(RefuellingTab) << false;
    QTest::newRow("repairs") << int(RepairsTab) << false;
    QTest::newRow("mandatory items") << int(MandatoryTab) << true;
    QTest::newRow("service") << int(ServiceTab) << true;
    QTest::newRow("motorway fees") << int(MotorwayTab) << false;
    QTest::newRow("other costs") << int(OtherCostsTab) << false;
    QTest::newRow("totals") << int(SummaryTab) << false;
    QTest::newRow("trip log") << int(TripLogTab) << false;
}

// The plain print actions keep caption and shortcut on every tab, while the two list variants
// follow the history flag.
void TestCard::tabReportActions()
{
    QFETCH(int, tab);
    QFETCH(bool, history);
    auto card = openCard(newVehicle());
    card->findChild<QTabWidget *>("pgLapok")->setCurrentIndex(tab);
    QCOMPARE(card->action("aNyomtat")->text(), QString("Nyomtat"));
    QCOMPARE(card->action("aNyomtat")->shortcut(), QKeySequence("Ctrl+P"));
    QCOMPARE(card->action("aNyomtatkep")->text(), QString("Nyom.kép"));
    QCOMPARE(card->action("aNyomtatkep")->shortcut(), QKeySequence("Ctrl+K"));
    // Every tab has its report.
    QVERIFY(card->action("aNyomtat")->isEnabled());
    QVERIFY(card->action("aNyomtatkep")->isEnabled());
    QCOMPARE(card->action("aNyomtatL")->isEnabled(), history);
    QCOMPARE(card->action("aNyomtatKepL")->isEnabled(), history);
}

// Each preview action of a tab makes its report of the card's vehicle, asking the
// period first where the report covers one.
void TestCard::tabPreviews_data()
{
    // The windows are written as object name and title, in the order in which they should appear.
    // The totals report has no period, so its list has one entry only.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("windows");
    const QString period = "frm_Idoszak:Időszak megadása";
    QTest::newRow("mandatory items list") << int(MandatoryTab) << "aNyomtatKepL"
                                          << QStringList{period, "frm_Preview:Kötelező tételek"};
    QTest::newRow("service list") << int(ServiceTab) << "aNyomtatKepL"
                                  << QStringList{period, "frm_Preview:Szervíz műveletek"};
    QTest::newRow("totals") << int(SummaryTab) << "aNyomtatkep" << QStringList{"frm_Preview:Mibe került..."};
    QTest::newRow("trip log") << int(TripLogTab) << "aNyomtatkep" << QStringList{period, "frm_Preview:Útnyilvántartás"};
    QTest::newRow("trip log settlement") << int(TripLogTab) << "aNyomKepUtnyilv2"
                                         << QStringList{period, "frm_Preview:Útnyilvántartás"};
    QTest::newRow("trip log by driver") << int(TripLogTab) << "aNyomkepUtnyilv3"
                                        << QStringList{period, "frm_Preview:Útnyilvántartás dolgozónként"};
    QTest::newRow("monthly trip log") << int(TripLogTab) << "aNyomKepUtnyilvHavi"
                                      << QStringList{period, "frm_Preview:Útnyilvántartás havi"};
}

// Lets a timer answer each window that comes up and notes it, then compares the whole sequence. A
// window too many, a missing one or a wrong order all show as a difference.
void TestCard::tabPreviews()
{
    QFETCH(int, tab);
    QFETCH(QString, action);
    QFETCH(QStringList, windows);
    auto card = openCard(newVehicle());
    card->findChild<QTabWidget *>("pgLapok")->setCurrentIndex(tab);
    QStringList seen;
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [&seen] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Waits for a dialog that is really on screen. Once accepted or rejected it is hidden, so
        // a later tick does not note the same one twice.
        if (!modal || !modal->isVisible())
            return;
        seen.append(modal->objectName() + ":" + modal->windowTitle());
        // The period must be accepted, or no report would follow. The preview is simply closed.
        if (modal->objectName() == "frm_Idoszak")
            modal->accept();
        else
            modal->reject();
    });
    timer.start();
    card->action(action)->trigger();
    // trigger has returned only after all windows were closed, so the list is complete here.
    QCOMPARE(seen, windows);
    QCOMPARE(G().LastAction, "frm_Jarmu." + action);
    QVERIFY(m_bed->errors.isEmpty());
}

// Runs the same preview twice on one card: first the period is cancelled, then it is accepted.
void TestCard::refuellingPreviewAsksPeriod()
{
    auto card = openCard(newVehicle());
    card->findChild<QTabWidget *>("pgLapok")->setCurrentIndex(RefuellingTab);
    QStringList seen;
    // The timer's lambda reads this by reference, so changing it between the two runs changes the
    // answer without a second timer.
    bool acceptPeriod = false;
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [&] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible())
            return;
        seen.append(modal->objectName() + ":" + modal->windowTitle());
        if (modal->objectName() == "frm_Idoszak" && acceptPeriod)
            modal->accept();
        else
            modal->reject();
    });
    timer.start();
    // Cancelling the period makes no report.
    card->action("aNyomtatkep")->trigger();
    // Only the question for the period was seen; no preview came after it.
    QCOMPARE(seen, QStringList{"frm_Idoszak:Időszak megadása"});
    // The action counts as used even though the user broke it off.
    QCOMPARE(G().LastAction, QString("frm_Jarmu.aNyomtatkep"));
    seen.clear();
    acceptPeriod = true;
    card->action("aNyomtatkep")->trigger();
    QCOMPARE(seen, (QStringList{"frm_Idoszak:Időszak megadása", "frm_Preview:Tankolások"}));
    QVERIFY(m_bed->errors.isEmpty());
}

// Printing without a default printer has to end in one message to the user and not in an error
// report.
void TestCard::printWithoutPrinterSaysSo()
{
    // The check comes first, because with a default printer the action would send a real page to
    // it.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("a default printer is set up here; the test would print");
    auto card = openCard(newVehicle());
    card->tabs()->setCurrentIndex(RefuellingTab);
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The period is asked before the printer is needed, so it must be accepted to reach the
        // message.
        if (modal && modal->isVisible() && modal->objectName() == "frm_Idoszak")
            modal->accept();
    });
    timer.start();
    card->action("aNyomtat")->trigger();
    QCOMPARE(m_bed->messages.records.size(), 1);
    QVERIFY(m_bed->messages.records.first().text.startsWith("Nincs alapértelmezett nyomtató beállítva."));
    QVERIFY(m_bed->errors.isEmpty());
}

// "Excelbe" hands the tab's table to the export dialog without a file name, the
// looked-up names included; on the general tab every vehicle, and the card stays on
// its own. "Excelbe... (lista)" hands the completion history.
void TestCard::exportActions_data()
{
    // Tab, action, number of records expected in the file, and one field with a value that must
    // occur in it. The values are given as the file writes them, with a decimal comma and dotted
    // dates.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("general: every vehicle") << 0 << "aExcelbe" << 3 << "rendszam" << "EXP-002";
    QTest::newRow("refuelling, fuel name") << 1 << "aExcelbe" << 2 << "benzin_nev" << "Benzin 95";
    QTest::newRow("refuelling, litres") << 1 << "aExcelbe" << 2 << "liter" << "37,5";
    QTest::newRow("mandatory history") << 3 << "aExcelbe2" << 1 << "datum" << "2023.04.01";
}

// Exports through the real dialog and reads the file back. Three vehicles exist, two refuellings
// belong to the card's vehicle and one to another, so the record count shows whether the right
// rows were taken.
void TestCard::exportActions()
{
    QFETCH(int, tab);
    QFETCH(QString, action);
    QFETCH(int, records);
    QFETCH(QString, field);
    QFETCH(QString, value);
    const int vehicle = newVehicle("EXP-001");
    newVehicle("EXP-002");
    const int other = newVehicle("EXP-003");
    const QString refuelling = "INSERT INTO fogyaszt (jarmu, datum, kmora_nyito, kmora_zaro, benzin, liter) "
                               "VALUES (:v, :d, :a, :b, :f, :l)";
    Insert(refuelling, {{"v", vehicle}, {"d", "2024-03-05"}, {"a", 10000}, {"b", 11000}, {"f", 1}, {"l", 37.5}});
    // A refuelling without fuel or litres. It must still be exported, so an inner join on the
    // fuel's name would lose it and give one record instead of two.
    Insert(refuelling, {{"v", vehicle}, {"d", "2024-04-05"}, {"a", 11000}, {"b", 11500}, {"f", QVariant()},
                        {"l", QVariant()}});
    Insert(refuelling, {{"v", other}, {"d", "2024-03-05"}, {"a", 1}, {"b", 2}, {"f", 1}, {"l", 1}});
    Insert("INSERT INTO jarmu_kotelezo_datum (jarmu, kotelezo, datum) VALUES (:v, 1, '2023-04-01')",
           {{"v", vehicle}});
    auto card = openCard(vehicle);
    card->tabs()->setCurrentIndex(tab);
    QAction *exportAction = card->action(action);
    QVERIFY(exportAction->isEnabled());

    const QString file = QDir(m_bed->folder()).filePath("card.csv");
    QString shownName;
    QStringList fields;
    // The export dialog is modal, so its handler has to be waiting before the action is triggered.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *dialog = QApplication::activeModalWidget();
        QCOMPARE(dialog->objectName(), QString("frm_Export"));
        auto *name = dialog->findChild<QLineEdit *>("edFilenev");
        // The proposed name is kept before it is overwritten; it is compared further down.
        shownName = name->text();
        auto *list = dialog->findChild<QListWidget *>("lstMezok");
        for (int i = 0; i < list->count(); ++i)
            fields << list->item(i)->text();
        name->setText(file);
        // The file then names its columns by field and not by caption, which is what the search
        // for the column below needs.
        dialog->findChild<QCheckBox *>("cbEredetiNevek")->setChecked(true);
        dialog->findChild<QPushButton *>("btnExport")->click();
        // Exporting leaves the dialog open. It has to be closed, or trigger would not return.
        dialog->findChild<QPushButton *>("btnBezar")->click();
    });
    exportAction->trigger();
    QVERIFY2(m_bed->errors.isEmpty(), qPrintable(m_bed->errors.join("; ")));
    QVERIFY(shownName.endsWith("/File001.csv"));
    QVERIFY2(fields.contains(field), qPrintable(fields.join(' ')));

    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(written.readAll()).split("\r\n");
    // Splitting at line ends gives one empty piece after the last one. Two records thus make four
    // pieces: header, two rows and the empty rest.
    QCOMPARE(lines.size(), records + 2);  // header, records, and the end of the last line
    const QStringList header = lines.first().split(';');
    const int column = int(header.indexOf(field));
    QVERIFY(column >= 0);
    QStringList values;
    for (int i = 1; i <= records; ++i)
        values << lines.at(i).split(';').value(column);
    // The file was read as Latin-1, so the expected value goes through the same conversion before
    // it is looked for.
    QVERIFY2(values.contains(QString::fromLatin1(value.toLatin1())), qPrintable(values.join(' ')));
    // On the general tab the export runs through every vehicle. The card must still stand on its
    // own one afterwards.
    QCOMPARE(card->vehicleKey(), vehicle);
}

// "Html" writes the tab's list with its title, the vehicle's plate and brand as the
// subtitle and the tab's totals; "Html export (lista)" the history with "ar" totalled.
void TestCard::htmlActions_data()
{
    // Tab, action, title, number of rows, the total expected, and the grid whose cells the page
    // has to repeat. An empty total means that the page has no line of totals.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("grid");
    QTest::newRow("refuelling: litres and amounts") << 1 << "aHtml"
                                                    << "Tankolások" << 2 << "50,00"
                                                    << "grdTankol";
    QTest::newRow("trip log: kilometres") << 8 << "aHtml"
                                          << "Útnyilvántartás" << 1 << "1 234"
                                          << "grdUtnyilv";
    // The test stores only a history entry, so the list of current items is empty and the page has
    // its header row alone.
    QTest::newRow("mandatory items: no totals") << 3 << "aHtml"
                                                << "Kötelező tételek" << 0 << ""
                                                << "grdKotelezo";
    QTest::newRow("mandatory history: ar") << 3 << "aHtml2"
                                           << "Kötelező tételek" << 1 << "7 000"
                                           << "grdKotelezoLista";
}

// Writes the page through the real dialog, then checks it twice: fixed pieces of markup by text,
// and all cells through a real HTML parser against the grid.
void TestCard::htmlActions()
{
    QFETCH(int, tab);
    QFETCH(QString, action);
    QFETCH(QString, title);
    QFETCH(int, rows);
    QFETCH(QString, total);
    QFETCH(QString, grid);
    const int vehicle = newVehicle("HTM-001");
    const QString refuelling = "INSERT INTO fogyaszt (jarmu, datum, kmora_nyito, kmora_zaro, liter) "
                               "VALUES (:v, '2024-03-05', 1, 2, :l)";
    // The litres add up to 37.5 + 12.5, shown as 50,00 in the totals.
    Insert(refuelling, {{"v", vehicle}, {"l", 37.5}});
    Insert(refuelling, {{"v", vehicle}, {"l", 12.5}});
    Insert("INSERT INTO utnyilv (jarmu, datum, kihez, km) VALUES (:v, '2024-05-06', 'Ügyfél', 1234)",
           {{"v", vehicle}});
    Insert("INSERT INTO jarmu_kotelezo_datum (jarmu, kotelezo, datum, ar) VALUES (:v, 1, '2023-04-01', 7000)",
           {{"v", vehicle}});
    auto card = openCard(vehicle);
    card->tabs()->setCurrentIndex(tab);
    QAction *htmlAction = card->action(action);
    QVERIFY(htmlAction->isEnabled());

    const QString file = QDir(m_bed->folder()).filePath("lap.htm");
    QString shownName;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *dialog = QApplication::activeModalWidget();
        QCOMPARE(dialog->windowTitle(), QString("HTML export"));
        auto *name = dialog->findChild<QLineEdit *>("edMentesHelye");
        shownName = name->text();
        name->setText(file);
        // Otherwise the finished page would be opened in a browser during the test.
        dialog->findChild<QCheckBox *>("cbMegnyitas")->setChecked(false);
        dialog->findChild<QPushButton *>("btnOK")->click();
    });
    htmlAction->trigger();
    QVERIFY2(m_bed->errors.isEmpty(), qPrintable(m_bed->errors.join("; ")));
    // The proposed file name comes from the title, which first has to be made fit for a file name.
    QVERIFY(shownName.endsWith("/" + SafeFileName(title) + ".htm"));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The page is written in windows-1250. Read as Latin-1, letters such as ő and ű would come out
    // wrong and the texts would not be found.
    QStringDecoder decoder("windows-1250");
    const QString page = decoder.decode(written.readAll());
    QVERIFY(page.contains("<title>" + title + "</title>"));
    QVERIFY(page.contains(">HTM-001: " + card->findChild<QComboBox *>("cbMarka")->currentText() + "</font>"));
    QVERIFY(page.contains("Összesen " + QString::number(rows) + " sor."));
    // Without totals the table rows are counted instead: the header and the list rows, so 0 + 1
    // here, and no further row for a total.
    if (!total.isEmpty())
        QVERIFY2(page.contains("<strong><p align=\"right\">" + total + "</strong>"), qPrintable(page));
    else
        QCOMPARE(page.count("  <tr>\r\n"), rows + 1);

    // html5lib, a browser's parser, reads the list's rows back as its grid shows them.
    const QAbstractItemModel *model = card->findChild<QTableView *>(grid)->model();
    // The texts as the grid displays them, dates and numbers formatted, are what the page has to
    // contain.
    QList<QStringList> shown;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        shown << cells;
    }
    // Prints every table row as a list of cell texts in JSON. The encoding is given explicitly, so
    // the parser does not have to guess it.
    const QString script = QStringLiteral(
        "import html5lib, json, sys\n"
        "doc = html5lib.parse(open(sys.argv[1], 'rb'), transport_encoding='windows-1250',\n"
        "                     namespaceHTMLElements=False)\n"
        "print(json.dumps([[''.join(td.itertext()) for td in tr.iter('td')] for tr in doc.iter('tr')]))\n");
    QList<QStringList> read;
    for (const QJsonValue &row : RunPython(script, {file}).toArray())
        read << row.toVariant().toStringList();
    // The first row read is the header and is skipped; taking just the given number of rows leaves
    // a line of totals out.
    QCOMPARE(read.mid(1, rows), shown);
}

// "Html export (lista)" (Ctrl+Shift+H, enabled on every tab) writes a completion
// history; on a tab without one it opens nothing. On the totals tab it used to write
// the cost table with its amounts summed, subtotal rows and all.
void TestCard::htmlHistoryOnlyWhereThereIsOne()
{
    // A single card is taken through the tabs, with a timer closing and counting whatever opens,
    // so that a wrong dialog fails the test instead of blocking it.
    auto card = openCard(newVehicle("HTM-002"));
    int opened = 0;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&opened] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            ++opened;
            dialog->close();
        }
    });
    closer.start(10);
    // 3 and 4, the tabs with a history, are left out of the list.
    for (int tab : {1, 2, 5, 6, 7, 8}) {
        card->tabs()->setCurrentIndex(tab);
        card->action("aHtml2")->trigger();
        // Checked after each tab and not at the end, so the test stops at the first tab that opens
        // something.
        QCOMPARE(opened, 0);
    }
    QVERIFY2(m_bed->errors.isEmpty(), qPrintable(m_bed->errors.join("; ")));
}

// Checks the keys of the record actions and of copying, and that a triggered action leaves its
// name behind as form name, dot and action name.
void TestCard::actionsRecordLastAction()
{
    auto card = openCard(newVehicle());
    const QList<QPair<QString, QKeySequence>> keys = {
        {"aUj", QKeySequence(Qt::Key_Insert)},
        {"aSzerkeszt", QKeySequence(Qt::Key_F2)},
        {"aTorol", QKeySequence("Ctrl+Del")},
        {"aKotTeljesulSzerkeszt", QKeySequence("Shift+F2")},
        {"aKotTorol", QKeySequence("Ctrl+Shift+Del")},
        {"EditCopy1", QKeySequence("Ctrl+C")},
    };
    for (const auto &[name, key] : keys) {
        QCOMPARE(card->action(name)->shortcut(), key);
        // The keys work only while the focus is inside the card. Several cards can be open in one
        // main window, and with a wider context the same key would be ambiguous between them.
        QCOMPARE(card->action(name)->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    }
    QCOMPARE(card->action("aKotTeljesul")->text(), QString("Teljesül"));
    QCOMPARE(card->action("aTartozek")->text(), QString("Tartozék"));
    card->action("aUj")->trigger();
    QCOMPARE(G().LastAction, QString("frm_Jarmu.aUj"));
}

// The HUK action is shown only when the setting is on. The second card is opened after the change,
// since a card takes the setting over when it is created.
void TestCard::hukFollowsSetting()
{
    auto card = openCard(newVehicle());
    QVERIFY(!card->action("aHuk")->isEnabled());
    QVERIFY(!card->action("aHuk")->isVisible());
    G().HukEnabled = true;
    auto second = openCard(newVehicle());
    QVERIFY(second->action("aHuk")->isEnabled());
    QVERIFY(second->action("aHuk")->isVisible());
    QCOMPARE(second->action("aHuk")->text(), QString("HUK"));
    // The setting is global and not part of the card, so it is put back for the tests that follow.
    G().HukEnabled = false;
}

// Double-clicking a completed entry must neither run an action nor open a dialog.
void TestCard::historyDoubleClickIgnored()
{
    const int vehicle = newVehicle();
    Insert("INSERT INTO jarmu_muvelet_datum (jarmu, muvelet, datum) VALUES (:v, 1, '2024-01-01')",
           {{"v", vehicle}});
    auto card = openCard(vehicle);
    card->show();
    // The window must be on screen, or the position of the cell taken below could not be relied
    // on.
    QVERIFY(QTest::qWaitForWindowExposed(card.get()));
    card->tabs()->setCurrentIndex(ServiceTab);
    QTableView *history = card->listGrid("TblMuveletLista");
    const QRect cell = history->visualRect(history->model()->index(0, 0));
    // An item view gets its mouse events through the viewport, and visualRect gives viewport
    // coordinates, so the click has to be sent there.
    QTest::mouseDClick(history->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(G().LastAction.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
}

// Closing saves without a tab change before it, both the date picker and an ordinary text field.
void TestCard::closeWritesStartDate()
{
    const int vehicle = newVehicle();
    auto card = openCard(vehicle);
    card->findChild<QDateEdit *>("dtIndul")->setDate(QDate(2021, 6, 30));
    card->findChild<QLineEdit *>("edSzin")->setText("piros");
    QVERIFY(card->close());
    QCOMPARE(VehicleText(vehicle, "dat_indul"), QString("2021-06-30"));
    QCOMPARE(VehicleText(vehicle, "szin"), QString("piros"));

    // An empty date shows today.
    Database::Exec(Database::Default(), "UPDATE jarmu SET dat_indul = NULL WHERE jarmu = :v",
                   {{"v", vehicle}});
    auto again = openCard(vehicle);
    // A date edit has no blank state, so a NULL is shown as the current day. What is shown is
    // therefore not always what is stored; twoCardsOnABlankStartDate covers the saving side.
    QCOMPARE(again->findChild<QDateEdit *>("dtIndul")->date(), QDate::currentDate());
}

// When the save on closing fails, the card has to stay open with the user's input, and closing
// must work once the database accepts writes again.
void TestCard::closeRefusedWhenSaveFails()
{
    const int vehicle = newVehicle();
    QMdiArea area;
    // Created with plain new, because the sub-window takes the card over and destroys it.
    auto *card = new Tfrm_Jarmu;
    card->bindToVehicle(vehicle, false);
    // A QPointer becomes null when its object is destroyed, which makes both "still open" and
    // "gone" testable without touching a dead object.
    QPointer<QMdiSubWindow> sub = area.addSubWindow(card);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // From here on every update of jarmu fails with this text, as if another user held the record.
    RefuseWrites("jarmu", "UPDATE", "a rekord zárolva");
    card->findChild<QLineEdit *>("edSzin")->setText("kék");
    card->action("aBezar")->trigger();
    QCOMPARE(m_bed->errors.size(), 1);
    // The error report begins with the form and the action that failed, and goes on to the reason
    // the database gave.
    QVERIFY(m_bed->errors.first().startsWith("frm_Jarmu.aBezar-"));
    QVERIFY(m_bed->errors.first().contains("a rekord zárolva"));
    QVERIFY(sub);
    QVERIFY(sub->isVisible());

    AllowWrites("jarmu", "UPDATE");
    card->action("aBezar")->trigger();
    // The sub-window may be deleted only when the event loop runs again, so its disappearance is
    // waited for.
    QTRY_VERIFY(!sub);
    // The colour typed before the failed attempt was kept and is stored by the second one.
    QCOMPARE(VehicleText(vehicle, "szin"), QString("kék"));
}

// A card whose vehicle another workstation deleted says so on closing; what was typed
// stays on it once, to be copied, and the next close closes it.
void TestCard::deletedVehicleKeepsWhatWasTyped()
{
    // Plays through three cards: one with unsaved input on a deleted vehicle, one without input on
    // a deleted vehicle, and one whose input is discarded on request.
    const int vehicle = newVehicle();
    auto card = openCard(vehicle);
    auto *colour = card->findChild<QLineEdit *>("edSzin");
    colour->setText("zöld metál");
    DeleteVehicle(Database::Default(), vehicle);
    // The first close is refused, because the typed text would be lost with it.
    QVERIFY(!card->close());
    QCOMPARE(m_bed->messages.records.size(), 1);
    QVERIFY(m_bed->messages.records.first().text.startsWith(
        "A járművet közben egy másik munkaállomás törölte, ezért az adatlapon beírtak nem menthetők."));
    QCOMPARE(colour->text(), QString("zöld metál"));
    // The second close goes through, and the message count below shows that the warning is not
    // repeated.
    QVERIFY(card->close());
    QCOMPARE(m_bed->messages.records.size(), 1);
    QVERIFY(m_bed->errors.isEmpty());
    // The attempt to save must not bring the deleted vehicle back.
    QCOMPARE(Scalar("SELECT COUNT(*) FROM jarmu").toInt(), 0);

    // Nothing typed: the card says so and closes.
    const int untouched = newVehicle();
    auto plain = openCard(untouched);
    DeleteVehicle(Database::Default(), untouched);
    QVERIFY(plain->close());
    QCOMPARE(m_bed->messages.records.size(), 2);
    // The shorter text alone: with nothing typed there is nothing to copy, so the part about lost
    // input is left out.
    QCOMPARE(m_bed->messages.records.last().text,
             QString("A járművet közben egy másik munkaállomás törölte."));

    const int other = newVehicle();
    auto second = openCard(other);
    second->findChild<QLineEdit *>("edSzin")->setText("zöld");
    // After this the card counts as unchanged, so it closes without saving "zöld".
    second->discardChanges();
    QVERIFY(second->close());
    QVERIFY(VehicleText(other, "szin").isEmpty());
}

// Two cards on a vehicle whose "Használatba vétel" is blank: neither close writes the
// untouched picker, so the second is not refused; a date the user sets is saved.
void TestCard::twoCardsOnABlankStartDate()
{
    // Each card reads the vehicle for itself, so a needless write by one would make the other's
    // copy out of date.
    const int vehicle = newVehicle();
    Database::Exec(Database::Default(), "UPDATE jarmu SET dat_indul = NULL WHERE jarmu = :v",
                   {{"v", vehicle}});
    auto first = openCard(vehicle);
    auto second = openCard(vehicle);
    second->findChild<QLineEdit *>("edSzin")->setText("ezüst");
    // This card was not touched. Its picker shows today, but closing must not store that day.
    QVERIFY(first->close());
    QVERIFY(second->close());
    QVERIFY(m_bed->messages.records.isEmpty());
    QVERIFY(m_bed->errors.isEmpty());
    // Asked as a QVariant, because NULL is the point here and a text comparison could not tell it
    // from a blank value.
    QVERIFY(Scalar("SELECT dat_indul FROM jarmu WHERE jarmu = :v", {{"v", vehicle}}).isNull());
    QCOMPARE(VehicleText(vehicle, "szin"), QString("ezüst"));

    auto third = openCard(vehicle);
    // A date that is really set has to be saved, so the rule cannot simply be never to write the
    // picker when the column is blank.
    third->findChild<QDateEdit *>("dtIndul")->setDate(QDate(2019, 9, 2));
    QVERIFY(third->close());
    QVERIFY(m_bed->messages.records.isEmpty());
    QCOMPARE(VehicleText(vehicle, "dat_indul"), QString("2019-09-02"));
}

// "Útnyilvántartás havi (Excelbe)" asks the period and hands the card's vehicle's
// monthly trip log, with the month's readings and its business and private km, to the
// export dialog.
void TestCard::monthlyTripLogExport()
{
    // Stores trips in three months and for two vehicles, exports March and April, and compares
    // seven columns of every exported row.
    const int vehicle = newVehicle("EXP-001");
    const int other = newVehicle("EXP-002");
    const QString trip = "INSERT INTO utnyilv (jarmu, datum, km, kmora_indul, kmora_erkez, maganut, cel) "
                         "VALUES (:v, :d, :km, :a, :b, :m, :c)";
    Insert(trip, {{"v", vehicle}, {"d", "2024-03-04"}, {"km", 120}, {"a", 5000}, {"b", 5120}, {"m", "N"}, {"c", "Ugyfel"}});
    // A private trip without a purpose. It shares the month's readings with the first trip, but
    // its km go into the private column.
    Insert(trip, {{"v", vehicle}, {"d", "2024-03-09"}, {"km", 30}, {"a", 5120}, {"b", 5150}, {"m", "I"}, {"c", ""}});
    Insert(trip, {{"v", vehicle}, {"d", "2024-04-02"}, {"km", 50}, {"a", 5150}, {"b", 5200}, {"m", "N"}, {"c", "Posta"}});
    // After the end of the period, so it must be missing, as must the trip of the other vehicle
    // below.
    Insert(trip, {{"v", vehicle}, {"d", "2024-05-02"}, {"km", 9}, {"a", 5200}, {"b", 5209}, {"m", "N"}, {"c", "Kesobb"}});
    Insert(trip, {{"v", other}, {"d", "2024-03-05"}, {"km", 7}, {"a", 1}, {"b", 8}, {"m", "N"}, {"c", "Masik"}});
    auto card = openCard(vehicle);
    card->tabs()->setCurrentIndex(TripLogTab);
    const QString file = QDir(m_bed->folder()).filePath("havi.csv");
    // Both handlers are set up before the trigger, since the two dialogs open one after the other
    // inside that one call.
    WhenModalNamed("frm_Idoszak", [](QWidget *dialog) {
        dialog->findChild<QDateEdit *>("eAlso")->setDate(QDate(2024, 3, 1));
        dialog->findChild<QDateEdit *>("eFelso")->setDate(QDate(2024, 4, 30));
        static_cast<QDialog *>(dialog)->accept();
    });
    WhenModalNamed("frm_Export", [&file](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("edFilenev")->setText(file);
        dialog->findChild<QCheckBox *>("cbEredetiNevek")->setChecked(true);
        dialog->findChild<QPushButton *>("btnExport")->click();
        dialog->findChild<QPushButton *>("btnBezar")->click();
    });
    card->action("aExcelUtnyilvHavi")->trigger();
    QVERIFY2(m_bed->errors.isEmpty(), qPrintable(m_bed->errors.join("; ")));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromLatin1(written.readAll()).split("\r\n");
    // The file ends with a line break, so the last piece is empty. It is taken off here, and the
    // header next, which leaves only the records.
    QCOMPARE(lines.takeLast(), QString());
    const QStringList header = lines.takeFirst().split(';');
    QStringList rows;
    for (const QString &line : std::as_const(lines)) {
        const QStringList values = line.split(';');
        QStringList picked;
        // Columns are found by their field name, so a change of their order in the export does not
        // break the test.
        for (const char *field : {"cel", "km", "kmora_indul", "nyito_kmora", "zaro_kmora", "uzleti_km", "magan_km"})
            picked << values.value(int(header.indexOf(field)));
        rows << picked.join(' ');
    }
    // Both March rows carry the month's readings, 5000 at the start and 5150 at the end, while 120
    // and 30 km fall under business and private. April begins at 5150 and ends at 5200. The second
    // line starts with a space because its purpose is empty.
    QCOMPARE(rows, (QStringList{"Ugyfel 120 5000 5000 5150 120 0", " 30 5120 5000 5150 0 30",
                                "Posta 50 5150 5150 5200 50 0"}));
    QCOMPARE(card->vehicleKey(), vehicle);
}

void TestCard::monthlyTripLogReadBack_data()
{
    // The extension of the file name decides between workbook and text file. Each reader prints
    // the same JSON shape, so one test body serves both.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reader");
    // Each prints the rows as lists of texts, the header first.
    QTest::newRow("workbook, openpyxl") << "Útnyilvántartás 2024-03.xlsx"
                                        << "import json, sys, openpyxl\n"
                                           "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                           "print(json.dumps([['' if c.value is None else str(c.value) for c in row]"
                                           " for row in ws.iter_rows()]))\n";
    // Written in the encoding and with the separator the file should have. A wrong one would show
    // as broken letters or as a single column.
    QTest::newRow("text file, Python csv") << "Útnyilvántartás 2024-03.csv"
                                           << "import csv, json, sys\n"
                                              "with open(sys.argv[1], encoding='cp1250', newline='') as f:\n"
                                              "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n";
}

// The monthly trip log's export with a fleet's real lengths (a 75-character purpose,
// long towns, 35-character addresses, seven-digit readings) under the Hungarian locale,
// read back by independent readers: every text as stored, every number whole.
void TestCard::monthlyTripLogReadBack()
{
    QFETCH(QString, fileName);
    QFETCH(QString, reader);
    const int vehicle = newVehicle("KRX-904");
    const QString purpose = "Éves szerződés egyeztetése a Hódmezővásárhelyi Gépjárműjavító Kft-nél, 2024";
    Insert("INSERT INTO utnyilv (jarmu, datum, km, kmora_indul, kmora_erkez, maganut, cel, honnan_varos, honnan_cim,"
           " hova_varos, hova_cim) VALUES (:v, '2024-03-04', 187, 1234567, 1234754, 'N', :c, 'Székesfehérvár',"
           " 'Palotai út 112. III. emelet 4. ajtó', 'Hódmezővásárhely', 'Szántó Kovács János utca 132/B')",
           {{"v", vehicle}, {"c", purpose}});
    // The texts not named here stay NULL and have to come back as empty cells, not as a word such
    // as "None".
    Insert("INSERT INTO utnyilv (jarmu, datum, km, kmora_indul, kmora_erkez, maganut, cel) "
           "VALUES (:v, '2024-03-09', 42, 1234754, 1234796, 'I', '')",
           {{"v", vehicle}});
    auto card = openCard(vehicle);
    card->tabs()->setCurrentIndex(TripLogTab);
    const QString file = QDir(m_bed->folder()).filePath(fileName);
    WhenModalNamed("frm_Idoszak", [](QWidget *dialog) {
        dialog->findChild<QDateEdit *>("eAlso")->setDate(QDate(2024, 3, 1));
        dialog->findChild<QDateEdit *>("eFelso")->setDate(QDate(2024, 3, 31));
        static_cast<QDialog *>(dialog)->accept();
    });
    WhenModalNamed("frm_Export", [&file](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("edFilenev")->setText(file);
        dialog->findChild<QCheckBox *>("cbEredetiNevek")->setChecked(true);
        // The check box may be absent, so it is looked for first. Where it exists it is cleared,
        // so that the file is not opened after the export.
        if (auto *open = dialog->findChild<QCheckBox *>("cbMegnyitas"))
            open->setChecked(false);
        dialog->findChild<QPushButton *>("btnExport")->click();
        dialog->findChild<QPushButton *>("btnBezar")->click();
    });
    card->action("aExcelUtnyilvHavi")->trigger();
    QVERIFY2(m_bed->errors.isEmpty(), qPrintable(m_bed->errors.join("; ")));

    const QJsonArray rows = RunPython(reader, {file}).toArray();
    // The header and the two trips.
    QCOMPARE(rows.size(), 1 + 2);
    const QStringList header = rows.at(0).toVariant().toStringList();
    QStringList got;
    for (int row = 1; row < rows.size(); ++row) {
        const QStringList values = rows.at(row).toVariant().toStringList();
        QStringList picked;
        // The text file names its columns by field, the workbook by caption.
        for (const auto &[field, caption] : QList<std::pair<QString, QString>>{
                 {"rendszam", "Rendszám"},
                 {"cel", "Az út célja"},
                 {"honnan_varos", "Honnan"},
                 {"honnan_cim", "Honnan cím"},
                 {"hova_varos", "Hová"},
                 {"hova_cim", "Hová cím"},
                 {"km", "Km"},
                 {"kmora_indul", "Km.óra indulás"},
                 {"kmora_erkez", "Km.óra érkezés"},
                 {"nyito_kmora", "Km.óra a hónap elején"},
                 {"zaro_kmora", "Km.óra a hónap végén"},
                 {"uzleti_km", "Üzleti km"},
                 {"magan_km", "Magán km"}}) {
            // The field name is tried first and the caption second, so the same list works for
            // both kinds of file.
            const int column = int(header.contains(field) ? header.indexOf(field) : header.indexOf(caption));
            // Without this check a missing column would give index -1 and then just an empty
            // value, which would be harder to trace.
            QVERIFY2(column >= 0, qPrintable(field + " in " + header.join(",")));
            // A workbook's whole number may come back as "187" or "187.0".
            QString value = values.value(column);
            // Only a trailing ".0" is cut off. A real fraction would stay and fail the comparison.
            if (value.endsWith(".0"))
                value.chop(2);
            picked << value;
        }
        got << picked.join('|');
    }
    // Both rows carry the month's readings: it starts at 1234567 and ends at 1234796, which is 187
    // + 42 km later. The first trip counts as business with 187 km, the second as private with 42.
    QCOMPARE(got, (QStringList{"KRX-904|" + purpose
                                   + "|Székesfehérvár|Palotai út 112. III. emelet 4. ajtó|Hódmezővásárhely|"
                                     "Szántó Kovács János utca 132/B|187|1234567|1234754|1234567|1234796|187|0",
                               "KRX-904||||||42|1234754|1234796|1234567|1234796|0|42"}));
}

// Supplies main with a QApplication and runs the slots. The moc file has to be included below,
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestCard)
#include "tst_card.moc"
