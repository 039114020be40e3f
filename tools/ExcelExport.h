#pragma once

#include "ExportDataset.h"

#include <QList>
#include <QString>

#include <functional>

// Writes a dataset as an Excel workbook (Office Open XML) of one sheet: a row of
// headings in bold Arial, then one row per record; numbers as numbers, dates as
// dates, text as text. Fields whose tick is cleared are left out. Rows are streamed
// to the file (constant memory), so a long list needs no more memory than a short one.
class ExcelExport
{
public:
    using Progress = std::function<void(int done)>;

    ExcelExport(ExportDataset &data, const QList<bool> &ticked);
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // Throws FileError when the workbook cannot be written; the older file then stays.
    void write(const QString &fileName);

    // Whether a file name asks for a workbook: it ends in ".xls" or ".xlsx", in any case.
    static bool IsExcelFileName(const QString &fileName);

private:
    ExportDataset &m_data;
    QList<bool> m_ticked;
    Progress m_progress;
};
