#pragma once

#include "DbLocation.h"
#include "MessageLog.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

// A fresh program state for one test: the process-wide values reset, a temporary
// base folder with its own INI file, the program folder where the statement files
// were copied (beside the test), and (unless WithoutDatabase) a new database with the
// rows of a new installation opened as the default connection in "<base>/Data", the
// archive folder "<base>/Archiv". Message boxes and reported errors are recorded while
// it lives; on end the default connection is closed and the folder removed.
// The folder lies on a memory file system (/dev/shm) where there is one, so that the
// database's disk syncs cost nothing; the tests of durability use folders of their
// own on disk. Passwords are hashed at a low cost while it lives.
// On PostgreSQL the database is a new one on the test server (FLOTTIX_TEST_PG, as
// scripts/test.sh starts it), empty with WithoutDatabase; it is dropped at the end.
// A bed made without naming its engine takes the test run's engine: PostgreSQL when
// FLOTTIX_TEST_ENGINE is "PostgreSQL" (CTest's "_pg" twin of a test program sets it),
// SQLite otherwise. A PostgreSQL run without a test server ends at start with CTest's
// skip code.
class TestBed
{
public:
    enum class Start { WithDatabase, WithoutDatabase };

    explicit TestBed(Start start = Start::WithDatabase, DbEngine engine = RunEngine());
    ~TestBed();
    TestBed(const TestBed &) = delete;
    TestBed &operator=(const TestBed &) = delete;

    // Why the tests of engine cannot run here; empty when they can. A test of the
    // engine skips with this text.
    static QString Unavailable(DbEngine engine);
    // The engine of this test run (FLOTTIX_TEST_ENGINE).
    static DbEngine RunEngine();
    // The exit code by which CTest counts a test program as skipped.
    static constexpr int SkipExitCode = 77;

    bool isValid() const { return m_dir.isValid() && m_serverError.isEmpty(); }
    // Why the bed is not valid (the test server's error), for the failure message.
    QString problem() const { return m_serverError; }
    QString folder() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // The test's database: the SQLite folder "<base>/Data" or the server's database.
    DbLocation location() const { return m_location; }
    // The test's database as one argument for a program the test starts (the other
    // workstation): the SQLite folder, or "pg:" and libpq's "key=value" words as in
    // FLOTTIX_TEST_PG, never a password (the test server trusts its user).
    QString locationArgument() const;
    // The location that such an argument names.
    static DbLocation LocationOfArgument(const QString &argument);
    QSqlDatabase db() const;

    // Takes the database away from every connection on it, as a lost network share or
    // a server restart does: the SQLite file is moved aside (bringBackDatabase() puts
    // it back), the server's sessions on the test's database are ended.
    bool loseDatabase();
    bool bringBackDatabase();

    // Table helpers; table and field names come from the tests' own constants.
    void clear(const QString &table);
    void insert(const QString &table, const QVariantMap &values);
    int count(const QString &table);
    QVariant valueOf(const QString &table, const QString &field, const QString &keyField, int key);
    // The key of the row whose name field holds name (the key field is named as the table).
    int keyOf(const QString &table, const QString &nameField, const QString &name);

    MessageLog messages;
    QStringList errors;

private:
    void createServerDatabase();
    void dropServerDatabase();

    QTemporaryDir m_dir;
    DbLocation m_location;
    QString m_adminConnection;  // to the server's own database, for CREATE/DROP DATABASE
    QString m_serverError;
};
