#pragma once

#include "ReadRow.h"

#include <QByteArray>
#include <QChar>
#include <QString>

// Reads a delimited text file (a statement of a fuel-card company, for one) into rows.
// The encoding (UTF-8 with or without a byte order mark, or Windows-1250), the
// separator (; , tab |) and whether the first line names the columns are found out
// from the text unless given. Fields may be quoted with '"', holding separators, line
// breaks and doubled quotes; cells are trimmed and empty lines left out.
//
// The reader is bounded against hostile files: a file above MaxFileBytes, a record
// above MaxRecordChars, more than MaxColumns fields or MaxRows rows, a NUL byte, a
// byte that is neither UTF-8 nor Windows-1250 and a quote left open at the end each
// throw AppError with a Hungarian message naming the line.
class CsvReader
{
public:
    enum class Encoding { Detect, Utf8, Windows1250 };
    enum class Header { Detect, Present, Absent };

    struct Options
    {
        Encoding encoding = Encoding::Detect;
        QChar separator;  // null: detected
        Header header = Header::Detect;
    };

    struct Result
    {
        QList<ReadRow> rows;  // the header line, when there is one, is not among them
        QStringList header;   // the column names of the header line, or empty
        Encoding encoding = Encoding::Utf8;
        QChar separator;
    };

    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;
    static constexpr qsizetype MaxRecordChars = 1024 * 1024;
    static constexpr int MaxColumns = 1000;
    static constexpr int MaxRows = 1000000;

    // The separators looked for, in the order preferred when they fit equally well.
    static QString Separators() { return QStringLiteral(";\t|,"); }

    static Result Read(const QByteArray &bytes, const Options &options);
    static Result Read(const QByteArray &bytes) { return Read(bytes, Options()); }
    static Result ReadFile(const QString &fileName, const Options &options);
    static Result ReadFile(const QString &fileName) { return ReadFile(fileName, Options()); }

private:
    static QString Decode(const QByteArray &bytes, Encoding &encoding);
    static QList<ReadRow> Split(const QString &text, QChar separator, int maxRows);
    static QChar DetectSeparator(const QString &text);
};
