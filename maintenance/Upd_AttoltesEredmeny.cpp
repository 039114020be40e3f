/*
 * Shows the outcome of a finished database move: a summary sentence above a grid with one row per
 * table, comparing row counts and checksums of the two sides. It computes no checksums and reads
 * no database; everything comes from the TransferredTable list, whose equal() decides both the
 * last column and the closing words of the summary. The contents are filled once, in the
 * constructor, and cannot be edited.
 */
#include "Upd_AttoltesEredmeny.h"

#include "NumberFormat.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString Rows(qint64 rows)
{
    return FormatMasked(rows, QLatin1String(IntegerMask));
}

// An SQLite database is shown by its folder, written with the platform's separators; any other
// engine by its display name.
QString Place(const DbLocation &location)
{
    return location.engine == DbEngine::SQLite ? QDir::toNativeSeparators(location.folder)
                                               : location.displayName();
}

}  // namespace

Tfrm_UpdAttoltesEredmeny::Tfrm_UpdAttoltesEredmeny(const DbLocation &source, const DbLocation &target,
                                                   const QList<TransferredTable> &tables, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_UpdAttoltesEredmeny"));
    setWindowTitle(QStringLiteral("Az áttöltés eredménye"));

    auto *summary = new QLabel(Summary(source, target, tables), this);
    summary->setObjectName(QStringLiteral("lblOsszegzes"));
    summary->setWordWrap(true);

    const QStringList headers = {QStringLiteral("Tábla"),
                                 QStringLiteral("Forrás sorai"),
                                 QStringLiteral("Cél sorai"),
                                 QStringLiteral("Forrás ellenőrzőösszege"),
                                 QStringLiteral("Cél ellenőrzőösszege"),
                                 QStringLiteral("Egyezik")};
    auto *grid = new QTableWidget(int(tables.size()), int(headers.size()), this);
    grid->setObjectName(QStringLiteral("grdEredmeny"));
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setFont(font());
    for (int row = 0; row < tables.size(); ++row) {
        const TransferredTable &table = tables.at(row);
        // The order must match the headers above, and the column numbers tested below depend on
        // it: 1 and 2 are the row counts, 3 and 4 the checksums.
        const QStringList cells = {table.table,
                                   Rows(table.sourceRows),
                                   Rows(table.targetRows),
                                   ShortChecksum(table.sourceChecksum),
                                   ShortChecksum(table.targetChecksum),
                                   table.equal() ? QStringLiteral("igen") : QStringLiteral("NEM")};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            if (column == 1 || column == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The cell holds the shortened checksum; the tooltip gives the full one, so two that
            // look alike can still be told apart.
            if (column == 3)
                item->setToolTip(table.sourceChecksum);
            if (column == 4)
                item->setToolTip(table.targetChecksum);
            grid->setItem(row, column, item);
        }
    }
    // Must follow the filling, since the widths come from the cell texts, and precede the width
    // sum below, which reads them.
    grid->resizeColumnsToContents();
    grid->horizontalHeader()->setStretchLastSection(true);

    auto *close = new QPushButton(QStringLiteral("Bezárás"), this);
    close->setObjectName(QStringLiteral("btnBezaras"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    // Every table in sight where the screen has room for them.
    int height = grid->horizontalHeader()->sizeHint().height() + 2 * grid->frameWidth();
    // With a header of 24 pixels, a frame of 1 and 30 rows of 20, the sum is 24 + 2 + 600 = 626,
    // so the minimum set below stops at 560 and the remaining rows are scrolled to.
    for (int row = 0; row < grid->rowCount(); ++row)
        height += grid->rowHeight(row);
    grid->setMinimumHeight(qMin(height, 560));
    // Room for the vertical scroll bar is counted in from the start, so its appearance does not
    // cover part of the last column.
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < grid->columnCount(); ++column)
        width += grid->columnWidth(column);
    grid->setMinimumWidth(width);
}

QString Tfrm_UpdAttoltesEredmeny::Summary(const DbLocation &source, const DbLocation &target,
                                          const QList<TransferredTable> &tables)
{
    // The total counts the rows found in the target, not those of the source. One differing table
    // makes the whole result differ, and with an empty list the result stays equal.
    qint64 rows = 0;
    bool equal = true;
    for (const TransferredTable &table : tables) {
        rows += table.targetRows;
        equal = equal && table.equal();
    }
    // The arg() overload taking all the texts at once replaces the markers in a single pass, so a
    // folder name that itself contains something like %3 is left as it is.
    return QStringLiteral("Áttöltés kész: %1 → %2\n%3 tábla, %4 sor; %5")
        .arg(Place(source), Place(target), Rows(tables.size()), Rows(rows),
             equal ? QStringLiteral("minden tábla sorainak száma és ellenőrzőösszege egyezik.")
                   : QStringLiteral("eltérés van!"));
}
