/*
 * Takes a refuelling from its pre-filled row to the database and keeps three tables in step: the
 * refuelling, the fuel's unit price and the vehicle's odometer. StartRefuelling inserts the
 * pending row; SaveRefuelling opens the transaction in which StoreRefuelling compares the stored
 * readings with those the card and the row hold, writes price and odometer, and posts the row
 * last. A conflict is thrown as a DbError and passes out through the transaction, which undoes the
 * writes. The card's vehicle row gets the newly computed odometer only after the commit.
 */
#include "refuelling/RefuellingLogic.h"

#include "Conversions.h"
#include "core/Database.h"
#include "core/DbTable.h"
#include "NumberFormat.h"
#include "core/RowConflict.h"
#include "core/SqlDialect.h"
#include "core/Transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace {

const QString KeyField = QStringLiteral("fogyaszt");

// The card's table goes before the database. The fallback query selects just kmora and benzin, so
// asking for another field means adding it there; a vehicle that is not found gives null.
QVariant VehicleValue(const CardContext &card, QSqlDatabase db, const QString &field)
{
    if (card.vehicleTable)
        return card.vehicleTable->value(card.vehicleRow, field);
    // Without the card's table the stored record is the vehicle's.
    QSqlQuery query = Database::Query(db,
                                      QStringLiteral("SELECT kmora, benzin FROM jarmu WHERE jarmu=:jarmu"),
                                      {{QStringLiteral("jarmu"), card.vehicle}});
    return query.next() ? query.value(field) : QVariant();
}

// The reading a new refuelling of the vehicle starts from, as stored now (the rule of
// OpeningReading over the stored rows).
QVariant StoredOpeningReading(QSqlDatabase db, const QVariant &vehicle)
{
    // Has to agree with OpeningReading, or CheckReadingsUnchanged would refuse new rows that
    // nobody else touched. Only the row with the highest key counts: if its closing reading is
    // blank, the odometer is taken, not an earlier row's reading.
    const QVariantMap key{{QStringLiteral("jarmu"), vehicle}};
    QSqlQuery last = Database::Query(
        db, QStringLiteral("SELECT kmora_zaro FROM fogyaszt WHERE jarmu=:jarmu ORDER BY fogyaszt DESC LIMIT 1"), key);
    if (last.next() && !IsBlank(last.value(0)))
        return last.value(0);
    return NullToInt(StoredOdometer(db, vehicle));
}

}  // namespace

QVariant StoredOdometer(QSqlDatabase db, const QVariant &vehicle)
{
    // Inside a save the vehicle's row stays locked until it ends: the saves of one
    // vehicle's readings follow one another.
    QSqlQuery query = Database::Query(db,
                                      QStringLiteral("SELECT kmora FROM jarmu WHERE jarmu=:jarmu")
                                          + SqlDialect::ForUpdate(SqlDialect::EngineOf(db)),
                                      {{QStringLiteral("jarmu"), vehicle}});
    if (!query.next())
        throw DbError(VehicleDeletedMessage(), DbError::Kind::Conflict);
    // Blank is turned into null, so callers can test the result with isNull().
    return IsBlank(query.value(0)) ? QVariant() : query.value(0);
}

void CheckReadingsUnchanged(const CardContext &card, DbTable &refuellings, int row)
{
    QSqlDatabase db = refuellings.database();
    // Read before the refuellings: where the engine locks the vehicle's row, another save of the
    // same vehicle has to wait, and the last closing reading queried below stays the last one.
    const QVariant odometer = StoredOdometer(db, card.vehicle);
    // The comparison is with the value the card knows as stored, not with the row's current
    // value(). Without the card's table there is nothing to compare, and only the opening reading
    // is checked.
    const bool odometerMoved = card.vehicleTable
        && !SameFieldValue(card.vehicleTable->knownStoredValue(card.vehicleRow, QStringLiteral("kmora")), odometer);
    // What the card knew is out of date: it learns the stored odometer either way.
    if (odometerMoved)
        card.vehicleTable->takeOver(card.vehicleRow, {{QStringLiteral("kmora"), odometer}});

    const QString openingField = QStringLiteral("kmora_nyito");
    // Only a row without a key is checked; a stored refuelling keeps its opening reading. Example:
    // the row was started at 50000 and another one closing at 50400 was stored since. The row's
    // opening reading becomes 50400 and the save is refused; the next save finds both equal and
    // goes on. This throw comes before the odometer's, whose new value the card has already taken
    // over, so the user is not stopped a second time for the same change.
    if (refuellings.value(row, KeyField).isNull()) {
        const QVariant opening = StoredOpeningReading(db, card.vehicle);
        if (!SameFieldValue(refuellings.value(row, openingField), opening)) {
            refuellings.takeOver(row, {{openingField, opening}});
            throw DbError(QStringLiteral("Ennél a járműnél közben egy másik munkaállomás is rögzített vagy módosított "
                                         "tankolást, ezért most semmi sem lett mentve.\r\n"
                                         "A nyitó km. óra állás most: ")
                              + FormatMasked(opening, QLatin1String(IntegerMask))
                              + QStringLiteral(". Ellenőrizze a záró km. óra állást, és mentse újra."),
                          DbError::Kind::Conflict);
        }
    }
    if (!odometerMoved)
        return;
    const QString nowText = odometer.isNull() ? QStringLiteral("(üres)")
                                              : FormatMasked(odometer, QLatin1String(IntegerMask));
    // The same row saved by the other workstation moves the odometer too: one
    // refusal names both.
    const QString rowChanged = refuellings.changedElsewhere(row);
    if (!rowChanged.isEmpty())
        throw DbError(rowChanged + QStringLiteral("\r\nA jármű km. óra állása is megváltozott, most: ")
                          + nowText + QLatin1Char('.'),
                      DbError::Kind::Conflict);
    throw DbError(QStringLiteral("A jármű km. óra állását közben egy másik munkaállomás módosította, "
                                 "ezért most semmi sem lett mentve.\r\nA km. óra állás most: ")
                      + nowText + QStringLiteral(". Ellenőrizze az adatokat, és mentse újra."),
                  DbError::Kind::Conflict);
}

QVariant LastClosingReading(DbTable &refuellings)
{
    // Goes through all rows because the newest need not be the last one shown. Rows without a key
    // are skipped, so a pending new row never counts as the previous refuelling. -1 means no
    // stored row was found.
    int lastRow = -1;
    qlonglong lastKey = 0;
    for (int row = 0; row < refuellings.recordCount(); ++row) {
        const QVariant key = refuellings.value(row, KeyField);
        if (!key.isNull() && (lastRow < 0 || key.toLongLong() > lastKey)) {
            lastRow = row;
            lastKey = key.toLongLong();
        }
    }
    return lastRow < 0 ? QVariant() : refuellings.value(lastRow, QStringLiteral("kmora_zaro"));
}

int OpeningReading(DbTable &refuellings, const QVariant &vehicleOdometer)
{
    const QVariant last = LastClosingReading(refuellings);
    return NullToInt(last.isNull() ? vehicleOdometer : last);
}

QVariant FuelPrice(QSqlDatabase db, const QVariant &fuel)
{
    // A blank fuel needs no query; a fuel that is not in the table gives null as well.
    if (fuel.isNull())
        return QVariant();
    QSqlQuery query = Database::Query(db, QStringLiteral("SELECT ear FROM benzin WHERE benzin=:benzin"),
                                      {{QStringLiteral("benzin"), fuel}});
    return query.next() ? query.value(0) : QVariant();
}

int StartRefuelling(const CardContext &card, DbTable &refuellings, const QDate &today)
{
    QSqlDatabase db = refuellings.database();
    // Opening and closing start out equal, so the distance is 0 until the closing reading is
    // typed. The price filled in here is a proposal: StoreRefuelling writes the row's final price
    // back to the fuel.
    const int reading = OpeningReading(refuellings, VehicleValue(card, db, QStringLiteral("kmora")));
    const QVariant fuel = VehicleValue(card, db, QStringLiteral("benzin"));
    return refuellings.insertNew({
        {QStringLiteral("jarmu"), card.vehicle},
        {QStringLiteral("datum"), today},
        {QStringLiteral("kmora_nyito"), reading},
        {QStringLiteral("kmora_zaro"), reading},
        {QStringLiteral("benzin"), fuel},
        {QStringLiteral("liter"), 0.0},
        {QStringLiteral("ear"), FuelPrice(db, fuel)},
        {QStringLiteral("ar"), 0.0},
    });
}

// Example: 32.45 litres at 615.9 give 19985.955, passed on with all its decimals.
double TotalPrice(const QVariant &litres, const QVariant &unitPrice)
{
    return NullToFloat(litres) * NullToFloat(unitPrice);
}

// Has to run before the row is posted, since it reads the row's previous closing reading from the
// database. Example: the other refuellings reach 50000, the odometer was typed as 50900 and the
// latest row is corrected from 50500 to 50300: the result is 50300. Correcting an older row from
// 48000 to 48100 leaves 50900.
QVariant OdometerAfterSave(QSqlDatabase db, const QVariant &vehicle, const QVariant &key,
                           const QVariant &closing)
{
    const QVariant odometer = StoredOdometer(db, vehicle);
    QVariantMap bound{{QStringLiteral("jarmu"), vehicle}};
    QString others = QStringLiteral("SELECT MAX(kmora_zaro) FROM fogyaszt WHERE jarmu=:jarmu");
    QVariant stored;
    // The row being saved is left out of the maximum, or its old reading would compete with the
    // new one. For a new row all stored refuellings are the others, and stored stays null.
    if (!key.isNull()) {
        others += QStringLiteral(" AND fogyaszt<>:fogyaszt");
        bound.insert(KeyField, key);
        QSqlQuery row = Database::Query(
            db, QStringLiteral("SELECT kmora_zaro FROM fogyaszt WHERE fogyaszt=:fogyaszt"),
            {{KeyField, key}});
        if (row.next() && !IsBlank(row.value(0)))
            stored = row.value(0);
    }
    QSqlQuery highestOther = Database::Query(db, others, bound);
    const QVariant other = highestOther.next() && !IsBlank(highestOther.value(0)) ? highestOther.value(0)
                                                                                  : QVariant();

    // Whether a reading is the highest of the vehicle's refuellings (a tie counts).
    const auto highestOne = [&other](const QVariant &reading) {
        return !IsBlank(reading) && (other.isNull() || NullToInt64(reading) >= NullToInt64(other));
    };
    // A closing reading below the others gives way to their maximum. Null is left only when
    // neither exists.
    const QVariant highest = highestOne(closing) ? closing : other;
    if (highest.isNull())
        return odometer;
    // A new row always counts as changed. If an edit touched only the litres, say, the closing
    // reading is the same and a higher typed odometer survives.
    const bool readingChanged = key.isNull() || !SameFieldValue(stored, closing);
    // The latest refuelling's reading, new or corrected, is the odometer's; any other
    // save keeps a higher reading typed on the general tab.
    if (readingChanged && (highestOne(closing) || highestOne(stored)))
        return highest;
    // Reached by older rows and by unchanged readings: the odometer may stay above the highest
    // closing reading but never ends up below it, and a blank one is filled from it.
    return !IsBlank(odometer) && NullToInt64(odometer) > NullToInt64(highest) ? odometer : highest;
}

QVariant StoreRefuelling(const CardContext &card, DbTable &refuellings, int row)
{
    QSqlDatabase db = refuellings.database();
    // Price, odometer and row are separate statements; without a surrounding transaction a failure
    // halfway would leave the earlier ones stored.
    if (!Transaction::Active(db))
        throw DbError(QStringLiteral("A tankolás csak egy megkezdett tranzakción belül tárolható."));
    // Taken before the check. CheckReadingsUnchanged alters the row only when it also throws, so
    // these values still match the row afterwards.
    const DbTable::PendingRow pending = refuellings.pendingRow(row);
    const QVariantMap &values = pending.values;
    CheckReadingsUnchanged(card, refuellings, row);
    // This happens for an edited older refuelling just as for a new one.
    Database::Exec(db, QStringLiteral("UPDATE benzin SET ear=:ear WHERE benzin=:benzin"),
                   {{QStringLiteral("ear"), NullToFloat(values.value(QStringLiteral("ear")))},
                    {QStringLiteral("benzin"), NullToInt(values.value(QStringLiteral("benzin")))}});
    // Computed before post(), while the database still holds the row's previous closing reading.
    const QVariant odometer = OdometerAfterSave(db, card.vehicle, pending.key,
                                                values.value(QStringLiteral("kmora_zaro")));
    Database::Exec(db, QStringLiteral("UPDATE jarmu SET kmora=:kmora WHERE jarmu=:jarmu"),
                   {{QStringLiteral("kmora"), odometer}, {QStringLiteral("jarmu"), card.vehicle}});
    // Posted last: a failure up to here leaves the row pending by itself.
    refuellings.post();
    return odometer;
}

void SaveRefuelling(const CardContext &card, DbTable &refuellings, int &row)
{
    // Kept because post() ends the row's pending state; after a failed commit this copy is what
    // brings the row back.
    const DbTable::PendingRow pending = refuellings.pendingRow(row);
    QSqlDatabase db = refuellings.database();
    QVariant odometer;
    std::optional<DbError> commitError;
    {
        Transaction transaction(db, Transaction::Lock::Immediate);
        odometer = StoreRefuelling(card, refuellings, row);
        // Only the commit's error is held back: by then the row is posted, and it can be restored
        // only after the transaction has been rolled back at the end of the block. An error from
        // StoreRefuelling leaves directly, with the row still pending.
        try {
            transaction.commit();
        } catch (const DbError &error) {
            commitError = error;
        }
    }  // a failed commit is rolled back here
    if (commitError) {
        // Read again, the unsaved row pending once more, so the user can retry or cancel.
        row = refuellings.restorePending(pending);
        throw *commitError;
    }
    // A new row had no key to search for, so the table is asked where it was inserted; an existing
    // one is found again by its key, as posting may move it.
    row = pending.key.isNull() ? refuellings.lastInsertRow()
                               : refuellings.locate(KeyField, pending.key, DbTable::Match::Exact);
    if (card.vehicleTable)
        card.vehicleTable->setStoredValue(card.vehicleRow, QStringLiteral("kmora"), odometer);
}
