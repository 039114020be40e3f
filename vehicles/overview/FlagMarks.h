#pragma once

#include "overview/FuelFlags.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// A flag marked "Rendben" is stored (fogyaszt_rendben) with who marked it and when,
// and the values of the row it was judged on: it is shown again only when the row
// has changed since.

struct FlagMark
{
    QString user;
    QDateTime when;
    QString fingerprint;
};

// Stores the mark of flag, in place of an earlier one of the same flag. The user name
// is cut to its field's size. Throws DbError.
void MarkFlagFine(QSqlDatabase db, const FuelFlag &flag, const QString &user, const QDateTime &when);

// The stored mark of flag, whether or not its row changed since; none when unmarked.
std::optional<FlagMark> MarkOf(QSqlDatabase db, const FuelFlag &flag);

// The flags still to show: those without a mark, or whose row changed since it was
// marked. Throws DbError.
QList<FuelFlag> UnmarkedFlags(QSqlDatabase db, const QList<FuelFlag> &flags);
