/*
 * Imports a fuel-card statement through a four-step wizard in which each step works on the result
 * of the one before. The file becomes a table, the chosen columns turn its rows into statement
 * lines, a matcher ties those lines to vehicles and fuels, and a preview gives each line a status
 * that decides what is stored. next() does the work of the page being left and moves on if that
 * succeeds; goTo() merely switches what is shown. Going back discards nothing, but going forward
 * again recomputes the later steps from the current choices. Refuellings and other costs reach the
 * database in one call at the end, from store().
 */
#include "statement/Tfrm_TankImport.h"

#include "AppError.h"
#include "core/Database.h"
#include "Dates.h"
#include "core/DbError.h"
#include "FormBehaviour.h"
#include "Globals.h"
#include "Messages.h"
#include "NumberFormat.h"
#include "statement/Tfrm_Tankolokartyak.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString NoRight = QStringLiteral("Nincs jogosultság a művelethez.");
// Limits the rows drawn on the first page, not the rows imported: a file of 1200 rows shows 50,
// one of 12 rows shows 12, and the rest stay in m_table.
constexpr int SampleRows = 50;

// The separators offered on the first page. showFile() looks up the separator the reader reports
// among these, so one missing from the list leaves the box with no selection.
const QList<QPair<QChar, QString>> &Separators()
{
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<QPair<QChar, QString>> separators = {
        {u';', QStringLiteral("; (pontosvessző)")},
        {u',', QStringLiteral(", (vessző)")},
        {u'\t', QStringLiteral("tabulátor")},
        {u'|', QStringLiteral("| (függőleges vonal)")},
    };
    return separators;
}

// Makes an empty read-only grid that selects whole rows. The parent owns it, and the row height
// follows the font plus 6 pixels, so larger fonts are not cut off.
QTableWidget *NewGrid(const QString &name, const QStringList &titles, QWidget *parent)
{
    auto *grid = new QTableWidget(0, int(titles.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(titles);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Puts a new item in the cell; the grid takes ownership and deletes the item that was there. The
// row and column must exist already, so callers set the row count before filling.
void SetCell(QTableWidget *grid, int row, int column, const QString &text, bool right = false)
{
    auto *item = new QTableWidgetItem(text);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(row, column, item);
}

// A null value gives an empty text, so a figure absent from the statement looks different from a
// real zero.
QString Number(const QVariant &value, const char *mask)
{
    return value.isNull() ? QString() : FormatMasked(value, QLatin1String(mask));
}

// The vehicles (key, registration) and fuels (key, name) a choice is made from.
QList<QPair<int, QString>> Choices(QSqlDatabase db, const QString &sql)
{
    // Columns are read by position: the SELECT must give the integer key first and the text to
    // show second. No rows gives an empty list, and the boxes then offer just their fixed entries.
    QList<QPair<int, QString>> choices;
    QSqlQuery query = Database::Query(db, sql);
    while (query.next())
        choices.append({query.value(0).toInt(), query.value(1).toString()});
    return choices;
}

}  // namespace

// Builds the four pages and the button row, then shows the first page. goTo() comes last because
// it uses the page stack, the step title and three of the buttons, which must all exist by then.
Tfrm_TankImport::Tfrm_TankImport(QSqlDatabase db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frm_TankImport"));
    setWindowTitle(QStringLiteral("Tankolások importálása"));
    resize(1060, 620);

    auto *layout = new QVBoxLayout(this);
    m_stepTitle = new QLabel(this);
    m_stepTitle->setObjectName(QStringLiteral("lblLepes"));
    QFont bold = m_stepTitle->font();
    bold.setBold(true);
    m_stepTitle->setFont(bold);
    layout->addWidget(m_stepTitle);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("lapok"));
    // The order of these four calls gives the page numbers: the stack index is compared with
    // FilePage to PreviewPage and also picks the title in goTo(), so a new page must be placed the
    // same way in all of them.
    m_pages->addWidget(createFilePage());
    m_pages->addWidget(createColumnsPage());
    m_pages->addWidget(createMatchPage());
    m_pages->addWidget(createPreviewPage());
    layout->addWidget(m_pages, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto addButton = [this, buttons](const QString &name, const QString &caption) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        // Buttons in a dialog take the Enter key by default when focused. Switching that off
        // leaves Enter to the one button goTo() makes the default.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    m_back = addButton(QStringLiteral("btnVissza"), QStringLiteral("< Vissza"));
    m_next = addButton(QStringLiteral("btnTovabb"), QStringLiteral("Tovább >"));
    m_import = addButton(QStringLiteral("btnImport"), QStringLiteral("Importálás"));
    QPushButton *cancel = addButton(QStringLiteral("btnMegsem"), QStringLiteral("Mégsem"));
    layout->addLayout(buttons);
    connect(m_back, &QPushButton::clicked, this, &Tfrm_TankImport::back);
    connect(m_next, &QPushButton::clicked, this, &Tfrm_TankImport::next);
    connect(m_import, &QPushButton::clicked, this, &Tfrm_TankImport::store);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    FormBehaviour::Attach(this, FormBehaviour::Placement::Bounds, false);
    goTo(FilePage);
}

Tfrm_TankImport::~Tfrm_TankImport() = default;

// Tells the user and returns false when the right is missing. It is asked twice, before the window
// opens and again just before the data is stored.
bool Tfrm_TankImport::CheckRight(QWidget *owner)
{
    if (G().IsAdmin || G().CanEditMasterData)
        return true;
    ShowError(NoRight, owner);
    return false;
}

// Blocks until the window closes. True means store() succeeded and accepted the dialog; a
// cancelled window or a missing right gives false, so a caller can use the result to decide
// whether to refresh.
bool Tfrm_TankImport::Run(QWidget *parent)
{
    // The right is checked here, where the import runs, not only by the menu.
    if (!CheckRight(parent))
        return false;
    Tfrm_TankImport wizard(Database::Default(), parent);
    return wizard.exec() == QDialog::Accepted;
}

// The stack's index is the sole record of the current step; there is no separate counter to keep
// in line with it.
int Tfrm_TankImport::page() const
{
    return m_pages->currentIndex();
}

QWidget *Tfrm_TankImport::createFilePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *form = new QFormLayout;

    auto *fileRow = new QHBoxLayout;
    m_file = new QLineEdit(page);
    m_file->setObjectName(QStringLiteral("edFajl"));
    auto *browseButton = new QPushButton(QStringLiteral("Tallózás…"), page);
    browseButton->setObjectName(QStringLiteral("btnTalloz"));
    browseButton->setAutoDefault(false);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browseButton);
    form->addRow(QStringLiteral("Kivonat fájl:"), fileRow);
    connect(browseButton, &QPushButton::clicked, this, &Tfrm_TankImport::browse);
    connect(m_file, &QLineEdit::returnPressed, this, [this] { openFile(m_file->text().trimmed()); });

    m_encoding = new QComboBox(page);
    m_encoding->setObjectName(QStringLiteral("cbKodolas"));
    // The encoding travels as the item's integer data, which readAgain() casts back and showFile()
    // searches for, so the captions can change freely.
    m_encoding->addItem(QStringLiteral("UTF-8"), int(CsvReader::Encoding::Utf8));
    m_encoding->addItem(QStringLiteral("Windows-1250 (közép-európai)"),
                        int(CsvReader::Encoding::Windows1250));
    form->addRow(QStringLiteral("Kódolás:"), m_encoding);

    m_separator = new QComboBox(page);
    m_separator->setObjectName(QStringLiteral("cbElvalaszto"));
    for (const auto &[separator, caption] : Separators())
        m_separator->addItem(caption, QString(separator));
    form->addRow(QStringLiteral("Elválasztó:"), m_separator);

    m_sheet = new QComboBox(page);
    m_sheet->setObjectName(QStringLiteral("cbMunkalap"));
    form->addRow(QStringLiteral("Munkalap:"), m_sheet);

    m_header = new QCheckBox(QStringLiteral("Az első sor az oszlopok nevei (fejléc)"), page);
    m_header->setObjectName(QStringLiteral("chkFejlec"));
    form->addRow(QString(), m_header);
    layout->addLayout(form);

    // activated, like clicked on the check box below, fires for the user's action and not for
    // changes made by code. showFile() sets these controls itself after each read, and with a
    // signal such as currentIndexChanged that would start another read from within the first.
    for (QComboBox *box : {m_encoding, m_separator, m_sheet})
        connect(box, &QComboBox::activated, this, &Tfrm_TankImport::readAgain);
    connect(m_header, &QCheckBox::clicked, this, &Tfrm_TankImport::readAgain);

    m_fileInfo = new QLabel(page);
    m_fileInfo->setObjectName(QStringLiteral("lblFajlInfo"));
    m_fileInfo->setWordWrap(true);
    layout->addWidget(m_fileInfo);
    // Starts without columns, since their number and names come from the file; showFile() sets
    // them after each read.
    m_sample = NewGrid(QStringLiteral("gridMinta"), {}, page);
    m_sample->horizontalHeader()->setStretchLastSection(false);
    layout->addWidget(m_sample, 1);
    return page;
}

// Creates one empty box for each statement field. showColumns() fills them once a file has been
// read and leaveColumnsPage() reads them back.
QWidget *Tfrm_TankImport::createColumnsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *hint = new QLabel(QStringLiteral("Melyik oszlopban van az adat? Kötelező: dátum, rendszám vagy "
                                           "kártyaszám, termék, mennyiség, egységár vagy bruttó összeg."),
                            page);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto *form = new QFormLayout;
    // Boxes are appended in field order, so the index in m_columnBoxes is the field number; the
    // other methods rely on that when they call m_columnBoxes.at(field).
    for (int field = 0; field < StatementColumns::FieldCount; ++field) {
        auto *box = new QComboBox(page);
        box->setObjectName(QStringLiteral("cbOszlop%1").arg(field));
        box->setMinimumWidth(360);
        form->addRow(StatementColumns::Caption(StatementColumns::Field(field)) + QLatin1Char(':'), box);
        m_columnBoxes.append(box);
    }
    layout->addLayout(form);
    layout->addStretch(1);
    return page;
}

// Lays out two grids for what the matcher does not know. Their rows, and the choice box in the
// last column of each, are made by showMatches().
QWidget *Tfrm_TankImport::createMatchPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    m_matchInfo = new QLabel(page);
    m_matchInfo->setObjectName(QStringLiteral("lblParositas"));
    m_matchInfo->setWordWrap(true);
    layout->addWidget(m_matchInfo);

    auto *vehicles = new QGroupBox(QStringLiteral("Ismeretlen járművek"), page);
    auto *vehicleLayout = new QVBoxLayout(vehicles);
    m_vehicleGrid = NewGrid(QStringLiteral("gridJarmuvek"),
                            {QStringLiteral("Rendszám"), QStringLiteral("Kártyaszám"),
                             QStringLiteral("Sorok"), QStringLiteral("Jármű")},
                            vehicles);
    vehicleLayout->addWidget(m_vehicleGrid);
    auto *vehicleHint = new QLabel(
        QStringLiteral("A kártyaszámhoz választott jármű a kártyák közé is bekerül "
                       "(az importálással együtt)."),
        vehicles);
    vehicleHint->setWordWrap(true);
    auto *hintRow = new QHBoxLayout;
    hintRow->addWidget(vehicleHint, 1);
    auto *cards = new QPushButton(QStringLiteral("Tankolókártyák…"), vehicles);
    cards->setObjectName(QStringLiteral("btnKartyak"));
    cards->setAutoDefault(false);
    hintRow->addWidget(cards);
    vehicleLayout->addLayout(hintRow);
    connect(cards, &QPushButton::clicked, this, &Tfrm_TankImport::editCards);
    layout->addWidget(vehicles, 1);

    auto *products = new QGroupBox(QStringLiteral("Ismeretlen termékek"), page);
    auto *productLayout = new QVBoxLayout(products);
    m_productGrid = NewGrid(QStringLiteral("gridTermekek"),
                            {QStringLiteral("Termék"), QStringLiteral("Sorok"), QStringLiteral("Üzemanyag")},
                            products);
    productLayout->addWidget(m_productGrid);
    layout->addWidget(products, 1);
    return page;
}

QWidget *Tfrm_TankImport::createPreviewPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    m_counts = new QLabel(page);
    m_counts->setObjectName(QStringLiteral("lblSzamok"));
    m_counts->setWordWrap(true);
    layout->addWidget(m_counts);
    m_previewGrid = NewGrid(QStringLiteral("gridElonezet"),
                            {QStringLiteral("Sor"), QStringLiteral("Állapot"), QStringLiteral("Megjegyzés"),
                             QStringLiteral("Dátum"), QStringLiteral("Rendszám"), QStringLiteral("Termék"),
                             QStringLiteral("Mennyiség"), QStringLiteral("Egységár"),
                             QStringLiteral("Bruttó"), QStringLiteral("Km óra")},
                            page);
    m_previewGrid->horizontalHeader()->setStretchLastSection(false);
    layout->addWidget(m_previewGrid, 1);
    // Neither this box nor the one below rebuilds the preview. accepted() and otherCosts() read
    // them when the import is started, so the statuses and counts shown do not change with a tick.
    m_implausible = new QCheckBox(QStringLiteral("A valószínűtlen sorok is legyenek importálva"), page);
    m_implausible->setObjectName(QStringLiteral("chkValoszinutlen"));
    layout->addWidget(m_implausible);
    m_otherCosts = new QCheckBox(
        QStringLiteral("A nem üzemanyag sorok (autómosó, bolt) egyéb költségként legyenek rögzítve"), page);
    m_otherCosts->setObjectName(QStringLiteral("chkEgyebKoltseg"));
    layout->addWidget(m_otherCosts);
    return page;
}

void Tfrm_TankImport::browse()
{
    const QString fileName = QFileDialog::getOpenFileName(
        this, QStringLiteral("Kivonat megnyitása"), QFileInfo(m_file->text()).path(),
        QStringLiteral("Kivonatok (*.csv *.txt *.xlsx);;Minden fájl (*)"));
    // A cancelled file dialog returns an empty name, and the file opened before stays in use.
    if (!fileName.isEmpty())
        openFile(fileName);
}

// Reads a newly chosen file with default options and its first sheet, so the encoding, separator
// and header setting picked for the previous file are not carried over. From here on m_fileName,
// not the text in the box, names the file that is read, hashed and stored.
void Tfrm_TankImport::openFile(const QString &fileName)
{
    m_file->setText(fileName);
    m_fileName = fileName;
    readFile({}, 0);
}

// Reads the same file again with what the user has set on the page. Without a file there is
// nothing to read, and the boxes just keep their state.
void Tfrm_TankImport::readAgain()
{
    if (m_fileName.isEmpty())
        return;
    CsvReader::Options options;
    // A workbook has neither encoding nor separator: its boxes show none.
    if (!m_table.workbook) {
        options.encoding = CsvReader::Encoding(m_encoding->currentData().toInt());
        const QString separator = m_separator->currentData().toString();
        // With nothing selected the data is empty, and the reader keeps the separator its default
        // options give.
        if (!separator.isEmpty())
            options.separator = separator.at(0);
    }
    // Once the user touches any of these controls the header box is taken as an explicit answer,
    // which replaces the detection; the sheet change below is the exception.
    options.header = m_header->isChecked() ? CsvReader::Header::Present : CsvReader::Header::Absent;
    // A text file has no selected sheet, so the index is -1; it is raised to 0, the first table.
    const int sheet = std::max(0, m_sheet->currentIndex());
    // Another sheet has a header line of its own, or none: it is looked for again.
    if (m_table.workbook && sheet != m_table.sheet)
        options.header = CsvReader::Header::Detect;
    readFile(options, sheet);
}

// Turns a failed read into a message on the page instead of letting the exception out. m_hasTable
// is cleared first and set after Read() returns, so it is true just when m_table holds the result
// of the latest read.
void Tfrm_TankImport::readFile(const CsvReader::Options &options, int sheet)
{
    m_hasTable = false;
    try {
        m_table = TableFile::Read(m_fileName, options, sheet);
        m_hasTable = true;
    } catch (const AppError &error) {
        // Drops the previous file's table, so its rows cannot be taken for those of the file that
        // failed.
        m_table = TableFile();
        m_fileInfo->setText(QStringLiteral("A fájl nem olvasható be: ") + error.message());
    }
    // Called after a failure too, to disable the controls and empty the sample. It returns before
    // writing m_fileInfo in that case, so the error text set above stays visible.
    showFile();
}

// Shows the current table and sets the controls to the values the reader actually used, so a
// detected encoding, separator or header becomes the starting point for the user's corrections.
void Tfrm_TankImport::showFile()
{
    m_encoding->setEnabled(m_hasTable && !m_table.workbook);
    m_separator->setEnabled(m_hasTable && !m_table.workbook);
    m_sheet->setEnabled(m_hasTable && m_table.workbook);
    m_header->setEnabled(m_hasTable);
    m_sample->clear();
    m_sample->setRowCount(0);
    m_sample->setColumnCount(0);
    // Everything below describes a table that was read. The sample has been emptied by now, so a
    // failed read leaves no old rows on the page.
    if (!m_hasTable)
        return;

    m_encoding->setCurrentIndex(m_encoding->findData(int(m_table.encoding)));
    m_separator->setCurrentIndex(m_separator->findData(QString(m_table.separator)));
    m_sheet->clear();
    m_sheet->addItems(m_table.sheetNames);
    m_sheet->setCurrentIndex(m_table.workbook ? m_table.sheet : -1);
    m_header->setChecked(!m_table.header.isEmpty());

    // The width is that of the widest row in the whole file, not just the header or the rows
    // shown. With a header of 5 names and one row of 7 cells the sample gets 7 columns, the last
    // two titled "6. oszlop" and "7. oszlop". showColumns() offers the same number of columns.
    int columns = int(m_table.header.size());
    for (const ReadRow &row : std::as_const(m_table.rows))
        columns = std::max(columns, int(row.cells.size()));
    QStringList titles;
    for (int column = 0; column < columns; ++column)
        titles << columnName(column);
    m_sample->setColumnCount(columns);
    m_sample->setHorizontalHeaderLabels(titles);
    const int shown = std::min(SampleRows, int(m_table.rows.size()));
    m_sample->setRowCount(shown);
    for (int row = 0; row < shown; ++row) {
        const QStringList &cells = m_table.rows.at(row).cells;
        // A row shorter than the widest one leaves its remaining cells without an item, which the
        // grid shows as empty.
        for (int column = 0; column < cells.size(); ++column)
            SetCell(m_sample, row, column, cells.at(column));
    }
    m_sample->resizeColumnsToContents();

    // The text is taken from the encoding and separator boxes, so it has to be made after they
    // were set from the table above.
    const QString kind = m_table.workbook
                             ? QStringLiteral("Munkafüzet, %1 munkalap").arg(m_table.sheetNames.size())
                             : QStringLiteral("Szöveges fájl, %1 kódolás, elválasztó: %2")
                                   .arg(m_encoding->currentText(), m_separator->currentText());
    m_fileInfo->setText(QStringLiteral("%1; %2 sor%3. Az első %4 sor látszik.")
                            .arg(kind)
                            .arg(m_table.rows.size())
                            .arg(m_table.header.isEmpty() ? QStringLiteral(", fejléc nélkül")
                                                          : QStringLiteral(" a fejlécen kívül"))
                            .arg(shown));
}

// Gives the header's name for a column, or its number counted from 1 when the header is absent,
// too short or blank there: index 0 becomes "1. oszlop".
QString Tfrm_TankImport::columnName(int column) const
{
    const QString number = QStringLiteral("%1. oszlop").arg(column + 1);
    if (column < m_table.header.size() && !m_table.header.at(column).isEmpty())
        return m_table.header.at(column);
    return number;
}

// Offers the file's columns for every field and preselects what ForHeader() finds for this header.
// It takes the column count from the sample grid, so showFile() must have run for the current
// table. The boxes are filled anew each time the first page is left.
void Tfrm_TankImport::showColumns()
{
    const StatementColumns columns = StatementColumns::ForHeader(m_table.header);
    const int count = m_sample->columnCount();
    for (int field = 0; field < StatementColumns::FieldCount; ++field) {
        QComboBox *box = m_columnBoxes.at(field);
        box->clear();
        // The item data is the column index, with -1 for no column; a field that ForHeader()
        // leaves at -1 therefore selects this entry.
        box->addItem(QStringLiteral("(nincs)"), -1);
        for (int column = 0; column < count; ++column) {
            // The first row supplies an example beside the column name. That row may be shorter
            // than the widest one, so its length is checked before the cell is taken.
            const QString first = m_table.rows.isEmpty() || column >= m_table.rows.first().cells.size()
                                      ? QString()
                                      : m_table.rows.first().cells.at(column);
            box->addItem(first.isEmpty()
                             ? columnName(column)
                             : QStringLiteral("%1 (pl. %2)").arg(columnName(column), first.left(40)),
                         column);
        }
        box->setCurrentIndex(box->findData(columns.column(StatementColumns::Field(field))));
    }
}

// Lets the user go on when a table with at least one row was read and any earlier import of the
// same file has been confirmed. The choice boxes are filled last, after nothing can stop the step.
bool Tfrm_TankImport::leaveFilePage()
{
    if (!m_hasTable) {
        // When a file was chosen but could not be read, m_fileInfo already holds the reason
        // written by readFile(), and it is repeated here.
        ShowError(m_fileName.isEmpty() ? QStringLiteral("Válassza ki a kivonat fájlt.") : m_fileInfo->text(),
                  this);
        return false;
    }
    if (m_table.rows.isEmpty()) {
        ShowError(QStringLiteral("A fájlban nincs egy tankolás sem."), this);
        return false;
    }
    QString sha256;
    try {
        sha256 = FileSha256(m_fileName);
        // The earlier batch is looked up by the hash of the content, so a renamed or moved copy is
        // still recognised. It is a question and not a refusal; answering no keeps the user on
        // this page.
        if (const std::optional<StatementBatch> earlier = FindStatementBatch(m_db, sha256)) {
            const QString question = QStringLiteral(
                                         "Ezt a fájlt már importálták: %1, %2, %3 tételt rögzítve.\r\n"
                                         "Ha újra importálja, a már rögzített sorok kimaradnak. Folytatja?")
                                         .arg(earlier->when, earlier->user.isEmpty()
                                                                 ? QStringLiteral("(ismeretlen felhasználó)")
                                                                 : earlier->user)
                                         .arg(earlier->stored);
            if (!AskYesNo(question, QStringLiteral("Már importált fájl"), QMessageBox::Question, this))
                return false;
        }
    } catch (const AppError &error) {
        ShowError(error.message(), this);
        return false;
    }
    showColumns();
    return true;
}

// Checks the chosen columns, turns the table rows into statement lines and starts the matching.
// The column checks come before m_lines and the vehicle choices are replaced, so a rejected choice
// leaves them untouched.
bool Tfrm_TankImport::leaveColumnsPage()
{
    StatementColumns columns;
    for (int field = 0; field < StatementColumns::FieldCount; ++field)
        columns.setColumn(StatementColumns::Field(field), m_columnBoxes.at(field)->currentData().toInt());
    using C = StatementColumns;
    QStringList missing;
    if (columns.column(C::Date) < 0)
        missing << C::Caption(C::Date);
    // Some fields stand in for each other: a registration or a card number identifies the vehicle,
    // and a unit price or a gross sum gives the cost. One of each pair is enough, so an error is
    // raised when both are absent.
    if (columns.column(C::Registration) < 0 && columns.column(C::CardNumber) < 0)
        missing << C::Caption(C::Registration) + QStringLiteral(" vagy ") + C::Caption(C::CardNumber);
    if (columns.column(C::Product) < 0)
        missing << C::Caption(C::Product);
    if (columns.column(C::Litres) < 0)
        missing << C::Caption(C::Litres);
    if (columns.column(C::UnitPrice) < 0 && columns.column(C::Gross) < 0)
        missing << C::Caption(C::UnitPrice) + QStringLiteral(" vagy ") + C::Caption(C::Gross);
    if (!missing.isEmpty()) {
        ShowError(QStringLiteral("Ezek az oszlopok nincsenek kiválasztva: ")
                      + missing.join(QStringLiteral(", ")),
                  this);
        return false;
    }
    // Two fields on one column: setColumn gave it to the later one.
    for (int field = 0; field < C::FieldCount; ++field) {
        const int chosen = m_columnBoxes.at(field)->currentData().toInt();
        // The field that lost the column no longer agrees with its own box, and that difference
        // reveals the clash. Boxes at -1 are passed over, because several optional fields may be
        // left without a column.
        if (chosen >= 0 && columns.column(C::Field(field)) != chosen) {
            ShowError(
                QStringLiteral("A(z) %1 oszlop két adathoz is ki van választva.").arg(columnName(chosen)),
                this);
            return false;
        }
    }
    // The choice is kept under the header line, which is also what ForHeader() is given; a file
    // without a header has nothing to recognise it by next time.
    if (!m_table.header.isEmpty())
        columns.remember(m_table.header);

    m_lines.clear();
    m_lines.reserve(m_table.rows.size());
    for (const ReadRow &row : std::as_const(m_table.rows))
        m_lines.append(StatementLine::Read(row, columns));
    // Vehicle choices made under the previous column layout may belong to other values, so they
    // are dropped. This must precede newMatcher(), which would otherwise apply them again.
    m_newCards.clear();
    m_chosenRegistrations.clear();
    try {
        newMatcher();
        showMatches();
    } catch (const DbError &error) {
        ShowError(error.message(), this);
        return false;
    }
    return true;
}

// Starts from what the database holds now and applies the vehicle choices made in this window,
// which are not stored yet. Product choices are not replayed, so they depend on rememberFuel()
// keeping them beyond the life of one matcher.
void Tfrm_TankImport::newMatcher()
{
    m_matcher = std::make_unique<StatementMatcher>(m_db);
    for (const auto &[registration, vehicle] : std::as_const(m_chosenRegistrations))
        m_matcher->assignRegistration(registration, vehicle);
    for (const auto &[number, vehicle] : std::as_const(m_newCards))
        m_matcher->assignCard(number, vehicle);
}

void Tfrm_TankImport::editCards()
{
    try {
        Tfrm_Tankolokartyak::ShowBrowser(-1, false, this);
        // Cards may have been added or changed in that window, so the matcher is built again and
        // vehicles that have become known drop off the list.
        newMatcher();
        showMatches();
    } catch (const DbError &error) {
        ShowError(error.message(), this);
    }
}

// Collects the vehicles and products the matcher cannot place, one entry each with a line count,
// and gives each a choice box. Three lines with one unknown card and one with another give two
// rows, counting 3 and 1. The hashes map a key to its position in the list, which keeps the order
// of first appearance.
void Tfrm_TankImport::showMatches()
{
    m_unknownVehicles.clear();
    m_unknownProducts.clear();
    QHash<QString, int> vehicleRows;
    QHash<QString, int> productRows;
    for (const StatementLine &line : std::as_const(m_lines)) {
        // A line that failed to read cannot be imported whatever is chosen here, so it asks for
        // nothing.
        if (!line.error.isEmpty())
            continue;
        // A line with neither registration nor card number has no value to attach a vehicle to, so
        // it gets no row here.
        if (m_matcher->vehicleOf(line) == 0 && (!line.registration.isEmpty() || !line.cardNumber.isEmpty())) {
            // A card number is the one to give a vehicle: the card can be stored.
            const QString key = line.cardNumber.isEmpty()
                                    ? QStringLiteral("R") + StatementMatcher::PlateKey(line.registration)
                                    : QStringLiteral("K") + StatementMatcher::PlateKey(line.cardNumber);
            if (!vehicleRows.contains(key)) {
                vehicleRows.insert(key, int(m_unknownVehicles.size()));
                m_unknownVehicles.append({line.registration, line.cardNumber, 0});
            }
            ++m_unknownVehicles[vehicleRows.value(key)].lines;
        }
        // Tested apart from the vehicle, so one line can count in both grids.
        if (m_matcher->fuelOf(line.product) == StatementMatcher::UnknownFuel) {
            const QString key = ComparableName(line.product);
            if (!productRows.contains(key)) {
                productRows.insert(key, int(m_unknownProducts.size()));
                m_unknownProducts.append({line.product, 0});
            }
            ++m_unknownProducts[productRows.value(key)].lines;
        }
    }

    const QList<QPair<int, QString>> vehicles = Choices(
        m_db, QStringLiteral("SELECT jarmu, rendszam FROM jarmu ORDER BY rendszam"));
    const QList<QPair<int, QString>> fuels = Choices(
        m_db, QStringLiteral("SELECT benzin, benzin_nev FROM benzin ORDER BY benzin_nev"));

    m_vehicleGrid->setRowCount(int(m_unknownVehicles.size()));
    // Grid row and list index are the same number; leaveMatchPage() uses that to find the entry a
    // box belongs to, so the grid must not be sorted or filtered on its own.
    for (int row = 0; row < m_unknownVehicles.size(); ++row) {
        const UnknownVehicle &unknown = m_unknownVehicles.at(row);
        SetCell(m_vehicleGrid, row, 0, unknown.registration);
        SetCell(m_vehicleGrid, row, 1, unknown.cardNumber);
        SetCell(m_vehicleGrid, row, 2, QString::number(unknown.lines), true);
        auto *box = new QComboBox(m_vehicleGrid);
        box->setObjectName(QStringLiteral("cbJarmu%1").arg(row));
        // Zero is the preselected answer and means no vehicle. leaveMatchPage() skips values of
        // zero or below, so a vehicle key has to be positive to be usable.
        box->addItem(QStringLiteral("(kimarad)"), 0);
        for (const auto &[key, plate] : vehicles)
            box->addItem(plate, key);
        m_vehicleGrid->setCellWidget(row, 3, box);
    }
    m_productGrid->setRowCount(int(m_unknownProducts.size()));
    for (int row = 0; row < m_unknownProducts.size(); ++row) {
        const UnknownProduct &unknown = m_unknownProducts.at(row);
        SetCell(m_productGrid, row, 0, unknown.product);
        SetCell(m_productGrid, row, 1, QString::number(unknown.lines), true);
        auto *box = new QComboBox(m_productGrid);
        box->setObjectName(QStringLiteral("cbTermek%1").arg(row));
        // These two special values share the box with real fuel keys, so neither may equal a key
        // in the benzin table. The first is preselected, which leaves the product unknown unless
        // the user decides.
        box->addItem(QStringLiteral("(ismeretlen, kimarad)"), StatementMatcher::UnknownFuel);
        box->addItem(QStringLiteral("nem üzemanyag (autómosó, bolt…)"), StatementMatcher::NotFuel);
        for (const auto &[key, name] : fuels)
            box->addItem(name, key);
        m_productGrid->setCellWidget(row, 2, box);
    }
    for (QTableWidget *grid : {m_vehicleGrid, m_productGrid}) {
        grid->resizeColumnsToContents();
        grid->horizontalHeader()->setStretchLastSection(true);
    }
    m_matchInfo->setText(
        m_unknownVehicles.isEmpty() && m_unknownProducts.isEmpty()
            ? QStringLiteral("A kivonat minden járműve és terméke ismert.")
            : QStringLiteral("%1 ismeretlen jármű és %2 ismeretlen termék. Válassza ki, melyik "
                             "járműé, illetve melyik üzemanyag; a kihagyottak sorai nem "
                             "kerülnek be. A termékek választása megmarad a következő "
                             "kivonatokhoz is.")
                  .arg(m_unknownVehicles.size())
                  .arg(m_unknownProducts.size()));
}

// Passes the choices to the matcher and builds the list again. An answered entry normally
// disappears from it, so coming back from the preview shows what is still open; passing the
// columns page again clears the vehicle choices and asks for them anew.
void Tfrm_TankImport::leaveMatchPage()
{
    for (int row = 0; row < m_unknownVehicles.size(); ++row) {
        const int vehicle =
            static_cast<QComboBox *>(m_vehicleGrid->cellWidget(row, 3))->currentData().toInt();
        if (vehicle <= 0)
            continue;
        const UnknownVehicle &unknown = m_unknownVehicles.at(row);
        // The same preference as in the grouping: the vehicle goes to the card if there is one.
        // m_newCards is later handed to StoreStatement(), while m_chosenRegistrations serves
        // newMatcher() within this window.
        if (unknown.cardNumber.isEmpty()) {
            m_matcher->assignRegistration(unknown.registration, vehicle);
            m_chosenRegistrations.append({unknown.registration, vehicle});
        } else {
            m_matcher->assignCard(unknown.cardNumber, vehicle);
            m_newCards.append({unknown.cardNumber, vehicle});
        }
    }
    for (int row = 0; row < m_unknownProducts.size(); ++row) {
        const int fuel = static_cast<QComboBox *>(m_productGrid->cellWidget(row, 2))->currentData().toInt();
        // An undecided product is not passed on, so it stays unknown and can be chosen another
        // time. "Not fuel" is a decision like any other and is remembered.
        if (fuel != StatementMatcher::UnknownFuel)
            m_matcher->rememberFuel(m_unknownProducts.at(row).product, fuel);
    }
    // A vehicle chosen now for a registration can also answer a card of another line.
    showMatches();
}

// Classifies all lines with the matcher as it stands and fills the last page. It has to run after
// leaveMatchPage(), or the latest vehicle and fuel choices would be missing from the statuses that
// decide what is imported.
void Tfrm_TankImport::showPreview()
{
    m_preview = std::make_unique<StatementPreview>(m_db, *m_matcher, m_lines);
    const QList<StatementPreview::Line> &lines = m_preview->lines();
    // Stops repainting while the cells are written, as a long statement would otherwise redraw the
    // grid many times; it is switched on again once the widths are set.
    m_previewGrid->setUpdatesEnabled(false);
    m_previewGrid->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const StatementPreview::Line &line = lines.at(row);
        const StatementLine &l = line.line;
        SetCell(m_previewGrid, row, 0, QString::number(l.line), true);
        SetCell(m_previewGrid, row, 1, StatementPreview::Caption(line.status));
        SetCell(m_previewGrid, row, 2, line.reason);
        m_previewGrid->item(row, 2)->setToolTip(line.reason);
        SetCell(m_previewGrid, row, 3,
                l.when.isValid()
                    ? FormatDate(l.when.date()) + l.when.time().toString(QStringLiteral(" HH:mm"))
                    : QString());
        // The card number takes the place of a missing registration, so the line can still be
        // recognised.
        SetCell(m_previewGrid, row, 4, l.registration.isEmpty() ? l.cardNumber : l.registration);
        SetCell(m_previewGrid, row, 5, l.product);
        // The quantity is left blank for a line with a read error, where a number would suggest a
        // value that was read.
        SetCell(m_previewGrid, row, 6, l.error.isEmpty() ? Number(l.litres, DecimalMask) : QString(), true);
        SetCell(m_previewGrid, row, 7, Number(l.unitPrice, DecimalMask), true);
        SetCell(m_previewGrid, row, 8, Number(l.gross, DecimalMask), true);
        SetCell(m_previewGrid, row, 9, Number(l.odometer, IntegerMask), true);
        // The two unshaded statuses are those accepted() takes without asking. Amber marks the
        // implausible lines the user may add, grey the duplicate and repeated ones, and red
        // everything else, including the non-fuel lines.
        if (line.status != StatementPreview::New && line.status != StatementPreview::Older) {
            const QColor shade = line.status == StatementPreview::Implausible ? QColor(255, 236, 179)
                                 : line.status == StatementPreview::Duplicate
                                         || line.status == StatementPreview::Repeated
                                     ? QColor(230, 230, 230)
                                     : QColor(255, 214, 214);
            for (int column = 0; column < m_previewGrid->columnCount(); ++column)
                m_previewGrid->item(row, column)->setBackground(shade);
        }
    }
    m_previewGrid->resizeColumnsToContents();
    // A long reason is shown whole in its tip; the values beside it stay in sight.
    m_previewGrid->setColumnWidth(2, std::min(m_previewGrid->columnWidth(2), 240));
    m_previewGrid->setUpdatesEnabled(true);

    QStringList counts;
    for (int status = 0; status < StatementPreview::StatusCount; ++status) {
        const int count = m_preview->count(StatementPreview::Status(status));
        // Statuses without lines are left out, so the summary names just those that occur.
        if (count > 0)
            counts << QStringLiteral("%1: %2")
                          .arg(StatementPreview::Caption(StatementPreview::Status(status)))
                          .arg(count);
    }
    m_counts->setText(QStringLiteral("%1 sor. %2").arg(lines.size()).arg(counts.join(QStringLiteral(" · "))));
    // With no such line the box is disabled but keeps its tick; that has no effect, because
    // accepted() and otherCosts() then find no line of that status.
    m_implausible->setEnabled(m_preview->count(StatementPreview::Implausible) > 0);
    m_otherCosts->setEnabled(m_preview->count(StatementPreview::NotFuel) > 0);
}

// Shows a page and sets the title and buttons to suit; it neither checks nor computes anything.
// The page must have an entry in the titles list, as at() does not accept an index beyond it.
void Tfrm_TankImport::goTo(int page)
{
    static const QStringList titles = {
        QStringLiteral("1. lépés: a kivonat fájl"),
        QStringLiteral("2. lépés: az oszlopok"),
        QStringLiteral("3. lépés: járművek és üzemanyagok"),
        QStringLiteral("4. lépés: előnézet"),
    };
    m_pages->setCurrentIndex(page);
    m_stepTitle->setText(titles.at(page));
    m_back->setEnabled(page > FilePage);
    m_next->setEnabled(page < PreviewPage);
    m_import->setEnabled(page == PreviewPage);
    (page == PreviewPage ? m_import : m_next)->setDefault(true);
}

// Leaves the current page by running its step, and advances if that step succeeds. A refused check
// or a reported error keeps the user where they are, with the choices still on the page.
void Tfrm_TankImport::next()
{
    switch (page()) {
    case FilePage:
        if (leaveFilePage())
            goTo(ColumnsPage);
        break;
    case ColumnsPage:
        if (leaveColumnsPage())
            goTo(MatchPage);
        break;
    case MatchPage:
        // leaveMatchPage() has no result to test, since unanswered entries are allowed. A database
        // error is what can hold the user here, and the preview page is opened after showPreview()
        // has completed.
        try {
            leaveMatchPage();
            showPreview();
        } catch (const DbError &error) {
            ShowError(error.message(), this);
            return;
        }
        goTo(PreviewPage);
        break;
    default:
        break;
    }
}

// Moves back a page without touching the data; the steps after it are redone as the user goes
// forward again.
void Tfrm_TankImport::back()
{
    if (page() > FilePage)
        goTo(page() - 1);
}

// The lines to store as refuellings. With 40 new, 2 older and 3 implausible lines it gives 42, or
// 45 when the implausible ones are ticked. It needs a preview, which store() makes sure of before
// calling.
QList<StatementPreview::Line> Tfrm_TankImport::accepted() const
{
    QList<StatementPreview::Line> lines;
    for (const StatementPreview::Line &line : m_preview->lines()) {
        if (line.status == StatementPreview::New || line.status == StatementPreview::Older
            || (line.status == StatementPreview::Implausible && m_implausible->isChecked()))
            lines.append(line);
    }
    return lines;
}

// The non-fuel lines, when the user asked for them. Each line has one status, so none can be in
// this list and in accepted() at once; the skipped count in store() depends on that.
QList<StatementPreview::Line> Tfrm_TankImport::otherCosts() const
{
    QList<StatementPreview::Line> lines;
    if (!m_otherCosts->isChecked())
        return lines;
    for (const StatementPreview::Line &line : m_preview->lines()) {
        if (line.status == StatementPreview::NotFuel)
            lines.append(line);
    }
    return lines;
}

// Stores the accepted lines, reports the counts and closes the window. On an error the window
// stays open with its preview, so the user can try again or go back.
void Tfrm_TankImport::store()
{
    if (!m_preview)
        return;
    if (!CheckRight(this))
        return;
    const QList<StatementPreview::Line> refuellings = accepted();
    const QList<StatementPreview::Line> costs = otherCosts();
    if (refuellings.isEmpty() && costs.isEmpty()) {
        ShowError(QStringLiteral("A kivonatban nincs importálható sor."), this);
        return;
    }
    StatementSource source;
    source.fileName = QFileInfo(m_fileName).fileName();
    source.user = G().UserName;
    // Counts all lines read from the file, including those with errors and those left out, so the
    // batch records the size of the statement and not just what was stored.
    source.lines = int(m_lines.size());
    // Cards given a vehicle in this window travel with the batch, so cancelling the wizard before
    // this point does not store them.
    source.newCards = m_newCards;
    try {
        // leaveFilePage() does not keep its hash, so it is computed again; a file that can no
        // longer be read ends the import here, before StoreStatement() is called.
        source.sha256 = FileSha256(m_fileName);
        m_batch = StoreStatement(m_db, source, refuellings, costs);
    } catch (const AppError &error) {
        ShowError(error.message(), this);
        return;
    }
    QString done = QStringLiteral("%1 tankolás rögzítve").arg(refuellings.size());
    if (!costs.isEmpty())
        done += QStringLiteral(", %1 egyéb költség").arg(costs.size());
    // What is neither a refuelling nor a cost was skipped: 120 lines with 100 refuellings and 5
    // costs leave 15.
    const int skipped = source.lines - int(refuellings.size() + costs.size());
    if (skipped > 0)
        done += QStringLiteral(", %1 sor kimaradt").arg(skipped);
    ShowInfo(done + QLatin1Char('.'), this);
    // Ends exec() with Accepted, which is what makes Run() return true.
    accept();
}
