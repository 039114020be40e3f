#include "jobs/DatabaseTransfer.h"

#include "core/Database.h"
#include "core/DbError.h"
#include "Folders.h"
#include "core/JobProgress.h"
#include "NumberFormat.h"
#include "core/Schema.h"
#include "core/SqlDialect.h"
#include "core/Transaction.h"
#include "core/WorkFolder.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <limits>
#include <memory>

namespace {

// Rows read between two steps of the progress bar.
constexpr int ChunkRows = 1000;

const QString NothingWritten = QStringLiteral("A cél adatbázisba nem került semmi, a forrás nem változott.");

QString ConnectionName(const QString &role)
{
    return QStringLiteral("FlottixTransfer") + role + QLatin1Char('-')
        + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A connection of its own, closed and removed when the job ends however it ends.
// Declared before the QSqlDatabase handles that use it, so that it goes after them.
class ScopedConnection
{
public:
    explicit ScopedConnection(const QString &role) : m_name(ConnectionName(role)) {}
    ~ScopedConnection() { Database::Close(m_name); }
    ScopedConnection(const ScopedConnection &) = delete;
    ScopedConnection &operator=(const ScopedConnection &) = delete;
    const QString &name() const { return m_name; }

private:
    QString m_name;
};

// "SELECT <the schema's fields> FROM table ORDER BY <key>", text keys in code point
// order, so that both engines give the rows in the same order.
QString SelectInKeyOrder(const TableDef &def, DbEngine engine)
{
    QStringList fields;
    for (const FieldDef &field : def.fields)
        fields.append(QuoteIdentifier(field.name));
    const QStringList keyFields = def.key.isEmpty() ? def.fieldNames() : def.key;
    QStringList order;
    for (const QString &name : keyFields) {
        const FieldDef *field = def.field(name);
        QString term = QuoteIdentifier(field->name);
        if (IsTextType(field->type))
            term += QStringLiteral(" COLLATE ") + SqlDialect::CodePointCollation(engine);
        order.append(term);
    }
    return QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + QuoteIdentifier(def.name) + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
}

QByteArray CanonicalDouble(double number)
{
    // Negative zero is zero; otherwise the shortest text that reads back as the number.
    if (number == 0.0)
        return QByteArrayLiteral("0");
    return QString::number(number, 'g', QLocale::FloatingPointShortest).toLatin1();
}

// A value in its canonical form: a tag (N null, I integer, F floating point, D date,
// T text) and, unless null, the length and the bytes. A value that does not fit its
// field's type (SQLite keeps what it is given) is compared as its text.
void AppendCanonical(QByteArray &row, const QSqlQuery &query, int column, FieldType type)
{
    if (query.isNull(column)) {
        row.append('N');
        return;
    }
    const QVariant value = query.value(column);
    char tag = 'T';
    QByteArray bytes;
    switch (type) {
    case FieldType::AutoInc:
    case FieldType::Int:
        if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
            || value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::ULongLong) {
            tag = 'I';
            bytes = QByteArray::number(value.toLongLong());
        } else if (value.typeId() == QMetaType::Double) {
            tag = 'F';
            bytes = CanonicalDouble(value.toDouble());
        }
        break;
    case FieldType::Float: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok && value.typeId() != QMetaType::QString) {
            tag = 'F';
            bytes = CanonicalDouble(number);
        }
        break;
    }
    case FieldType::Date: {
        const QDate date = value.typeId() == QMetaType::QDate ? value.toDate()
                                                               : QDate::fromString(value.toString(), Qt::ISODate);
        if (date.isValid()) {
            tag = 'D';
            bytes = date.toString(Qt::ISODate).toLatin1();
        }
        break;
    }
    case FieldType::Char:
    case FieldType::Memo:
        break;
    }
    if (tag == 'T')
        bytes = value.toString().toUtf8();
    row.append(tag);
    row.append(QByteArray::number(bytes.size()));
    row.append(':');
    row.append(bytes);
}

// The value of a column as it is written into the target: NULL stays NULL, an empty
// text stays an empty text, a date goes as yyyy-MM-dd (a DATE column on the server,
// text in an SQLite file).
QVariant ValueToStore(const QSqlQuery &query, int column)
{
    if (query.isNull(column))
        return QVariant();
    const QVariant value = query.value(column);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QStringLiteral("");
    return value;
}

// Reads def of db in key order, calls eachRow for every row and returns the checksum.
TableChecksum ReadInKeyOrder(QSqlDatabase db, const TableDef &def,
                             const std::function<void(const QSqlQuery &)> &eachRow,
                             const std::function<void(int)> &rowsRead)
{
    QSqlQuery query(db);
    // Forward only: the rows stream through (on the server row by row), a table of a
    // million rows is never held at once.
    query.setForwardOnly(true);
    if (!query.exec(SelectInKeyOrder(def, SqlDialect::EngineOf(db))))
        throw DbError::fromSql(query.lastError());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    TableChecksum result;
    int inChunk = 0;
    QByteArray row;
    while (query.next()) {
        row.clear();
        for (int i = 0; i < def.fields.size(); ++i)
            AppendCanonical(row, query, i, def.fields.at(i).type);
        hash.addData(row);
        if (eachRow)
            eachRow(query);
        ++result.rows;
        if (++inChunk == ChunkRows) {
            if (rowsRead)
                rowsRead(inChunk);
            inChunk = 0;
        }
    }
    if (query.lastError().isValid())
        throw DbError::fromSql(query.lastError());
    if (inChunk > 0 && rowsRead)
        rowsRead(inChunk);
    result.sha256 = QString::fromLatin1(hash.result().toHex());
    return result;
}

// "INSERT INTO table (<the schema's fields>) VALUES (?, ...), ..." for rows rows.
QString InsertSql(const TableDef &def, int rows)
{
    QStringList names;
    QStringList marks;
    for (const FieldDef &field : def.fields) {
        names.append(QuoteIdentifier(field.name));
        marks.append(QStringLiteral("?"));
    }
    const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList values;
    for (int i = 0; i < rows; ++i)
        values.append(row);
    return QStringLiteral("INSERT INTO ") + QuoteIdentifier(def.name) + QStringLiteral(" (")
        + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES ") + values.join(QLatin1Char(','));
}

// Values bound by one statement of the copy: the rows go in groups, one round trip to a
// server for each (well below the engines' limits of bound values).
constexpr int ValuesPerInsert = 2000;

// Copies the rows of def from source into the table of target (created already) and
// returns the checksum of what was read.
TableChecksum CopyRows(QSqlDatabase source, QSqlDatabase target, const TableDef &def,
                       const std::function<void(int)> &rowsRead)
{
    const int fields = int(def.fields.size());
    const int groupRows = qMax(1, ValuesPerInsert / fields);
    QVariantList pending;
    pending.reserve(groupRows * fields);
    // The statement of a whole group, prepared when the first group is full; the rows
    // left at the end get one of their own.
    QSqlQuery group(target);
    bool groupPrepared = false;
    const auto insert = [&](QSqlQuery &query, bool prepared) {
        if (!prepared && !query.prepare(InsertSql(def, int(pending.size()) / fields)))
            throw DbError::fromSql(query.lastError());
        for (int i = 0; i < pending.size(); ++i)
            query.bindValue(i, pending.at(i));
        if (!query.exec())
            throw DbError::fromSql(query.lastError());
        pending.clear();
    };
    const auto collect = [&](const QSqlQuery &row) {
        for (int i = 0; i < fields; ++i)
            pending.append(ValueToStore(row, i));
        if (pending.size() == groupRows * fields) {
            insert(group, groupPrepared);
            groupPrepared = true;
        }
    };
    const TableChecksum read = ReadInKeyOrder(source, def, collect, rowsRead);
    if (!pending.isEmpty()) {
        QSqlQuery rest(target);
        insert(rest, false);
    }
    return read;
}

// The source's tables that the schema knows, in the schema's order. A table whose
// fields differ from the schema's (an older version, or fields the program does not
// know) would lose data on the way: refused.
QList<const TableDef *> SourceTables(QSqlDatabase source, const DbLocation &location)
{
    const QStringList stored = Database::TableNames(source);
    QList<const TableDef *> tables;
    for (const TableDef &def : Schema()) {
        if (!stored.contains(def.name, Qt::CaseInsensitive))
            continue;
        const QStringList fields = Database::FieldNames(source, def.name);
        QStringList missing;
        for (const FieldDef &field : def.fields) {
            if (!fields.contains(field.name, Qt::CaseInsensitive))
                missing.append(field.name);
        }
        QStringList unknown;
        for (const QString &field : fields) {
            if (!def.field(field))
                unknown.append(field);
        }
        if (!missing.isEmpty())
            throw AppError(QStringLiteral("A forrás adatbázis „%1” táblájából hiányzik a következő mező: %2\r\n"
                                          "Előbb futtassa a verzióváltást a forrás adatbázison.")
                               .arg(def.name, missing.join(QStringLiteral(", "))));
        if (!unknown.isEmpty())
            throw AppError(QStringLiteral("A forrás adatbázis „%1” táblájában a program számára ismeretlen mező "
                                          "van: %2\r\nEz az adat nem tölthető át.")
                               .arg(def.name, unknown.join(QStringLiteral(", "))));
        tables.append(&def);
    }
    if (tables.isEmpty())
        throw AppError(QStringLiteral("A forrás adatbázisban nincs a programhoz tartozó tábla: ")
                       + location.displayName());
    return tables;
}

qint64 RowCount(QSqlDatabase db, const TableDef &def)
{
    QSqlQuery query = Database::Query(db, QStringLiteral("SELECT COUNT(*) FROM ") + QuoteIdentifier(def.name));
    if (!query.next())
        throw DbError::fromSql(query.lastError());
    return query.value(0).toLongLong();
}

// The target being written: a new SQLite file, built in a temporary folder inside the
// target folder and moved to its place only when complete, or an empty database on a
// server. Whatever is left unfinished is removed when it goes.
class TransferTarget
{
public:
    TransferTarget(const DbLocation &location, const QString &connectionName)
        : m_location(location)
    {
        if (location.engine == DbEngine::PostgreSQL) {
            m_db = Database::Connect(location, connectionName);
            return;
        }
        m_finalPath = Database::FilePath(location.folder);
        if (QFileInfo::exists(m_finalPath))
            throw AppError(QStringLiteral("A cél mappában már van adatbázis fájl:\r\n")
                           + QDir::toNativeSeparators(m_finalPath)
                           + QStringLiteral("\r\nAz áttöltés meglévő adatbázist nem ír felül."));
        if (!QFileInfo(location.folder).isDir()) {
            if (!QDir().mkpath(location.folder))
                throw AppError(QStringLiteral("A mappa nem hozható létre: ")
                               + QDir::toNativeSeparators(location.folder));
            m_createdFolder = true;
            ShareLikeFolder(location.folder);
        }
        // Built beside its final name; what a killed transfer left there goes now.
        m_building = std::make_unique<WorkFolder>(location.folder);
        QFile file(Database::FilePath(m_building->path()));
        if (!file.open(QIODevice::WriteOnly))
            throw AppError(QStringLiteral("A cél mappába nem lehet írni: ")
                           + QDir::toNativeSeparators(location.folder));
        file.close();
        try {
            m_db = Database::Open(m_building->path(), connectionName);
        } catch (const DbError &) {
            removeUnfinished();
            throw;
        }
    }

    ~TransferTarget()
    {
        const QString connectionName = m_db.connectionName();
        m_db = QSqlDatabase();
        if (m_building) {
            // The unfinished file is closed before it goes.
            Database::Close(connectionName);
            removeUnfinished();
        }
    }

    TransferTarget(const TransferTarget &) = delete;
    TransferTarget &operator=(const TransferTarget &) = delete;

    QSqlDatabase db() const { return m_db; }

    // Refuses a server database that already holds tables (within the transaction, so
    // that nothing can come in between).
    void requireEmpty() const
    {
        if (m_location.engine == DbEngine::PostgreSQL && !Database::TableNames(m_db).isEmpty())
            throw AppError(QStringLiteral("A cél adatbázis már tartalmaz táblákat: ") + m_location.displayName()
                           + QStringLiteral("\r\nAz áttöltéshez üres adatbázis kell."));
    }

    // After the commit: the new SQLite file goes to its place.
    void complete()
    {
        if (!m_building)
            return;
        const QString connectionName = m_db.connectionName();
        m_db = QSqlDatabase();
        Database::Close(connectionName);
        if (!QFile::rename(Database::FilePath(m_building->path()), m_finalPath))
            throw AppError(QStringLiteral("Az adatbázis fájl nem hozható létre: ")
                           + QDir::toNativeSeparators(m_finalPath) + QStringLiteral("\r\n") + NothingWritten);
        ShareLikeFolder(m_finalPath);
        m_building.reset();
    }

private:
    void removeUnfinished()
    {
        m_building.reset();
        if (m_createdFolder)
            QDir().rmdir(m_location.folder);
    }

    DbLocation m_location;
    QSqlDatabase m_db;
    QString m_finalPath;
    std::unique_ptr<WorkFolder> m_building;
    bool m_createdFolder = false;
};

void CreateTable(QSqlDatabase db, const TableDef &def)
{
    Database::Exec(db, CreateTableSql(def, SqlDialect::EngineOf(db)));
}

void CreateIndexes(QSqlDatabase db, const TableDef &def)
{
    for (const QString &statement : CreateIndexSql(def, SqlDialect::EngineOf(db)))
        Database::Exec(db, statement);
}

QString ChecksumLine(const TransferredTable &table)
{
    return QStringLiteral("%1: forrás %2 sor (%3), cél %4 sor (%5)")
        .arg(table.table, FormatMasked(table.sourceRows, QLatin1String(IntegerMask)),
             ShortChecksum(table.sourceChecksum), FormatMasked(table.targetRows, QLatin1String(IntegerMask)),
             ShortChecksum(table.targetChecksum));
}

}  // namespace

TableChecksum ChecksumTable(QSqlDatabase db, const TableDef &def, const std::function<void(int)> &rowsRead)
{
    return ReadInKeyOrder(db, def, {}, rowsRead);
}

QString ShortChecksum(const QString &sha256)
{
    return sha256.left(16);
}

QList<TransferredTable> TransferDatabase(const DbLocation &source, const DbLocation &target, JobProgress &progress)
{
    progress.status(QStringLiteral("Áttöltés előkészítése"));
    const ScopedConnection sourceConnection(QStringLiteral("Source"));
    const ScopedConnection targetConnection(QStringLiteral("Target"));

    // The source: read-only, one consistent state from the counts to the last row.
    QSqlDatabase from = Database::Connect(source, sourceConnection.name());
    for (const QString &statement : SqlDialect::ReadOnlySession(source.engine))
        Database::Exec(from, statement);
    Transaction reading(from);
    const QList<const TableDef *> tables = SourceTables(from, source);
    QList<qint64> counts;
    QList<qint64> keyCounters;
    qint64 total = 0;
    for (const TableDef *def : tables) {
        counts.append(RowCount(from, *def));
        keyCounters.append(Database::AutoKeyCounter(from, def->name));
        total += counts.last();
    }

    TransferTarget to(target, targetConnection.name());
    QList<TransferredTable> results;
    {
        QSqlDatabase db = to.db();
        Transaction writing(db, Transaction::Lock::Immediate);
        to.requireEmpty();
        // Every row is read twice: copied, then read back from the target.
        const qint64 steps = qMax<qint64>(1, 2 * total);
        const qint64 unit = steps / std::numeric_limits<int>::max() + 1;
        progress.start(int(steps / unit));
        qint64 pending = 0;
        const auto rowsRead = [&](int rows) {
            pending += rows;
            if (pending >= unit) {
                progress.advance(int(pending / unit));
                pending %= unit;
            }
        };

        for (const QString &statement : SqlDialect::SchemaPrerequisites(target.engine))
            Database::Exec(db, statement);
        for (int i = 0; i < tables.size(); ++i) {
            const TableDef &def = *tables.at(i);
            progress.status(QStringLiteral("Áttöltés: ") + def.name);
            try {
                CreateTable(db, def);
                const TableChecksum read = CopyRows(from, db, def, rowsRead);
                CreateIndexes(db, def);
                // Past the stored keys, and past those the source gave to rows deleted since.
                Database::AdvanceAutoKey(db, def.name);
                Database::AdvanceAutoKey(db, def.name, keyCounters.at(i));
                results.append({def.name, read.rows, 0, read.sha256, QString()});
            } catch (const DbError &e) {
                throw AppError(QStringLiteral("Az áttöltés nem sikerült: a(z) „%1” tábla adatai nem írhatók "
                                              "a cél adatbázisba.\r\n%2\r\n%3")
                                   .arg(def.name, e.message(), NothingWritten));
            }
            if (results.last().sourceRows != counts.at(i))
                throw AppError(QStringLiteral("A(z) „%1” tábla olvasás közben megváltozott.\r\n").arg(def.name)
                               + NothingWritten);
        }

        QStringList unequal;
        for (TransferredTable &result : results) {
            progress.status(QStringLiteral("Ellenőrzés: ") + result.table);
            const TableChecksum written = ChecksumTable(db, *FindTable(result.table), rowsRead);
            result.targetRows = written.rows;
            result.targetChecksum = written.sha256;
            if (!result.equal())
                unequal.append(ChecksumLine(result));
        }
        if (!unequal.isEmpty())
            throw AppError(QStringLiteral("Az áttöltött adatok eltérnek a forrástól:\r\n") + unequal.join(QStringLiteral("\r\n"))
                           + QStringLiteral("\r\n") + NothingWritten);
        writing.commit();
    }
    to.complete();
    reading.commit();
    progress.status(QString());
    QStringList unknown;
    for (const QString &table : Database::TableNames(from)) {
        if (!FindTable(table))
            unknown.append(table);
    }
    if (!unknown.isEmpty())
        progress.info(QStringLiteral("A forrás adatbázis következő tábláit a program nem ismeri, ezek nem kerültek át: ")
                      + unknown.join(QStringLiteral(", ")));
    return results;
}
