#pragma once

#include <QString>

// The program-wide handler of errors that no window handles: it logs the error,
// explains the known ones in Hungarian and offers to report the others.

// What the handler does with a message, by the first matching rule.
enum class ErrorRule {
    LogOnly = 1,     // list index, focus or clipboard trouble: only logged
    PreviewPrinter,  // raised while the report preview is active
    InvalidPrinter,
    IndexOutOfDate,  // damaged index or database file: run the database maintenance
    ReportComponent,
    InvalidValue,
    ConnectionLost,
    DatabaseAccess,
    DiskFull,      // SQLite's full disk: nothing was stored, make room and try again
    ReadOnlyFile,  // the database file (or its folder) cannot be written
    FileMissing,   // the database file was deleted, moved or its share is gone
    DatabaseHeld,  // another program or workstation holds the database: try again
    CodePage,      // advice, then the report question
    Unknown        // the report question
};

ErrorRule ClassifyError(const QString &message, const QString &activeWindowName);
// The Hungarian advice shown for a rule; empty for LogOnly and Unknown.
QString ErrorAdvice(ErrorRule rule);

// The log file: BaseFolder + "/" + the program file's base name + ".log".
QString ErrorLogPath();
// One log line: date and time, " : ", window name, " - ", message.
QString ErrorLogLine(const QString &activeWindowName, const QString &message);

// The maker's error-report page with the message; every value percent-encoded.
QString ErrorReportUrl(const QString &activeWindowName, const QString &message);

// Handles one error message (LastAction + "-" + the error's own text).
void HandleAppError(const QString &message);
