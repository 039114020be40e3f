// The date field: dates typed as Hungarian users write them give the date meant,
// however the field was entered.
#include "DateEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// How the user gets into the field before typing.
enum class Start {
    Tab,
    ShiftTab,
    SelectAll,
    ClickYear,
    ClickMonth,
    ClickDay,
    ClickThenEnd,
    ClickThenMonth,
    SelectEndOfYear,      // "27" of 2027
    SelectEndOfMonth,     // the "1" of 01
    TypedThenClickMonth,  // "2018.05.14" typed after Tab, then a click on the month
};

// Clicks the character at index of the field's text.
void ClickCharacter(QLineEdit *edit, int index)
{
    const QFontMetrics metrics(edit->font());
    const QString text = edit->text();
    const int x = edit->contentsRect().left() + 2 + metrics.horizontalAdvance(text.left(index))
                  + metrics.horizontalAdvance(text.mid(index, 1)) / 2;
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
}

// A window with a text box before and after the date field (which shows 2027.01.03),
// shown and active.
struct FieldWindow
{
    FieldWindow()
    {
        field->move(0, 40);
        after->move(0, 80);
        field->resize(160, field->sizeHint().height());
        window.show();
    }

    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    DateEdit *field = new DateEdit(QDate(2027, 1, 3), &window);
    QLineEdit *after = new QLineEdit(&window);
};

// Types text; a backspace character stands for the Backspace key.
void Type(QWidget *field, const QString &text)
{
    for (const QChar c : text) {
        if (c == u'\b')
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, QString(c));
    }
}

}  // namespace

Q_DECLARE_METATYPE(Start)

class TestDateEdit : public QObject
{
    Q_OBJECT
private slots:
    void typedDates_data();
    void typedDates();
    void arrowsAndCalendarStillWork();
    void pastedDates_data();
    void pastedDates();
    void readOnlyTakesNothing();
};

void TestDateEdit::typedDates_data()
{
    QTest::addColumn<Start>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected");
    const QDate may14(2018, 5, 14);
    const struct
    {
        const char *name;
        Start start;
    } starts[] = {{"tab", Start::Tab},
                  {"shift+tab", Start::ShiftTab},
                  {"select all", Start::SelectAll},
                  {"click on the year", Start::ClickYear},
                  {"click on the month", Start::ClickMonth},
                  {"click on the day", Start::ClickDay}};
    const struct
    {
        const char *typed;
        QDate expected;
    } forms[] = {
        {"2018. 05. 14.", may14},       {"2018.05.14", may14},         {"2018.05.14.", may14},
        {"2018.5.14", may14},           {"2018. 5. 4.", {2018, 5, 4}}, {"20180514", may14},
        {"2018-05-14", may14},          {"2018/05/14", may14},         {"2018, 05, 14", may14},
        {"1999.12.31", {1999, 12, 31}}, {" 2018.05.14", may14},
    };
    for (const auto &s : starts) {
        for (const auto &f : forms)
            QTest::addRow("%s: %s", s.name, f.typed) << s.start << QString::fromLatin1(f.typed) << f.expected;
    }
    // One section alone: the rest of the date stays.
    QTest::newRow("the day after End") << Start::ClickThenEnd << "9" << QDate(2027, 1, 9);
    QTest::newRow("two-digit day after End") << Start::ClickThenEnd << "28" << QDate(2027, 1, 28);
    QTest::newRow("the month, cursor at its start") << Start::ClickThenMonth << "11" << QDate(2027, 11, 3);
    QTest::newRow("month and day, cursor at the month")
        << Start::ClickThenMonth << "6.7" << QDate(2027, 6, 7);
    QTest::newRow("the day after a click on it") << Start::ClickDay << "14" << QDate(2027, 1, 14);
    QTest::newRow("the month after a click on it") << Start::ClickMonth << "9" << QDate(2027, 9, 3);
    // A dot as the first key skips the year on purpose.
    QTest::newRow("dot skips the year") << Start::Tab << ".05.20" << QDate(2027, 5, 20);
    // A correction goes on with the same typing.
    QTest::newRow("backspace in the day") << Start::Tab << "2018.05.13\b4" << may14;
    QTest::newRow("backspace in the month") << Start::Tab << "2018.06\b5.14" << may14;
    // Part of a section selected: only that part is replaced.
    QTest::newRow("end of the year selected") << Start::SelectEndOfYear << "19" << QDate(2019, 1, 3);
    QTest::newRow("end of the month selected") << Start::SelectEndOfMonth << "2" << QDate(2027, 2, 3);
    // A digit after a whole date begins the next one; one after it that cannot be a
    // date is corrected in its place.
    QTest::newRow("two dates in a row") << Start::Tab << "2018.05.142019.06.15" << QDate(2019, 6, 15);
    QTest::newRow("backspace after a whole date") << Start::Tab << "2018.05.14\b" << QDate(2018, 5, 1);
    QTest::newRow("backspace and another day") << Start::Tab << "2018.05.14\b\b20" << QDate(2018, 5, 20);
    // A date that does not exist leaves its day (or month) selected to be typed again.
    QTest::newRow("no 29 February, day again") << Start::Tab << "2019.2.2928" << QDate(2019, 2, 28);
    QTest::newRow("no 30 February, day again") << Start::Tab
                                               << "20180230"
                                                  "27"
                                               << QDate(2018, 2, 27);
    QTest::newRow("no month 13, month again") << Start::Tab
                                              << "2018.13.01"
                                                 "05"
                                              << QDate(2018, 5, 1);
    // A click ends the typing before it: what follows goes where the click was.
    QTest::newRow("month clicked after a whole date")
        << Start::TypedThenClickMonth << "06" << QDate(2018, 6, 14);
}

void TestDateEdit::typedDates()
{
    QFETCH(Start, start);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    FieldWindow shown;
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    QLineEdit *before = shown.before;
    DateEdit *field = shown.field;
    QLineEdit *after = shown.after;
    QLineEdit *edit = field->findChild<QLineEdit *>();
    QVERIFY(edit);

    before->setFocus();
    switch (start) {
    case Start::Tab:
        QTest::keyClick(before, Qt::Key_Tab);
        break;
    case Start::ShiftTab:
        after->setFocus();
        QTest::keyClick(after, Qt::Key_Backtab);
        break;
    case Start::SelectAll:
        field->setFocus();
        field->selectAll();
        break;
    case Start::ClickYear:
    case Start::ClickThenEnd:
    case Start::ClickThenMonth:
        ClickCharacter(edit, 1);
        break;
    case Start::ClickMonth:
        ClickCharacter(edit, 6);
        QCOMPARE(field->currentSection(), QDateTimeEdit::MonthSection);
        break;
    case Start::ClickDay:
        ClickCharacter(edit, 9);
        QCOMPARE(field->currentSection(), QDateTimeEdit::DaySection);
        break;
    case Start::SelectEndOfYear:
        field->setFocus();
        edit->setSelection(2, 2);
        break;
    case Start::SelectEndOfMonth:
        field->setFocus();
        edit->setSelection(6, 1);
        break;
    case Start::TypedThenClickMonth:
        QTest::keyClick(before, Qt::Key_Tab);
        Type(field, QStringLiteral("2018.05.14"));
        ClickCharacter(edit, 6);
        break;
    }
    QTRY_VERIFY(field->hasFocus());
    if (start == Start::ClickThenEnd)
        QTest::keyClick(field, Qt::Key_End);
    if (start == Start::ClickThenMonth) {
        QTest::keyClick(field, Qt::Key_Home);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(field, Qt::Key_Right);
    }
    Type(field, typed);
    // The date is the field's as soon as it is typed, before the field is left.
    QCOMPARE(field->date(), expected);
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(field->date(), expected);
    QCOMPARE(field->text(), expected.toString(QStringLiteral("yyyy.MM.dd")));
}

// Keys that are no typing keep what the date field always did.
void TestDateEdit::arrowsAndCalendarStillWork()
{
    DateEdit field(QDate(2027, 1, 31));
    field.show();
    QVERIFY(QTest::qWaitForWindowActive(&field));
    QVERIFY(field.calendarPopup());
    QCOMPARE(field.displayFormat(), QStringLiteral("yyyy.MM.dd"));
    field.setFocus();
    field.setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(&field, Qt::Key_Up);
    QCOMPARE(field.date(), QDate(2027, 2, 28));
    // Back in January the day it had before comes back.
    QTest::keyClick(&field, Qt::Key_Down);
    QCOMPARE(field.date(), QDate(2027, 1, 31));
    // A letter is not taken.
    QTest::keyClicks(&field, "x");
    QCOMPARE(field.date(), QDate(2027, 1, 31));
    QCOMPARE(DateEdit(QDate()).date(), QDate::currentDate());
}

void TestDateEdit::pastedDates_data()
{
    QTest::addColumn<bool>("wholeSelected");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QDate>("expected");
    const QDate unchanged(2027, 1, 3);
    for (const bool whole : {false, true}) {
        const char *how = whole ? "over the whole field" : "after Tab";
        QTest::addRow("%s: Hungarian", how) << whole << "2018. 05. 14." << QDate(2018, 5, 14);
        QTest::addRow("%s: display form", how) << whole << "2018.05.14" << QDate(2018, 5, 14);
        QTest::addRow("%s: ISO", how) << whole << "2018-05-14" << QDate(2018, 5, 14);
        QTest::addRow("%s: no date", how) << whole << "holnap" << unchanged;
        // Pasted over the whole field, the display form is the date field's own: as
        // there, the day is clipped to the month's end.
        QTest::addRow("%s: no such day", how)
            << whole << "2018.02.30" << (whole ? QDate(2018, 2, 28) : unchanged);
    }
}

void TestDateEdit::pastedDates()
{
    QFETCH(bool, wholeSelected);
    QFETCH(QString, pasted);
    QFETCH(QDate, expected);
    FieldWindow shown;
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    QLineEdit *before = shown.before;
    DateEdit *field = shown.field;
    QGuiApplication::clipboard()->setText(pasted);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(field->hasFocus());
    if (wholeSelected) {
        // The pop-up menu's "Paste" over the selected text.
        field->selectAll();
        field->findChild<QLineEdit *>()->paste();
    } else {
        QTest::keySequence(field, QKeySequence::Paste);
    }
    QCOMPARE(field->date(), expected);
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(field->date(), expected);
}

void TestDateEdit::readOnlyTakesNothing()
{
    DateEdit field(QDate(2027, 1, 3));
    field.setReadOnly(true);
    field.show();
    QVERIFY(QTest::qWaitForWindowActive(&field));
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("2018.05.14"));
    QCOMPARE(field.date(), QDate(2027, 1, 3));
}

QTEST_MAIN(TestDateEdit)
#include "tst_dateedit.moc"
