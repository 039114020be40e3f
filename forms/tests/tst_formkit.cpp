/*
 * Runs the binder's adders on DbTable objects and checks the widgets that come out. init() gives
 * each test, and each row of a data-driven one, a new test bed, an empty window and the vehicle
 * table; cleanup() takes them down. A test makes a RecordBinder whose parent is the window, adds a
 * control through it and then looks at the window's children, the layout and the binder's own
 * list. Only the mask test also loads and stores a row; the others use row -1, since adding a
 * control reads nothing from the row.
 */
#include "core/Database.h"
#include "core/DbTable.h"
#include "FormPlace.h"
#include "LookupCombo.h"
#include "NumericEdit.h"
#include "RecordBinder.h"
#include "TestBed.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

// The form kit: what the binder's adders make of a field, where they put its label,
// and what they refuse.
class TestFormKit : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls these two around every test function and around every row of its data.
    void init();
    void cleanup();

    // QtTest pairs a test with the function of the same name plus _data: that one fills the rows,
    // then the test runs once for each.
    void adderRefusesFieldOfAnotherKind_data();
    void adderRefusesFieldOfAnotherKind();
    void addMakesWhatTheFieldCallsFor_data();
    void addMakesWhatTheFieldCallsFor();
    void labelPlacedWithItsControl_data();
    void labelPlacedWithItsControl();
    void labelMayReadOtherThanTheCaption();
    void checkBoxCarriesItsCaption();
    void maskedTextStoresWhatTheMaskDelivers();

private:
    // Declared first and so destroyed last, after the window and the table; cleanup() also lets it
    // go last.
    std::unique_ptr<TestBed> m_bed;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<DbTable> m_vehicles;
};

namespace {

using Adder = std::function<QWidget *(RecordBinder &, const QString &, const FormPlace &)>;

// Turns the adder name of a data row into a call with one common signature, so that a single test
// body can drive them all. The lambdas copy the caption, because they are called after this
// function has returned.
Adder AdderNamed(const QString &name)
{
    const QString caption = QStringLiteral("Mező");
    if (name == QLatin1String("addText"))
        return [=](RecordBinder &b, const QString &f, const FormPlace &p) {
            return b.addText("ed", f, caption, p);
        };
    if (name == QLatin1String("addMasked"))
        return [=](RecordBinder &b, const QString &f, const FormPlace &p) {
            return b.addMasked("ed", f, caption, QStringLiteral("99999999-9-99;0;_"), p);
        };
    if (name == QLatin1String("addNumber"))
        return [=](RecordBinder &b, const QString &f, const FormPlace &p) {
            return b.addNumber("ed", f, caption, p);
        };
    if (name == QLatin1String("addLookup"))
        return [=](RecordBinder &b, const QString &f, const FormPlace &p) {
            return b.addLookup("cb", f, caption, p);
        };
    if (name == QLatin1String("addDate"))
        return [=](RecordBinder &b, const QString &f, const FormPlace &p) {
            return b.addDate("dt", f, caption, p);
        };
    if (name == QLatin1String("addDateText"))
        return [=](RecordBinder &b, const QString &f, const FormPlace &p) {
            return b.addDateText("ed", f, caption, p);
        };
    if (name == QLatin1String("addChoice"))
        return [=](RecordBinder &b, const QString &f, const FormPlace &p) {
            // The one item only fills the parameter; the field is refused before any item is used.
            return b.addChoice("cb", f, caption, {QStringLiteral("nyári")}, p);
        };
    if (name == QLatin1String("addMemo"))
        return [=](RecordBinder &b, const QString &f, const FormPlace &p) {
            return b.addMemo("mm", f, caption, p);
        };
    if (name == QLatin1String("addCheck"))
        return [=](RecordBinder &b, const QString &f, const FormPlace &p) {
            return b.addCheck("ch", f, caption, p);
        };
    // Any name not matched above, "add" among them, ends here, so a misspelt adder name would run
    // add() instead.
    return [=](RecordBinder &b, const QString &f, const FormPlace &p) { return b.add("ed", f, caption, p); };
}

}  // namespace

void TestFormKit::init()
{
    m_bed = std::make_unique<TestBed>();
    // On failure this returns from init() with the bed's own explanation, before the table is
    // made.
    QVERIFY2(m_bed->isValid(), qPrintable(m_bed->problem()));
    m_window = std::make_unique<QWidget>();
    m_vehicles = std::make_unique<DbTable>(QStringLiteral("jarmu"), nullptr, Database::Default());
}

void TestFormKit::cleanup()
{
    // The window goes first and takes the controls with it, so none of them outlives the table or
    // the bed.
    m_window.reset();
    m_vehicles.reset();
    m_bed.reset();
}

void TestFormKit::adderRefusesFieldOfAnotherKind_data()
{
    QTest::addColumn<QString>("adder");
    QTest::addColumn<QString>("field");  // of the vehicle table, or "table.field"
    QTest::addColumn<QString>("message");
    QTest::newRow("number of a text") << "addNumber"
                                      << "tipus"
                                      << "Nem szám mező: jarmu.tipus";
    // marka is a lookup, which addNumber() refuses whatever type the field has.
    QTest::newRow("number of a lookup") << "addNumber"
                                        << "marka"
                                        << "Nem szám mező: jarmu.marka";
    QTest::newRow("text of a number") << "addText"
                                      << "kmora"
                                      << "Nem szöveges mező: jarmu.kmora";
    QTest::newRow("text of a lookup") << "addText"
                                      << "dolgozo"
                                      << "Nem szöveges mező: jarmu.dolgozo";
    // addText() asks for Kind::Char; a memo passes only where Kind::Text is asked for, as in
    // addMemo() and addChoice().
    QTest::newRow("text of a memo") << "addText"
                                    << "egyeb.leiras"
                                    << "Nem szöveges mező: egyeb.leiras";
    QTest::newRow("masked of a date") << "addMasked"
                                      << "dat_ert"
                                      << "Nem szöveges mező: jarmu.dat_ert";
    QTest::newRow("lookup of a number") << "addLookup"
                                        << "kmora"
                                        << "Nem törzsadatra mutató mező: jarmu.kmora";
    QTest::newRow("date of a text") << "addDate"
                                    << "tipus"
                                    << "Nem dátum mező: jarmu.tipus";
    // Both date adders ask for Kind::Date and so share one message.
    QTest::newRow("typed date of a number") << "addDateText"
                                            << "ar"
                                            << "Nem dátum mező: jarmu.ar";
    // Kind::Text is refused in the same words as Kind::Char.
    QTest::newRow("choice of a number") << "addChoice"
                                        << "evjarat"
                                        << "Nem szöveges mező: jarmu.evjarat";
    QTest::newRow("memo of a lookup") << "addMemo"
                                      << "benzin"
                                      << "Nem szöveges mező: jarmu.benzin";
    QTest::newRow("check of a number") << "addCheck"
                                       << "cm3"
                                       << "Nem igen/nem mező: jarmu.cm3";
    // Fails in field(), before any kind is compared, hence the different wording.
    QTest::newRow("unknown field") << "add"
                                   << "nincs_ilyen"
                                   << "Ismeretlen mező: jarmu.nincs_ilyen";
}

// A changed schema shows when the form is made: nothing is bound or placed.
void TestFormKit::adderRefusesFieldOfAnotherKind()
{
    QFETCH(QString, adder);
    QFETCH(QString, field);
    QFETCH(QString, message);
    // "egyeb.leiras" splits into table and field; "tipus" gives a single part, so last() is still
    // the field and the vehicle table is used.
    const QStringList where = field.split(QLatin1Char('.'));
    DbTable table(where.size() > 1 ? where.first() : QStringLiteral("jarmu"), nullptr, Database::Default());
    // Declared after the table, so it is destroyed before it; being a local, it also leaves the
    // window's child list before the window deletes its children.
    RecordBinder binder(&table, -1, m_window.get());
    auto *form = new QFormLayout(m_window.get());
    try {
        AdderNamed(adder)(binder, where.last(), form);
        // Reached only when nothing was thrown; QFAIL then ends the test.
        QFAIL("not refused");
    } catch (const DbError &error) {
        QCOMPARE(error.message(), message);
    }
    // The field is checked before a widget is made, so the binder, the layout and the window must
    // all still be empty.
    QVERIFY(binder.controls().isEmpty());
    QCOMPARE(form->rowCount(), 0);
    QVERIFY(m_window->findChildren<QLabel *>().isEmpty());
}

void TestFormKit::addMakesWhatTheFieldCallsFor_data()
{
    QTest::addColumn<QString>("field");  // of the vehicle table, or "table.field"
    QTest::addColumn<QString>("control");
    QTest::newRow("text") << "rendszam"
                          << "QLineEdit";
    QTest::newRow("integer") << "kmora"
                             << "NumericEdit";
    // Integer and decimal fields get the same box, which tells them apart by isInteger().
    QTest::newRow("decimal") << "fogynormal"
                             << "NumericEdit";
    // add() has to ask for a lookup before it goes by type, or the adder chosen by type would
    // refuse this field.
    QTest::newRow("lookup") << "marka"
                            << "LookupCombo";
    QTest::newRow("date") << "dat_indul"
                          << "QDateEdit";
    QTest::newRow("memo") << "egyeb.leiras"
                          << "QPlainTextEdit";
}

void TestFormKit::addMakesWhatTheFieldCallsFor()
{
    QFETCH(QString, field);
    QFETCH(QString, control);
    const QStringList where = field.split(QLatin1Char('.'));
    DbTable table(where.size() > 1 ? where.first() : QStringLiteral("jarmu"), nullptr, Database::Default());
    RecordBinder binder(&table, -1, m_window.get());
    QWidget *made = binder.add(QStringLiteral("ed"), where.last(), QStringLiteral("Mező"),
                               new QFormLayout(m_window.get()));
    // inherits() goes by class name and accepts derived classes; on failure the real class is
    // printed.
    QVERIFY2(made->inherits(qPrintable(control)), made->metaObject()->className());
    QCOMPARE(binder.control(where.last()), made);
}

void TestFormKit::labelPlacedWithItsControl_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("form row") << "form";
    QTest::newRow("grid cell") << "grid";
    QTest::newRow("box") << "box";
    QTest::newRow("row with a button") << "row";
}

// The caption, written once, is the label beside the control and names the field in
// the number box's refusal.
void TestFormKit::labelPlacedWithItsControl()
{
    QFETCH(QString, place);
    const QString caption = QStringLiteral("Km óra jelenleg");
    RecordBinder binder(m_vehicles.get(), -1, m_window.get());
    // Only the pointers of the chosen layout are set; the checks at the end go by which of them
    // are not null.
    QFormLayout *form = nullptr;
    QGridLayout *grid = nullptr;
    QBoxLayout *box = nullptr;
    QHBoxLayout *row = nullptr;
    NumericEdit *number = nullptr;
    if (place == QLatin1String("form")) {
        form = new QFormLayout(m_window.get());
        number = binder.addNumber(QStringLiteral("edKmora"), QStringLiteral("kmora"), caption, form);
    } else if (place == QLatin1String("grid")) {
        grid = new QGridLayout(m_window.get());
        // The position is that of the label: row 1, column 2, with the control beside it in column
        // 3.
        number = binder.addNumber(QStringLiteral("edKmora"), QStringLiteral("kmora"), caption, {grid, 1, 2});
    } else if (place == QLatin1String("box")) {
        box = new QVBoxLayout(m_window.get());
        number = binder.addNumber(QStringLiteral("edKmora"), QStringLiteral("kmora"), caption, box);
    } else {
        form = new QFormLayout(m_window.get());
        // Made without a parent, as it is to become the field of a form row.
        row = new QHBoxLayout;
        number = binder.addNumber(QStringLiteral("edKmora"), QStringLiteral("kmora"), caption,
                                  FormPlace(form).inRow(row));
        // Added after the number box, which is why the box is expected at index 0 of two items.
        row->addWidget(new QPushButton(QStringLiteral("="), m_window.get()));
    }

    // The label is found by "lbl" and the field name, not by the control's object name.
    auto *label = m_window->findChild<QLabel *>(QStringLiteral("lblkmora"));
    QVERIFY(label);
    QCOMPARE(m_window->findChildren<QLabel *>().size(), 1);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->buddy(), number);
    // Holds for the nested row too: a layout is never a widget's parent, so the box belongs to the
    // window.
    QCOMPARE(number->parentWidget(), m_window.get());
    QCOMPARE(number->objectName(), QStringLiteral("edKmora"));
    // kmora is an integer field, so the example is 12500 in its display form; a decimal field
    // would get 7.5 through the decimal mask.
    QCOMPARE(number->refusal(), QStringLiteral("Km óra jelenleg: érvénytelen szám, például 12 500"));
    // Tested first, because the row case sets form as well.
    if (row) {
        QCOMPARE(form->labelForField(row), label);
        QCOMPARE(row->indexOf(number), 0);
        QCOMPARE(row->count(), 2);
    } else if (form) {
        QCOMPARE(form->labelForField(number), label);
    } else if (grid) {
        QCOMPARE(grid->itemAtPosition(1, 2)->widget(), label);
        QCOMPARE(grid->itemAtPosition(1, 3)->widget(), number);
    } else {
        QCOMPARE(box->indexOf(label), 0);
        QCOMPARE(box->indexOf(number), 1);
    }
}

void TestFormKit::labelMayReadOtherThanTheCaption()
{
    RecordBinder binder(m_vehicles.get(), -1, m_window.get());
    auto *box = new QVBoxLayout(m_window.get());
    // The caption goes to the table and the number box; labelled() changes only what the label
    // reads.
    NumericEdit *number = binder.addNumber(QStringLiteral("edKmora"), QStringLiteral("kmora"),
                                           QStringLiteral("Km óra"),
                                           FormPlace(box).labelled(QStringLiteral("Km óra jelenleg (km)")));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("lblkmora"))->text(),
             QStringLiteral("Km óra jelenleg (km)"));
    // The colon matters: the label's text begins with the same words, but only the short caption
    // is followed by a colon at once.
    QVERIFY(number->refusal().startsWith(QStringLiteral("Km óra: ")));
}

void TestFormKit::checkBoxCarriesItsCaption()
{
    RecordBinder binder(m_vehicles.get(), -1, m_window.get());
    auto *form = new QFormLayout(m_window.get());
    QCheckBox *check = binder.addCheck(QStringLiteral("chRiaszto"), QStringLiteral("riaszto"),
                                       QStringLiteral("Riasztó beszerelve?"), form);
    QCOMPARE(check->text(), QStringLiteral("Riasztó beszerelve?"));
    // bind() hands the place an empty caption for a check box, so no label may appear anywhere in
    // the window.
    QVERIFY(m_window->findChildren<QLabel *>().isEmpty());
    // Even without a label the box sits in the field column of row 0.
    QCOMPARE(form->itemAt(0, QFormLayout::FieldRole)->widget(), check);
}

void TestFormKit::maskedTextStoresWhatTheMaskDelivers()
{
    DbTable owners(QStringLiteral("tulajdonos"), nullptr, Database::Default());
    owners.open();
    // A row of its own is needed here, because load() and store() go through it.
    const int row = owners.insertNew();
    RecordBinder binder(&owners, row, m_window.get());
    QLineEdit *tax = binder.addMasked(QStringLiteral("edadoszam"), QStringLiteral("adoszam"),
                                      QStringLiteral("Adószám"), QStringLiteral("99999999-9-99;0;_"),
                                      new QFormLayout(m_window.get()));
    // Shows the new row first; run after the typing, it would replace what was typed.
    binder.load();
    // Puts the cursor at the start without selecting, so the digits fill the mask from its first
    // place.
    tax->home(false);
    QTest::keyClicks(tax, "1234567890");
    // Ten digits go into eleven places: the cursor passes the fixed hyphens by itself and the last
    // place keeps its blank character.
    QCOMPARE(tax->displayText(), QStringLiteral("12345678-9-0_"));
    binder.store();
    // The hyphens and the unfilled place are gone after MaskedText() in read().
    QCOMPARE(owners.value(row, QStringLiteral("adoszam")).toString(), QStringLiteral("1234567890"));
    // An emptied mask still displays its hyphens and blanks; the field must become null and not
    // hold those characters.
    tax->clear();
    binder.store();
    QVERIFY(owners.value(row, QStringLiteral("adoszam")).isNull());
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFormKit)
#include "tst_formkit.moc"
