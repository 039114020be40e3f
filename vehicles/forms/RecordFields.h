#pragma once

#include "Schema.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class DbTable;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QWidget;

// Controls shared by the record editors of the vehicle card.

// The schema's description of a field of the table; throws DbError when unknown.
const FieldDef &RecordField(const DbTable *table, const QString &field);

// A text box for a text field, limited to the field's size.
QLineEdit *NewTextEdit(const FieldDef &field, QWidget *parent);


// A date picker with a calendar pop-up, "yyyy.MM.dd"; an empty date shows today.
QDateEdit *NewDatePicker(const QDate &date, QWidget *parent);

// Fills a drop-down with a blank item and the rows of sql (key, name); the item data
// is the key. The blank item is current unless a row's key equals current; a key that
// is not in the list stays with the blank item so that saving keeps it. The rows are
// read before the drop-down changes: when reading fails (DbError) it stays as it was.
void FillLookup(QComboBox *combo, QSqlDatabase db, const QString &sql, const QVariant &current);
// Makes the item of key current in a drop-down filled by FillLookup, by the same rule.
void ShowLookupKey(QComboBox *combo, const QVariant &key);
// The key of the chosen item (null for the blank item, unless it keeps a key).
QVariant LookupKey(const QComboBox *combo);
