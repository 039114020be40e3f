/*
 * Builds the common frame of a list dialog, from top to bottom a tool bar, a strip with an
 * optional search box and a caption, the grid and a status bar, and keeps the position text up to
 * date. buildList must run first, because the other methods use the grid and the position label it
 * creates. Changes in the model or the current row lead to updateStatus, header clicks to
 * titleClicked, and typing in the box to search. The search and fitColumns bodies here are empty.
 */
#include "ListWindow.h"

#include "ActionTable.h"
#include "ErrorSink.h"
#include "GridSearchKeys.h"
#include "GridUtils.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

ListWindow::ListWindow(QWidget *parent) : QDialog(parent) {}

GridSearchKeys *ListWindow::buildList(const Parts &parts, QAbstractItemModel *model)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(parts.toolBar);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    AddActions(m_toolBar, parts.tools);
    layout->addWidget(m_toolBar);

    auto *panel = new QFrame(this);
    panel->setObjectName(parts.panel);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *strip = new QHBoxLayout(panel);
    strip->setContentsMargins(4, 2, 4, 2);
    if (!parts.searchBox.isEmpty()) {
        m_search = new QLineEdit(panel);
        m_search->setObjectName(parts.searchBox);
        // Runs on every change of the text, including changes made by code.
        connect(m_search, &QLineEdit::textChanged, this, &ListWindow::search);
        strip->addWidget(m_search);
    }
    strip->addStretch(1);
    m_caption = new QLabel(parts.caption, panel);
    m_caption->setObjectName(parts.captionName);
    m_caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    strip->addWidget(m_caption);
    layout->addWidget(panel);

    m_grid = NewRecordGrid(this, parts.grid);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->setModel(model);
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &ListWindow::titleClicked);
    // Must follow setModel, which creates the selection model that followPosition connects to.
    followPosition(model);
    layout->addWidget(m_grid, 1);

    m_position = AddRecordStatusBar(this, layout);

    setFocusProxy(m_grid);
    m_grid->setFocus();
    // Without a search box there are no keys to pass between box and grid, so callers must expect
    // a null result.
    if (!m_search)
        return nullptr;
    return new GridSearchKeys(m_search, m_grid, [this](const QString &text) { search(text); }, this);
}

QMenu *ListWindow::addGridMenu(const QString &objectName, const QList<QAction *> &actions)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(objectName);
    AddActions(menu, actions);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates; mapping it through the grid itself would shift
    // the menu by the header's height.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &pos) { menu->popup(m_grid->viewport()->mapToGlobal(pos)); });
    return menu;
}

void ListWindow::focusSearch()
{
    if (m_search)
        m_search->setFocus(Qt::ShortcutFocusReason);
}

void ListWindow::search(const QString &) {}

void ListWindow::titleClicked(int)
{
    if (m_search)
        m_search->setFocus(Qt::OtherFocusReason);
}

void ListWindow::fitColumns() {}

void ListWindow::sortByTitle(int column, const std::function<void()> &sort)
{
    // When RunGuarded returns false the old highlight stays; the focus goes to the search box in
    // either case.
    if (RunGuarded(sort))
        HighlightSortColumn(m_grid, column);
    if (m_search)
        m_search->setFocus(Qt::OtherFocusReason);
}

bool ListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport is watched rather than the window because its width is the room the columns
    // really have. The event is still passed on afterwards.
    if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QDialog::eventFilter(watched, event);
}

int ListWindow::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString ListWindow::statusText() const
{
    return m_position->text();
}

void ListWindow::updateStatus()
{
    // RecordPosText fetches all remaining rows, so each update loads a model that works in
    // portions to its end.
    m_position->setText(RecordPosText(m_grid));
}

// A reset or a change in the number of rows need not emit currentChanged, so the model is followed
// too. Setting another model on the grid replaces the selection model, and this has to be called
// again.
void ListWindow::followPosition(QAbstractItemModel *model)
{
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &ListWindow::updateStatus);
    connect(model, &QAbstractItemModel::modelReset, this, &ListWindow::updateStatus);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ListWindow::updateStatus);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ListWindow::updateStatus);
}

void ListWindow::setCurrentCell(int row, int rowCount, int column)
{
    if (rowCount == 0) {
        m_grid->setCurrentIndex(QModelIndex());
    } else {
        // An outdated row is brought into range: with 5 rows, 7 becomes 4 and -1 becomes 0. The
        // empty case is handled above because qBound needs an upper limit of at least 0.
        const QModelIndex index = m_grid->model()->index(qBound(0, row, rowCount - 1), column);
        m_grid->setCurrentIndex(index);
        m_grid->scrollTo(index);
    }
    // Needed even though currentChanged is connected: that signal is not sent when the current
    // cell stays the same.
    updateStatus();
}
