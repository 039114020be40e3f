#pragma once

#include "GridSearchKeys.h"  // SearchStartChar

#include <QChar>
#include <QList>
#include <QString>

class DbTable;

// What a master-data browser computes, callable without a window.

// The row the live search moves to: the first row whose field starts with text
// (case-insensitive, Hungarian letters included); row 0 for an empty text; -1 when
// nothing matches (the cursor stays). A numeric field takes the text as a number of
// its type (a comma is accepted as decimal separator) and matches it exactly; a text
// that is not such a number throws AppError "Invalid input value: '<text>' is not a
// valid number".
int FindSearchRow(DbTable &table, const QString &field, const QString &text);
