/*
 * Holds the SQL for creating, deleting and listing vehicles and for the heading of a vehicle's
 * card, together with the grid's column rules and row searches. The list query, the column list
 * and VehicleKeyColumn depend on one another by position, so they have to change together.
 * Functions that reach the database take the connection as a parameter; the searches work on any
 * item model.
 */
#include "list/VehicleStore.h"

#include "core/Database.h"
#include "GridUtils.h"
#include "core/Schema.h"
#include "core/SqlDialect.h"
#include "core/Transaction.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QSqlQuery>
#include <QVariantMap>

int CreateVehicle(QSqlDatabase db, int brand)
{
    // Read once, so the seven date fields get the same day even when the insert runs around
    // midnight.
    const QDate today = QDate::currentDate();
    QSqlQuery query = Database::Query(
        db,
        QStringLiteral("INSERT INTO jarmu (marka, riaszto, kmora, kmora_alap, fogyaszt_alap, "
                       "dat_muszaki, dat_muszaki_lejar, dat_zoldkartya, dat_zoldkartya_lejar, "
                       "dat_kotelezo, dat_kotelezo_lejar, dat_indul) "
                       "VALUES (:marka, :riaszto, 0, 0, 0, :today, :today, :today, :today, "
                       ":today, :today, :today);"),
        {{QStringLiteral("marka"), brand},
         {QStringLiteral("riaszto"), QStringLiteral("N")},
         {QStringLiteral("today"), today}});
    return query.lastInsertId().toInt();
}

QStringList VehicleDeleteTables()
{
    // DeleteVehicle() puts each name into the same statement, so each table listed must have a
    // jarmu column holding the vehicle's key. A new table with rows per vehicle has to be added
    // here, or its rows outlive the vehicle.
    return {QStringLiteral("jarmu"),
            QStringLiteral("jarmu_kotelezo"),
            QStringLiteral("jarmu_kotelezo_datum"),
            QStringLiteral("jarmu_muvelet"),
            QStringLiteral("jarmu_muvelet_datum"),
            QStringLiteral("autopalya"),
            QStringLiteral("egyeb"),
            QStringLiteral("fogyaszt"),
            QStringLiteral("fogyaszt_rendben"),
            QStringLiteral("javit"),
            QStringLiteral("tankolokartya"),
            QStringLiteral("tmpossz"),
            QStringLiteral("utnyilv")};
}

void DeleteVehicle(QSqlDatabase db, int vehicle)
{
    Transaction transaction(db, Transaction::Lock::Immediate);
    const QVariantMap key{{QStringLiteral("jarmu"), vehicle}};
    // The vehicle's row is locked first: a row of the vehicle that another workstation
    // is saving right now is either in before the deletion or refused after it.
    Database::Query(db, QStringLiteral("SELECT 1 FROM jarmu WHERE jarmu=:jarmu") + SqlDialect::ForUpdate(SqlDialect::EngineOf(db)),
                    key);
    // The table names come from the fixed list above, never from outside input.
    for (const QString &table : VehicleDeleteTables())
        Database::Exec(db, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE jarmu=:jarmu;"),
                       key);
    // Reached only when each DELETE succeeded; an exception from one of them leaves the function
    // before the commit.
    transaction.commit();
}

QStringList VehicleListSql()
{
    // The first five fields stand in the order of VehicleListColumns(), and jarmu.jarmu must stay
    // at index 5, where VehicleKeyColumn expects it. The outer joins keep a vehicle in the list
    // when it has no brand, ugyfel or dolgozo.
    return {QStringLiteral("SELECT"),
            QStringLiteral("jarmu.rendszam,"),
            QStringLiteral("marka.marka_nev,"),
            QStringLiteral("jarmu.tipus,"),
            QStringLiteral("ugyfel.ugyfel_nev,"),
            QStringLiteral("dolgozo.dolgozo_nev,"),
            QStringLiteral("jarmu.jarmu,"),
            QStringLiteral("jarmu.ugyfel"),
            QStringLiteral("FROM jarmu"),
            QStringLiteral("LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka)"),
            QStringLiteral("LEFT OUTER JOIN ugyfel ON (jarmu.ugyfel = ugyfel.ugyfel)"),
            QStringLiteral("LEFT OUTER JOIN dolgozo ON (jarmu.dolgozo = dolgozo.dolgozo)"),
            QStringLiteral("ORDER BY 1;")};
}

const QList<VehicleListColumn> &VehicleListColumns()
{
    // The shares add up to 1.00, so the columns together fill the width that
    // VehicleListColumnWidths() hands out.
    static const QList<VehicleListColumn> columns{
        {QStringLiteral("rendszam"), QStringLiteral("Rendszám"), 0.15},
        {QStringLiteral("marka_nev"), QStringLiteral("Márka"), 0.20},
        {QStringLiteral("tipus"), QStringLiteral("Típus"), 0.20},
        {QStringLiteral("ugyfel_nev"), QStringLiteral("Üzembentartó"), 0.20},
        {QStringLiteral("dolgozo_nev"), QStringLiteral("Használja"), 0.25}};
    return columns;
}

// The column must be 0 to 4, as it indexes the column list directly. For column 0 the term starts
// with rendszam and ends with the vehicle's key.
QString VehicleListSortTerm(int column)
{
    // Blank values first, as SQLite orders them and PostgreSQL only when told; values
    // equal in Hungarian order by the vehicle's key, alike on both engines.
    return VehicleListColumns().at(column).field + QStringLiteral(" COLLATE ") + QLatin1String(HuCollation)
           + QStringLiteral(" NULLS FIRST, jarmu.jarmu");
}

QList<int> VehicleListColumnWidths(int gridWidth)
{
    QList<double> shares;
    for (const VehicleListColumn &column : VehicleListColumns())
        shares.append(column.share);
    // For a grid 640 wide, 600 is shared out: 90, 120, 120, 120 and 150.
    return ColumnWidths(gridWidth - 40, shares, Rounding::Nearest);
}

int FindRowStartingWith(const QAbstractItemModel *model, int column, const QString &text)
{
    if (!model)
        return -1;
    for (int row = 0; row < model->rowCount(); ++row) {
        // Only the beginning of the text counts: "bc" finds "BCD-123" but not "ABC-123". Rows the
        // model has not fetched yet are not seen.
        if (model->index(row, column).data().toString().startsWith(text, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

int FindRowWithKey(const QAbstractItemModel *model, int column, qlonglong key)
{
    if (!model)
        return -1;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QVariant value = model->index(row, column).data();
        // A null would convert to 0, so without the null check a search for key 0 would stop at a
        // row that has no key.
        if (!value.isNull() && value.toLongLong() == key)
            return row;
    }
    return -1;
}

VehicleHeading ReadVehicleHeading(QSqlDatabase db, int vehicle)
{
    QSqlQuery query = Database::Query(
        db,
        QStringLiteral("SELECT marka.marka_nev, jarmu.rendszam, marka.kep FROM jarmu "
                       "LEFT OUTER JOIN marka ON (jarmu.marka = marka.marka) "
                       "WHERE jarmu.jarmu = :jarmu;"),
        {{QStringLiteral("jarmu"), vehicle}});
    QString brand;
    QString plate;
    VehicleHeading heading;
    // When the vehicle does not exist, both texts stay empty and the logo stays -1; the caption is
    // then just its fixed parts.
    if (query.next()) {
        brand = query.value(0).toString();
        plate = query.value(1).toString();
        // A NULL reads as 0 through PostgreSQL's driver: it is checked as NULL first.
        if (!query.isNull(2) && !query.value(2).toString().trimmed().isEmpty())
            heading.logo = query.value(2).toInt();
    }
    heading.caption = QStringLiteral("Gépjármű: ") + brand + QStringLiteral(" - ") + plate;
    return heading;
}

QString VehicleCaption(QSqlDatabase db, int vehicle)
{
    // Runs the whole heading query for one half of it; a caller needing both caption and logo
    // saves a read with ReadVehicleHeading().
    return ReadVehicleHeading(db, vehicle).caption;
}

int VehicleBrandLogo(QSqlDatabase db, int vehicle)
{
    return ReadVehicleHeading(db, vehicle).logo;
}
