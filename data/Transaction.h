#pragma once

#include <QSqlDatabase>

// Statements that belong together: begun on construction, rolled back on
// destruction unless commit() was called. commit() throws DbError on failure.
// An immediate transaction takes the write lock at once, so a database that another
// connection is writing is found busy (DbError::Kind::Busy) before anything changes.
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
    QSqlDatabase m_db;
    bool m_done = false;
};
