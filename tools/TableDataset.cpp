/*
 * Presents a DbTable as numbered export fields. Indexes below m_tableFields are read from the
 * table by name; higher ones call the functions added by addCalculated(). Display texts from
 * setShown() affect text() alone, so value() keeps giving the underlying value.
 */
#include "TableDataset.h"

#include "core/DbTable.h"
#include "core/Schema.h"

#include <QAbstractItemView>
#include <QSqlRecord>

namespace {

ExportFieldKind KindOf(FieldType type)
{
    switch (type) {
    case FieldType::AutoInc:
    case FieldType::Int:
        return ExportFieldKind::Integer;
    case FieldType::Float:
        return ExportFieldKind::Float;
    case FieldType::Date:
        return ExportFieldKind::Date;
    case FieldType::Memo:
        return ExportFieldKind::Memo;
    case FieldType::Char:
        break;
    }
    return ExportFieldKind::Text;
}

}  // namespace

TableDataset::TableDataset(DbTable *table, QAbstractItemView *view) : m_table(table), m_view(view)
{
    const TableDef *def = FindTable(table->tableName());
    if (def) {
        for (const FieldDef &field : def->fields)
            m_fields.append({field.name, field.name, KindOf(field.type)});
    } else {
        // A table the schema does not know has all its fields typed as text, so value() passes
        // their values on unconverted.
        const QSqlRecord record = table->record();
        for (int i = 0; i < record.count(); ++i)
            m_fields.append({record.fieldName(i), record.fieldName(i), ExportFieldKind::Text});
    }
    // Fixes the border between table fields and calculated ones; it must be taken before
    // addCalculated() appends anything.
    m_tableFields = int(m_fields.size());
}

void TableDataset::setLabel(const QString &field, const QString &label)
{
    for (ExportField &f : m_fields) {
        if (f.name.compare(field, Qt::CaseInsensitive) == 0)
            f.label = label;
    }
}

void TableDataset::addCalculated(const ExportField &field, Calculated value)
{
    m_fields.append(field);
    m_calculated.append(std::move(value));
}

// The text is kept under the field's index, so a calculated field must be added before this is
// called for it; an unknown name is ignored.
void TableDataset::setShown(const QString &field, Shown text)
{
    for (int f = 0; f < m_fields.size(); ++f) {
        if (m_fields.at(f).name.compare(field, Qt::CaseInsensitive) == 0) {
            m_shown.insert(f, std::move(text));
            return;
        }
    }
}

int TableDataset::recordCount() const
{
    return m_table->recordCount();
}

QVariant TableDataset::value(int record, int field) const
{
    // With 5 table fields, field 6 calls m_calculated.at(1). This relies on addCalculated()
    // extending both lists together.
    if (field >= m_tableFields)
        return m_calculated.at(field - m_tableFields)(record);
    const QVariant v = m_table->value(record, m_fields.at(field).name);
    if (v.isNull())
        return v;
    switch (m_fields.at(field).kind) {
    case ExportFieldKind::Date:
        return m_table->dateValue(record, m_fields.at(field).name);
    case ExportFieldKind::Integer:
    case ExportFieldKind::Float:
        return NumberAsStored(v);
    default:
        return v;
    }
}

QString TableDataset::text(int record, int field) const
{
    const auto shown = m_shown.constFind(field);
    return shown != m_shown.cend() ? (*shown)(record) : ExportDataset::text(record, field);
}

void TableDataset::showCurrentRecord()
{
    // Stays -1 until an export sets a record, and then the view is left as it is.
    const int record = currentRecord();
    // The view's rows are the table's rows one for one.
    if (m_view && m_view->model() && record >= 0 && record < m_view->model()->rowCount())
        m_view->setCurrentIndex(m_view->model()->index(record, qMax(0, m_view->currentIndex().column())));
}
