/*
 * Replaces the contents of the database with the rows of a folder of Paradox tables.
 * RunParadoxImport checks both folders, lists the matching files, opens the job's connection and,
 * unless the database equals a freshly made one, asks and saves an archive. Then, inside one
 * transaction, it walks the schema, clears each table that has a file and streams the file's
 * records through Converted into a prepared insert. A bad value climbs from ValueError through
 * ParadoxError to AppError, gaining the record, the field and the file on its way, and passes the
 * commit by.
 */
#include "ParadoxImport.h"

#include "Archive.h"
#include "Database.h"
#include "DbError.h"
#include "JobDatabase.h"
#include "JobProgress.h"
#include "ParadoxError.h"
#include "ParadoxTable.h"
#include "PasswordHash.h"
#include "Schema.h"
#include "SeedData.h"
#include "Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cmath>

namespace {

// The tables older versions lack: when the folder has none of them, the table is left
// as the version upgrade creates it (vehicle types with their three rows).
const QStringList UpgradeTables = {
    QStringLiteral("huk"),       QStringLiteral("utnyilv"), QStringLiteral("jarmutip"), QStringLiteral("autopalya"),
    QStringLiteral("egyeb"),     QStringLiteral("irsz"),    QStringLiteral("ugyfel"),   QStringLiteral("tmpossz"),
};
const QString Users = QStringLiteral("felhasznalo");
const QString Password = QStringLiteral("jelszo");
// A name of its own keeps the comparison database apart from the job's connection, which is open
// at the same time.
const QString FreshConnection = QStringLiteral("paradox-import-fresh");

// A value that does not fit its field: the import stops with the file, the record and
// the field named.
class ValueError
{
public:
    explicit ValueError(QString text) : m_text(std::move(text)) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// Whole number for an integer field, taken from an integer, logical, floating or text value. The
// number 12.0 and the text " 12 " both give 12; 12.5 and "12a" are refused.
QVariant IntegerOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Double: {
        const double number = value.toDouble();
        // A double holds whole numbers exactly up to 2^53, about 9.007e15, so below this limit the
        // cast loses nothing and cannot overflow.
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.0e15)
            return qint64(number);
        break;
    }
    case QMetaType::QString: {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return number;
        break;
    }
    default:
        break;
    }
    throw ValueError(QStringLiteral("nem egész szám"));
}

// A stored value converted for a field of the schema.
QVariant Converted(const QVariant &value, FieldType type)
{
    // An empty Paradox field arrives as an invalid QVariant and becomes NULL whatever the field's
    // type, before any type check could refuse it.
    if (value.isNull())
        return QVariant();
    switch (type) {
    case FieldType::AutoInc:
    case FieldType::Int:
        return IntegerOf(value);
    case FieldType::Float:
        // ParadoxTable gives int for short and long fields and double for number and currency
        // fields; both are accepted here.
        if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double)
            return value.toDouble();
        throw ValueError(QStringLiteral("nem szám"));
    case FieldType::Date:
        // Dates are kept as ISO text, such as 2004-03-15; a timestamp loses its time of day.
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date().toString(Qt::ISODate);
        throw ValueError(QStringLiteral("nem dátum"));
    case FieldType::Char:
    case FieldType::Memo:
        if (value.typeId() == QMetaType::QString)
            return value;
        // A numeric field of the file may feed a text field: the integer 1052 becomes "1052".
        if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double)
            return value.toString();
        throw ValueError(QStringLiteral("nem szöveg"));
    }
    return QVariant();
}

// Where a field of the schema takes its value from: a field of the file, or the value
// the version upgrade gives a field that older tables lack.
struct Column
{
    // Points into the TableDef, which must outlive the list of columns.
    const FieldDef *field;
    int source;  // position in the file's record; -1 for the upgrade's value
};

QString ReadErrorText(const QString &path, const QString &detail)
{
    return QStringLiteral("A következő file nem olvasható:\r\n") + QDir::toNativeSeparators(path)
        + QStringLiteral("\r\n") + detail + QStringLiteral("\r\nAz adatbázis nem változott.");
}

void ImportTable(QSqlDatabase db, const TableDef &def, const QString &path, ImportedTable &result)
{
    const ParadoxTable file(path);
    QList<Column> columns;
    for (const FieldDef &field : def.fields) {
        // A field that is not in the file and has no upgrade value stays out of the INSERT, so the
        // database fills in the column's default.
        const int source = file.fieldIndex(field.name);
        if (source >= 0 || field.upgradeValue.isValid())
            columns.append({&field, source});
    }
    QStringList names;
    QStringList marks;
    for (const Column &column : columns) {
        names.append(QuoteIdentifier(column.field->name));
        marks.append(QStringLiteral("?"));
    }
    const bool users = def.name == Users;
    // Prepared once and executed per record; the column at position i feeds the question mark at
    // position i.
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO ") + QuoteIdentifier(def.name) + QStringLiteral(" (")
                        + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(','))
                        + QStringLiteral(")")))
        throw DbError::fromSql(insert.lastError());

    file.readRecords([&](const QVariantList &record) {
        // Counted before the conversion, so an error message carries the number of the failing
        // record, starting from 1.
        ++result.read;
        for (int i = 0; i < columns.size(); ++i) {
            const Column &column = columns.at(i);
            QVariant value;
            if (column.source < 0) {
                // Bound as the schema gives it, without passing through Converted.
                value = column.field->upgradeValue;
            } else {
                try {
                    value = Converted(record.at(column.source), column.field->type);
                } catch (const ValueError &e) {
                    throw ParadoxError(QStringLiteral("%1. rekord, %2 mező: %3 (%4)")
                                           .arg(result.read)
                                           .arg(column.field->name, e.text(), record.at(column.source).toString()));
                }
            }
            // A value that already has the form of a hash is kept rather than hashed twice, and an
            // empty password stays empty.
            if (users && column.field->name == Password && !value.toString().isEmpty()
                && !IsPasswordHash(value.toString()))
                value = HashPassword(value.toString());
            insert.bindValue(i, value);
        }
        if (!insert.exec())
            throw DbError::fromSql(insert.lastError());
        ++result.written;
    });
}

// Empties a table and forgets its sequence, so that the imported keys set it anew.
void ClearTable(QSqlDatabase db, const TableDef &def)
{
    Database::Exec(db, QStringLiteral("DELETE FROM ") + QuoteIdentifier(def.name));
    // Every schema has AUTOINCREMENT tables, so SQLite keeps its sequence table.
    Database::Exec(db, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = :table"),
                   {{QStringLiteral("table"), def.name}});
}

// The fixed rowid order lets HoldsOnlyNewInstallation compare two tables as plain lists.
QList<QVariantList> Rows(QSqlDatabase db, const QString &table)
{
    QSqlQuery query = Database::Query(db, QStringLiteral("SELECT * FROM ") + QuoteIdentifier(table)
                                              + QStringLiteral(" ORDER BY rowid"));
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row.append(query.value(i));
        rows.append(row);
    }
    return rows;
}

}  // namespace

QList<QPair<QString, QString>> ParadoxTableFiles(const QString &folder)
{
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    QList<QPair<QString, QString>> files;
    // The outer loop runs over the schema, which gives the result its order. For the table huk
    // both huk.db and HUK.DB match; if a folder holds both, the first one listed is taken.
    for (const TableDef &def : Schema()) {
        const QString wanted = def.name + QStringLiteral(".DB");
        for (const QString &entry : entries) {
            if (entry.compare(wanted, Qt::CaseInsensitive) == 0) {
                files.append({def.name, dir.filePath(entry)});
                break;
            }
        }
    }
    return files;
}

bool HoldsOnlyNewInstallation(QSqlDatabase db)
{
    const QStringList existing = Database::TableNames(db);
    // Compared with a database made new for the purpose, table by table.
    QTemporaryDir fresh;
    if (!fresh.isValid())
        throw DbError(QStringLiteral("Ideiglenes mappa nem hozható létre."));
    Database::CreateNew(fresh.path());
    bool same = true;
    {
        QSqlDatabase newDb = Database::Open(fresh.path(), FreshConnection);
        const QStringList newTables = Database::TableNames(newDb);
        // A schema table missing from db is passed over, one that only db has must be empty, and
        // one that both have must agree row for row. The first difference settles the answer.
        for (const TableDef &def : Schema()) {
            const bool here = existing.contains(def.name, Qt::CaseInsensitive);
            const bool there = newTables.contains(def.name, Qt::CaseInsensitive);
            if (!here)
                continue;
            if (!there) {
                QSqlQuery any = Database::Query(db, QStringLiteral("SELECT 1 FROM ") + QuoteIdentifier(def.name)
                                                        + QStringLiteral(" LIMIT 1"));
                if (any.next()) {
                    same = false;
                    break;
                }
                continue;
            }
            if (Rows(db, def.name) != Rows(newDb, def.name)) {
                same = false;
                break;
            }
        }
        // Qt wants no QSqlDatabase object left on a connection that is being removed, so the
        // handle is dropped before the close below. The temporary folder goes last, when the
        // function returns.
        newDb = QSqlDatabase();
    }
    Database::Close(FreshConnection);
    return same;
}

ImportResult RunParadoxImport(const QString &folderText, const QString &sourceFolder, JobProgress &progress,
                              const ConfirmReplace &confirmReplace)
{
    ImportResult result;
    const QString folder = WorkingFolder(folderText);
    if (folder.isEmpty()) {
        progress.error(MissingFolderMessage());
        return result;
    }
    if (sourceFolder.isEmpty() || !QFileInfo(sourceFolder).isDir()) {
        progress.error(QStringLiteral("Nem létező mappa: ") + QDir::toNativeSeparators(sourceFolder));
        return result;
    }
    const QList<QPair<QString, QString>> files = ParadoxTableFiles(sourceFolder);
    if (files.isEmpty()) {
        progress.error(QStringLiteral("A mappában nincs a programhoz tartozó Paradox tábla (.DB):\r\n")
                       + QDir::toNativeSeparators(sourceFolder));
        return result;
    }

    // Opened only after the folders and the file list have passed, so the returns above leave the
    // database untouched.
    const JobDatabase job(folder);
    QSqlDatabase db = job.db();
    if (!HoldsOnlyNewInstallation(db)) {
        // The archive's name is settled before the question because the text shows it. A refusal
        // returns with ran still false and nothing written.
        const QString archive = FreeArchiveFileName(ArchiveFolder(folder), QDate::currentDate());
        if (!confirmReplace(QStringLiteral("Az adatbázis már tartalmaz adatokat.\r\nA régi adatok importálása "
                                           "lecseréli őket; előtte az adatbázis mentése ide kerül:\r\n")
                            + QDir::toNativeSeparators(archive) + QStringLiteral("\r\nFolytatja?")))
            return result;
        progress.status(QStringLiteral("Adatbázis mentése: ") + QDir::toNativeSeparators(archive));
        // Written before the transaction starts, so the archive holds the old rows.
        WriteDatabaseArchive(folder, archive);
        result.archive = archive;
    }
    result.ran = true;

    // The bar starts at 1 and moves one step per schema table, so with 20 tables it runs from 1 to
    // 21 and is full at the last one.
    progress.start(int(Schema().size()) + 1);
    Transaction transaction(db, Transaction::Lock::Immediate);
    for (const TableDef &def : Schema()) {
        progress.advance(1);
        QString path;
        for (const auto &[table, file] : files) {
            if (table == def.name)
                path = file;
        }
        if (path.isEmpty()) {
            // A table that the version upgrade would add is brought to its state after an upgrade.
            // Any other table without a file keeps the rows it has.
            if (UpgradeTables.contains(def.name)) {
                ClearTable(db, def);
                if (def.name == QLatin1String("jarmutip"))
                    InsertVehicleTypes(db);
            }
            continue;
        }
        progress.status(QStringLiteral("Importálás: ") + QFileInfo(path).fileName());
        ImportedTable imported{def.name, path};
        try {
            // programok is created on first use; an old folder may have it.
            if (!Database::TableNames(db).contains(def.name, Qt::CaseInsensitive)) {
                // Created inside the transaction, so a later failure takes the new table away with
                // everything else.
                Database::Exec(db, CreateTableSql(def));
                for (const QString &index : CreateIndexSql(def))
                    Database::Exec(db, index);
            }
            // The file is opened only in ImportTable, when the old rows are already deleted.
            // Getting them back after a damaged file therefore rests on the transaction.
            ClearTable(db, def);
            ImportTable(db, def, path, imported);
        } catch (const ParadoxError &e) {
            throw AppError(ReadErrorText(path, e.message()));
        } catch (const DbError &e) {
            throw AppError(QStringLiteral("A következő file adatai nem írhatók az adatbázisba:\r\n")
                           + QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + e.message()
                           + QStringLiteral("\r\nAz adatbázis nem változott."));
        }
        result.tables.append(imported);
    }
    // Reached only when no table has thrown; until here nothing of the import is permanent.
    transaction.commit();
    return result;
}

QString ImportSummary(const ImportResult &result)
{
    QStringList lines{QStringLiteral("Importálás kész.")};
    // Tables for which the folder had no file are not in the list and get no line, even if they
    // were emptied.
    for (const ImportedTable &table : result.tables)
        lines.append(QStringLiteral("%1: %2 sor beolvasva, %3 sor írva").arg(table.table).arg(table.read).arg(table.written));
    if (!result.archive.isEmpty())
        lines.append(QStringLiteral("Mentés a csere előtt: ") + QDir::toNativeSeparators(result.archive));
    return lines.join(QStringLiteral("\r\n"));
}
