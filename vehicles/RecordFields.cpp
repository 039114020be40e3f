/*
 * Builds edit controls from the table schema and moves keys in and out of look-up combos:
 * FillLookup stores each key as item data, and LookupKey reads it back.
 */
#include "RecordFields.h"

#include "AppError.h"
#include "Database.h"
#include "DbTable.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSqlQuery>

const FieldDef &RecordField(const DbTable *table, const QString &field)
{
    const TableDef *def = FindTable(table->tableName());
    const FieldDef *f = def ? def->field(field) : nullptr;
    // An unknown table and an unknown field both end here, so callers never get a missing
    // definition.
    if (!f)
        throw DbError(QStringLiteral("Ismeretlen mező: ") + table->tableName() + QLatin1Char('.') + field);
    return *f;
}

QLineEdit *NewTextEdit(const FieldDef &field, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    if (field.size > 0)
        edit->setMaxLength(field.size);
    return edit;
}

QDateEdit *NewDatePicker(const QDate &date, QWidget *parent)
{
    auto *picker = new QDateEdit(parent);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    // A date edit cannot be empty, so a missing date opens as today.
    picker->setDate(date.isValid() ? date : QDate::currentDate());
    return picker;
}

void FillLookup(QComboBox *combo, QSqlDatabase db, const QString &sql, const QVariant &current)
{
    combo->clear();
    combo->addItem(QString(), QVariant());
    int currentIndex = 0;
    QSqlQuery query = Database::Query(db, sql);
    while (query.next()) {
        const QVariant key = query.value(0);
        combo->addItem(query.value(1).toString(), key);
        if (!current.isNull() && key.toLongLong() == current.toLongLong())
            currentIndex = combo->count() - 1;
    }
    // A key with no row in the list, say 7, is kept on the blank first entry, so LookupKey still
    // returns 7 rather than null.
    if (currentIndex == 0 && !current.isNull())
        combo->setItemData(0, current);
    combo->setCurrentIndex(currentIndex);
}

QVariant LookupKey(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? QVariant() : combo->currentData();
}
