#pragma once

#include <QString>
#include <QStringList>

// A script of SQL statements cut at the semicolons that end them.
struct SqlScript
{
    // Each statement with its closing ";", in order; statements holding nothing but
    // blanks and comments are left out.
    QStringList statements;
    // What follows the last ";" (a statement without its ";" is not run).
    QString rest;
};

// Cuts text at every ";" that stands outside quoted text ('...', "...", `...`,
// [...]) and outside comments (-- to the end of the line, /* ... */).
SqlScript SplitSqlScript(const QString &text);

// Whether a statement holds more than blanks, comments and its ";" (the rest of a
// script that holds code is a statement left without its ";").
bool HoldsCode(const QString &statement);

// Whether the text, blanks and comments before it skipped, starts with SELECT in any
// case: such a text is run as one query whose result is shown.
bool IsQueryText(const QString &text);

// The first word of a statement in upper case, after leading blanks and comments
// ("UPDATE" for "  -- note\n update ..."); empty when it has none.
QString StatementKeyword(const QString &statement);

// The words of a statement that begins or ends a transaction on either engine
// (BEGIN, START TRANSACTION, COMMIT, END, ROLLBACK, ABORT, PREPARE TRANSACTION), as the
// refusal names them; empty for any other statement.
QString TransactionControl(const QString &statement);
