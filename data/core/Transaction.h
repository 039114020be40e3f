#pragma once

#include <QSqlDatabase>

// Statements that belong together: begun on construction, rolled back on
// destruction unless commit() was called. commit() throws DbError on failure.
// An immediate transaction takes the write lock at once where the engine has one
// (SQLite), so a database that another connection is writing is found busy
// (DbError::Kind::Busy) before anything changes. A connection holds one
// transaction at a time: a second one throws DbError (PostgreSQL would only warn
// and let the inner commit end the outer transaction).
class Transaction
{
public:
    enum class Lock { Deferred, Immediate };
    explicit Transaction(QSqlDatabase db, Lock lock = Lock::Deferred);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

    // Whether db is inside a transaction begun by anyone (a Transaction or a
    // statement of its own): statements run now belong to that one.
    static bool Active(QSqlDatabase db);

private:
    void end();

    QSqlDatabase m_db;
    bool m_done = false;
};
