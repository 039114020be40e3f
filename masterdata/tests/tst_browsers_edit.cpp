/*
 * Drives the master-data browsers through insert, edit, delete and pick, then checks the database,
 * the browser's table, the cursor, the status text and the messages shown. A test builds a
 * BrowserTestBed first, seeds rows, creates a browser, calls prepare with a start key and a pick
 * flag, makes it active and sends a key, click or action. Tests of row handling replace the
 * definition's edit dialog with a scripted one that logs what the browser passed in. The
 * realDialog tests fill in the dialogs that the browsers open by themselves.
 */
#include "FlottixResources.h"
#include "Tfrm_TorzsDolgozo.h"
#include "Tfrm_TorzsGkTipus.h"
#include "Tfrm_TorzsKotelezo.h"
#include "Tfrm_TorzsMarka.h"
#include "Tfrm_TorzsMuvelet.h"
#include "Tfrm_TorzsSzerviz.h"
#include "Tfrm_TorzsUzemanyag.h"
#include "Tfrm_UgyfelValaszt.h"
#include "tst_browsers_support.h"

#include <QAction>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Maps the class name in a data row to that browser's definition. Names without a branch here fall
// through to the operator browser, so a newly tested browser needs a branch of its own.
BrowserDef SpecOf(const QString &className)
{
    if (className == "Tfrm_TorzsDolgozo")
        return Tfrm_TorzsDolgozo::Def();
    if (className == "Tfrm_TorzsMarka")
        return Tfrm_TorzsMarka::Def();
    if (className == "Tfrm_TorzsMuvelet")
        return Tfrm_TorzsMuvelet::Def();
    if (className == "Tfrm_TorzsSzerviz")
        return Tfrm_TorzsSzerviz::Def();
    if (className == "Tfrm_TorzsUzemanyag")
        return Tfrm_TorzsUzemanyag::Def();
    if (className == "Tfrm_TorzsKotelezo")
        return Tfrm_TorzsKotelezo::Def();
    if (className == "Tfrm_TorzsGkTipus")
        return Tfrm_TorzsGkTipus::Def();
    return Tfrm_UgyfelValaszt::Def();
}

// An edit dialog that stands in for the real ones: once shown it runs its script,
// which edits the row through the browser's table and ends the dialog.
class ScriptedDialog : public QDialog
{
public:
    using Script = std::function<void(ScriptedDialog &)>;
    // The table is borrowed from the browser and must outlive the dialog; the script is taken by
    // value and moved in, so the dialog keeps its own copy.
    ScriptedDialog(DbTable *table, int row, QWidget *parent, Script script)
        : QDialog(parent), m_table(table), m_row(row), m_script(std::move(script))
    {
    }
    DbTable *table() const { return m_table; }
    int row() const { return m_row; }

    // Sets the name, posts and confirms, as the real dialogs' OK does.
    void save(const QString &field, const QString &name)
    {
        // accept() is reached only after post() has succeeded. An exception turns into a rejected
        // dialog instead of escaping through Qt's event loop, from which the script is called.
        try {
            m_table->setValue(m_row, field, name);
            m_table->post();
            accept();
        } catch (const std::exception &) {
            reject();
        }
    }

protected:
    // The zero timer defers the script until the event loop runs again, so accept() or reject() is
    // not called while the dialog is still being shown. With the dialog as context object, the
    // call is dropped if the dialog is destroyed first.
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        QTimer::singleShot(0, this, [this] { m_script(*this); });
    }

private:
    DbTable *m_table;
    int m_row;
    Script m_script;
};

// What the browser handed its edit dialog.
struct DialogLog
{
    // Filled in two stages: created, row and rowsAtCreation when the browser asks for a dialog,
    // the rest when the script starts. A value still at -1 means that stage was never reached,
    // since real rows and counts start at 0.
    int created = 0;
    int row = -1;
    int rowsAtCreation = -1;  // rows of the table when the dialog was created
    int rowsAtShow = -1;
    // Keyed by field name. A null field is stored as an invalid QVariant, which is also what
    // value() returns for a field the table doesn't have, so both compare equal to QVariant().
    QVariantMap valuesAtShow;
};

// A browser of def whose edit dialog runs script.
std::unique_ptr<MasterBrowser> ScriptedBrowser(BrowserDef def, DialogLog &log,
                                               ScriptedDialog::Script script)
{
    // The log is captured by reference and so must be declared before the browser and outlive it,
    // while the script is copied into each dialog. Since def was passed by value, the caller's
    // definition keeps its own dialog factory.
    def.editDialog = [&log, script](DbTable *table, int row, QWidget *parent) {
        ++log.created;
        log.row = row;
        log.rowsAtCreation = table->rowCount();
        return std::make_unique<ScriptedDialog>(table, row, parent, [&log, script](ScriptedDialog &d) {
            log.rowsAtShow = d.table()->rowCount();
            // The record is read before the script runs, so the log holds what the browser put
            // into the row and not what the script changes.
            const QSqlRecord record = d.table()->record(d.row());
            for (int i = 0; i < record.count(); ++i)
                log.valuesAtShow.insert(record.fieldName(i),
                                        record.isNull(i) ? QVariant() : record.value(i));
            script(d);
        });
    };
    return std::make_unique<MasterBrowser>(std::move(def));
}

// Seeded out of name order on purpose of the checks below: the browser lists them as anna, Béla,
// Éva, Zoltán, ignoring case and placing accented letters by alphabet. Row numbers in the tests
// depend on that order, for instance Béla at row 1 gives the status "4: 2".
const QStringList Employees = {"Zoltán Kiss", "Béla Szabó", "anna Nagy", "Éva Kovács"};

// The tests count exactly four employees afterwards, so the table must be empty before. The phone
// "1" is the value that the cancelled edit must bring back.
void SeedEmployees(BrowserTestBed &bed)
{
    for (const QString &name : Employees)
        bed.insert("dolgozo", {{"dolgozo_nev", name}, {"telefon", "1"}});
}

}  // namespace

// Qt Test runs the private slots in declaration order and calls a _data slot first to supply the
// rows of the test with the same name. Tests that don't touch CanEditMasterData need it to be true
// at their start, because the browsers other than the operator one refuse changes without it.
class TestBrowsersEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void newRowSaved_data();
    void newRowSaved();
    void newRowCancelledLeavesNoRow();
    void editCancelledRestoresValues();
    void editSavedKeepsCursorOnRow();
    void editingEmptyTableInserts_data();
    void editingEmptyTableInserts();
    void withoutRightNothingChanges_data();
    void withoutRightNothingChanges();
    void operatorsNeedNoRight();
    void deleteAsks_data();
    void deleteAsks();
    void deleteInEmptyTableReportsError();

    void realDialogNewEmployee();
    void realDialogNewBrandGetsLogoZero();
    void realDialogCancelRestores();
    void realDialogOperatorWithoutRight();
};

void TestBrowsersEdit::initTestCase()
{
    InitFlottixResources();
}

void TestBrowsersEdit::newRowSaved_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("table");
    // True where the browser creates its dialog before it adds the new row, which shows in the row
    // count seen at creation.
    QTest::addColumn<bool>("dialogFirst");

    QTest::newRow("employees") << "Tfrm_TorzsDolgozo" << "dolgozo" << false;
    QTest::newRow("brands") << "Tfrm_TorzsMarka" << "marka" << false;
    QTest::newRow("operations") << "Tfrm_TorzsMuvelet" << "muvelet" << false;
    QTest::newRow("workshops") << "Tfrm_TorzsSzerviz" << "szerviz" << false;
    QTest::newRow("fuels") << "Tfrm_TorzsUzemanyag" << "benzin" << false;
    QTest::newRow("mandatory items") << "Tfrm_TorzsKotelezo" << "kotelezo" << false;
    QTest::newRow("vehicle types") << "Tfrm_TorzsGkTipus" << "jarmutip" << false;
    QTest::newRow("operators") << "Tfrm_UgyfelValaszt" << "ugyfel" << true;
}

// Insert adds a row through the edit dialog; the cursor lands on it.
void TestBrowsersEdit::newRowSaved()
{
    QFETCH(QString, className);
    QFETCH(QString, table);
    QFETCH(bool, dialogFirst);

    BrowserTestBed bed;
    const QString name = QStringLiteral("Kovács és Társa");
    const BrowserDef def = SpecOf(className);
    // Relies on each definition listing its name field as the first column.
    const QString nameField = def.columns.first().field;
    // The new name sorts between these two, so a cursor that just stays on the first or last row
    // would fail the test.
    bed.insert(table, {{nameField, "Aaa"}});
    bed.insert(table, {{nameField, "Zzz"}});
    // Counted rather than assumed to be 2, as the test bed can already hold rows in some tables,
    // such as the fuels.
    const int before = bed.count(table);

    DialogLog log;
    auto browser = ScriptedBrowser(def, log, [&](ScriptedDialog &d) { d.save(nameField, name); });
    browser->prepare(-1, false);
    QVERIFY(ShowActive(*browser));
    QTest::keyClick(browser->grid(), Qt::Key_Insert);

    QCOMPARE(log.created, 1);
    // The new row is appended, so its zero-based index equals the old count: with 2 rows before,
    // the dialog gets row 2 of 3. The operator browser passes the same index although the row
    // doesn't exist yet when its dialog is created.
    QCOMPARE(log.row, before);
    // The operator browser makes its dialog before the new row; the others after.
    QCOMPARE(log.rowsAtCreation, dialogFirst ? before : before + 1);
    QCOMPARE(log.rowsAtShow, before + 1);
    QCOMPARE(G().LastAction, def.objectName + ".aUj");
    QCOMPARE(bed.count(table), before + 1);
    QCOMPARE(CurrentName(*browser), name);
    QCOMPARE(browser->currentKey(), bed.keyOf(table, nameField, name));
    // The status text is the row count, then the cursor row counted from 1. If the new name is at
    // row 1 of 3, it reads "3: 2".
    QCOMPARE(browser->statusText(), QString("%1: %2").arg(before + 1).arg(browser->currentRow() + 1));
    // Only the brand browser gives the new row values of its own.
    QCOMPARE(log.valuesAtShow.value("kep"), className == "Tfrm_TorzsMarka" ? QVariant(0) : QVariant());
}

void TestBrowsersEdit::newRowCancelledLeavesNoRow()
{
    BrowserTestBed bed;
    SeedEmployees(bed);
    DialogLog log;
    auto browser = ScriptedBrowser(Tfrm_TorzsDolgozo::Def(), log, [](ScriptedDialog &d) {
        // Writes to the new row before rejecting, so the cancel has to discard both a changed
        // value and the row itself.
        d.table()->setValue(d.row(), "dolgozo_nev", "Senki");
        d.reject();
    });
    browser->prepare(bed.keyOf("dolgozo", "dolgozo_nev", "Béla Szabó"), false);
    QVERIFY(ShowActive(*browser));
    browser->findChild<QAction *>("aUj")->trigger();

    QCOMPARE(log.created, 1);
    // Four seeded rows plus the pending one; after the cancel both the database and the browser's
    // table are back at four.
    QCOMPARE(log.rowsAtShow, 5);
    QCOMPARE(bed.count("dolgozo"), 4);
    QCOMPARE(browser->table()->rowCount(), 4);
    QVERIFY(!browser->table()->isDirty());
    // The cursor returns to the row it was on before the insert, not to the first or last one.
    QCOMPARE(CurrentName(*browser), QStringLiteral("Béla Szabó"));
    QCOMPARE(browser->statusText(), QString("4: 2"));
}

void TestBrowsersEdit::editCancelledRestoresValues()
{
    BrowserTestBed bed;
    SeedEmployees(bed);
    DialogLog log;
    auto browser = ScriptedBrowser(Tfrm_TorzsDolgozo::Def(), log, [](ScriptedDialog &d) {
        d.table()->setValue(d.row(), "dolgozo_nev", "Más Név");
        // A second field is changed as well, so restoring just the name would not be enough.
        d.table()->setValue(d.row(), "telefon", "999");
        d.reject();
    });
    const int key = bed.keyOf("dolgozo", "dolgozo_nev", "anna Nagy");
    browser->prepare(key, false);
    QVERIFY(ShowActive(*browser));
    QTest::keyClick(browser->grid(), Qt::Key_F2);

    QCOMPARE(log.created, 1);
    // Proves the dialog was opened on the row chosen through prepare; the key field has the same
    // name as its table.
    QCOMPARE(log.valuesAtShow.value("dolgozo").toInt(), key);
    QCOMPARE(G().LastAction, QString("frm_TorzsDolgozo.aSzerkeszt"));
    QCOMPARE(CurrentName(*browser), QString("anna Nagy"));
    // The browser's table is checked apart from the database, since undoing the edit in one does
    // not prove it for the other.
    QCOMPARE(browser->table()->value(browser->currentRow(), "telefon").toString(), QString("1"));
    QCOMPARE(bed.valueOf("dolgozo", "dolgozo_nev", "dolgozo", key).toString(), QString("anna Nagy"));
    QCOMPARE(bed.count("dolgozo"), 4);
}

void TestBrowsersEdit::editSavedKeepsCursorOnRow()
{
    BrowserTestBed bed;
    SeedEmployees(bed);
    DialogLog log;
    auto browser = ScriptedBrowser(Tfrm_TorzsDolgozo::Def(), log,
                                   [](ScriptedDialog &d) { d.save("dolgozo_nev", "Zsuzsa Kiss"); });
    const int key = bed.keyOf("dolgozo", "dolgozo_nev", "anna Nagy");
    browser->prepare(key, false);
    QVERIFY(ShowActive(*browser));
    // "anna Nagy" sorts first despite the lower-case letter. The double-click below aims at row 0
    // and would edit another employee if this didn't hold.
    QCOMPARE(browser->currentRow(), 0);
    // A double-click edits when not picking.
    QTableView *grid = browser->grid();
    // visualRect gives viewport coordinates, which is why the click is sent to the viewport and
    // not to the grid itself.
    const QRect cell = grid->visualRect(browser->table()->index(0, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());

    QCOMPARE(log.created, 1);
    QCOMPARE(G().LastAction, QString("frm_TorzsDolgozo.aSzerkeszt"));
    QCOMPARE(bed.valueOf("dolgozo", "dolgozo_nev", "dolgozo", key).toString(), QString("Zsuzsa Kiss"));
    // The row moved to the end of the name order; the cursor went with it.
    QCOMPARE(browser->currentKey(), key);
    // Row 3 is the last of four, counted from 0; the status text shows it as 4.
    QCOMPARE(browser->currentRow(), 3);
    QCOMPARE(browser->statusText(), QString("4: 4"));
}

void TestBrowsersEdit::editingEmptyTableInserts_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QVariant>("kep");  // the new row's kep when the dialog shows

    // All three ways add a row to an empty table, but only the insert action fills in kep with 0.
    // Edit and double-click leave it null, so the dialog sees an invalid QVariant.
    QTest::newRow("Új sor") << "insert" << QVariant(0);
    QTest::newRow("Szerkeszt") << "edit" << QVariant();
    QTest::newRow("double-click") << "double" << QVariant();
}

void TestBrowsersEdit::editingEmptyTableInserts()
{
    QFETCH(QString, how);
    QFETCH(QVariant, kep);

    BrowserTestBed bed;
    // Empties the brands so that edit and double-click have no row to work on; the status "0: 0"
    // below confirms it.
    bed.clear("marka");
    DialogLog log;
    auto browser = ScriptedBrowser(Tfrm_TorzsMarka::Def(), log,
                                   [](ScriptedDialog &d) { d.save("marka_nev", "Trabant"); });
    browser->prepare(-1, false);
    QVERIFY(ShowActive(*browser));
    QCOMPARE(browser->statusText(), QString("0: 0"));
    if (how == "insert")
        QTest::keyClick(browser->grid(), Qt::Key_Insert);
    else if (how == "edit")
        QTest::keyClick(browser->grid(), Qt::Key_F2);
    else
        QTest::mouseDClick(browser->grid()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));

    QCOMPARE(log.created, 1);
    // The first row of a table that was empty, so its index is 0 while the dialog already sees one
    // row.
    QCOMPARE(log.row, 0);
    QCOMPARE(log.rowsAtShow, 1);
    QCOMPARE(log.valuesAtShow.value("kep"), kep);
    QCOMPARE(bed.count("marka"), 1);
    QCOMPARE(CurrentName(*browser), QString("Trabant"));
    QCOMPARE(browser->statusText(), QString("1: 1"));
}

void TestBrowsersEdit::withoutRightNothingChanges_data()
{
    QTest::addColumn<int>("key");
    // Key and modifiers travel as plain integers and are cast back to the Qt types when the key is
    // sent.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("action");

    QTest::newRow("Insert") << int(Qt::Key_Insert) << int(Qt::NoModifier) << "aUj";
    QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier) << "aSzerkeszt";
    QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete) << int(Qt::ControlModifier) << "aTorol";
}

void TestBrowsersEdit::withoutRightNothingChanges()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, action);

    BrowserTestBed bed;
    SeedEmployees(bed);
    G().CanEditMasterData = false;
    bed.messages.answer = true;  // a question would be answered yes
    DialogLog log;
    // The script would save if a dialog were opened, so a missing right check would show up as a
    // changed row as well as in the log.
    auto browser = ScriptedBrowser(Tfrm_TorzsDolgozo::Def(), log,
                                   [](ScriptedDialog &d) { d.save("dolgozo_nev", "Nem lehet"); });
    const int current = bed.keyOf("dolgozo", "dolgozo_nev", "Éva Kovács");
    // Opened for picking, so that Return at the end of the test chooses a row instead of editing.
    browser->prepare(current, true);
    QVERIFY(ShowActive(*browser));
    QTest::keyClick(browser->grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // Exactly one message: for Ctrl+Delete this also proves that the refusal comes instead of the
    // delete question, not after it.
    QCOMPARE(bed.messages.texts(), QStringList{QStringLiteral("Nincs jogosultság a művelethez.")});
    QCOMPARE(bed.messages.records.first().caption, QString("Hiba"));
    // The action is recorded even though it was refused.
    QCOMPARE(G().LastAction, "frm_TorzsDolgozo." + action);
    QCOMPARE(log.created, 0);
    QCOMPARE(bed.count("dolgozo"), 4);
    QVERIFY(!browser->table()->isDirty());
    QCOMPARE(browser->currentKey(), current);

    // Picking needs no right.
    QTest::keyClick(browser->grid(), Qt::Key_Return);
    // Polls with a timeout, because the browser may hide only after further events have been
    // processed.
    QTRY_VERIFY(!browser->isVisible());
    QCOMPARE(browser->resultKey(), current);
}

void TestBrowsersEdit::operatorsNeedNoRight()
{
    BrowserTestBed bed;
    G().CanEditMasterData = false;
    bed.messages.answer = true;
    DialogLog log;
    auto browser = ScriptedBrowser(Tfrm_UgyfelValaszt::Def(), log,
                                   [](ScriptedDialog &d) { d.save("ugyfel_nev", "Flotta Kft."); });
    browser->prepare(-1, false);
    QVERIFY(ShowActive(*browser));
    QTest::keyClick(browser->grid(), Qt::Key_Insert);
    QCOMPARE(bed.count("ugyfel"), 1);
    QCOMPARE(CurrentName(*browser), QString("Flotta Kft."));
    // The edit dialog took the focus, so the browser is made active again before the next key is
    // sent.
    QVERIFY(ShowActive(*browser));
    QTest::keyClick(browser->grid(), Qt::Key_F2);
    // One dialog for the insert and one for the edit; the delete afterwards opens none.
    QCOMPARE(log.created, 2);
    QVERIFY(ShowActive(*browser));
    QTest::keyClick(browser->grid(), Qt::Key_Delete, Qt::ControlModifier);
    // The delete question is the sole message of the whole test, so none of the three actions was
    // refused for lack of the right.
    QCOMPARE(bed.messages.texts(), QStringList{QStringLiteral("Valóban töröljem a sort?")});
    QCOMPARE(bed.count("ugyfel"), 0);
    QCOMPARE(G().LastAction, QString("frm_UgyfelValaszt.aTorol"));
}

void TestBrowsersEdit::deleteAsks_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QString>("currentName");

    QTest::newRow("no") << false << QStringList{"anna Nagy", "Béla Szabó", "Éva Kovács", "Zoltán Kiss"}
                        << "Béla Szabó";
    // After Béla at row 1 is deleted, Éva moves up into row 1 and becomes current. The cursor row
    // stays the same in both cases, so the status ends in 2 either way: "4: 2" or "3: 2".
    QTest::newRow("yes") << true << QStringList{"anna Nagy", "Éva Kovács", "Zoltán Kiss"}
                         << "Éva Kovács";
}

void TestBrowsersEdit::deleteAsks()
{
    QFETCH(bool, answer);
    QFETCH(QStringList, remaining);
    QFETCH(QString, currentName);

    BrowserTestBed bed;
    SeedEmployees(bed);
    bed.messages.answer = answer;
    // The browser is used with its own definition, as deleting involves no edit dialog.
    Tfrm_TorzsDolgozo browser;
    browser.prepare(bed.keyOf("dolgozo", "dolgozo_nev", "Béla Szabó"), false);
    QVERIFY(ShowActive(browser));
    QTest::keyClick(browser.grid(), Qt::Key_Delete, Qt::ControlModifier);

    QCOMPARE(bed.messages.records.size(), 1);
    QCOMPARE(bed.messages.records.first().text, QStringLiteral("Valóban töröljem a sort?"));
    QCOMPARE(bed.messages.records.first().caption, QStringLiteral("Megerősítés"));
    QCOMPARE(bed.messages.records.first().icon, QMessageBox::Question);
    QVERIFY(bed.messages.records.first().question);
    QCOMPARE(G().LastAction, QString("frm_TorzsDolgozo.aTorol"));
    QCOMPARE(GridNames(browser), remaining);
    QCOMPARE(bed.count("dolgozo"), remaining.size());
    QCOMPARE(CurrentName(browser), currentName);
    QCOMPARE(browser.statusText(), QString("%1: 2").arg(remaining.size()));
    // Errors are collected apart from the messages, so a delete that failed after the question
    // would show up here.
    QVERIFY(bed.errors.isEmpty());
}

void TestBrowsersEdit::deleteInEmptyTableReportsError()
{
    BrowserTestBed bed;
    bed.messages.answer = true;
    Tfrm_TorzsSzerviz browser;
    browser.prepare(-1, false);
    QVERIFY(ShowActive(browser));
    // The question is asked even though there is no row. Once confirmed, the delete fails, and the
    // failure is reported as an error prefixed with form and action name while the browser stays
    // open.
    browser.findChild<QAction *>("aTorol")->trigger();
    QCOMPARE(bed.messages.texts(), QStringList{QStringLiteral("Valóban töröljem a sort?")});
    QCOMPARE(bed.errors.size(), 1);
    QVERIFY2(bed.errors.first().startsWith("frm_TorzsSzerviz.aTorol-"), qPrintable(bed.errors.first()));
    QCOMPARE(bed.count("szerviz"), 0);
    QCOMPARE(browser.statusText(), QString("0: 0"));
    QVERIFY(browser.isVisible());
}

// ---------------------------------------------------------------------------
// With the real edit dialogs.

void TestBrowsersEdit::realDialogNewEmployee()
{
    BrowserTestBed bed;
    SeedEmployees(bed);
    Tfrm_TorzsDolgozo browser;
    browser.prepare(-1, false);
    QVERIFY(ShowActive(browser));
    QString caption;
    // Must be set up before the key is sent: the key click doesn't return until the modal dialog
    // has closed, so the dialog can only be operated from this callback.
    WhenModal([&](QWidget *dialog) {
        caption = dialog->windowTitle();
        // The input widgets are found by object name, "ed" followed by the field name. Renaming
        // one in the dialog makes findChild return null here.
        dialog->findChild<QLineEdit *>("eddolgozo_nev")->setText("Bori Kelemen");
        dialog->findChild<QLineEdit *>("edtelefon")->setText("06 1 555");
        dialog->findChild<QPushButton *>("btnOK")->click();
    });
    QTest::keyClick(browser.grid(), Qt::Key_Insert);
    // Checked out here and not in the callback, where a failing QCOMPARE would return from the
    // lambda only and leave the dialog open.
    QCOMPARE(caption, QStringLiteral("Dolgozó szerkesztés"));
    QCOMPARE(bed.count("dolgozo"), 5);
    QCOMPARE(CurrentName(browser), QString("Bori Kelemen"));
    const int key = bed.keyOf("dolgozo", "dolgozo_nev", "Bori Kelemen");
    QCOMPARE(browser.currentKey(), key);
    QCOMPARE(bed.valueOf("dolgozo", "telefon", "dolgozo", key).toString(), QString("06 1 555"));
    QVERIFY(bed.messages.records.isEmpty());
}

void TestBrowsersEdit::realDialogNewBrandGetsLogoZero()
{
    BrowserTestBed bed;
    Tfrm_TorzsMarka browser;
    browser.prepare(-1, true);
    QVERIFY(ShowActive(browser));
    WhenModal([&](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("edmarka_nev")->setText("Wartburg");
        dialog->findChild<QPushButton *>("btnOK")->click();
    });
    browser.findChild<QAction *>("aUj")->trigger();
    const int key = bed.keyOf("marka", "marka_nev", "Wartburg");
    QVERIFY(key > 0);
    // The script never touched kep, so the 0 set by the browser must have survived the real
    // dialog's save.
    QCOMPARE(bed.valueOf("marka", "kep", "marka", key), QVariant(0));
    QCOMPARE(browser.currentKey(), key);
    // Picking the new brand right away.
    QVERIFY(ShowActive(browser));
    QTest::keyClick(browser.grid(), Qt::Key_Return);
    QTRY_VERIFY(!browser.isVisible());
    QCOMPARE(browser.resultKey(), key);
}

void TestBrowsersEdit::realDialogCancelRestores()
{
    BrowserTestBed bed;
    Tfrm_TorzsUzemanyag browser;
    // Gázolaj is not inserted here; the test relies on the test bed providing it among the fuels.
    const int key = bed.keyOf("benzin", "benzin_nev", QStringLiteral("Gázolaj"));
    browser.prepare(key, false);
    QVERIFY(ShowActive(browser));
    WhenModal([&](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("edbenzin_nev")->setText("Dízel");
        dialog->findChild<QPushButton *>("btnMegsem")->click();
    });
    QTest::keyClick(browser.grid(), Qt::Key_F2);
    QCOMPARE(CurrentName(browser), QStringLiteral("Gázolaj"));
    QCOMPARE(browser.currentKey(), key);
    QCOMPARE(bed.valueOf("benzin", "benzin_nev", "benzin", key).toString(), QStringLiteral("Gázolaj"));
    // The typed text must leave no pending change behind, or a later post could still write it.
    QVERIFY(!browser.table()->isDirty());
}

void TestBrowsersEdit::realDialogOperatorWithoutRight()
{
    BrowserTestBed bed;
    G().CanEditMasterData = false;
    // An operator that is already present, so the final count of 2 and the current key tell the
    // new row from the old one.
    bed.insert("ugyfel", {{"ugyfel_nev", "Meglévő Bt."}});
    Tfrm_UgyfelValaszt browser;
    browser.prepare(-1, true);
    QVERIFY(ShowActive(browser));
    QString caption;
    WhenModal([&](QWidget *dialog) {
        caption = dialog->windowTitle();
        dialog->findChild<QLineEdit *>("edugyfel_nev")->setText("Autó Kft.");
        dialog->findChild<QLineEdit *>("edcim_varos")->setText("Pécs");
        dialog->findChild<QPushButton *>("btnOK")->click();
    });
    QTest::keyClick(browser.grid(), Qt::Key_Insert);
    QCOMPARE(caption, QStringLiteral("Üzembentartó adatok szerkesztése"));
    // Neither a refusal nor an error was shown, although the right was taken away above.
    QVERIFY(bed.messages.records.isEmpty());
    const int key = bed.keyOf("ugyfel", "ugyfel_nev", "Autó Kft.");
    QVERIFY(key > 0);
    QCOMPARE(bed.valueOf("ugyfel", "cim_varos", "ugyfel", key).toString(), QStringLiteral("Pécs"));
    QCOMPARE(bed.count("ugyfel"), 2);
    QCOMPARE(browser.currentKey(), key);
    QVERIFY(ShowActive(browser));
    QTest::keyClick(browser.grid(), Qt::Key_Return);
    QTRY_VERIFY(!browser.isVisible());
    QCOMPARE(browser.resultKey(), key);
}

// The class with Q_OBJECT is declared in a .cpp, so the generated .moc has to be included at the
// end, after the class definition, for the test to link.
QTEST_MAIN(TestBrowsersEdit)
#include "tst_browsers_edit.moc"
