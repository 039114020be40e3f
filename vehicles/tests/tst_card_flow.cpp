/*
 * Drives a vehicle card through one long scenario, typing into its dialogs as a user would and
 * checking the result in the database, the grids and the totals. One event handler answers the
 * modal windows while the action that opened them is still running. The steps share one vehicle
 * and build on each other: the odometer left by the refuellings feeds the service operation and
 * the totals, so changing an early number shifts later expectations.
 */
#include "core/Database.h"
#include "core/DbTable.h"
#include "FlottixResources.h"
#include "Seged.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "card/Tfrm_Jarmu.h"
#include "list/VehicleStore.h"
#include "totals/TotalsTab.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Answer = std::function<void(QWidget *)>;


// Types into a line edit of a dialog, replacing what it held.
void Type(QWidget *dialog, const QString &name, const QString &text)
{
    // Plain line edits are looked up first; if none has the name, an editable combo box of that
    // name lends its inner editor. A combo box that is not editable has no line edit, so it ends
    // in the failure below.
    QLineEdit *edit = dialog->findChild<QLineEdit *>(name);
    if (!edit) {
        if (auto *combo = dialog->findChild<QComboBox *>(name))
            edit = combo->lineEdit();
    }
    QVERIFY2(edit, qPrintable(name));
    edit->setFocus();
    edit->selectAll();
    // Simulated keys pass through validators and emit textEdited, which setText would not do. The
    // first key replaces the selected text.
    QTest::keyClicks(edit, text);
}

// Picks the row of a master browser whose first column starts with text.
Answer Pick(const QString &text)
{
    // The text is captured by value because the answer runs long after Pick has returned.
    return [text](QWidget *browser) {
        auto *grid = browser->findChild<QTableView *>("grdAdat");
        QVERIFY(grid);
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            // Cells are tried row by row across the columns, with a case-sensitive prefix match,
            // and the first hit wins. A text that also begins an earlier cell would pick that one.
            for (int column = 0; column < grid->model()->columnCount(); ++column) {
                if (grid->model()->index(row, column).data().toString().startsWith(text)) {
                    grid->setCurrentIndex(grid->model()->index(row, column));
                    browser->findChild<QAction *>("aElfogad")->trigger();
                    return;
                }
            }
        }
        QFAIL(qPrintable("not in the browser: " + text));
    };
}

}  // namespace

class TestCardFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wholeVehicle();

private:
    // Triggers the card's action; each modal window that opens meanwhile gets the
    // next answer, and every answer must have been used.
    void run(const QString &actionName, const QList<Answer> &answers);

    // Declared before the card, so that implicit destruction also removes the card first.
    std::unique_ptr<TestBed> m_bed;
    std::unique_ptr<Tfrm_Jarmu> m_card;
};

void TestCardFlow::initTestCase()
{
    InitFlottixResources();
}

// Qt Test calls this before each test function and skips that function if the check here fails, so
// a test starts with a fresh bed.
void TestCardFlow::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY(m_bed->isValid());
    m_bed->messages.answer = true;
}

// Runs after a failed test too. The card is released while the bed still exists, the reverse of
// the order in which they were made.
void TestCardFlow::cleanup()
{
    m_card.reset();
    m_bed.reset();
}

void TestCardFlow::run(const QString &actionName, const QList<Answer> &answers)
{
    int used = 0;
    QTimer timer;
    // trigger() below does not return while a modal dialog runs its own event loop, so the answers
    // have to come from a timer firing inside that loop.
    connect(&timer, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // The property marks a window that is still open at a later tick, so it cannot use up the
        // next answer as well. Once the answers run out, further windows are left alone.
        if (!modal || modal->property("answered").toBool() || used >= answers.size())
            return;
        modal->setProperty("answered", true);
        // The counter moves on before the answer is called, so a window opened from within that
        // answer gets the following one.
        answers.at(used++)(modal);
    });
    timer.start(20);
    m_card->action(actionName)->trigger();
    timer.stop();
    QCOMPARE(used, answers.size());
    // The error list is not cleared here, so an error raised between two runs, for instance by a
    // tab change, shows up at the next one.
    QVERIFY2(m_bed->errors.isEmpty(), qPrintable(m_bed->errors.join("; ")));
}

void TestCardFlow::wholeVehicle()
{
    const QSqlDatabase db = Database::Default();
    const int vehicle = CreateVehicle(db, 1);
    m_card = std::make_unique<Tfrm_Jarmu>();
    m_card->bindToVehicle(vehicle, true);
    m_card->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_card.get()));
    QCOMPARE(m_card->windowTitle(), QString("Jármű"));

    // General data, stored when another tab is chosen.
    Type(m_card.get(), "edTipus", "Octavia");
    Type(m_card.get(), "edRendszam", "abc-123");
    Type(m_card.get(), "edKmora", "10000");
    auto *fuel = m_card->findChild<QComboBox *>("cbBenzin");
    // findText gives -1 for a missing text, which would leave no current item and make the key
    // below 0.
    fuel->setCurrentIndex(fuel->findText("Benzin 95"));
    const int petrol = fuel->currentData().toInt();
    m_card->tabs()->setCurrentIndex(1);
    QCOMPARE(Scalar("SELECT rendszam FROM jarmu WHERE jarmu = :v", {{"v", vehicle}}).toString(),
             QString("ABC-123"));
    QCOMPARE(Scalar("SELECT kmora FROM jarmu WHERE jarmu = :v", {{"v", vehicle}}).toInt(), 10000);

    // Two refuellings: the second starts where the first ended; the fuel's price and
    // the odometer follow.
    run("aUj", {[](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), QString("frm_TankolSzerkeszt"));
        QCOMPARE(dialog->findChild<QLineEdit *>("eKmoraNyito")->text(), QString("10 000"));
        Type(dialog, "eKmoraZaro", "10500");
        Type(dialog, "eLiter", "50");
        Type(dialog, "eEar", "400");
        Click(dialog, "btnAr");
        Click(dialog, "btnOK");
    }});
    QCOMPARE(Scalar("SELECT ear FROM benzin WHERE benzin = :b", {{"b", petrol}}).toDouble(), 400.0);
    QCOMPARE(Scalar("SELECT kmora FROM jarmu WHERE jarmu = :v", {{"v", vehicle}}).toInt(), 10500);
    // The price is not typed this time: the 400 saved with the first refuelling must already be
    // filled in.
    run("aUj", {[](QWidget *dialog) {
        QCOMPARE(dialog->findChild<QLineEdit *>("eKmoraNyito")->text(), QString("10 500"));
        QCOMPARE(dialog->findChild<QLineEdit *>("eEar")->text(), QString("400,00"));
        Type(dialog, "eKmoraZaro", "11000");
        Type(dialog, "eLiter", "25");
        Click(dialog, "btnAr");
        Click(dialog, "btnOK");
    }});
    QCOMPARE(Scalar("SELECT kmora FROM jarmu WHERE jarmu = :v", {{"v", vehicle}}).toInt(), 11000);
    QCOMPARE(m_card->findChild<QLineEdit *>("edKmora")->text(), QString("11 000"));
    QTableView *refuellings = m_card->listGrid("TblTankol");
    QCOMPARE(refuellings->model()->rowCount(), 2);
    QCOMPARE(refuellings->model()->index(1, 2).data().toString(), QString("11 000"));
    // The second refuelling's amount: 25 litres at 400 make 10 000.
    QCOMPARE(refuellings->model()->index(1, 6).data().toString(), QString("10 000,00"));

    // A repair, a motorway fee, an other cost.
    m_card->tabs()->setCurrentIndex(2);
    run("aUj", {[](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), QString("frm_JavitSzerkeszt"));
        Type(dialog, "edRovid", "Fekjavitas");
        Type(dialog, "edAr", "12000");
        Click(dialog, "btnOK");
    }});
    QCOMPARE(m_card->listGrid("TblJavit")->model()->index(0, 3).data().toString(), QString("12 000"));
    m_card->tabs()->setCurrentIndex(5);
    run("aUj", {[](QWidget *dialog) {
        Type(dialog, "edMegj", "Heti matrica");
        Type(dialog, "edAr", "5000");
        Click(dialog, "btnOK");
    }});
    // No date is typed, so this checks the end date the dialog proposes, three days after today.
    QCOMPARE(Scalar("SELECT datum_ig FROM autopalya WHERE jarmu = :v", {{"v", vehicle}}).toString(),
             QDate::currentDate().addDays(3).toString(Qt::ISODate));
    m_card->tabs()->setCurrentIndex(6);
    run("aUj", {[](QWidget *dialog) {
        Type(dialog, "edRovid", "Mosas");
        Type(dialog, "edAr", "3000");
        Click(dialog, "btnOK");
    }});
    QCOMPARE(m_card->listGrid("TblEgyeb")->model()->rowCount(), 1);

    // A trip there and back.
    m_card->tabs()->setCurrentIndex(8);
    run("aUj", {[](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), QString("frm_Utnyilv_Szerkeszt"));
        Type(dialog, "cbKihez", "Partner");
        Type(dialog, "cbHonnanVaros", "Budapest");
        Type(dialog, "cbHovaVaros", "Gyor");
        Type(dialog, "edKm", "120");
        dialog->findChild<QCheckBox *>("chkRetur")->setChecked(true);
        Click(dialog, "btnOK");
    }});
    // The return box stores a second trip of 120 km, not a single one of 240.
    QCOMPARE(Scalar("SELECT COUNT(*) FROM utnyilv WHERE jarmu = :v AND km = 120", {{"v", vehicle}}).toInt(), 2);
    QCOMPARE(m_card->listGrid("TblUtnyilv")->model()->rowCount(), 2);

    // A mandatory item, added and completed.
    m_card->tabs()->setCurrentIndex(3);
    // Two windows open in turn, first the browser and then the editor, so the answers must stand
    // in that order.
    run("aUj", {Pick("Műszaki vizsga"), [](QWidget *dialog) {
                    Type(dialog, "edtAr", "15000");
                    Click(dialog, "btnOK");
                }});
    QCOMPARE(m_card->listGrid("TblKotelezo")->model()->rowCount(), 1);
    // The price typed for the new item is its first period's payment, in the history.
    QCOMPARE(Scalar("SELECT SUM(ar) FROM jarmu_kotelezo_datum WHERE jarmu = :v", {{"v", vehicle}}).toInt(),
             15000);
    // Completing the item adds a second period to the one recorded when it was added, hence two
    // rows.
    run("aKotTeljesul", {[](QWidget *dialog) { Click(dialog, "btnOK"); }});
    QCOMPARE(Scalar("SELECT COUNT(*) FROM jarmu_kotelezo_datum WHERE jarmu = :v", {{"v", vehicle}}).toInt(),
             2);
    QCOMPARE(m_card->listGrid("TblKotelezoLista")->model()->rowCount(), 2);

    // A service operation, added and completed.
    m_card->tabs()->setCurrentIndex(4);
    run("aUj", {Pick("Olajcsere"), [](QWidget *dialog) {
                    QCOMPARE(dialog->findChild<QLineEdit *>("edtKm")->text(), QString("11 000"));
                    Click(dialog, "btnOK");
                }});
    // The expiry lies 15 000 km beyond the 11 000 offered in the dialog.
    QCOMPARE(Scalar("SELECT km_lejar FROM jarmu_muvelet WHERE jarmu = :v", {{"v", vehicle}}).toInt(), 26000);
    run("aKotTeljesul", {[](QWidget *dialog) { Click(dialog, "btnOK"); }});
    // Unlike the mandatory item, which has two rows by this point, an operation added and
    // completed once has one.
    QCOMPARE(Scalar("SELECT COUNT(*) FROM jarmu_muvelet_datum WHERE jarmu = :v", {{"v", vehicle}}).toInt(), 1);
    QCOMPARE(m_card->listGrid("TblMuveletLista")->model()->rowCount(), 1);

    // The totals: 10 000 -> 11 000 km, 75 litres, 7.50 l and 3 000 Ft per 100 km.
    m_card->tabs()->setCurrentIndex(7);
    // Changing tabs does not go through run(), so the errors are checked here before the figures
    // are read.
    QVERIFY2(m_bed->errors.isEmpty(), qPrintable(m_bed->errors.join("; ")));
    const ConsumptionFigures &figures = m_card->totals()->consumption();
    QVERIFY(figures.present);
    QCOMPARE(figures.openingReading, 10000.0);
    QCOMPARE(figures.closingReading, 11000.0);
    QCOMPARE(figures.litres, 75.0);
    // 50 and 25 litres at 400 cost 20 000 + 10 000. Over 1 000 km that gives 75 / 1000 * 100 = 7.5
    // litres and 3 000 per 100 km. The repair, the motorway fee and the other cost stay out of
    // this sum.
    QCOMPARE(figures.price, 30000.0);
    QCOMPARE(figures.litresPer100, 7.5);
    QCOMPARE(figures.pricePer100, 3000.0);
    QVERIFY(m_card->totals()->table()->rowCount() > 0);

    // close() returns false if the card refuses the close event; the errors are checked once more
    // afterwards to catch those raised while closing.
    QVERIFY(m_card->close());
    QVERIFY(m_bed->errors.isEmpty());
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestCardFlow)
#include "tst_card_flow.moc"
