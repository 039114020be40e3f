// The fuel-card statement import as the user goes through it: the wizard's steps
// driven by their controls, the list of imports removing a batch, the rights, against
// a real database (and again on PostgreSQL as tst_statementwizard_pg) and statement
// files written by Python's csv module.
#include "BrowserGridDelegate.h"
#include "core/Database.h"
#include "core/DbTable.h"
#include "Globals.h"
#include "StatementLines.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "statement/StatementBatch.h"
#include "statement/Tfrm_Importalasok.h"
#include "statement/Tfrm_TankImport.h"
#include "statement/Tfrm_Tankolokartyak.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// The order counts as much as the names. The tests address columns by position, 5 for the litres
// and 9 for the station, and the test without a header gives field n the column n. A column moved
// here has to be moved in Statement() too.
const QStringList Header = {"Tranzakció dátuma",
                            "Idő",
                            "Rendszám",
                            "Kártyaszám",
                            "Termék",
                            "Mennyiség",
                            "Egységár (Ft/l)",
                            "Bruttó összeg (Ft)",
                            "Számlaszám",
                            "Töltőállomás",
                            "Km óra"};

// The statement of one month: a known vehicle written three ways, an unknown card,
// a product to be named, a car wash, a duplicate of a stored refuelling, a line given
// twice, an odometer lower than the vehicle's, an older line.
QList<QStringList> Statement()
{
    return {
        {"2026.11.03", "07:42", "abc 123", "", "Gázolaj", "45,52", "605,00", "27 539,60",
         "MOL-2026/0000000001", "MOL Székesfehérvár, Budai út 1.", "184 320"},
        {"2026-11-04", "08:10", "", "7005 4400 1234 5678", "Autógáz", "38,25", "312,90", "11 968,43",
         "OMV-HU-2026/11/0000004711", "OMV Hódmezővásárhely, Andrássy út", "20 480"},
        {"2026.11.05", "12:00", "ABC-123", "", "Autómosó program 3", "1", "4 990", "4 990",
         "MOL-2026/0000000002", "MOL Székesfehérvár, Budai út 1.", ""},
        {"2026.11.20", "10:00", "ABC123", "", "Gázolaj", "40", "598,50", "23 940", "", "", ""},
        {"2026.11.24", "07:00", "ABC-123", "", "Gázolaj", "52,61", "612,90", "32 244,67",
         "MOL-2026/0000000003", "Shell Kecskemét", "184 655"},
        {"2026.11.24", "07:00", "ABC-123", "", "Gázolaj", "52,61", "612,90", "32 244,67",
         "MOL-2026/0000000003", "Shell Kecskemét", "184 655"},
        {"2026.11.26", "18:30", "ABC-123", "", "Gázolaj", "30", "615", "18 450", "MOL-2026/0000000005",
         "Shell Kecskemét", "150 000"},
    };
}

// Writes rows as a delimited text through Python's csv module.
bool WriteStatement(const QString &path, const QList<QStringList> &rows, const QString &separator,
                    const QString &encoding)
{
    QJsonArray array;
    for (const QStringList &row : rows)
        array.append(QJsonArray::fromStringList(row));
    // The csv module quotes a field that contains the separator, so a station such as "Shell,
    // Kecskemét" would survive a comma file. Opening with newline='' keeps the \r\n as written.
    // The script prints true only after the file is closed, and that output is what the function
    // checks.
    const QString script = QStringLiteral(
        "import csv, json, sys\n"
        "path, sep, enc, rows = sys.argv[1], sys.argv[2], sys.argv[3], json.loads(sys.argv[4])\n"
        "with open(path, 'w', encoding=enc, newline='') as f:\n"
        "    csv.writer(f, delimiter=sep, lineterminator='\\r\\n').writerows(rows)\n"
        "print('true')\n");
    return RunPython(script, {path, separator, encoding, QString::fromUtf8(QJsonDocument(array).toJson())})
           == QJsonValue(true);
}

// Finds a control by its object name at any depth. If there is none it returns null after a
// warning, so the log tells which name was looked for.
template<class T>
T *Child(QWidget *parent, const QString &name)
{
    T *child = parent->findChild<T *>(name);
    if (!child)
        qWarning("no %s", qPrintable(name));
    return child;
}

// The grid's texts of one column.
QStringList ColumnTexts(QTableWidget *grid, int column)
{
    // A cell without an item gives an empty text instead of being left out, so position n in the
    // result is row n of the grid.
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row)
        texts << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
    return texts;
}

}  // namespace

class TestStatementWizard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fileStepShowsWhatWasFound_data();
    void fileStepShowsWhatWasFound();
    void wholeStatementThroughTheSteps_data();
    void wholeStatementThroughTheSteps();
    void headerlessFileIsMappedByHand();
    void workbookSheetIsChosen();
    void mappingIsRememberedPerLayout();
    void failureNamesTheLineAndStoresNothing();
    void sameFileIsRecognised();
    void importsWindowRemovesABatch();
    void rightsAreCheckedWhereTheCommandRuns();
    void fuelCardsHaveTheirBrowser();
    void twoHundredLines();

private:
    void addFleet();
    QString writeStatement(const QString &name = "MOL Flotta kivonat 2026-11.csv");
    // Goes from the file step to the preview, giving the unknown card to XYZ-987,
    // "Autógáz" to LPG and the car wash to no fuel.
    void walkToPreview(Tfrm_TankImport &wizard, const QString &file);
    int count(const QString &sql);

    // The bed owns the database and the files' folder, m_db is a handle to its connection, and
    // m_fleet holds the keys of the vehicles and fuels added before each test.
    std::unique_ptr<TestBed> m_bed;
    QSqlDatabase m_db;
    StatementFleet m_fleet;
};

void TestStatementWizard::init()
{
    m_bed = std::make_unique<TestBed>();
    QVERIFY2(m_bed->isValid(), qPrintable(m_bed->problem()));
    m_db = m_bed->db();
    // The rights are global and some tests take them away, so the administrator's right is given
    // back before each test. The name is the one expected later in the stored batch, in the
    // question about a known file and in the list of imports.
    G().IsAdmin = true;
    G().UserName = "Szabó-Kovács Ildikó";
    addFleet();
}

void TestStatementWizard::cleanup()
{
    // The handle goes before the bed it came from, so that no copy of the connection outlives it.
    m_db = QSqlDatabase();
    m_bed.reset();
}

void TestStatementWizard::addFleet()
{
    m_fleet = AddStatementFleet(m_db, 20000);
}

QString TestStatementWizard::writeStatement(const QString &name)
{
    // The header is wrapped in a list of its own to become the first row. QVERIFY cannot be used
    // here, since on failure it returns without a value and this method has to return the path;
    // hence the warning only.
    const QString path = m_bed->filePath(name);
    if (!WriteStatement(path, QList<QStringList>{Header} + Statement(), ";", "cp1250"))
        qWarning("the statement could not be written");
    return path;
}

int TestStatementWizard::count(const QString &sql)
{
    return Scalar(sql).toInt();
}

// Expects a wizard already shown and a database in which neither the card nor the two products
// have been given a meaning yet, since it checks that exactly these are asked for. A failed
// QCOMPARE leaves this helper with the test marked as failed, and does not by itself end the
// calling test.
void TestStatementWizard::walkToPreview(Tfrm_TankImport &wizard, const QString &file)
{
    wizard.openFile(file);
    Click(&wizard, "btnTovabb");
    QCOMPARE(wizard.page(), int(Tfrm_TankImport::ColumnsPage));
    Click(&wizard, "btnTovabb");
    QCOMPARE(wizard.page(), int(Tfrm_TankImport::MatchPage));

    auto *vehicles = Child<QTableWidget>(&wizard, "gridJarmuvek");
    QCOMPARE(ColumnTexts(vehicles, 1), QStringList{"7005 4400 1234 5678"});
    // The controls of the step are numbered by row, from 0. The vehicle is picked by its
    // registration, so the choice does not depend on the order of the combo box.
    auto *vehicle = Child<QComboBox>(&wizard, "cbJarmu0");
    vehicle->setCurrentIndex(vehicle->findText("XYZ-987"));
    // Diesel is not listed because its name is already that of a known fuel. The others stand in
    // the order in which they first occur in the file, so cbTermek0 is the gas and cbTermek1 the
    // car wash.
    auto *products = Child<QTableWidget>(&wizard, "gridTermekek");
    QCOMPARE(ColumnTexts(products, 0), (QStringList{"Autógáz", "Autómosó program 3"}));
    auto *gas = Child<QComboBox>(&wizard, "cbTermek0");
    gas->setCurrentIndex(gas->findText("LPG/Autógáz"));
    auto *wash = Child<QComboBox>(&wizard, "cbTermek1");
    wash->setCurrentIndex(1);  // no fuel
    Click(&wizard, "btnTovabb");
    QCOMPARE(wizard.page(), int(Tfrm_TankImport::PreviewPage));
}

void TestStatementWizard::fileStepShowsWhatWasFound_data()
{
    // The separator and encoding are what the file is written with; the shown values are what the
    // wizard has to find out by itself. The separator is given as an index of the combo box: 0
    // semicolon, 1 comma, 2 tab, 3 vertical bar. The "utf-8-sig" codec writes a byte order mark,
    // while the plain "utf-8" rows have to be recognised without one.
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QString>("shownEncoding");
    QTest::addColumn<int>("shownSeparator");

    QTest::newRow("cp1250 ; header") << ";"
                                     << "cp1250" << true << "Windows-1250 (közép-európai)" << 0;
    QTest::newRow("utf-8 bom tab") << "\t"
                                   << "utf-8-sig" << true << "UTF-8" << 2;
    QTest::newRow("utf-8 | no header") << "|"
                                       << "utf-8" << false << "UTF-8" << 3;
    QTest::newRow("utf-8 , header") << ","
                                    << "utf-8" << true << "UTF-8" << 1;
}

void TestStatementWizard::fileStepShowsWhatWasFound()
{
    QFETCH(QString, separator);
    QFETCH(QString, encoding);
    QFETCH(bool, header);
    QFETCH(QString, shownEncoding);
    QFETCH(int, shownSeparator);

    const QString path = m_bed->filePath("kivonat.csv");
    QVERIFY(WriteStatement(path, (header ? QList<QStringList>{Header} : QList<QStringList>{}) + Statement(),
                           separator, encoding));
    Tfrm_TankImport wizard(m_db);
    wizard.show();
    // Setting the text alone does not count as the user's entry; the Return key afterwards is what
    // makes the wizard read the file.
    Child<QLineEdit>(&wizard, "edFajl")->setText(path);
    QTest::keyClick(Child<QLineEdit>(&wizard, "edFajl"), Qt::Key_Return);

    QCOMPARE(Child<QComboBox>(&wizard, "cbKodolas")->currentText(), shownEncoding);
    QCOMPARE(Child<QComboBox>(&wizard, "cbElvalaszto")->currentIndex(), shownSeparator);
    QCOMPARE(Child<QCheckBox>(&wizard, "chkFejlec")->isChecked(), header);
    QVERIFY(!Child<QComboBox>(&wizard, "cbMunkalap")->isEnabled());
    // The sample has seven rows with or without a header, because a header goes into the column
    // titles and not into a row. The station checked next holds both a comma and accented letters,
    // so it is right only if quoting, separator and encoding were all understood.
    auto *sample = Child<QTableWidget>(&wizard, "gridMinta");
    QCOMPARE(sample->rowCount(), int(Statement().size()));
    QCOMPARE(sample->item(1, 9)->text(), "OMV Hódmezővásárhely, Andrássy út");
    QCOMPARE(sample->horizontalHeaderItem(0)->text(), header ? "Tranzakció dátuma" : "1. oszlop");

    // Another separator chosen by hand reads the file again with it: one column.
    auto *separators = Child<QComboBox>(&wizard, "cbElvalaszto");
    // The vertical bar is chosen, or the tab if the file itself uses the bar; neither occurs
    // inside a field, so each row falls into a single column.
    separators->setCurrentIndex(shownSeparator == 3 ? 2 : 3);
    // Setting the index from code does not emit activated(), which Qt keeps for the user's own
    // choice, so the signal is emitted by hand.
    emit separators->activated(separators->currentIndex());
    QCOMPARE(sample->columnCount(), 1);
    separators->setCurrentIndex(shownSeparator);
    emit separators->activated(shownSeparator);
    QCOMPARE(sample->columnCount(), int(Header.size()));
}

void TestStatementWizard::wholeStatementThroughTheSteps_data()
{
    // The two ticks of the preview are tried one at a time, against a first row with neither, so a
    // difference in what is stored can be traced to one of them.
    QTest::addColumn<bool>("implausible");
    QTest::addColumn<bool>("otherCosts");
    QTest::newRow("as offered") << false << false;
    QTest::newRow("implausible ticked") << true << false;
    QTest::newRow("car wash as other cost") << false << true;
}

void TestStatementWizard::wholeStatementThroughTheSteps()
{
    QFETCH(bool, implausible);
    QFETCH(bool, otherCosts);

    Tfrm_TankImport wizard(m_db);
    wizard.show();
    walkToPreview(wizard, writeStatement());

    auto *grid = Child<QTableWidget>(&wizard, "gridElonezet");
    // The numbers shown are those of the file's lines, header included, so the first row of data
    // is 2. All seven lines are listed, also those that will not be stored.
    QCOMPARE(ColumnTexts(grid, 0), (QStringList{"2", "3", "4", "5", "6", "7", "8"}));
    QCOMPARE(ColumnTexts(grid, 1), (QStringList{"új, régebbi", "új", "nem üzemanyag", "már rögzítve", "új",
                                                "ismétlődik a fájlban", "valószínűtlen"}));
    // The reason of the last line has to speak of the odometer; its price of 615 and its 30 litres
    // are ordinary.
    QVERIFY(ColumnTexts(grid, 2).at(6).contains("km"));
    QCOMPARE(ColumnTexts(grid, 4).at(1), "7005 4400 1234 5678");
    const QString counts = Child<QLabel>(&wizard, "lblSzamok")->text();
    QVERIFY2(counts.contains("új: 2") && counts.contains("új, régebbi: 1")
                 && counts.contains("már rögzítve: 1") && counts.contains("valószínűtlen: 1")
                 && counts.contains("nem üzemanyag: 1"),
             qPrintable(counts));

    // Both boxes are set before the import is started, as they decide which lines are stored.
    Child<QCheckBox>(&wizard, "chkValoszinutlen")->setChecked(implausible);
    Child<QCheckBox>(&wizard, "chkEgyebKoltseg")->setChecked(otherCosts);
    Click(&wizard, "btnImport");
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    const int batch = wizard.storedBatch();
    QVERIFY(batch > 0);

    const int refuellings = 3 + (implausible ? 1 : 0);
    QCOMPARE(count(QString("SELECT COUNT(*) FROM fogyaszt WHERE tankimport = %1").arg(batch)), refuellings);
    QCOMPARE(count("SELECT COUNT(*) FROM egyeb"), otherCosts ? 1 : 0);
    if (otherCosts) {
        QCOMPARE(Scalar("SELECT rovid FROM egyeb").toString(), "Autómosó program 3");
        QCOMPARE(Scalar("SELECT ar FROM egyeb").toInt(), 4990);
        QCOMPARE(Scalar("SELECT jarmu FROM egyeb").toInt(), m_fleet.abc);
    }
    // The card chosen for XYZ-987 is one of the fuel cards now; the line went to it.
    QCOMPARE(Scalar("SELECT jarmu FROM tankolokartya WHERE kartyaszam = '7005 4400 1234 5678'").toInt(),
             m_fleet.xyz);
    QCOMPARE(Scalar("SELECT kmora FROM jarmu WHERE jarmu = :j", {{"j", m_fleet.xyz}}).toInt(), 20480);
    QCOMPARE(Scalar("SELECT szlaszam FROM fogyaszt WHERE jarmu = :j", {{"j", m_fleet.xyz}}).toString(),
             "OMV-HU-2026/11/0000004711");
    QCOMPARE(Scalar("SELECT kmora FROM jarmu WHERE jarmu = :j", {{"j", m_fleet.abc}}).toInt(),
             184655);  // an implausible lower reading never lowers it
    // The batch is looked up by the SHA-256 of the file's contents, which is also how the same
    // file is known again under another name.
    const std::optional<StatementBatch> stored = FindStatementBatch(
        m_db, FileSha256(m_bed->filePath("MOL Flotta kivonat 2026-11.csv")));
    QVERIFY(stored);
    QCOMPARE(stored->fileName, "MOL Flotta kivonat 2026-11.csv");
    QCOMPARE(stored->user, "Szabó-Kovács Ildikó");
    // The number of lines counts every row of data, seven in each case, while the number stored
    // covers refuellings and other costs together: 3 as offered, 4 with either tick.
    QCOMPARE(stored->lines, 7);
    QCOMPARE(stored->stored, refuellings + (otherCosts ? 1 : 0));
    QVERIFY(m_bed->messages.texts().last().startsWith(QString("%1 tankolás rögzítve").arg(refuellings)));
}

void TestStatementWizard::headerlessFileIsMappedByHand()
{
    const QString path = m_bed->filePath("kivonat.txt");
    // The row of names is left out, so the wizard has only the data to go by. The comma is also
    // inside the station names here, which are therefore quoted in the file.
    QVERIFY(WriteStatement(path, Statement(), ",", "utf-8-sig"));
    Tfrm_TankImport wizard(m_db);
    wizard.show();
    wizard.openFile(path);
    QVERIFY(!Child<QCheckBox>(&wizard, "chkFejlec")->isChecked());
    Click(&wizard, "btnTovabb");
    QCOMPARE(wizard.page(), int(Tfrm_TankImport::ColumnsPage));
    // Nothing is guessed without names: the step refuses to go on and says what is missing.
    Click(&wizard, "btnTovabb");
    QCOMPARE(wizard.page(), int(Tfrm_TankImport::ColumnsPage));
    QVERIFY2(m_bed->messages.texts().last().contains("Dátum"), qPrintable(m_bed->messages.texts().last()));

    // Each combo box belongs to one field and its items carry the column's index as data.
    // Searching by data instead of setting an index leaves room for the entry that stands for no
    // column.
    for (int field = 0; field < StatementColumns::FieldCount; ++field) {
        auto *box = Child<QComboBox>(&wizard, QString("cbOszlop%1").arg(field));
        box->setCurrentIndex(box->findData(field));  // the columns stand in the fields' order
    }
    // One column for two fields is refused.
    auto *station = Child<QComboBox>(&wizard, QString("cbOszlop%1").arg(StatementColumns::Station));
    station->setCurrentIndex(station->findData(int(StatementColumns::Invoice)));
    Click(&wizard, "btnTovabb");
    QCOMPARE(wizard.page(), int(Tfrm_TankImport::ColumnsPage));
    QVERIFY(m_bed->messages.texts().last().contains("két adathoz"));
    station->setCurrentIndex(station->findData(int(StatementColumns::Station)));
    Click(&wizard, "btnTovabb");
    QCOMPARE(wizard.page(), int(Tfrm_TankImport::MatchPage));
    // The step of vehicles and products may be left with nothing chosen. Its open questions then
    // show up as statuses in the preview.
    Click(&wizard, "btnTovabb");
    QCOMPARE(wizard.page(), int(Tfrm_TankImport::PreviewPage));
    QCOMPARE(wizard.preview()->count(StatementPreview::New), 1);
    QCOMPARE(wizard.preview()->count(StatementPreview::Older), 1);
    QCOMPARE(wizard.preview()->count(StatementPreview::UnknownVehicle), 1);
    // The card's line is of an unknown vehicle before its product is looked at.
    QCOMPARE(wizard.preview()->count(StatementPreview::UnknownProduct), 1);
}

// A workbook written by openpyxl: a summary sheet first, the lines on the second one
// (their days as dates of the sheet).
void TestStatementWizard::workbookSheetIsChosen()
{
    const QString path = m_bed->filePath("MOL Flotta 2026-11.xlsx");
    QJsonArray rows;
    for (const QStringList &row : QList<QStringList>{Header} + Statement())
        rows.append(QJsonArray::fromStringList(row));
    // Only the first cell of each row of data becomes a real date; the header is passed over, and
    // the hyphens of one row are turned into points so that one format reads them all. The other
    // cells remain text. The sheet of the lines is created second, so the wizard opens on the
    // summary with its single row.
    const QString script = QStringLiteral(
        "import datetime, json, sys, openpyxl\n"
        "book = openpyxl.Workbook()\n"
        "book.active.title = 'Összesítő'\n"
        "book.active.append(['Időszak', '2026. november'])\n"
        "sheet = book.create_sheet('Tranzakciók')\n"
        "for i, row in enumerate(json.loads(sys.argv[2])):\n"
        "    if i > 0:\n"
        "        row[0] = datetime.datetime.strptime(row[0].replace('-', '.'), '%Y.%m.%d')\n"
        "    sheet.append(row)\n"
        "book.save(sys.argv[1])\n"
        "print('true')\n");
    QCOMPARE(RunPython(script, {path, QString::fromUtf8(QJsonDocument(rows).toJson())}), QJsonValue(true));

    Tfrm_TankImport wizard(m_db);
    wizard.show();
    wizard.openFile(path);
    auto *sheets = Child<QComboBox>(&wizard, "cbMunkalap");
    QVERIFY(sheets->isEnabled());
    QVERIFY(!Child<QComboBox>(&wizard, "cbElvalaszto")->isEnabled());
    QCOMPARE(sheets->count(), 2);
    QCOMPARE(sheets->currentText(), "Összesítő");
    auto *sample = Child<QTableWidget>(&wizard, "gridMinta");
    QCOMPARE(sample->rowCount(), 1);
    // As with the separator, the index set from code is followed by an emitted activated(),
    // without which the wizard would not read the other sheet.
    sheets->setCurrentIndex(1);
    emit sheets->activated(1);
    // The header is looked for again on the chosen sheet.
    QVERIFY(Child<QCheckBox>(&wizard, "chkFejlec")->isChecked());
    QCOMPARE(sample->rowCount(), int(Statement().size()));
    // The file step shows a date cell in ISO form, while the same day is written with points in
    // the text files.
    QCOMPARE(sample->item(0, 0)->text(), "2026-11-03");
    QCOMPARE(sheets->currentText(), "Tranzakciók");
    Click(&wizard, "btnTovabb");
    QCOMPARE(wizard.page(), int(Tfrm_TankImport::ColumnsPage));
    Click(&wizard, "btnTovabb");
    Click(&wizard, "btnTovabb");
    QCOMPARE(wizard.page(), int(Tfrm_TankImport::PreviewPage));
    // These three statuses depend on the day of the line: older than the stored refuelling, equal
    // to it, or later with a lower odometer. They come out right only if the date cells were read
    // as dates.
    QCOMPARE(wizard.preview()->count(StatementPreview::Older), 1);
    QCOMPARE(wizard.preview()->count(StatementPreview::Duplicate), 1);
    QCOMPARE(wizard.preview()->count(StatementPreview::Implausible), 1);
}

void TestStatementWizard::mappingIsRememberedPerLayout()
{
    const QString path = writeStatement();
    // Looks the box up anew for the wizard it is given, since each wizard has controls of its own.
    const auto stationBox = [](Tfrm_TankImport &wizard) {
        return Child<QComboBox>(&wizard, QString("cbOszlop%1").arg(StatementColumns::Station));
    };
    {
        Tfrm_TankImport wizard(m_db);
        wizard.show();
        wizard.openFile(path);
        Click(&wizard, "btnTovabb");
        QCOMPARE(stationBox(wizard)->currentData().toInt(), 9);  // guessed
        stationBox(wizard)->setCurrentIndex(0);                  // "(nincs)"
        // Leaving the columns step is what has to save the mapping: this wizard is destroyed on
        // the next page, without any import.
        Click(&wizard, "btnTovabb");
        QCOMPARE(wizard.page(), int(Tfrm_TankImport::MatchPage));
    }
    Tfrm_TankImport again(m_db);
    again.show();
    again.openFile(path);
    Click(&again, "btnTovabb");
    // The data of "(nincs)" is -1, so the station is remembered as having no column and is not
    // guessed as 9 again. The litres still stand at column 5, which shows that the rest of the
    // mapping was kept too.
    QCOMPARE(stationBox(again)->currentData().toInt(), -1);
    auto *litres = Child<QComboBox>(&again, QString("cbOszlop%1").arg(StatementColumns::Litres));
    QCOMPARE(litres->currentData().toInt(), 5);
}

void TestStatementWizard::failureNamesTheLineAndStoresNothing()
{
    Tfrm_TankImport wizard(m_db);
    wizard.show();
    walkToPreview(wizard, writeStatement());
    // The car wash is ticked so that another table takes part, and its line stands before the
    // failing one in the file. It must be gone as well when the import is undone.
    Child<QCheckBox>(&wizard, "chkEgyebKoltseg")->setChecked(true);
    // The state is noted after the walk and before the import, so the comparisons below measure
    // the import alone.
    const int refuellings = count("SELECT COUNT(*) FROM fogyaszt");
    const QVariant odometer = Scalar("SELECT kmora FROM jarmu WHERE jarmu = :j", {{"j", m_fleet.abc}});
    // The refuelling of the 24th (line 6) cannot be written.
    RefuseWrites("fogyaszt", "INSERT", "a tároló megtelt", "NEW.szlaszam = 'MOL-2026/0000000003'");
    Click(&wizard, "btnImport");
    // Writing is allowed again before anything is checked, as a failed check would leave the test
    // at once. The second import below needs it too.
    AllowWrites("fogyaszt", "INSERT");

    QVERIFY(wizard.isVisible());
    QCOMPARE(wizard.storedBatch(), 0);
    const QString message = m_bed->messages.texts().last();
    // The number is that of the line in the file, 6 for the invoice ending in 0003, and not its
    // position among the stored lines.
    QVERIFY2(message.startsWith("6. sor: ") && message.contains("Semmi sem lett rögzítve"),
             qPrintable(message));
    QCOMPARE(count("SELECT COUNT(*) FROM fogyaszt"), refuellings);
    QCOMPARE(count("SELECT COUNT(*) FROM tankimport"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM tankolokartya"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM egyeb"), 0);
    QCOMPARE(Scalar("SELECT kmora FROM jarmu WHERE jarmu = :j", {{"j", m_fleet.abc}}), odometer);

    // Once it can be written, the same preview goes in.
    Click(&wizard, "btnImport");
    QVERIFY(wizard.storedBatch() > 0);
}

void TestStatementWizard::sameFileIsRecognised()
{
    const QString path = writeStatement();
    {
        Tfrm_TankImport wizard(m_db);
        wizard.show();
        walkToPreview(wizard, path);
        Click(&wizard, "btnImport");
        QVERIFY(wizard.storedBatch() > 0);
    }
    // The same bytes under another name are the same file.
    const QString copy = m_bed->filePath("masolat.csv");
    QVERIFY(QFile::copy(path, copy));
    Tfrm_TankImport wizard(m_db);
    wizard.show();
    wizard.openFile(copy);
    // This is the answer that the test's message handler gives to questions. With a no the wizard
    // has to stay at the file step, with a yes it goes on with the same file.
    m_bed->messages.answer = false;
    Click(&wizard, "btnTovabb");
    QCOMPARE(wizard.page(), int(Tfrm_TankImport::FilePage));
    const MessageRecord asked = m_bed->messages.records.last();
    QVERIFY(asked.question);
    QVERIFY2(asked.text.contains("már importálták") && asked.text.contains("Szabó-Kovács Ildikó"),
             qPrintable(asked.text));
    m_bed->messages.answer = true;
    Click(&wizard, "btnTovabb");
    QCOMPARE(wizard.page(), int(Tfrm_TankImport::ColumnsPage));
    // Nothing is chosen on the way this time: the card and the two products were answered during
    // the first import and are remembered.
    Click(&wizard, "btnTovabb");
    Click(&wizard, "btnTovabb");
    // Everything of it is stored already: the stored lines are duplicates now.
    QCOMPARE(wizard.preview()->count(StatementPreview::New), 0);
    QCOMPARE(wizard.preview()->count(StatementPreview::Duplicate), 5);
}

void TestStatementWizard::importsWindowRemovesABatch()
{
    const QString path = writeStatement();
    {
        Tfrm_TankImport wizard(m_db);
        wizard.show();
        walkToPreview(wizard, path);
        // With the car wash the batch has three refuellings and one other cost, the 4 that the
        // window shows below.
        Child<QCheckBox>(&wizard, "chkEgyebKoltseg")->setChecked(true);
        Click(&wizard, "btnImport");
        QVERIFY(wizard.storedBatch() > 0);
    }
    // A refuelling of XYZ-987 typed afterwards builds on the imported odometer.
    Database::Exec(m_db,
                   "INSERT INTO fogyaszt (jarmu, datum, kmora_nyito, kmora_zaro, benzin, ear, ar, liter) "
                   "VALUES (:j, '2026-11-30', 20480, 20900, :b, 312.9, 3129, 10)",
                   {{"j", m_fleet.xyz}, {"b", m_fleet.lpg}});
    // The refuelling is inserted directly, so the vehicle's odometer has to be raised here to
    // match it.
    Database::Exec(m_db, "UPDATE jarmu SET kmora = 20900 WHERE jarmu = :j", {{"j", m_fleet.xyz}});

    Tfrm_Importalasok window(m_db);
    window.show();
    auto *grid = Child<QTableWidget>(&window, "gridImportok");
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->item(0, 1)->text(), "MOL Flotta kivonat 2026-11.csv");
    QCOMPARE(grid->item(0, 2)->text(), "Szabó-Kovács Ildikó");
    QCOMPARE(grid->item(0, 4)->text(), "4");

    // A no to the question leaves the batch where it is; the same button with a yes then removes
    // it.
    m_bed->messages.answer = false;
    Click(&window, "btnTorol");
    QCOMPARE(count("SELECT COUNT(*) FROM tankimport"), 1);
    m_bed->messages.answer = true;
    Click(&window, "btnTorol");
    QCOMPARE(grid->rowCount(), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM tankimport"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM fogyaszt WHERE tankimport IS NOT NULL"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM egyeb"), 0);
    // ABC-123 has no refuelling after the batch, so its odometer returns from 184 655 to 184 000.
    // XYZ-987 keeps 20 900, because the one typed later still stands on it.
    QCOMPARE(Scalar("SELECT kmora FROM jarmu WHERE jarmu = :j", {{"j", m_fleet.abc}}).toInt(), 184000);
    QCOMPARE(Scalar("SELECT kmora FROM jarmu WHERE jarmu = :j", {{"j", m_fleet.xyz}}).toInt(), 20900);
    // The price of diesel is that of the refuelling stored for the 20th again, 598.50, and no
    // longer the 612.90 of the removed line.
    QCOMPARE(Scalar("SELECT ear FROM benzin WHERE benzin = :b", {{"b", m_fleet.diesel}}).toDouble(), 598.5);
    // The refuelling typed since is of LPG too: its price stays.
    QCOMPARE(Scalar("SELECT ear FROM benzin WHERE benzin = :b", {{"b", m_fleet.lpg}}).toDouble(), 312.9);
    // The closing message has to name both what went along with the refuellings and what was left
    // alone, with the reason.
    const QString told = m_bed->messages.texts().last();
    QVERIFY2(told.contains("1 egyéb költséggel")
                 && told.contains("XYZ-987 km. óra állása: azóta újabb tankolás"),
             qPrintable(told));
}

void TestStatementWizard::rightsAreCheckedWhereTheCommandRuns()
{
    // Both rights are taken away, since either of them is enough for the command.
    G().IsAdmin = false;
    G().CanEditMasterData = false;
    QVERIFY(!Tfrm_TankImport::Run());
    QCOMPARE(m_bed->messages.texts().last(), "Nincs jogosultság a művelethez.");
    Tfrm_Importalasok::Run();
    // Two messages in all: each command gave the refusal once and did nothing further that would
    // have spoken.
    QCOMPARE(m_bed->messages.texts().size(), 2);
    QCOMPARE(m_bed->messages.texts().last(), "Nincs jogosultság a művelethez.");

    // A wizard left open when the right was taken away stores nothing either.
    G().IsAdmin = true;
    // The wizard is built directly instead of through Run(), as one that was opened while the
    // right was still there. The walk is done as an administrator and the right is withdrawn just
    // before the import, so the check has to be made again by the import itself.
    Tfrm_TankImport wizard(m_db);
    wizard.show();
    walkToPreview(wizard, writeStatement());
    G().IsAdmin = false;
    Click(&wizard, "btnImport");
    QCOMPARE(wizard.storedBatch(), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM tankimport"), 0);

    // A user with master-data rights may import.
    G().CanEditMasterData = true;
    // The same wizard goes through now, so the refusal before did not close it or spoil its
    // preview.
    Click(&wizard, "btnImport");
    QVERIFY(wizard.storedBatch() > 0);
}

// The fuel cards are kept like the other master data: a browser showing the vehicle
// by its registration, a dialog whose days may stay blank; the wizard's vehicles step
// opens it and finds the vehicles again afterwards.
void TestStatementWizard::fuelCardsHaveTheirBrowser()
{
    G().CanEditMasterData = true;
    {
        Tfrm_Tankolokartyak browser;
        browser.prepare(-1, false);
        browser.show();
        // The handler has to be registered before the action is triggered, because the modal
        // dialog keeps trigger() from returning until it is closed. It fills in the first day
        // only; the last day is left empty on purpose.
        WhenModalNamed("frm_TankolokartyaSzerkeszt", [this](QWidget *dialog) {
            Child<QLineEdit>(dialog, "edKartyaszam")->setText("7005 4400 1234 5678");
            auto *vehicle = Child<QComboBox>(dialog, "cbJarmu");
            vehicle->setCurrentIndex(vehicle->findText("XYZ-987"));
            Child<QLineEdit>(dialog, "edErvenyes_tol")->setText("2026.11.01");
            Click(dialog, "btnOK");
        });
        browser.findChild<QAction *>("aUj")->trigger();
        QCOMPARE(count("SELECT COUNT(*) FROM tankolokartya"), 1);
        QCOMPARE(Scalar("SELECT jarmu FROM tankolokartya").toInt(), m_fleet.xyz);
        QCOMPARE(Scalar("SELECT ervenyes_tol FROM tankolokartya").toDate(), QDate(2026, 11, 1));
        // A day left empty has to be stored as blank and not as some default date.
        QVERIFY(IsBlank(Scalar("SELECT ervenyes_ig FROM tankolokartya")));
        auto *grid = Child<QTableView>(&browser, "grdAdat");
        auto *delegate = qobject_cast<BrowserGridDelegate *>(grid->itemDelegate());
        QVERIFY(delegate);
        // The table holds the vehicle's key, and the delegate turns it into the registration shown
        // in the grid.
        const int column = browser.table()->fieldPos("jarmu");
        QCOMPARE(delegate->cellText(column, browser.table()->value(0, "jarmu")), "XYZ-987");
    }

    // The card given in the browser while the wizard waits answers its line.
    Database::Exec(m_db, "DELETE FROM tankolokartya");
    Tfrm_TankImport wizard(m_db);
    wizard.show();
    wizard.openFile(writeStatement());
    Click(&wizard, "btnTovabb");
    Click(&wizard, "btnTovabb");
    QCOMPARE(Child<QTableWidget>(&wizard, "gridJarmuvek")->rowCount(), 1);
    // The card is stored with its spaces in other places than in the file, so it is found only if
    // the spacing is disregarded. The browser is then closed by reject(), which must not keep the
    // wizard from looking at the cards again.
    WhenModalNamed("frm_Tankolokartyak", [this](QWidget *browser) {
        Database::Exec(m_db, "INSERT INTO tankolokartya (kartyaszam, jarmu) VALUES ('700544001234 5678', :j)",
                       {{"j", m_fleet.xyz}});
        static_cast<QDialog *>(browser)->reject();
    });
    Click(&wizard, "btnKartyak");
    QCOMPARE(Child<QTableWidget>(&wizard, "gridJarmuvek")->rowCount(), 0);
}

// A month of a fleet of 20 vehicles and the statement's seven lines of every kind:
// every step shows all of it. FLOTTIX_SHOTS, when set, names a folder where each
// step is saved as a picture to look at.
void TestStatementWizard::twoHundredLines()
{
    // Starts from the header and the seven lines, eight rows. The loop below adds lines until
    // there are 201 rows, so the file has 200 lines of data: ten for each of the first 19 vehicles
    // and three for the last.
    QList<QStringList> rows = QList<QStringList>{Header} + Statement();
    const QStringList towns = {"Székesfehérvár, Budai út 1.", "Hódmezővásárhely, Andrássy út 12.",
                               "Balatonfüred, Széchenyi István utca 94/B", "Kecskemét, Izsáki út 5."};
    for (int v = 1; v <= 20; ++v) {
        Database::Exec(m_db, "INSERT INTO jarmu (rendszam, kmora, benzin) VALUES (:r, 100000, :b)",
                       {{"r", QString("MFL-%1").arg(100 + v)}, {"b", m_fleet.diesel}});
        // Each line differs from the others of its vehicle: the days run from 1 to 28 in steps of
        // three, and the odometer rises by 450 km from 100 000, so nothing goes backwards. The
        // invoice number is v * 100 + i, hence unique and above those of Statement(). The
        // registration is written with a space instead of the hyphen, and the amount is left
        // blank. A car wash ends the list of every fifth vehicle.
        for (int i = 0; i < 10 && rows.size() < 201; ++i) {
            const int day = 1 + i * 3;
            const QString litres = QString::number(35 + (v * 7 + i * 3) % 25) + ",37";
            rows << QStringList{QString("2026.11.%1").arg(day, 2, 10, QChar('0')),
                                QString("%1:15").arg(6 + v % 12, 2, 10, QChar('0')),
                                QString("MFL %1").arg(100 + v),
                                "",
                                i == 9 && v % 5 == 0 ? "Autómosó prémium" : "Gázolaj",
                                litres,
                                "605,90",
                                "",
                                QString("MOL-2026/%1").arg(v * 100 + i, 10, 10, QChar('0')),
                                "MOL " + towns.at((v + i) % towns.size()),
                                QString::number(100000 + 450 * (i + 1) + v)};
        }
    }
    const QString path = m_bed->filePath("MOL Flotta 200 sor.csv");
    QVERIFY(WriteStatement(path, rows, ";", "cp1250"));
    const QString shots = qEnvironmentVariable("FLOTTIX_SHOTS");
    Tfrm_TankImport wizard(m_db);
    wizard.show();
    // Saves the wizard as it looks at the moment of the call, so each call stands after the step
    // has been filled in and before the next click.
    const auto shoot = [&](const QString &name) {
        if (!shots.isEmpty())
            wizard.grab().save(QDir(shots).filePath(name));
    };
    wizard.openFile(path);
    // The sample of the file step stops at 50 rows, however long the file is.
    QCOMPARE(Child<QTableWidget>(&wizard, "gridMinta")->rowCount(), 50);
    shoot("1-fajl.png");
    Click(&wizard, "btnTovabb");
    shoot("2-oszlopok.png");
    Click(&wizard, "btnTovabb");
    auto *products = Child<QTableWidget>(&wizard, "gridTermekek");
    QCOMPARE(ColumnTexts(products, 0), (QStringList{"Autógáz", "Autómosó program 3", "Autómosó prémium"}));
    auto *gas = Child<QComboBox>(&wizard, "cbTermek0");
    gas->setCurrentIndex(gas->findText("LPG/Autógáz"));
    Child<QComboBox>(&wizard, "cbTermek1")->setCurrentIndex(1);
    Child<QComboBox>(&wizard, "cbTermek2")->setCurrentIndex(1);
    auto *vehicle = Child<QComboBox>(&wizard, "cbJarmu0");
    vehicle->setCurrentIndex(vehicle->findText("XYZ-987"));
    shoot("3-jarmuvek.png");
    Click(&wizard, "btnTovabb");
    QCOMPARE(Child<QTableWidget>(&wizard, "gridElonezet")->rowCount(), 200);
    QCOMPARE(wizard.preview()->count(StatementPreview::New), 192);
    QCOMPARE(wizard.preview()->count(StatementPreview::Older), 1);
    QCOMPARE(wizard.preview()->count(StatementPreview::NotFuel), 4);
    QCOMPARE(wizard.preview()->count(StatementPreview::Duplicate), 1);
    QCOMPARE(wizard.preview()->count(StatementPreview::Repeated), 1);
    QCOMPARE(wizard.preview()->count(StatementPreview::Implausible), 1);
    shoot("4-elonezet.png");
    Click(&wizard, "btnImport");
    // The 192 new lines and the older one are stored; the implausible line and the washes are left
    // out, as neither box was ticked.
    QCOMPARE(count(QString("SELECT COUNT(*) FROM fogyaszt WHERE tankimport = %1").arg(wizard.storedBatch())),
             193);
}

QTEST_MAIN(TestStatementWizard)
#include "tst_statementwizard.moc"
