#include "FuzzInput.h"
#include "SqlScript.h"
#include "SqlText.h"
#include "TextUtils.h"

#include <sqlite3.h>

#include <QStringList>

#include <cstring>

// The routines that put typed text into SQL, and the console's cutting of a script
// into statements. SQLite itself judges the results. The first byte picks the routine
// and how the rest is read: '0' to '3' as UTF-8, '4' to '7' the same routines over
// UTF-16 (any units, lone surrogates too):
//   '0' SqlQuoteEscaped        '1' BuildSearchFilter (the second byte sets withAnd)
//   '2' ReplaceOrderBy and ReplaceWhere over the lines
//   '3' SplitSqlScript, IsQueryText, StatementKeyword

namespace {

enum Routine { Quote, Search, Replace, Script, RoutineCount };

sqlite3 *Db()
{
    static sqlite3 *db = [] {
        sqlite3 *opened = nullptr;
        FUZZ_REQUIRE(sqlite3_open(":memory:", &opened) == SQLITE_OK);
        return opened;
    }();
    return db;
}

// The statement prepared alone: it must be one whole statement with nothing after it.
sqlite3_stmt *Prepare(const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    const void *tail = nullptr;
    const int result = sqlite3_prepare16_v2(Db(), sql.utf16(), int(sql.size() * 2), &statement, &tail);
    FUZZ_REQUIRE(result == SQLITE_OK && statement != nullptr);
    FUZZ_REQUIRE(static_cast<const ushort *>(tail) == sql.utf16() + sql.size());
    return statement;
}

// The text without NUL characters and unpaired surrogates.
QString WithoutUnsafe(const QString &text)
{
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept += c;
            kept += text.at(++i);
        } else if (!c.isNull() && !c.isSurrogate()) {
            kept += c;
        }
    }
    return kept;
}

// Whatever the text, the literal is one value, and SQLite reads it as the escaped text.
void CheckQuote(const QString &text)
{
    const QString literal = SqlQuoteEscaped(text);
    sqlite3_stmt *statement = Prepare(QStringLiteral("SELECT ") + literal);
    FUZZ_REQUIRE(sqlite3_column_count(statement) == 1);
    FUZZ_REQUIRE(sqlite3_step(statement) == SQLITE_ROW);
    const void *value = sqlite3_column_text16(statement, 0);
    const int bytes = sqlite3_column_bytes16(statement, 0);
    // SQLite reads the noncharacters U+FFFE and U+FFFF as the replacement character.
    QString expected = EscapeText(WithoutUnsafe(text));
    expected.replace(QChar(0xFFFE), QChar::ReplacementCharacter).replace(QChar(0xFFFF), QChar::ReplacementCharacter);
    FUZZ_REQUIRE(QString(reinterpret_cast<const QChar *>(value), bytes / 2) == expected);
    sqlite3_finalize(statement);
}

// The condition stays a condition; a row holding the searched text itself is found
// when nothing in it was escaped on the way.
void CheckSearch(bool withAnd, const QString &text)
{
    const QString condition = BuildSearchFilter(QStringLiteral("rendszam; megjegyzes"), text, withAnd);
    if (condition.isEmpty())
        return;
    FUZZ_REQUIRE(condition.startsWith(withAnd ? QStringLiteral(" AND (") : QStringLiteral("(")));
    // The row is the searched text itself, bound: the one parameter there is.
    sqlite3_stmt *count = Prepare(QStringLiteral("SELECT count(*) FROM (SELECT 'x' AS rendszam, ? AS megjegyzes) WHERE ")
                                  + (withAnd ? QStringLiteral("1") : QString()) + condition);
    FUZZ_REQUIRE(sqlite3_bind_parameter_count(count) == 1);
    sqlite3_bind_text16(count, 1, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
    FUZZ_REQUIRE(sqlite3_step(count) == SQLITE_ROW);
    const int found = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    // (SQLite takes a byte-order mark that begins bound UTF-16 text for one and drops it.)
    const bool markFirst = text.startsWith(QChar(0xFEFF)) || text.startsWith(QChar(0xFFFE));
    if (WithoutUnsafe(text) == text && EscapeText(text) == text && !markFirst)
        FUZZ_REQUIRE(found == 1);
}

void CheckReplace(const QString &text)
{
    const QStringList lines = text.split(u'\n');
    QStringList ordered = lines;
    const QString byOrder = ReplaceOrderBy(ordered, QStringLiteral("rendszam"), true);
    FUZZ_REQUIRE(ordered.size() == lines.size() && byOrder == ordered.join(u'\n'));
    int changed = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        changed += ordered.at(i) != lines.at(i) ? 1 : 0;
    FUZZ_REQUIRE(changed <= 1);
    QStringList filtered = lines;
    const QString byWhere = ReplaceWhere(filtered, QStringLiteral("rendszam = 'ABC-123'"), false);
    FUZZ_REQUIRE(filtered.size() == lines.size() && byWhere == filtered.join(u'\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (filtered.at(i) != lines.at(i))
            FUZZ_REQUIRE(filtered.at(i) == QStringLiteral("WHERE rendszam = 'ABC-123'"));
    }
}

bool IsComplete(const QString &text)
{
    return sqlite3_complete16(text.utf16()) != 0;
}

// Every statement is one SQLite takes as complete, and they come in the order of the
// text. (A trigger's body holds semicolons SQLite does not end at; a NUL character
// ends a text for SQLite, SQLite pairs an unpaired surrogate with whatever unit
// follows it, and it reads a leading byte-order mark as one (U+FFFE swaps the bytes of
// the rest): such texts are left out of that comparison.)
void CheckScript(const QString &text)
{
    const SqlScript script = SplitSqlScript(text);
    const bool markFirst = text.startsWith(QChar(0xFEFF)) || text.startsWith(QChar(0xFFFE));
    const bool comparable = WithoutUnsafe(text) == text && !markFirst
                            && !text.contains(QStringLiteral("trigger"), Qt::CaseInsensitive);
    qsizetype from = 0;
    for (const QString &statement : script.statements) {
        FUZZ_REQUIRE(statement.endsWith(u';'));
        const qsizetype at = text.indexOf(statement, from);
        FUZZ_REQUIRE(at >= from);
        from = at + statement.size();
        if (comparable)
            FUZZ_REQUIRE(IsComplete(statement));
        (void)StatementKeyword(statement);
    }
    FUZZ_REQUIRE(text.endsWith(script.rest));
    if (comparable)
        FUZZ_REQUIRE(!IsComplete(script.rest));
    if (IsQueryText(text))
        FUZZ_REQUIRE(StatementKeyword(text).startsWith(QStringLiteral("SELECT")));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int routine = data[0] % RoutineCount;
    const bool utf16 = (data[0] / RoutineCount) % 2 == 1;
    ++data;
    --size;
    bool withAnd = false;
    if (routine == Search && size > 0) {
        withAnd = data[0] & 1;
        ++data;
        --size;
    }
    QString text;
    if (utf16) {
        text.resize(qsizetype(size / 2));
        std::memcpy(text.data(), data, size / 2 * 2);
    } else {
        text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    }
    switch (routine) {
    case Quote:
        CheckQuote(text);
        break;
    case Search:
        CheckSearch(withAnd, text);
        break;
    case Replace:
        CheckReplace(text);
        break;
    default:
        CheckScript(text);
        break;
    }
    return 0;
}
