/*
 * Drives the catalogue window end to end against a fresh test bed and a local web server. A test
 * prepares the table and what the server answers, then calls openWindow(), which shows the window
 * and returns once its refresh has run. After that it compares the stored rows, the grid, the
 * labels and the recorded messages and errors. Storing the old row and calling serve() must come
 * before openWindow(), since showing the window starts the download. Addresses handed to the
 * desktop are caught by a URL handler and collected, so no browser starts.
 */
#include "CatalogueGridDelegate.h"
#include "core/Database.h"
#include "FlottixResources.h"
#include "Globals.h"
#include "GridUtils.h"
#include "Ini.h"
#include "LinkLabel.h"
#include "ProgramListModel.h"
#include "TestBed.h"
#include "TestHelpers.h"
#include "TestWebServer.h"
#include "Tfrm_Programok.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUrl>

namespace {

// Holds a quote and a backslash, which must reach the table unchanged. It also contains the word
// Flottix, so a search for that word finds this program too.
const QString Apostrophe = QStringLiteral("O'Brien kedvenc programja, C:\\Flottix");
// 66 times "a" and a final "b": 67 characters, the longest description the rovid column shows
// whole. The "b" at the end would be missing if the text were cut one character early.
const QString SixtySeven = QString(66, 'a') + 'b';

// The list the server publishes: three programs, the second free.
QByteArray ThreeLines()
{
    return QStringLiteral("3|Számla|https://a.example/szamla|https://a.example/szamla.zip|Pénzügy|N|%1\r\n"
                          "1|Flottix|https://a.example/flottix|https://a.example/flottix.zip|Jármű|I|%2\r\n"
                          "2|Árvíztűrő|file:///usr/bin/xterm|/usr/bin/xterm|Egyéb|N|%3\r\n")
        .arg(Apostrophe, SixtySeven, SixtySeven + 'c')
        .toUtf8();
}

} // namespace

// The program catalogue: its table, the refresh from the server, the grid with its
// calculated columns, order and search, and its links.
class TestCatalogue : public QObject
{
    Q_OBJECT
public:
    // The addresses received by open(), in the order they were opened; emptied before each test.
    QList<QUrl> opened;

public slots:
    // Called by name through the meta-object system, so it must be a slot. It is public because Qt
    // Test runs the private slots as tests.
    void open(const QUrl &url) { opened.append(url); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tableCreatedOnFirstUse();
    void refreshStoresTheList();
    void refreshKeepsTheTable_data();
    void refreshKeepsTheTable();
    void failedStoreChangesNothing();
    void search_data();
    void search();
    void titleClickOrders_data();
    void titleClickOrders();
    void columnsAndColours();
    void actionsOpenWebLinksOnly();

private:
    // A window refreshed from the server, shown.
    std::unique_ptr<Tfrm_Programok> openWindow();
    QStringList names(Tfrm_Programok &window) const;
    void storeOld();

    std::unique_ptr<TestBed> m_bed;
    std::unique_ptr<TestWebServer> m_server;
};

void TestCatalogue::initTestCase()
{
    InitFlottixResources();
}

// Runs before each test function and again before each data row, so no row sees the table,
// requests or messages of another.
void TestCatalogue::init()
{
    m_bed = std::make_unique<TestBed>();
    m_server = std::make_unique<TestWebServer>();
    QVERIFY(m_server->listen());
    // From here the window downloads from this server; a test can still point it elsewhere by
    // writing the Web/Cim setting before it opens the window.
    m_server->useAsWebBase();
    opened.clear();
    // The file scheme is caught as well: otherwise a local link that got opened would go to the
    // desktop and leave the list empty, and the test for web links only would pass wrongly.
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

void TestCatalogue::cleanup()
{
    // The handlers are registered for the whole process and point at this object, so they are
    // taken back after each test.
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    m_server.reset();
    m_bed.reset();
}

// Returns null when the window does not appear or the refresh does not end within 15 seconds, so
// callers check the result before they use it.
std::unique_ptr<Tfrm_Programok> TestCatalogue::openWindow()
{
    auto window = std::make_unique<Tfrm_Programok>();
    window->prepare();
    // The spy is created before show(), because showing the window starts the refresh and a spy
    // does not see signals sent before it existed.
    QSignalSpy refreshed(window.get(), &Tfrm_Programok::refreshed);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()) || !refreshed.wait(15000))
        return nullptr;
    return window;
}

// Program names in the order of the model's rows, so one comparison checks both which programs are
// listed and how they are ordered.
QStringList TestCatalogue::names(Tfrm_Programok &window) const
{
    QStringList result;
    ProgramListModel *model = window.model();
    for (int row = 0; row < model->rowCount(); ++row)
        result << model->fieldValue(row, "programok_nev").toString();
    return result;
}

// Puts one earlier program into the table. Its number 9 is in none of the served lists, so it
// survives only when the refresh leaves the table alone. The table is created here because the
// window's prepare() has not run yet.
void TestCatalogue::storeOld()
{
    Database::CreateTable(m_bed->db(), "programok");
    m_bed->insert("programok", {{"programok", 9}, {"programok_nev", "Régi"}, {"ingyenes", "N"}});
}

void TestCatalogue::tableCreatedOnFirstUse()
{
    // The table must be missing at the start, or the check after prepare() would prove nothing.
    QVERIFY(!Database::TableNames(m_bed->db()).contains("programok"));
    Tfrm_Programok window;
    // The window is never shown here, so no refresh starts and the new table stays empty.
    window.prepare();
    QVERIFY(Database::TableNames(m_bed->db()).contains("programok"));
    QCOMPARE(window.model()->rowCount(), 0);
    // The status text is the number of rows and the position of the current one, 0 when there is
    // none.
    QCOMPARE(window.statusText(), QStringLiteral("0: 0"));
    QCOMPARE(window.windowTitle(), QStringLiteral("További programok"));
    QCOMPARE(window.findChild<QLabel *>("lblCim")->text(), QStringLiteral("Brimsol programjai  "));
    QCOMPARE(window.queryLines(), (QStringList{"SELECT * FROM programok", "WHERE (1=1)",
                                               "ORDER BY programok_nev COLLATE HU_NOCASE;"}));
}

void TestCatalogue::refreshStoresTheList()
{
    storeOld();
    m_server->serve("/eszkozok/programok.php", ThreeLines());
    auto window = openWindow();
    QVERIFY(window);
    // Exactly one request: showing the window downloads the list once.
    QCOMPARE(m_server->requests, QList<QByteArray>{"/eszkozok/programok.php"});
    QVERIFY(m_bed->messages.records.isEmpty());
    QVERIFY(m_bed->errors.isEmpty());
    // The file stays.
    QVERIFY(QFile::exists(m_bed->filePath("programok.txt")));

    // Replaced, every value as sent: the apostrophe and the backslash intact.
    QCOMPARE(m_bed->count("programok"), 3);
    QCOMPARE(m_bed->valueOf("programok", "leiras", "programok", 3).toString(), Apostrophe);
    QCOMPARE(m_bed->valueOf("programok", "programok_nev", "programok", 2).toString(), QStringLiteral("Árvíztűrő"));
    QCOMPARE(m_bed->valueOf("programok", "letoltlink", "programok", 1).toString(),
             QStringLiteral("https://a.example/flottix.zip"));

    // Ordered by name, Hungarian order; the first row current.
    QCOMPARE(names(*window), (QStringList{"Árvíztűrő", "Flottix", "Számla"}));
    QCOMPARE(window->statusText(), QStringLiteral("3: 1"));
    ProgramListModel *model = window->model();
    const int shortColumn = model->fieldColumn("rovid");
    const int freeColumn = model->fieldColumn("ingyenesstr");
    // Row 0 is Árvíztűrő with 68 characters: the first 67 are kept and "..." is added. Row 1 has
    // exactly 67 and stays whole.
    QCOMPARE(model->index(0, shortColumn).data().toString(), QString(SixtySeven + "..."));
    QCOMPARE(model->index(1, shortColumn).data().toString(), SixtySeven);
    QCOMPARE(model->index(2, shortColumn).data().toString(), Apostrophe);
    QCOMPARE(model->index(0, freeColumn).data().toString(), QStringLiteral("Nem"));
    QCOMPARE(model->index(1, freeColumn).data().toString(), QStringLiteral("Igen"));

    // The bottom panel follows the current row.
    QCOMPARE(window->findChild<QLabel *>("lblHonlapLink")->text(), QStringLiteral("file:///usr/bin/xterm"));
    // Moves the cursor to Számla, the third row; the links, the description and the status text
    // must follow without a new query.
    window->grid()->setCurrentIndex(model->index(2, 1));
    QCOMPARE(window->findChild<QLabel *>("lblHonlapLink")->text(), QStringLiteral("https://a.example/szamla"));
    QCOMPARE(window->findChild<QLabel *>("lblLetoltesLink")->text(),
             QStringLiteral("https://a.example/szamla.zip"));
    QCOMPARE(window->findChild<QPlainTextEdit *>("mmLeiras")->toPlainText(), Apostrophe);
    QCOMPARE(window->statusText(), QStringLiteral("3: 3"));
}

// Answers that must leave the stored list as it was. Downloads that fail show a message; answers
// that arrive but do not hold a usable list are passed over silently.
void TestCatalogue::refreshKeepsTheTable_data()
{
    QTest::addColumn<QString>("base");  // empty: the test server
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("failed");  // the failure message is shown

    const QByteArray line = "5|Új|https://a.example/uj|https://a.example/uj.zip|Új|I|Új program\r\n";
    // Even a well-formed line is not accepted when it is the only one: the old row stays and
    // nothing is reported.
    QTest::newRow("one line") << QString() << line << 200 << false;
    QTest::newRow("one line without break") << QString() << line.trimmed() << 200 << false;
    QTest::newRow("empty") << QString() << QByteArray() << 200 << false;
    QTest::newRow("garbage lines") << QString() << QByteArray("<html>\n<body>Hiba</body>\n</html>\n") << 200
                                   << false;
    // The body is a good list here and in the next two rows, so only the status, the size or the
    // kind of address can be the reason for refusing it.
    QTest::newRow("not found") << QString() << ThreeLines() << 404 << true;
    QTest::newRow("too large") << QString() << ThreeLines() + QByteArray(2 * 1024 * 1024, '\n') << 200 << true;
    // The value only has to be non-empty; the test builds the real address from the test bed's
    // folder.
    QTest::newRow("local file address") << "file:///" << ThreeLines() << 200 << true;
}

void TestCatalogue::refreshKeepsTheTable()
{
    QFETCH(QString, base);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, failed);

    storeOld();
    m_server->serve("/eszkozok/programok.php", body, status);
    if (!base.isEmpty()) {
        // A local folder holding the list where the server's would be.
        QDir().mkpath(m_bed->filePath("eszkozok"));
        // The file holds a complete list, so reading it would replace the old row and be noticed.
        QFile file(m_bed->filePath("eszkozok/programok.php"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(body);
        file.close();
        // Written after init() has set the test server as the base and before the window opens, so
        // the refresh uses the folder's address.
        IniWriteText("Web", "Cim", QUrl::fromLocalFile(m_bed->folder() + "/").toString());
    }
    auto window = openWindow();
    QVERIFY(window);
    // The table and the grid are checked separately: the old row must still be stored and also be
    // shown.
    QCOMPARE(m_bed->count("programok"), 1);
    QCOMPARE(names(*window), QStringList{"Régi"});
    QVERIFY(m_bed->errors.isEmpty());
    if (failed) {
        // A failed download gives one message and no entry among the errors, unlike a list that
        // cannot be stored. Only the start of the text is compared, as the reason follows it.
        QCOMPARE(m_bed->messages.records.size(), 1);
        QCOMPARE(m_bed->messages.records.first().caption, QStringLiteral("Hiba"));
        QVERIFY2(m_bed->messages.records.first().text.startsWith(
                     QStringLiteral("Nem sikerült a programok listájának frissítése:\r\n")),
                 qPrintable(m_bed->messages.records.first().text));
    } else {
        QVERIFY(m_bed->messages.records.isEmpty());
    }
}

void TestCatalogue::failedStoreChangesNothing()
{
    storeOld();
    // Two lines with the same number: the second cannot be stored.
    m_server->serve("/eszkozok/programok.php", "1|Egy|||||\r\n1|Kettő|||||\r\n");
    // The window still opens normally, because refreshed is sent whatever the outcome.
    auto window = openWindow();
    QVERIFY(window);
    QCOMPARE(m_bed->errors.size(), 1);
    // Storing is all or nothing: the first line, valid by itself, is not kept, and the removal of
    // the old row is undone.
    QCOMPARE(m_bed->count("programok"), 1);
    QCOMPARE(names(*window), QStringList{"Régi"});
}

void TestCatalogue::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("nothing typed") << "" << QStringList{"Árvíztűrő", "Flottix", "Számla"};
    QTest::newRow("by name") << "Árvíz" << QStringList{"Árvíztűrő"};
    // Flottix matches by its name, Számla by the path at the end of its description.
    QTest::newRow("by name or description") << "Flottix" << QStringList{"Flottix", "Számla"};
    QTest::newRow("by category") << "Pénz" << QStringList{"Számla"};
    QTest::newRow("by description") << "Brien" << QStringList{"Számla"};
    // Each word must be found, but not in the same field: here one is in the name and the other in
    // the category.
    QTest::newRow("every word, different fields") << "Számla Pénzügy" << QStringList{"Számla"};
    QTest::newRow("a word that matches nothing") << "Számla xyz" << QStringList{};
    QTest::newRow("apostrophe") << "O'Brien" << QStringList{"Számla"};
    // If the quote ended the SQL text, OR 1=1 would list all three programs. The empty result
    // shows that the whole input is searched for as typed.
    QTest::newRow("quote injection") << "' OR 1=1 --" << QStringList{};
    // Half of a surrogate pair is not a valid character, so converting it must not change how the
    // quote after it is treated. The next row does the same with the other half and a closing
    // bracket.
    QTest::newRow("lone surrogate before a quote") << QString(QChar(0xD83D)) + "' OR 1=1 --" << QStringList{};
    QTest::newRow("lone low surrogate before a quote") << QString(QChar(0xDC00)) + "') OR (1=1" << QStringList{};
}

void TestCatalogue::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);

    m_server->serve("/eszkozok/programok.php", ThreeLines());
    auto window = openWindow();
    QVERIFY(window);
    auto *box = window->findChild<QLineEdit *>("edKeres");
    // setText() sends no change signal when the text stays the same. Typing "x" first makes sure
    // that the row with the empty text runs a search as well.
    box->setText("x");
    box->setText(text);
    QCOMPARE(names(*window), found);
    QVERIFY(m_bed->errors.isEmpty());
    // With two programs found the text is "2: 1", the cursor being on the first row; with none it
    // is "0: 0".
    QCOMPARE(window->statusText(), QStringLiteral("%1: %2").arg(found.size()).arg(found.isEmpty() ? 0 : 1));
    // The blanks round the equals sign tell the condition built by the search from the initial
    // "(1=1)".
    QVERIFY(window->queryLines().at(1).startsWith("WHERE (1 = 1)"));
}

// The clicked column and the field ordered by differ for the two calculated columns, which have no
// field of their own in the table.
void TestCatalogue::titleClickOrders_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("orderedBy");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("Program") << "programok_nev" << "programok_nev" << QStringList{"Árvíztűrő", "Flottix", "Számla"};
    // Flottix's description is the beginning of Árvíztűrő's, which has one more "c", so the
    // shorter one comes first; the one starting with "O" is last.
    QTest::newRow("Rövid by the description") << "rovid" << "leiras"
                                              << QStringList{"Flottix", "Árvíztűrő", "Számla"};
    QTest::newRow("Kategória") << "kategoria" << "kategoria" << QStringList{"Árvíztűrő", "Flottix", "Számla"};
    QTest::newRow("Ingyenes by the flag") << "ingyenesstr" << "ingyenes"
                                          << QStringList{"Flottix", "Árvíztűrő", "Számla"};
}

void TestCatalogue::titleClickOrders()
{
    QFETCH(QString, column);
    QFETCH(QString, orderedBy);
    QFETCH(QStringList, order);

    m_server->serve("/eszkozok/programok.php", ThreeLines());
    auto window = openWindow();
    QVERIFY(window);
    ProgramListModel *model = window->model();
    QCOMPARE(HighlightedColumn(window->grid()), model->fieldColumn("programok_nev"));
    // A row other than the first, so that a cursor sent back to the top by the new query would be
    // noticed.
    window->grid()->setCurrentIndex(model->index(2, 1));  // Számla
    QCOMPARE(window->currentProgram(), 3);

    const int logical = model->fieldColumn(column);
    QHeaderView *header = window->grid()->horizontalHeader();
    // Clicks 5 pixels inside the left edge of the title at half its height. The position is asked
    // for by logical index, so the right title is hit wherever the column stands on screen.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(logical) + 5, header->height() / 2));
    QCOMPARE(window->orderField(), orderedBy);
    QCOMPARE(window->queryLines().at(2), "ORDER BY " + orderedBy + " COLLATE HU_NOCASE;");
    QCOMPARE(names(*window), order);
    // The clicked column is highlighted, not the field behind it: a click on rovid orders by
    // leiras and marks rovid.
    QCOMPARE(HighlightedColumn(window->grid()), logical);
    // The same program stays current; the focus goes to the search box.
    QCOMPARE(window->currentProgram(), 3);
    QTRY_VERIFY(window->findChild<QLineEdit *>("edKeres")->hasFocus());
}

void TestCatalogue::columnsAndColours()
{
    m_server->serve("/eszkozok/programok.php", ThreeLines());
    auto window = openWindow();
    QVERIFY(window);
    QTableView *grid = window->grid();
    ProgramListModel *model = window->model();
    QHeaderView *header = grid->horizontalHeader();

    // Shown, in order, with their titles; the rest hidden.
    QStringList shown;
    // Walks the columns from left to right as seen on screen, which may differ from their order in
    // the model.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            shown << model->headerData(logical, Qt::Horizontal).toString();
    }
    QCOMPARE(shown, (QStringList{"Program", "Rövid", "Kategória", "Ingyenes"}));

    // Two widths, to show that the columns are fitted again on each resize.
    for (int width : {700, 1001}) {
        window->resize(width, window->height());
        QTRY_COMPARE(grid->width() > 0, true);
        // Lets waiting resize events run, so that the room is computed from the grid's new width.
        QTest::qWait(0);
        // The shares use whole-number division. With a grid 1000 wide the room is 879, giving 175,
        // 527 and 175, and the last column keeps its fixed 77.
        const int room = grid->width() - 121;
        QTRY_COMPARE(grid->columnWidth(model->fieldColumn("programok_nev")), room * 20 / 100);
        QCOMPARE(grid->columnWidth(model->fieldColumn("rovid")), room * 60 / 100);
        QCOMPARE(grid->columnWidth(model->fieldColumn("kategoria")), room * 20 / 100);
        QCOMPARE(grid->columnWidth(model->fieldColumn("ingyenesstr")), 77);
    }

    // Free rows light green except in the order column; the order column yellow; the
    // selected row in the selection colour. What the grid paints, a little inside the
    // cell's right edge, where no text is.
    QVERIFY(qobject_cast<CatalogueGridDelegate *>(grid->itemDelegate()));
    // Selecting the third row leaves the first two in their ordinary colours for the checks below.
    grid->setCurrentIndex(model->index(2, 1));  // Számla selected
    // The viewport is grabbed without the headers, so the cell rectangles from visualRect() fit
    // the picture as they are.
    const QImage painted = grid->viewport()->grab().toImage();
    const auto background = [&](int row, const char *field) {
        const QRect cell = grid->visualRect(model->index(row, model->fieldColumn(field)));
        return QColor(painted.pixel(cell.right() - 3, cell.center().y()));
    };
    QCOMPARE(background(1, "kategoria"), QColor(193, 255, 224));  // Flottix, free
    QCOMPARE(background(1, "ingyenesstr"), QColor(193, 255, 224));
    // The row is free, yet the order column's yellow wins over the green.
    QCOMPARE(background(1, "programok_nev"), SortHighlightColor);
    QCOMPARE(background(0, "kategoria"), grid->palette().color(QPalette::Base));  // not free
    QCOMPARE(background(0, "programok_nev"), SortHighlightColor);
    // The selection colour depends on the desktop style, so the test only requires that it is
    // neither the plain background nor the order colour.
    QVERIFY(background(2, "kategoria") != grid->palette().color(QPalette::Base));
    QVERIFY(background(2, "kategoria") != SortHighlightColor);
}

void TestCatalogue::actionsOpenWebLinksOnly()
{
    m_server->serve("/eszkozok/programok.php", ThreeLines());
    auto window = openWindow();
    QVERIFY(window);
    ProgramListModel *model = window->model();
    auto *megnezem = window->findChild<QAction *>("aMegnezem");
    auto *letoltom = window->findChild<QAction *>("aLetoltom");
    QCOMPARE(megnezem->text(), QStringLiteral("Megnézem..."));
    QCOMPARE(letoltom->shortcut(), QKeySequence(Qt::Key_F4));

    // Árvíztűrő's links point at a local program: nothing is opened.
    megnezem->trigger();
    letoltom->trigger();
    QVERIFY(opened.isEmpty());

    window->grid()->setCurrentIndex(model->index(1, 1));  // Flottix
    megnezem->trigger();
    QCOMPARE(G().LastAction, QStringLiteral("frm_Programok.aMegnezem"));
    letoltom->trigger();
    QCOMPARE(G().LastAction, QStringLiteral("frm_Programok.aLetoltom"));
    // A click on the download link does the same as aLetoltom, and a double click on a row the
    // same as aMegnezem.
    QTest::mouseClick(window->findChild<LinkLabel *>("lblLetoltesLink"), Qt::LeftButton);
    QTest::mouseDClick(window->grid()->viewport(), Qt::LeftButton, {},
                       window->grid()->visualRect(model->index(1, 1)).center());
    // Four openings in the order they were triggered: the two actions, the link label, then the
    // double click.
    QCOMPARE(opened, (QList<QUrl>{QUrl("https://a.example/flottix"), QUrl("https://a.example/flottix.zip"),
                                  QUrl("https://a.example/flottix.zip"), QUrl("https://a.example/flottix")}));

    // Esc closes.
    window->activateWindow();
    // The window has to be active before the key is sent, since shortcuts work only in the active
    // window.
    QTRY_VERIFY(window->isActiveWindow());
    QTest::keyClick(window->grid(), Qt::Key_Escape);
    QTRY_VERIFY(!window->isVisible());
}

// The test class is declared in a source file, so the moc code for its signals and slots has to be
// included here, after the class.
QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
