#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

struct StatementLine;

// Finds the vehicle and the fuel of fuel-card statement lines. A vehicle is found by
// its registration (case, blanks and hyphens ignored), else by a card number of the
// fuel cards (tankolokartya) given to it on the line's day; a product by the fuel
// the user chose for it before (remembered in the INI file), else by a fuel of the
// same name. The vehicles, cards and fuels are read once, when the matcher is made.
class StatementMatcher
{
public:
    // fuelOf: the product is no fuel (a car wash, the shop), or is not known.
    static constexpr int NotFuel = 0;
    static constexpr int UnknownFuel = -1;

    explicit StatementMatcher(QSqlDatabase db);

    // The vehicle (jarmu) of the line, 0 when none is found; reason then says why.
    int vehicleOf(const StatementLine &line, QString *reason = nullptr) const;
    // The fuel (benzin) of a product, NotFuel or UnknownFuel.
    int fuelOf(const QString &product) const;
    // The user's choice of a vehicle for a registration the fleet does not know, for
    // the lines of this statement (not stored).
    void assignRegistration(const QString &registration, int vehicle);
    // The same for a card number, on the days that no card stored for it covers: a card
    // handed over to another vehicle keeps its earlier days.
    void assignCard(const QString &number, int vehicle);
    // Remembers the user's choice for a product: a fuel or NotFuel.
    void rememberFuel(const QString &product, int fuel);

    // A registration or card number as they are compared: upper case, without blanks
    // and hyphens.
    static QString PlateKey(const QString &text);

private:
    struct Card
    {
        int vehicle = 0;
        QDate from;
        QDate to;
    };

    QHash<QString, QList<int>> m_vehiclesByPlate;
    QHash<QString, QList<Card>> m_cards;
    QHash<QString, int> m_assignedCards;
    QHash<QString, int> m_fuelsByName;
    QList<int> m_fuels;
};
