/*
 * Tests the period question in three layers: the date arithmetic of QuickPeriodRange, the dialog
 * Tfrm_Idoszak with its pickers, buttons and keys, and the call AskPeriod that wraps it. The
 * arithmetic is checked against fixed dates, so the button tests can use the same function for
 * their expected values. A fresh TestBed is made before a test and dropped after it, which keeps
 * saved dialog settings from passing between tests.
 */
#include "DialogButtons.h"
#include "FlottixResources.h"
#include "TestBed.h"
#include "Tfrm_Idoszak.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestPeriod : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, while init and cleanup run around each test and each of its data
    // rows.
    void initTestCase() { InitFlottixResources(); }
    void init();
    void cleanup() { m_bed.reset(); }

    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once per
    // row.
    void quickRanges_data();
    void quickRanges();
    void dialogShowsDatesPassedIn();
    void quickButtonsSetPickersOnly_data();
    void quickButtonsSetPickersOnly();
    void askPeriodOk();
    void askPeriodCancelKeepsDates();
    void ctrlEnterAccepts_data();
    void ctrlEnterAccepts();
    void enterMovesToNextControl();

private:
    // Held by pointer so that it can be destroyed and created anew between tests.
    std::unique_ptr<TestBed> m_bed;
};

void TestPeriod::init()
{
    // The dialog keeps its place in the INI file of the test's own folder.
    m_bed = std::make_unique<TestBed>(TestBed::Start::WithoutDatabase);
    // A failure here makes Qt Test skip the test function itself.
    QVERIFY(m_bed->isValid());
}

void TestPeriod::quickRanges_data()
{
    // The enum travels as an int, which needs no metatype registration, and is cast back in the
    // test.
    QTest::addColumn<int>("period");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");

    const int week = int(QuickPeriod::ThisWeek);
    const int month = int(QuickPeriod::ThisMonth);
    const int last = int(QuickPeriod::LastMonth);
    const int year = int(QuickPeriod::ThisYear);
    const int today = int(QuickPeriod::Today);

    // Weeks run from Monday to Sunday: 15 May 2024 is a Wednesday and gives the 13th to the 19th.
    // The next two rows take the first and the last day of that same week, where a slip by one
    // week would show.
    QTest::newRow("week on a Wednesday") << week << QDate(2024, 5, 15) << QDate(2024, 5, 13) << QDate(2024, 5, 19);
    QTest::newRow("week on a Monday") << week << QDate(2024, 5, 13) << QDate(2024, 5, 13) << QDate(2024, 5, 19);
    QTest::newRow("week on a Sunday") << week << QDate(2024, 5, 19) << QDate(2024, 5, 13) << QDate(2024, 5, 19);
    // The week may cross the turn of the year in either direction: 30 December 2024 is a Monday,
    // so the range ends on 5 January 2025. In the next row 1 January 2021 is a Friday, so the
    // range starts back on 28 December 2020.
    QTest::newRow("week 1 of 2025 starts in 2024") << week << QDate(2024, 12, 30) << QDate(2024, 12, 30) << QDate(2025, 1, 5);
    QTest::newRow("week 53 of 2020") << week << QDate(2021, 1, 1) << QDate(2020, 12, 28) << QDate(2021, 1, 3);
    QTest::newRow("month February leap year") << month << QDate(2024, 2, 10) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("month February common year") << month << QDate(2023, 2, 10) << QDate(2023, 2, 1) << QDate(2023, 2, 28);
    // The end of December must be found without running into a thirteenth month, here with the
    // last day itself as today.
    QTest::newRow("month December") << month << QDate(2023, 12, 31) << QDate(2023, 12, 1) << QDate(2023, 12, 31);
    // There is no 31 February, so the step back must not depend on the day of the month. The
    // result has to be all of February, with 29 days in 2024 and 28 in 2023.
    QTest::newRow("last month on 31 March leap year") << last << QDate(2024, 3, 31) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("last month on 31 March") << last << QDate(2023, 3, 31) << QDate(2023, 2, 1) << QDate(2023, 2, 28);
    // From January the step back also has to lower the year.
    QTest::newRow("last month in January") << last << QDate(2024, 1, 15) << QDate(2023, 12, 1) << QDate(2023, 12, 31);
    QTest::newRow("this year") << year << QDate(2024, 7, 4) << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    QTest::newRow("today only") << today << QDate(2024, 7, 4) << QDate(2024, 7, 4) << QDate(2024, 7, 4);
}

void TestPeriod::quickRanges()
{
    QFETCH(int, period);
    QFETCH(QDate, today);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    const auto range = QuickPeriodRange(QuickPeriod(period), today);
    QCOMPARE(range.first, from);
    QCOMPARE(range.second, to);
}

void TestPeriod::dialogShowsDatesPassedIn()
{
    Tfrm_Idoszak dialog(QDate(2024, 1, 5), QDate(2024, 2, 10));
    QCOMPARE(dialog.objectName(), QStringLiteral("frm_Idoszak"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Időszak megadása"));
    auto *from = dialog.findChild<QDateEdit *>(QStringLiteral("eAlso"));
    auto *to = dialog.findChild<QDateEdit *>(QStringLiteral("eFelso"));
    // Ends the test here if a picker was not found, before the pointers are used.
    QVERIFY(from && to);
    QVERIFY(from->calendarPopup());
    QCOMPARE(from->displayFormat(), QStringLiteral("yyyy.MM.dd"));
    QCOMPARE(from->date(), QDate(2024, 1, 5));
    QCOMPARE(to->date(), QDate(2024, 2, 10));
    // Checks the text actually displayed, with leading zeros, and not just the format string.
    QCOMPARE(from->text(), QStringLiteral("2024.01.05"));
}

void TestPeriod::quickButtonsSetPickersOnly_data()
{
    // The rows tie a button's object name to its caption and to the period it should set.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("period");

    QTest::newRow("week") << "btnEzAHet" << "Ez a hét" << int(QuickPeriod::ThisWeek);
    QTest::newRow("month") << "btnEzAHonap" << "Ez a hónap" << int(QuickPeriod::ThisMonth);
    QTest::newRow("last month") << "btnMultHonap" << "Múlt hónap" << int(QuickPeriod::LastMonth);
    QTest::newRow("year") << "btnIden" << "Idén" << int(QuickPeriod::ThisYear);
    QTest::newRow("today") << "btnMaiNap" << "Csak a mai nap" << int(QuickPeriod::Today);
}

void TestPeriod::quickButtonsSetPickersOnly()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(int, period);

    // Start dates far in the past, so that a button that does nothing cannot pass by accident.
    Tfrm_Idoszak dialog(QDate(2001, 1, 1), QDate(2001, 1, 2));
    dialog.show();
    // The click is sent only once the window is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *quick = dialog.findChild<QPushButton *>(button);
    QVERIFY(quick);
    QCOMPARE(quick->text(), caption);
    QTest::mouseClick(quick, Qt::LeftButton);

    // The ranges themselves are proved by quickRanges, so this shows that the button is wired to
    // the right period.
    const auto expected = QuickPeriodRange(QuickPeriod(period), QDate::currentDate());
    QCOMPARE(dialog.from(), expected.first);
    QCOMPARE(dialog.to(), expected.second);
    // The dialog must stay open after a quick button. Visibility is the stronger check, because a
    // result of 0 is also the value of QDialog::Rejected.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
}

void TestPeriod::askPeriodOk()
{
    QDate from(2024, 1, 5);
    QDate to(2024, 2, 10);
    // AskPeriod blocks in the dialog's own event loop, so the user's actions have to be queued
    // beforehand. The zero timer fires once that loop is running and finds the dialog as the
    // active modal widget.
    QTimer::singleShot(0, this, [] {
        auto *dialog = qobject_cast<Tfrm_Idoszak *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Only the lower date is changed, so the checks below show both an edited date and an
        // untouched one coming back.
        dialog->findChild<QDateEdit *>(QStringLiteral("eAlso"))->setDate(QDate(2023, 6, 1));
        dialog->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    QVERIFY(AskPeriod(from, to));
    QCOMPARE(from, QDate(2023, 6, 1));
    QCOMPARE(to, QDate(2024, 2, 10));
}

void TestPeriod::askPeriodCancelKeepsDates()
{
    QDate from(2024, 1, 5);
    QDate to(2024, 2, 10);
    QTimer::singleShot(0, this, [] {
        auto *dialog = qobject_cast<Tfrm_Idoszak *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The pickers are moved to this year first; without that, unchanged dates after the cancel
        // would prove nothing.
        dialog->findChild<QPushButton *>(QStringLiteral("btnIden"))->click();
        // Escape goes to the date field, as it would from a user typing there, and must still
        // close the dialog.
        QTest::keyClick(dialog->findChild<QDateEdit *>(QStringLiteral("eAlso")), Qt::Key_Escape);
    });
    QVERIFY(!AskPeriod(from, to));
    QCOMPARE(from, QDate(2024, 1, 5));
    QCOMPARE(to, QDate(2024, 2, 10));
}

void TestPeriod::ctrlEnterAccepts_data()
{
    QTest::addColumn<int>("key");
    // Qt has separate key codes for the main Return key and the keypad Enter, so both are tried.
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void TestPeriod::ctrlEnterAccepts()
{
    QFETCH(int, key);
    Tfrm_Idoszak dialog(QDate(2024, 1, 5), QDate(2024, 2, 10));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget *to = dialog.findChild<QDateEdit *>(QStringLiteral("eFelso"));
    // The shortcut has to work from inside a date field, not just from the OK button.
    to->setFocus();
    QTest::keyClick(to, Qt::Key(key), Qt::ControlModifier);
    // Retries for a while, since the dialog need not be closed the moment the key event returns.
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestPeriod::enterMovesToNextControl()
{
    Tfrm_Idoszak dialog(QDate(2024, 1, 5), QDate(2024, 2, 10));
    dialog.show();
    // Keyboard focus is given only in an active window, so the test activates it and waits before
    // setting focus.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *from = dialog.findChild<QDateEdit *>(QStringLiteral("eAlso"));
    auto *to = dialog.findChild<QDateEdit *>(QStringLiteral("eFelso"));
    from->setFocus();
    QTRY_VERIFY(from->hasFocus());
    // Sent to whichever widget holds the focus, as a real key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(to->hasFocus());
    // Plain Enter may only move on; accepting the dialog takes Ctrl as well, as ctrlEnterAccepts
    // shows.
    QVERIFY(dialog.isVisible());
}

// Supplies main with an application object and runs the private slots. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPeriod)
#include "tst_period.moc"
