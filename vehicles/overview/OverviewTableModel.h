#pragma once

#include "MemoryDataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

#include <memory>

// A read-only grid over one of the overview's lists: values shown in the display
// formats (dates "2026.11.14", amounts "1 234 567", decimals "7,50"), each row with an
// optional text colour. Sorting by a column keeps the rows' colours and records; text
// goes in Hungarian order, blanks first.
class OverviewTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit OverviewTableModel(QObject *parent = nullptr);

    // Shows data; colours: one per record (invalid for the normal colour), or none.
    void reset(std::unique_ptr<MemoryDataset> data, const QList<QColor> &colours = {});
    MemoryDataset *dataset() const { return m_data.get(); }
    // The dataset's record shown on a row.
    int recordAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    std::unique_ptr<MemoryDataset> m_data;
    QList<QColor> m_colours;
    QList<int> m_order;  // record of each row
};
