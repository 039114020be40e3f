#include "TestBed.h"

#include "Database.h"
#include "ErrorSink.h"
#include "Globals.h"
#include "PasswordHash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

// Where the test folders go: a memory file system when the machine has one.
QString FolderTemplate()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    const QString parent = memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
    return parent + QStringLiteral("/flottix-test-XXXXXX");
}

}  // namespace

TestBed::TestBed(Start start) : m_dir(FolderTemplate())
{
    SetPasswordHashCheapForTests(true);
    G() = AppState{};
    // The statement files lie in the SQL folder beside the test, as beside the program.
    G().ProgramFolder = QCoreApplication::applicationDirPath();
    G().BaseFolder = m_dir.path();
    G().IniFileName = m_dir.filePath(QStringLiteral("Flottix.ini"));
    SetAppErrorHandler([this](const QString &message) { errors.append(message); });
    if (start == Start::WithDatabase && m_dir.isValid()) {
        G().DatabaseFolder = m_dir.filePath(QStringLiteral("Data"));
        G().BackupFolder = m_dir.filePath(QStringLiteral("Archiv"));
        Database::CreateNew(G().DatabaseFolder);
        Database::Open(G().DatabaseFolder);
    }
}

TestBed::~TestBed()
{
    SetAppErrorHandler(nullptr);
    Database::Close();
    SetPasswordHashCheapForTests(false);
}

QSqlDatabase TestBed::db() const
{
    return Database::Default();
}

void TestBed::clear(const QString &table)
{
    Database::Exec(db(), QStringLiteral("DELETE FROM ") + table);
}

void TestBed::insert(const QString &table, const QVariantMap &values)
{
    QStringList names;
    QStringList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names << it.key();
        params << QLatin1Char(':') + it.key();
    }
    Database::Exec(db(),
                   QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, names.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
                   values);
}

int TestBed::count(const QString &table)
{
    QSqlQuery query = Database::Query(db(), QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return query.next() ? query.value(0).toInt() : -1;
}

QVariant TestBed::valueOf(const QString &table, const QString &field, const QString &keyField, int key)
{
    QSqlQuery query = Database::Query(
        db(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(field, table, keyField),
        {{QStringLiteral("k"), key}});
    return query.next() ? query.value(0) : QVariant();
}

int TestBed::keyOf(const QString &table, const QString &nameField, const QString &name)
{
    QSqlQuery query = Database::Query(
        db(), QStringLiteral("SELECT %1 FROM %1 WHERE %2 = :n").arg(table, nameField),
        {{QStringLiteral("n"), name}});
    return query.next() ? query.value(0).toInt() : -1;
}
