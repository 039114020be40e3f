/*
 * The window of the program catalogue: a searchable, sortable grid with the links and description
 * of the current program below it. ShowProgramCatalogue builds it, calls prepare() to show the
 * stored rows, then runs it; the first showEvent() starts one delayed refresh() from the server.
 * Searching and sorting rewrite the WHERE or ORDER BY part of the shared m_sql, and openQuery()
 * runs the result, so each keeps the other's setting. openQuery() also restores the columns, the
 * current row and the details after every run.
 */
#include "Tfrm_Programok.h"

#include "ActionTable.h"
#include "CatalogueGridDelegate.h"
#include "core/Database.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "GridSearchKeys.h"
#include "GridUtils.h"
#include "LinkLabel.h"
#include "Messages.h"
#include "ProgramCatalogue.h"
#include "ProgramListModel.h"
#include "ShellOpen.h"
#include "core/SqlDialect.h"
#include "SqlText.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QSqlError>
#include <QTableView>
#include <QTimer>

#include <memory>

namespace {

// The condition every search starts from, and the fields it looks in.
const QString BaseCondition = QStringLiteral("(1 = 1)");
const QString SearchFields = QStringLiteral("programok_nev;kategoria;leiras");
const QString NameField = QStringLiteral("programok_nev");

// The grid's columns in order, and the field of programok each one is ordered by.
struct ShownColumn
{
    // The column as the model names it, which may be a calculated one such as rovid.
    QString column;
    // A real field, since the database cannot order by the model's calculated columns: rovid is
    // ordered by the full leiras.
    QString orderField;
};
const QList<ShownColumn> &ShownColumns()
{
    static const QList<ShownColumn> columns = {{NameField, NameField},
                                                {QStringLiteral("rovid"), QStringLiteral("leiras")},
                                                {QStringLiteral("kategoria"), QStringLiteral("kategoria")},
                                                {QStringLiteral("ingyenesstr"), QStringLiteral("ingyenes")}};
    return columns;
}

} // namespace

Tfrm_Programok::Tfrm_Programok(QWidget *parent) : ListWindow(parent)
{
    setObjectName(QStringLiteral("frm_Programok"));
    setWindowTitle(QStringLiteral("További programok"));
    setSizeGripEnabled(true);
    resize(820, 720);

    m_model = new ProgramListModel(this);
    // Kept in parts so that ReplaceWhere and ReplaceOrderBy can exchange one clause; openQuery()
    // joins them.
    m_sql = QStringList{QStringLiteral("SELECT * FROM programok"), QStringLiteral("WHERE (1=1)"),
                        QStringLiteral("ORDER BY programok_nev;")};
    buildWindow();

    FormBehaviour::Attach(this, FormBehaviour::Placement::Bounds, false);
}

Tfrm_Programok::~Tfrm_Programok() = default;

void Tfrm_Programok::buildWindow()
{
    // The actions come first: the list below takes them, and buildDetails() connects the links to
    // them.
    CreateActions(this, {
        {&m_aMegnezem, "aMegnezem", QStringLiteral("Megnézem..."),
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, {}, "honlap",
         [this] { openField(QStringLiteral("link")); }},
        {&m_aLetoltom, "aLetoltom", QStringLiteral("Letöltöm..."), {QKeySequence(Qt::Key_F4)}, {}, "letoltes",
         [this] { openField(QStringLiteral("letoltlink")); }},
        {&m_aBezar, "aBezar", QStringLiteral("Bezár"), {QKeySequence(Qt::Key_Escape)}, {}, "bezar",
         [this] { reject(); }},
    });

    GridSearchKeys *keys = buildList({QStringLiteral("tbProgramok"),
                                      {m_aMegnezem, m_aLetoltom, nullptr, m_aBezar},
                                      QStringLiteral("pnlKeres"),
                                      QStringLiteral("edKeres"),
                                      QStringLiteral("Brimsol programjai  "),
                                      QStringLiteral("lblCim"),
                                      QStringLiteral("grdProgramok")},
                                     m_model);
    // Enter in the search box is "Megnézem..." too, as everywhere in the window.
    keys->setEnterHandler([this] {
        m_aMegnezem->trigger();
        return true;
    });
    m_grid->setWordWrap(false);  // one line a program; a long text ends in an ellipsis
    m_delegate = new CatalogueGridDelegate(m_grid);
    m_grid->setItemDelegate(m_delegate);
    // The connection belongs to the grid's present selection model. Giving the grid another model
    // would replace that object, and the details would no longer follow the current row.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &Tfrm_Programok::updateDetails);

    // The grid and, under a splitter, the current program's links and description.
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("splAlso"));
    m_splitter->setChildrenCollapsible(false);
    // The splitter must take the grid's place in the layout before the grid moves into the
    // splitter, as the move would take the grid out of the layout and its place would be lost.
    // replaceWidget() hands over the old layout item, which is deleted here; the grid itself lives
    // on.
    std::unique_ptr<QLayoutItem> replaced(layout()->replaceWidget(m_grid, m_splitter));
    m_splitter->addWidget(m_grid);
    m_splitter->addWidget(buildDetails());
    // Extra height goes to the grid; the panel below changes only when the splitter is moved or
    // space runs short, within its own limits of 301 to 499 pixels.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
}

QWidget *Tfrm_Programok::buildDetails()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlAlso"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMinimumHeight(301);
    panel->setMaximumHeight(499);

    auto *links = new QGridLayout;
    // Each link uses two grid rows, the caption above the address: row 0 fills 0 and 1, row 1
    // fills 2 and 3. Row 4 is therefore the first free one and takes the stretch that pushes the
    // links to the top.
    const auto addLink = [this, links](int row, const QString &caption, const char *captionName,
                                       const char *linkName) {
        auto *label = new QLabel(caption, this);
        label->setObjectName(QLatin1String(captionName));
        auto *link = new LinkLabel(this);
        link->setObjectName(QLatin1String(linkName));
        link->setWordWrap(true);
        links->addWidget(label, row * 2, 0);
        links->addWidget(link, row * 2 + 1, 0);
        return link;
    };
    m_homeLink = addLink(0, QStringLiteral("A program honlapja"), "lblHonlap", "lblHonlapLink");
    m_downloadLink = addLink(1, QStringLiteral("Letöltés link"), "lblLetoltes", "lblLetoltesLink");
    links->setRowStretch(4, 1);
    // A click goes through the action, so it takes the same path, with the same address check in
    // openField(), as the key and the button.
    connect(m_homeLink, &LinkLabel::clicked, m_aMegnezem, &QAction::trigger);
    connect(m_downloadLink, &LinkLabel::clicked, m_aLetoltom, &QAction::trigger);

    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("mmLeiras"));
    m_description->setReadOnly(true);

    // The description takes half of the width.
    auto *strip = new QHBoxLayout(panel);
    strip->addLayout(links, 1);
    strip->addWidget(m_description, 1);
    return panel;
}

// Must run before the window is shown. Errors of the database leave it as exceptions, unlike those
// in refresh() and search(), which are caught there.
void Tfrm_Programok::prepare()
{
    EnsureCatalogueTable(Database::Default());
    m_orderField = NameField;
    ReplaceOrderBy(m_sql, NameField + QStringLiteral(" COLLATE HU_NOCASE"), false);
    openQuery(0);
    // Only possible after openQuery(), because the model finds a field's column in the query's
    // result.
    HighlightSortColumn(m_grid, m_model->fieldColumn(NameField));
}

void Tfrm_Programok::showEvent(QShowEvent *event)
{
    ListWindow::showEvent(event);
    // The refresh runs once, shortly after the window appeared.
    if (!m_refreshStarted) {
        // Set before the timer fires, since a window can get several show events, for example
        // after being minimised.
        m_refreshStarted = true;
        // With this window as its context the timer is dropped if the window is destroyed within
        // the 100 milliseconds.
        QTimer::singleShot(100, this, &Tfrm_Programok::refresh);
    }
}

void Tfrm_Programok::refresh()
{
    QString errorText;
    bool downloaded = true;
    // A list that cannot be stored leaves the table as it was; its error is reported
    // and the rows stored before are shown.
    if (RunGuarded([this, &downloaded, &errorText] {
            // If storing throws, the assignment does not happen and downloaded stays true, so the
            // download message is not shown on top of the error already reported.
            downloaded = RefreshCatalogue(Database::Default(), errorText);
        })
        && !downloaded)
        ShowError(QStringLiteral("Nem sikerült a programok listájának frissítése:\r\n") + errorText, this);
    // Runs after a failure too. currentProgram() is read before the query resets the model, so the
    // row the user has chosen meanwhile stays current.
    RunGuarded([this] { openQuery(currentProgram()); });
    emit refreshed();
}

// Runs m_sql and makes the row with this program number current. With 0, or a number that is not
// in the result, the first row is taken. Throws DbError when the query fails.
void Tfrm_Programok::openQuery(int program)
{
    m_model->setQuery(m_sql.join(QLatin1Char('\n')), Database::Default());
    if (m_model->lastError().isValid())
        throw DbError::fromSql(m_model->lastError());
    // The model loads large results in portions, and rowCount() tells only what is loaded. Without
    // this loop the search below would miss a program further down.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    setUpColumns();

    int row = 0;
    for (int r = 0; program != 0 && r < m_model->rowCount(); ++r) {
        if (m_model->fieldValue(r, QStringLiteral("programok")).toInt() == program) {
            row = r;
            break;
        }
    }
    // A missing name column is reported as -1, which is raised to 0 here to stay a valid column.
    setCurrentCell(row, m_model->rowCount(), qMax(0, m_model->fieldColumn(NameField)));
    // Called directly because resetting the model clears the current cell without a currentChanged
    // signal; with an empty result this call also empties the details.
    updateDetails();
}

void Tfrm_Programok::setUpColumns()
{
    QList<int> shown;
    // With the fields in the order of CatalogueEntry, the calculated columns follow as 7 and 8,
    // and the list becomes 1, 7, 4, 8.
    for (const ShownColumn &column : ShownColumns())
        shown.append(m_model->fieldColumn(column.column));
    QHeaderView *header = m_grid->horizontalHeader();
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_grid->setColumnHidden(column, !shown.contains(column));
    for (int i = 0; i < shown.size(); ++i) {
        // Places are filled from the left, so a later move never disturbs an earlier one. The
        // visual index is asked for each time because every move shifts the sections behind it;
        // this also makes the loop repeatable after each query.
        if (shown.at(i) >= 0)
            header->moveSection(header->visualIndex(shown.at(i)), i);
    }
    fitColumns();
}

void Tfrm_Programok::fitColumns()
{
    // The first three share the width less 121 pixels; "Ingyenes" is 77 wide.
    const QList<int> widths = ColumnWidths(m_grid->width() - 121, {20, 60, 20}, Rounding::Down, 100);
    const QList<ShownColumn> &columns = ShownColumns();
    for (int i = 0; i < columns.size(); ++i) {
        const int column = m_model->fieldColumn(columns.at(i).column);
        // Only three widths are calculated, so the fourth column, at index 3, gets the fixed 77.
        if (column >= 0)
            m_grid->setColumnWidth(column, i < widths.size() ? widths.at(i) : 77);
    }
}

int Tfrm_Programok::currentProgram() const
{
    const int row = currentRow();
    // 0 stands for no current row, and openQuery() reads it as "take the first row".
    return row >= 0 ? m_model->fieldValue(row, QStringLiteral("programok")).toInt() : 0;
}

void Tfrm_Programok::updateDetails()
{
    const int row = currentRow();
    const auto text = [this, row](const QString &field) {
        // Without a current row all three details become empty instead of keeping the last
        // program's texts.
        return row >= 0 ? m_model->fieldValue(row, field).toString() : QString();
    };
    m_homeLink->setText(text(QStringLiteral("link")));
    m_downloadLink->setText(text(QStringLiteral("letoltlink")));
    m_description->setPlainText(text(QStringLiteral("leiras")));
}

void Tfrm_Programok::openField(const QString &field)
{
    const int row = currentRow();
    if (row < 0)
        return;
    const QString address = m_model->fieldValue(row, field).toString().trimmed();
    // The address comes from downloaded data, so anything but a web page is ignored without a
    // message, an empty field included.
    if (IsWebAddress(address))
        ShellOpen(address);
}

void Tfrm_Programok::search(const QString &text)
{
    RunGuarded([this, &text] {
        // The operator for a search that ignores case depends on the engine of the open database.
        const QString like = SqlDialect::CaseInsensitiveLike(SqlDialect::EngineOf(Database::Default()));
        // The condition that is true for every row keeps the WHERE clause valid when the filter
        // adds nothing, and gives the filter something to follow.
        ReplaceWhere(m_sql, BaseCondition + BuildSearchFilter(SearchFields, text, true, like), true);
        openQuery(0);
    });
}

void Tfrm_Programok::titleClicked(int column)
{
    QString field;
    for (const ShownColumn &shown : ShownColumns()) {
        if (m_model->fieldColumn(shown.column) == column)
            field = shown.orderField;
    }
    // A column that is not one of the shown four is left to the base class.
    if (field.isEmpty()) {
        ListWindow::titleClicked(column);
        return;
    }
    sortByTitle(column, [this, field] {
        // Read before the query runs again, so the same program stays current at its new place in
        // the order.
        const int program = currentProgram();
        ReplaceOrderBy(m_sql, field + QStringLiteral(" COLLATE HU_NOCASE"), false);
        m_orderField = field;
        openQuery(program);
    });
}

bool Tfrm_Programok::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse events of a grid arrive at its viewport, so that is the object to compare. The test of
    // m_grid covers events that come before the grid is built, and the type is checked before the
    // cast to QMouseEvent.
    if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        m_aMegnezem->trigger();
        return true;
    }
    return ListWindow::eventFilter(watched, event);
}

void ShowProgramCatalogue(QWidget *parent)
{
    Tfrm_Programok window(parent);
    // Before exec(), so the rows of the last refresh are visible at once; the new refresh runs
    // later, inside the event loop of exec().
    window.prepare();
    window.exec();
}
