#pragma once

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
class TestBed
{
public:
    enum class Start { WithDatabase, WithoutDatabase };

    explicit TestBed(Start start = Start::WithDatabase);
    ~TestBed();
    TestBed(const TestBed &) = delete;
    TestBed &operator=(const TestBed &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString folder() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QSqlDatabase db() const;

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
    QTemporaryDir m_dir;
};
