#include "AppError.h"
#include "CsvReader.h"
#include "FuzzInput.h"
#include "XlsxReader.h"
#include "statement/StatementColumns.h"
#include "statement/StatementLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cmath>

#include <unistd.h>

// The readers of fuel-card statements over a hostile file. The first byte picks what
// runs (its value modulo 3; '0', '1' and '2' pick them in order):
//   0 the delimited-text reader over the rest: a refused file gives a message, what is
//     read keeps the reader's bounds, and its rows written again (every field quoted)
//     read back the same;
//   1 the workbook reader, every sheet of the rest written as a file;
//   2 the lines of the rest as a statement: read as delimited text, the columns
//     guessed from its first row, every row read by them — a line is read with its
//     values whole, or it says why not.

namespace {

void CheckRows(const QList<ReadRow> &rows, int maxColumns)
{
    int previous = 0;
    for (const ReadRow &row : rows) {
        FUZZ_REQUIRE(row.line > previous);
        FUZZ_REQUIRE(!row.cells.isEmpty() && row.cells.size() <= maxColumns);
        previous = row.line;
    }
}

QByteArray Written(const QList<QStringList> &rows, QChar separator)
{
    QString text;
    for (const QStringList &row : rows) {
        QStringList quoted;
        for (const QString &cell : row)
            quoted.append(u'"' + QString(cell).replace(u'"', QStringLiteral("\"\"")) + u'"');
        text += quoted.join(separator) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

void CheckCsv(const QByteArray &bytes)
{
    CsvReader::Result result;
    try {
        result = CsvReader::Read(bytes);
    } catch (const AppError &error) {
        FUZZ_REQUIRE(!error.message().isEmpty());
        return;
    }
    FUZZ_REQUIRE(CsvReader::Separators().contains(result.separator));
    CheckRows(result.rows, CsvReader::MaxColumns);
    QList<QStringList> rows;
    if (!result.header.isEmpty())
        rows.append(result.header);
    for (const ReadRow &row : result.rows) {
        FUZZ_REQUIRE(!(row.cells.size() == 1 && row.cells.first().isEmpty()));
        for (const QString &cell : row.cells)
            FUZZ_REQUIRE(cell == cell.trimmed());
        rows.append(row.cells);
    }
    CsvReader::Options options;
    options.encoding = CsvReader::Encoding::Utf8;
    options.separator = result.separator;
    options.header = CsvReader::Header::Absent;
    const CsvReader::Result again = CsvReader::Read(Written(rows, result.separator), options);
    FUZZ_REQUIRE(again.rows.size() == rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        FUZZ_REQUIRE(again.rows.at(i).cells == rows.at(i));
}

void CheckXlsx(const QByteArray &bytes)
{
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz_statement_%1.xlsx").arg(getpid());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    try {
        const XlsxReader reader(path);
        for (int i = 0; i < reader.sheetNames().size(); ++i)
            CheckRows(reader.readSheet(i), XlsxReader::MaxColumns);
    } catch (const AppError &error) {
        FUZZ_REQUIRE(!error.message().isEmpty());
    }
}

void CheckLines(const QByteArray &bytes)
{
    CsvReader::Options options;
    options.header = CsvReader::Header::Present;
    CsvReader::Result result;
    try {
        result = CsvReader::Read(bytes, options);
    } catch (const AppError &) {
        return;
    }
    const StatementColumns columns = StatementColumns::Guess(result.header);
    FUZZ_REQUIRE(StatementColumns::FromText(columns.toText(), int(result.header.size())) == columns);
    for (const ReadRow &row : result.rows) {
        const StatementLine line = StatementLine::Read(row, columns);
        if (!line.error.isEmpty()) {
            FUZZ_REQUIRE(line.error.startsWith(QString::number(row.line) + QStringLiteral(". sor, ")));
            continue;
        }
        FUZZ_REQUIRE(line.when.isValid() && line.litres >= 0 && std::isfinite(line.litres));
        FUZZ_REQUIRE(!line.registration.isEmpty() || !line.cardNumber.isEmpty());
        FUZZ_REQUIRE(line.unitPrice.isNull() || line.unitPrice.toDouble() >= 0);
        FUZZ_REQUIRE(line.gross.isNull() || line.gross.toDouble() >= 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0:
        CheckCsv(bytes);
        break;
    case 1:
        CheckXlsx(bytes);
        break;
    default:
        CheckLines(bytes);
        break;
    }
    return 0;
}
