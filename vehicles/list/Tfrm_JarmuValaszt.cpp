/*
 * Shows the vehicles in a modal grid from which one is chosen or deleted. The query text is kept
 * line by line in m_sql; openList() and a click on a title replace its sort line and call
 * runQuery(), which reads the rows and sets up the columns. After each read the caller picks the
 * current row, by number or by vehicle key. The search column follows the sort column. The
 * constructor reads no rows, so openList() has to run before the window is of use.
 */
#include "list/Tfrm_JarmuValaszt.h"

#include "ActionTable.h"
#include "GridUtils.h"

#include "GridSearchKeys.h"

#include "BrowserLogic.h"
#include "Seged.h"
#include "list/VehicleStore.h"

#include <QAction>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QTableView>

#include <exception>

Tfrm_JarmuValaszt::Tfrm_JarmuValaszt(QWidget *parent, QSqlDatabase db)
    : ListWindow(parent), m_db(db), m_sql(VehicleListSql())
{
    setObjectName(QStringLiteral("frm_JarmuValaszt"));
    setWindowTitle(QStringLiteral("Járművek"));
    setSizeGripEnabled(true);
    resize(640, 420);

    m_model = new QSqlQueryModel(this);
    buildWindow();
    HighlightSortColumn(m_grid, 0);

    // Enter is the shortcut of "Elfogad" everywhere in this window, so it never moves
    // the focus to the next control here.
    FormBehaviour::Attach(this, FormBehaviour::Placement::Bounds, false);
}

Tfrm_JarmuValaszt::~Tfrm_JarmuValaszt() = default;

void Tfrm_JarmuValaszt::setBeforeDelete(std::function<void(int)> beforeDelete)
{
    m_beforeDelete = std::move(beforeDelete);
}

void Tfrm_JarmuValaszt::buildWindow()
{
    // The actions are created first because buildList() and addGridMenu() below are given the
    // pointers' values, which are null until then.
    CreateActions(this, {
        {&m_aTorol, "aTorol", QStringLiteral("Jármű törlése"), {QKeySequence(Qt::CTRL | Qt::Key_Delete)}, {},
         "torol", [this] { deleteVehicle(); }},
        {&m_aElfogad, "aElfogad", QStringLiteral("Elfogad"),
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, {}, "elfogad", [this] { acceptVehicle(); }},
        {&m_aBezar, "aBezar", QStringLiteral("Bezár"), {QKeySequence(Qt::Key_Escape)}, {}, "bezar",
         [this] { reject(); }},
    });

    GridSearchKeys *keys = buildList({QStringLiteral("tbJarmu"),
                                      {m_aTorol, nullptr, m_aElfogad, m_aBezar},
                                      QStringLiteral("pnlKeres"),
                                      QStringLiteral("edKeres"),
                                      QStringLiteral("Járművek"),
                                      QStringLiteral("lblCim"),
                                      QStringLiteral("grdJarmu")},
                                     m_model);
    // Enter anywhere in the window is the shortcut of "Elfogad".
    keys->setEnterMovesToGrid(false);
    connect(m_grid, &QAbstractItemView::doubleClicked, m_aElfogad, &QAction::trigger);
    addGridMenu(QStringLiteral("mnuJarmu"), {m_aTorol, nullptr, m_aElfogad, m_aBezar});
}

void Tfrm_JarmuValaszt::openList()
{
    // First ordered by the first column, as "ORDER BY 1" would, in Hungarian order.
    ReplaceOrderBy(m_sql, VehicleListSortTerm(0), false);
    runQuery();
    setCurrentRow(0);
}

void Tfrm_JarmuValaszt::runQuery()
{
    // A failed setQuery() does not throw; the error is only found by asking the model for it.
    m_model->setQuery(listSql(), m_db);
    if (m_model->lastError().isValid())
        throw DbError::fromSql(m_model->lastError());
    // The model may load its rows in batches. All are fetched here because the searches by text
    // and by key look no further than rowCount().
    while (m_model->canFetchMore())
        m_model->fetchMore();
    setUpColumns();
}

void Tfrm_JarmuValaszt::setUpColumns()
{
    const QList<VehicleListColumn> &columns = VehicleListColumns();
    for (int i = 0; i < columns.size(); ++i)
        m_model->setHeaderData(i, Qt::Horizontal, columns.at(i).title);
    // The query returns seven columns and five have a title: the vehicle's key (5) and ugyfel (6)
    // are hidden but stay readable through the model.
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_grid->setColumnHidden(column, column >= columns.size());
    fitColumns();
}

void Tfrm_JarmuValaszt::fitColumns()
{
    const QList<int> widths = VehicleListColumnWidths(m_grid->width());
    for (int i = 0; i < widths.size(); ++i)
        m_grid->setColumnWidth(i, widths.at(i));
}

QString Tfrm_JarmuValaszt::listSql() const
{
    return m_sql.join(QLatin1Char('\n'));
}

QString Tfrm_JarmuValaszt::searchField() const
{
    return VehicleListColumns().at(m_searchColumn).field;
}

QVariant Tfrm_JarmuValaszt::currentVehicle() const
{
    const int row = currentRow();
    return row >= 0 ? m_model->index(row, VehicleKeyColumn).data() : QVariant();
}

int Tfrm_JarmuValaszt::resultVehicle() const
{
    return result() == QDialog::Accepted ? m_resultVehicle : -1;
}

void Tfrm_JarmuValaszt::setCurrentRow(int row)
{
    setCurrentCell(row, m_model->rowCount(), 0);
}

// Finds the vehicle again after a new read, when its row number may have changed. A null key, or
// one no longer listed, falls back to row 0.
void Tfrm_JarmuValaszt::moveToVehicle(const QVariant &vehicle)
{
    const int row =
        vehicle.isNull() ? -1 : FindRowWithKey(m_model, VehicleKeyColumn, vehicle.toLongLong());
    setCurrentRow(qMax(row, 0));
}

void Tfrm_JarmuValaszt::acceptVehicle()
{
    // An empty list has no vehicle to accept: the result is "nothing chosen".
    const int row = currentRow();
    m_resultVehicle = row >= 0 ? currentVehicle().toInt() : -1;
    accept();
}

void Tfrm_JarmuValaszt::deleteVehicle()
{
    if (currentRow() < 0)
        return;
    if (!AskYesNo(QStringLiteral("Valóban töröljem a járművet a nyilvántartásból?"),
                  QStringLiteral("Megerősítés"), QMessageBox::Question, this))
        return;
    const QVariant vehicle = currentVehicle();
    // Runs after the user has agreed but before the deletion, so it has run even when the deletion
    // then fails.
    if (m_beforeDelete)
        m_beforeDelete(vehicle.toInt());

    // The list's query is closed while the rows go, and read again afterwards
    // whether the deletion succeeded or not.
    m_model->clear();
    // The failure is held back until the list has been read again; thrown at once, it would leave
    // the grid empty.
    std::exception_ptr failure;
    try {
        DeleteVehicle(m_db, vehicle.toInt());
    } catch (...) {
        failure = std::current_exception();
    }
    runQuery();
    if (failure) {
        // The vehicle is still there after a failed deletion, so it becomes current again before
        // the caller gets the error.
        moveToVehicle(vehicle);
        std::rethrow_exception(failure);
    }
    setCurrentRow(0);
}

void Tfrm_JarmuValaszt::search(const QString &text)
{
    const int row = FindRowStartingWith(m_model, m_searchColumn, text);
    // Without a match the current row stays where it was.
    if (row >= 0)
        setCurrentRow(row);
}

void Tfrm_JarmuValaszt::titleClicked(int column)
{
    if (column < 0 || column >= VehicleListColumns().size())
        return;
    sortByTitle(column, [this, column] {
        // The key is read before clear() empties the model, so that the same vehicle can be made
        // current in the new order.
        const QVariant vehicle = currentVehicle();
        m_model->clear();
        // The sort field comes from the fixed column list, never from user text.
        ReplaceOrderBy(m_sql, VehicleListSortTerm(column), false);
        runQuery();
        moveToVehicle(vehicle);
        // Set last: when the query throws, typing goes on searching the former column.
        m_searchColumn = column;
    });
}

int PickVehicle(QWidget *parent, std::function<void(int)> beforeDelete)
{
    Tfrm_JarmuValaszt form(parent);
    form.setBeforeDelete(std::move(beforeDelete));
    // A DbError thrown here reaches the caller before the window is shown.
    form.openList();
    form.exec();
    return form.resultVehicle();
}
