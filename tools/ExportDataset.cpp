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
    if (value.isNull() || !value.isValid())
        return value;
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
