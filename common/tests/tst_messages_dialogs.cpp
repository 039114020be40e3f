/*
 * Checks the message boxes, the edit mask conversions, the masked input dialog and the memo form.
 * Message boxes run twice over: once through a responder that answers in code, once as real
 * windows. A modal call blocks until its window closes, so those tests first arm whenModalShown(),
 * whose timer fires inside the window's own event loop and presses the keys or buttons that let
 * the call return. The mask tests go from plain text conversion up to typing into the dialog. The
 * responder, the application font and the paths in G() are global state, so the order of setup and
 * cleanup matters.
 */
#include "Globals.h"
#include "InputMasked.h"
#include "MemoEditor.h"
#include "Messages.h"
#include "Tfrm_Memo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

enum class Box { Error, Warning, Info, YesNo };

// Calls the message routine named by box; returns the AskYesNo answer (false for
// the OK-only boxes).
bool callBox(Box box, const QString &text, QWidget *owner = nullptr)
{
    switch (box) {
    case Box::Error: ShowError(text, owner); return false;
    case Box::Warning: ShowWarning(text, owner); return false;
    case Box::Info: ShowInfo(text, owner); return false;
    // AskYesNo() is given its caption and icon here, while the other three routines supply their
    // own; the expected "Megerősítés" comes from this line.
    case Box::YesNo: return AskYesNo(text, QStringLiteral("Megerősítés"), QMessageBox::Question, owner);
    }
    // Reached only by a value outside the enum.
    return false;
}

// Runs action on the next modal window once it is on the screen.
void whenModalShown(std::function<void(QWidget *)> action)
{
    // Owned by the application, and it goes on polling until a modal window appears. Actions here
    // capture locals by reference, so the modal call must follow in the same function, before
    // those locals die.
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        QWidget *modal = QApplication::activeModalWidget();
        // A dialog can already be the active modal widget before it is visible; the next tick
        // tries again.
        if (!modal || !modal->isVisible())
            return;
        // Stopped before the action runs, so an action that lets events through cannot be started
        // a second time. deleteLater() is needed because this code runs inside the timer's own
        // signal.
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

QStringList buttonTexts(const QMessageBox *box)
{
    QStringList texts;
    for (const QAbstractButton *button : box->buttons())
        texts << button->text();
    // Sorting makes the comparison independent of button order; the expected lists are written in
    // sorted order, "Igen" before "Nem".
    texts.sort();
    return texts;
}

// Converts n layout units to pixels, where d units make up one average character width or height.
// Rounding happens once, at the end: 38 units at width 7 over 4 is 66.5 and gives 67, where
// integer division would give 66.
int scaled(int n, int unit, int d)
{
    return qRound(double(n) * unit / d);
}

} // namespace

// Lets Box be used as a test data column. The macro specializes a global Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Box)

class TestMessagesDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void responderRecordsBoxes_data();
    void responderRecordsBoxes();
    void realBoxes_data();
    void realBoxes();
    void reactivatesWindow_data();
    void reactivatesWindow();

    void toQtInputMask_data();
    void toQtInputMask();
    void maskedText_data();
    void maskedText();
    void typingIntoMask_data();
    void typingIntoMask();
    void dialogGeometry_data();
    void dialogGeometry();
    void inputMaskedResult_data();
    void inputMaskedResult();

    void editTextResult_data();
    void editTextResult();
    void memoEditorLook();

private:
    QTemporaryDir m_dir;
};

void TestMessagesDialogs::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Points the program's folder and INI file into the temporary directory, so settings reached
    // through these paths stay out of a real installation.
    G().BaseFolder = m_dir.path();
    G().IniFileName = m_dir.filePath(QStringLiteral("Flottix.ini"));
}

void TestMessagesDialogs::cleanup()
{
    // An empty responder brings the real boxes back. The one set by responderRecordsBoxes() holds
    // references to that function's locals, so it must not outlive the test.
    SetMessageResponder({});
    QApplication::setFont(QFont());
}

void TestMessagesDialogs::responderRecordsBoxes_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("question");
    QTest::addColumn<bool>("result");

    // The OK-only rows answer true yet expect false, since callBox() returns false for them
    // whatever the responder says. Only the YesNo rows pass the answer through.
    QTest::newRow("error") << Box::Error << true << "Hiba" << int(QMessageBox::Critical) << false << false;
    QTest::newRow("warning") << Box::Warning << true << "Figyelmeztetés" << int(QMessageBox::Warning) << false << false;
    QTest::newRow("info") << Box::Info << true << "Üzenet" << int(QMessageBox::Information) << false << false;
    QTest::newRow("yes") << Box::YesNo << true << "Megerősítés" << int(QMessageBox::Question) << true << true;
    QTest::newRow("no") << Box::YesNo << false << "Megerősítés" << int(QMessageBox::Question) << true << false;
}

void TestMessagesDialogs::responderRecordsBoxes()
{
    QFETCH(Box, box);
    QFETCH(bool, answer);

    QList<MessageRecord> records;
    SetMessageResponder([&](const MessageRecord &record) {
        records << record;
        return answer;
    });
    // The CR LF pair must reach the record unchanged.
    const QString text = QStringLiteral("Első sor\r\nmásodik sor");
    const bool result = callBox(box, text);

    QCOMPARE(records.size(), 1);
    QTEST(records.first().caption, "caption");
    QTEST(int(records.first().icon), "icon");
    QTEST(records.first().question, "question");
    QCOMPARE(records.first().text, text);
    QTEST(result, "result");
}

void TestMessagesDialogs::realBoxes_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("result");

    const QStringList ok{QStringLiteral("OK")};
    const QStringList yesNo{QStringLiteral("Igen"), QStringLiteral("Nem")};
    QTest::newRow("error") << Box::Error << "OK" << "Hiba" << int(QMessageBox::Critical) << ok << false;
    QTest::newRow("warning") << Box::Warning << "OK" << "Figyelmeztetés" << int(QMessageBox::Warning) << ok << false;
    QTest::newRow("info") << Box::Info << "OK" << "Üzenet" << int(QMessageBox::Information) << ok << false;
    QTest::newRow("yes") << Box::YesNo << "Igen" << "Megerősítés" << int(QMessageBox::Question) << yesNo << true;
    QTest::newRow("no") << Box::YesNo << "Nem" << "Megerősítés" << int(QMessageBox::Question) << yesNo << false;
}

void TestMessagesDialogs::realBoxes()
{
    QFETCH(Box, box);
    QFETCH(QString, press);

    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    QString caption, text;
    // No icon has the value -1, so the comparison fails if the action never got to read a box.
    int icon = -1;
    QStringList buttons;
    QWidget *parent = nullptr;
    whenModalShown([&](QWidget *modal) {
        auto *messageBox = qobject_cast<QMessageBox *>(modal);
        if (!messageBox)
            return;
        // Everything is read while the box is open; after the click callBox() returns and the box
        // can no longer be inspected.
        caption = messageBox->windowTitle();
        text = messageBox->text();
        icon = messageBox->icon();
        buttons = buttonTexts(messageBox);
        parent = messageBox->parentWidget();
        for (QAbstractButton *button : messageBox->buttons()) {
            // The whole text must match press. If no button does, nothing is clicked and the box
            // stays open.
            if (button->text() == press)
                button->click();
        }
    });
    const bool result = callBox(box, QStringLiteral("Szöveg"), &owner);

    QTEST(caption, "caption");
    QCOMPARE(text, QStringLiteral("Szöveg"));
    QTEST(icon, "icon");
    QTEST(buttons, "buttons");
    QCOMPARE(parent, &owner);
    QTEST(result, "result");
}

void TestMessagesDialogs::reactivatesWindow_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<QString>("press");

    QTest::newRow("ShowError") << Box::Error << "OK";
    QTest::newRow("AskYesNo") << Box::YesNo << "Nem";
}

void TestMessagesDialogs::reactivatesWindow()
{
    QFETCH(Box, box);
    QFETCH(QString, press);

    QWidget first;
    first.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    QWidget second;
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    first.activateWindow();
    // Activation goes through the window system and arrives later, so the test waits for it before
    // opening the box.
    QTRY_COMPARE(QApplication::activeWindow(), &first);

    // The box belongs to the second window, but the first was active before it.
    whenModalShown([&](QWidget *modal) {
        auto *messageBox = qobject_cast<QMessageBox *>(modal);
        if (!messageBox)
            return;
        // Asks for the second window while the box is open, so a return to the first has to come
        // from the message routine remembering it.
        second.activateWindow();
        for (QAbstractButton *button : messageBox->buttons()) {
            if (button->text() == press)
                button->click();
        }
    });
    callBox(box, QStringLiteral("Szöveg"), &second);
    QTRY_COMPARE(QApplication::activeWindow(), &first);
}

void TestMessagesDialogs::toQtInputMask_data()
{
    QTest::addColumn<QString>("editMask");
    QTest::addColumn<QString>("qtMask");

    QTest::newRow("empty") << "" << "";
    // The digit signs trade places: 9, an optional digit, becomes Qt's 0, and 0, a required digit,
    // becomes Qt's 9. The middle field, which says whether literals are saved, has no Qt
    // counterpart and drops out; the blank character moves up behind the mask.
    QTest::newRow("tax number") << "99999999-9-99;0;_" << "00000000-0-00;_";
    QTest::newRow("required digits") << "0000;1;_" << "9999;_";
    // Pairs up in order: L to A, l to a, A to N, a to n, C to X, c to x, while # stays. The blank
    // here is a space, so the result ends in one.
    QTest::newRow("letters and characters") << "LlAaCc#;1; " << "AaNnXx#; ";
    QTest::newRow("case switches") << ">LL<ll;1;_" << ">AA<aa;_";
    // The pair "<>" ends case conversion, which Qt writes as a single "!".
    QTest::newRow("case switch off") << "<>cc;1;_" << "!xx;_";
    QTest::newRow("escaped mask characters") << "\\A\\0-0;1;_" << "\\A\\0-9;_";
    // H, B, x, N and ! are plain text in the edit mask but have a meaning in Qt's, so each gains a
    // backslash; the dash and the space need none.
    QTest::newRow("literals that Qt reads as mask") << "HB-00 xN!;0;*" << "\\H\\B-99 \\x\\N\\!;*";
    QTest::newRow("phone number") << "(\\06) 00/000-0000;1;_" << "(\\06) 99/999-9999;_";
    // With the last two fields missing, the blank falls back to an underscore.
    QTest::newRow("no fields: default blank") << "00.00" << "99.99;_";
}

void TestMessagesDialogs::toQtInputMask()
{
    QFETCH(QString, editMask);
    QTEST(ToQtInputMask(editMask), "qtMask");
}

void TestMessagesDialogs::maskedText_data()
{
    QTest::addColumn<QString>("editMask");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("expected");

    // The mask decides which positions are literals: positions 9 and 11 of the display are dashes,
    // so dropping them leaves the 11 digits.
    QTest::newRow("tax number, literals dropped") << "99999999-9-99;0;_" << "12345678-9-01" << "12345678901";
    QTest::newRow("tax number, literals kept") << "99999999-9-99;1;_" << "12345678-9-01" << "12345678-9-01";
    QTest::newRow("partly filled, dropped") << "99999999-9-99;0;_" << "123_____-_-__" << "123";
    // Blanks go in either mode, but kept literals stay even with nothing between them, hence the
    // two trailing dashes.
    QTest::newRow("partly filled, kept") << "99999999-9-99;1;_" << "123_____-_-__" << "123--";
    QTest::newRow("no mask") << "" << "any text" << "any text";
    // The backslash and its letter are two characters in the mask but one place in the display;
    // counting them as two would shift the digits.
    QTest::newRow("escaped literal") << "\\A-00;0;_" << "A-12" << "12";
    QTest::newRow("escaped literal kept") << "\\A-00;1;_" << "A-12" << "A-12";
    // ">" uses up no place in the display, so the first L lines up with A and not with B.
    QTest::newRow("case switches take no place") << ">LL-00;0;_" << "AB-12" << "AB12";
    // A missing save field counts as 1.
    QTest::newRow("save field missing keeps literals") << "00-00" << "12-34" << "12-34";
}

void TestMessagesDialogs::maskedText()
{
    QFETCH(QString, editMask);
    QFETCH(QString, display);
    QTEST(MaskedText(editMask, display), "expected");
}

void TestMessagesDialogs::typingIntoMask_data()
{
    QTest::addColumn<QString>("editMask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("tax number ;0") << "99999999-9-99;0;_" << "12345678901" << "12345678901";
    // The digits are typed without dashes; the field steps over the literals itself, and the
    // result has them.
    QTest::newRow("tax number ;1") << "99999999-9-99;1;_" << "12345678901" << "12345678-9-01";
    QTest::newRow("plate upper-cased") << ">LLL-000;0;_" << "abc123" << "ABC123";
    QTest::newRow("no mask") << "" << "szabad szoveg" << "szabad szoveg";
}

void TestMessagesDialogs::typingIntoMask()
{
    QFETCH(QString, editMask);
    QFETCH(QString, typed);

    // Shown with show() and not run modally, so the test can type and click directly without the
    // timer helper.
    InputMaskedDialog dialog(QStringLiteral("Adószám"), QStringLiteral("Adószám:"), editMask, QString());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("edText"));
    QVERIFY(edit);
    QTest::keyClicks(edit, typed);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QTEST(dialog.resultText(), "expected");
    // When literals are saved, the answer equals the field's own text. With ";0" the two differ:
    // the field says "12345678-9-01" and the result "12345678901".
    if (MaskSavesLiterals(editMask))
        QCOMPARE(dialog.resultText(), edit->text());  // what the field itself says
}

void TestMessagesDialogs::dialogGeometry_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QString>("prompt");

    QTest::newRow("9 pt, one line") << 9 << "Rendszám:";
    QTest::newRow("14 pt, wrapped") << 14
                                    << "Egy hosszú kérdés, amely biztosan nem fér el egyetlen sorban, "
                                       "ezért a címke több sorba tördeli.";
}

void TestMessagesDialogs::dialogGeometry()
{
    QFETCH(int, pointSize);
    QFETCH(QString, prompt);

    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    // Must be set before the dialog is built, because the sizes below derive from its font. The
    // dialog is never shown here, so its geometry has to be complete after construction.
    QApplication::setFont(font);

    InputMaskedDialog dialog(QStringLiteral("Cím"), prompt, QString(), QStringLiteral("régi"));
    const QFontMetrics metrics(dialog.font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Average width over the 52 letters, rounded down by the integer division: a total of 370
    // pixels gives 7.
    const int cx = metrics.horizontalAdvance(letters) / 52;
    const int cy = metrics.height();
    QCOMPARE(AvgCharSize(metrics), QSize(cx, cy));

    auto *label = dialog.findChild<QLabel *>();
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("edText"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btnOK"));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("btnMegsem"));
    QVERIFY(label && edit && ok && cancel);

    QCOMPARE(label->text(), prompt);
    QVERIFY(label->wordWrap());
    // Horizontal units are quarters of the average width, vertical ones eighths of the height.
    // With cx 7 and cy 16, position (8, 8) becomes (14, 16) and the width of 164 becomes 287.
    QCOMPARE(label->pos(), QPoint(scaled(8, cx, 4), scaled(8, cy, 8)));
    QCOMPARE(label->width(), scaled(164, cx, 4));
    // A wrapped prompt must fit in full, so the label may be taller than one line.
    QVERIFY(label->height() >= label->heightForWidth(label->width()));

    QCOMPARE(edit->x(), label->x());
    // Placed from the label's real height, so a long prompt pushes the field and buttons down. The
    // gaps of 5, 15 and 13 are plain pixels and do not scale with the font.
    QCOMPARE(edit->y(), label->y() + label->height() + 5);
    QCOMPARE(edit->width(), scaled(164, cx, 4));
    QCOMPARE(edit->maxLength(), 255);
    // The old text starts out selected, so the first key typed replaces it.
    QCOMPARE(edit->selectedText(), QStringLiteral("régi"));

    const int buttonTop = edit->y() + edit->height() + 15;
    // With cx 7 the OK button starts at 67 and is 88 wide, ending before the other button's start
    // at 161.
    QCOMPARE(ok->geometry(), QRect(scaled(38, cx, 4), buttonTop, scaled(50, cx, 4), scaled(14, cy, 8)));
    QCOMPARE(cancel->geometry(), QRect(scaled(92, cx, 4), buttonTop, scaled(50, cx, 4), scaled(14, cy, 8)));
    QVERIFY(ok->isDefault());
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(cancel->text(), QStringLiteral("Mégsem"));

    QCOMPARE(dialog.size(), QSize(scaled(180, cx, 4), buttonTop + scaled(14, cy, 8) + 13));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Cím"));
    QCOMPARE(edit->echoMode(), QLineEdit::Normal);
}

void TestMessagesDialogs::inputMaskedResult_data()
{
    QTest::addColumn<QString>("editMask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("finish");  // button name, or "Esc"
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("text");

    QTest::newRow("OK") << "" << "uj ertek" << "btnOK" << true << "uj ertek";
    QTest::newRow("Enter") << "" << "uj ertek" << "Enter" << true << "uj ertek";
    QTest::newRow("OK with mask") << "99999999-9-99;0;_" << "12345678901" << "btnOK" << true << "12345678901";
    // Cancelling must leave the caller's string as it was, although new text had been typed into
    // the field.
    QTest::newRow("Mégsem") << "" << "uj ertek" << "btnMegsem" << false << "eredeti";
    QTest::newRow("Esc") << "" << "uj ertek" << "Esc" << false << "eredeti";
}

void TestMessagesDialogs::inputMaskedResult()
{
    QFETCH(QString, editMask);
    QFETCH(QString, typed);
    QFETCH(QString, finish);

    whenModalShown([&](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("edText"));
        QTest::keyClicks(edit, typed);  // replaces the selected old text
        if (finish == QStringLiteral("Esc"))
            QTest::keyClick(edit, Qt::Key_Escape);
        else if (finish == QStringLiteral("Enter"))
            QTest::keyClick(edit, Qt::Key_Return);
        else
            modal->findChild<QPushButton *>(finish)->click();
    });
    QString text = QStringLiteral("eredeti");
    // The string serves as both starting value and result, and this call blocks until the action
    // above has closed the dialog; the text can be compared only after it.
    QTEST(InputMasked(QStringLiteral("Cím"), QStringLiteral("Érték:"), editMask, text), "result");
    QTEST(text, "text");
}

void TestMessagesDialogs::editTextResult_data()
{
    QTest::addColumn<QString>("finish");  // button name, "Esc" or "close"
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("text");

    // The Return key typed in the editor shows up as the newline in the expected text.
    QTest::newRow("OK") << "btnOK" << true << "potkerek\nemelo";
    QTest::newRow("Mégsem") << "btnMegsem" << false << "eredeti";
    QTest::newRow("Esc") << "Esc" << false << "eredeti";
    QTest::newRow("close box") << "close" << false << "eredeti";
}

void TestMessagesDialogs::editTextResult()
{
    QFETCH(QString, finish);

    QString caption;
    bool resizable = false;
    whenModalShown([&](QWidget *modal) {
        caption = modal->windowTitle();
        // Read while the form is open; differing limits show that it can be resized, unlike the
        // masked input dialog.
        resizable = modal->minimumSize() != modal->maximumSize();
        QCOMPARE(modal->objectName(), QStringLiteral("frm_Memo"));
        auto *editor = modal->findChild<MemoEditor *>();
        // The old text is selected so that typing replaces it and an accepted result holds no
        // trace of "eredeti".
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("potkerek"));
        QTest::keyClick(editor, Qt::Key_Return);  // a new line, not the OK button
        QTest::keyClicks(editor, QStringLiteral("emelo"));
        if (finish == QStringLiteral("Esc"))
            QTest::keyClick(editor, Qt::Key_Escape);
        else if (finish == QStringLiteral("close"))
            modal->close();
        else
            modal->findChild<QPushButton *>(finish)->click();
    });
    QString text = QStringLiteral("eredeti");
    QTEST(EditText(text, QStringLiteral("Tartozékok")), "result");
    QTEST(text, "text");
    QCOMPARE(caption, QStringLiteral("Tartozékok"));
    QVERIFY(resizable);
}

void TestMessagesDialogs::memoEditorLook()
{
    Tfrm_Memo form(QStringLiteral("Tartozékok"), QStringLiteral("egy\nkettő\nhárom"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    MemoEditor *editor = form.editor();

    // The editor fills the window apart from the button row, buttons bottom right.
    auto *ok = form.findChild<QPushButton *>(QStringLiteral("btnOK"));
    auto *cancel = form.findChild<QPushButton *>(QStringLiteral("btnMegsem"));
    QVERIFY(ok && cancel);
    QVERIFY(ok->x() < cancel->x());
    // The 30 pixels leave room for margins and frames, so the check does not depend on one exact
    // style.
    QVERIFY(cancel->geometry().right() > form.width() - 30);
    QVERIFY(ok->y() > editor->geometry().bottom());
    QVERIFY(editor->width() > form.width() - 30);

    // Looks at the family that was asked for, which holds even where that font is not installed.
    QCOMPARE(editor->font().families().value(0), QStringLiteral("Lucida Console"));
    QCOMPARE(editor->font().pointSize(), G().FontSize);  // size follows the window
    // Equal widths for a narrow and a wide letter prove that the font in use is monospaced,
    // whichever one the system picked.
    QCOMPARE(editor->fontMetrics().horizontalAdvance(u'i'), editor->fontMetrics().horizontalAdvance(u'W'));

    // Three digits fit the gutter, and the text starts right of it.
    const QFontMetrics metrics(editor->font());
    QVERIFY(editor->gutterWidth() >= metrics.horizontalAdvance(QStringLiteral("999")));
    // The upper bound keeps the gutter from growing without need: a three-line text must take less
    // than five digits' width.
    QVERIFY(editor->gutterWidth() < metrics.horizontalAdvance(QStringLiteral("99999")));
    QCOMPARE(editor->gutter()->width(), editor->gutterWidth());
    QVERIFY(editor->viewport()->x() >= editor->gutter()->geometry().right());

    // The line of the cursor is highlighted, and the highlight follows the cursor.
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::Down);
    // textCursor() returns a copy, so moving it does nothing to the editor until it is set back.
    editor->setTextCursor(cursor);
    const QList<QTextEdit::ExtraSelection> selections = editor->extraSelections();
    QCOMPARE(selections.size(), 1);
    QCOMPARE(selections.first().format.background().color(), QColor(255, 255, 221));
    // Without this property the colour would cover just the selected text and not the full width
    // of the line.
    QVERIFY(selections.first().format.property(QTextFormat::FullWidthSelection).toBool());
    // Blocks count from 0, so one step down from the first line is block 1, the line "kettő".
    QCOMPARE(selections.first().cursor.blockNumber(), 1);
}

QTEST_MAIN(TestMessagesDialogs)
#include "tst_messages_dialogs.moc"
