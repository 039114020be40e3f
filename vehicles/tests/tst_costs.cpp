/*
 * Drives the cost dialogs for repairs, motorway fees and other costs, and the accessories memo,
 * through the same actions the vehicle card calls. Each test function, and each of its data rows,
 * gets a new database from init(). A test opens a DbTable for vehicle 1, queues a callback with
 * WhenModalNamed() and only then calls the action, because the action returns after the dialog has
 * closed; the callback fills the dialog and closes it meanwhile. The outcome is read from the open
 * table and, with separate SQL, from the database, so a value that reached only one of them shows
 * up.
 */
#include "CardContext.h"
#include "core/Database.h"
#include "core/DbTable.h"
#include "ErrorSink.h"
#include "FlottixResources.h"
#include "Globals.h"
#include "MemoEditor.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "Tfrm_Memo.h"
#include "costs/CostActions.h"
#include "costs/CostRecords.h"
#include "costs/Tfrm_JavitSzerkeszt.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using NewAction = void (*)(const CardContext &, DbTable *);
using EditAction = void (*)(const CardContext &, DbTable *, int);

// Anything but "javit" and "autopalya" ends at the other-cost action, so a further cost table
// needs its own branch before the last return.
NewAction NewFor(const QString &table)
{
    if (table == "javit")
        return &NewRepair;
    if (table == "autopalya")
        return &NewMotorwayFee;
    return &NewOtherCost;
}

// Uses the same mapping and the same fallback as NewFor(); a table added there needs its branch
// here as well, or editing it would open the other-cost dialog.
EditAction EditFor(const QString &table)
{
    if (table == "javit")
        return &EditRepair;
    if (table == "autopalya")
        return &EditMotorwayFee;
    return &EditOtherCost;
}

// Puts a value into a control as a user would: text is typed, a date is picked, a
// drop-down item is chosen by its text.
void enter(QWidget *form, const QString &name, const QVariant &value)
{
    QWidget *w = form->findChild<QWidget *>(name);
    // A failed check leaves only this function. The test is marked as failed, but the caller goes
    // on with its next control.
    QVERIFY2(w, qPrintable(name));
    if (auto *date = qobject_cast<QDateEdit *>(w)) {
        date->setDate(value.toDate());
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        const int index = combo->findText(value.toString());
        // findText() gives -1 for an unknown text, and setCurrentIndex(-1) would quietly clear the
        // choice, so a missing item is stopped here.
        QVERIFY2(index >= 0, qPrintable(value.toString()));
        combo->setCurrentIndex(index);
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        // Typing goes through key events so that the field judges each character as it comes;
        // setText() would pass by its validator. "1x2.5" typed into an amount ends as "125" this
        // way. An empty value just leaves the field blank.
        edit->clear();
        QTest::keyClicks(edit, value.toString());
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
        memo->clear();
        QTest::keyClicks(memo, value.toString());
    } else {
        QFAIL(qPrintable("unexpected control " + name));
    }
}

// Counts the rows of all vehicles in the database, not only those the open DbTable is filtered to.
int count(const QString &table)
{
    // table comes from the tests' own data
    QSqlQuery query = Database::Query(Database::Default(), "SELECT COUNT(*) FROM " + table + ";");
    query.next();
    return query.value(0).toInt();
}

// Returns the row with the smallest first column as field name to value, or an empty map for an
// empty table. A NULL field is kept as an invalid QVariant: isNull() is true for it and toString()
// gives "", so an expected "" matches NULL.
QVariantMap firstRow(const QString &table)
{
    QSqlQuery query = Database::Query(Database::Default(), "SELECT * FROM " + table + " ORDER BY 1;");
    QVariantMap row;
    if (query.next()) {
        for (int i = 0; i < query.record().count(); ++i)
            row.insert(query.record().fieldName(i), query.isNull(i) ? QVariant() : query.value(i));
    }
    return row;
}

}  // namespace

// Qt Test calls init() before and cleanup() after every test slot, once for each data row, so no
// test sees rows another one stored. A slot ending in _data supplies the rows for the slot of the
// same name.
class TestCosts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup();

    void newRecordValues();
    void newDialogDefaults_data();
    void newDialogDefaults();
    void okStoresTypedValues_data();
    void okStoresTypedValues();
    void cancelLeavesNoRow_data();
    void cancelLeavesNoRow();
    void cancelEditKeepsValues_data();
    void cancelEditKeepsValues();
    void editOnEmptyListDoesNothing();
    void failedPostKeepsDialogOpen();
    void repairWithoutWorkshop();
    void enterOrder_data();
    void enterOrder();

    void accessoriesStored_data();
    void accessoriesStored();
    void accessoriesCancelKeepsText();

private:
    // Describes the vehicle that init() inserts: key 1, and row 0 of the vehicles table. The cost
    // actions are called without a vehicles table; the accessories tests pass one, since the text
    // they edit is a field of that row.
    CardContext card(DbTable *vehicles = nullptr) const { return {nullptr, 1, vehicles, 0}; }

    // Holds the database of the running test. Tables that a test opens as local variables are gone
    // before cleanup() drops it.
    std::unique_ptr<TestBed> m_bed;
};

// The keys are left to the database, yet the tests rely on them: the vehicle is jarmu 1, and "Beta
// Muhely" is szerviz 2 because it is inserted second. Changing the order of these inserts changes
// what the repair row in okStoresTypedValues_data() must expect.
void TestCosts::init()
{
    m_bed = std::make_unique<TestBed>();
    // When a check fails in init(), Qt Test skips the test function, so no test runs on an
    // unusable database.
    QVERIFY(m_bed->isValid());
    Database::Exec(Database::Default(), "INSERT INTO jarmu (tipus, rendszam) VALUES ('Astra', 'ABC-123');");
    Database::Exec(Database::Default(), "INSERT INTO szerviz (szerviz_nev) VALUES ('Alfa Szerviz');");
    Database::Exec(Database::Default(), "INSERT INTO szerviz (szerviz_nev) VALUES ('Beta Muhely');");
}

void TestCosts::cleanup()
{
    m_bed.reset();
}

// Needs no dialog and no table, as the day is passed in. 30 December is chosen by its effect: the
// fee's three days cross a month and a year end, 2023-12-30 plus 3 giving 2024-01-02.
void TestCosts::newRecordValues()
{
    const QDate dec30(2023, 12, 30);
    const QVariantMap fee = NewMotorwayFeeValues(7, dec30);
    QCOMPARE(fee.value("jarmu").toInt(), 7);
    QCOMPARE(fee.value("datum_tol").toDate(), dec30);
    QCOMPARE(fee.value("datum_ig").toDate(), QDate(2024, 1, 2));
    QCOMPARE(fee.value("ar").toDouble(), 0.0);
    for (const QVariantMap &values : {NewRepairValues(7, dec30), NewOtherCostValues(7, dec30)}) {
        QCOMPARE(values.value("jarmu").toInt(), 7);
        QCOMPARE(values.value("datum").toDate(), dec30);
        QCOMPARE(values.value("ar").toInt(), 0);
    }
}

// daysFromToday belongs to pickers by position, so both lists must have the same length. For the
// motorway fee {0, 3} means that dtpDatum_tol opens on today and dtpDatum_ig three days later.
void TestCosts::newDialogDefaults_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("pickers");
    QTest::addColumn<QList<int>>("daysFromToday");

    QTest::newRow("repair") << "javit" << "frm_JavitSzerkeszt" << "Javítás szerkesztés"
                            << QStringList{"dtpDatum"} << QList<int>{0};
    QTest::newRow("motorway fee") << "autopalya" << "frm_AutopalyaSzerkeszt" << "Autópálya"
                                  << QStringList{"dtpDatum_tol", "dtpDatum_ig"} << QList<int>{0, 3};
    QTest::newRow("other cost") << "egyeb" << "frm_EgyebSzerkeszt" << "Egyéb költségek"
                                << QStringList{"dtpDatum"} << QList<int>{0};
}

// Checks the defaults twice: as the dialog shows them, and as they are stored when OK is pressed
// without typing anything.
void TestCosts::newDialogDefaults()
{
    QFETCH(QString, table);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QStringList, pickers);
    QFETCH(QList<int>, daysFromToday);

    DbTable records(table);
    records.setVehicleFilter(1);
    records.open();
    // The checks in the callback count only if it runs, so this flag turns a dialog that never
    // opened into a failure.
    bool shown = false;
    // Has to be queued before the action is called, which does not return while the dialog is
    // open.
    WhenModalNamed(window, [&](QWidget *form) {
        shown = true;
        QCOMPARE(form->windowTitle(), caption);
        for (int i = 0; i < pickers.size(); ++i) {
            auto *picker = form->findChild<QDateEdit *>(pickers[i]);
            QVERIFY(picker);
            QVERIFY(picker->calendarPopup());
            QCOMPARE(picker->displayFormat(), QString("yyyy.MM.dd"));
            QCOMPARE(picker->date(), QDate::currentDate().addDays(daysFromToday[i]));
        }
        QCOMPARE(form->findChild<QLineEdit *>("edAr")->text(), QString("0"));
        Click(form, "btnOK");
    });
    NewFor(table)(card(), &records);
    QVERIFY(shown);
    QCOMPARE(count(table), 1);
    const QVariantMap row = firstRow(table);
    QCOMPARE(row.value("jarmu").toInt(), 1);
    QCOMPARE(row.value("ar").toInt(), 0);
    for (int i = 0; i < pickers.size(); ++i) {
        // A picker is named after its field: without the "dtp" prefix and in lower case,
        // "dtpDatum_tol" becomes "datum_tol".
        const QString field = pickers[i].mid(3).toLower();
        QCOMPARE(row.value(field).toString(), QDate::currentDate().addDays(daysFromToday[i]).toString(Qt::ISODate));
    }
}

// A QVariantMap is walked in key order, so the controls are filled alphabetically by name and not
// in the order written here. No row may depend on one control being filled before another. Fields
// left out of expected are not checked.
void TestCosts::okStoresTypedValues_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QVariantMap>("input");     // control -> value
    QTest::addColumn<QVariantMap>("expected");  // field -> stored text

    // The drop-down shows a name but stores a key: "Beta Muhely" becomes "2". A negative amount is
    // accepted as typed.
    QTest::newRow("repair")
        << "javit" << "frm_JavitSzerkeszt"
        << QVariantMap{{"edRovid", "Fekbetet csere"}, {"cbSzerviz", "Beta Muhely"},
                       {"dtpDatum", QDate(2024, 3, 5)}, {"edAr", "-1500"}, {"mmLeiras", "elso sor"}}
        << QVariantMap{{"rovid", "Fekbetet csere"}, {"szerviz", "2"}, {"datum", "2024-03-05"},
                       {"ar", "-1500"}, {"leiras", "elso sor"}, {"jarmu", "1"}};
    // The end date, 2024-01-02, lies before the start date, 2024-02-01, and both are stored
    // unchanged. The comma in "3500,5" is the decimal sign, so the database gives back 3500.5.
    QTest::newRow("motorway fee, dates in any order, decimal comma")
        << "autopalya" << "frm_AutopalyaSzerkeszt"
        << QVariantMap{{"dtpDatum_tol", QDate(2024, 2, 1)}, {"dtpDatum_ig", QDate(2024, 1, 2)},
                       {"edMegj", "Heti matrica"}, {"edAr", "3500,5"}}
        << QVariantMap{{"datum_tol", "2024-02-01"}, {"datum_ig", "2024-01-02"},
                       {"megj", "Heti matrica"}, {"ar", "3500.5"}, {"jarmu", "1"}};
    // The refused characters vanish one by one while the digits around them stay: 1, x, 2, point,
    // 5 leaves 125. The point is no decimal sign here.
    QTest::newRow("other cost, letters refused in the amount")
        << "egyeb" << "frm_EgyebSzerkeszt"
        << QVariantMap{{"dtpDatum", QDate(2022, 12, 31)}, {"edAr", "1x2.5"}, {"edRovid", "Mosas"},
                       {"mmLeiras", "kulso"}}
        << QVariantMap{{"datum", "2022-12-31"}, {"ar", "125"}, {"rovid", "Mosas"}, {"leiras", "kulso"},
                       {"jarmu", "1"}};
    // Clearing the amount removes the default 0, and the stored field must then read as blank, not
    // as 0.
    QTest::newRow("other cost, empty amount")
        << "egyeb" << "frm_EgyebSzerkeszt" << QVariantMap{{"edAr", ""}, {"edRovid", "Parkolas"}}
        << QVariantMap{{"ar", ""}, {"rovid", "Parkolas"}};
    // 30 characters are typed and the first 25 are kept.
    QTest::newRow("motorway fee, remark cut to its size")
        << "autopalya" << "frm_AutopalyaSzerkeszt" << QVariantMap{{"edMegj", QString(30, 'm')}}
        << QVariantMap{{"megj", QString(25, 'm')}};
}

void TestCosts::okStoresTypedValues()
{
    QFETCH(QString, table);
    QFETCH(QString, window);
    QFETCH(QVariantMap, input);
    QFETCH(QVariantMap, expected);

    DbTable records(table);
    records.setVehicleFilter(1);
    records.open();
    WhenModalNamed(window, [&](QWidget *form) {
        for (auto it = input.cbegin(); it != input.cend(); ++it)
            enter(form, it.key(), it.value());
        Click(form, "btnOK");
    });
    NewFor(table)(card(), &records);
    QVERIFY(m_bed->errors.isEmpty());
    QCOMPARE(count(table), 1);
    // The open table must hold the new row exactly once too, since the card shows its lists from
    // there.
    QCOMPARE(records.rowCount(), 1);
    const QVariantMap row = firstRow(table);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(row.value(it.key()).toString(), it.value().toString());
}

void TestCosts::cancelLeavesNoRow_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("escape");

    QTest::newRow("repair, Mégsem") << "javit" << "frm_JavitSzerkeszt" << false;
    QTest::newRow("repair, Esc") << "javit" << "frm_JavitSzerkeszt" << true;
    QTest::newRow("motorway fee, Mégsem") << "autopalya" << "frm_AutopalyaSzerkeszt" << false;
    QTest::newRow("motorway fee, Esc") << "autopalya" << "frm_AutopalyaSzerkeszt" << true;
    QTest::newRow("other cost, Mégsem") << "egyeb" << "frm_EgyebSzerkeszt" << false;
    QTest::newRow("other cost, Esc") << "egyeb" << "frm_EgyebSzerkeszt" << true;
}

void TestCosts::cancelLeavesNoRow()
{
    QFETCH(QString, table);
    QFETCH(QString, window);
    QFETCH(bool, escape);

    DbTable records(table);
    records.setVehicleFilter(1);
    records.open();
    WhenModalNamed(window, [&](QWidget *form) {
        QCOMPARE(records.rowCount(), 1);  // the new row while the dialog is open
        // Gives the cancel something to throw away; leaving an untouched dialog would prove less.
        enter(form, "edAr", "999");
        if (escape)
            QTest::keyClick(form, Qt::Key_Escape);
        else
            Click(form, "btnMegsem");
    });
    NewFor(table)(card(), &records);
    // The new row was in the open table while the dialog was up, so leaving must take it out, drop
    // the pending edit and write nothing to the database.
    QCOMPARE(records.rowCount(), 0);
    QVERIFY(!records.isDirty());
    QCOMPARE(count(table), 0);
}

void TestCosts::cancelEditKeepsValues_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("window");

    QTest::newRow("repair") << "javit" << "frm_JavitSzerkeszt";
    QTest::newRow("motorway fee") << "autopalya" << "frm_AutopalyaSzerkeszt";
    QTest::newRow("other cost") << "egyeb" << "frm_EgyebSzerkeszt";
}

// Edits the same row twice. The cancelled edit must leave 700 both in the open table and in the
// database; the second one stores 5, which shows that the cancel left the row editable.
void TestCosts::cancelEditKeepsValues()
{
    QFETCH(QString, table);
    QFETCH(QString, window);

    // table comes from the test data
    Database::Exec(Database::Default(), "INSERT INTO " + table + " (jarmu, ar) VALUES (1, 700);");
    DbTable records(table);
    records.setVehicleFilter(1);
    records.open();
    WhenModalNamed(window, [&](QWidget *form) {
        QCOMPARE(form->findChild<QLineEdit *>("edAr")->text(), QString("700"));
        enter(form, "edAr", "5");
        Click(form, "btnMegsem");
    });
    EditFor(table)(card(), &records, 0);
    QCOMPARE(records.value(0, "ar").toInt(), 700);
    QCOMPARE(firstRow(table).value("ar").toInt(), 700);

    WhenModalNamed(window, [&](QWidget *form) {
        enter(form, "edAr", "5");
        Click(form, "btnOK");
    });
    EditFor(table)(card(), &records, 0);
    QCOMPARE(count(table), 1);
    QCOMPARE(firstRow(table).value("ar").toInt(), 5);
}

void TestCosts::editOnEmptyListDoesNothing()
{
    DbTable records("javit");
    records.setVehicleFilter(1);
    records.open();
    bool shown = false;
    QTimer guard;  // closes a dialog that should not have opened
    guard.setInterval(10);
    // An unexpected dialog would keep EditRepair() from returning. The timer still fires inside
    // the dialog's event loop, rejects it and lets the test go on to fail at the check of shown.
    connect(&guard, &QTimer::timeout, this, [&] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            shown = true;
            modal->reject();
        }
    });
    guard.start();
    EditRepair(card(), &records, 0);
    QVERIFY(!shown);
    QCOMPARE(records.rowCount(), 0);
    QCOMPARE(count("javit"), 0);
}

// Lets the insert fail once and then succeed within one dialog. The first OK must report the
// error, store nothing and keep the typed text; the second OK must store that text without any
// retyping.
void TestCosts::failedPostKeepsDialogOpen()
{
    RefuseWrites("javit", "INSERT", "refused");
    DbTable records("javit");
    records.setVehicleFilter(1);
    records.open();
    WhenModalNamed("frm_JavitSzerkeszt", [&](QWidget *form) {
        enter(form, "edRovid", "Olajcsere");
        enter(form, "edAr", "12000");
        Click(form, "btnOK");
        QVERIFY(form->isVisible());
        QCOMPARE(m_bed->errors.size(), 1);
        QVERIFY2(m_bed->errors.first().contains("refused"), qPrintable(m_bed->errors.first()));
        QCOMPARE(count("javit"), 0);
        QCOMPARE(form->findChild<QLineEdit *>("edRovid")->text(), QString("Olajcsere"));

        AllowWrites("javit", "INSERT");
        Click(form, "btnOK");
        QVERIFY(!form->isVisible());
    });
    NewRepair(card(), &records);
    QCOMPARE(count("javit"), 1);
    QCOMPARE(firstRow("javit").value("rovid").toString(), QString("Olajcsere"));
    QCOMPARE(firstRow("javit").value("ar").toInt(), 12000);
    // One row, not two: the failed attempt must not leave a row of its own behind in the open
    // table.
    QCOMPARE(records.rowCount(), 1);
}

// Builds the dialog directly and calls save() without running it modally, so no callback is
// needed. The row is inserted first because the dialog works on a row that is already in the
// table.
void TestCosts::repairWithoutWorkshop()
{
    DbTable records("javit");
    records.setVehicleFilter(1);
    records.open();
    const int row = records.insertNew(NewRepairValues(1, QDate::currentDate()));
    Tfrm_JavitSzerkeszt form(&records, row);
    auto *workshops = form.findChild<QComboBox *>("cbSzerviz");
    QVERIFY(workshops);
    QCOMPARE(workshops->count(), 3);  // blank, then the workshops in key order
    QCOMPARE(workshops->itemText(0), QString());
    QCOMPARE(workshops->itemText(1), QString("Alfa Szerviz"));
    QCOMPARE(workshops->itemText(2), QString("Beta Muhely"));
    QCOMPARE(workshops->currentIndex(), 0);
    QVERIFY(form.save());
    QCOMPARE(count("javit"), 1);
    // The blank item must be stored as NULL and not as some workshop key.
    QVERIFY(firstRow("javit").value("szerviz").isNull());
}

// The controls are listed in the order in which Enter must visit them. A memo can only stand last:
// Enter inside it types a new line, and the test looks for a memo in the last place.
void TestCosts::enterOrder_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("controls");

    QTest::newRow("repair") << "javit" << "frm_JavitSzerkeszt"
                            << QStringList{"edRovid", "cbSzerviz", "dtpDatum", "edAr", "mmLeiras"};
    QTest::newRow("motorway fee") << "autopalya" << "frm_AutopalyaSzerkeszt"
                                  << QStringList{"dtpDatum_tol", "dtpDatum_ig", "edMegj", "edAr"};
    QTest::newRow("other cost") << "egyeb" << "frm_EgyebSzerkeszt"
                                << QStringList{"dtpDatum", "edAr", "edRovid", "mmLeiras"};
}

void TestCosts::enterOrder()
{
    QFETCH(QString, table);
    QFETCH(QString, window);
    QFETCH(QStringList, controls);

    DbTable records(table);
    records.setVehicleFilter(1);
    records.open();
    WhenModalNamed(window, [&](QWidget *form) {
        for (int i = 0; i < controls.size(); ++i) {
            QWidget *control = form->findChild<QWidget *>(controls[i]);
            QVERIFY2(control, qPrintable(controls[i]));
            // The focus may sit on an inner part of a control, so being its ancestor counts too.
            // The check is repeated for a while, since the focus can arrive only after events have
            // been processed.
            QTRY_VERIFY2(control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()),
                         qPrintable(controls[i]));
            if (i + 1 < controls.size())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        // Enter in a memo starts a new line.
        if (auto *memo = qobject_cast<QPlainTextEdit *>(form->findChild<QWidget *>(controls.last()))) {
            QTest::keyClick(memo, Qt::Key_Return);
            QCOMPARE(memo->toPlainText(), QString("\n"));
            QVERIFY(memo->hasFocus());
        }
        Click(form, "btnMegsem");
    });
    NewFor(table)(card(), &records);
    QCOMPARE(count(table), 0);
}

void TestCosts::accessoriesStored_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    // The limit is 255 characters. 255 pass untouched, while 254 plus "bcd" makes 257 and keeps
    // only the "b" of the addition.
    QTest::newRow("short") << "Pótkerék, emelő" << "Pótkerék, emelő";
    QTest::newRow("three lines") << "elsősegély\nmellény\nháromszög" << "elsősegély\nmellény\nháromszög";
    QTest::newRow("exactly 255") << QString(255, 'a') << QString(255, 'a');
    QTest::newRow("cut to 255") << QString(254, 'a') + "bcd" << QString(254, 'a') + "b";
}

void TestCosts::accessoriesStored()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);

    Database::Exec(Database::Default(), "UPDATE jarmu SET tartozek = 'régi' WHERE jarmu = 1;");
    DbTable vehicles("jarmu");
    vehicles.open();
    QCOMPARE(AccessoriesText(typed), stored);
    WhenModalNamed("frm_Memo", [&](QWidget *form) {
        QCOMPARE(form->windowTitle(), QString("Tartozékok"));
        auto *memo = qobject_cast<Tfrm_Memo *>(form);
        QVERIFY(memo);
        QCOMPARE(memo->text(), QString("régi"));
        // Replaces the old text as a whole, line breaks included, so nothing of "régi" stays in
        // front of the new text.
        memo->editor()->setPlainText(typed);
        Click(form, "btnOK");
    });
    EditAccessories(card(&vehicles));
    QCOMPARE(vehicles.value(0, "tartozek").toString(), stored);
    // The card posts its vehicle row with the rest of the general data.
    vehicles.post();
    QCOMPARE(firstRow("jarmu").value("tartozek").toString(), stored);
}

// tartozek starts as NULL, because init() fills only tipus and rendszam. After the cancel it must
// still be NULL; an empty string would mean that the memo's text had been written back.
void TestCosts::accessoriesCancelKeepsText()
{
    DbTable vehicles("jarmu");
    vehicles.open();
    WhenModalNamed("frm_Memo", [&](QWidget *form) {
        QCOMPARE(qobject_cast<Tfrm_Memo *>(form)->text(), QString());  // null shows empty
        qobject_cast<Tfrm_Memo *>(form)->editor()->setPlainText("új");
        Click(form, "btnMegsem");
    });
    EditAccessories(card(&vehicles));
    QVERIFY(!vehicles.isDirty());
    QVERIFY(vehicles.value(0, "tartozek").isNull());
}

// Supplies a main() that creates the QApplication the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestCosts)
#include "tst_costs.moc"
