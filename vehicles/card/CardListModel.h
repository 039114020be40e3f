#pragma once

#include "CardLists.h"

#include <QAbstractTableModel>
#include <QHash>

class DbTable;

// What a card list shows of its table: the list's columns in their order, looked-up
// names in place of keys, dates and numbers by their masks, numbers right-aligned.
// Rows are the table's rows one for one, so a view's row is the table's row. The
// master names are read once and again after the table changes. Read-only.
class CardListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    CardListModel(const CardListDef &list, DbTable *table, QObject *parent = nullptr);

    const CardListDef &list() const { return m_list; }
    DbTable *table() const { return m_table; }

    // Paints the list's highlighted columns in SortHighlightColor.
    void setHighlighting(bool on);
    bool highlighting() const { return m_highlighting; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void connectTable();
    void loadLookups() const;

    CardListDef m_list;
    DbTable *m_table;
    QList<int> m_sourceColumns;  // table column of each list column (the key for look-ups)
    bool m_highlighting = false;
    mutable bool m_lookupsStale = true;
    mutable QHash<int, QHash<qlonglong, QString>> m_lookups;  // list column -> key -> name
};
