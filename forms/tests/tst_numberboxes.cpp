/*
 * Checks how the vehicle register's forms take typed numbers, dates and text, and how they show
 * stored values again. Tests that cover several forms get them from forms(), a list of named
 * openers; calling one builds the window with whatever tables and new row it needs, based on a
 * vehicle row that is inserted on first demand. Those tables and windows stay in members until
 * cleanup(), which drops them before the TestBed. Tests of the vehicle card alone build Tfrm_Jarmu
 * themselves and switch its tab to make it save. Results are read from the widgets, by SQL from
 * the default database, and from the messages and errors the bed has recorded.
 */
#include "core/Database.h"
#include "core/DbTable.h"
#include "ErrorSink.h"
#include "FlottixResources.h"
#include "Globals.h"
#include "Messages.h"
#include "NumericEdit.h"
#include "core/Schema.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "Tfrm_Beallit.h"
#include "Tfrm_FelhasznaloSzerkeszt.h"
#include "Tfrm_Reg.h"
#include "Tfrm_TorzsKotelezo_Szerkeszt.h"
#include "Tfrm_TorzsMuvelet_Szerkeszt.h"
#include "Tfrm_TorzsUzemanyag_Szerkeszt.h"
#include "card/CardTabs.h"
#include "card/Tfrm_Jarmu.h"
#include "costs/Tfrm_AutopalyaSzerkeszt.h"
#include "costs/Tfrm_EgyebSzerkeszt.h"
#include "costs/Tfrm_JavitSzerkeszt.h"
#include "dueitems/Tfrm_KotelezoSzerkeszt.h"
#include "dueitems/Tfrm_KotelezoTeljesul.h"
#include "dueitems/Tfrm_MuveletSzerkeszt.h"
#include "dueitems/Tfrm_MuveletTeljesul.h"
#include "refuelling/RefuellingLogic.h"
#include "refuelling/Tfrm_TankolSzerkeszt.h"
#include "totals/Tfrm_chLiter.h"
#include "triplog/Tfrm_Utnyilv_Szerkeszt.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>

// Every number box of every form (the vehicle register's, the master-data edit
// dialogs and the shell's settings, owner and user dialogs) follows one rule and one
// display form, whatever form it is on.
class TestNumberBoxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sameTypingEverywhere_data();
    void sameTypingEverywhere();
    void sameDateTypingEverywhere_data();
    void sameDateTypingEverywhere();
    void generalTabShowsDisplayForm();
    void leavingShowsDisplayForm();
    void refuellingTotalShowsDisplayForm();
    void saleDateAcceptsHungarianForms_data();
    void saleDateAcceptsHungarianForms();
    void wrongSaleDateNamesFieldAndTakesFocus();
    void wrongNumberNamesFieldAndTakesFocus();
    void chartLabelsOneDecimalAboveBars();
    void lookupsListedAsTheFieldSays_data();
    void lookupsListedAsTheFieldSays();
    void textBoxesLimitedToFieldSize_data();
    void textBoxesLimitedToFieldSize();

private:
    // An entry describes a form without building it: nothing is created until open is called, and
    // each call makes a fresh window. The returned pointer is owned by m_windows, so a test must
    // not delete it.
    struct Form
    {
        QString name;
        std::function<QWidget *()> open;
        bool numberBoxes = true;  // whether the form holds a number box
    };
    QList<Form> forms();
    template<class Dialog>
    Form editor(const char *name, const char *tableName, bool master = false, bool numberBoxes = true);
    template <class Dialog>
    Form completion(const char *name, const char *history, const char *current);
    QWidget *keep(QWidget *window);
    int newRow(DbTable *t, bool master);
    // A table of the vehicle's rows, and a master table.
    DbTable *table(const QString &name);
    DbTable *masterTable(const QString &name);
    int vehicle();

    // The three owners are declared in order of dependence: members are destroyed in reverse, so
    // even without cleanup() the windows would go first, then the tables, then the bed.
    std::unique_ptr<TestBed> m_bed;
    // Holding unique_ptr rather than DbTable by value keeps each table at a fixed address when the
    // vector grows. The dialogs are given raw pointers to these tables while more tables are still
    // being added.
    std::vector<std::unique_ptr<DbTable>> m_tables;
    std::vector<std::unique_ptr<QWidget>> m_windows;
    // Key of the test's vehicle in jarmu, or -1 while none has been inserted.
    int m_vehicle = -1;
};

void TestNumberBoxes::initTestCase()
{
    // Runs once for the whole class, while init() and cleanup() run around every test function
    // and, for data-driven tests, around every data row.
    InitFlottixResources();
}

void TestNumberBoxes::init()
{
    m_bed = std::make_unique<TestBed>();
    // A failed check here makes Qt Test skip the test function, so the tests can rely on a valid
    // bed.
    QVERIFY(m_bed->isValid());
    m_bed->messages.answer = true;
    // The test object lives through all the tests, so the key from the previous bed has to be
    // forgotten; otherwise vehicle() would return it without inserting a row.
    m_vehicle = -1;
}

void TestNumberBoxes::cleanup()
{
    // The order matters: the windows hold pointers to the tables, and the tables were opened while
    // this bed was in place, so each is released before what it was built on.
    m_windows.clear();
    m_tables.clear();
    m_bed.reset();
}

// Inserts the vehicle at the first call and returns the remembered key after that, so all forms
// opened in one test share the same vehicle. Tests rely on its kmora of 12500, for instance as the
// opening reading of a refuelling.
int TestNumberBoxes::vehicle()
{
    if (m_vehicle < 0) {
        Database::Exec(Database::Default(),
                       QStringLiteral("INSERT INTO jarmu (rendszam, kmora, benzin, marka) "
                                      "VALUES ('ABC-123', 12500, 1, 1)"));
        // The row just inserted is taken to be the one with the highest key, which holds as long
        // as keys are handed out in rising order.
        QSqlQuery query = Database::Query(Database::Default(), QStringLiteral("SELECT MAX(jarmu) FROM jarmu"));
        query.next();
        m_vehicle = query.value(0).toInt();
    }
    return m_vehicle;
}

// Builds on masterTable(), which has already opened the table unfiltered, and opens it again once
// the vehicle filter is set. vehicle() may insert its row between the two, so for jarmu itself the
// second opening comes after the row exists.
DbTable *TestNumberBoxes::table(const QString &name)
{
    DbTable *t = masterTable(name);
    t->setVehicleFilter(vehicle());
    t->open();
    return t;
}

// Creates a new DbTable at each call, even for a name used before, and keeps it in m_tables until
// cleanup(). The caller gets a plain pointer and must not delete it.
DbTable *TestNumberBoxes::masterTable(const QString &name)
{
    m_tables.push_back(std::make_unique<DbTable>(name));
    DbTable *t = m_tables.back().get();
    t->open();
    return t;
}

// Takes over ownership of the window and hands the same pointer back, so an opener can create,
// register and return a form in one expression.
QWidget *TestNumberBoxes::keep(QWidget *window)
{
    m_windows.emplace_back(window);
    return window;
}

// Adds a row and returns what insertNew() gives for it, which the dialogs take as the row to edit.
// Rows of a vehicle's table get their jarmu key at once; master tables belong to no vehicle and
// start without it.
int TestNumberBoxes::newRow(DbTable *t, bool master)
{
    return master ? t->insertNew() : t->insertNew({{QStringLiteral("jarmu"), vehicle()}});
}

// Describes a dialog whose constructor takes a table and a row. With master set, the table is
// opened unfiltered and the row gets no vehicle key.
template<class Dialog>
TestNumberBoxes::Form TestNumberBoxes::editor(const char *name, const char *tableName, bool master,
                                              bool numberBoxes)
{
    // The lambda copies the pointers name and tableName, not their characters, and runs after
    // editor() has returned. The arguments therefore have to outlive the list, as the string
    // literals in forms() do.
    return {QLatin1String(name),
            [=, this] {
                DbTable *t = master ? masterTable(QLatin1String(tableName)) : table(QLatin1String(tableName));
                return keep(new Dialog(t, newRow(t, master)));
            },
            numberBoxes};
}

// Like editor(), but for dialogs that record a completion: the new row goes into the history
// table, and the table of current items is passed as a third argument. Both are filtered to the
// vehicle.
template <class Dialog>
TestNumberBoxes::Form TestNumberBoxes::completion(const char *name, const char *history, const char *current)
{
    return {QLatin1String(name), [=, this] {
                DbTable *t = table(QLatin1String(history));
                return keep(new Dialog(t, newRow(t, false), table(QLatin1String(current))));
            }};
}

// The forms in a fixed order (the tests below name them by position).
QList<TestNumberBoxes::Form> TestNumberBoxes::forms()
{
    // Positions count from 0: the card is 0, refuelling 1, repair 2, trip 9, fuel 10, owner 14 and
    // user 15. Data rows and all.at(1) use these numbers, so a new form belongs at the end unless
    // they are adjusted as well.
    return {
        {"card",
         [this] {
             auto *card = new Tfrm_Jarmu;
             card->bindToVehicle(vehicle(), false);
             return keep(card);
         }},
        {"refuelling",
         [this] {
             // The refuelling dialog works from the card's context, so the opener builds one by
             // hand: the vehicle's key, its table and its row there. StartRefuelling() then
             // supplies the row in fogyaszt that the dialog edits.
             DbTable *vehicles = table(QStringLiteral("jarmu"));
             DbTable *refuellings = table(QStringLiteral("fogyaszt"));
             CardContext card;
             card.vehicle = vehicle();
             card.vehicleTable = vehicles;
             card.vehicleRow = vehicles->locate(QStringLiteral("jarmu"), vehicle(), DbTable::Match::Exact);
             const int row = StartRefuelling(card, *refuellings, QDate::currentDate());
             return keep(new Tfrm_TankolSzerkeszt(card, refuellings, row));
         }},
        editor<Tfrm_JavitSzerkeszt>("repair", "javit"),
        editor<Tfrm_AutopalyaSzerkeszt>("motorway", "autopalya"),
        editor<Tfrm_EgyebSzerkeszt>("other", "egyeb"),
        editor<Tfrm_KotelezoSzerkeszt>("mandatory item", "jarmu_kotelezo"),
        editor<Tfrm_MuveletSzerkeszt>("service", "jarmu_muvelet"),
        completion<Tfrm_KotelezoTeljesul>("mandatory completion", "jarmu_kotelezo_datum", "jarmu_kotelezo"),
        completion<Tfrm_MuveletTeljesul>("service completion", "jarmu_muvelet_datum", "jarmu_muvelet"),
        editor<Tfrm_Utnyilv_Szerkeszt>("trip", "utnyilv"),
        editor<Tfrm_TorzsUzemanyag_Szerkeszt>("fuel", "benzin", true),
        editor<Tfrm_TorzsMuvelet_Szerkeszt>("service operation", "muvelet", true),
        editor<Tfrm_TorzsKotelezo_Szerkeszt>("mandatory kind", "kotelezo", true),
        {"settings", [this] { return keep(new Tfrm_Beallit(Database::Default())); }},
        {"owner", [this] { return keep(new Tfrm_Reg(Database::Default())); }, false},
        editor<Tfrm_FelhasznaloSzerkeszt>("user", "felhasznalo", true, false),
    };
}

void TestNumberBoxes::sameTypingEverywhere_data()
{
    // What a box of each type holds after the keys are typed: its text and value
    // (an invalid value: refused when the box is left).
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("intText");
    QTest::addColumn<QVariant>("intValue");
    QTest::addColumn<QString>("floatText");
    QTest::addColumn<QVariant>("floatValue");
    // Two outcomes have to be told apart. An invalid QVariant stands for text that is no number; a
    // valid but null one, carrying a type, stands for an empty box.
    const QVariant refused;
    const QVariant none(QMetaType(QMetaType::Int));
    const QVariant noneF(QMetaType(QMetaType::Double));
    QTest::newRow("plus sign") << "+5" << "+5" << QVariant(5) << "+5" << QVariant(5.0);
    QTest::newRow("minus sign") << "-5" << "-5" << QVariant(-5) << "-5" << QVariant(-5.0);
    QTest::newRow("ten digits") << "1234567890" << "1234567890" << QVariant(1234567890)
                                << "1234567890" << QVariant(1234567890.0);
    // An integer box stops at ten digits, so the eleventh key is dropped and 1234567890 remains. A
    // box for fractions keeps all eleven.
    QTest::newRow("eleven digits") << "12345678901" << "1234567890" << QVariant(1234567890)
                                   << "12345678901" << QVariant(12345678901.0);
    // Ten digits still fit the box, but 9999999999 is above 2147483647, the largest 32-bit
    // integer, so the text stays while the value is refused.
    QTest::newRow("beyond 32 bits") << "9999999999" << "9999999999" << refused
                                    << "9999999999" << QVariant(9999999999.0);
    // An integer box ignores the comma key and takes the digits on both sides of it, hence
    // 11234567. The same happens with 7.5 and 7,5, which become 75.
    QTest::newRow("seven decimals") << "1,1234567" << "11234567" << QVariant(11234567)
                                    << "1,1234567" << QVariant(1.1234567);
    QTest::newRow("thousands blank") << "12 500" << "12 500" << QVariant(12500)
                                     << "12 500" << QVariant(12500.0);
    QTest::newRow("decimal point") << "7.5" << "75" << QVariant(75) << "7.5" << QVariant(7.5);
    QTest::newRow("decimal comma") << "7,5" << "75" << QVariant(75) << "7,5" << QVariant(7.5);
    QTest::newRow("letters") << "abc" << "" << none << "" << noneF;
    QTest::newRow("lone minus") << "-" << "-" << refused << "-" << refused;
    // In an integer box the comma is not taken, which leaves it empty and so null. In a box for
    // fractions the comma stays as text that is no number, so the value is invalid.
    QTest::newRow("lone comma") << "," << "" << none << "," << refused;
}

void TestNumberBoxes::sameTypingEverywhere()
{
    QFETCH(QString, keys);
    QFETCH(QString, intText);
    QFETCH(QVariant, intValue);
    QFETCH(QString, floatText);
    QFETCH(QVariant, floatValue);
    int boxes = 0;
    QSet<QString> seenForms;
    for (const Form &form : forms()) {
        QWidget *window = form.open();
        // Finds the boxes by type through the whole widget tree, so a box added to a form is
        // covered without being listed here. The windows are not shown; the keys go straight to
        // each box, and its text is compared as typed.
        for (NumericEdit *box : window->findChildren<NumericEdit *>()) {
            if (box->isReadOnly())
                continue;
            const QString where = form.name + " " + box->objectName();
            // Removes what the form filled in, since the expected text is for the typed keys
            // alone.
            box->clear();
            QTest::keyClicks(box, keys);
            const bool integer = box->isInteger();
            QVERIFY2(box->text() == (integer ? intText : floatText),
                     qPrintable(where + ": " + box->text()));
            const QVariant expected = integer ? intValue : floatValue;
            const QVariant value = box->value();
            QVERIFY2(value.isValid() == expected.isValid(), qPrintable(where));
            QVERIFY2(value.isNull() == expected.isNull(), qPrintable(where));
            if (expected.isValid())
                QVERIFY2(value.toDouble() == expected.toDouble(), qPrintable(where));
            ++boxes;
            seenForms.insert(form.name);
        }
    }
    // Each form with number boxes has at least one that takes typing.
    const QList<Form> all = forms();
    QCOMPARE(seenForms.size(),
             std::count_if(all.begin(), all.end(), [](const Form &f) { return f.numberBoxes; }));
    // A lower bound on the total, so that the loop cannot pass after checking next to nothing.
    QVERIFY(boxes >= 20);
}

void TestNumberBoxes::sameDateTypingEverywhere_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("Hungarian") << "2018. 05. 14.";
    QTest::newRow("dotted") << "2018.05.14";
    QTest::newRow("short month") << "2018.5.14";
    QTest::newRow("ISO") << "2018-05-14";
}

// Every date field of every form takes a whole date typed over its selected text, as
// a user types it.
void TestNumberBoxes::sameDateTypingEverywhere()
{
    QFETCH(QString, typed);
    int fields = 0;
    for (const Form &form : forms()) {
        QWidget *window = form.open();
        // The window is really shown here, unlike in the number test, because the fields are typed
        // into by way of focus and selection.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        for (QDateEdit *field : window->findChildren<QDateEdit *>()) {
            // isVisibleTo() looks at the field's parents up to the window, so a date field on a
            // tab page that is not the current one is passed over, as is one the form has hidden.
            if (!field->isVisibleTo(window) || field->isReadOnly())
                continue;
            const QString where = form.name + " " + field->objectName();
            field->setFocus();
            // The typed date has to replace the one shown; without the selection the keys would be
            // mixed into the existing text.
            field->selectAll();
            QTest::keyClicks(field, typed);
            QVERIFY2(field->date() == QDate(2018, 5, 14), qPrintable(where + ": " + field->text()));
            ++fields;
        }
        // Hidden but not destroyed: the window stays in m_windows until cleanup(), and hiding it
        // keeps it out of the way of the next form.
        window->hide();
    }
    // The card, refuelling, repair, motorway (two), other, the due items and their
    // completions and the trip.
    QVERIFY2(fields >= 10, qPrintable(QString::number(fields)));
}

void TestNumberBoxes::generalTabShowsDisplayForm()
{
    // The values are written before the card is bound, so it loads them. vehicle() is evaluated as
    // an argument, which puts the row in place before the UPDATE runs.
    Database::Exec(Database::Default(),
                   QStringLiteral("UPDATE jarmu SET kmora = 12500, kmora_alap = 1000, ar = 2500000, "
                                  "fogynormal = 7.5, ktgnorma1ft = 15, cm3 = 1598, evjarat = 2018 "
                                  "WHERE jarmu = :v"),
                   {{QStringLiteral("v"), vehicle()}});
    auto card = std::make_unique<Tfrm_Jarmu>();
    card->bindToVehicle(vehicle(), false);
    const auto text = [&](const char *name) { return card->findChild<QLineEdit *>(name)->text(); };
    QCOMPARE(text("edKmora"), QStringLiteral("12 500"));
    QCOMPARE(text("edKmoraAlap"), QStringLiteral("1 000"));
    QCOMPARE(text("edAr"), QStringLiteral("2 500 000"));
    // Amounts with decimals are shown with two places and a decimal comma, so 7.5 reads 7,50.
    // Whole amounts are grouped by thousands with a blank.
    QCOMPARE(text("edFogynormal"), QStringLiteral("7,50"));
    QCOMPARE(text("edKtgnorma1ft"), QStringLiteral("15,00"));
    // An engine capacity and a year are no amounts.
    QCOMPARE(text("edCm3"), QStringLiteral("1598"));
    QCOMPARE(text("edEvjarat"), QStringLiteral("2018"));
    // Showing is not changing.
    card->saveGeneralData();
    QVERIFY(!card->vehicleTable()->isDirty());
}

void TestNumberBoxes::leavingShowsDisplayForm()
{
    auto card = std::make_unique<Tfrm_Jarmu>();
    card->bindToVehicle(vehicle(), false);
    card->show();
    // Focus is given only to widgets of the active window, and the display form appears when a box
    // loses focus, so the test waits for activation first.
    QVERIFY(QTest::qWaitForWindowActive(card.get()));
    auto *kmora = card->findChild<NumericEdit *>("edKmora");
    auto *norma = card->findChild<NumericEdit *>("edFogynormal");
    kmora->setFocus();
    QTRY_VERIFY(kmora->hasFocus());
    kmora->selectAll();
    QTest::keyClicks(kmora, "38400");
    QTest::keyClick(kmora, Qt::Key_Tab);
    QTRY_COMPARE(kmora->text(), QStringLiteral("38 400"));
    norma->setFocus();
    QTRY_VERIFY(norma->hasFocus());
    // Typed with a point on purpose: both separators are accepted, but the display form has the
    // comma.
    QTest::keyClicks(norma, "38.4");
    QTest::keyClick(norma, Qt::Key_Tab);
    QTRY_COMPARE(norma->text(), QStringLiteral("38,40"));
    // Leaving the general tab is what saves it; the query below reads the database to confirm that
    // 38400 and 38.4 were stored as numbers, without blank or comma.
    card->tabs()->setCurrentIndex(RefuellingTab);
    QSqlQuery query = Database::Query(Database::Default(),
                                      QStringLiteral("SELECT kmora, fogynormal FROM jarmu WHERE jarmu = :v"),
                                      {{QStringLiteral("v"), vehicle()}});
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 38400);
    QCOMPARE(query.value(1).toDouble(), 38.4);
    // Coming back shows the stored values in the display form.
    card->tabs()->setCurrentIndex(GeneralTab);
    QCOMPARE(norma->text(), QStringLiteral("38,40"));
    QVERIFY(m_bed->messages.records.isEmpty());
    QVERIFY(m_bed->errors.isEmpty());
}

void TestNumberBoxes::refuellingTotalShowsDisplayForm()
{
    const QList<Form> all = forms();
    QWidget *dialog = all.at(1).open();
    auto *litres = dialog->findChild<QLineEdit *>("eLiter");
    auto *price = dialog->findChild<QLineEdit *>("eEar");
    // Replaces whatever the new row shows. One number is typed with a comma and the other with a
    // point, so the total also proves that both are read alike.
    litres->selectAll();
    QTest::keyClicks(litres, "38,4");
    price->selectAll();
    QTest::keyClicks(price, "612.9");
    QTest::mouseClick(dialog->findChild<QPushButton *>("btnAr"), Qt::LeftButton);
    // 38.4 × 612.9 = 23535.36, shown grouped and with two decimals.
    QCOMPARE(dialog->findChild<QLineEdit *>("eAr")->text(), QStringLiteral("23 535,36"));
    // The opening reading comes from the vehicle's kmora, 12500, as fogyaszt has no earlier
    // refuelling.
    QCOMPARE(dialog->findChild<QLineEdit *>("eKmoraNyito")->text(), QStringLiteral("12 500"));
}

void TestNumberBoxes::saleDateAcceptsHungarianForms_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("Hungarian") << "2018. 05. 14.";
    QTest::newRow("dotted") << "2018.05.14";
    QTest::newRow("short month") << "2018.5.14";
    // The sale date is a plain line edit, so it also takes eight digits without separators, a form
    // not among those tried on the date fields.
    QTest::newRow("compact") << "20180514";
    QTest::newRow("ISO") << "2018-05-14";
}

void TestNumberBoxes::saleDateAcceptsHungarianForms()
{
    QFETCH(QString, typed);
    auto card = std::make_unique<Tfrm_Jarmu>();
    card->bindToVehicle(vehicle(), false);
    auto *date = card->findChild<QLineEdit *>("edDatErt");
    QTest::keyClicks(date, typed);
    // Switching tabs saves the general data, as in leavingShowsDisplayForm().
    card->tabs()->setCurrentIndex(RefuellingTab);
    QVERIFY(m_bed->messages.records.isEmpty());
    QVERIFY(m_bed->errors.isEmpty());
    QSqlQuery query = Database::Query(Database::Default(),
                                      QStringLiteral("SELECT dat_ert FROM jarmu WHERE jarmu = :v"),
                                      {{QStringLiteral("v"), vehicle()}});
    QVERIFY(query.next());
    // However it was typed, the date is stored in ISO form, and it comes back in the dotted form
    // with two-digit month and day.
    QCOMPARE(query.value(0).toString(), QStringLiteral("2018-05-14"));
    card->tabs()->setCurrentIndex(GeneralTab);
    QCOMPARE(date->text(), QStringLiteral("2018.05.14"));
}

void TestNumberBoxes::wrongSaleDateNamesFieldAndTakesFocus()
{
    auto card = std::make_unique<Tfrm_Jarmu>();
    card->bindToVehicle(vehicle(), false);
    card->show();
    QVERIFY(QTest::qWaitForWindowActive(card.get()));
    auto *date = card->findChild<QLineEdit *>("edDatErt");
    QTest::keyClicks(date, "2018.13.45");
    // A second, valid change made after the wrong date. It shows later that the refused save lost
    // nothing: both are stored once the date is mended.
    QTest::keyClicks(card->findChild<QLineEdit *>("edTipus"), "Fabia");
    card->tabs()->setCurrentIndex(RepairsTab);

    QCOMPARE(m_bed->messages.records.size(), 1);
    QCOMPARE(m_bed->messages.records.first().caption, QStringLiteral("Hiba"));
    QCOMPARE(m_bed->messages.records.first().text,
             QStringLiteral("Értékesítés dátuma: érvénytelen dátum, például 2018.05.14"));
    QVERIFY(m_bed->errors.isEmpty());  // never the error report
    // The refused save also stops the tab change, so the user is still on the page with the wrong
    // field.
    QCOMPARE(card->tabs()->currentIndex(), int(GeneralTab));
    QTRY_VERIFY(date->hasFocus());
    QCOMPARE(date->text(), QStringLiteral("2018.13.45"));  // what was typed stays

    // Mended, the data is saved.
    date->selectAll();
    QTest::keyClicks(date, "2018. 05. 14.");
    card->tabs()->setCurrentIndex(RepairsTab);
    // The messages add up through the test, so a count still at 1 means the second switch raised
    // none.
    QCOMPARE(m_bed->messages.records.size(), 1);
    QSqlQuery query = Database::Query(Database::Default(),
                                      QStringLiteral("SELECT dat_ert, tipus FROM jarmu WHERE jarmu = :v"),
                                      {{QStringLiteral("v"), vehicle()}});
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("2018-05-14"));
    QCOMPARE(query.value(1).toString(), QStringLiteral("Fabia"));
}

void TestNumberBoxes::wrongNumberNamesFieldAndTakesFocus()
{
    const QList<Form> all = forms();
    auto *dialog = qobject_cast<QDialog *>(all.at(1).open());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto *litres = dialog->findChild<QLineEdit *>("eLiter");
    litres->selectAll();
    // A lone minus can be typed, since it may begin a negative number, but it is no number by
    // itself. That makes it a simple way to reach the refusal on OK.
    QTest::keyClicks(litres, "-");
    // OK refuses it with the field's name; the dialog stays open with the focus there.
    QTest::mouseClick(dialog->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    QVERIFY(!m_bed->messages.records.isEmpty());
    QCOMPARE(m_bed->messages.records.last().text, QStringLiteral("Liter: érvénytelen szám, például 7,50"));
    QVERIFY(m_bed->errors.isEmpty());
    QVERIFY(dialog->isVisible());
    QTRY_VERIFY(litres->hasFocus());
    QSqlQuery query = Database::Query(Database::Default(), QStringLiteral("SELECT COUNT(*) FROM fogyaszt"));
    QVERIFY(query.next());
    // Nothing may have reached the database, neither the typed data nor the row that
    // StartRefuelling() prepared for the dialog.
    QCOMPARE(query.value(0).toInt(), 0);
}

void TestNumberBoxes::chartLabelsOneDecimalAboveBars()
{
    // 123.4 and 1234.5 litres per 100 km, and 37.5 litres over 512 km.
    Database::Exec(Database::Default(),
                   QStringLiteral("INSERT INTO fogyaszt (jarmu, datum, kmora_nyito, kmora_zaro, liter) VALUES "
                                  "(:v, '2024-05-02', 1000, 1100, 123.4), (:v, '2024-05-03', 1100, 1200, 1234.5), "
                                  "(:v, '2024-05-04', 1200, 1712, 37.5)"),
                   {{QStringLiteral("v"), vehicle()}});
    // The period covers all three refuellings, so each gives one bar and one label.
    Tfrm_chLiter chart(vehicle(), QDate(2024, 5, 1), QDate(2024, 5, 31));
    chart.resize(640, 400);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // The first two distances are 100 km, so litres and consumption are equal. The third is 37.5 ×
    // 100 / 512 = 7.32, rounded to 7,3. The second also shows the blank between thousands.
    QCOMPARE(chart.valueLabels(), (QStringList{"123,4", "1 234,5", "7,3"}));
    const QList<QRectF> rects = chart.valueLabelRects();
    const QList<QPointF> tops = chart.barTops();
    for (int i = 0; i < rects.size(); ++i) {
        QVERIFY2(!rects.at(i).isEmpty(), qPrintable(QString::number(i)));
        // Widget y coordinates grow downwards, so a label is above its bar when its bottom edge
        // has the smaller y; half a pixel is allowed for rounding.
        QVERIFY2(rects.at(i).bottom() <= tops.at(i).y() + 0.5, qPrintable(QString::number(i)));
        // The label is centred on its bar to within one pixel.
        QVERIFY2(qAbs(rects.at(i).center().x() - tops.at(i).x()) < 1, qPrintable(QString::number(i)));
    }
}

void TestNumberBoxes::lookupsListedAsTheFieldSays_data()
{
    // Form, drop-down, its master table, whether it starts with a blank item, whether
    // it is ordered by name (otherwise by key).
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("master");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<bool>("byName");
    // The number is the form's position in forms(). The same master table can be listed
    // differently on two forms: benzin starts with a blank and goes by name on the card, but has
    // no blank and goes by key in the refuelling dialog.
    QTest::newRow("card fuel") << 0 << "cbBenzin" << "benzin" << true << true;
    QTest::newRow("card driver") << 0 << "cbDolgozo" << "dolgozo" << true << true;
    QTest::newRow("refuelling fuel") << 1 << "cbBenzin" << "benzin" << false << false;
    QTest::newRow("repair workshop") << 2 << "cbSzerviz" << "szerviz" << true << false;
    QTest::newRow("mandatory item") << 5 << "cmbKotelezo" << "kotelezo" << false << false;
    QTest::newRow("service item") << 6 << "cmbMuvelet" << "muvelet" << false << false;
    QTest::newRow("trip driver") << 9 << "cbDolgozo" << "dolgozo" << true << false;
}

void TestNumberBoxes::lookupsListedAsTheFieldSays()
{
    QFETCH(int, form);
    QFETCH(QString, combo);
    QFETCH(QString, master);
    QFETCH(bool, blank);
    QFETCH(bool, byName);
    // Names whose key order and name order differ.
    const QString name = master + QStringLiteral("_nev");
    // Zöld is inserted first and so precedes ábra by key, while ábra comes first in the Hungarian
    // alphabet. Both have to be in the table before the form is opened and fills its drop-down.
    m_bed->insert(master, {{name, QStringLiteral("Zöld")}});
    m_bed->insert(master, {{name, QStringLiteral("ábra")}});
    QWidget *window = forms().at(form).open();
    auto *box = window->findChild<QComboBox *>(combo);
    QVERIFY(box);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    // Checks both directions: a list that should have a blank item begins with one, and one that
    // should not does not.
    QCOMPARE(!shown.isEmpty() && shown.first().isEmpty(), blank);
    if (blank)
        shown.removeFirst();
    // Relies on the naming in the master tables: the key column is called like the table and the
    // name column adds _nev. For benzin by name this gives SELECT benzin_nev FROM benzin ORDER BY
    // benzin_nev COLLATE HU_NOCASE.
    QSqlQuery query = Database::Query(
        Database::Default(), QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                 .arg(name, master, byName ? name + QStringLiteral(" COLLATE HU_NOCASE") : master));
    QStringList expected;
    while (query.next())
        expected << query.value(0).toString();
    // At least the two rows inserted above must be there, as a shorter list could not show any
    // order.
    QVERIFY(expected.size() >= 2);
    QCOMPARE(shown, expected);
}

void TestNumberBoxes::textBoxesLimitedToFieldSize_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::newRow("card type") << 0 << "edTipus" << "jarmu" << "tipus";
    // Some of the names belong to drop-downs rather than line edits; the test tells them apart
    // when it looks the box up.
    QTest::newRow("card summer/winter") << 0 << "cbNyariteli" << "jarmu" << "nyariteli";
    QTest::newRow("refuelling invoice") << 1 << "eSzlaszam" << "fogyaszt" << "szlaszam";
    QTest::newRow("repair summary") << 2 << "edRovid" << "javit" << "rovid";
    QTest::newRow("motorway note") << 3 << "edMegj" << "autopalya" << "megj";
    QTest::newRow("trip from") << 9 << "cbHonnanVaros" << "utnyilv" << "honnan_varos";
    QTest::newRow("fuel name") << 10 << "edbenzin_nev" << "benzin" << "benzin_nev";
    QTest::newRow("owner name") << 14 << "edtulajdonos"
                                << "tulajdonos"
                                << "tulajdonos";
    QTest::newRow("owner town") << 14 << "edvaros"
                                << "tulajdonos"
                                << "varos";
    QTest::newRow("owner postcode") << 14 << "edirsz"
                                    << "tulajdonos"
                                    << "irsz";
    QTest::newRow("user code") << 15 << "edFelhasznalo"
                               << "felhasznalo"
                               << "felhasznalo";
    QTest::newRow("user name") << 15 << "edFelhasznaloNev"
                               << "felhasznalo"
                               << "felhasznalo_nev";
}

void TestNumberBoxes::textBoxesLimitedToFieldSize()
{
    QFETCH(int, form);
    QFETCH(QString, box);
    // This local hides the member function table() for the rest of the test, so a call to that
    // helper here would need this->.
    QFETCH(QString, table);
    QFETCH(QString, field);
    QWidget *window = forms().at(form).open();
    auto *edit = window->findChild<QLineEdit *>(box);
    if (!edit) {
        auto *combo = window->findChild<QComboBox *>(box);
        QVERIFY(combo);
        // An editable drop-down has its own line edit, which carries the length limit. For one
        // that is not editable lineEdit() returns null, which the check below catches.
        edit = combo->lineEdit();
    }
    QVERIFY(edit);
    // The expected limit is read from the schema, so the test follows a changed field size by
    // itself. A size of 0 would leave nothing to compare, hence the check that it is positive.
    const int size = FindTable(table)->field(field)->size;
    QVERIFY(size > 0);
    QCOMPARE(edit->maxLength(), size);
    // Typing beyond the size keeps the first characters.
    edit->clear();
    // Five characters more than fit: with a size of 20, 25 are typed and 20 must remain.
    QTest::keyClicks(edit, QString(size + 5, QLatin1Char('x')));
    QCOMPARE(edit->text().size(), size);
}

// Supplies main() with the application object the widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in a .cpp rather than in a header.
QTEST_MAIN(TestNumberBoxes)
#include "tst_numberboxes.moc"
