/*
 * Finds the row for a live search by asking the schema for the field's type, then matching the
 * text either as an exact number or as the start of the field's text.
 */
#include "BrowserLogic.h"

#include "AppError.h"
#include "core/DbTable.h"
#include "core/Schema.h"

#include <QLocale>

namespace {

const FieldDef *SchemaField(const DbTable &table, const QString &field)
{
    // A null result, for a table or field the schema lacks, makes FindSearchRow match by text.
    const TableDef *def = FindTable(table.tableName());
    return def ? def->field(field) : nullptr;
}

// The search text as a value of a numeric field; throws AppError when it is none.
QVariant NumberOf(const QString &text, FieldType type)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    QVariant number;
    if (type == FieldType::Float) {
        QString dotted = trimmed;
        dotted.replace(QLatin1Char(','), QLatin1Char('.'));
        number = QLocale::c().toDouble(dotted, &ok);
    } else {
        number = QLocale::c().toLongLong(trimmed, &ok);
    }
    if (!ok)
        throw AppError(QStringLiteral("Invalid input value: '") + text
                       + QStringLiteral("' is not a valid number"));
    return number;
}

}  // namespace

int FindSearchRow(DbTable &table, const QString &field, const QString &text)
{
    if (text.isEmpty())
        return table.recordCount() > 0 ? 0 : -1;
    const FieldDef *def = SchemaField(table, field);
    if (def && def->type != FieldType::Char && def->type != FieldType::Memo
        && def->type != FieldType::Date)
        return table.locate(field, NumberOf(text, def->type), DbTable::Match::Exact);
    return table.locate(field, text, DbTable::Match::PartialNoCase);
}
