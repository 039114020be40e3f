/*
 * Drives the price and norm browsers as a user would: it triggers an action, fills in the modal
 * dialog that opens, then checks the grid and the database. Each test gets a fresh test bed, which
 * supplies the tables and collects errors and messages. Since a modal dialog blocks its caller,
 * runWithDialog queues the script before triggering the action, and the script has to close the
 * dialog for the test to go on.
 */
#include "FlottixResources.h"
#include "Tfrm_TorzsNavAr.h"
#include "Tfrm_TorzsNavNorma.h"
#include "tst_browsers_support.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

// The browsers of the official fuel prices and of the norms on their real dialogs.
class TestNavBrowsers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitFlottixResources(); }
    // Qt Test calls init() and cleanup() around every test function and every data row, so no
    // stored month carries over to the next run.
    void init();
    void cleanup();

    void editedMonthKeepsTheCursorOnIt();
    void monthStoredTwiceRefusedByName();
    void pasteStoresGoodLinesOnlyWhenAccepted_data();
    void pasteStoresGoodLinesOnlyWhenAccepted();
    void normEditedThroughCategoryChoice();

private:
    // Runs action of the browser; once the modal dialog it opens is up, script drives it.
    void runWithDialog(MasterBrowser &browser, const char *action,
                       const std::function<void(QDialog &)> &script);
    void insertMonth(int year, int month, double petrol);

    std::unique_ptr<BrowserTestBed> m_bed;
};

void TestNavBrowsers::init()
{
    m_bed = std::make_unique<BrowserTestBed>();
    QVERIFY2(m_bed->isValid(), qPrintable(m_bed->problem()));
}

void TestNavBrowsers::cleanup()
{
    // The browsers are locals of the test functions, so they are already destroyed when the bed
    // goes.
    m_bed.reset();
}

void TestNavBrowsers::runWithDialog(MasterBrowser &browser, const char *action,
                                    const std::function<void(QDialog &)> &script)
{
    bool ran = false;
    // The timer must be set before trigger(), which returns only after the dialog closes. The
    // dialog's own event loop then fires it, while the locals captured by reference are still
    // alive.
    QTimer::singleShot(0, this, [&] {
        // Waits until a modal dialog other than the browser is active, as the browser itself could
        // be the active modal widget.
        QTRY_VERIFY(qobject_cast<QDialog *>(QApplication::activeModalWidget())
                    && QApplication::activeModalWidget() != &browser);
        script(*qobject_cast<QDialog *>(QApplication::activeModalWidget()));
        ran = true;
    });
    browser.findChild<QAction *>(action)->trigger();
    // Fails the test if the action came back without the script having run to its end.
    QVERIFY(ran);
}

void TestNavBrowsers::insertMonth(int year, int month, double petrol)
{
    // Gázolaj is set 20 above the petrol price, so 589 gives 609; the other two categories are
    // left out.
    m_bed->insert("navar", {{"ev", year}, {"honap", month}, {"esz95", petrol}, {"gazolaj", petrol + 20}});
}

// The key is the year and the month: after editing March the cursor stays on March.
void TestNavBrowsers::editedMonthKeepsTheCursorOnIt()
{
    insertMonth(2025, 12, 640);
    insertMonth(2026, 1, 589);
    insertMonth(2026, 2, 601);
    insertMonth(2026, 3, 605);
    Tfrm_TorzsNavAr browser;
    browser.prepare(-1, false);
    browser.show();
    // Rows count from 0, so row 3 is March 2026, after December, January and February.
    browser.grid()->setCurrentIndex(browser.table()->index(3, browser.table()->fieldPos("ev")));
    runWithDialog(browser, "aSzerkeszt", [](QDialog &dialog) {
        auto *petrol = dialog.findChild<QLineEdit *>("edesz95");
        petrol->setText("607,5");
        dialog.findChild<QPushButton *>("btnOK")->click();
    });
    QVERIFY(m_bed->errors.isEmpty());
    // Three rows share the year 2026, so finding the row again by year alone could land on
    // January, in row 1.
    QCOMPARE(browser.currentRow(), 3);
    QCOMPARE(browser.table()->value(3, "honap").toInt(), 3);
    QCOMPARE(browser.table()->value(3, "esz95").toDouble(), 607.5);
    // January must keep its price: an update matched only on the year would have changed it too.
    QCOMPARE(browser.table()->value(1, "esz95").toDouble(), 589.0);
}

void TestNavBrowsers::monthStoredTwiceRefusedByName()
{
    insertMonth(2026, 1, 589);
    Tfrm_TorzsNavAr browser;
    browser.prepare(-1, false);
    browser.show();
    // One dialog goes through three tries: a month already stored, month 13, then February. The
    // first two must leave it open with the input in place, so only the month is retyped.
    runWithDialog(browser, "aUj", [this](QDialog &dialog) {
        dialog.findChild<QLineEdit *>("edev")->setText("2026");
        dialog.findChild<QLineEdit *>("edhonap")->setText("1");
        dialog.findChild<QLineEdit *>("edesz95")->setText("592");
        dialog.findChild<QPushButton *>("btnOK")->click();
        QVERIFY(dialog.isVisible());
        dialog.findChild<QLineEdit *>("edhonap")->setText("13");
        dialog.findChild<QPushButton *>("btnOK")->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(m_bed->messages.texts(), (QStringList{"2026. január árai már szerepelnek a táblában.",
                                                       "A hónap 1 és 12 közötti szám legyen."}));
        dialog.findChild<QLineEdit *>("edhonap")->setText("2");
        dialog.findChild<QPushButton *>("btnOK")->click();
    });
    QCOMPARE(m_bed->count("navar"), 2);
    QCOMPARE(CurrentName(browser), QString("2026"));
    // Both stored months show 2026 as the name, so the month has to be checked as well to know the
    // cursor is on the new row.
    QCOMPARE(browser.table()->value(browser.currentRow(), "honap").toInt(), 2);
}

void TestNavBrowsers::pasteStoresGoodLinesOnlyWhenAccepted_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("good lines accepted") << true;
    QTest::newRow("refused") << false;
}

void TestNavBrowsers::pasteStoresGoodLinesOnlyWhenAccepted()
{
    QFETCH(bool, accept);
    // Sets the reply to the question in advance, because the message comes up while the script is
    // still inside the click on btnOK.
    m_bed->messages.answer = accept;
    // The clipboard is filled before the action runs, as the dialog is expected to open with its
    // text. The March price has a letter o in "6o5", which makes that line bad.
    QApplication::clipboard()->setText(
        "Hónap\tESZ-95\tGázolaj\tKeverék\tLPG\r\n2026. január\t589\t612\t658\t339\r\n"
        "2026. febr\t601\t618\t\t341\r\n2026. márc\t6o5\t620\t\t344\r\n");
    Tfrm_TorzsNavAr browser;
    browser.prepare(-1, false);
    browser.show();
    runWithDialog(browser, "aBeillesztes", [](QDialog &dialog) {
        QVERIFY(dialog.findChild<QPlainTextEdit *>("meSzoveg")->toPlainText().startsWith("Hónap\tESZ-95"));
        dialog.findChild<QPushButton *>("btBeolvas")->click();
        // The table is empty, so both readable months count as new and none as changed; the March
        // line isn't counted.
        QVERIFY(dialog.findChild<QLabel *>("lblEredmeny")
                    ->text()
                    .startsWith("Beolvasott hónapok: 2 (új: 2, változó: 0)"));
        dialog.findChild<QPushButton *>("btnOK")->click();
        // After a refusal the dialog may stay open; it must be closed here, or trigger() in
        // runWithDialog would never return.
        if (dialog.isVisible())
            dialog.reject();
    });
    QCOMPARE(m_bed->messages.texts().size(), 1);
    QCOMPARE(m_bed->messages.texts().first(),
             "A következő sorok hibásak, belőlük semmi nem kerül tárolásra:\r\n"
             "4. sor („2026. márc 6o5 620 344”): nem szám: „6o5”\r\n\r\n"
             "Tárolja a többi sor 2 hónapjának árait?");
    // A refusal stores nothing at all, not even the good lines.
    QCOMPARE(m_bed->count("navar"), accept ? 2 : 0);
    QCOMPARE(browser.table()->recordCount(), accept ? 2 : 0);
}

// The category is chosen by name and stored as its code; the lookup uses the new row.
void TestNavBrowsers::normEditedThroughCategoryChoice()
{
    Tfrm_TorzsNavNorma browser;
    browser.prepare(-1, false);
    browser.show();
    // The fresh bed already holds nine norms, so the one added below makes ten.
    QCOMPARE(browser.table()->recordCount(), 9);
    runWithDialog(browser, "aUj", [](QDialog &dialog) {
        auto *category = dialog.findChild<QComboBox *>("cbkategoria");
        category->setCurrentIndex(category->findText("LPG"));
        dialog.findChild<QLineEdit *>("ednorma")->setText("10,3");
        dialog.findChild<QPushButton *>("btnOK")->click();
    });
    QVERIFY(m_bed->errors.isEmpty());
    QCOMPARE(m_bed->count("navnorma"), 10);
    // The dialog leaves cm3_ig unfilled, so the new row is found by its NULL together with the
    // norm typed as "10,3".
    QCOMPARE(Scalar("SELECT kategoria FROM navnorma WHERE cm3_ig IS NULL AND norma = 10.3").toString(),
             QString("LPG"));
}

QTEST_MAIN(TestNavBrowsers)
#include "tst_navbrowsers.moc"
