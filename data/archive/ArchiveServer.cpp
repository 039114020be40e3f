#include "archive/ArchiveServer.h"

#include "AppError.h"
#include "core/Database.h"
#include "core/Schema.h"
#include "core/SqlDialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace {

// How long the programs wait for a lock that another connection holds, in
// milliseconds: as long as a save of the program waits on SQLite.
constexpr int LockWaitMs = 5000;

// What the server tells before a job.
struct ServerFacts
{
    int major = 0;
    int tables = 0;
};

ServerFacts ReadServer(const DbLocation &location)
{
    const QString name = QStringLiteral("FlottixArchiveServer-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    ServerFacts facts;
    try {
        QSqlDatabase db = Database::Connect(location, name);
        {
            QSqlQuery version = Database::Query(db, SqlDialect::ServerVersion(location.engine));
            if (version.next())
                facts.major = version.value(0).toInt() / 10000;
        }
        facts.tables = int(Database::TableNames(db).size());
    } catch (const DbError &) {
        Database::Close(name);
        throw;
    }
    Database::Close(name);
    return facts;
}

// A value of a libpq connection string, quoted: whatever it holds, it stays one value
// (a database name with "=" is never read as further options).
QString ConnectionValue(const QString &value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

QStringList ConnectionArguments(const DbLocation &location)
{
    // Never a prompt for a password on a terminal that nobody watches.
    QStringList arguments = {QStringLiteral("--no-password"), QStringLiteral("--host"), location.host,
                             QStringLiteral("--port"), QString::number(location.port)};
    if (!location.user.isEmpty())
        arguments << QStringLiteral("--username") << location.user;
    arguments << QStringLiteral("--dbname") << QStringLiteral("dbname=") + ConnectionValue(location.database);
    return arguments;
}

// A password typed for this run reaches the client programs through a password file
// of libpq's format in a folder that only this user can open, on a memory file system
// where there is one; it is removed when the program ends. Never on a command line or
// in the environment. Without a typed password there is no file: libpq reads the
// user's own ~/.pgpass.
class PasswordFile
{
public:
    explicit PasswordFile(const DbLocation &location)
    {
        if (location.password.isEmpty())
            return;
        const QFileInfo memory(QStringLiteral("/dev/shm"));
        const QString parent = memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
        m_folder = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/flottix-XXXXXX"));
        QFile file(m_folder->filePath(QStringLiteral("pgpass")));
        // Owner only before anything is written: libpq ignores a file that others can read.
        if (!m_folder->isValid() || !file.open(QIODevice::WriteOnly)
            || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
            throw AppError(QStringLiteral("Az ideiglenes jelszófájl nem hozható létre."));
        // Any server, port, database and user: the file serves this one run.
        QString password = location.password;
        password.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        password.replace(QLatin1Char(':'), QStringLiteral("\\:"));
        const QByteArray line = QStringLiteral("*:*:*:*:%1\n").arg(password).toUtf8();
        if (file.write(line) != line.size() || !file.flush())
            throw AppError(QStringLiteral("Az ideiglenes jelszófájl nem hozható létre."));
        m_path = file.fileName();
    }
    ~PasswordFile()
    {
        // Overwritten before it goes.
        if (!m_path.isEmpty()) {
            QFile file(m_path);
            if (file.open(QIODevice::ReadWrite))
                file.write(QByteArray(file.size(), '\0'));
        }
    }
    PasswordFile(const PasswordFile &) = delete;
    PasswordFile &operator=(const PasswordFile &) = delete;
    // Empty when there is no typed password.
    QString path() const { return m_path; }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;
};

QProcessEnvironment ClientEnvironment(const DbLocation &location, const PasswordFile &passwordFile)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The programs' own messages in the language this program reads them in.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    environment.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("Flottix"));
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    // A lock held elsewhere is waited for briefly, then the work fails as a whole.
    const QString options = environment.value(QStringLiteral("PGOPTIONS"));
    environment.insert(QStringLiteral("PGOPTIONS"),
                       (options.isEmpty() ? QString() : options + QLatin1Char(' '))
                           + QStringLiteral("-c lock_timeout=%1 -c client_min_messages=warning").arg(LockWaitMs));
    if (!location.sslMode.isEmpty())
        environment.insert(QStringLiteral("PGSSLMODE"), location.sslMode);
    if (!passwordFile.path().isEmpty())
        environment.insert(QStringLiteral("PGPASSFILE"), passwordFile.path());
    return environment;
}

struct Finished
{
    bool ok = false;
    QString errors;  // the program's error output
};

// Runs a client program to its end; each line of its error output goes to errorLine
// as it comes.
Finished RunClient(const QString &program, const QStringList &arguments, const DbLocation &location,
                   const std::function<void(const QString &)> &errorLine = {})
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    const PasswordFile passwordFile(location);
    process.setProcessEnvironment(ClientEnvironment(location, passwordFile));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setReadChannel(QProcess::StandardError);
    process.start();
    if (!process.waitForStarted(-1))
        throw AppError(QStringLiteral("A(z) %1 program nem indítható: %2")
                           .arg(QFileInfo(program).fileName(), process.errorString()));

    QByteArray errors;
    QByteArray pending;
    const auto take = [&] {
        const QByteArray chunk = process.readAllStandardError();
        errors += chunk;
        pending += chunk;
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            if (errorLine)
                errorLine(QString::fromUtf8(pending.left(end)));
            pending.remove(0, end + 1);
        }
    };
    while (process.waitForReadyRead(-1))
        take();
    process.waitForFinished(-1);
    take();

    Finished result;
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    result.errors = QString::fromUtf8(errors);
    if (process.exitStatus() != QProcess::NormalExit)
        result.errors += QStringLiteral("\n") + process.errorString();
    return result;
}

// The lines of a program's error output that tell what went wrong (not its progress
// reports), at most a few.
QString ErrorLines(const QString &errors)
{
    static const QRegularExpression telling(QStringLiteral("(error|fatal|detail|hint|ERROR|FATAL|DETAIL|HINT):"));
    QStringList lines;
    for (const QString &line : errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.contains(telling))
            lines.append(line.trimmed());
    }
    if (lines.isEmpty())
        lines = errors.trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.mid(0, 6).join(QStringLiteral("\r\n"));
}

// Whether the list of a dump's contents (pg_restore --list) names table.
bool ListsTable(const QString &listPath, const QString &table)
{
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // "215; 1259 16390 TABLE public jarmu flottix"
    const QRegularExpression entry(QStringLiteral("^\\d+; \\d+ \\d+ TABLE \\S+ %1 ")
                                       .arg(QRegularExpression::escape(table)));
    while (!file.atEnd()) {
        if (entry.match(QString::fromUtf8(file.readLine())).hasMatch())
            return true;
    }
    return false;
}

// Writes the list of the dump's contents without what runs code or hides a table
// (functions, triggers, views, rules, policies, extensions and the like): only tables,
// their rows, sequences, defaults, constraints, indexes and collations are restored.
void WriteDataOnlyList(const QString &listPath, const QString &keptPath)
{
    QFile list(listPath);
    QFile kept(keptPath);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)
        || !kept.open(QIODevice::WriteOnly | QIODevice::Text))
        throw AppError(QStringLiteral("Az archívum tartalomjegyzéke nem írható: ")
                       + QDir::toNativeSeparators(keptPath));
    // "215; 1259 16390 TABLE public jarmu flottix"; comment lines start with ";".
    static const QRegularExpression allowed(
        QStringLiteral("^\\d+; \\d+ \\d+ (TABLE DATA|TABLE|SEQUENCE SET|SEQUENCE OWNED BY|SEQUENCE|DEFAULT|"
                       "CONSTRAINT|FK CONSTRAINT|INDEX|COLLATION) "));
    while (!list.atEnd()) {
        const QByteArray line = list.readLine();
        if (line.startsWith(';') || allowed.match(QString::fromUtf8(line)).hasMatch())
            kept.write(line);
    }
    if (!kept.flush())
        throw AppError(QStringLiteral("Az archívum tartalomjegyzéke nem írható: ")
                       + QDir::toNativeSeparators(keptPath));
}

QString DamagedDump(const QString &errors)
{
    return QStringLiteral("Az archívumban lévő adatbázis sérült: ") + ErrorLines(errors);
}

// Reads the list of the dump's contents with program (pg_restore), refuses a dump
// without the vehicle table, and writes beside workPath the list of what is restored
// of it; returns that list's path.
QString KeptList(const QString &program, const DbLocation &location, const QString &dumpPath,
                 const QString &workPath)
{
    const QString listPath = workPath + QStringLiteral(".list");
    const Finished list = RunClient(
        program, {QStringLiteral("--list"), QStringLiteral("--file"), listPath, dumpPath}, location);
    if (!list.ok)
        throw AppError(DamagedDump(list.errors));
    if (!ListsTable(listPath, QStringLiteral("jarmu")))
        throw AppError(QStringLiteral("Az archívumban lévő állomány nem Flottix adatbázis."));
    const QString keptPath = workPath + QStringLiteral(".kept");
    WriteDataOnlyList(listPath, keptPath);
    return keptPath;
}

}  // namespace

namespace ServerArchive {

QString FindClientProgram(const QString &name, int serverMajor, const QStringList &roots)
{
    QString found;
    int foundMajor = 0;
    for (const QString &root : roots) {
        const QDir dir(root);
        for (const QString &version : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const int major = version.toInt(&number);
            if (!number || major < serverMajor)
                continue;
            const QFileInfo program(dir.filePath(version + QStringLiteral("/bin/") + name));
            if (!program.isFile() || !program.isExecutable())
                continue;
            // The server's own version first, else the newest.
            if (found.isEmpty() || major == serverMajor || (foundMajor != serverMajor && major > foundMajor)) {
                found = program.filePath();
                foundMajor = major;
            }
        }
    }
    if (!found.isEmpty())
        return found;
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    throw AppError(QStringLiteral("A(z) %1 program nem található. Telepítse a postgresql-client-%2 csomagot "
                                  "(a kiszolgáló változatáét).")
                       .arg(name)
                       .arg(serverMajor));
}

void Dump(const DbLocation &location, const QString &dumpPath, const std::function<void(double)> &progress)
{
    const ServerFacts server = ReadServer(location);
    const QString program = FindClientProgram(QStringLiteral("pg_dump"), server.major);
    // Not compressed: the archive's deflate packs it once.
    QStringList arguments = {QStringLiteral("--format=custom"), QStringLiteral("--compress=0"),
                             QStringLiteral("--lock-wait-timeout=%1").arg(LockWaitMs), QStringLiteral("--verbose"),
                             QStringLiteral("--file"), dumpPath};
    arguments += ConnectionArguments(location);
    int dumped = 0;
    const Finished run = RunClient(program, arguments, location, [&](const QString &line) {
        if (progress && line.contains(QLatin1String("dumping contents of table")))
            progress(double(++dumped) / qMax(1, server.tables));
    });
    if (!run.ok) {
        // The lock that pg_dump takes on each table first was not given in time.
        if (run.errors.contains(QLatin1String("Query was: LOCK TABLE")))
            throw DbError(DbError::busyMessage(), DbError::Kind::Busy);
        throw AppError(QStringLiteral("Az adatbázis mentése nem sikerült (pg_dump):\r\n") + ErrorLines(run.errors));
    }
}

void RestoreInto(const DbLocation &scratch, const QString &dumpPath, const QString &workPath)
{
    const QString program = FindClientProgram(QStringLiteral("pg_restore"), ReadServer(scratch).major);
    const QString keptPath = KeptList(program, scratch, dumpPath, workPath);
    // The objects get the restoring user as their owner: the one who archived may be
    // another workstation's user. Every row is read: a damaged dump is found here.
    QStringList arguments = {QStringLiteral("--no-owner"),
                             QStringLiteral("--exit-on-error"),
                             QStringLiteral("--single-transaction"),
                             QStringLiteral("--use-list"),
                             keptPath,
                             dumpPath};
    arguments += ConnectionArguments(scratch);
    const Finished restore = RunClient(program, arguments, scratch);
    if (!restore.ok)
        throw AppError(DamagedDump(restore.errors));
}

void PrepareRestore(const DbLocation &location, const QString &dumpPath, const QString &scriptPath)
{
    const QString program = FindClientProgram(QStringLiteral("pg_restore"), ReadServer(location).major);
    const QString keptPath = KeptList(program, location, dumpPath, scriptPath);
    // Owned by the restoring user, as in RestoreInto.
    const Finished script = RunClient(program,
                                      {QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                                       QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"),
                                       QStringLiteral("--use-list"), keptPath, QStringLiteral("--file"),
                                       scriptPath, dumpPath},
                                      location);
    if (!script.ok)
        throw AppError(DamagedDump(script.errors));
}

void ApplyRestore(const DbLocation &location, const QString &scriptPath)
{
    const QString program = FindClientProgram(QStringLiteral("psql"), ReadServer(location).major);
    // The tables that the archive lacks (made by a later upgrade, or on first use) go
    // too: the database becomes the archived one, not a mixture. Dropping them first
    // takes every table's lock under the lock time-out.
    QStringList tables;
    for (const TableDef &def : Schema())
        tables.append(QuoteIdentifier(def.name));
    QStringList arguments = {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"),
                             QStringLiteral("--single-transaction"), QStringLiteral("--set=ON_ERROR_STOP=1"),
                             QStringLiteral("--set=VERBOSITY=verbose"), QStringLiteral("--command"),
                             QStringLiteral("DROP TABLE IF EXISTS ") + tables.join(QStringLiteral(", ")),
                             QStringLiteral("--file"), scriptPath};
    arguments += ConnectionArguments(location);
    const Finished run = RunClient(program, arguments, location);
    if (run.ok)
        return;
    // "ERROR:  55P03: canceling statement due to lock timeout"
    static const QRegularExpression state(QStringLiteral("ERROR:\\s+([0-9A-Z]{5}):"));
    if (state.match(run.errors).captured(1) == QLatin1String("55P03"))
        throw DbError(DbError::busyMessage(), DbError::Kind::Busy);
    throw AppError(QStringLiteral("Az archívum visszatöltése nem sikerült, az adatbázis a korábbi maradt:\r\n")
                   + ErrorLines(run.errors));
}

}  // namespace ServerArchive
