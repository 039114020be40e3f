#include "QueryDataset.h"

#include "core/QueryResultModel.h"

#include <QAbstractItemView>
#include <QDate>
#include <QMetaType>
#include <QRegularExpression>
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
    case QMetaType::QDate:
        return ExportFieldKind::Date;
    default:
        return ExportFieldKind::Text;
    }
}

// A date as the database file stores it ("2024-02-29"); null when the text is none.
QDate StoredDate(const QVariant &value)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    const QString text = value.toString();
    // The usual "yyyy-MM-dd" of ASCII digits is read straight, without the pattern and
    // the parser for each value of the column (twice: when the column is told a date
    // column and when it is written); anything else takes the pattern below.
    if (text.size() == 10 && text.at(4) == u'-' && text.at(7) == u'-') {
        int parts[3] = {0, 0, 0};
        bool digits = true;
        for (qsizetype i = 0; i < 10 && digits; ++i) {
            if (i == 4 || i == 7)
                continue;
            const char16_t c = text.at(i).unicode();
            digits = c >= u'0' && c <= u'9';
            int &part = parts[i < 4 ? 0 : i < 7 ? 1 : 2];
            part = part * 10 + (c - u'0');
        }
        if (digits)
            return parts[0] > 0 ? QDate(parts[0], parts[1], parts[2]) : QDate();
    }
    return form.match(text).hasMatch() ? QDate::fromString(text, Qt::ISODate) : QDate();
}

// Whether every value of a text column that is not blank is a stored date (and there
// is one): the column is a date column then, written as the card writes dates.
bool HoldsDates(const QueryResultModel *model, int column)
{
    bool any = false;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QVariant value = model->columnValue(row, column);
        if (value.isNull())
            continue;
        if (!StoredDate(value).isValid())
            return false;
        any = true;
    }
    return any;
}

}  // namespace

QueryDataset::QueryDataset(const QueryResultModel *model, QAbstractItemView *view)
    : m_model(model), m_view(view)
{
    const QSqlRecord record = model->record();
    for (int i = 0; i < record.count(); ++i) {
        ExportFieldKind kind = KindOf(record.field(i));
        if (kind == ExportFieldKind::Text && HoldsDates(model, i))
            kind = ExportFieldKind::Date;
        m_fields.append({record.fieldName(i), record.fieldName(i), kind});
    }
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
    case ExportFieldKind::Float:
        return NumberAsStored(v);
    case ExportFieldKind::Date:
        return StoredDate(v);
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
