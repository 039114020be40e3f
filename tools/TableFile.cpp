/*
 * Reads an import file through the workbook reader or the delimited text reader, chosen by file
 * name alone, and returns both in one structure.
 */
#include "TableFile.h"

#include "XlsxReader.h"

bool TableFile::IsWorkbookName(const QString &fileName)
{
    return fileName.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
}

TableFile TableFile::Read(const QString &fileName, const CsvReader::Options &options, int sheet)
{
    TableFile table;
    // Any other ending, ".xls" included, is read as delimited text, and the sheet argument is then
    // unused.
    if (!IsWorkbookName(fileName)) {
        CsvReader::Result text = CsvReader::ReadFile(fileName, options);
        table.encoding = text.encoding;
        table.separator = text.separator;
        table.header = text.header;
        table.rows = std::move(text.rows);
        return table;
    }
    const XlsxReader reader(fileName);
    table.workbook = true;
    table.sheetNames = reader.sheetNames();
    table.sheet = sheet;
    table.rows = reader.readSheet(sheet);
    const bool header = options.header == CsvReader::Header::Detect
                            ? FirstRowIsHeader(table.rows)
                            : options.header == CsvReader::Header::Present;
    // Taking the header out leaves only value rows, which keep their own line numbers.
    if (header && !table.rows.isEmpty())
        table.header = table.rows.takeFirst().cells;
    return table;
}
