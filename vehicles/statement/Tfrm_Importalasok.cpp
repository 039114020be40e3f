/*
 * Shows the earlier statement imports in a grid and removes the chosen one after a confirmation.
 * Run checks the user's right and opens the dialog, whose constructor builds the grid and fills it
 * through reload. Each cell carries the id of its import, which removeCurrent reads back from the
 * current row to know what to delete. After an attempt to remove one, the grid is filled again
 * from the database.
 */
#include "statement/Tfrm_Importalasok.h"

#include "core/Database.h"
#include "core/DbError.h"
#include "FormBehaviour.h"
#include "Messages.h"
#include "statement/StatementBatch.h"
#include "statement/Tfrm_TankImport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

Tfrm_Importalasok::Tfrm_Importalasok(QSqlDatabase db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frm_Importalasok"));
    setWindowTitle(QStringLiteral("Importálások"));
    resize(760, 400);

    auto *layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(0, 6, this);
    m_grid->setObjectName(QStringLiteral("gridImportok"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Időpont"), QStringLiteral("Fájl"),
                                       QStringLiteral("Felhasználó"), QStringLiteral("Sorok"),
                                       QStringLiteral("Rögzítve"), QStringLiteral("Kimaradt")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(m_grid, 1);

    auto *buttons = new QHBoxLayout;
    auto *remove = new QPushButton(QStringLiteral("Importálás törlése"), this);
    remove->setObjectName(QStringLiteral("btnTorol"));
    // In a QDialog push buttons are auto-default, so Enter could press this one. Turning that off
    // keeps the deletion to a deliberate click.
    remove->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("Bezár"), this);
    close->setObjectName(QStringLiteral("btnBezar"));
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(remove, &QPushButton::clicked, this, &Tfrm_Importalasok::removeCurrent);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    FormBehaviour::Attach(this, FormBehaviour::Placement::Bounds, false);
    // This has to come after the grid is created, as reload writes straight into m_grid.
    reload();
}

void Tfrm_Importalasok::Run(QWidget *parent)
{
    if (!Tfrm_TankImport::CheckRight(parent))
        return;
    // The window is built inside the try block as well, because its constructor already queries
    // the database; a DbError from there is shown as a message instead of leaving Run.
    try {
        Tfrm_Importalasok window(Database::Default(), parent);
        window.exec();
    } catch (const DbError &error) {
        ShowError(error.message(), parent);
    }
}

void Tfrm_Importalasok::reload()
{
    const QList<StatementBatch> batches = StatementBatches(m_db);
    m_grid->setRowCount(int(batches.size()));
    // The latest first: the one most likely to be undone.
    for (int i = 0; i < batches.size(); ++i) {
        // The batches are walked from the end of the list: with three of them row 0 shows index 2
        // and row 2 shows index 0.
        const StatementBatch &batch = batches.at(batches.size() - 1 - i);
        const QStringList cells = {batch.when,
                                   batch.fileName,
                                   batch.user,
                                   QString::number(batch.lines),
                                   QString::number(batch.stored),
                                   QString::number(batch.skipped)};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            // The last three columns hold counts and are aligned to the right.
            if (column >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The id travels with the row, so removeCurrent doesn't depend on the position of the
            // batch in the list.
            item->setData(Qt::UserRole, batch.batch);
            // The table takes ownership of the item and deletes the one that stood in the cell
            // before, so reloading leaks nothing.
            m_grid->setItem(i, column, item);
        }
    }
    m_grid->resizeColumnsToContents();
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    if (!batches.isEmpty())
        m_grid->selectRow(0);
}

void Tfrm_Importalasok::removeCurrent()
{
    // The right is checked again here, separately from the check made on opening the window.
    if (!Tfrm_TankImport::CheckRight(this))
        return;
    const int row = m_grid->currentRow();
    // With an empty grid the current row is -1, so the user gets a message and no item is read.
    if (row < 0 || !m_grid->item(row, 0)) {
        ShowError(QStringLiteral("Nincs kiválasztott importálás."), this);
        return;
    }
    const int batch = m_grid->item(row, 0)->data(Qt::UserRole).toInt();
    // The three texts go into one arg call, which fills all the places at once; in chained calls a
    // file name containing "%2" would itself be filled in. The item count shown is the stored one,
    // column 4.
    const QString question =
        QStringLiteral(
            "Törli a(z) %1 importálását (%2, %3 tétel)?\r\nA tankolásai és egyéb költségei "
            "törlődnek, a km. óra állások és egységárak visszaállnak, ha azóta semmi sem épül rájuk.")
            .arg(m_grid->item(row, 1)->text(), m_grid->item(row, 0)->text(), m_grid->item(row, 4)->text());
    if (!AskYesNo(question, QStringLiteral("Importálás törlése"), QMessageBox::Question, this))
        return;
    try {
        const BatchRemoval removal = RemoveStatementBatch(m_db, batch);
        ShowInfo(removal.message(), this);
    } catch (const DbError &error) {
        ShowError(error.message(), this);
    }
    // The list is read again after a failure too, so the grid follows what the database holds now;
    // the selection goes back to the first row.
    reload();
}
