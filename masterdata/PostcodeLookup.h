#pragma once

#include <QSqlDatabase>
#include <QString>

// The town of a postcode from the postcode table (irsz): the row whose irsz equals
// the text exactly. Empty when the postcode is empty or not in the table. Database
// failures throw DbError.
QString LookupTown(QSqlDatabase db, const QString &postcode);
