/*
 * Shows the distinct routes of the trip log in a grid and hands the chosen one back to the caller.
 * The constructor runs the query, loads its rows and builds the grid over that model, so
 * searching, the first selection and the column widths all work on m_grid and m_model. PickRoute()
 * runs the window modally and reads the current row's route while the form still exists.
 */
#include "triplog/Tfrm_TorzsUtvonal.h"

#include "ActionTable.h"
#include "GridSearchKeys.h"

#include "core/Database.h"
#include "FormBehaviour.h"
#include "Globals.h"
#include "GridUtils.h"
#include "triplog/TripLog.h"

#include <QAction>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

namespace {

const QString WindowName = QStringLiteral("frm_TorzsUtvonal");

// Shares of (grid width - 40) per column, in percent.
const QList<double> ColumnShares = {25, 15, 15, 15, 15, 15};

}  // namespace

Tfrm_TorzsUtvonal::Tfrm_TorzsUtvonal(QSqlDatabase db, QWidget *parent) : ListWindow(parent)
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("Útvonalak"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);
    resize(640, 400);

    QAction *acceptAction = nullptr;
    QAction *closeAction = nullptr;
    QAction *findAction = nullptr;
    CreateActions(this, {
        {&acceptAction, "aElfogad", QStringLiteral("Elfogad"),
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, {}, "elfogad", [this] { accepted(); }},
        {&closeAction, "aBezar", QStringLiteral("Bezár"), {QKeySequence(Qt::Key_Escape)}, {}, "bezar",
         [this] { closed(); }},
        {&findAction, "aKeres", QStringLiteral("Kereső"), {QKeySequence(Qt::CTRL | Qt::Key_F)}, {}, "keres",
         [this] { focusSearch(); }},
    });

    m_model = new QSqlQueryModel(this);
    m_model->setQuery(Database::Query(db, RouteListSql()));
    // setQuery() does not throw; a failed query only leaves its error in the model, so it is
    // turned into an exception here.
    if (m_model->lastError().isValid())
        throw DbError::fromSql(m_model->lastError());
    // The model may load a long result in portions, and rowCount() counts only what has been
    // fetched.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    const QStringList titles{QStringLiteral("kihez"), QStringLiteral("Honnan"), QStringLiteral("Cím"),
                             QStringLiteral("Hová"),  QStringLiteral("Cím"),    QStringLiteral("km")};
    for (int column = 0; column < titles.size(); ++column)
        m_model->setHeaderData(column, Qt::Horizontal, titles[column]);

    GridSearchKeys *keys = buildList({QStringLiteral("ToolBar1"),
                                      {acceptAction, closeAction},
                                      QStringLiteral("Panel1"),
                                      QStringLiteral("edKereses"),
                                      QStringLiteral("Útvonalak"),
                                      QStringLiteral("lblCim"),
                                      QStringLiteral("DBGrid1")},
                                     m_model);
    keys->setEnterMovesToGrid(false);  // Enter is the window's "Elfogad"
    // An empty list gets no current row, and currentRoute() then returns a default TripRoute.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    addGridMenu(QStringLiteral("PopupMenu1"), {findAction, nullptr, acceptAction, closeAction});
    // A double click takes the same path as the button and the Enter key.
    connect(m_grid, &QAbstractItemView::doubleClicked, acceptAction, &QAction::trigger);

    updateStatus();
    m_grid->setFocus();
    FormBehaviour::Attach(this, FormBehaviour::Placement::Bounds, false);
}

TripRoute Tfrm_TorzsUtvonal::currentRoute() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? RouteFromRecord(m_model->record(current.row())) : TripRoute();
}

void Tfrm_TorzsUtvonal::accepted()
{
    QDialog::accept();
}

void Tfrm_TorzsUtvonal::closed()
{
    QDialog::reject();
}

void Tfrm_TorzsUtvonal::search(const QString &text)
{
    // Column 0 is kihez, the column the list is ordered by. When no row starts with the text, the
    // selection stays where it was.
    const int row = FindRouteRow(m_model, 0, text);
    if (row >= 0)
        m_grid->setCurrentIndex(m_model->index(row, 0));
}

void Tfrm_TorzsUtvonal::fitColumns()
{
    // The six shares add up to 100, so together they use the grid's width less 40; a grid 640 wide
    // has 600 to share out.
    const QList<int> widths = ColumnWidths(m_grid->width() - 40, ColumnShares, Rounding::Down, 100);
    for (int column = 0; column < widths.size(); ++column)
        m_grid->setColumnWidth(column, widths.at(column));
}

void Tfrm_TorzsUtvonal::showEvent(QShowEvent *event)
{
    ListWindow::showEvent(event);
    HighlightSortColumn(m_grid, 0);
    ApplyFontSize(m_search, G().FontSize);
    fitColumns();
}

bool PickRoute(QSqlDatabase db, TripRoute &route, QWidget *parent)
{
    Tfrm_TorzsUtvonal form(db, parent);
    // After a cancel the caller's route keeps its old value.
    if (form.exec() != QDialog::Accepted)
        return false;
    route = form.currentRoute();
    return true;
}
