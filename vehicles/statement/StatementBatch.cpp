/*
 * Stores the accepted lines of a statement as one batch and can take a whole batch back later.
 * StoreStatement checks the lines, notes the odometers and unit prices, posts the batch row, then
 * the cards, refuellings and other costs that go with it. What changed is written into the batch
 * row as JSON (visszaallit), and RemoveStatementBatch reads this to decide what to put back. Both
 * work inside one transaction that is committed as their last step. The order matters: the values
 * are read before the first refuelling is stored and again after the last one.
 */
#include "statement/StatementBatch.h"

#include "CardContext.h"
#include "Conversions.h"
#include "core/Database.h"
#include "core/DbError.h"
#include "core/DbTable.h"
#include "NumberFormat.h"
#include "core/RowConflict.h"
#include "core/SqlDialect.h"
#include "core/Transaction.h"
#include "costs/CostRecords.h"
#include "refuelling/RefuellingLogic.h"
#include "statement/StatementMatcher.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace {

const QString Vehicles = QStringLiteral("jarmu");
const QString Fuels = QStringLiteral("benzin");
const QString KeyName = QStringLiteral("kulcs");
const QString BeforeName = QStringLiteral("elotte");
const QString AfterName = QStringLiteral("utana");
const QString OtherCosts = QStringLiteral("egyeb");

// The order of the columns is the order BatchOf reads them in, by index. The blank at the end lets
// the callers append their WHERE or ORDER BY directly.
const QString BatchColumns = QStringLiteral(
    "SELECT tankimport, fajlnev, sha256, idopont, felhasznalo, sorok, rogzitett, kihagyott FROM tankimport ");

StatementBatch BatchOf(const QSqlQuery &query)
{
    // The values fill StatementBatch by position, so a change to the SELECT, to these indexes or
    // to the order of the struct's members has to be made in all three places.
    return {query.value(0).toInt(),    query.value(1).toString(), query.value(2).toString(),
            query.value(3).toString(), query.value(4).toString(), query.value(5).toInt(),
            query.value(6).toInt(),    query.value(7).toInt()};
}

// The odometers (jarmu.kmora) or unit prices (benzin.ear) of the keys as stored now.
QMap<int, QVariant> StoredValues(QSqlDatabase db, const QString &table, const QSet<int> &keys)
{
    // Only the two tables Vehicles and Fuels are expected here: any other name would be read as
    // having an ear column.
    const QString field = table == Vehicles ? QStringLiteral("kmora") : QStringLiteral("ear");
    QMap<int, QVariant> values;
    for (const int key : keys) {
        // The key column of these tables has the same name as the table, so the one name serves
        // for both the FROM and the WHERE.
        QSqlQuery query = Database::Query(db,
                                          QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table
                                              + QStringLiteral(" WHERE ") + table + QStringLiteral("=:key")
                                              + SqlDialect::ForUpdate(SqlDialect::EngineOf(db)),
                                          {{QStringLiteral("key"), key}});
        // A missing row and a blank value both give a null entry. Each key thus gets an entry, and
        // Changes can compare an empty value with a filled one.
        values.insert(key, query.next() && !IsBlank(query.value(0)) ? query.value(0) : QVariant());
    }
    return values;
}

// The values that changed, each with its value before and after.
QJsonArray Changes(const QMap<int, QVariant> &before, const QMap<int, QVariant> &after)
{
    // Walks the keys of before; a key that after lacks counts as empty now.
    QJsonArray changes;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QVariant now = after.value(it.key());
        // Unchanged values are left out, so that removing the batch neither touches nor mentions
        // them.
        if (SameFieldValue(it.value(), now))
            continue;
        // An empty value is written as a JSON null, which JsonNumber turns back into a null
        // QVariant. For a vehicle 7 moved from 52000 to 52600 the entry holds 7, 52000 and 52600.
        changes.append(QJsonObject{{KeyName, it.key()},
                                   {BeforeName, QJsonValue::fromVariant(it.value())},
                                   {AfterName, QJsonValue::fromVariant(now)}});
    }
    return changes;
}

// The message of a line whose storing failed: the line, the reason, nothing stored.
QString LineFailed(int line, const AppError &error)
{
    return QString::number(line) + QStringLiteral(". sor: ") + error.message()
           + QStringLiteral("\r\nSemmi sem lett rögzítve.");
}

// Anything but a JSON number, a missing member included, gives a null QVariant, which
// RemoveStatementBatch treats as an empty field and not as 0.
QVariant JsonNumber(const QJsonValue &value)
{
    return value.isDouble() ? QVariant(value.toDouble()) : QVariant();
}

// Stores a line that is no fuel as an other cost of its vehicle; returns its key.
int StoreOtherCost(DbTable &costs, const StatementPreview::Line &line)
{
    // The new row starts from the defaults for the vehicle and the day, then gets its title,
    // description and amount from the line. The key can be read only after post.
    const int row = costs.insertNew(NewOtherCostValues(line.vehicle, line.line.when.date()));
    costs.setValue(row, QStringLiteral("rovid"), line.line.otherCostTitle());
    costs.setValue(row, QStringLiteral("leiras"), line.line.otherCostDescription());
    costs.setValue(row, QStringLiteral("ar"), line.line.otherCostAmount());
    costs.post();
    return costs.lastInsertKey().toInt();
}

}  // namespace

QString FileSha256(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the file to its end and reports a failed read, so a file that breaks off
    // halfway throws too and does not give the hash of its first part.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        throw AppError(QStringLiteral("A fájl nem olvasható: ") + path);
    return QString::fromLatin1(hash.result().toHex());
}

QList<StatementBatch> StatementBatches(QSqlDatabase db)
{
    QList<StatementBatch> batches;
    QSqlQuery query = Database::Query(db, BatchColumns + QStringLiteral("ORDER BY tankimport"));
    while (query.next())
        batches.append(BatchOf(query));
    return batches;
}

std::optional<StatementBatch> FindStatementBatch(QSqlDatabase db, const QString &sha256)
{
    // The hash is compared in lower case because StoreStatement stores it so. A file imported more
    // than once has several batches; the highest key is the latest of them.
    QSqlQuery query = Database::Query(
        db, BatchColumns + QStringLiteral("WHERE sha256=:sha256 ORDER BY tankimport DESC LIMIT 1"),
        {{QStringLiteral("sha256"), sha256.toLower()}});
    if (!query.next())
        return std::nullopt;
    return BatchOf(query);
}

int StoreStatement(QSqlDatabase db, const StatementSource &source,
                   const QList<StatementPreview::Line> &accepted,
                   const QList<StatementPreview::Line> &otherCosts)
{
    // A copy, as the lines are sorted below while the caller's list has to keep its order.
    QList<StatementPreview::Line> lines = accepted;
    QSet<int> vehicles;
    QSet<int> fuels;
    // All lines are checked before the transaction begins, so a line that cannot be stored stops
    // the import before anything is written. The keys gathered on the way are those whose values
    // are noted before and after.
    for (const StatementPreview::Line &line : lines) {
        const QString where = QString::number(line.line.line) + QStringLiteral(". sor: ");
        if (line.vehicle <= 0)
            throw AppError(where + QStringLiteral("nincs meg a járműve, ezért semmi sem lett rögzítve."));
        if (line.fuel <= 0)
            throw AppError(where + QStringLiteral("nincs meg az üzemanyaga, ezért semmi sem lett rögzítve."));
        // A line without any price would set the fuel's unit price to 0.
        if (line.line.unitPrice.isNull())
            throw AppError(where + QStringLiteral("nincs egységára, ezért semmi sem lett rögzítve."));
        vehicles.insert(line.vehicle);
        fuels.insert(line.fuel);
    }
    // An other cost needs neither a fuel nor a unit price, but its gross amount must be there.
    for (const StatementPreview::Line &line : otherCosts) {
        const QString where = QString::number(line.line.line) + QStringLiteral(". sor: ");
        if (line.vehicle <= 0)
            throw AppError(where + QStringLiteral("nincs meg a járműve, ezért semmi sem lett rögzítve."));
        if (line.line.gross.isNull())
            throw AppError(where + QStringLiteral("nincs bruttó összege, ezért semmi sem lett rögzítve."));
    }
    // Sorting by vehicle lets the loop below open one table per vehicle, and the time order lets
    // each refuelling follow the one before it. Vehicle 7 at 10:00, vehicle 3 at 12:00 and vehicle
    // 7 at 08:00 become 3 at 12:00, 7 at 08:00, 7 at 10:00. Being stable, the sort keeps the
    // statement's order for lines of the same vehicle and time.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const StatementPreview::Line &a, const StatementPreview::Line &b) {
                         if (a.vehicle != b.vehicle)
                             return a.vehicle < b.vehicle;
                         return a.line.when < b.line.when;
                     });

    Transaction transaction(db, Transaction::Lock::Immediate);
    // These must be read within the transaction and before the first refuelling is stored: storing
    // may change both values, and the old ones could not be found again afterwards.
    const QMap<int, QVariant> odometersBefore = StoredValues(db, Vehicles, vehicles);
    const QMap<int, QVariant> pricesBefore = StoredValues(db, Fuels, fuels);

    DbTable batches(QStringLiteral("tankimport"), nullptr, db);
    batches.open();
    // The batch row goes in first because each refuelling refers to its key. The stored count
    // covers refuellings and other costs together: of 40 lines with 30 refuellings and 4 other
    // costs, 34 are stored and 6 skipped. The skipped count never falls below 0, even if
    // source.lines is smaller than the lists.
    batches.insertNew(
        {{QStringLiteral("fajlnev"), source.fileName},
         {QStringLiteral("sha256"), source.sha256.toLower()},
         {QStringLiteral("idopont"),
          QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
         {QStringLiteral("felhasznalo"), source.user},
         {QStringLiteral("sorok"), source.lines},
         {QStringLiteral("rogzitett"), int(lines.size() + otherCosts.size())},
         {QStringLiteral("kihagyott"), std::max(0, source.lines - int(lines.size() + otherCosts.size()))}});
    batches.post();
    const int batch = batches.lastInsertKey().toInt();

    if (!source.newCards.isEmpty()) {
        // Numbers are compared by their PlateKey on both sides, so the stored and the new number
        // need not be written alike.
        QSet<QString> storedNumbers;
        QSqlQuery stored = Database::Query(db, QStringLiteral("SELECT kartyaszam FROM tankolokartya"));
        while (stored.next())
            storedNumbers.insert(StatementMatcher::PlateKey(stored.value(0).toString()));
        DbTable cards(QStringLiteral("tankolokartya"), nullptr, db);
        cards.open();
        for (const auto &[number, vehicle] : source.newCards) {
            // A number not stored yet gets no dates, which makes it a card without time limits.
            QVariantMap values{{QStringLiteral("kartyaszam"), number}, {QStringLiteral("jarmu"), vehicle}};
            // A number stored for other days (a card handed over) is given to this
            // vehicle for the days of its lines only, so that its stored days keep
            // their vehicle in the next statement too.
            const QString key = StatementMatcher::PlateKey(number);
            if (storedNumbers.contains(key)) {
                QDate first;
                QDate last;
                // Finds the first and last day on which this vehicle used this card. Lines of 9, 3
                // and 17 March give 3 to 17 March, whatever their order.
                for (const StatementPreview::Line &line : std::as_const(lines)) {
                    if (line.vehicle != vehicle || StatementMatcher::PlateKey(line.line.cardNumber) != key)
                        continue;
                    const QDate day = line.line.when.date();
                    first = first.isValid() ? qMin(first, day) : day;
                    last = last.isValid() ? qMax(last, day) : day;
                }
                // With no accepted refuelling line of this vehicle on this card there are no days
                // to give it, so the card is not stored again.
                if (!first.isValid())
                    continue;
                values.insert(QStringLiteral("ervenyes_tol"), first);
                values.insert(QStringLiteral("ervenyes_ig"), last);
            }
            cards.insertNew(values);
            cards.post();
        }
    }

    std::unique_ptr<DbTable> refuellings;
    CardContext card;
    // No line has vehicle 0, as keys of 0 or less were refused above, so the first line is sure to
    // open its table.
    card.vehicle = 0;
    for (const StatementPreview::Line &line : std::as_const(lines)) {
        try {
            // As the lines are sorted by vehicle, each vehicle's table is opened once, and its
            // later lines go on with the same card and table that the earlier ones were stored
            // through.
            if (line.vehicle != card.vehicle) {
                refuellings = std::make_unique<DbTable>(QStringLiteral("fogyaszt"), nullptr, db);
                refuellings->orderBy(QStringLiteral("fogyaszt"));
                refuellings->setVehicleFilter(line.vehicle);
                refuellings->open();
                card.vehicle = line.vehicle;
            }
            const int row = StartRefuelling(card, *refuellings, line.line.when.date());
            refuellings->setValue(row, QStringLiteral("benzin"), line.fuel);
            refuellings->setValue(row, QStringLiteral("liter"), line.line.litres);
            refuellings->setValue(row, QStringLiteral("ear"), line.line.unitPrice);
            refuellings->setValue(row, QStringLiteral("ar"), line.line.gross);
            refuellings->setValue(row, QStringLiteral("szlaszam"), line.line.invoice);
            // Without a reading in the statement the field is not touched, so that whatever
            // StartRefuelling put there stands.
            if (!line.line.odometer.isNull())
                refuellings->setValue(row, QStringLiteral("kmora_zaro"), line.line.odometer);
            // This mark is how RemoveStatementBatch finds the refuellings of the batch, both to
            // count and to delete them.
            refuellings->setValue(row, QStringLiteral("tankimport"), batch);
            StoreRefuelling(card, *refuellings, row);
        } catch (const DbError &error) {
            // DbError is caught before AppError, which it derives from, so that the kind of the
            // error survives when the line number is added. Throwing here leaves the function
            // before the commit.
            throw DbError(LineFailed(line.line.line, error), error.kind());
        } catch (const AppError &error) {
            throw AppError(LineFailed(line.line.line, error));
        }
    }

    QJsonArray costKeys;
    std::unique_ptr<DbTable> costs;
    // These lines are not sorted, so a table is opened each time the vehicle differs from the line
    // before: vehicles 3, 7, 3 open three.
    int costsVehicle = 0;
    for (const StatementPreview::Line &line : otherCosts) {
        try {
            if (line.vehicle != costsVehicle) {
                costs = std::make_unique<DbTable>(OtherCosts, nullptr, db);
                costs->setVehicleFilter(line.vehicle);
                costs->open();
                costsVehicle = line.vehicle;
            }
            costKeys.append(StoreOtherCost(*costs, line));
        } catch (const DbError &error) {
            throw DbError(LineFailed(line.line.line, error), error.kind());
        } catch (const AppError &error) {
            throw AppError(LineFailed(line.line.line, error));
        }
    }

    // The second reading comes after every refuelling, so each entry spans the whole batch: five
    // refuellings of one vehicle leave one entry, from the value before the first to the value
    // after the last. Other costs have no before and after, only their keys.
    const QJsonObject restore{{Vehicles, Changes(odometersBefore, StoredValues(db, Vehicles, vehicles))},
                              {Fuels, Changes(pricesBefore, StoredValues(db, Fuels, fuels))},
                              {OtherCosts, costKeys}};
    Database::Exec(
        db, QStringLiteral("UPDATE tankimport SET visszaallit=:v WHERE tankimport=:b"),
        {{QStringLiteral("v"), QString::fromUtf8(QJsonDocument(restore).toJson(QJsonDocument::Compact))},
         {QStringLiteral("b"), batch}});
    transaction.commit();
    return batch;
}

QString BatchRemoval::message() const
{
    // The other costs are mentioned only when some were deleted; the lists of restored and kept
    // values follow only when they have entries, one per line.
    QString text = otherCosts > 0
                       ? QStringLiteral("Az importálás törölve, %1 tankolással és %2 egyéb költséggel.")
                             .arg(refuellings)
                             .arg(otherCosts)
                       : QStringLiteral("Az importálás törölve, %1 tankolással.").arg(refuellings);
    if (!restored.isEmpty())
        text += QStringLiteral("\r\nVisszaállítva:\r\n") + restored.join(QStringLiteral("\r\n"));
    if (!kept.isEmpty())
        text += QStringLiteral("\r\nNem lett visszaállítva:\r\n") + kept.join(QStringLiteral("\r\n"));
    return text;
}

BatchRemoval RemoveStatementBatch(QSqlDatabase db, int batch)
{
    Transaction transaction(db, Transaction::Lock::Immediate);
    const QVariantMap bound{{QStringLiteral("b"), batch}};
    QSqlQuery stored = Database::Query(
        db,
        QStringLiteral("SELECT visszaallit FROM tankimport WHERE tankimport=:b")
            + SqlDialect::ForUpdate(SqlDialect::EngineOf(db)),
        bound);
    // The row was there when the user chose it, so finding none means that the batch has been
    // removed in the meantime.
    if (!stored.next())
        throw DbError(QStringLiteral("Ezt az importálást közben egy másik munkaállomás már törölte."),
                      DbError::Kind::Conflict);
    // An empty text or one that is no JSON object gives an empty object: then no value is put back
    // and no other cost is deleted, but the refuellings still are.
    const QJsonObject restore = QJsonDocument::fromJson(stored.value(0).toString().toUtf8()).object();

    BatchRemoval removal;
    // The table name is also the name of its key column and of the column in fogyaszt that refers
    // to it, so the queries below use it for all three. The other members give the value's field,
    // the name shown to the user and the format of the number.
    const struct
    {
        QString table;
        QString field;
        QString nameField;
        QString caption;
        const char *mask;
    } kinds[] = {
        {Vehicles, QStringLiteral("kmora"), QStringLiteral("rendszam"), QStringLiteral("km. óra állása"),
         IntegerMask},
        {Fuels, QStringLiteral("ear"), QStringLiteral("benzin_nev"), QStringLiteral("egységára"),
         DecimalMask},
    };
    // This has to run before the refuellings are deleted, as the checks look at the batch's own
    // rows in fogyaszt.
    for (const auto &kind : kinds) {
        for (const QJsonValue &entry : restore.value(kind.table).toArray()) {
            const QJsonObject change = entry.toObject();
            const int key = change.value(KeyName).toInt();
            const QVariantMap keyBound{{QStringLiteral("b"), batch}, {QStringLiteral("k"), key}};
            QSqlQuery current = Database::Query(db,
                                                QStringLiteral("SELECT %1, %2 FROM %3 WHERE %3=:k")
                                                        .arg(kind.field, kind.nameField, kind.table)
                                                    + SqlDialect::ForUpdate(SqlDialect::EngineOf(db)),
                                                keyBound);
            if (!current.next())
                continue;  // deleted since, with its refuellings
            const QString name = current.value(1).toString() + QLatin1Char(' ') + kind.caption;
            // A value is put back only if it is still the one the batch left. With 52000 before
            // and 52600 after, a current 52600 goes back to 52000, while a current 52900 is kept.
            const QVariant before = JsonNumber(change.value(BeforeName));
            // The reasons are tested in the order of the branches below, and only the first that
            // applies is told. Newer is judged by key: if the batch's refuellings are 101 and 104,
            // a foreign 102 or 110 of the same vehicle counts as newer, a foreign 95 does not.
            QSqlQuery left = Database::Query(
                db,
                QStringLiteral("SELECT COUNT(*) FROM fogyaszt WHERE %1=:k AND tankimport=:b").arg(kind.table),
                keyBound);
            // A refuelling entered after the batch's first one of the vehicle (or fuel),
            // not by the batch, started from what the batch left.
            QSqlQuery newer = Database::Query(
                db,
                QStringLiteral(
                    "SELECT COUNT(*) FROM fogyaszt WHERE %1=:k AND (tankimport IS NULL OR tankimport<>:b) "
                    "AND fogyaszt > (SELECT MIN(fogyaszt) FROM fogyaszt WHERE %1=:k AND tankimport=:b)")
                    .arg(kind.table),
                keyBound);
            // Without its refuellings (deleted one by one) the batch cannot tell what
            // came after it: the value is left alone.
            if (!left.next() || left.value(0).toInt() == 0)
                removal.kept.append(name + QStringLiteral(": a tankolásai már nincsenek meg."));
            else if (newer.next() && newer.value(0).toInt() > 0)
                removal.kept.append(name + QStringLiteral(": azóta újabb tankolás épül rá."));
            else if (!SameFieldValue(current.value(0), JsonNumber(change.value(AfterName))))
                removal.kept.append(name + QStringLiteral(": azóta módosították."));
            else {
                // A null before is written as well, so a field that was empty before the batch
                // becomes empty again.
                Database::Exec(db,
                               QStringLiteral("UPDATE %1 SET %2=:v WHERE %1=:k").arg(kind.table, kind.field),
                               {{QStringLiteral("v"), before}, {QStringLiteral("k"), key}});
                removal.restored.append(name + QStringLiteral(": ")
                                        + (before.isNull() ? QStringLiteral("(üres)")
                                                           : FormatMasked(before, QLatin1String(kind.mask))));
            }
        }
    }
    // Counted before the DELETE, when the rows are still there; those already deleted by hand are
    // not in the number.
    QSqlQuery count = Database::Query(db, QStringLiteral("SELECT COUNT(*) FROM fogyaszt WHERE tankimport=:b"),
                                      bound);
    removal.refuellings = count.next() ? count.value(0).toInt() : 0;
    Database::Exec(db, QStringLiteral("DELETE FROM fogyaszt WHERE tankimport=:b"), bound);
    // Other costs are found by the keys kept in the JSON, not by a batch column as the refuellings
    // are.
    for (const QJsonValue &key : restore.value(OtherCosts).toArray()) {
        // An other cost deleted by hand since is not counted.
        QSqlQuery deleted = Database::Query(db, QStringLiteral("DELETE FROM egyeb WHERE egyeb=:k"),
                                            {{QStringLiteral("k"), key.toInt()}});
        removal.otherCosts += deleted.numRowsAffected() > 0 ? 1 : 0;
    }
    // The batch row goes last, after everything found through it. Cards stored with the batch stay
    // in tankolokartya.
    Database::Exec(db, QStringLiteral("DELETE FROM tankimport WHERE tankimport=:b"), bound);
    transaction.commit();
    return removal;
}
