#pragma once

#include "DbLocation.h"

#include <QString>

// A database of its own on the server of a live PostgreSQL database, where the dump of
// an archive is restored, checked and brought up to date before anything of the live
// database changes. It is made empty (from template0) under a name of the program's
// own, "flottix_ellenorzes_<number of the live database>_<random>", and dropped with
// the object. While it lives, the object holds a lock of the live database on a
// connection of its own: a second restore of the same database meanwhile ends at once
// as busy, and the next restore drops what a killed one left (a killed process's
// connection, and so its lock, ends with it). Making it needs the right to create
// databases (CREATEDB).
class ScratchDatabase
{
public:
    // Throws AppError when the login may not create a database or the server refuses
    // to make it, DbError (Busy) while another restore of live runs; the live database
    // is not touched.
    explicit ScratchDatabase(const DbLocation &live);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase &) = delete;
    ScratchDatabase &operator=(const ScratchDatabase &) = delete;

    // The scratch database, on the server and with the login of the live one.
    DbLocation location() const { return m_location; }

    // Drops the scratch databases of live that no running restore holds (what a killed
    // restore left); nothing while a restore of live runs.
    static void RemoveLeftovers(const DbLocation &live);
    // The names of the scratch databases of live that are on the server.
    static QStringList Existing(const DbLocation &live);

private:
    // Drops the scratch database (when it was made) and ends the lock.
    void drop();

    QString m_connection;  // to the live database, holding the lock
    DbLocation m_location;
};
