#pragma once

#include "statement/StatementLine.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

class StatementMatcher;

// What importing each line of a fuel-card statement would do, before anything is
// stored, with the reason shown beside the line:
// - New: a refuelling to store; Older: the same, but older than the vehicle's latest
//   stored refuelling (it is stored by the rule of the refuelling save for older rows);
// - Duplicate: already stored (same vehicle, day, litres and amount, or the same
//   invoice number; a line that is no fuel: the same other cost) and Repeated: the
//   same as an earlier line of the file — skipped;
// - UnknownVehicle, UnknownProduct: to be resolved (a card, a fuel) before it can go in;
// - NotFuel: a product the user marked as no fuel (a car wash, the shop);
// - Implausible: more litres than the vehicle's tank holds (when its size is known), an
//   odometer lower than the vehicle's last reading (or than an earlier
//   line's of the same vehicle), or a unit price
//   more than PriceTolerance away from the median of the same fuel that month (the
//   stored refuellings of the fleet and the statement's lines, at least
//   MedianMinimum prices) — stored only when the user ticks it;
// - Unreadable: a line whose values cannot be read (StatementLine::error).
class StatementPreview
{
public:
    enum Status {
        New,
        Older,
        Duplicate,
        Repeated,
        UnknownVehicle,
        UnknownProduct,
        NotFuel,
        Implausible,
        Unreadable,
        StatusCount
    };

    struct Line
    {
        StatementLine line;
        int vehicle = 0;
        int fuel = 0;
        Status status = New;
        QString reason;
    };

    static constexpr double PriceTolerance = 0.3;
    static constexpr int MedianMinimum = 3;

    StatementPreview(QSqlDatabase db, const StatementMatcher &matcher, const QList<StatementLine> &lines);

    const QList<Line> &lines() const { return m_lines; }
    int count(Status status) const { return m_counts.at(status); }
    // The status's Hungarian caption for the preview ("új", "már rögzítve", …).
    static QString Caption(Status status);

private:
    void classifyStored(QSqlDatabase db);
    void classifyPrices(QSqlDatabase db);
    void classifyStoredOtherCosts(QSqlDatabase db);
    void classifyReadings(QSqlDatabase db);

    QList<Line> m_lines;
    QList<int> m_counts;
};
