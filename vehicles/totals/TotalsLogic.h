#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The cost table tmpossz, rebuilt for every vehicle from the statement files
// "ossz01.sql" … "ossz16.sql".

// The folder of the statement files: ProgramFolder + "/SQL", the folder installed
// with the program (the build copies them next to the executables).
QString TotalsSqlFolder();

// Empties tmpossz and appends the rows of every statement file, in the fixed order,
// with the current-year files run for 1 January .. 31 December of year and the
// all-time files for 1977-01-01 .. 2100-12-31. All or nothing: a missing file, a
// statement error or a period file that lacks :d1 or :d2 throws DbError and leaves
// tmpossz as it was.
void RebuildTotals(QSqlDatabase db, int year, const QString &folder = TotalsSqlFolder());
