#pragma once

#include "statement/StatementPreview.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Storing the accepted lines of a fuel-card statement as one batch (tankimport), and
// removing a whole batch again.

// A stored batch as the list of imports shows it.
struct StatementBatch
{
    int batch = 0;
    QString fileName;
    QString sha256;
    QString when;  // "yyyy-MM-dd HH:mm:ss", local time
    QString user;
    int lines = 0;    // the statement's lines
    int stored = 0;   // refuellings stored
    int skipped = 0;  // lines not stored
};

// Where the lines come from: the file (its name as shown, its SHA-256 in hex), the
// user importing it and the number of the statement's lines.
struct StatementSource
{
    QString fileName;
    QString sha256;
    QString user;
    int lines = 0;
    // Fuel cards given to vehicles while importing (card number, vehicle): stored with
    // the batch as cards without time limits (a number stored already: for the days of
    // its lines), and kept when the batch is removed.
    QList<QPair<QString, int>> newCards;
};

// The SHA-256 of a file in lower-case hex. Throws AppError when it cannot be read.
QString FileSha256(const QString &path);

// The batches in the order they were imported.
QList<StatementBatch> StatementBatches(QSqlDatabase db);
// The latest batch of a file with this SHA-256, when one was imported before.
std::optional<StatementBatch> FindStatementBatch(QSqlDatabase db, const QString &sha256);

// Stores the accepted lines (each with its vehicle and fuel) in one transaction, per
// vehicle in date and time order, each as the refuelling save stores a hand-typed
// one (StartRefuelling + StoreRefuelling): the opening reading from the previous
// closing one, the closing reading the line's odometer (the opening one when the
// line gives none), the fuel's unit price and the vehicle's odometer updated by the
// save's rules; the invoice number into szlaszam and the batch into tankimport. The
// batch keeps the odometers and unit prices as they were before, to be put back by
// RemoveStatementBatch. The lines of otherCosts (products that are no fuel: a car
// wash, the shop) are stored as other costs of their vehicles (egyeb: the day, the
// product, the gross amount, the station and invoice number as description), posted
// as the other-costs dialog posts them; the batch keeps their keys. Returns the
// batch. On any failure nothing is stored and the DbError (AppError for a line
// without a vehicle, fuel or price) names the line.
int StoreStatement(QSqlDatabase db, const StatementSource &source,
                   const QList<StatementPreview::Line> &accepted,
                   const QList<StatementPreview::Line> &otherCosts = {});

// What removing a batch did.
struct BatchRemoval
{
    int refuellings = 0;      // deleted
    int otherCosts = 0;       // deleted
    QStringList restored;     // the odometers and unit prices put back, as told the user
    QStringList kept;         // those left as they are, each with the reason
    QString message() const;  // Hungarian, for the user
};

// Removes a batch, its refuellings and its other costs in one transaction, putting back each odometer
// and unit price it changed, unless a refuelling entered after the batch (of the
// same vehicle, or of the same fuel for the price) builds on it, the value was
// changed since, or the batch's refuellings of that vehicle (fuel) were all deleted
// one by one: that value is left as it is and named in kept. Throws DbError of
// kind Conflict when the batch no longer exists.
BatchRemoval RemoveStatementBatch(QSqlDatabase db, int batch);
