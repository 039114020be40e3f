#pragma once

#include <QSqlDatabase>
#include <QStringList>

struct sqlite3;

// Records every statement a connection runs, with its bound values written in, so
// that the sqlite3 command-line shell can run exactly the same statements. Recording
// lasts from construction to stop() or destruction.
class StatementTrace
{
public:
    explicit StatementTrace(QSqlDatabase db);
    ~StatementTrace();
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;

    void stop();
    const QStringList &statements() const { return m_statements; }

    // Writes the statements as a script for the shell, each ending with ";", its
    // result rows going to /dev/null and the time of each statement to stdout. The
    // shell lacks the program's HU_NOCASE collation: a statement naming it runs with
    // NOCASE instead. Returns how many statements named it. Throws DbError when the file cannot be written.
    int writeShellScript(const QString &fileName) const;

private:
    static int Record(unsigned type, void *context, void *statement, void *);

    sqlite3 *m_connection = nullptr;
    QStringList m_statements;
};
