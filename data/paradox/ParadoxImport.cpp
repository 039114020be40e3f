#include "paradox/ParadoxImport.h"

#include "archive/Archive.h"
#include "core/Database.h"
#include "core/DbError.h"
#include "jobs/JobDatabase.h"
#include "core/JobProgress.h"
#include "paradox/ParadoxError.h"
#include "paradox/ParadoxTable.h"
#include "core/PasswordHash.h"
#include "core/Schema.h"
#include "core/SeedData.h"
#include "core/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cmath>

namespace {

// The tables older versions lack: when the folder has none of them, the table is left
// as the version upgrade creates it (vehicle types with their three rows, the norms of
// the decree, no official prices). The fuel
// cards, the statement batches and the refuellings marked as looked at name vehicles
// and refuellings of the data replaced, so they are emptied too.
const QStringList UpgradeTables = {
    QStringLiteral("huk"),        QStringLiteral("utnyilv"), QStringLiteral("jarmutip"),
    QStringLiteral("autopalya"),  QStringLiteral("egyeb"),   QStringLiteral("irsz"),
    QStringLiteral("ugyfel"),     QStringLiteral("tmpossz"), QStringLiteral("tankolokartya"),
    QStringLiteral("tankimport"), QStringLiteral("fogyaszt_rendben"), QStringLiteral("navar"),
    QStringLiteral("navnorma"),
};
const QString Users = QStringLiteral("felhasznalo");
const QString Password = QStringLiteral("jelszo");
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
    if (value.isNull())
        return QVariant();
    switch (type) {
    case FieldType::AutoInc:
    case FieldType::Int:
        return IntegerOf(value);
    case FieldType::Float:
        if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double)
            return value.toDouble();
        throw ValueError(QStringLiteral("nem szám"));
    case FieldType::Date:
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date().toString(Qt::ISODate);
        throw ValueError(QStringLiteral("nem dátum"));
    case FieldType::Char:
    case FieldType::Memo:
        if (value.typeId() == QMetaType::QString)
            return value;
        if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double)
            return value.toString();
        throw ValueError(QStringLiteral("nem szöveg"));
    }
    return QVariant();
}

// Whether values of a Paradox field can be what a field of the schema holds (as
// Converted takes them).
bool Compatible(ParadoxType source, FieldType target)
{
    const bool number = source == ParadoxType::Short || source == ParadoxType::Long
                        || source == ParadoxType::AutoInc || source == ParadoxType::Number
                        || source == ParadoxType::Currency;
    const bool text = source == ParadoxType::Alpha || source == ParadoxType::Memo
                      || source == ParadoxType::FormattedMemo;
    switch (target) {
    case FieldType::AutoInc:
    case FieldType::Int:
        return number || source == ParadoxType::Logical || source == ParadoxType::Alpha;
    case FieldType::Float:
        return number;
    case FieldType::Date:
        return source == ParadoxType::Date || source == ParadoxType::Timestamp;
    case FieldType::Char:
    case FieldType::Memo:
        return number || text;
    }
    return false;
}

// Why a file is not the table of the schema it is named after: its key field is
// missing, or fewer than half of its fields are fields of the table of a fitting
// type. Empty when it is.
QString StructureProblem(const TableDef &def, const ParadoxTable &file)
{
    QStringList missingKey;
    for (const QString &key : def.key) {
        const int source = file.fieldIndex(key);
        if (source < 0 || !Compatible(file.fields().at(source).type, def.field(key)->type))
            missingKey.append(key);
    }
    QStringList foreign;
    for (const ParadoxField &field : file.fields()) {
        const FieldDef *schemaField = def.field(field.name);
        if (!schemaField || !Compatible(field.type, schemaField->type))
            foreign.append(field.name);
    }
    if (missingKey.isEmpty() && 2 * foreign.size() <= file.fields().size())
        return QString();
    QString text;
    if (!missingKey.isEmpty())
        text = QStringLiteral("Hiányzik a kulcsmező (vagy nem a kulcs típusa): ")
               + missingKey.join(QStringLiteral(", ")) + QStringLiteral(".");
    if (2 * foreign.size() > file.fields().size()) {
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += QStringLiteral("A file %1 mezőjéből %2 nem a(z) „%3” tábla mezője, vagy más típusú: %4.")
                    .arg(file.fields().size())
                    .arg(foreign.size())
                    .arg(def.name, foreign.join(QStringLiteral(", ")));
    }
    return text;
}

// Where a field of the schema takes its value from: a field of the file, or the value
// the version upgrade gives a field that older tables lack.
struct Column
{
    const FieldDef *field;
    int source;  // position in the file's record; -1 for the upgrade's value
    bool isKey;  // a field of the primary key
};

QList<Column> ColumnsOf(const TableDef &def, const ParadoxTable &file)
{
    QList<Column> columns;
    for (const FieldDef &field : def.fields) {
        const int source = file.fieldIndex(field.name);
        if (source >= 0 || field.upgradeValue.isValid())
            columns.append({&field, source, def.key.contains(field.name)});
    }
    return columns;
}

// The keys of a table's records seen so far: a record with a blank key or with a key
// already seen is refused. One integer key is kept as a number.
class KeysSeen
{
public:
    explicit KeysSeen(const QList<Column> &columns)
    {
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).isKey) {
                m_positions.append(i);
                m_names.append(columns.at(i).field->name);
            }
        }
        m_integer = m_positions.size() == 1 && !IsTextType(columns.at(m_positions.first()).field->type);
    }
    // The message of a blank or repeated key, naming the field; empty for a new key.
    QString add(const QVariantList &values)
    {
        if (m_positions.isEmpty())
            return QString();
        for (int i = 0; i < m_positions.size(); ++i) {
            const QVariant &value = values.at(m_positions.at(i));
            if (value.isNull() || value.toString().isEmpty())
                return m_names.at(i) + QStringLiteral(" mező: üres kulcs");
        }
        bool added = false;
        if (m_integer) {
            added = insert(m_numbers, values.at(m_positions.first()).toLongLong());
        } else {
            QStringList texts;
            for (int position : m_positions)
                texts.append(values.at(position).toString());
            added = insert(m_texts, texts.join(QChar(0x1F)));
        }
        if (added)
            return QString();
        QStringList texts;
        for (int position : m_positions)
            texts.append(values.at(position).toString());
        return m_names.join(QStringLiteral(", ")) + QStringLiteral(" mező: ismétlődő kulcs (")
               + texts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }

private:
    template<typename T>
    static bool insert(QSet<T> &set, const T &key)
    {
        const auto before = set.size();
        set.insert(key);
        return set.size() != before;
    }

    QList<int> m_positions;
    QStringList m_names;
    bool m_integer = false;
    QSet<qint64> m_numbers;
    QSet<QString> m_texts;
};

// Reads the records of a file converted for the schema's table: visit gets the values
// of the columns. Throws ParadoxError naming the record and the field of a value that
// does not fit, and of a blank or repeated key; anything visit throws passes through.
void ReadRows(const ParadoxTable &file, const QList<Column> &columns,
              const std::function<void(qint64 record, QVariantList &values)> &visit)
{
    KeysSeen keys(columns);
    qint64 record = 0;
    QVariantList values;
    file.readRecords([&](const QVariantList &stored) {
        ++record;
        values.clear();
        for (const Column &column : columns) {
            if (column.source < 0) {
                values.append(column.field->upgradeValue);
                continue;
            }
            try {
                values.append(Converted(stored.at(column.source), column.field->type));
            } catch (const ValueError &e) {
                throw ParadoxError(
                    QStringLiteral("%1. rekord, %2 mező: %3 (%4)")
                        .arg(record)
                        .arg(column.field->name, e.text(), stored.at(column.source).toString()));
            }
        }
        const QString keyProblem = keys.add(values);
        if (!keyProblem.isEmpty())
            throw ParadoxError(QString::number(record) + QStringLiteral(". rekord, ") + keyProblem);
        visit(record, values);
    });
}

QString ReadErrorText(const QString &path, const QString &detail)
{
    return QStringLiteral("A következő file nem olvasható:\r\n") + QDir::toNativeSeparators(path)
           + QStringLiteral("\r\n") + detail;
}

QString StructureErrorText(const TableDef &def, const QString &path, const QString &detail)
{
    return QStringLiteral("A következő file nem a program „%1” táblája:\r\n").arg(def.name)
           + QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + detail;
}

const QString Unchanged = QStringLiteral("Az adatbázis nem változott.");

// A file of the folder with what its check found.
struct SourceFile
{
    const TableDef *def;
    QString path;
    QString problem;  // why it cannot be imported; empty when it can
};

// Reads a file whole, as the import will, without writing anything.
QString CheckFile(const TableDef &def, const QString &path)
{
    try {
        const ParadoxTable file(path);
        const QString structure = StructureProblem(def, file);
        if (!structure.isEmpty())
            return StructureErrorText(def, path, structure);
        ReadRows(file, ColumnsOf(def, file), [](qint64, QVariantList &) {});
    } catch (const ParadoxError &e) {
        return ReadErrorText(path, e.message());
    }
    return QString();
}

void ImportTable(QSqlDatabase db, const TableDef &def, const QString &path, ImportedTable &result)
{
    const ParadoxTable file(path);
    result.codePage = file.codePage();
    result.codePageNamed = file.codePageNamed();
    const QList<Column> columns = ColumnsOf(def, file);
    QStringList names;
    QStringList marks;
    int passwordColumn = -1;
    for (const Column &column : columns) {
        if (def.name == Users && column.field->name == Password)
            passwordColumn = int(names.size());
        names.append(QuoteIdentifier(column.field->name));
        marks.append(QStringLiteral("?"));
    }
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO ") + QuoteIdentifier(def.name) + QStringLiteral(" (")
                        + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(','))
                        + QStringLiteral(")")))
        throw DbError::fromSql(insert.lastError());

    ReadRows(file, columns, [&](qint64 record, QVariantList &values) {
        ++result.read;
        if (passwordColumn >= 0) {
            const QString password = values.at(passwordColumn).toString();
            if (!password.isEmpty() && !IsPasswordHash(password))
                values[passwordColumn] = HashPassword(password);
        }
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, Database::BindValue(values.at(i)));
        if (!insert.exec()) {
            const DbError error = DbError::fromSql(insert.lastError());
            if (error.kind() == DbError::Kind::Busy)
                throw error;
            throw DbError(QStringLiteral("%1. rekord: %2").arg(record).arg(error.message()), error.kind());
        }
        ++result.written;
    });
    // Past the highest key, and past the last key the old program gave (to rows
    // deleted since, which other tables may still name).
    Database::AdvanceAutoKey(db, def.name);
    Database::AdvanceAutoKey(db, def.name, file.autoIncrement());
}
// Empties a table and forgets its sequence, so that the imported keys set it anew.
void ClearTable(QSqlDatabase db, const TableDef &def)
{
    Database::Exec(db, QStringLiteral("DELETE FROM ") + QuoteIdentifier(def.name));
    // Every schema has AUTOINCREMENT tables, so SQLite keeps its sequence table.
    Database::Exec(db, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = :table"),
                   {{QStringLiteral("table"), def.name}});
}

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
        newDb = QSqlDatabase();
    }
    Database::Close(FreshConnection);
    return same;
}

ImportResult RunParadoxImport(const QString &folderText, const QString &sourceFolder, JobProgress &progress,
                              const ConfirmImport &confirm)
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

    // Every file read and checked before the database is touched.
    progress.start(int(files.size() + Schema().size()) + 1);
    QList<SourceFile> sources;
    QStringList problems;
    for (const auto &[table, path] : files) {
        progress.advance(1);
        progress.status(QStringLiteral("Ellenőrzés: ") + QFileInfo(path).fileName());
        const TableDef &def = *FindTable(table);
        sources.append({&def, path, CheckFile(def, path)});
        if (!sources.last().problem.isEmpty())
            problems.append(sources.last().problem);
    }
    if (!problems.isEmpty()) {
        const QString listed = problems.join(QStringLiteral("\r\n\r\n"));
        if (problems.size() == sources.size()
            || !confirm(ImportQuestion::LeaveOut,
                        listed
                            + QStringLiteral("\r\n\r\nImportálja a többi táblát? A fenti file-ok táblái úgy "
                                             "maradnak, ahogy most az adatbázisban vannak.\r\n(Nem: az "
                                             "adatbázis nem változik.)")))
            throw AppError(listed + QStringLiteral("\r\n") + Unchanged);
        for (const SourceFile &source : sources) {
            if (!source.problem.isEmpty())
                result.leftOut.append({source.def->name, source.problem});
        }
    }

    // The program's tables that the folder lacks and no older version lacked.
    QStringList missing;
    for (const TableDef &def : Schema()) {
        bool found = false;
        for (const auto &[table, path] : files)
            found = found || table == def.name;
        if (!found && def.shipped && !UpgradeTables.contains(def.name))
            missing.append(def.name + QStringLiteral(".DB"));
    }
    if (!missing.isEmpty()
        && !confirm(ImportQuestion::MissingTables,
                    QStringLiteral(
                        "A régi adatbázis mappájából hiányzik: %1.\r\nEzek a táblák úgy maradnak, ahogy most "
                        "az adatbázisban vannak, és a régi adatok rájuk hivatkozó számai ezek sorait "
                        "fogják jelenteni.\r\nFolytatja?")
                        .arg(missing.join(QStringLiteral(", ")))))
        return result;

    const JobDatabase job(folder);
    QSqlDatabase db = job.db();
    QString archive;
    if (!HoldsOnlyNewInstallation(db)) {
        archive = FreeArchiveFileName(ArchiveFolder(folder), QDate::currentDate());
        if (!confirm(ImportQuestion::Replace,
                     QStringLiteral("Az adatbázis már tartalmaz adatokat.\r\nA régi adatok importálása "
                                    "lecseréli őket; előtte az adatbázis mentése ide kerül:\r\n")
                         + QDir::toNativeSeparators(archive) + QStringLiteral("\r\nFolytatja?")))
            return result;
    }
    // The write lock first: a database another program holds is reported before an
    // archive is written, and nobody changes it between the archive and the import.
    Transaction transaction(db, Transaction::Lock::Immediate);
    if (!archive.isEmpty()) {
        progress.status(QStringLiteral("Adatbázis mentése: ") + QDir::toNativeSeparators(archive));
        WriteDatabaseArchive(folder, archive);
        result.archive = archive;
    }
    result.ran = true;

    for (const TableDef &def : Schema()) {
        progress.advance(1);
        const SourceFile *source = nullptr;
        for (const SourceFile &candidate : sources) {
            if (candidate.def == &def)
                source = &candidate;
        }
        if (!source) {
            if (UpgradeTables.contains(def.name)) {
                ClearTable(db, def);
                InsertTableSeedRows(db, def.name);
            }
            continue;
        }
        if (!source->problem.isEmpty())
            continue;
        const QString &path = source->path;
        progress.status(QStringLiteral("Importálás: ") + QFileInfo(path).fileName());
        ImportedTable imported{def.name, path};
        try {
            // programok is created on first use; an old folder may have it.
            if (!Database::TableNames(db).contains(def.name, Qt::CaseInsensitive)) {
                Database::Exec(db, CreateTableSql(def));
                for (const QString &index : CreateIndexSql(def))
                    Database::Exec(db, index);
            }
            ClearTable(db, def);
            ImportTable(db, def, path, imported);
        } catch (const ParadoxError &e) {
            throw AppError(ReadErrorText(path, e.message()) + QStringLiteral("\r\n") + Unchanged);
        } catch (const DbError &e) {
            if (e.kind() == DbError::Kind::Busy)
                throw;
            throw AppError(QStringLiteral("A következő file adatai nem írhatók az adatbázisba:\r\n")
                           + QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + e.message()
                           + QStringLiteral("\r\n") + Unchanged);
        }
        result.tables.append(imported);
    }
    transaction.commit();
    return result;
}

QString ImportSummary(const ImportResult &result)
{
    QStringList lines{QStringLiteral("Importálás kész.")};
    for (const ImportedTable &table : result.tables) {
        QString line = QStringLiteral("%1: %2 sor beolvasva, %3 sor írva")
                           .arg(table.table)
                           .arg(table.read)
                           .arg(table.written);
        if (table.codePageNamed)
            line += QStringLiteral(" (kódlap: %1)").arg(table.codePage);
        else
            line +=
                QStringLiteral(" (a file nem nevez kódlapot, %1-es kódlappal olvasva)").arg(table.codePage);
        lines.append(line);
    }
    for (const auto &[table, why] : result.leftOut)
        lines.append(QStringLiteral("%1: nem importálva, maradt, ami az adatbázisban volt").arg(table));
    if (!result.archive.isEmpty())
        lines.append(QStringLiteral("Mentés a csere előtt: ") + QDir::toNativeSeparators(result.archive));
    return lines.join(QStringLiteral("\r\n"));
}
