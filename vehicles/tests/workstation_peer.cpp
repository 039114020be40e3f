// The other workstation of the two-workstation tests: a process of its own on the
// same database, doing one thing through the program's own code and exiting with 0
// when it succeeded. DB is the database as TestBed::locationArgument() gives it: the
// SQLite folder or "pg:host=... dbname=... user=...".
//   workstation_peer DB refuel VEHICLE KM [TIMES]  enter refuellings of KM each (a
//                                                  refused save is entered again, as
//                                                  a user would)
//   workstation_peer DB set TABLE KEY FIELD VALUE  change one field of a row
//   workstation_peer DB delete TABLE KEY           delete a row
//   workstation_peer DB delete-vehicle VEHICLE     delete a vehicle with its rows
//   workstation_peer DB edit-refuelling VEHICLE KEY FIELD VALUE
//                                                  change a refuelling as its dialog
//                                                  saves it
//   workstation_peer DB complete VEHICLE KIND ITEM PRICE
//                                                  complete a due item today (KIND:
//                                                  mandatory or service) at PRICE
//   workstation_peer DB import VEHICLE LINES TIMES import TIMES statements of LINES
//                                                  refuellings of the vehicle without
//                                                  odometers (a refused one is imported
//                                                  again)
//   workstation_peer DB hold MS                    keep every other workstation from
//                                                  writing for MS ms
#include "CardTables.h"
#include "core/Database.h"
#include "core/DbTable.h"
#include "core/Schema.h"
#include "core/SqlDialect.h"
#include "TestBed.h"
#include "core/Transaction.h"
#include "dueitems/DueItems.h"
#include "list/VehicleStore.h"
#include "refuelling/RefuellingLogic.h"
#include "statement/StatementBatch.h"
#include "statement/StatementMatcher.h"
#include "statement/StatementPreview.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QThread>

#include <cstdio>

namespace {

int Locate(DbTable &table, const QString &key)
{
    const int row = table.locate(FindTable(table.tableName())->key.first(), key.toInt(), DbTable::Match::Exact);
    if (row < 0)
        throw DbError(QStringLiteral("no row ") + key);
    return row;
}

void Refuel(int vehicle, int km, int times)
{
    CardTables card(vehicle);
    int conflicts = 0;
    for (int done = 0; done < times;) {
        int row = StartRefuelling(card.context, *card.records, QDate::currentDate());
        for (;;) {
            const int opening = card.records->value(row, QStringLiteral("kmora_nyito")).toInt();
            card.records->setValue(row, QStringLiteral("kmora_zaro"), opening + km);
            try {
                SaveRefuelling(card.context, *card.records, row);
                ++done;
                break;
            } catch (const DbError &error) {
                if (error.kind() != DbError::Kind::Conflict && error.kind() != DbError::Kind::Busy)
                    throw;
                ++conflicts;
            }
        }
    }
    std::printf("conflicts %d\n", conflicts);
}

void Complete(int vehicle, const QString &kindName, int item, double price)
{
    const DueKind &kind = kindName == QLatin1String("service") ? ServiceKind() : MandatoryKind();
    const QSqlDatabase db = Database::Default();
    DbTable current(kind.currentTable);
    current.setVehicleFilter(vehicle);
    current.open();
    DbTable history(kind.historyTable);
    history.setVehicleFilter(vehicle);
    history.open();
    int row = history.insertNew(CompletionValues(kind, vehicle, item, LookupIntervals(db, kind, item), price,
                                                 VehicleOdometer(db, vehicle), QDate::currentDate()));
    ConfirmCompletion(kind, &history, row, &current);
}

void Import(int vehicle, int lines, int times)
{
    const QSqlDatabase db = Database::Default();
    QString plate;
    {
        QSqlQuery vehicleRow = Database::Query(db,
                                               QStringLiteral("SELECT rendszam FROM jarmu WHERE jarmu=:j"),
                                               {{QStringLiteral("j"), vehicle}});
        if (vehicleRow.next())
            plate = vehicleRow.value(0).toString();
    }
    int conflicts = 0;
    for (int done = 0; done < times;) {
        QList<StatementLine> statement;
        for (int i = 0; i < lines; ++i) {
            StatementLine line;
            line.line = i + 2;
            line.when = QDateTime(QDate::currentDate(), QTime(6, i));
            line.registration = plate;
            line.product = QStringLiteral("Gázolaj");
            line.litres = 10 + done * lines + i;  // no two alike: none is a duplicate
            line.unitPrice = 600.0;
            line.gross = line.litres * 600.0;
            statement.append(line);
        }
        try {
            const StatementPreview preview(db, StatementMatcher(db), statement);
            QList<StatementPreview::Line> accepted;
            for (const StatementPreview::Line &line : preview.lines()) {
                if (line.status == StatementPreview::New || line.status == StatementPreview::Older)
                    accepted.append(line);
            }
            if (accepted.size() != lines)
                throw DbError(QStringLiteral("preview refused lines: ") + preview.lines().first().reason);
            StoreStatement(
                db, {QStringLiteral("kivonat.csv"), QString(64, u'0'), QStringLiteral("peer"), lines, {}},
                accepted);
            ++done;
        } catch (const DbError &error) {
            if (error.kind() != DbError::Kind::Conflict && error.kind() != DbError::Kind::Busy)
                throw;
            if (conflicts++ == 0)
                std::printf("first refusal: %s\n", qPrintable(error.message()));
        }
    }
    std::printf("conflicts %d\n", conflicts);
}

int Run(const QStringList &args)
{
    Database::Open(TestBed::LocationOfArgument(args.value(0)));
    const QString command = args.value(1);
    if (command == QLatin1String("refuel")) {
        Refuel(args.value(2).toInt(), args.value(3).toInt(), args.size() > 4 ? args.value(4).toInt() : 1);
    } else if (command == QLatin1String("set")) {
        DbTable table(args.value(2));
        table.open();
        table.setValue(Locate(table, args.value(3)), args.value(4), args.value(5));
        table.post();
    } else if (command == QLatin1String("delete")) {
        DbTable table(args.value(2));
        table.open();
        table.deleteRow(Locate(table, args.value(3)));
    } else if (command == QLatin1String("delete-vehicle")) {
        DeleteVehicle(Database::Default(), args.value(2).toInt());
    } else if (command == QLatin1String("edit-refuelling")) {
        CardTables card(args.value(2).toInt());
        int row = Locate(*card.records, args.value(3));
        card.records->setValue(row, args.value(4), args.value(5));
        SaveRefuelling(card.context, *card.records, row);
    } else if (command == QLatin1String("complete")) {
        Complete(args.value(2).toInt(), args.value(3), args.value(4).toInt(), args.value(5).toDouble());
    } else if (command == QLatin1String("import")) {
        Import(args.value(2).toInt(), args.value(3).toInt(), args.value(4).toInt());
    } else if (command == QLatin1String("hold")) {
        const QSqlDatabase db = Database::Default();
        Transaction held(db, Transaction::Lock::Immediate);
        for (const QString &sql :
             SqlDialect::HoldAgainstWriters(SqlDialect::EngineOf(db), Database::TableNames(db)))
            Database::Exec(db, sql);
        std::printf("held\n");
        std::fflush(stdout);
        QThread::msleep(args.value(2).toULong());
    } else {
        std::fprintf(stderr, "unknown command %s\n", qPrintable(command));
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    try {
        const int rc = Run(app.arguments().mid(1));
        Database::Close();
        return rc;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
