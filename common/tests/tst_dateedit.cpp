// The date field: dates typed as Hungarian users write them give the date meant,
// however the field was entered.
#include "DateEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// How the user gets into the field before typing.
enum class Start { Tab, SelectAll, ClickYear, ClickThenEnd, ClickThenMonth };

}  // namespace

Q_DECLARE_METATYPE(Start)

class TestDateEdit : public QObject
{
    Q_OBJECT
private slots:
    void typedDates_data();
    void typedDates();
    void arrowsAndCalendarStillWork();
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
    } starts[] = {
        {"tab", Start::Tab}, {"select all", Start::SelectAll}, {"click on the year", Start::ClickYear}};
    const struct
    {
        const char *typed;
        QDate expected;
    } forms[] = {
        {"2018. 05. 14.", may14},       {"2018.05.14", may14},         {"2018.05.14.", may14},
        {"2018.5.14", may14},           {"2018. 5. 4.", {2018, 5, 4}}, {"20180514", may14},
        {"2018-05-14", may14},          {"2018/05/14", may14},         {"2018, 05, 14", may14},
        {"1999.12.31", {1999, 12, 31}},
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
    // A dot as the first key skips the year on purpose.
    QTest::newRow("dot skips the year") << Start::Tab << ".05.20" << QDate(2027, 5, 20);
}

void TestDateEdit::typedDates()
{
    QFETCH(Start, start);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *field = new DateEdit(QDate(2027, 1, 3), &window);
    field->move(0, 40);
    field->resize(160, field->sizeHint().height());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QLineEdit *edit = field->findChild<QLineEdit *>();
    QVERIFY(edit);

    before->setFocus();
    switch (start) {
    case Start::Tab:
        QTest::keyClick(before, Qt::Key_Tab);
        break;
    case Start::SelectAll:
        field->setFocus();
        field->selectAll();
        break;
    case Start::ClickYear:
    case Start::ClickThenEnd:
    case Start::ClickThenMonth:
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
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
    QTest::keyClicks(field, typed);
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

QTEST_MAIN(TestDateEdit)
#include "tst_dateedit.moc"
