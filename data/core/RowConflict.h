#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

struct TableDef;

// What another workstation changed in a row since this one read it.
struct RowChange
{
    QString field;
    QVariant stored;     // the value the database holds now
    QVariant mine;       // the value this workstation was about to save
    bool mineChanged;    // this workstation changed the field too
};

// Whether two values of a field mean the same: blanks alike, numbers by value, the
// rest by text.
bool SameFieldValue(const QVariant &a, const QVariant &b);

// The fields whose stored value differs from the one read (loaded). mine holds the
// values about to be saved.
QList<RowChange> ChangedByOthers(const QSqlRecord &loaded, const QSqlRecord &stored,
                                 const QSqlRecord &mine);

// The Hungarian messages of a save that stored nothing. captions name the fields
// (field name -> the form's caption); def gives the display form of the values, and a
// lookup field's value is shown as its master row's name, read from db.
QString ChangedMessage(QSqlDatabase db, const TableDef *def, const QList<RowChange> &changes,
                       const QHash<QString, QString> &captions);
QString DeletedMessage();
QString VehicleDeletedMessage();
