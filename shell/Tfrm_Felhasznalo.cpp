/*
 * Lists the users table in a grid and lets the user add, edit and delete rows. Buttons, shortcuts,
 * the pop-up menu, double click and Enter lead to the same QActions, so each command has one
 * handler. New and edit meet in runEditor, which opens the editor on a row of the shared DbTable
 * and cancels the row's edit unless the editor was accepted. After a change selectRow places the
 * cursor again, because posting and deleting can move rows.
 */
#include "Tfrm_Felhasznalo.h"

#include "ActionTable.h"
#include "core/DbTable.h"
#include "FormBehaviour.h"
#include "GridUtils.h"
#include "Messages.h"
#include "RightsDelegate.h"
#include "SvgIconEngine.h"
#include "Tfrm_FelhasznaloSzerkeszt.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QTableView>

namespace {

// Room the two picture columns and the grid's frame take from the grid width.
constexpr int FixedColumnsWidth = 205;
// Two such columns take 200 of the 205 pixels in FixedColumnsWidth, which leaves 5 for the frame.
// Change the two constants together.
constexpr int RightColumnWidth = 100;

// The value a new user's rights start with; RightsDelegate draws it as "no", like any value other
// than "I".
const QString No = QStringLiteral("N");

}  // namespace

Tfrm_Felhasznalo::Tfrm_Felhasznalo(QSqlDatabase db, QWidget *parent)
    : ListWindow(parent), m_table(std::make_unique<DbTable>(QStringLiteral("felhasznalo"), nullptr, db))
{
    setObjectName(QStringLiteral("frm_Felhasznalo"));
    setWindowTitle(QStringLiteral("Felhasználók adatai"));

    QAction *aUj = nullptr;
    QAction *aTorol = nullptr;
    QAction *aBezar = nullptr;
    // CreateActions fills the pointers through their addresses, so it must run before buildList
    // and the pop-up menu use them. Only the edit action is a member, because eventFilter triggers
    // it later.
    CreateActions(this, {
        {&aUj, "aUj", QStringLiteral("Új"), {QKeySequence(Qt::Key_Insert)}, {}, "uj", [this] { newUser(); }},
        {&m_edit, "aSzerkeszt", QStringLiteral("Szerkeszt"), {QKeySequence(Qt::Key_F2)}, {}, "szerkeszt",
         [this] { editUser(); }},
        {&aTorol, "aTorol", QStringLiteral("Töröl"), {QKeySequence(Qt::CTRL | Qt::Key_Delete)}, {}, "torol",
         [this] { deleteUser(); }},
        {&aBezar, "aBezar", QStringLiteral("Bezár"), {QKeySequence(Qt::Key_Escape)}, {}, "bezar",
         [this] { close(); }},
    });
    buildList({QStringLiteral("ToolBar1"),
               {aUj, m_edit, aTorol, nullptr, aBezar},
               QStringLiteral("Panel1"),
               QString(),
               QStringLiteral("Felhasználók  "),
               QStringLiteral("pnlFejlec"),
               QStringLiteral("grdFelhasznalo")},
              m_table.get());
    // With this policy Qt builds the pop-up menu from the grid's own actions, in the order of the
    // addAction calls below.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    // The table in key order, opened before the dialog shows.
    m_table->orderBy(QStringLiteral("felhasznalo"));
    m_table->open();
    const QList<std::pair<QString, QString>> titles = {{QStringLiteral("felhasznalo"), QStringLiteral("Kód")},
                                                      {QStringLiteral("felhasznalo_nev"), QStringLiteral("Felhasználó")},
                                                      {QStringLiteral("rendszergazda"), QStringLiteral("Rendszergazda")},
                                                      {QStringLiteral("torzsszerkeszt"), QStringLiteral("Törzs.szerkeszt")}};
    for (const auto &[field, caption] : titles)
        m_table->setHeaderData(m_table->fieldPos(field), Qt::Horizontal, caption);
    // Hidden but still in the model, since the editor reads and writes jelszo through this same
    // table.
    m_grid->setColumnHidden(m_table->fieldPos(QStringLiteral("jelszo")), true);
    HighlightSortColumn(m_grid, 0);
    // One delegate serves both rights columns. The view does not take ownership of a column
    // delegate, so the grid is made its parent.
    auto *rights = new RightsDelegate(m_grid);
    for (const QString &field : {QStringLiteral("rendszergazda"), QStringLiteral("torzsszerkeszt")}) {
        m_grid->setItemDelegateForColumn(m_table->fieldPos(field), rights);
        m_grid->setColumnWidth(m_table->fieldPos(field), RightColumnWidth);
    }
    m_grid->installEventFilter(this);

    // The grid's pop-up menu names the new row in full.
    auto *popupNew = new QAction(SvgIcon(QStringLiteral(":/icons/uj.svg")), QStringLiteral("Új Felhasználó"),
                                 this);
    popupNew->setObjectName(QStringLiteral("miUj"));
    // Only the caption differs from the toolbar's action; triggering that one keeps newUser
    // connected in a single place.
    connect(popupNew, &QAction::triggered, aUj, &QAction::trigger);
    m_grid->addAction(popupNew);
    m_grid->addAction(m_edit);
    m_grid->addAction(aTorol);
    connect(m_grid, &QTableView::doubleClicked, m_edit, &QAction::trigger);

    resize(560, 380);
    FormBehaviour::Attach(this, FormBehaviour::Placement::Bounds, false);
    selectRow(0);
}

Tfrm_Felhasznalo::~Tfrm_Felhasznalo() = default;

// For a grid 505 wide, 505 - 205 leaves 300: the code column gets 99 and the name column 201,
// which with the fixed 205 fills the grid.
int Tfrm_Felhasznalo::CodeColumnWidth(int gridWidth)
{
    return ColumnWidths(gridWidth - FixedColumnsWidth, {0.33}, Rounding::Nearest).first();
}

int Tfrm_Felhasznalo::NameColumnWidth(int gridWidth)
{
    return ColumnWidths(gridWidth - FixedColumnsWidth, {0.67}, Rounding::Nearest).first();
}

bool Tfrm_Felhasznalo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The Enter key of the number pad arrives with KeypadModifier set, so that bit is masked
        // out. Ctrl+Enter and the like go on to the base class.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            m_edit->trigger();
            return true;
        }
    }
    return ListWindow::eventFilter(watched, event);
}

void Tfrm_Felhasznalo::fitColumns()
{
    const int width = m_grid->width();
    m_grid->setColumnWidth(m_table->fieldPos(QStringLiteral("felhasznalo")), CodeColumnWidth(width));
    m_grid->setColumnWidth(m_table->fieldPos(QStringLiteral("felhasznalo_nev")), NameColumnWidth(width));
}

// A row out of range, such as -1 for an empty table, leaves the current cell alone and only
// refreshes the status.
void Tfrm_Felhasznalo::selectRow(int row)
{
    if (row >= 0 && row < m_table->rowCount())
        m_grid->setCurrentIndex(m_table->index(row, 0));
    updateStatus();
}

// The new row stays unposted while the editor is open; cancelling there makes runEditor drop it.
void Tfrm_Felhasznalo::newUser()
{
    const int row = m_table->insertNew({{QStringLiteral("torzsszerkeszt"), No},
                                        {QStringLiteral("rendszergazda"), No}});
    selectRow(row);
    runEditor(row);
}

void Tfrm_Felhasznalo::editUser()
{
    const int row = currentRow();
    if (row >= 0)
        runEditor(row);
}

void Tfrm_Felhasznalo::runEditor(int row)
{
    Tfrm_FelhasznaloSzerkeszt editor(m_table.get(), row, this);
    if (editor.exec() != QDialog::Accepted) {
        m_table->cancel();
        // Dropping a new row 4 leaves rows 0 to 3, so qMin(4, 3) selects the last one. After a
        // cancelled edit the count is the same and the row stays selected.
        selectRow(qMin(row, m_table->rowCount() - 1));
        return;
    }
    // Posting reads the table again: find the stored row by its key.
    selectRow(m_table->locate(QStringLiteral("felhasznalo"), editor.code(), DbTable::Match::Exact));
}

void Tfrm_Felhasznalo::deleteUser()
{
    const int row = currentRow();
    if (row < 0)
        return;
    if (!AskYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"),
                  QMessageBox::Question, this))
        return;
    m_table->deleteRow(row);
    // Selects the row that moved up into the gap, or the new last row. After the only row is
    // deleted this is -1.
    selectRow(qMin(row, m_table->rowCount() - 1));
}

void ShowUsers(QSqlDatabase db, QWidget *parent)
{
    Tfrm_Felhasznalo dialog(db, parent);
    dialog.exec();
}
