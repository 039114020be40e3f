/*
 * Drives the real login and user maintenance dialogs through Qt Test and checks what they leave in
 * the felhasznalo table, in the recorded messages and in the rights held by G(). A test usually
 * puts rows in with addUser, finds widgets by object name, clicks or types, and reads the result
 * back with storedHash, userCount or CheckCredentials. A modal dialog blocks the call that opens
 * it, so its answer has to be set up with WhenModalOf or AnswerInput before that call. Data and
 * state do not pass between tests: init builds a new TestBed with its own database connection and
 * cleanup drops both.
 */
#include "ShellTestSupport.h"

#include "core/Database.h"
#include "core/DbTable.h"
#include "GridUtils.h"
#include "InputMasked.h"
#include "core/PasswordHash.h"
#include "RightsDelegate.h"
#include "Tfrm_Felhasznalo.h"
#include "Tfrm_FelhasznaloSzerkeszt.h"
#include "Tfrm_Login.h"
#include "Users.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <cmath>
#include <functional>

namespace {

// Answers the next modal dialog of type T as soon as it is the active modal widget.
// The answer runs inside the dialog's own event loop.
template <typename T>
void WhenModalOf(std::function<void(T *)> answer)
{
    // The answer is captured by value because it runs after this function has returned, when the
    // caller has gone on to open the dialog. The type test lets modal widgets of other classes
    // pass by unanswered.
    WhenModalShown([](QWidget *modal) { return qobject_cast<T *>(modal) != nullptr; },
                   [answer](QWidget *modal) { answer(qobject_cast<T *>(modal)); });
}

// Types into an InputMasked dialog and confirms or cancels it; records its caption.
void AnswerInput(QStringList &captions, const QString &text, bool confirm,
                 std::function<void()> next = nullptr)
{
    // text, confirm and next are copied into the answer, but captions is held by reference, so the
    // caller's list must live until the dialog has been answered or the waiting answer has been
    // stopped.
    WhenModalOf<InputMaskedDialog>([&captions, text, confirm, next](InputMaskedDialog *dialog) {
        // The caption is noted before the choice between OK and Mégsem, so a cancelled input
        // counts too; the tests read from the list which inputs opened and in what order.
        captions << dialog->windowTitle();
        dialog->findChild<QLineEdit *>("edText")->setText(text);
        // next has to run before the click. The click closes this input, and the code that opened
        // it may open the next one at once, so the answer for that one must already be waiting.
        if (next)
            next();
        // confirm picks the button, btnOK or btnMegsem; the text is typed in either case, so a
        // cancelled input also shows that typed text is dropped.
        dialog->findChild<QPushButton *>(confirm ? "btnOK" : "btnMegsem")->click();
    });
}

// Finds a widget or action at any depth below parent by type and object name; a right name with
// the wrong type gives null as well. The callers use the pointer straight away, so the warning is
// what names the missing child in the test log.
template <typename T>
T *Child(QWidget *parent, const char *name)
{
    T *child = parent->findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qWarning("no child %s", name);
    return child;
}

}  // namespace

// Users, passwords, the login dialog and the users dialogs on a real database.
class TestUsers : public QObject
{
    Q_OBJECT
public:
    explicit TestUsers(const QString &) {}

private slots:
    // Qt Test calls init and cleanup around each test function, and around each data row of a
    // function that has a _data slot, so rows of the same test do not see each other's users.
    void init();
    void cleanup();

    void hashIsSaltedArgon2id();
    void programHashesAtInteractiveCost();
    // A slot ending in _data fills the table of rows for the slot of the same name without the
    // ending; QFETCH reads the columns by the names given in addColumn, so names and types must
    // agree in both.
    void passwordMatches_data();
    void passwordMatches();

    void loginDialogLayout();
    void wrongCredentialsRefused_data();
    void wrongCredentialsRefused();
    void loginSetsRights_data();
    void loginSetsRights();
    void emptyTableNobodyLogsIn();
    void pauseGrowsWithFailures_data();
    void pauseGrowsWithFailures();
    void repeatedFailuresPauseTheDialog();
    void cancelledLoginReturnsFalse_data();
    void cancelledLoginReturnsFalse();
    void runLoginReturnsTrueOnSuccess();

    void newPassword_data();
    void newPassword();
    void newPasswordNeedsValidLogin();
    void noPasswordInClear();

    void gridColumns();
    void gridResize_data();
    void gridResize();
    void rightsDrawnAsPictures_data();
    void rightsDrawnAsPictures();
    void positionShownAfterMoves();

    void checkNewPassword_data();
    void checkNewPassword();
    void newUserStored();
    void newUserCancelledLeavesNothing();
    void editorRefusals_data();
    void editorRefusals();
    void editKeepsHashWhenFieldsEmpty();
    void editChangesPasswordAndFlags();
    void duplicateCodeRefused();
    void lostDatabaseGoesToTheProgram();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void actionsRecordLastAction_data();
    void actionsRecordLastAction();

private:
    // Stores a user by plain SQL, past the checks of the editor, so a test can also have a row the
    // editor would refuse, such as one with no password. Both rights default to "N", and an empty
    // name is replaced by the code.
    void addUser(const QString &code, const QString &password, const QVariant &admin = "N",
                 const QVariant &masterData = "N", const QString &name = QString());
    // Returns the jelszo column as it is stored, or the text "<no row>" when there is no such
    // user.
    QString storedHash(const QString &code);
    int userCount();
    // Fills the open editor and presses OK; returns whether it closed.
    static bool FillAndConfirm(Tfrm_FelhasznaloSzerkeszt *editor, const QString &code, const QString &password,
                               const QString &confirmation, const QString &name = QString());

    // The bed owns the database; m_db is only a handle on its connection. Both are replaced for
    // each run, so no test may keep a dialog or a query beyond its own end.
    std::unique_ptr<TestBed> m_bed;
    QSqlDatabase m_db;
};

// The tests count on starting with no users at all: emptyTableNobodyLogsIn checks for zero rows,
// and others expect exactly as many rows as they added.
void TestUsers::init()
{
    m_bed = std::make_unique<TestBed>();
    m_db = m_bed->db();
}

// The first two failures cost nothing, the third costs one second, and from there the pause
// doubles: 1, 2, 4, 8, 16, 32 for failures three to eight. The ninth would give 64 and is held at
// 60. The thousandth shows that the limit still holds where plain doubling would long have
// overflowed an int.
void TestUsers::pauseGrowsWithFailures_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("seconds");
    QTest::newRow("first") << 1 << 0;
    QTest::newRow("second") << 2 << 0;
    QTest::newRow("third") << 3 << 1;
    QTest::newRow("fourth") << 4 << 2;
    QTest::newRow("eighth") << 8 << 32;
    QTest::newRow("ninth, at most a minute") << 9 << 60;
    QTest::newRow("thousandth") << 1000 << 60;
}

// Checks the calculation by itself, with no dialog and no waiting; repeatedFailuresPauseTheDialog
// covers how the dialog applies it.
void TestUsers::pauseGrowsWithFailures()
{
    QFETCH(int, failures);
    QFETCH(int, seconds);
    QCOMPARE(LoginPauseSeconds(failures), seconds);
}

// The third failure in a row takes OK away for a second: neither the button nor Enter
// tries again before; an unknown name fails as a wrong password does (its check
// costs one hash check as well: MatchesNoPassword).
void TestUsers::repeatedFailuresPauseTheDialog()
{
    addUser("admin", "Jelszo1", "I", "I");
    // MatchesNoPassword must say no even to a password that some user really has, since it stands
    // in for the check of a name that is not in the table.
    QVERIFY(!MatchesNoPassword("Jelszo1"));
    Tfrm_Login dialog(m_db);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *ok = Child<QPushButton>(&dialog, "btnOK");
    // Three different names are used on purpose: the failures add up in the dialog whatever name
    // was typed, so changing the name does not start the count again.
    for (const char *user : {"nincsilyen", "admin", "Kovács Ödön"}) {
        Child<QLineEdit>(&dialog, "edFelhasznalo")->setText(user);
        Child<QLineEdit>(&dialog, "edJelszo")->setText("rossz");
        ok->click();
    }
    // Only the third text has the extra line with the wait, in step with LoginPauseSeconds, which
    // gives 0, 0 and 1 for the first three failures.
    QCOMPARE(
        m_bed->messages.texts(),
        (QStringList{"Érvénytelen felhasználó, vagy jelszó", "Érvénytelen felhasználó, vagy jelszó",
                     "Érvénytelen felhasználó, vagy jelszó\r\nÚjabb belépés 1 másodperc múlva próbálható."}));
    QVERIFY(!ok->isEnabled());
    // The right pair waits too.
    m_bed->messages.records.clear();
    Child<QLineEdit>(&dialog, "edFelhasznalo")->setText("admin");
    Child<QLineEdit>(&dialog, "edJelszo")->setText("Jelszo1");
    QTest::keyClick(Child<QLineEdit>(&dialog, "edJelszo"), Qt::Key_Return);
    // Rejected is also the value a QDialog starts with, so this shows that Enter did not accept
    // the dialog, and the untouched IsAdmin shows that no login took place behind it.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!G().IsAdmin);
    // QTRY_VERIFY keeps the event loop running and polls, by default for up to five seconds, which
    // leaves room for the one-second pause to end and give the button back.
    QTRY_VERIFY(ok->isEnabled());
    ok->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Covers the blocked Enter as well as the final login: the attempt made during the pause must
    // not have added a message of its own.
    QVERIFY(m_bed->messages.records.isEmpty());
}

void TestUsers::cleanup()
{
    // The handle goes first. Copies of a QSqlDatabase share one connection, and Qt warns that a
    // connection is still in use if it is removed while a copy is alive.
    m_db = QSqlDatabase();
    m_bed.reset();
}

void TestUsers::addUser(const QString &code, const QString &password, const QVariant &admin,
                        const QVariant &masterData, const QString &name)
{
    // The values are bound by name rather than put into the SQL text, so codes with quotes or
    // accents need no care. The password is hashed here with HashPassword, just as PasswordMatches
    // expects to find it; an empty one is stored without any hash.
    Database::Exec(m_db,
                   "INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev, jelszo, rendszergazda, torzsszerkeszt) "
                   "VALUES (:k, :n, :j, :r, :t);",
                   {{"k", code},
                    {"n", name.isEmpty() ? code : name},
                    {"j", password.isEmpty() ? QString() : HashPassword(password)},
                    {"r", admin},
                    {"t", masterData}});
}

QString TestUsers::storedHash(const QString &code)
{
    QSqlQuery query = Database::Query(m_db, "SELECT jelszo FROM felhasznalo WHERE felhasznalo = :k;", {{"k", code}});
    // The marker does not begin with "$argon2id$", so a missing user fails the hash checks instead
    // of passing for a user with an empty password.
    return query.next() ? query.value(0).toString() : QStringLiteral("<no row>");
}

int TestUsers::userCount()
{
    QSqlQuery query = Database::Query(m_db, "SELECT COUNT(*) FROM felhasznalo;");
    // -1 cannot equal any count a test expects, so a query that gives no row is not mistaken for
    // an empty table.
    return query.next() ? query.value(0).toInt() : -1;
}

bool TestUsers::FillAndConfirm(Tfrm_FelhasznaloSzerkeszt *editor, const QString &code, const QString &password,
                               const QString &confirmation, const QString &name)
{
    Child<QLineEdit>(editor, "edFelhasznalo")->setText(code);
    Child<QLineEdit>(editor, "edJelszo")->setText(password);
    Child<QLineEdit>(editor, "edJelszo2")->setText(confirmation);
    // An empty name leaves the name field as the editor filled it and does not clear it, so a test
    // that edits an existing user keeps the stored name.
    if (!name.isEmpty())
        Child<QLineEdit>(editor, "edFelhasznaloNev")->setText(name);
    Child<QPushButton>(editor, "btnOK")->click();
    // An accepted dialog hides itself and a refused one stays on screen, so visibility tells the
    // two apart. This holds only while the editor is running; one that was never shown would also
    // count as closed.
    return !editor->isVisible();
}

// --- passwords --------------------------------------------------------------------

void TestUsers::hashIsSaltedArgon2id()
{
    // The same password is hashed twice, and the two results must differ yet both match. A stored
    // hash can therefore not be checked by hashing again and comparing texts; PasswordMatches has
    // to be used.
    const QString first = HashPassword("titok");
    const QString second = HashPassword("titok");
    QVERIFY(first.startsWith("$argon2id$"));
    QVERIFY(!first.contains("titok"));
    QVERIFY(first != second);  // a fresh salt each time
    QVERIFY(first.size() <= 128);
    QVERIFY(PasswordMatches(first, "titok"));
    QVERIFY(PasswordMatches(second, "titok"));
}

// The program hashes at libsodium's interactive cost (64 MiB, two passes); only test
// code lowers it, and checking follows the cost written in the hash.
void TestUsers::programHashesAtInteractiveCost()
{
    // The cheap setting is already in force when a test starts, and it shows in the hash itself as
    // m=8, t=1.
    QVERIFY(HashPassword("titok").startsWith("$argon2id$v=19$m=8,t=1,p=1$"));
    SetPasswordHashCheapForTests(false);
    // The guard puts the cheap cost back on every way out, including the early return of a failed
    // QVERIFY. Without it the tests that follow would hash at full cost and run much slower.
    const auto restore = qScopeGuard([] { SetPasswordHashCheapForTests(true); });
    const QString hash = HashPassword("titok");
    // Argon2 gives its memory in KiB, so m=65536 is 64 MiB, and t=2 is the number of passes. Both
    // are part of the text, so hashes made at different costs can stand side by side in the table.
    QVERIFY2(hash.startsWith("$argon2id$v=19$m=65536,t=2,p=1$"), qPrintable(hash));
    QVERIFY(PasswordMatches(hash, "titok"));
    QVERIFY(!PasswordMatches(hash, "titoK"));
}

void TestUsers::passwordMatches_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("same") << "Titok123" << "Titok123" << true;
    QTest::newRow("other case") << "Titok123" << "titok123" << false;
    QTest::newRow("longer typed") << "Titok123" << "Titok1234" << false;
    QTest::newRow("empty typed") << "Titok123" << "" << false;
    QTest::newRow("long, all of it") << "abcdefghijklmnop" << "abcdefghijklmnop" << true;
    // A password of sixteen letters must not be matched by its first ten, so all of what was set
    // counts and nothing is cut off on the way to the hash.
    QTest::newRow("long, first ten") << "abcdefghijklmnop" << "abcdefghij" << false;
    QTest::newRow("Hungarian letters") << "Árvíztűrő" << "Árvíztűrő" << true;
    // The typed text differs from the password in one letter, ü for ű, so accented letters must
    // reach the hash unchanged and not be folded to a common form.
    QTest::newRow("Hungarian, other accent") << "Árvíztűrő" << "Árvíztürő" << false;
}

void TestUsers::passwordMatches()
{
    QFETCH(QString, password);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    // PasswordMatches takes the stored hash first and the typed text second. Hashing anew for each
    // row keeps the rows independent of any fixed hash text.
    QCOMPARE(PasswordMatches(HashPassword(password), typed), matches);
}

// --- login --------------------------------------------------------------------------

void TestUsers::loginDialogLayout()
{
    Tfrm_Login dialog(m_db);
    QCOMPARE(dialog.objectName(), QStringLiteral("frm_Login"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Belépés azonosítás"));
    QCOMPARE(Child<QLineEdit>(&dialog, "edJelszo")->echoMode(), QLineEdit::Password);
    QCOMPARE(Child<QLineEdit>(&dialog, "edFelhasznalo")->echoMode(), QLineEdit::Normal);
    QCOMPARE(Child<QPushButton>(&dialog, "btnOK")->text(), QStringLiteral("OK"));
    QCOMPARE(Child<QPushButton>(&dialog, "btnUjJelszo")->text(), QStringLiteral("Új jelszó"));
    QCOMPARE(Child<QPushButton>(&dialog, "btnMegsem")->text(), QStringLiteral("Mégsem"));
    QVERIFY(Child<QLabel>(&dialog, "imgPicture"));
    QStringList labels;
    for (QLabel *label : dialog.findChildren<QLabel *>())
        labels << label->text();
    QVERIFY(labels.contains("Felhasználó"));
    QVERIFY(labels.contains("Jelszó"));

    // The focus chain is a ring through the widgets of the window, including those that Tab skips,
    // such as labels. The inner loop steps over these, so order holds just the stops a user meets
    // with Tab.
    QWidget *w = Child<QLineEdit>(&dialog, "edFelhasznalo");
    QStringList order;
    for (int i = 0; i < 5; ++i) {
        order << w->objectName();
        w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
    }
    QCOMPARE(order, (QStringList{"edFelhasznalo", "edJelszo", "btnOK", "btnUjJelszo", "btnMegsem"}));

    // Enter moves on from the user field to the password field.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Equal minimum and maximum sizes are how Qt expresses a window that cannot be resized;
    // gridColumns checks the opposite for the users dialog.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());  // fixed
    // Centred on the desktop.
    const QPoint desktopCentre = dialog.screen()->availableGeometry().center();
    // Centres are whole pixels, so halving an odd width or height can move them by one in each
    // direction; a distance of two allows for that.
    QVERIFY((dialog.frameGeometry().center() - desktopCentre).manhattanLength() <= 2);
    // Keyboard focus is given only within the active window and may arrive some events later,
    // hence the activation here and the polling checks below.
    dialog.activateWindow();
    Child<QLineEdit>(&dialog, "edFelhasznalo")->setFocus();
    QTRY_VERIFY(Child<QLineEdit>(&dialog, "edFelhasznalo")->hasFocus());
    QTest::keyClick(Child<QLineEdit>(&dialog, "edFelhasznalo"), Qt::Key_Return);
    QTRY_VERIFY(Child<QLineEdit>(&dialog, "edJelszo")->hasFocus());
    // Enter in a dialog normally presses its default button. The dialog still being open shows
    // that Enter in the user field only moved the focus.
    QVERIFY(dialog.isVisible());
}

// The first three rows show that code and password are compared exactly, with case and trailing
// space counting. The user ures exists but has no hash stored, so an empty password must not match
// it. The last row holds a quote and SQL words, which must be taken as an ordinary, unknown name.
void TestUsers::wrongCredentialsRefused_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("user name in other case") << "Admin" << "Jelszo1";
    QTest::newRow("password in other case") << "admin" << "jelszo1";
    QTest::newRow("user name with a space") << "admin " << "Jelszo1";
    QTest::newRow("unknown user") << "senki" << "Jelszo1";
    QTest::newRow("empty password") << "admin" << "";
    QTest::newRow("user with no password") << "ures" << "";
    QTest::newRow("SQL in the name") << "x' OR '1'='1" << "Jelszo1";
}

void TestUsers::wrongCredentialsRefused()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    // Both users have both rights, so if any of the refused logins went through, it would show in
    // the flags checked below.
    addUser("admin", "Jelszo1", "I", "I");
    addUser("ures", QString(), "I", "I");

    Tfrm_Login dialog(m_db);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    Child<QLineEdit>(&dialog, "edFelhasznalo")->setText(user);
    Child<QLineEdit>(&dialog, "edJelszo")->setText(password);
    Child<QPushButton>(&dialog, "btnOK")->click();

    // One and the same text is expected for every row, so the message does not tell whether the
    // name or the password was wrong.
    QCOMPARE(m_bed->messages.texts(), QStringList{"Érvénytelen felhasználó, vagy jelszó"});
    QCOMPARE(m_bed->messages.records.first().caption, QStringLiteral("Hiba"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // A refusal must leave both fields as typed, so the user can correct a slip instead of
    // starting over.
    QCOMPARE(Child<QLineEdit>(&dialog, "edFelhasznalo")->text(), user);
    QCOMPARE(Child<QLineEdit>(&dialog, "edJelszo")->text(), password);
    QVERIFY(!G().IsAdmin);
    QVERIFY(!G().CanEditMasterData);

    // The right pair logs in afterwards.
    m_bed->messages.records.clear();
    Child<QLineEdit>(&dialog, "edFelhasznalo")->setText("admin");
    Child<QLineEdit>(&dialog, "edJelszo")->setText("Jelszo1");
    // The second try can follow at once because one failure brings no pause: LoginPauseSeconds(1)
    // is 0.
    Child<QPushButton>(&dialog, "btnOK")->click();
    QVERIFY(m_bed->messages.texts().isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

// Just the capital "I" grants a right. The lower-case letter, other letters and a blank column all
// count as no, and the mixed rows would show the two columns being swapped.
void TestUsers::loginSetsRights_data()
{
    QTest::addColumn<QVariant>("rendszergazda");
    QTest::addColumn<QVariant>("torzsszerkeszt");
    QTest::addColumn<bool>("isAdmin");
    QTest::addColumn<bool>("canEdit");
    QTest::newRow("I I") << QVariant("I") << QVariant("I") << true << true;
    QTest::newRow("I N") << QVariant("I") << QVariant("N") << true << false;
    QTest::newRow("N I") << QVariant("N") << QVariant("I") << false << true;
    QTest::newRow("N N") << QVariant("N") << QVariant("N") << false << false;
    QTest::newRow("lower-case i") << QVariant("i") << QVariant("i") << false << false;
    QTest::newRow("other letters") << QVariant("X") << QVariant("Y") << false << false;
    QTest::newRow("blank") << QVariant() << QVariant() << false << false;
}

void TestUsers::loginSetsRights()
{
    QFETCH(QVariant, rendszergazda);
    QFETCH(QVariant, torzsszerkeszt);
    QFETCH(bool, isAdmin);
    QFETCH(bool, canEdit);
    addUser("kati", "Jelszo1", rendszergazda, torzsszerkeszt);
    // Rights left over from before are replaced, not merged.
    G().IsAdmin = !isAdmin;
    // Both flags start as the opposite of what the row expects. For "I N" they begin as false and
    // true and must end as true and false, so a login that failed to write either one would be
    // noticed.
    G().CanEditMasterData = !canEdit;

    Tfrm_Login dialog(m_db);
    // The dialog is not shown here. Key events are sent straight to the fields, and accepting a
    // dialog sets its result even if exec() was not used.
    QTest::keyClicks(Child<QLineEdit>(&dialog, "edFelhasznalo"), "kati");
    QTest::keyClicks(Child<QLineEdit>(&dialog, "edJelszo"), "Jelszo1");
    Child<QPushButton>(&dialog, "btnOK")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(m_bed->messages.texts().isEmpty());
    QCOMPARE(G().IsAdmin, isAdmin);
    QCOMPARE(G().CanEditMasterData, canEdit);
}

void TestUsers::emptyTableNobodyLogsIn()
{
    QCOMPARE(userCount(), 0);
    // Tries an empty name as well as "admin", each with an empty password and with "admin", so no
    // built-in user and no first-run way in may exist while the table is empty.
    for (const QString &user : {QString(), QStringLiteral("admin")}) {
        QVERIFY(!CheckCredentials(m_db, user, QString()));
        QVERIFY(!CheckCredentials(m_db, user, QStringLiteral("admin")));
    }
    Tfrm_Login dialog(m_db);
    Child<QPushButton>(&dialog, "btnOK")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(m_bed->messages.texts(), QStringList{"Érvénytelen felhasználó, vagy jelszó"});
}

void TestUsers::cancelledLoginReturnsFalse_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Mégsem") << "button";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("close box") << "close";
}

void TestUsers::cancelledLoginReturnsFalse()
{
    QFETCH(QString, how);
    addUser("admin", "Jelszo1", "I", "I");
    QString caption;
    // RunLogin does not return before its dialog closes, so the answer is set up first and what it
    // sees is carried out through caption, which is checked afterwards.
    WhenModalOf<Tfrm_Login>([&caption, how](Tfrm_Login *dialog) {
        caption = dialog->windowTitle();
        // Even with valid credentials typed, giving up is giving up.
        dialog->findChild<QLineEdit *>("edFelhasznalo")->setText("admin");
        dialog->findChild<QLineEdit *>("edJelszo")->setText("Jelszo1");
        if (how == "button")
            dialog->findChild<QPushButton *>("btnMegsem")->click();
        else if (how == "escape")
            QTest::keyClick(dialog->findChild<QLineEdit *>("edJelszo"), Qt::Key_Escape);
        else
            dialog->close();
    });
    QVERIFY(!RunLogin(m_db, nullptr));
    // The caption also proves that the dialog did open; a RunLogin that returned false without
    // asking would leave it empty.
    QCOMPARE(caption, QStringLiteral("Belépés azonosítás"));
    QVERIFY(!G().IsAdmin);
    QVERIFY(m_bed->messages.texts().isEmpty());
}

void TestUsers::runLoginReturnsTrueOnSuccess()
{
    addUser("admin", "Jelszo1", "I", "N");
    int attempts = 0;
    // Both tries happen inside one dialog: the refused one must leave it open for the second, and
    // the second closes it and lets RunLogin return.
    WhenModalOf<Tfrm_Login>([&attempts](Tfrm_Login *dialog) {
        auto *user = dialog->findChild<QLineEdit *>("edFelhasznalo");
        auto *password = dialog->findChild<QLineEdit *>("edJelszo");
        QTest::keyClicks(user, "admin");
        QTest::keyClicks(password, "rossz");
        dialog->findChild<QPushButton *>("btnOK")->click();
        ++attempts;
        // keyClicks adds to what is in the field, so without clearing it the second try would type
        // "rosszJelszo1".
        password->clear();
        QTest::keyClicks(password, "Jelszo1");
        dialog->findChild<QPushButton *>("btnOK")->click();
        ++attempts;
    });
    QVERIFY(RunLogin(m_db, nullptr));
    // Two counted attempts show that the answer ran to its end and that the success did not come
    // from the first, wrong password.
    QCOMPARE(attempts, 2);
    QCOMPARE(m_bed->messages.texts(), QStringList{"Érvénytelen felhasználó, vagy jelszó"});
    QVERIFY(G().IsAdmin);
    QVERIFY(!G().CanEditMasterData);
}

// --- password change in the login dialog ---------------------------------------------

void TestUsers::newPassword_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("inputsConfirmed");  // how many of the two inputs get OK
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("changed");
    const QStringList done{"Jelszó változtatás kész."};
    QTest::newRow("matching") << "Uj-Jelszo" << "Uj-Jelszo" << 2 << done << true;
    // Eighteen characters, the one changed password that is long enough for the check on the first
    // ten characters in newPassword.
    QTest::newRow("matching, longer than ten") << "Hosszu-Jelszo-2024" << "Hosszu-Jelszo-2024" << 2 << done << true;
    // The two inputs differ only in the case of one letter, J against j, and must still be taken
    // as different.
    QTest::newRow("mismatching") << "Uj-Jelszo" << "Uj-jelszo" << 2 << QStringList{"A megadott jelszavak nem egyezőek"}
                                 << false;
    QTest::newRow("empty refused") << "" << "" << 2 << QStringList{"Hiányos adat megadás"} << false;
    QTest::newRow("first cancelled") << "Uj-Jelszo" << "Uj-Jelszo" << 0 << QStringList{} << false;
    // With inputsConfirmed at 1 the first input gets OK and the second is cancelled; at 0 the
    // second one must not open. In both cases the change is given up without a message.
    QTest::newRow("second cancelled") << "Uj-Jelszo" << "Uj-Jelszo" << 1 << QStringList{} << false;
}

void TestUsers::newPassword()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, inputsConfirmed);
    QFETCH(QStringList, messages);
    QFETCH(bool, changed);
    addUser("admin", "Regi-Jelszo", "I", "I");
    const QString before = storedHash("admin");

    Tfrm_Login dialog(m_db);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(Child<QLineEdit>(&dialog, "edFelhasznalo"), "admin");
    QTest::keyClicks(Child<QLineEdit>(&dialog, "edJelszo"), "Regi-Jelszo");
    QStringList captions;
    // The second answer is set up from within the first, and only if the first is confirmed;
    // otherwise no second input opens and its answer would be left waiting. The locals captured by
    // reference stay valid because the click below returns only after the inputs are closed.
    AnswerInput(captions, first, inputsConfirmed >= 1, [&] {
        if (inputsConfirmed >= 1)
            AnswerInput(captions, second, inputsConfirmed >= 2);
    });
    Child<QPushButton>(&dialog, "btnUjJelszo")->click();

    const QStringList expectedCaptions = inputsConfirmed == 0
        ? QStringList{"Jelszó megadása"}
        : QStringList{"Jelszó megadása", "Megerősítés"};
    QCOMPARE(captions, expectedCaptions);
    QCOMPARE(m_bed->messages.texts(), messages);
    QVERIFY(dialog.isVisible());  // the dialog stays open and logs nobody in
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    const QString after = storedHash("admin");
    QVERIFY(after.startsWith("$argon2id$"));
    // Hashes carry a fresh salt, so storing even the same password again would change the text. An
    // equal text therefore means that the row was not rewritten.
    QCOMPARE(after != before, changed);
    // The old password must work exactly when nothing was changed: a finished change ends it, and
    // a refused or cancelled one leaves it in use.
    QCOMPARE(PasswordMatches(after, "Regi-Jelszo"), !changed);
    if (changed) {
        QVERIFY(PasswordMatches(after, first));
        QVERIFY(!after.contains(first));
        // For "Hosszu-Jelszo-2024" this tries "Hosszu-Jel", which must not log in. The nine
        // characters of "Uj-Jelszo" have no such shorter form, so that row skips the check.
        if (first.size() > 10)
            QVERIFY(!CheckCredentials(m_db, "admin", first.left(10)));
        // The new password now logs in through the dialog.
        m_bed->messages.records.clear();
        // Only the password field is filled again; the user field still holds "admin" from before,
        // since the change left the dialog open.
        Child<QLineEdit>(&dialog, "edJelszo")->setText(first);
        Child<QPushButton>(&dialog, "btnOK")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(m_bed->messages.texts().isEmpty());
    }
}

void TestUsers::newPasswordNeedsValidLogin()
{
    addUser("admin", "Regi-Jelszo", "I", "I");
    const QString before = storedHash("admin");
    Tfrm_Login dialog(m_db);
    // The code differs from the stored "admin" in its first letter only, and the password is
    // right, so the refusal comes from the name alone. The check must come before any new password
    // is asked for.
    Child<QLineEdit>(&dialog, "edFelhasznalo")->setText("Admin");
    Child<QLineEdit>(&dialog, "edJelszo")->setText("Regi-Jelszo");
    // No input dialog may open: a timer would answer one, and its caption be seen.
    QStringList captions;
    AnswerInput(captions, "x", false);
    Child<QPushButton>(&dialog, "btnUjJelszo")->click();
    QCOMPARE(m_bed->messages.texts(), QStringList{"Érvénytelen felhasználó, vagy jelszó"});
    QCOMPARE(storedHash("admin"), before);
    // Gives a waiting timer the chance to fire before captions is checked. The answer holds a
    // reference to captions, which ends with this function, so the timers are removed before the
    // test returns.
    QTest::qWait(0);
    QVERIFY(captions.isEmpty());
    // The pending answer finds nothing to answer; stop it.
    for (QTimer *timer : qApp->findChildren<QTimer *>())
        timer->deleteLater();
}

void TestUsers::noPasswordInClear()
{
    // A new user through the users dialog and a changed password through the login.
    {
        // The inner block destroys the users dialog before the login dialog is built, so what
        // follows reads the user from the database and not from a table still open in the first
        // dialog.
        Tfrm_Felhasznalo users(m_db);
        WhenModalOf<Tfrm_FelhasznaloSzerkeszt>([](Tfrm_FelhasznaloSzerkeszt *editor) {
            FillAndConfirm(editor, "jozsi", "Elso-Jelszo-1", "Elso-Jelszo-1", "Kovács József");
        });
        // trigger() returns only after the editor has closed, so the new row can be read directly
        // afterwards.
        users.findChild<QAction *>("aUj")->trigger();
    }
    QString raw = storedHash("jozsi");
    QVERIFY(raw.startsWith("$argon2id$"));
    QVERIFY(!raw.contains("Elso-Jelszo"));

    Tfrm_Login login(m_db);
    Child<QLineEdit>(&login, "edFelhasznalo")->setText("jozsi");
    Child<QLineEdit>(&login, "edJelszo")->setText("Elso-Jelszo-1");
    QStringList captions;
    AnswerInput(captions, "Masodik-Jelszo-2", true, [&] { AnswerInput(captions, "Masodik-Jelszo-2", true); });
    Child<QPushButton>(&login, "btnUjJelszo")->click();
    QCOMPARE(m_bed->messages.texts(), QStringList{"Jelszó változtatás kész."});

    // Every stored value, read raw: hashes only.
    QSqlQuery query = Database::Query(m_db, "SELECT jelszo FROM felhasznalo;");
    int rows = 0;
    while (query.next()) {
        ++rows;
        raw = query.value(0).toString();
        QVERIFY(raw.startsWith("$argon2id$"));
        // "Jelszo" occurs in both the first and the second password, so this one check covers
        // either of them being stored as typed.
        QVERIFY(!raw.contains("Jelszo"));
    }
    // One row shows that the loop did run and that the password change updated the user instead of
    // adding another.
    QCOMPARE(rows, 1);
}

// --- users dialog -------------------------------------------------------------------

void TestUsers::gridColumns()
{
    addUser("admin", "Jelszo1", "I", "I", "Rendszergazda Róbert");
    Tfrm_Felhasznalo dialog(m_db);
    QCOMPARE(dialog.objectName(), QStringLiteral("frm_Felhasznalo"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Felhasználók adatai"));
    QCOMPARE(Child<QLabel>(&dialog, "pnlFejlec")->text(), QStringLiteral("Felhasználók  "));
    QVERIFY(Child<QLabel>(&dialog, "pnlFejlec")->alignment() & Qt::AlignRight);
    QVERIFY(dialog.minimumSize() != dialog.maximumSize());  // resizable

    auto *grid = Child<QTableView>(&dialog, "grdFelhasznalo");
    QStringList titles;
    // Only visible columns are collected, in the order of the model. The table does hold the
    // jelszo column, and the check below the titles makes sure it is the hidden one.
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (!grid->isColumnHidden(c))
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    }
    QCOMPARE(titles, (QStringList{"Kód", "Felhasználó", "Rendszergazda", "Törzs.szerkeszt"}));
    QVERIFY(grid->isColumnHidden(dialog.table()->fieldPos("jelszo")));
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(HighlightedColumn(grid), 0);
    QCOMPARE(grid->model()->data(grid->model()->index(0, 0)).toString(), QStringLiteral("admin"));

    QStringList tools;
    // Separators have no text of their own and are written as "|", so the comparison also fixes
    // where the line between the buttons stands.
    for (QAction *action : Child<QWidget>(&dialog, "ToolBar1")->actions())
        tools << (action->isSeparator() ? QStringLiteral("|") : action->text());
    QCOMPARE(tools, (QStringList{"Új", "Szerkeszt", "Töröl", "|", "Bezár"}));
    QStringList popup;
    // The actions attached to the grid are a list of their own beside the tool bar: the first has
    // a longer text there, and closing the dialog is not among them.
    for (QAction *action : grid->actions())
        popup << action->text();
    QCOMPARE(popup, (QStringList{"Új Felhasználó", "Szerkeszt", "Töröl"}));
    QCOMPARE(Child<QAction>(&dialog, "aUj")->shortcut(), QKeySequence(Qt::Key_Insert));
    QCOMPARE(Child<QAction>(&dialog, "aSzerkeszt")->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(Child<QAction>(&dialog, "aTorol")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    QCOMPARE(Child<QAction>(&dialog, "aBezar")->shortcut(), QKeySequence(Qt::Key_Escape));
}

void TestUsers::gridResize_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 420;
    QTest::newRow("medium") << 613;
    QTest::newRow("wide") << 1000;
}

void TestUsers::gridResize()
{
    QFETCH(int, width);
    Tfrm_Felhasznalo dialog(m_db);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.resize(width, 400);
    auto *grid = Child<QTableView>(&dialog, "grdFelhasznalo");
    // The expected width is worked out from the grid's own width, not from the dialog width in the
    // row, because the grid need not fill the dialog. Polling is needed as the new size reaches
    // the columns through events.
    QTRY_COMPARE(grid->columnWidth(0), int(std::lround((grid->width() - 205) * 0.33)));
    QCOMPARE(grid->columnWidth(1), int(std::lround((grid->width() - 205) * 0.67)));
    QVERIFY(grid->columnWidth(1) > grid->columnWidth(0));
    // Each is rounded on its own.
    QCOMPARE(Tfrm_Felhasznalo::CodeColumnWidth(613), 135);  // 134.64
    QCOMPARE(Tfrm_Felhasznalo::NameColumnWidth(613), 273);  // 273.36
    QCOMPARE(Tfrm_Felhasznalo::CodeColumnWidth(207), 1);    // 0.66
    QCOMPARE(Tfrm_Felhasznalo::NameColumnWidth(207), 1);    // 1.34
}

// The pictures follow the same rule as the login in loginSetsRights: just the capital "I" means
// yes, so the grid shows the right a user would really get.
void TestUsers::rightsDrawnAsPictures_data()
{
    QTest::addColumn<QVariant>("flag");
    QTest::addColumn<QString>("picture");
    QTest::newRow("I") << QVariant("I") << ":/icons/jog_igen.svg";
    QTest::newRow("N") << QVariant("N") << ":/icons/jog_nem.svg";
    QTest::newRow("i") << QVariant("i") << ":/icons/jog_nem.svg";
    QTest::newRow("blank") << QVariant() << ":/icons/jog_nem.svg";
}

void TestUsers::rightsDrawnAsPictures()
{
    QFETCH(QVariant, flag);
    QFETCH(QString, picture);
    QCOMPARE(RightsDelegate::PictureFor(flag), picture);
    // The picture is a square of 16 pixels, placed 32 pixels from the left edge of the cell (10 +
    // 32 = 42) and level with its top, whatever the size of the cell.
    QCOMPARE(RightsDelegate::PictureRect(QRect(10, 20, 100, 30)), QRect(42, 20, 16, 16));

    // Drawn in the grid: the picture's colour at its place, nothing else in the cell.
    addUser("kati", "Jelszo1", flag, "N");
    Tfrm_Felhasznalo dialog(m_db);
    dialog.resize(700, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *grid = Child<QTableView>(&dialog, "grdFelhasznalo");
    const int column = dialog.table()->fieldPos("rendszergazda");
    QVERIFY(qobject_cast<RightsDelegate *>(grid->itemDelegateForColumn(column)));
    QVERIFY(qobject_cast<RightsDelegate *>(grid->itemDelegateForColumn(dialog.table()->fieldPos("torzsszerkeszt"))));
    // A selected or current row would be painted in the highlight colour or with a focus frame,
    // and the colour checks below need the plain cell.
    grid->clearSelection();
    grid->setCurrentIndex(QModelIndex());
    const QRect cell = grid->visualRect(dialog.table()->index(0, column));
    // visualRect gives positions within the viewport, so the viewport is what has to be grabbed;
    // an image of the whole grid would be shifted by its headers and frame.
    const QImage shot = grid->viewport()->grab().toImage();
    const QColor centre = shot.pixelColor(RightsDelegate::PictureRect(cell).center());
    // The two pictures are told apart by their middle pixel, green for yes and red for no. The
    // margin of 40 asks for a clear colour and lets the exact shade change.
    if (picture.endsWith("jog_igen.svg"))
        QVERIFY2(centre.green() > centre.red() + 40, qPrintable(centre.name()));
    else
        QVERIFY2(centre.red() > centre.green() + 40, qPrintable(centre.name()));
    // Left of the picture the cell is cleared: one colour, no letter.
    const QColor background = shot.pixelColor(cell.left() + 2, cell.top() + cell.height() / 2);
    for (int x = cell.left() + 1; x < cell.left() + RightsDelegate::PictureOffset - 1; ++x) {
        for (int y = cell.top() + 1; y < cell.bottom() - 1; ++y)
            QCOMPARE(shot.pixelColor(x, y), background);
    }
}

void TestUsers::positionShownAfterMoves()
{
    addUser("anna", "Jelszo1");
    addUser("bela", "Jelszo1");
    addUser("cili", "Jelszo1");
    Tfrm_Felhasznalo dialog(m_db);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *grid = Child<QTableView>(&dialog, "grdFelhasznalo");
    auto *position = Child<QLabel>(&dialog, "lblPozicio");
    QVERIFY(position->alignment() & Qt::AlignHCenter);
    // RecordPosText takes the number of rows first and then the position, counted from one; a
    // freshly opened dialog stands on the first row.
    QCOMPARE(position->text(), RecordPosText(3, 1));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    QTRY_COMPARE(position->text(), RecordPosText(3, 2));
    // Ctrl+End jumps to the last row in one step, so the label must follow any change of the
    // current row and not just count key presses.
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QTRY_COMPARE(position->text(), RecordPosText(3, 3));
}

// --- users edit dialog ---------------------------------------------------------------

void TestUsers::checkNewPassword_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    // The enum value travels as an int, which Qt Test can store and print without the enum being
    // registered as a type.
    QTest::addColumn<int>("expected");
    // This has only the look of a hash. No password is checked against it here; it stands for a
    // user who already has one stored.
    const QString hash = "$argon2id$v=19$m=65536,t=2,p=1$x$y";
    // Both fields empty means Missing for a user without a hash but Keep for one who has it. A
    // confirmation typed alone is Missing even then, since it shows that a change was meant. Any
    // other pair must be equal, case included, to give Store.
    QTest::newRow("new user, both empty") << "" << "" << "" << int(NewPassword::Missing);
    QTest::newRow("stored, both empty") << hash << "" << "" << int(NewPassword::Keep);
    QTest::newRow("stored, only confirmation") << hash << "" << "abc" << int(NewPassword::Missing);
    QTest::newRow("mismatch") << "" << "abc" << "abd" << int(NewPassword::Mismatch);
    QTest::newRow("mismatch in case") << hash << "abc" << "ABC" << int(NewPassword::Mismatch);
    QTest::newRow("confirmation empty") << hash << "abc" << "" << int(NewPassword::Mismatch);
    QTest::newRow("matching") << "" << "abc" << "abc" << int(NewPassword::Store);
    QTest::newRow("matching, replaces") << hash << "abc" << "abc" << int(NewPassword::Store);
}

void TestUsers::checkNewPassword()
{
    QFETCH(QString, stored);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(int, expected);
    QCOMPARE(int(CheckNewPassword(stored, password, confirmation)), expected);
}

void TestUsers::newUserStored()
{
    // An existing user makes the position check at the end worth something: before the new row the
    // grid stands on zoli, so staying where it was would be seen.
    addUser("zoli", "Jelszo1");
    Tfrm_Felhasznalo dialog(m_db);
    bool closed = false;
    QString caption;
    bool startsEmpty = false;
    bool flagsClear = false;
    // The answer only collects what it sees, and the checks follow after trigger(). A failing
    // QVERIFY returns from the function it stands in, which here would be the lambda and not the
    // test.
    WhenModalOf<Tfrm_FelhasznaloSzerkeszt>([&](Tfrm_FelhasznaloSzerkeszt *editor) {
        caption = editor->windowTitle();
        startsEmpty = editor->findChild<QLineEdit *>("edJelszo")->text().isEmpty()
            && editor->findChild<QLineEdit *>("edJelszo2")->text().isEmpty()
            && editor->findChild<QLineEdit *>("edFelhasznalo")->text().isEmpty();
        flagsClear = !editor->findChild<QCheckBox *>("cbRendszergazda")->isChecked()
            && !editor->findChild<QCheckBox *>("cbTorzsszerkeszt")->isChecked();
        // Only one of the two boxes is ticked, so the stored "N" and "I" would show it if the
        // flags were written to each other's column.
        editor->findChild<QCheckBox *>("cbTorzsszerkeszt")->setChecked(true);
        closed = FillAndConfirm(editor, "anna", "Anna-Jelszava-99", "Anna-Jelszava-99", "Nagy Anna");
    });
    Child<QAction>(&dialog, "aUj")->trigger();
    QCOMPARE(caption, QStringLiteral("Felhasználó adatainak szerkesztése"));
    QVERIFY(startsEmpty);
    QVERIFY(flagsClear);
    QVERIFY(closed);
    QVERIFY(m_bed->messages.texts().isEmpty());
    QCOMPARE(userCount(), 2);
    // CheckCredentials also sets the rights in G() when the pair is right. No login dialog runs in
    // this test, so the two checks on G() depend on this call and have to come after it.
    QVERIFY(CheckCredentials(m_db, "anna", "Anna-Jelszava-99"));
    QVERIFY(!G().IsAdmin);
    QVERIFY(G().CanEditMasterData);
    QSqlQuery query = Database::Query(
        m_db, "SELECT felhasznalo_nev, rendszergazda, torzsszerkeszt FROM felhasznalo WHERE felhasznalo = 'anna';");
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("Nagy Anna"));
    QCOMPARE(query.value(1).toString(), QStringLiteral("N"));
    QCOMPARE(query.value(2).toString(), QStringLiteral("I"));
    // The grid stands on the new row.
    auto *grid = Child<QTableView>(&dialog, "grdFelhasznalo");
    QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("anna"));
    // Two rows, and anna is the first of them although she was stored after zoli.
    QCOMPARE(Child<QLabel>(&dialog, "lblPozicio")->text(), RecordPosText(2, 1));
}

void TestUsers::newUserCancelledLeavesNothing()
{
    Tfrm_Felhasznalo dialog(m_db);
    WhenModalOf<Tfrm_FelhasznaloSzerkeszt>([](Tfrm_FelhasznaloSzerkeszt *editor) {
        editor->findChild<QLineEdit *>("edFelhasznalo")->setText("senki");
        editor->findChild<QPushButton *>("btnMegsem")->click();
    });
    Child<QAction>(&dialog, "aUj")->trigger();
    // Three places are checked for the given-up user: the table behind the grid, the database
    // itself and the position label, which shows 0 of 0 when there are no rows.
    QCOMPARE(dialog.table()->rowCount(), 0);
    QCOMPARE(userCount(), 0);
    QCOMPARE(Child<QLabel>(&dialog, "lblPozicio")->text(), RecordPosText(0, 0));
}

// Missing data and a mismatch have different texts. The confirmation typed alone counts as missing
// data, in line with CheckNewPassword, and a good password does not make up for an empty code.
void TestUsers::editorRefusals_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    QTest::newRow("no password") << "uj" << "" << "" << "Hiányos adat megadás";
    QTest::newRow("only the confirmation") << "uj" << "" << "abc" << "Hiányos adat megadás";
    QTest::newRow("mismatch") << "uj" << "abc" << "abd" << "Hibás jelszó megadás";
    QTest::newRow("no code") << "" << "abc" << "abc" << "Hiányos adat megadás";
}

void TestUsers::editorRefusals()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    Tfrm_Felhasznalo dialog(m_db);
    // Each result starts with the value that fails the test, so an editor that never opened cannot
    // pass unnoticed.
    bool closedAtFirst = true;
    bool closedAfterFix = false;
    WhenModalOf<Tfrm_FelhasznaloSzerkeszt>([&](Tfrm_FelhasznaloSzerkeszt *editor) {
        // The refusal has to leave the editor open, since the second call fills in and confirms
        // that same dialog.
        closedAtFirst = FillAndConfirm(editor, code, password, confirmation);
        // Mended, the same dialog stores the row.
        closedAfterFix = FillAndConfirm(editor, "javitott", "jo-jelszo", "jo-jelszo");
    });
    Child<QAction>(&dialog, "aUj")->trigger();
    QVERIFY(!closedAtFirst);
    QVERIFY(closedAfterFix);
    QCOMPARE(m_bed->messages.texts(), QStringList{message});
    // One row in all: the refused attempt must not have left a half-filled user beside the mended
    // one.
    QCOMPARE(userCount(), 1);
    QVERIFY(CheckCredentials(m_db, "javitott", "jo-jelszo"));
}

void TestUsers::editKeepsHashWhenFieldsEmpty()
{
    addUser("admin", "Jelszo1", "I", "I", "Régi Név");
    const QString before = storedHash("admin");
    Tfrm_Felhasznalo dialog(m_db);
    bool closed = false;
    // Starts with a text that is not empty, so the later check passes only if the editor was
    // opened and both of its password fields were read.
    QString shownPassword = "?";
    WhenModalOf<Tfrm_FelhasznaloSzerkeszt>([&](Tfrm_FelhasznaloSzerkeszt *editor) {
        shownPassword = editor->findChild<QLineEdit *>("edJelszo")->text()
            + editor->findChild<QLineEdit *>("edJelszo2")->text();
        // Only the name is changed. With both password fields empty and a hash stored, the outcome
        // is NewPassword::Keep, and saving must not touch the jelszo column.
        editor->findChild<QLineEdit *>("edFelhasznaloNev")->setText("Új Név");
        editor->findChild<QPushButton *>("btnOK")->click();
        closed = !editor->isVisible();
    });
    Child<QAction>(&dialog, "aSzerkeszt")->trigger();
    QVERIFY(shownPassword.isEmpty());  // the hash is never shown
    QVERIFY(closed);
    QVERIFY(m_bed->messages.texts().isEmpty());
    // Comparing the whole text is stricter than logging in: hashing the same password again would
    // still let the user in but would give a different hash.
    QCOMPARE(storedHash("admin"), before);
    QVERIFY(CheckCredentials(m_db, "admin", "Jelszo1"));
    QSqlQuery query = Database::Query(m_db, "SELECT felhasznalo_nev FROM felhasznalo;");
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("Új Név"));
}

void TestUsers::editChangesPasswordAndFlags()
{
    addUser("admin", "Jelszo1", "I", "N");
    Tfrm_Felhasznalo dialog(m_db);
    // The starting values are the opposite of what is expected from a user stored with "I" and
    // "N", so unread boxes would fail the test.
    bool adminTicked = false;
    bool masterTicked = true;
    bool looks = false;
    QString code;
    // Set up well before the editor opens. The type test keeps the answer waiting while the users
    // dialog is shown.
    WhenModalOf<Tfrm_FelhasznaloSzerkeszt>([&](Tfrm_FelhasznaloSzerkeszt *editor) {
        code = editor->findChild<QLineEdit *>("edFelhasznalo")->text();
        looks = editor->objectName() == "frm_FelhasznaloSzerkeszt" && editor->findChild<QLabel *>("imgPicture")
            && editor->minimumSize() == editor->maximumSize();
        adminTicked = editor->findChild<QCheckBox *>("cbRendszergazda")->isChecked();
        masterTicked = editor->findChild<QCheckBox *>("cbTorzsszerkeszt")->isChecked();
        QCOMPARE(editor->findChild<QLineEdit *>("edFelhasznalo")->maxLength(), 20);
        QCOMPARE(editor->findChild<QLineEdit *>("edFelhasznaloNev")->maxLength(), 20);
        QCOMPARE(editor->findChild<QLineEdit *>("edJelszo")->echoMode(), QLineEdit::Password);
        QCOMPARE(editor->findChild<QLineEdit *>("edJelszo2")->echoMode(), QLineEdit::Password);
        // Both rights are turned round, from "I" and "N" to "N" and "I", so the checks on G() at
        // the end tell the saved flags from the old ones.
        editor->findChild<QCheckBox *>("cbRendszergazda")->setChecked(false);
        editor->findChild<QCheckBox *>("cbTorzsszerkeszt")->setChecked(true);
        // No name is passed, so FillAndConfirm leaves the name field as it was loaded.
        FillAndConfirm(editor, "admin", "Egeszen-Uj-Jelszo", "Egeszen-Uj-Jelszo");
    });
    // Enter in the grid edits the current row.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *grid = Child<QTableView>(&dialog, "grdFelhasznalo");
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(code, QStringLiteral("admin"));
    QVERIFY(looks);  // named, with its picture, fixed size
    QVERIFY(adminTicked);
    QVERIFY(!masterTicked);
    QVERIFY(m_bed->messages.texts().isEmpty());
    // The refused check comes first and the right one second, so the rights read from G() below
    // are those set by the successful call.
    QVERIFY(!CheckCredentials(m_db, "admin", "Jelszo1"));
    QVERIFY(CheckCredentials(m_db, "admin", "Egeszen-Uj-Jelszo"));
    QVERIFY(!G().IsAdmin);
    QVERIFY(G().CanEditMasterData);
    // Enter has no action of its own: it is recorded as aSzerkeszt, so it takes the same path as
    // F2 and the tool bar button.
    QCOMPARE(G().LastAction, QStringLiteral("frm_Felhasznalo.aSzerkeszt"));
}

void TestUsers::duplicateCodeRefused()
{
    addUser("admin", "Jelszo1", "I", "I");
    const QString before = storedHash("admin");
    Tfrm_Felhasznalo dialog(m_db);
    bool closed = true;
    WhenModalOf<Tfrm_FelhasznaloSzerkeszt>([&](Tfrm_FelhasznaloSzerkeszt *editor) {
        closed = FillAndConfirm(editor, "admin", "Masik-Jelszo", "Masik-Jelszo");
        // The refused editor is still open and must be closed here, or trigger() below would not
        // return.
        editor->findChild<QPushButton *>("btnMegsem")->click();
    });
    Child<QAction>(&dialog, "aUj")->trigger();
    QVERIFY(!closed);
    QCOMPARE(m_bed->messages.texts(), QStringList{"Hiányos adat megadás"});
    QCOMPARE(userCount(), 1);
    // The table behind the grid is checked as well as the database, since a refused new row could
    // linger there without having been stored.
    QCOMPARE(dialog.table()->rowCount(), 1);
    QCOMPARE(storedHash("admin"), before);
    // A code differing in case only is another user.
    m_bed->messages.records.clear();
    // An answer serves one dialog only, so the second editor needs one of its own.
    WhenModalOf<Tfrm_FelhasznaloSzerkeszt>([&](Tfrm_FelhasznaloSzerkeszt *editor) {
        closed = FillAndConfirm(editor, "Admin", "Masik-Jelszo", "Masik-Jelszo");
    });
    Child<QAction>(&dialog, "aUj")->trigger();
    QVERIFY(closed);
    QCOMPARE(userCount(), 2);
    // Each of the two users has to keep their own password: the new code is stored beside the old
    // one and does not overwrite it.
    QVERIFY(CheckCredentials(m_db, "Admin", "Masik-Jelszo"));
    QVERIFY(CheckCredentials(m_db, "admin", "Jelszo1"));
    QVERIFY(!CheckCredentials(m_db, "admin", "Masik-Jelszo"));
}

// The database file gone from its folder: the failed save goes to the program's
// handler, not into "Hiányos adat megadás", and the editor keeps what was typed.
void TestUsers::lostDatabaseGoesToTheProgram()
{
    // The dialog is built while the database is still there, so the failure falls on the saving of
    // the new row and not on loading the list.
    Tfrm_Felhasznalo dialog(m_db);
    QVERIFY(m_bed->loseDatabase());
    bool closed = true;
    QString kept;
    WhenModalOf<Tfrm_FelhasznaloSzerkeszt>([&](Tfrm_FelhasznaloSzerkeszt *editor) {
        closed = FillAndConfirm(editor, "kovacs.bela", "Titok-2027", "Titok-2027");
        // The code is read back after the failed save and before cancelling, while the editor is
        // still open.
        kept = editor->findChild<QLineEdit *>("edFelhasznalo")->text();
        editor->findChild<QPushButton *>("btnMegsem")->click();
    });
    Child<QAction>(&dialog, "aUj")->trigger();
    QVERIFY(!closed);
    QCOMPARE(kept, QStringLiteral("kovacs.bela"));
    // The two lists separate the outcomes: messages holds what a dialog tells the user, errors
    // what reached the program's handler. Just one error is expected, so the failure must not be
    // reported twice.
    QCOMPARE(m_bed->messages.texts(), QStringList());
    QCOMPARE(m_bed->errors.size(), 1);
    // The expected error is taken off the list and the database restored, so the bed is back in
    // order before cleanup destroys it.
    m_bed->errors.clear();
    QVERIFY(m_bed->bringBackDatabase());
}

void TestUsers::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("remaining");
    QTest::newRow("yes") << true << 1;
    QTest::newRow("no") << false << 2;
}

void TestUsers::deleteAsksFirst()
{
    QFETCH(bool, answer);
    QFETCH(int, remaining);
    addUser("admin", "Jelszo1", "I", "I");
    addUser("bela", "Jelszo1");
    // Fixes the reply to the question box before it is asked, so the delete runs through without
    // waiting for a user.
    m_bed->messages.answer = answer;
    Tfrm_Felhasznalo dialog(m_db);
    auto *grid = Child<QTableView>(&dialog, "grdFelhasznalo");
    grid->setCurrentIndex(dialog.table()->index(0, 0));  // the only administrator
    Child<QAction>(&dialog, "aTorol")->trigger();
    QCOMPARE(m_bed->messages.records.size(), 1);
    // The reference points into the list of records, so the list must not be changed while asked
    // is in use.
    const MessageRecord &asked = m_bed->messages.records.first();
    QCOMPARE(asked.text, QStringLiteral("Valóban töröljem a sort?"));
    QCOMPARE(asked.caption, QStringLiteral("Megerősítés"));
    QCOMPARE(asked.icon, QMessageBox::Question);
    QVERIFY(asked.question);
    QCOMPARE(userCount(), remaining);
    // Looks at the outcome from the user's side: after a yes the login no longer works, and after
    // a no it works as before.
    QCOMPARE(CheckCredentials(m_db, "admin", "Jelszo1"), !answer);
    // The position is 1 in both cases: after a yes bela moves up to the first row, and after a no
    // the grid has not left admin.
    QCOMPARE(Child<QLabel>(&dialog, "lblPozicio")->text(), RecordPosText(remaining, 1));
}

void TestUsers::actionsRecordLastAction_data()
{
    QTest::addColumn<QString>("action");
    // Keys and modifiers are kept as int, a type QFETCH can read directly, and are turned back
    // into Qt's own types where the key is sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("aUj") << "aUj" << int(Qt::Key_Insert) << int(Qt::NoModifier);
    QTest::newRow("aSzerkeszt") << "aSzerkeszt" << int(Qt::Key_F2) << int(Qt::NoModifier);
    QTest::newRow("aTorol") << "aTorol" << int(Qt::Key_Delete) << int(Qt::ControlModifier);
    QTest::newRow("aBezar") << "aBezar" << int(Qt::Key_Escape) << int(Qt::NoModifier);
}

void TestUsers::actionsRecordLastAction()
{
    QFETCH(QString, action);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    addUser("admin", "Jelszo1", "I", "I");
    Tfrm_Felhasznalo dialog(m_db);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    // Shortcuts are matched only in the active window, so the key must not be sent before the
    // dialog has become active.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *grid = Child<QTableView>(&dialog, "grdFelhasznalo");
    grid->setFocus();
    // An editor that opens is cancelled; a delete question is answered No.
    bool editorOpened = false;
    WhenModalOf<Tfrm_FelhasznaloSzerkeszt>([&editorOpened](Tfrm_FelhasznaloSzerkeszt *editor) {
        editorOpened = true;
        editor->findChild<QPushButton *>("btnMegsem")->click();
    });
    QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // LastAction is made of the object name of the form, a dot and the name of the action, for
    // example "frm_Felhasznalo.aUj".
    QCOMPARE(G().LastAction, "frm_Felhasznalo." + action);
    QCOMPARE(editorOpened, action == "aUj" || action == "aSzerkeszt");
    // Only deleting asks a question, so it is the one action that leaves a record; being answered
    // with no, it leaves the single user in place too.
    QCOMPARE(m_bed->messages.records.size(), action == "aTorol" ? 1 : 0);
    QCOMPARE(dialog.isVisible(), action != "aBezar");
    QCOMPARE(userCount(), 1);
    QCOMPARE(dialog.table()->rowCount(), 1);
    // For aTorol and aBezar no editor opens, so the answer is still waiting and holds a reference
    // to the local editorOpened. Its timer is removed before the function returns.
    if (!editorOpened) {
        for (QTimer *timer : qApp->findChildren<QTimer *>())
            timer->deleteLater();
    }
}

// TestUsers has Q_OBJECT and is declared in a source file, so the code moc generates for it must
// be included here, below the class, for its slots to be found.
FLOTTIX_SHELL_TEST_MAIN(TestUsers)

#include "tst_users.moc"
#include "moc_ShellTestSupport.cpp"
