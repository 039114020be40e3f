/*
 * Hooks into SQLite's trace callback to collect the expanded text of statements as they start, and
 * writes them out as a script for the sqlite3 shell. The constructor registers Record with this
 * object as its context, Record appends to m_statements, and stop() unregisters it, so the object
 * must stay at its address while recording.
 */
#include "StatementTrace.h"

#include "core/DbError.h"

#include <QFile>
#include <QSqlDriver>
#include <QTextStream>
#include <QVariant>

#include <sqlite3.h>

namespace {

sqlite3 *Connection(QSqlDatabase db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The type name is checked first because the cast below reads the variant's raw storage as a
    // sqlite3 pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("Not an SQLite connection"));
    return *static_cast<sqlite3 *const *>(handle.constData());
}

const QString ProgramCollation = QStringLiteral("HU_NOCASE");

}  // namespace

StatementTrace::StatementTrace(QSqlDatabase db)
    : m_connection(Connection(db))
{
    sqlite3_trace_v2(m_connection, SQLITE_TRACE_STMT, &StatementTrace::Record, this);
}

StatementTrace::~StatementTrace()
{
    stop();
}

void StatementTrace::stop()
{
    if (m_connection)
        sqlite3_trace_v2(m_connection, 0, nullptr, nullptr);
    // A null connection makes a second call, such as the destructor's after an explicit stop(), do
    // nothing.
    m_connection = nullptr;
}

int StatementTrace::Record(unsigned type, void *context, void *statement, void *)
{
    if (type != SQLITE_TRACE_STMT)
        return 0;
    auto *trace = static_cast<StatementTrace *>(context);
    char *expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
    // SQLite returns null when memory runs out or the expanded text exceeds its length limit; such
    // a statement is left out of the record.
    if (!expanded)
        return 0;
    const QString text = QString::fromUtf8(expanded).trimmed();
    sqlite3_free(expanded);
    // Statements of triggers come as "-- " comments of their own; the outer
    // statement already runs them.
    if (!text.startsWith(QLatin1String("--")))
        trace->m_statements.append(text);
    return 0;
}

int StatementTrace::writeShellScript(const QString &fileName) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw DbError(QStringLiteral("Cannot write ") + fileName);
    QTextStream out(&file);
    out << ".bail on\n.timer on\n.output /dev/null\n";
    int needsCollation = 0;
    for (QString statement : m_statements) {
        if (statement.contains(ProgramCollation, Qt::CaseInsensitive)) {
            ++needsCollation;
            statement.replace(ProgramCollation, QStringLiteral("NOCASE"), Qt::CaseInsensitive);
        }
        // Recorded text may already end in semicolons; they are cut so that exactly one follows.
        while (statement.endsWith(QLatin1Char(';')))
            statement.chop(1);
        out << statement << ";\n";
    }
    return needsCollation;
}
