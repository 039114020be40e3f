#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// SQL-text routines. Text values are quoted in single quotes, doubled inside.

// NullToStr, EscapeText, then single-quoted with inner quotes doubled. Lone UTF-16
// surrogates and NUL characters are left out: they could end the literal early.
QString SqlQuoteEscaped(const QVariant &value);

// A condition in which every word (token positions 1..6 of the text split at blanks;
// commas and semicolons count as blanks) matches at least one of the ';'-separated
// fields (at most 15) with LIKE '%word%'. Empty when the text has no such word.
// With withAnd the condition is preceded by " AND ". likeOperator is the engine's
// word for a LIKE that ignores case (PostgreSQL's plain LIKE does not).
QString BuildSearchFilter(const QString &fields, const QString &searchText, bool withAnd,
                          const QString &likeOperator = QStringLiteral("LIKE"));

// Replaces the first line whose upper-cased text starts with "ORDER" (at its very
// first character) by "ORDER BY field;" (field in double quotes when quote is set).
// Changes sqlLines in place and returns the whole text joined with "\n".
QString ReplaceOrderBy(QStringList &sqlLines, const QString &field, bool quote);

// Replaces lines whose trimmed, upper-cased text starts with "WHERE" by
// "WHERE " + condition; only the first such line when firstOnly is set.
QString ReplaceWhere(QStringList &sqlLines, const QString &condition, bool firstOnly);
