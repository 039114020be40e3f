/*
 * Matches the plates, card numbers and product names of a statement to the ids of the fleet's
 * vehicles and fuels. The constructor loads vehicles, cards and fuels into hashes keyed by
 * normalised text, so a lookup has to build its key the same way, through PlateKey or
 * ComparableName. vehicleOf tries the plate first and then the card; fuelOf tries the INI file
 * first and then the name. The assign methods change only the hashes in memory, while rememberFuel
 * writes the INI entry that fuelOf reads on each call.
 */
#include "statement/StatementMatcher.h"

#include "core/Database.h"
#include "Dates.h"
#include "Ini.h"
#include "statement/StatementColumns.h"
#include "statement/StatementLine.h"

#include <QSqlQuery>

namespace {

const QString ProductSection = QStringLiteral("TankolasImportTermek");

// The INI key of a product: its name as names are compared, with a prefix so that
// a product of digits only is a key too.
QString ProductKey(const QString &product)
{
    return QStringLiteral("t_") + ComparableName(product);
}

}  // namespace

QString StatementMatcher::PlateKey(const QString &text)
{
    // "abc-123" and "ABC 123" both give "ABC123". A text of blanks and hyphens alone gives an
    // empty key, which the callers take as not given.
    QString key;
    for (const QChar c : text.toUpper()) {
        if (!c.isSpace() && c != u'-')
            key.append(c);
    }
    return key;
}

StatementMatcher::StatementMatcher(QSqlDatabase db)
{
    QSqlQuery vehicles = Database::Query(db,
                                         QStringLiteral("SELECT jarmu, rendszam FROM jarmu ORDER BY jarmu"));
    while (vehicles.next()) {
        const QString plate = PlateKey(vehicles.value(1).toString());
        // A plate held by two vehicles keeps both ids, so that vehicleOf can tell an ambiguous
        // plate from an unknown one.
        if (!plate.isEmpty())
            m_vehiclesByPlate[plate].append(vehicles.value(0).toInt());
    }
    QSqlQuery cards = Database::Query(
        db,
        QStringLiteral(
            "SELECT kartyaszam, jarmu, ervenyes_tol, ervenyes_ig FROM tankolokartya ORDER BY tankolokartya"));
    while (cards.next()) {
        const QString number = PlateKey(cards.value(0).toString());
        // A card row without a vehicle is left out, so it can't make its number count as known.
        if (!number.isEmpty() && !cards.value(1).isNull())
            m_cards[number].append(
                {cards.value(1).toInt(), cards.value(2).toDate(), cards.value(3).toDate()});
    }
    QSqlQuery fuels = Database::Query(
        db, QStringLiteral("SELECT benzin, benzin_nev FROM benzin ORDER BY benzin"));
    while (fuels.next()) {
        const int fuel = fuels.value(0).toInt();
        m_fuels.append(fuel);
        const QString name = ComparableName(fuels.value(1).toString());
        // Of fuels with the same compared name the one with the lowest id wins, as the rows come
        // ordered by benzin.
        if (!name.isEmpty() && !m_fuelsByName.contains(name))
            m_fuelsByName.insert(name, fuel);
    }
}

int StatementMatcher::vehicleOf(const StatementLine &line, QString *reason) const
{
    QString why;
    const QString plate = PlateKey(line.registration);
    if (!plate.isEmpty()) {
        const QList<int> vehicles = m_vehiclesByPlate.value(plate);
        // Only a single match decides. An unknown or shared plate leaves its reason in why and the
        // card gets its turn.
        if (vehicles.size() == 1)
            return vehicles.first();
        why = vehicles.isEmpty() ? QStringLiteral("ismeretlen rendszám: %1").arg(line.registration)
                                 : QStringLiteral("a(z) %1 rendszám több járműé is").arg(line.registration);
    }
    const QString number = PlateKey(line.cardNumber);
    if (!number.isEmpty()) {
        const QDate day = line.when.date();
        QList<int> vehicles;
        for (const Card &card : m_cards.value(number)) {
            // Both end days count and a missing end is open. Two rows giving the card to the same
            // vehicle count once, so overlapping periods of one vehicle aren't ambiguous.
            if ((!card.from.isValid() || card.from <= day) && (!card.to.isValid() || day <= card.to)
                && !vehicles.contains(card.vehicle))
                vehicles.append(card.vehicle);
        }
        if (vehicles.size() == 1)
            return vehicles.first();
        // The user's choice fills only days without a stored card; it doesn't settle a day on
        // which several vehicles hold the card.
        if (vehicles.isEmpty() && m_assignedCards.contains(number))
            return m_assignedCards.value(number);
        const QString cardWhy = !m_cards.contains(number)
                                    ? QStringLiteral("ismeretlen kártyaszám: %1").arg(line.cardNumber)
                                : vehicles.isEmpty()
                                    ? QStringLiteral("a(z) %1 kártya %2 napon nincs járműhöz rendelve")
                                          .arg(line.cardNumber, FormatDate(day))
                                    : QStringLiteral("a(z) %1 kártya %2 napon több járműhöz is tartozik")
                                          .arg(line.cardNumber, FormatDate(day));
        why = why.isEmpty() ? cardWhy : why + QStringLiteral("; ") + cardWhy;
    }
    if (reason)
        *reason = why.isEmpty() ? QStringLiteral("sem rendszám, sem kártyaszám nincs megadva") : why;
    return 0;
}

int StatementMatcher::fuelOf(const QString &product) const
{
    bool ok = false;
    const int remembered = IniReadText(ProductSection, ProductKey(product), QString()).toInt(&ok);
    // A missing or non-numeric entry, or a fuel id no longer among the loaded ones, falls through
    // to the match by name.
    if (ok && (remembered == NotFuel || m_fuels.contains(remembered)))
        return remembered;
    return m_fuelsByName.value(ComparableName(product), UnknownFuel);
}

void StatementMatcher::assignRegistration(const QString &registration, int vehicle)
{
    const QString plate = PlateKey(registration);
    // This replaces the whole list, so a plate shared by several vehicles is settled by the choice
    // too.
    if (!plate.isEmpty())
        m_vehiclesByPlate.insert(plate, {vehicle});
}

void StatementMatcher::assignCard(const QString &number, int vehicle)
{
    const QString key = PlateKey(number);
    if (!key.isEmpty())
        m_assignedCards.insert(key, vehicle);
}

void StatementMatcher::rememberFuel(const QString &product, int fuel)
{
    IniWriteText(ProductSection, ProductKey(product), QString::number(fuel));
}
