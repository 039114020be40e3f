/*
 * Judges how urgent a row is from two separate limits, a date and an odometer reading. RowDueFacts
 * collects the values that apply to the row's kind and leaves the others null, which the two
 * checks treat as no limit. DueStateOf then combines both results.
 */
#include "DueState.h"

#include "Conversions.h"
#include "Dates.h"
#include "Ini.h"

#include <algorithm>

namespace {

QDate DateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

bool IsBlankNumber(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

DueState ByDate(const DueFacts &facts, const DueWindow &window)
{
    const QDate due = DateOf(facts.dueDate);
    if (!due.isValid())
        return DueState::Fine;
    const QDate last = DateOf(facts.lastDate);
    // Without a last date, as for mandatory items, the due date stands by itself.
    if (last.isValid() && due <= last)
        return DueState::Fine;
    if (due < window.today)
        return DueState::Expired;
    if (due <= window.until)
        return DueState::DueSoon;
    return DueState::Fine;
}

// With a due reading of 60000 and a distance of 1000, an odometer at 58999 is Fine, 59000 to 60000
// is DueSoon and 60001 is Expired.
DueState ByReading(const DueFacts &facts, const DueWindow &window)
{
    if (IsBlankNumber(facts.dueKm))
        return DueState::Fine;
    const double due = NullToFloat(facts.dueKm);
    if (due <= NullToFloat(facts.lastKm))
        return DueState::Fine;
    const double odometer = NullToFloat(facts.odometer);
    if (odometer > due)
        return DueState::Expired;
    if (due - odometer <= window.kmDistance)
        return DueState::DueSoon;
    return DueState::Fine;
}

}  // namespace

DueFacts RowDueFacts(DueRowKind kind, const std::function<QVariant(const QString &)> &field,
                     const QVariant &odometer)
{
    DueFacts facts;
    if (kind == DueRowKind::None)
        return facts;
    facts.dueDate = field(QStringLiteral("dat_lejar"));
    if (kind == DueRowKind::Service) {
        facts.lastDate = field(QStringLiteral("datum"));
        facts.lastKm = field(QStringLiteral("km"));
        facts.dueKm = field(QStringLiteral("km_lejar"));
        facts.odometer = odometer;
    }
    return facts;
}

DueState DueStateOf(const DueFacts &facts, const DueWindow &window)
{
    // Taking the maximum relies on DueState being declared from least to most urgent; reordering
    // the enum would change the result.
    return std::max(ByDate(facts, window), ByReading(facts, window));
}

QColor DueStateColour(DueState state)
{
    switch (state) {
    case DueState::Expired:
        return QColor(200, 0, 0);
    case DueState::DueSoon:
        return QColor(190, 110, 0);
    case DueState::Fine:
        break;
    }
    return {};
}

int WarningKmDistance()
{
    // At 0 an operation is due soon by reading just when the odometer equals the due reading.
    return std::max(0, IniReadInt(QStringLiteral("Alapertek"), QStringLiteral("FigyelmeztetKm"), 1000));
}

DueWindow DefaultDueWindow(const QDate &today)
{
    return {today, AddMonths(today, 1), WarningKmDistance()};
}
