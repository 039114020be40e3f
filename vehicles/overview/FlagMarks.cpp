/*
 * Stores which fuel flags a user has accepted and filters those out of a list of flags. A mark is
 * identified by vehicle, refuelling and kind of flag, and carries the flag's fingerprint from the
 * time of marking. MarkFlagFine() writes it, and UnmarkedFlags() compares it with the present
 * fingerprint, both cutting the text to the field's size in the same way.
 */
#include "overview/FlagMarks.h"

#include "core/Database.h"
#include "core/Schema.h"
#include "core/Transaction.h"

#include <QHash>
#include <QSqlQuery>

namespace {

// Used both to write and to read the time, so a change here makes stored times unreadable.
// Fractions of a second are dropped.
const QString TimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

QString KeyOf(qint64 vehicle, qint64 refuelling, int kind)
{
    // The separators keep different keys apart: vehicle 1 with refuelling 23 and vehicle 12 with
    // refuelling 3 would otherwise both begin "123".
    return QString::number(vehicle) + QLatin1Char('/') + QString::number(refuelling) + QLatin1Char('/')
        + QString::number(kind);
}

QString KeyOf(const FuelFlag &flag)
{
    return KeyOf(flag.vehicle, flag.refuelling, int(flag.kind));
}

// The kind is stored as its enum number, so renumbering the kinds would attach stored marks to
// other flags.
QVariantMap KeyParams(const FuelFlag &flag)
{
    return {{QStringLiteral("j"), flag.vehicle},
            {QStringLiteral("f"), flag.refuelling},
            {QStringLiteral("k"), int(flag.kind)}};
}

// A text cut to the size of its field in the description.
QString Fitted(const QString &field, const QString &text)
{
    return text.left(FindTable(QStringLiteral("fogyaszt_rendben"))->field(field)->size);
}

}  // namespace

void MarkFlagFine(QSqlDatabase db, const FuelFlag &flag, const QString &user, const QDateTime &when)
{
    // One transaction covers both statements, so a failed insert does not cost the flag its
    // earlier mark.
    Transaction transaction(db);
    const QVariantMap key = KeyParams(flag);
    Database::Exec(db, QStringLiteral("DELETE FROM fogyaszt_rendben WHERE jarmu = :j AND fogyaszt = :f AND jelzes = :k"),
                   key);
    QVariantMap values = key;
    values.insert(QStringLiteral("a"), Fitted(QStringLiteral("allapot"), flag.fingerprint));
    values.insert(QStringLiteral("u"), Fitted(QStringLiteral("felhasznalo"), user));
    values.insert(QStringLiteral("t"), when.toString(TimeFormat));
    Database::Exec(db,
                   QStringLiteral("INSERT INTO fogyaszt_rendben (jarmu, fogyaszt, jelzes, allapot, felhasznalo, idopont)"
                                  " VALUES (:j, :f, :k, :a, :u, :t)"),
                   values);
    transaction.commit();
}

std::optional<FlagMark> MarkOf(QSqlDatabase db, const FuelFlag &flag)
{
    QSqlQuery query = Database::Query(db,
                                      QStringLiteral("SELECT felhasznalo, idopont, allapot FROM fogyaszt_rendben"
                                                     " WHERE jarmu = :j AND fogyaszt = :f AND jelzes = :k"),
                                      KeyParams(flag));
    if (!query.next())
        return std::nullopt;
    return FlagMark{query.value(0).toString(), QDateTime::fromString(query.value(1).toString(), TimeFormat),
                    query.value(2).toString()};
}

QList<FuelFlag> UnmarkedFlags(QSqlDatabase db, const QList<FuelFlag> &flags)
{
    QHash<QString, QString> marks;
    // The marks are read once into a hash instead of running a query for each flag.
    QSqlQuery query = Database::Query(db, QStringLiteral("SELECT jarmu, fogyaszt, jelzes, allapot FROM fogyaszt_rendben"),
                                      {}, Database::QueryRows::Forward);
    while (query.next()) {
        marks.insert(KeyOf(query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toInt()),
                     query.value(3).toString());
    }
    QList<FuelFlag> shown;
    for (const FuelFlag &flag : flags) {
        const auto mark = marks.constFind(KeyOf(flag));
        // The stored fingerprint was cut when written, so the present one is cut too; otherwise a
        // longer text would differ from its own mark each time.
        if (mark == marks.constEnd() || *mark != Fitted(QStringLiteral("allapot"), flag.fingerprint))
            shown.append(flag);
    }
    return shown;
}
