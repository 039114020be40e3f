#pragma once

#include <QSqlDatabase>

// Statements that belong together: begun on construction, rolled back on
// destruction unless commit() was called. commit() throws DbError on failure.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    QSqlDatabase m_db;
    bool m_done = false;
};
