#include "ExportDataset.h"

#include <cmath>

bool IsNumberValue(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QVariant NumberAsStored(const QVariant &value)
{
    // What the database gives most often is already stored as it is (a null one too),
    // without a round of conversions for each value.
    if (value.typeId() == QMetaType::LongLong)
        return value;
    if (value.isNull())
        return value;
    if (value.typeId() == QMetaType::Double) {
        const double number = *static_cast<const double *>(value.constData());
        if (std::isfinite(number) && number != std::trunc(number))
            return value;
        // A whole number well inside the 64-bit range as the conversions below give it.
        if (std::isfinite(number) && std::fabs(number) < 0x1p62)
            return QVariant(qlonglong(number));
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return value.toString();
    if (number != std::trunc(number))
        return number;
    const qlonglong whole = value.toLongLong(&ok);
    // A whole number beyond the 64-bit range keeps its real value.
    return ok ? QVariant(whole) : QVariant(number);
}
