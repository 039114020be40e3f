#include "AppError.h"
#include "CsvReader.h"
#include "FuzzInput.h"
#include "XlsxReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <unistd.h>

// The readers of fuel-card statements over a hostile file. The first byte picks the
// reader: 'x' (or any odd byte) the workbook reader, every sheet of the rest written
// as a file; otherwise the delimited-text reader over the rest. A refused file must
// give a message; what is read keeps the readers' bounds, and a delimited text read
// back after writing its rows again (every field quoted) gives the same rows.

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] & 1)
        CheckXlsx(bytes);
    else
        CheckCsv(bytes);
    return 0;
}
