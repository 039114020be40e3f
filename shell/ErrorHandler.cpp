/*
 * Turns an error's text into a log line, a rule and a reaction. HandleAppError leads: it logs,
 * lets RecoverLostConnection deal with a lost database, and only if that declines has
 * ClassifyError pick a rule, whose advice comes from ErrorAdvice. Some rules go further, to the
 * maintenance tool or to the offer of an error report. The rules rest on fixed words and codes
 * within the message, so an error worded differently ends as Unknown.
 */
#include "ErrorHandler.h"

#include "ConnectionRecovery.h"
#include "core/Database.h"
#include "core/DbError.h"
#include "Globals.h"
#include "Ini.h"
#include "MaintenanceLaunch.h"
#include "Messages.h"
#include "ShellOpen.h"
#include "Version.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <QWidget>

namespace {

// True as soon as one part occurs anywhere in the message. Case counts: "index is out of date"
// does not match "Index is out of date".
bool containsAny(const QString &message, std::initializer_list<const char *> parts)
{
    for (const char *part : parts) {
        if (message.contains(QLatin1String(part), Qt::CaseSensitive))
            return true;
    }
    return false;
}

// Empty when none of the program's windows is active. ClassifyError compares this object name, so
// renaming the preview window would switch its rule off.
QString activeWindowName()
{
    const QWidget *active = QApplication::activeWindow();
    return active ? active->objectName() : QString();
}

// The file is opened for each line and closed on return. A message with line breaks is written as
// it is and takes several lines in the log.
void appendLogLine(const QString &line)
{
    // A log that cannot be written must not stop the handler; the error is still shown.
    QFile log(ErrorLogPath());
    if (log.open(QIODevice::Append | QIODevice::Text)) {
        log.write(line.toUtf8());
        log.write("\n");
    }
}

// The program's SQLite database file is no longer where it was opened.
bool DatabaseFileGone()
{
    // A server database or an empty folder gives false, since there is no file whose absence could
    // be checked.
    const DbLocation location = G().databaseLocation();
    return location.engine == DbEngine::SQLite && !location.folder.isEmpty()
           && !QFileInfo::exists(Database::FilePath(location.folder));
}

}  // namespace

ErrorRule ClassifyError(const QString &message, const QString &activeWindowName)
{
    if (containsAny(message, {"List index out of bounds", "Cannot focus", "Cannot open clipboard"}))
        return ErrorRule::LogOnly;
    // Decided by the window alone, so it hides all the rules below: "database is locked" raised
    // while the preview is active becomes PreviewPrinter, not DatabaseHeld. Only the LogOnly texts
    // above come before it.
    if (activeWindowName == QLatin1String("QRStandardPreview"))
        return ErrorRule::PreviewPrinter;
    if (containsAny(message, {"Printer index out of range", "Printer selected is not valid",
                              "There is no default printer currently selected"}))
        return ErrorRule::InvalidPrinter;
    // SQLite's words for a damaged file get the advice of a damaged index.
    if (containsAny(message, {"Index is out of date", "database disk image is malformed",
                              "file is not a database", "file is encrypted or is not a database"}))
        return ErrorRule::IndexOutOfDate;
    // SQLite's own words for a file the user can mend.
    if (containsAny(message, {"database or disk is full", "No space left on device"}))
        return ErrorRule::DiskFull;
    if (containsAny(message, {"unable to open database file"}))
        return ErrorRule::FileMissing;
    if (containsAny(message, {"attempt to write a readonly database"}))
        return ErrorRule::ReadOnlyFile;
    if (containsAny(message, {"A component named qr"}))
        return ErrorRule::ReportComponent;
    if (containsAny(message, {"not a valid floating point value for", "Invalid input value"}))
        return ErrorRule::InvalidValue;
    // The parentheses belong to the match: "(2006)" is taken as the error code, while a bare 2006
    // in a date or an amount is not.
    if (containsAny(message, {"(2003)", "(2005)", "(2006)", "(2013)"}))
        return ErrorRule::ConnectionLost;
    if (containsAny(message, {"(1213)"}))
        return ErrorRule::DatabaseAccess;
    if (containsAny(message, {"database is locked", "database is busy"}))
        return ErrorRule::DatabaseHeld;
    if (containsAny(message, {"(1267)"}))
        return ErrorRule::CodePage;
    return ErrorRule::Unknown;
}

QString ErrorAdvice(ErrorRule rule)
{
    // Every rule is listed and there is no default, so a compiler that checks enum switches can
    // point out a rule added without advice.
    switch (rule) {
    case ErrorRule::PreviewPrinter:
        return QStringLiteral("Nyomtatási probléma, vagy érvénytelen nyomtató: Rendszer menü / Beállítások alatt "
                              "válasszon ki érvényes nyomtatót, és indítsa újra a programot.");
    case ErrorRule::InvalidPrinter:
        return QStringLiteral("Érvénytelen nyomtató: Rendszer menü / Beállítások alatt válasszon ki érvényes "
                              "nyomtatót, és indítsa újra a programot.");
    case ErrorRule::IndexOutOfDate:
        return QStringLiteral("Adatbázis probléma, indítsa az adatbázis karbantartót.");
    case ErrorRule::ReportComponent:
        return QStringLiteral("Nyomtatási probléma: indítsa újra a programot.");
    case ErrorRule::InvalidValue:
        return QStringLiteral("Érvénytelen érték, ESC, majd add meg az újat.");
    case ErrorRule::ConnectionLost:
        return QStringLiteral("Internet kapcsolat megszakadt. Ellenőrizze, majd a program újraindítása szükséges.");
    case ErrorRule::DatabaseAccess:
        return QStringLiteral("Adatbázis elérés probléma (1213), a program újraindítása szükséges.");
    case ErrorRule::DiskFull:
        return QStringLiteral(
            "Nincs elég hely a lemezen, a változás nem került az adatbázisba. Szabadítson fel "
            "helyet az adatbázis lemezén, majd próbálja újra.");
    case ErrorRule::ReadOnlyFile:
        return QStringLiteral(
            "Az adatbázis fájl csak olvasható, a változás nem került az adatbázisba. Ellenőrizze, "
            "hogy a fájl és a mappája írható-e, majd indítsa újra a programot.");
    case ErrorRule::FileMissing:
        return QStringLiteral(
            "Az adatbázis fájl nem található: törölték, áthelyezték, vagy a hálózati meghajtója "
            "nem érhető el. Ellenőrizze, majd indítsa újra a programot.");
    case ErrorRule::DatabaseHeld:
        return DbError::busyMessage();
    case ErrorRule::CodePage:
        return QStringLiteral("Helytelen adatbázis kódlap beállítás (1267). Jelezze rendszergazdájának.");
    case ErrorRule::LogOnly:
    case ErrorRule::Unknown:
        break;
    }
    return {};
}

QString ErrorLogPath()
{
    // completeBaseName cuts only the last suffix: "flottix.exe" logs to flottix.log, and
    // "flottix.test.exe" to flottix.test.log.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return G().BaseFolder + "/" + program + ".log";
}

QString ErrorLogLine(const QString &activeWindowName, const QString &message)
{
    // The default locale decides how date and time look, so the stamp's form can differ between
    // machines and is no fixed format to parse.
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = locale.toString(now.date(), QLocale::ShortFormat) + " "
                          + locale.toString(now.time(), QLocale::LongFormat);
    return stamp + " : " + activeWindowName + " - " + message;
}

QString ErrorReportUrl(const QString &activeWindowName, const QString &message)
{
    // Encodes the UTF-8 bytes, so "á" becomes %C3%A1 and "&" becomes %26, which keeps a message
    // from breaking up the query. The result is plain ASCII, so fromLatin1 loses nothing.
    const auto enc = [](const QString &value) {
        return QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    const QString programFile = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return WebBaseAddress() + "apperr.php?app=" + QString::number(MakerProgramNumber)
           + "&appnev=" + enc("Flottix-" + programFile) + "&ver=" + enc(ProgramVersion)
           + "&form=" + enc(activeWindowName) + "&database=local&client=free&err=" + enc(message);
}

void HandleAppError(const QString &message)
{
    // Read before any message box opens, because a box would become the active window itself. The
    // log, the classification and the report all use this one name.
    const QString window = activeWindowName();
    // Logged before anything else, so that errors ending in a reconnection or in LogOnly leave a
    // trace too.
    appendLogLine(ErrorLogLine(window, message));
    // A lost database is said so in Hungarian and connected again, whatever the
    // engine's words for it were (the server's "terminating connection", an empty
    // text on the dead connection, SQLite's read-only file after it moved).
    if (RecoverLostConnection())
        return;

    // Not const, because a missing file can still change the rule below, and with it the advice
    // shown.
    ErrorRule rule = ClassifyError(message, window);
    // SQLite reports a write to a file deleted under it as a write to a read-only one.
    if (rule == ErrorRule::ReadOnlyFile && DatabaseFileGone())
        rule = ErrorRule::FileMissing;
    if (rule == ErrorRule::LogOnly)
        return;
    // Empty for Unknown, which therefore goes straight to the report question; CodePage shows its
    // advice first and then asks as well.
    const QString advice = ErrorAdvice(rule);
    if (!advice.isEmpty())
        ShowError(advice);
    // The maintenance tool takes over and the program ends.
    if (rule == ErrorRule::IndexOutOfDate)
        LaunchMaintenance(FindMainWindow());
    if (rule == ErrorRule::CodePage || rule == ErrorRule::Unknown) {
        // The user sees the message exactly as it will be sent; the page is opened only after a
        // yes.
        const QString question = "Kérem, az alábbi hibaüzenetet az OK gombra kattintva küldje el nekünk:\r\n"
                                 + message + "\r\nNyomja meg az OK gombot!";
        if (AskYesNo(question, QStringLiteral("Hiba"), QMessageBox::Critical))
            ShellOpen(ErrorReportUrl(window, message));
    }
}
