/*
 * Checks how CreateActions turns a table of rows into QActions on a window, and how AddActions
 * shows them in a tool bar or menu. Each test builds a throwaway window, creates actions on it,
 * triggers them and then looks at the action's properties, at G().LastAction or at the errors
 * gathered by the test bed. The bed is set up again for every run, because the recorded action and
 * the error list are shared state outside the window.
 */
#include "ActionTable.h"

#include "ErrorSink.h"
#include "Globals.h"
#include "TestBed.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QWidget>

#include <memory>
#include <stdexcept>

class TestActionTable : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void propertiesFromTable_data();
    void propertiesFromTable();
    void triggerRecordsAndRunsHandler();
    void throwingHandlerIsReported();
    void noHandlerIsPresentAndDisabled();
    void separatorsAndSlots();
    void lastActionUsesCurrentWindowName();

private:
    std::unique_ptr<TestBed> m_bed;
};

// Qt Test calls this before each test function and each data row. noHandlerIsPresentAndDisabled
// expects an empty LastAction without clearing it, so it depends on the state a run starts with.
void TestActionTable::init()
{
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase);
}

void TestActionTable::cleanup()
{
    // Destroys the old bed before init builds the next one; the assignment in init alone would
    // construct the new bed while the old one still existed.
    m_bed.reset();
}

void TestActionTable::propertiesFromTable_data()
{
    QTest::addColumn<QString>("hint");
    // Carried as a plain int and cast back to ActionTips in the test.
    QTest::addColumn<int>("tips");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<QString>("toolTip");
    // Qt's own tool tip leaves out the trailing dots of the caption.
    QTest::newRow("hint-only, no hint") << QString() << int(ActionTips::HintOnly) << QString() << "Lejáró";
    // With a hint, both modes give the same two tips; they differ only when the hint is missing.
    QTest::newRow("hint-only, hint") << "Lejáró tételek" << int(ActionTips::HintOnly) << "Lejáró tételek"
                                     << "Lejáró tételek";
    QTest::newRow("hint or caption, no hint") << QString() << int(ActionTips::HintOrCaption) << "Lejáró..."
                                              << "Lejáró...";
    QTest::newRow("hint or caption, hint") << "Lejáró tételek" << int(ActionTips::HintOrCaption)
                                           << "Lejáró tételek" << "Lejáró tételek";
}

void TestActionTable::propertiesFromTable()
{
    QFETCH(QString, hint);
    QFETCH(int, tips);
    QFETCH(QString, statusTip);
    QFETCH(QString, toolTip);
    QWidget window;
    window.setObjectName("frm_Proba");
    QAction *lejaro = nullptr;
    const QList<QAction *> created = CreateActions(
        &window,
        {{&lejaro, "aLejaro", "Lejáró...", {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, hint,
          nullptr, [] {}}},
        Qt::WidgetWithChildrenShortcut, ActionTips(tips));
    QCOMPARE(created, QList<QAction *>{lejaro});
    QVERIFY(lejaro);
    // The window owns the action, so it is deleted with the window at the end of the test.
    QCOMPARE(lejaro->parent(), &window);
    QVERIFY(window.actions().contains(lejaro));
    QCOMPARE(window.findChild<QAction *>("aLejaro"), lejaro);
    QCOMPARE(lejaro->text(), QString("Lejáró..."));
    QCOMPARE(lejaro->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}));
    // The first sequence in the row is the primary one, here Return and not Enter.
    QCOMPARE(lejaro->shortcut(), QKeySequence(Qt::Key_Return));
    QCOMPARE(lejaro->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    QCOMPARE(lejaro->statusTip(), statusTip);
    QCOMPARE(lejaro->toolTip(), toolTip);
    // This row passes nullptr just before the handler, and the action has no icon.
    QVERIFY(lejaro->icon().isNull());
    QVERIFY(lejaro->isEnabled());
}

void TestActionTable::triggerRecordsAndRunsHandler()
{
    QWidget window;
    window.setObjectName("frm_Proba");
    QAction *uj = nullptr;
    QAction *torol = nullptr;
    QStringList ran;
    // The first handler stores LastAction as it stands while the handler runs, which proves the
    // order; the second stores a fixed word, so its own record is checked afterwards.
    CreateActions(&window, {
                               {&uj, "aUj", "Új", {}, {}, "uj", [&] { ran << G().LastAction; }},
                               {&torol, "aTorol", "Töröl", {}, {}, "torol", [&] { ran << "torol"; }},
                           });
    // The table call names no shortcut context, so this is the default.
    QCOMPARE(uj->shortcutContext(), Qt::WindowShortcut);
    uj->trigger();
    // The last action is recorded before the handler runs.
    QCOMPARE(ran, QStringList{"frm_Proba.aUj"});
    torol->trigger();
    QCOMPARE(ran, (QStringList{"frm_Proba.aUj", "torol"}));
    QCOMPARE(G().LastAction, QString("frm_Proba.aTorol"));
    QVERIFY(m_bed->errors.isEmpty());
}

void TestActionTable::throwingHandlerIsReported()
{
    QWidget window;
    window.setObjectName("frm_Proba");
    QAction *hibas = nullptr;
    CreateActions(&window, {{&hibas, "aHibas", "Hibás", {}, {}, nullptr, [] {
                                 throw std::runtime_error("nem sikerült");
                             }}});
    // No exception leaves the trigger; the error goes to the program's handler with
    // the action that ran.
    hibas->trigger();
    // The entry is window name, dot, action name, hyphen and the exception's text.
    QCOMPARE(m_bed->errors, QStringList{"frm_Proba.aHibas-nem sikerült"});
}

void TestActionTable::noHandlerIsPresentAndDisabled()
{
    QWidget window;
    window.setObjectName("frm_Proba");
    QAction *nyomtat = nullptr;
    CreateActions(&window, {{&nyomtat, "aNyomtat", "Nyomtat", {QKeySequence("Ctrl+P")}, {}, "nyomtat", nullptr}});
    QVERIFY(nyomtat);
    QCOMPARE(window.findChild<QAction *>("aNyomtat"), nyomtat);
    QCOMPARE(nyomtat->text(), QString("Nyomtat"));
    QCOMPARE(nyomtat->shortcut(), QKeySequence("Ctrl+P"));
    QVERIFY(!nyomtat->isEnabled());
    // Triggered once while disabled and once after enabling, so the second attempt shows that the
    // missing handler alone is enough to leave LastAction untouched.
    nyomtat->trigger();
    QVERIFY(G().LastAction.isEmpty());
    // Enabled later by its window it still runs nothing and records nothing.
    nyomtat->setEnabled(true);
    nyomtat->trigger();
    QVERIFY(G().LastAction.isEmpty());
}

void TestActionTable::separatorsAndSlots()
{
    QWidget window;
    window.setObjectName("frm_Proba");
    QAction *elso = nullptr;
    const QList<QAction *> created = CreateActions(&window, {
                                                                {&elso, "aElso", "Első", {}, {}, nullptr, [] {}},
                                                                ActionSeparator(),
                                                                {nullptr, "aMasodik", "Második", {}, {}, nullptr, [] {}},
                                                            });
    QCOMPARE(created.size(), 3);
    QCOMPARE(created.at(0), elso);
    // A separator keeps its place in the returned list as a null pointer, so positions match the
    // table rows; code that walks the list must expect nulls. The window itself gets only the two
    // real actions.
    QCOMPARE(created.at(1), nullptr);
    // A row without a pointer to fill still creates its action, reachable through the list or by
    // object name.
    QCOMPARE(created.at(2), window.findChild<QAction *>("aMasodik"));
    QCOMPARE(window.actions().size(), 2);

    // The casts give both elements the one type a braced list needs. The window is the parent of
    // both targets and deletes them.
    for (QWidget *target : {static_cast<QWidget *>(new QToolBar(&window)), static_cast<QWidget *>(new QMenu(&window))}) {
        AddActions(target, created);
        const QList<QAction *> shown = target->actions();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0), elso);
        // The null entry has become a real separator action, created for the target.
        QVERIFY(shown.at(1)->isSeparator());
        QCOMPARE(shown.at(2), created.at(2));
    }
}

void TestActionTable::lastActionUsesCurrentWindowName()
{
    QWidget window;
    QAction *uj = nullptr;
    CreateActions(&window, {{&uj, "aUj", "Új", {}, {}, nullptr, [] {}}});
    // Named only after the actions exist, so the expected text can come out right only if the name
    // is read at trigger time.
    window.setObjectName("frm_Kesobb");
    uj->trigger();
    QCOMPARE(G().LastAction, QString("frm_Kesobb.aUj"));
}

// Supplies main() with the application object that widgets need. The class is declared in a source
// file, so its moc output has to be included below it.
QTEST_MAIN(TestActionTable)
#include "tst_actiontable.moc"
