#pragma once

#include "MemoryDataset.h"
#include "warnings/WarningLists.h"

#include <QAbstractTableModel>

#include <memory>

// A read-only list of due rows in the columns given: dates and numbers by their
// masks, numbers right-aligned, each row's text in the colour of its state.
class DueListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    DueListModel(const QList<CardColumn> &columns, QObject *parent = nullptr);

    void setRows(const QList<DueRow> &rows);
    const QList<DueRow> &rows() const { return m_rows; }
    const QList<CardColumn> &columns() const { return m_columns; }
    // The vehicle key of a row (null when the row has none or does not exist).
    QVariant vehicle(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<CardColumn> m_columns;
    QList<DueRow> m_rows;
};

// The rows of a list as the export gets them: the list's columns first (labelled
// with their titles, typed by their masks), then the rows' other fields by name.
std::unique_ptr<MemoryDataset> DueListDataset(const DueListModel &model);
