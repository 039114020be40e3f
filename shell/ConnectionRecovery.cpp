/*
 * Handles a main connection that broke while the program was running. RecoverLostConnection is for
 * the time after a failed action and talks to the user; ReconnectBeforeAction is for the time
 * before the next one and stays quiet. They share s_givenUp, which is set when the user declines
 * another try and cleared once a connection succeeds.
 */
#include "ConnectionRecovery.h"

#include "core/Database.h"
#include "Messages.h"
#include "core/SqlDialect.h"

#include <QDir>
#include <QSqlDatabase>

namespace {

// The main connection when one was opened; invalid otherwise.
QSqlDatabase MainConnection()
{
    if (!QSqlDatabase::contains(QLatin1String(Database::DefaultConnection)))
        return QSqlDatabase();
    return Database::Default();
}

// Set while the lost connection is left to the next action.
bool s_givenUp = false;

}  // namespace

QString LostConnectionText()
{
    const QSqlDatabase db = MainConnection();
    if (db.isValid() && SqlDialect::EngineOf(db) == DbEngine::SQLite)
        return QStringLiteral("Az adatbázis fájl nem érhető el a helyén (%1): a kapcsolat vele megszakadt.")
            .arg(QDir::toNativeSeparators(db.databaseName()));
    return QStringLiteral("A kapcsolat az adatbázis-kiszolgálóval megszakadt (%1:%2/%3).")
        .arg(db.hostName(), QString::number(db.port()), db.databaseName());
}

bool RecoverLostConnection()
{
    QSqlDatabase db = MainConnection();
    if (!db.isValid() || !Database::ConnectionLost(db))
        return false;
    // Built before reconnecting is tried, because both the question and the closing warning begin
    // with it.
    const QString lost = LostConnectionText();
    // The first try runs without asking; the question appears only after a failure, and each "yes"
    // leads to one more try.
    while (!Database::Reconnect(db)) {
        const QString question =
            lost
            + QStringLiteral(
                "\r\nMost nem sikerült újra kapcsolódni. A beírt adatok megmaradtak; a program a "
                "következő műveletnél újra próbálkozik.\r\n\r\nMegpróbálja most újra?");
        if (!AskYesNo(question, QStringLiteral("Hiba"), QMessageBox::Warning)) {
            s_givenUp = true;
            // True although the database is still away: the user has been told, so the caller must
            // not report the error a second time.
            return true;
        }
    }
    s_givenUp = false;
    ShowWarning(lost
                + QStringLiteral("\r\nA program újra kapcsolódott. A művelet nem futott le: a beírt adatok "
                                 "megmaradtak, ismételje meg a műveletet."));
    return true;
}

void ReconnectBeforeAction()
{
    if (!s_givenUp)
        return;
    QSqlDatabase db = MainConnection();
    if (!db.isValid()) {
        // With no main connection there is nothing to reconnect, so the flag is dropped.
        s_givenUp = false;
        return;
    }
    // Still away: the action fails and RecoverLostConnection asks again.
    if (Database::Reconnect(db))
        s_givenUp = false;
}
