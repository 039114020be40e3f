#pragma once

#include "CsvReader.h"
#include "ReadRow.h"

#include <QString>
#include <QStringList>

// A table read from a file the user chose for an import: a workbook (.xlsx, its first
// sheet or a chosen one) or else a delimited text, with its header line taken off when
// it has one. What the readers found out (encoding, separator, the sheets) is given
// back, so that a window can show it and read the file again with other choices.
struct TableFile
{
    bool workbook = false;
    QStringList sheetNames;  // of a workbook
    int sheet = 0;
    CsvReader::Encoding encoding = CsvReader::Encoding::Utf8;  // of a delimited text
    QChar separator;
    QStringList header;  // empty when the first line holds values
    QList<ReadRow> rows;

    // Whether a file name is a workbook's: it ends in ".xlsx", in any case.
    static bool IsWorkbookName(const QString &fileName);
    // Reads the file; for a delimited text by options, for a workbook its sheet, its
    // header detected unless options.header says. Throws AppError with a Hungarian
    // message.
    static TableFile Read(const QString &fileName, const CsvReader::Options &options, int sheet = 0);
};
