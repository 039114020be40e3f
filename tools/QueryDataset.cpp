#include "QueryDataset.h"

#include "QueryResultModel.h"

#include <QAbstractItemView>
#include <QMetaType>
#include <QSqlField>
#include <QSqlRecord>

namespace {

ExportFieldKind KindOf(const QSqlField &field)
{
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ExportFieldKind::Integer;
    case QMetaType::Double:
        return ExportFieldKind::Float;
    case QMetaType::QByteArray:
        return ExportFieldKind::Blob;
    default:
        return ExportFieldKind::Text;
    }
}

}  // namespace

QueryDataset::QueryDataset(const QueryResultModel *model, QAbstractItemView *view)
    : m_model(model), m_view(view)
{
    const QSqlRecord record = model->record();
    for (int i = 0; i < record.count(); ++i)
        m_fields.append({record.fieldName(i), record.fieldName(i), KindOf(record.field(i))});
}

int QueryDataset::recordCount() const
{
    return m_model->rowCount();
}

QVariant QueryDataset::value(int record, int field) const
{
    const QVariant v = m_model->value(record, field);
    if (v.isNull())
        return v;
    switch (m_fields.at(field).kind) {
    case ExportFieldKind::Integer:
        return v.toLongLong();
    case ExportFieldKind::Float:
        return v.toDouble();
    default:
        return v;
    }
}

void QueryDataset::showCurrentRecord()
{
    const int record = currentRecord();
    // The view's rows are the result's rows one for one.
    if (m_view && m_view->model() && record >= 0 && record < m_view->model()->rowCount())
        m_view->setCurrentIndex(m_view->model()->index(record, qMax(0, m_view->currentIndex().column())));
}
