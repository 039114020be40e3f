// The master-data edit dialogs, driven as a user would: fields, focus, typing, OK
// and cancelling, saving errors, the brand's logo picker and the operator dialog's
// postcode lookup and mail button.

#include "BrandLogos.h"
#include "core/Database.h"
#include "core/DbTable.h"
#include "ErrorSink.h"
#include "FlottixResources.h"
#include "Globals.h"
#include "GridUtils.h"
#include "LogoPicker.h"
#include "LogoPickerDelegate.h"
#include "Messages.h"
#include "PostcodeLookup.h"
#include "Tfrm_TorzsDolgozo_Szerkeszt.h"
#include "Tfrm_TorzsGkTipus_Szerkeszt.h"
#include "Tfrm_TorzsKotelezo_Szerkeszt.h"
#include "Tfrm_TorzsMarka_Szerkeszt.h"
#include "Tfrm_TorzsMuvelet_Szerkeszt.h"
#include "Tfrm_TorzsSzerviz_Szerkeszt.h"
#include "Tfrm_TorzsUgyfel.h"
#include "Tfrm_TorzsUzemanyag_Szerkeszt.h"
#include "TestBed.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A field as the dialog must show it: a text field has its width, a numeric one
// none; a code field is a drop-down of names ("cb" + field) that stores the code.
enum class Kind { Text, Int, Float, Code };

// What the tests expect of one field: they find its control by name, compare its label and width,
// and choose the text to type by its kind.
struct FieldCase
{
    QString name;
    QString label;
    Kind kind = Kind::Text;
    // Width in characters, for text fields only: the box's maxLength, and where the expected
    // stored value is cut. Other kinds leave it 0.
    int size = 0;
};

using Factory = std::function<std::unique_ptr<MasterEditDialog>(DbTable *, int)>;

// Everything the shared tests need to know about one dialog, so that they can run over all of them
// without code for each class.
struct DialogCase
{
    QString table;  // also the name of its key field
    QString objectName;
    QString caption;
    // Whether the dialog must hold a label named imgPicture; layout() also fails if one is there
    // unexpectedly.
    bool picture = false;
    // True when a refused row must go to the error handler and not to a message box;
    // saveErrorKeepsDialogOpen() takes its branch from this.
    bool errorsToHandler = false;
    QList<FieldCase> fields;
    QStringList afterButtons;  // focusable controls after "Mégsem"
    // Creates the dialog on a table and row. The table stays the caller's and must outlive the
    // dialog.
    Factory make;
};

FieldCase Text(const QString &name, const QString &label, int size)
{
    return {name, label, Kind::Text, size};
}

// The kind must be Int or Float, as there is no width to give: the size stays 0.
FieldCase Number(const QString &name, const QString &label, Kind kind)
{
    return {name, label, kind, 0};
}

FieldCase Code(const QString &name, const QString &label)
{
    return {name, label, Kind::Code, 0};
}

// The objectName of a field's control.
QString ControlName(const FieldCase &field)
{
    // The field km gives "edkm"; kategoria, being a code field, gives "cbkategoria".
    return (field.kind == Kind::Code ? "cb" : "ed") + field.name;
}

// Hides the dialog class behind the common Factory type, so that one map can hold all the dialogs.
// The unique_ptr to the derived dialog converts to one to MasterEditDialog on return.
template <class Dialog>
Factory Make()
{
    return [](DbTable *table, int row) { return std::make_unique<Dialog>(table, row); };
}

// The expected dialogs by table name. The map is built at the first call and lives to the end of
// the program, so the tests may keep references into it. As QMap sorts its keys, the data rows run
// from benzin to ugyfel, whatever the order written here.
const QMap<QString, DialogCase> &Dialogs()
{
    // The two bools in an entry are picture and errorsToHandler, in that order; jarmutip alone has
    // the second one set. A field's place in its list is also its place in the expected focus
    // chain.
    static const QMap<QString, DialogCase> dialogs = {
        {"dolgozo",
         {"dolgozo", "frm_TorzsDolgozo_Szerkeszt", "Dolgozó szerkesztés", true, false,
          {Text("dolgozo_nev", "Dolgozó", 50), Text("telefon", "Telefon", 25),
           Text("mobil", "Mobil", 25), Text("lakcim", "Lakcím", 75),
           Text("szulhely", "Szülhely, idő", 30), Text("anya", "Anyja neve", 25),
           Text("adoazon", "Adóazonosító", 20)},
          {},
          Make<Tfrm_TorzsDolgozo_Szerkeszt>()}},
        {"marka",
         {"marka", "frm_TorzsMarka_Szerkeszt", "Márka szerkesztés", false, false,
          {Text("marka_nev", "Márka", 25)},
          {"cbKep"},
          Make<Tfrm_TorzsMarka_Szerkeszt>()}},
        {"muvelet",
         {"muvelet", "frm_TorzsMuvelet_Szerkeszt", "Művelet szerkesztés", true, false,
          {Text("muvelet_nev", "Művelet", 50), Number("km", "Km után", Kind::Int),
           Number("ido", "Idő múlva (hónap)", Kind::Int)},
          {},
          Make<Tfrm_TorzsMuvelet_Szerkeszt>()}},
        {"szerviz",
         {"szerviz", "frm_TorzsSzerviz_Szerkeszt", "Szerviz szerkesztés", true, false,
          {Text("szerviz_nev", "Szerviz", 50), Text("telefon", "Telefon", 25),
           Text("mobil", "Mobil", 25), Text("fax", "Fax", 25), Text("cim_irsz", "Irsz", 6),
           Text("cim_varos", "Város", 25), Text("cim_cim", "Cím", 50)},
          {},
          Make<Tfrm_TorzsSzerviz_Szerkeszt>()}},
        {"benzin",
         {"benzin", "frm_TorzsUzemanyag_Szerkeszt", "Üzemanyag szerkesztés", false, false,
          {Text("benzin_nev", "üzemanyag", 25), Number("ear", "ár", Kind::Float),
           Code("kategoria", "NAV kategória")},
          {},
          Make<Tfrm_TorzsUzemanyag_Szerkeszt>()}},
        {"kotelezo",
         {"kotelezo", "frm_TorzsKotelezo_Szerkeszt", "Kötelező tétel", true, false,
          {Text("kotelezo_nev", "Kötelező tétel", 50), Number("honap", "Hónap", Kind::Int)},
          {},
          Make<Tfrm_TorzsKotelezo_Szerkeszt>()}},
        {"jarmutip",
         {"jarmutip", "frm_TorzsGkTipus_Szerkeszt", "Jármű típus", false, true,
          {Text("jarmutip_nev", "Jármű típus", 25)},
          {},
          Make<Tfrm_TorzsGkTipus_Szerkeszt>()}},
        {"ugyfel",
         {"ugyfel", "frm_TorzsUgyfel", "Üzembentartó adatok szerkesztése", false, false,
          {Text("ugyfel_nev", "Üzembentartó", 50), Text("kapcsolat", "Kapcsolattartó", 30),
           Text("telefon", "Telefon", 25), Text("fax", "Fax", 25), Text("mobil", "Mobil", 25),
           Text("cim_irsz", "Irsz", 5), Text("cim_varos", "Város", 25), Text("cim_cim", "Cím", 50),
           Text("emil", "Emil", 75)},
          {},
          Make<Tfrm_TorzsUgyfel>()}},
    };
    return dialogs;
}

// What is typed into a field for the round trip, and what the table must then hold.
QString TypedText(const FieldCase &field)
{
    // A text field gets its name with an underscore, repeated and cut to three characters over its
    // width. For adoazon, width 20, that makes 23 characters, of which the box may keep 20.
    switch (field.kind) {
    case Kind::Int:
        return QStringLiteral("4711");
    case Kind::Float:
        return QStringLiteral("12,5");
    case Kind::Code:
        return QStringLiteral("G");  // the keyboard picks "Gázolaj"
    case Kind::Text:
        break;
    }
    // Longer than the field: the box must stop at its width.
    return QString(field.name + QLatin1Char('_')).repeated(20).left(field.size + 3);
}

// The counterpart of TypedText(): a change to a typed value there needs the matching one here.
// "12,5" must be stored as 12.5, and the key G as the code GAZOLAJ, not the name shown.
QVariant StoredValue(const FieldCase &field)
{
    switch (field.kind) {
    case Kind::Int:
        return 4711;
    case Kind::Float:
        return 12.5;
    case Kind::Code:
        return QStringLiteral("GAZOLAJ");
    case Kind::Text:
        break;
    }
    // Cut at the field's width: of the 23 characters typed into adoazon the first 20 are expected.
    return TypedText(field).left(field.size);
}

// A row's fields read back from the database (table and key field are the tests'
// own constants).
QVariantMap ReadRow(const QString &table, const QVariant &key)
{
    // Asks the database itself and not the DbTable under test, so a value that never left the
    // table object's memory would not pass. The key field has the same name as the table.
    QSqlQuery query = Database::Query(Database::Default(),
                                      "SELECT * FROM " + table + " WHERE " + table + " = :key",
                                      {{QStringLiteral("key"), key}});
    QVariantMap row;
    // Without a matching row the map stays empty, which callers can tell from a stored row, as
    // that has at least its key.
    if (query.next()) {
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.value(i));
    }
    return row;
}

// Table and field names go into the SQL text because a bound parameter can only stand for a value.
// A query without a result row gives -1, which equals none of the counts the tests expect.
int CountWhere(const QString &table, const QString &field, const QString &value)
{
    QSqlQuery query = Database::Query(Database::Default(),
                                      "SELECT COUNT(*) FROM " + table + " WHERE " + field + " = :v",
                                      {{QStringLiteral("v"), value}});
    return query.next() ? query.value(0).toInt() : -1;
}

// A failing check returns from this helper only: the failure is recorded, but the calling loop
// goes on to its next field.
void CompareStored(const FieldCase &field, const QVariant &stored, const QVariant &expected)
{
    switch (field.kind) {
    case Kind::Int:
        // Checked first because a null converts to 0, and the comparison would then report a wrong
        // number instead of a missing one.
        QVERIFY2(!stored.isNull(), qPrintable(field.name));
        QCOMPARE(stored.toInt(), expected.toInt());
        break;
    case Kind::Float:
        QVERIFY2(!stored.isNull(), qPrintable(field.name));
        QCOMPARE(stored.toDouble(), expected.toDouble());
        break;
    case Kind::Code:
    case Kind::Text:
        QCOMPARE(stored.toString(), expected.toString());
        break;
    }
}

// Empty when nothing has the focus, so a lost focus shows up as a failed comparison and not as a
// null pointer.
QString FocusName()
{
    QWidget *focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

}  // namespace

// Receives what the program hands to the desktop as a mail link.
class MailRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Must remain a slot with this name: QDesktopServices is given the name "open" and calls it
    // through the meta-object.
    void open(const QUrl &url) { urls.append(url); }
};

// Drives the real dialogs through key and mouse events and checks the results in the database. Qt
// Test calls init() and cleanup() around each data row, so every run has its own TestBed. The
// first group runs over Dialogs(); the rest test numeric input, the logo picker and the operator
// dialog.
class TestEditDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void operatorPageAndSection();
    void focusChainAndEnter_data();
    void focusChainAndEnter();
    void okStoresTypedValues_data();
    void okStoresTypedValues();
    void editShowsAndKeepsValues_data();
    void editShowsAndKeepsValues();
    void cancelling_data();
    void cancelling();
    void saveErrorKeepsDialogOpen_data();
    void saveErrorKeepsDialogOpen();

    void numericTyping_data();
    void numericTyping();
    void numericRefusedOnLeaving_data();
    void numericRefusedOnLeaving();
    void numericNotCheckedWhenCancelling();

    void brandSelectsStoredLogo_data();
    void brandSelectsStoredLogo();
    void brandStoresPickedLogo();
    void logoPickerEntries();
    void logoPickerDrawing_data();
    void logoPickerDrawing();

    void lookupTown_data();
    void lookupTown();
    void postcodeFillsEmptyTownOnly();
    void postcodeUnknownLeavesTownEmpty();
    void mailButton_data();
    void mailButton();

private:
    // An open dialog with the table it works on. The order of the members matters: they are
    // destroyed from last to first, so the dialog goes before the table whose raw pointer it was
    // given.
    struct Opened
    {
        std::unique_ptr<DbTable> table;
        int row = -1;
        std::unique_ptr<MasterEditDialog> dialog;
    };
    // Opens the case's table, puts a new row (or the row with the values given) into
    // editing as the browser does, and creates the dialog on it.
    Opened openDialog(const DialogCase &dialog, const QVariantMap &existing = {});
    // Shows the dialog and waits for its window to become active; false when Qt's waiting time
    // runs out. Focus checks need this, because QApplication::focusWidget() reports only the
    // active window's focus.
    static bool showActive(QDialog *dialog);

    // The surroundings of one test run, among them the messages and errors caught; the tests
    // expect both lists to be empty at the start.
    std::unique_ptr<TestBed> m_bed;
};

void TestEditDialogs::initTestCase()
{
    InitFlottixResources();
}

// Runs before each data row, not just once per test function. If the fixture is not valid, the
// failure here keeps the test body from running.
void TestEditDialogs::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
}

// The tests hold their dialogs and tables in local variables, so these are gone before the fixture
// is.
void TestEditDialogs::cleanup()
{
    m_bed.reset();
}

TestEditDialogs::Opened TestEditDialogs::openDialog(const DialogCase &dialog, const QVariantMap &existing)
{
    Opened opened;
    opened.table = std::make_unique<DbTable>(dialog.table);
    opened.table->open();
    // Without values the new row is left pending, and only the dialog's OK stores it. With values
    // the row is posted first, so the dialog opens on a row already stored.
    if (existing.isEmpty()) {
        // The brand browser gives a new row logo 0 before it shows the dialog.
        opened.row = opened.table->insertNew(dialog.table == QLatin1String("marka")
                                                 ? QVariantMap{{QStringLiteral("kep"), 0}}
                                                 : QVariantMap{});
    } else {
        opened.table->insertNew(existing);
        opened.table->post();
        opened.row = opened.table->lastInsertRow();
    }
    // The dialog gets the table's address, which stays the same when Opened is moved to the
    // caller, as the table lives on the heap.
    opened.dialog = dialog.make(opened.table.get(), opened.row);
    return opened;
}

bool TestEditDialogs::showActive(QDialog *dialog)
{
    dialog->show();
    return QTest::qWaitForWindowActive(dialog);
}

// ---- every dialog -----------------------------------------------------------

void TestEditDialogs::layout_data()
{
    // One data row per dialog. Other _data functions call this one, so a new entry in Dialogs() is
    // picked up by all of them.
    QTest::addColumn<QString>("dialog");
    for (const QString &name : Dialogs().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestEditDialogs::layout()
{
    // Compares the dialog with its entry in Dialogs(): titles, picture, buttons, and for each
    // field the control, its label and its limits.
    QFETCH(QString, dialog);
    const DialogCase &c = Dialogs()[dialog];
    Opened o = openDialog(c);
    QDialog *dlg = o.dialog.get();
    QVERIFY(showActive(dlg));

    QCOMPARE(dlg->windowTitle(), c.caption);
    QCOMPARE(dlg->objectName(), c.objectName);
    QCOMPARE(dlg->findChild<QLabel *>("imgPicture") != nullptr, c.picture);
    // A fixed dialog frame.
    QCOMPARE(dlg->minimumSize(), dlg->maximumSize());

    auto *ok = dlg->findChild<QPushButton *>("btnOK");
    auto *cancel = dlg->findChild<QPushButton *>("btnMegsem");
    QVERIFY(ok && cancel);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(cancel->text(), QStringLiteral("Mégsem"));
    // No default button, not even one made so by showing the dialog.
    QVERIFY(!ok->isDefault() && !cancel->isDefault());

    const QList<QLabel *> labels = dlg->findChildren<QLabel *>();
    int boxes = 0;
    for (const FieldCase &field : c.fields) {
        if (field.kind == Kind::Code) {
            auto *combo = dlg->findChild<QComboBox *>(ControlName(field));
            QVERIFY2(combo && combo->isVisible() && !combo->isEditable(), qPrintable(field.name));
            // Entry 0 is the blank choice. Checking a code at 1 and a name at 2 covers both sides
            // of the list, what is stored and what is shown, as well as its order.
            QCOMPARE(combo->itemText(0), QString());
            QCOMPARE(combo->itemData(1).toString(), QString("ESZ95"));
            QCOMPARE(combo->itemText(2), QString("Gázolaj"));
            continue;
        }
        ++boxes;
        auto *edit = dlg->findChild<QLineEdit *>("ed" + field.name);
        QVERIFY2(edit, qPrintable(field.name));
        QVERIFY(edit->isVisible());
        QString label;
        // A box's label is found as the one that has the box as its buddy. If there is none, the
        // label stays empty and the comparison below fails.
        for (QLabel *l : labels) {
            if (l->buddy() == edit)
                label = l->text();
        }
        QCOMPARE(label, field.label);
        // A text box is limited by its length alone and a numeric one by a validator; mixing up
        // the two kinds in a definition fails here.
        if (field.kind == Kind::Text) {
            QCOMPARE(edit->maxLength(), field.size);
            QVERIFY(!edit->validator());
        } else {
            QVERIFY(edit->validator());
        }
    }
    // Catches boxes that the entry does not list. Drop-downs are not counted, as a combo box that
    // cannot be edited has no line edit: benzin has three fields but two boxes.
    QCOMPARE(dlg->findChildren<QLineEdit *>().size(), boxes);
}

void TestEditDialogs::operatorPageAndSection()
{
    Opened o = openDialog(Dialogs()["ugyfel"]);
    auto *tabs = o.dialog->findChild<QTabWidget *>();
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Üzembentartó adatok"));
    QLabel *section = nullptr;
    // The section title has no buddy box to find it by, so it is looked up by its text.
    for (QLabel *l : o.dialog->findChildren<QLabel *>()) {
        if (l->text() == QStringLiteral("Cím adatok"))
            section = l;
    }
    QVERIFY(section);
    QVERIFY(section->font().bold());
    // The section title stands between "Mobil" and "Irsz".
    auto *mobil = o.dialog->findChild<QLineEdit *>("edmobil");
    auto *irsz = o.dialog->findChild<QLineEdit *>("edcim_irsz");
    QVERIFY(showActive(o.dialog.get()));
    // Each position is mapped to the dialog before comparing, as y() alone is relative to a
    // widget's own parent. The dialog has to be shown by now, so that the layout has placed the
    // widgets.
    QVERIFY(mobil->mapTo(o.dialog.get(), QPoint()).y() < section->mapTo(o.dialog.get(), QPoint()).y());
    QVERIFY(section->mapTo(o.dialog.get(), QPoint()).y() < irsz->mapTo(o.dialog.get(), QPoint()).y());
    // The mail button sits beside "Emil".
    auto *mail = o.dialog->findChild<QToolButton *>("btnEmil");
    QVERIFY(mail);
    QVERIFY(!mail->icon().isNull());
}

void TestEditDialogs::focusChainAndEnter_data()
{
    layout_data();
}

void TestEditDialogs::focusChainAndEnter()
{
    QFETCH(QString, dialog);
    const DialogCase &c = Dialogs()[dialog];
    Opened o = openDialog(c);
    QDialog *dlg = o.dialog.get();
    QVERIFY(showActive(dlg));

    // The first field has the focus on showing, painted in the focus colour.
    QTRY_COMPARE(FocusName(), "ed" + c.fields.first().name);
    // The colour is read from the focused box itself, so this checks the highlight that follows
    // the focus, not just the focus.
    QCOMPARE(QApplication::focusWidget()->palette().color(QPalette::Base), FocusColor);

    // Enter walks the fields like Tab and reaches OK without confirming.
    for (int i = 1; i < c.fields.size(); ++i) {
        // The loop starts at 1 because field 0 already has the focus. For muvelet the steps are
        // edmuvelet_nev, edkm, edido.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(FocusName(), ControlName(c.fields[i]));
    }
    // One more Enter leaves the last field. The dialog must still be open with result 0
    // afterwards: this Enter moved the focus to OK but did not press it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(FocusName(), QStringLiteral("btnOK"));
    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->result(), 0);

    // Tab goes on to "Mégsem" and what follows it.
    QStringList rest;
    // One Tab for "Mégsem" and one for each control after it: two for marka, whose logo picker
    // comes last, and one for the other dialogs.
    for (int i = 0; i < 1 + c.afterButtons.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        rest.append(FocusName());
    }
    QCOMPARE(rest, QStringList{"btnMegsem"} + c.afterButtons);

    // Enter on the focused OK confirms.
    dlg->findChild<QPushButton *>("btnOK")->setFocus();
    // Nothing has been typed, so this also expects a new row with blank fields to be accepted.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
}

void TestEditDialogs::okStoresTypedValues_data()
{
    layout_data();
}

// The full way of a new row: typed by keyboard alone, confirmed with Enter, then read back from
// the database.
void TestEditDialogs::okStoresTypedValues()
{
    QFETCH(QString, dialog);
    const DialogCase &c = Dialogs()[dialog];
    Opened o = openDialog(c);
    QDialog *dlg = o.dialog.get();
    QVERIFY(showActive(dlg));
    QTRY_COMPARE(FocusName(), "ed" + c.fields.first().name);

    // Type each field and move on with Enter; the last Enter lands on OK.
    for (const FieldCase &field : c.fields) {
        // Checked before typing, because the keys go to whatever has the focus; a wrong tab order
        // would otherwise show up only as values stored in the wrong fields.
        QCOMPARE(FocusName(), ControlName(field));
        QTest::keyClicks(QApplication::focusWidget(), TypedText(field));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(FocusName(), QStringLiteral("btnOK"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(dlg->result(), int(QDialog::Accepted));
    // An accepted dialog must also have been a quiet one, with neither a message box nor a
    // reported error on the way.
    QVERIFY(m_bed->messages.records.isEmpty());
    QVERIFY(m_bed->errors.isEmpty());

    // The database gives the new row its key on saving, so the key can be asked for only now.
    const QVariantMap row = ReadRow(c.table, o.table->lastInsertKey());
    QVERIFY(!row.isEmpty());
    for (const FieldCase &field : c.fields)
        CompareStored(field, row.value(field.name), StoredValue(field));
    // The picker was not touched, so the logo 0 given to the new row must come back unchanged.
    if (c.table == QLatin1String("marka"))
        QCOMPARE(row.value("kep").toInt(), 0);
}

void TestEditDialogs::editShowsAndKeepsValues_data()
{
    layout_data();
}

void TestEditDialogs::editShowsAndKeepsValues()
{
    QFETCH(QString, dialog);
    const DialogCase &c = Dialogs()[dialog];
    // The values to store and the texts expected in the controls are filled in step: shown[i]
    // belongs to c.fields[i].
    QVariantMap values;
    QStringList shown;
    for (const FieldCase &field : c.fields) {
        switch (field.kind) {
        case Kind::Int:
            values.insert(field.name, 17);
            shown.append("17");
            break;
        case Kind::Float:
            // Stored with a point and shown with a decimal comma: 3.25 must appear as "3,25".
            values.insert(field.name, 3.25);
            shown.append("3,25");
            break;
        case Kind::Code:
            // LPG serves as both code and name, so the same text is expected in the list and in
            // the database.
            values.insert(field.name, QString("LPG"));
            shown.append("LPG");
            break;
        case Kind::Text:
            // Cut to the width so that the box can show it whole: "old cim_irsz" becomes "old c"
            // in the operator dialog, where the postcode has 5 characters.
            values.insert(field.name, QString("old " + field.name).left(field.size));
            shown.append(values.value(field.name).toString());
            break;
        }
    }
    if (c.table == QLatin1String("marka"))
        values.insert("kep", 5);
    Opened o = openDialog(c, values);
    QVERIFY(o.row >= 0);
    // Taken before the dialog saves, to read back this very row afterwards. The key field is named
    // like the table.
    const QVariant key = o.table->value(o.row, c.table);
    QVERIFY(showActive(o.dialog.get()));

    for (int i = 0; i < c.fields.size(); ++i) {
        if (c.fields[i].kind == Kind::Code)
            QCOMPARE(o.dialog->findChild<QComboBox *>(ControlName(c.fields[i]))->currentText(), shown[i]);
        else
            QCOMPARE(o.dialog->findChild<QLineEdit *>("ed" + c.fields[i].name)->text(), shown[i]);
    }

    auto *first = o.dialog->findChild<QLineEdit *>("ed" + c.fields.first().name);
    // Selects the old text so that the typing replaces it; otherwise "changed" would be added to
    // it.
    first->selectAll();
    QTest::keyClicks(first, "changed");
    QTest::mouseClick(o.dialog->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    QTRY_COMPARE(o.dialog->result(), int(QDialog::Accepted));

    const QVariantMap row = ReadRow(c.table, key);
    QCOMPARE(row.value(c.fields.first().name).toString(), QStringLiteral("changed"));
    // Starts at 1, as field 0 was changed on purpose. The others went from value to text and back
    // on saving, so 3.25 must survive being shown as "3,25".
    for (int i = 1; i < c.fields.size(); ++i)
        CompareStored(c.fields[i], row.value(c.fields[i].name), values.value(c.fields[i].name));
    // Logo 5 was only shown by the picker, never chosen, and must be written back as 5.
    if (c.table == QLatin1String("marka"))
        QCOMPARE(row.value("kep").toInt(), 5);
}

void TestEditDialogs::cancelling_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("way");
    // Three ways out for each of the eight dialogs make 24 rows, named like "benzin-escape".
    for (const QString &name : Dialogs().keys()) {
        for (const char *way : {"button", "escape", "closebox"})
            QTest::addRow("%s-%s", qPrintable(name), way) << name << QString::fromLatin1(way);
    }
}

void TestEditDialogs::cancelling()
{
    QFETCH(QString, dialog);
    QFETCH(QString, way);
    const DialogCase &c = Dialogs()[dialog];
    Opened o = openDialog(c);
    QDialog *dlg = o.dialog.get();
    QVERIFY(showActive(dlg));
    QTRY_COMPARE(FocusName(), "ed" + c.fields.first().name);
    QTest::keyClicks(QApplication::focusWidget(), "dropped");

    // The button, the Escape key and closing the window must all end the same way; close() stands
    // for the box in the title bar.
    if (way == QLatin1String("button"))
        QTest::mouseClick(dlg->findChild<QPushButton *>("btnMegsem"), Qt::LeftButton);
    else if (way == QLatin1String("escape"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        dlg->close();
    QTRY_VERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    // Nothing was saved; the browser cancels the row.
    QCOMPARE(CountWhere(c.table, c.fields.first().name, "dropped"), 0);
    // Cancelling must not ask or report anything, even with typed text being dropped.
    QVERIFY(m_bed->messages.records.isEmpty());
    QVERIFY(m_bed->errors.isEmpty());
}

void TestEditDialogs::saveErrorKeepsDialogOpen_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("lost");  // the database file gone, not a refused row
    // Two rows per dialog, as the two kinds of failure are reported in different ways.
    for (const QString &name : Dialogs().keys()) {
        QTest::newRow(qPrintable(name + ", refused row")) << name << false;
        QTest::newRow(qPrintable(name + ", database lost")) << name << true;
    }
}

// A save that fails keeps the dialog open with what was typed, and OK saves it once
// the database takes it. A row the table refuses (as a locked table or a full disk
// would) is shown as the dialog shows its errors; a database file gone from its folder
// (a network share lost) goes to the program's handler, which says so and connects
// again.
void TestEditDialogs::saveErrorKeepsDialogOpen()
{
    QFETCH(QString, dialog);
    QFETCH(bool, lost);
    const DialogCase &c = Dialogs()[dialog];
    // Set up before the dialog opens, but it takes effect only at OK: until then the new row is
    // pending and no INSERT has run.
    if (!lost)
        Database::Exec(Database::Default(),
                       "CREATE TRIGGER refuse_rows BEFORE INSERT ON " + c.table
                           + " BEGIN SELECT RAISE(ABORT, 'row refused by the table'); END;");
    Opened o = openDialog(c);
    QDialog *dlg = o.dialog.get();
    QVERIFY(showActive(dlg));
    auto *first = dlg->findChild<QLineEdit *>("ed" + c.fields.first().name);
    QTest::keyClicks(first, "kept");
    // The database goes only after opening and typing, so the save is the first step here that has
    // to meet the loss.
    if (lost)
        QVERIFY(m_bed->loseDatabase());
    auto *ok = dlg->findChild<QPushButton *>("btnOK");
    QTest::mouseClick(ok, Qt::LeftButton);

    // Open, without a result and with the text still in its box: the user can try again without
    // typing anything anew.
    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->result(), 0);
    QCOMPARE(first->text(), QStringLiteral("kept"));
    // A lost database goes to the handler from every dialog, a refused row only where
    // errorsToHandler is set. Either way there is exactly one report, never both an error and a
    // message box.
    if (lost || c.errorsToHandler) {
        QVERIFY(m_bed->messages.records.isEmpty());
        QCOMPARE(m_bed->errors.size(), 1);
        if (!lost)
            QVERIFY2(m_bed->errors.first().contains("row refused by the table"),
                     qPrintable(m_bed->errors.first()));
        m_bed->errors.clear();
    } else {
        QVERIFY(m_bed->errors.isEmpty());
        QCOMPARE(m_bed->messages.records.size(), 1);
        QCOMPARE(m_bed->messages.records.first().caption, QStringLiteral("Hiba"));
        // The dialog's own sentence comes first and the engine's reason last; only these two ends
        // are compared, not what stands between them.
        QVERIFY(m_bed->messages.records.first().text.startsWith("Hiányos, vagy hibás adatmegadás\r\n"));
        QVERIFY(m_bed->messages.records.first().text.endsWith("row refused by the table"));
    }

    // The row is still pending: once the database takes rows again, OK saves it.
    if (lost) {
        // The file has to be back in place before the connection is opened again, so the order of
        // these two matters.
        QVERIFY(m_bed->bringBackDatabase());
        QVERIFY(Database::Reconnect(Database::Default()));
    } else {
        // The count is checked here and not in the other branch, where there was no database to
        // ask at the time of the failure.
        QCOMPARE(CountWhere(c.table, c.fields.first().name, "kept"), 0);
        Database::Exec(Database::Default(), "DROP TRIGGER refuse_rows;");
    }
    // The same dialog and the same pending row, with nothing retyped. A count of exactly 1
    // afterwards shows that the row was neither lost nor stored twice.
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_COMPARE(dlg->result(), int(QDialog::Accepted));
    QCOMPARE(CountWhere(c.table, c.fields.first().name, "kept"), 1);
}

// ---- numeric fields ---------------------------------------------------------

void TestEditDialogs::numericTyping_data()
{
    // Each row gives the keys typed and the text that must remain. Refused characters drop out one
    // by one and the rest stays: in "4-5+" both signs come after a digit, which leaves "45".
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("km letters dropped") << "muvelet" << "km" << "12a3" << "123";
    QTest::newRow("ido leading sign") << "muvelet" << "ido" << "-4x5" << "-45";
    QTest::newRow("ido sign only in front") << "muvelet" << "ido" << "4-5+" << "45";
    QTest::newRow("honap no decimals") << "kotelezo" << "honap" << "1,5.2" << "152";
    QTest::newRow("honap plus sign") << "kotelezo" << "honap" << "+7" << "+7";
    // Decimal fields take either separator and keep it as typed, but only the first one: "1,2.3,4"
    // loses its point and second comma and reads "1,234". Whole-number fields lose both, so
    // "1,5.2" becomes "152".
    QTest::newRow("ear comma") << "benzin" << "ear" << "1a2,5" << "12,5";
    QTest::newRow("ear point") << "benzin" << "ear" << "3.25" << "3.25";
    QTest::newRow("ear one separator") << "benzin" << "ear" << "1,2.3,4" << "1,234";
    QTest::newRow("ear sign and fraction") << "benzin" << "ear" << "-,5e" << "-,5";
}

void TestEditDialogs::numericTyping()
{
    QFETCH(QString, dialog);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Opened o = openDialog(Dialogs()[dialog]);
    QVERIFY(showActive(o.dialog.get()));
    auto *edit = o.dialog->findChild<QLineEdit *>("ed" + field);
    edit->setFocus();
    // Sent as separate key events because setText() would bypass the validator that is being
    // tested.
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
}

// Texts that can be typed but are not numbers when finished. Each row also has a corrected text,
// the value it must be stored as, and the message, which names the field and gives an example
// fitting its kind: 12 500 for whole numbers, 7,50 for decimals.
void TestEditDialogs::numericRefusedOnLeaving_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("km minus alone") << "muvelet" << "km" << "-" << "-5" << QVariant(-5)
                                    << "Km után: érvénytelen szám, például 12 500";
    QTest::newRow("ido plus alone") << "muvelet" << "ido" << "+" << "+6" << QVariant(6)
                                    << "Idő múlva (hónap): érvénytelen szám, például 12 500";
    // Every digit is accepted while typing, but ten nines are beyond 2147483647, the largest
    // 32-bit integer, so the text fails only as a whole.
    QTest::newRow("honap too large") << "kotelezo" << "honap" << "9999999999" << "12" << QVariant(12)
                                     << "Hónap: érvénytelen szám, például 12 500";
    // A comma alone is no number, but a fraction without a leading digit is: ",5" must be stored
    // as 0.5.
    QTest::newRow("ear comma alone") << "benzin" << "ear" << "," << ",5" << QVariant(0.5)
                                     << "ár: érvénytelen szám, például 7,50";
    QTest::newRow("ear minus alone") << "benzin" << "ear" << "-" << "-1.5" << QVariant(-1.5)
                                     << "ár: érvénytelen szám, például 7,50";
}

void TestEditDialogs::numericRefusedOnLeaving()
{
    QFETCH(QString, dialog);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, fixed);
    QFETCH(QVariant, stored);
    QFETCH(QString, message);
    const DialogCase &c = Dialogs()[dialog];
    Opened o = openDialog(c);
    QDialog *dlg = o.dialog.get();
    QVERIFY(showActive(dlg));
    auto *edit = dlg->findChild<QLineEdit *>("ed" + field);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, typed);
    // Shows that the validator let the text through, so the refusal that follows comes from
    // leaving the box.
    QCOMPARE(edit->text(), typed);

    // Leaving the box refuses the text with a message naming the field (never the
    // error report); the focus stays.
    QTest::keyClick(edit, Qt::Key_Tab);
    // The QTRY forms allow the message and the returning focus to arrive after a turn of the event
    // loop.
    QTRY_COMPARE(m_bed->messages.records.size(), 1);
    QCOMPARE(m_bed->messages.records.first().text, message);
    QCOMPARE(m_bed->messages.records.first().caption, QStringLiteral("Hiba"));
    QTRY_VERIFY(edit->hasFocus());
    QVERIFY(m_bed->errors.isEmpty());

    // OK refuses it as well and saves nothing.
    QTest::mouseClick(dlg->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    // The click both leaves the box and asks for saving, yet only one more message is expected,
    // not one for each.
    QTRY_COMPARE(m_bed->messages.records.size(), 2);
    QTRY_VERIFY(edit->hasFocus());
    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->result(), 0);

    // A number that converts may leave, and is stored.
    edit->selectAll();
    // Replaces the selected bad text; a corrected text such as "-5" again starts with a sign that
    // is no number by itself.
    QTest::keyClicks(edit, fixed);
    QTest::keyClick(edit, Qt::Key_Tab);
    QTRY_VERIFY(!edit->hasFocus());
    QTest::mouseClick(dlg->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    QTRY_COMPARE(dlg->result(), int(QDialog::Accepted));
    // Still the two messages from before: neither leaving with the corrected text nor the final OK
    // may add a third.
    QCOMPARE(m_bed->messages.records.size(), 2);
    QVERIFY(m_bed->errors.isEmpty());
    const QVariantMap row = ReadRow(c.table, o.table->lastInsertKey());
    // Compared as double so that one data column serves whole numbers and fractions alike, such as
    // -5 and 0.5.
    QCOMPARE(row.value(field).toDouble(), stored.toDouble());
}

// Leaves an unfinished number in the box and goes to "Mégsem": a text about to be thrown away must
// not hold the user in the field.
void TestEditDialogs::numericNotCheckedWhenCancelling()
{
    Opened o = openDialog(Dialogs()["muvelet"]);
    QDialog *dlg = o.dialog.get();
    QVERIFY(showActive(dlg));
    auto *edit = dlg->findChild<QLineEdit *>("edkm");
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, "-");
    QTest::mouseClick(dlg->findChild<QPushButton *>("btnMegsem"), Qt::LeftButton);
    QTRY_VERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    // Gives anything still queued by the closing dialog the chance to run before the errors are
    // looked at.
    QCoreApplication::processEvents();
    QVERIFY(m_bed->errors.isEmpty());
}

// ---- brand logo -------------------------------------------------------------

void TestEditDialogs::brandSelectsStoredLogo_data()
{
    // An invalid QVariant stands for a new row, while a null of type Int stands for a stored row
    // with an empty kep. The picker's entries run from 0 to 42, so 42 is the last that can be
    // selected, and 99 falls back to 0.
    QTest::addColumn<QVariant>("kep");
    QTest::addColumn<int>("selected");
    QTest::newRow("new row") << QVariant() << 0;
    QTest::newRow("logo 12") << QVariant(12) << 12;
    QTest::newRow("last logo") << QVariant(42) << 42;
    QTest::newRow("empty kep") << QVariant(QMetaType(QMetaType::Int)) << 0;
    QTest::newRow("outside the set") << QVariant(99) << 0;
}

void TestEditDialogs::brandSelectsStoredLogo()
{
    QFETCH(QVariant, kep);
    QFETCH(int, selected);
    const DialogCase &c = Dialogs()["marka"];
    Opened o;
    // Tests isValid(), not isNull(): the null Int is a valid QVariant and must go the other way,
    // into a stored row.
    if (!kep.isValid()) {
        o = openDialog(c);
    } else {
        // A stored brand; a null kep is what an empty field reads as.
        Database::Exec(Database::Default(), "INSERT INTO marka (marka_nev, kep) VALUES ('Stored', :kep);",
                       {{QStringLiteral("kep"), kep}});
        // Opened after the INSERT, which went past the table object, so that the new brand is
        // among its rows.
        o.table = std::make_unique<DbTable>("marka");
        o.table->open();
        o.row = o.table->locate("marka_nev", "Stored", DbTable::Match::Exact);
        QVERIFY(o.row >= 0);
        o.dialog = c.make(o.table.get(), o.row);
    }
    auto *picker = o.dialog->findChild<LogoPicker *>("cbKep");
    QVERIFY(picker);
    // The entry's index is the logo number itself; no mapping lies between the two.
    QCOMPARE(picker->currentIndex(), selected);
}

void TestEditDialogs::brandStoresPickedLogo()
{
    Opened o = openDialog(Dialogs()["marka"]);
    QDialog *dlg = o.dialog.get();
    QVERIFY(showActive(dlg));
    QTest::keyClicks(dlg->findChild<QLineEdit *>("edmarka_nev"), "Picked");
    auto *picker = dlg->findChild<LogoPicker *>("cbKep");
    picker->setFocus();
    QTRY_VERIFY(picker->hasFocus());
    // A new brand starts on logo 0, so seven steps down select number 7, which is also the value
    // expected in kep.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(picker, Qt::Key_Down);
    QCOMPARE(picker->currentIndex(), 7);
    QTest::mouseClick(dlg->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    QTRY_COMPARE(dlg->result(), int(QDialog::Accepted));
    const QVariantMap row = ReadRow("marka", o.table->lastInsertKey());
    QCOMPARE(row.value("marka_nev").toString(), QStringLiteral("Picked"));
    QCOMPARE(row.value("kep").toInt(), 7);
}

void TestEditDialogs::logoPickerEntries()
{
    LogoPicker picker;
    // Logos 0 to 42, where 0 is what a new brand gets.
    QCOMPARE(picker.count(), 43);
    QCOMPARE(picker.iconSize(), QSize(48, 48));
    for (int i = 0; i < picker.count(); ++i) {
        // An entry is its picture alone: a text would be drawn beside the logo or widen the list.
        QVERIFY(picker.itemText(i).isEmpty());
        QVERIFY(!picker.itemIcon(i).isNull());
    }
    QStyleOptionViewItem option;
    option.initFrom(&picker);
    const QSize hint = picker.itemDelegate()->sizeHint(option, picker.model()->index(0, 0));
    QCOMPARE(hint.height(), 48);
    // The strip of 5 pixels left of the logo plus its 48 pixels: at least 53.
    QVERIFY(hint.width() >= 5 + 48);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    // Asks the list itself, once it is set up by showing the picker, whether it uses the
    // delegate's height and not its own default.
    QCOMPARE(picker.view()->sizeHintForRow(0), 48);
}

void TestEditDialogs::logoPickerDrawing_data()
{
    QTest::addColumn<bool>("selected");
    QTest::newRow("selected") << true;
    QTest::newRow("not selected") << false;
}

// Calls the delegate's paint() directly on an image, so the drawing can be compared pixel by pixel
// without a window or a style around it.
void TestEditDialogs::logoPickerDrawing()
{
    QFETCH(bool, selected);
    LogoPicker picker;
    QPalette palette;
    // Colours chosen to differ clearly from each other and from the black the image is filled
    // with, so a wrong or missing background cannot pass for the right one.
    palette.setColor(QPalette::Highlight, QColor(10, 20, 200));
    palette.setColor(QPalette::Base, QColor(250, 250, 240));
    const QColor background = selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base);

    QImage image(120, 48, QImage::Format_RGB32);
    // Any spot the delegate leaves unpainted stays black and fails the background check.
    image.fill(Qt::black);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.palette = palette;
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        picker.itemDelegate()->paint(&painter, option, picker.model()->index(3, 0));
    }
    // The strip left of the logo and the area right of it show the background.
    for (int y = 0; y < 48; ++y) {
        // First and last column of the strip (0 and 4), the first column after the logo (5 + 48 =
        // 53) and the last of the image (119).
        for (int x : {0, 4, 5 + 48, 119})
            QCOMPARE(image.pixelColor(x, y), background);
    }
    // The logo of the entry's number is drawn from x = 5.
    QImage logo(48, 48, QImage::Format_RGB32);
    // The same background lies under the reference logo, so half-transparent edge pixels blend to
    // the same colour in both images.
    logo.fill(background);
    {
        QPainter painter(&logo);
        painter.drawPixmap(0, 0, BrandLogo(3, 48));
    }
    QCOMPARE(image.copy(5, 0, 48, 48), logo);
    // Counts the pixels that differ from the background. An empty logo would equal an empty
    // drawing above, so more than 100 of the 2304 pixels must really show something.
    int drawn = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x)
            drawn += logo.pixelColor(x, y) != background;
    }
    QVERIFY(drawn > 100);
}

// ---- operator dialog --------------------------------------------------------

void TestEditDialogs::lookupTown_data()
{
    // Only a whole postcode finds a town: neither the shortened 902 nor the lengthened 90211 may
    // match 9021. In the last row the quotes must count as part of the postcode and not as SQL.
    QTest::addColumn<QString>("postcode");
    QTest::addColumn<QString>("town");
    QTest::newRow("known") << "9021" << QStringLiteral("Győr");
    QTest::newRow("another") << "9400" << QStringLiteral("Sopron");
    QTest::newRow("partial") << "902" << "";
    QTest::newRow("longer") << "90211" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("quote") << "9021' OR '1'='1" << "";
}

void TestEditDialogs::lookupTown()
{
    QFETCH(QString, postcode);
    QFETCH(QString, town);
    // Calls the lookup directly; no match has to give an empty text, which the dialog takes as
    // nothing to fill in.
    QCOMPARE(LookupTown(Database::Default(), postcode), town);
}

void TestEditDialogs::postcodeFillsEmptyTownOnly()
{
    Opened o = openDialog(Dialogs()["ugyfel"]);
    QDialog *dlg = o.dialog.get();
    QVERIFY(showActive(dlg));
    auto *irsz = dlg->findChild<QLineEdit *>("edcim_irsz");
    auto *varos = dlg->findChild<QLineEdit *>("edcim_varos");

    irsz->setFocus();
    QTRY_VERIFY(irsz->hasFocus());
    QTest::keyClicks(irsz, "9021");
    // The complete postcode is in the box and the town is still empty: the lookup waits until the
    // box is left.
    QVERIFY(varos->text().isEmpty());
    // Enter leaves the box like Tab, and the town must be filled by the time the focus has arrived
    // in it.
    QTest::keyClick(irsz, Qt::Key_Return);
    QCOMPARE(FocusName(), QStringLiteral("edcim_varos"));
    QCOMPARE(varos->text(), QStringLiteral("Győr"));

    // Another postcode does not overwrite the town.
    irsz->setFocus();
    QTRY_VERIFY(irsz->hasFocus());
    irsz->selectAll();
    // 9400 belongs to Sopron, so an overwritten town would show in the check below.
    QTest::keyClicks(irsz, "9400");
    QTest::keyClick(irsz, Qt::Key_Tab);
    QTRY_VERIFY(!irsz->hasFocus());
    QCOMPARE(varos->text(), QStringLiteral("Győr"));

    QTest::mouseClick(dlg->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    QTRY_COMPARE(dlg->result(), int(QDialog::Accepted));
    const QVariantMap row = ReadRow("ugyfel", o.table->lastInsertKey());
    // The new postcode is stored beside the town kept from the first one: the dialog does not
    // force the two to agree.
    QCOMPARE(row.value("cim_irsz").toString(), QStringLiteral("9400"));
    QCOMPARE(row.value("cim_varos").toString(), QStringLiteral("Győr"));
    QVERIFY(m_bed->messages.records.isEmpty());
    QVERIFY(m_bed->errors.isEmpty());
}

// An unknown postcode is no error: the town stays empty, the focus may move on, and no message
// appears.
void TestEditDialogs::postcodeUnknownLeavesTownEmpty()
{
    Opened o = openDialog(Dialogs()["ugyfel"]);
    QDialog *dlg = o.dialog.get();
    QVERIFY(showActive(dlg));
    auto *irsz = dlg->findChild<QLineEdit *>("edcim_irsz");
    irsz->setFocus();
    QTRY_VERIFY(irsz->hasFocus());
    QTest::keyClicks(irsz, "902");
    QTest::keyClick(irsz, Qt::Key_Tab);
    QTRY_VERIFY(!irsz->hasFocus());
    QVERIFY(dlg->findChild<QLineEdit *>("edcim_varos")->text().isEmpty());
    QVERIFY(m_bed->messages.records.isEmpty());
    QVERIFY(m_bed->errors.isEmpty());
}

void TestEditDialogs::mailButton_data()
{
    // The second column lists the links expected at the desktop; an empty address must give an
    // empty list, not a bare "mailto:".
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("address") << "kovacs@pelda.hu" << QStringList{"mailto:kovacs@pelda.hu"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestEditDialogs::mailButton()
{
    QFETCH(QString, address);
    QFETCH(QStringList, opened);
    MailRecorder recorder;
    // Takes the place of the system's mail program for mailto links, so the test can read the link
    // and no mail window opens.
    QDesktopServices::setUrlHandler("mailto", &recorder, "open");
    Opened o = openDialog(Dialogs()["ugyfel"]);
    QVERIFY(showActive(o.dialog.get()));
    QTest::keyClicks(o.dialog->findChild<QLineEdit *>("edemil"), address);
    // Clicked without saving first, so the link has to be made from the text in the box.
    QTest::mouseClick(o.dialog->findChild<QToolButton *>("btnEmil"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("mailto");
    QStringList urls;
    for (const QUrl &url : std::as_const(recorder.urls))
        urls.append(url.toString());
    QCOMPARE(urls, opened);
    // Starting a mail is a side step: the dialog must stay open for further editing.
    QVERIFY(o.dialog->isVisible());
}

// Provides main() with the QApplication that widgets need. The .moc file has to be included at the
// end because this source file itself declares classes with Q_OBJECT.
QTEST_MAIN(TestEditDialogs)
#include "tst_editdialogs.moc"
