/*
 * Finds what another workstation changed in a row between its reading and its saving, and words
 * the message about it. ChangedByOthers compares three versions of the row: as read, as stored now
 * and as about to be saved. ChangedMessage then lists the differences in the form the user knows.
 * SameFieldValue decides equality throughout, so a mere difference in type or notation does not
 * count as a change.
 */
#include "core/RowConflict.h"

#include "Dates.h"
#include "core/Database.h"
#include "core/DbTable.h"
#include "NumberFormat.h"
#include "core/Schema.h"

namespace {

QString DisplayText(QSqlDatabase db, const TableDef *def, const QString &field, const QVariant &value)
{
    if (IsBlank(value))
        return QStringLiteral("(üres)");
    // A lookup field reads as the master row's name (its key when the row is gone).
    if (const LookupDef *lookup = def ? FindLookup(def->name, field) : nullptr) {
        // With no master row the code falls through, and the key is shown like an ordinary value.
        QSqlQuery name = Database::Query(db,
                                         QStringLiteral("SELECT ") + QuoteIdentifier(lookup->nameField)
                                             + QStringLiteral(" FROM ") + QuoteIdentifier(lookup->master)
                                             + QStringLiteral(" WHERE ") + QuoteIdentifier(lookup->field)
                                             + QStringLiteral("=:key"),
                                         {{QStringLiteral("key"), value}});
        if (name.next())
            return name.value(0).toString();
    }
    const FieldDef *f = def ? def->field(field) : nullptr;
    // The first ten characters are the yyyy-MM-dd part, so a time behind the date does no harm.
    if (f && f->type == FieldType::Date)
        return FormatDate(QDate::fromString(value.toString().left(10), Qt::ISODate));
    if (f && IsNumberType(f->type)) {
        const bool integer = f->type != FieldType::Float;
        return f->mask.isEmpty() ? FormatPlainNumber(value, integer) : FormatMasked(value, f->mask);
    }
    return value.toString();
}

}  // namespace

bool SameFieldValue(const QVariant &a, const QVariant &b)
{
    if (IsBlank(a) || IsBlank(b))
        return IsBlank(a) && IsBlank(b);
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    // The text "1.50" and the number 1.5 are equal here, though their texts differ.
    if (aNumber && bNumber)
        return x == y;
    return a.toString() == b.toString();
}

QList<RowChange> ChangedByOthers(const QSqlRecord &loaded, const QSqlRecord &stored,
                                 const QSqlRecord &mine)
{
    QList<RowChange> changes;
    for (int i = 0; i < loaded.count(); ++i) {
        const QString field = loaded.fieldName(i);
        const QVariant now = stored.value(field);
        if (SameFieldValue(loaded.value(i), now))
            continue;
        const QVariant pending = mine.value(field);
        // The last member compares mine with the value read, not with the stored one. Read 100,
        // stored 120, mine 100 gives false; mine 130 gives true.
        changes.append({field, now, pending, !SameFieldValue(pending, loaded.value(i))});
    }
    return changes;
}

QString ChangedMessage(QSqlDatabase db, const TableDef *def, const QList<RowChange> &changes,
                       const QHash<QString, QString> &captions)
{
    QString text = QStringLiteral("Ezt az adatot közben egy másik munkaállomás módosította, "
                                  "ezért most semmi sem lett mentve.\r\n"
                                  "A másik munkaállomás által mentett értékek:");
    for (const RowChange &change : changes) {
        // A field without a caption appears under its own name.
        text += QStringLiteral("\r\n  ") + captions.value(change.field, change.field) + QStringLiteral(": ")
                + DisplayText(db, def, change.field, change.stored);
        // The user's own value is added only when it would be lost: if both workstations entered
        // the same value, there is nothing to decide.
        if (change.mineChanged && !SameFieldValue(change.mine, change.stored))
            text += QStringLiteral(" (az Ön értéke: ") + DisplayText(db, def, change.field, change.mine)
                    + QLatin1Char(')');
    }
    // The text says the untouched fields show the stored values, so the caller has to put them
    // into the form before showing it.
    text += QStringLiteral("\r\nAz Ön által nem módosított mezők már a mentett értéket mutatják. "
                           "Ellenőrizze az adatokat, és mentse újra.");
    return text;
}

QString DeletedMessage()
{
    return QStringLiteral("Ezt az adatot közben egy másik munkaállomás törölte, ezért most semmi sem lett mentve.");
}

QString VehicleDeletedMessage()
{
    return QStringLiteral("A járművet közben egy másik munkaállomás törölte, ezért most semmi sem lett mentve.");
}
