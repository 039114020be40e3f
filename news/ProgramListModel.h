#pragma once

#include <QSqlQueryModel>

// The rows of the catalogue query ("SELECT * FROM programok …") with two calculated
// columns after the table's fields: "Rövid" (rovid, the shortened description) and
// "Ingyenes" (ingyenesstr, "Igen" or "Nem"). The shown columns bear their captions.
class ProgramListModel : public QSqlQueryModel
{
    Q_OBJECT
public:
    explicit ProgramListModel(QObject *parent = nullptr);

    // The column of a field of the query or of a calculated field; -1 when none.
    int fieldColumn(const QString &field) const;
    // The value of a field (of programok) in a row.
    QVariant fieldValue(int row, const QString &field) const;
    // Whether the row is a free program (ingyenes "I").
    bool isFree(int row) const;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    int storedColumns() const;
};
