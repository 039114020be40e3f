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

    // What the due state of a row of a current mandatory-item or service list is
    // judged by: the vehicle's odometer reading and the window of "due soon"
    // (DefaultDueWindow at first). Rows are painted in the colour of their state.
    void setDueContext(const QVariant &odometer, const DueWindow &window);
    // The due state of a row; Fine for lists that are not coloured.
    DueState dueState(int row) const;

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
    QVariant m_odometer;
    DueWindow m_dueWindow;
    mutable bool m_lookupsStale = true;
    mutable QHash<int, QHash<qlonglong, QString>> m_lookups;  // list column -> key -> name
};
