#pragma once

#include <QSqlDatabase>

// The time a PostgreSQL server spent planning and running the statements it received
// between construction and milliseconds(), every connection counted: the server's
// side of a step, without the client and the socket. Needs the pg_stat_statements
// module loaded by the server (shared_preload_libraries, track_planning on); the
// extension is created in the database when missing. Throws DbError.
class ServerStatementTime
{
public:
    explicit ServerStatementTime(QSqlDatabase db);

    double milliseconds() const;
    // How many statements the server ran meanwhile.
    qint64 statements() const;

private:
    QSqlDatabase m_db;
};
