/*
 * Supplies record editors with controls set up from schema data and with drop-downs that map a
 * shown name to a key. FillLookup loads the items and ends in ShowLookupKey, which picks the
 * current one; LookupKey reads the choice back. Item 0 is the blank item in all three.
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
    if (!f)
        throw DbError(QStringLiteral("Ismeretlen mező: ") + table->tableName() + QLatin1Char('.') + field);
    return *f;
}

QLineEdit *NewTextEdit(const FieldDef &field, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    // A size of 0 or less sets no limit, which leaves QLineEdit's own default in force.
    if (field.size > 0)
        edit->setMaxLength(field.size);
    return edit;
}

QDateEdit *NewDatePicker(const QDate &date, QWidget *parent)
{
    auto *picker = new QDateEdit(parent);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    picker->setDate(date.isValid() ? date : QDate::currentDate());
    return picker;
}

void FillLookup(QComboBox *combo, QSqlDatabase db, const QString &sql, const QVariant &current)
{
    QList<std::pair<QString, QVariant>> rows;
    QSqlQuery query = Database::Query(db, sql);
    while (query.next())
        rows.append({query.value(1).toString(), query.value(0)});
    combo->clear();
    combo->addItem(QString(), QVariant());
    for (const auto &[name, key] : std::as_const(rows))
        combo->addItem(name, key);
    ShowLookupKey(combo, current);
}

void ShowLookupKey(QComboBox *combo, const QVariant &key)
{
    if (combo->count() == 0)
        return;
    // Blank keys are sorted out first because toLongLong turns them into 0, which would match an
    // item whose key is 0.
    const bool blank = key.isNull() || !key.isValid() || key.toString().isEmpty();
    // With items blank, 4 and 9, key 9 gives index 2 and clears the blank item's data; key 7
    // leaves index 0 and stores 7 there, so LookupKey returns 7.
    int index = 0;
    for (int i = 1; !blank && i < combo->count(); ++i) {
        if (combo->itemData(i).toLongLong() == key.toLongLong()) {
            index = i;
            break;
        }
    }
    // A key whose master row is gone rides on the blank item.
    combo->setItemData(0, index == 0 && !blank ? key : QVariant());
    combo->setCurrentIndex(index);
}

QVariant LookupKey(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? QVariant() : combo->currentData();
}
