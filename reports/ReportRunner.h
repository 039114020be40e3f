#pragma once

#include "ReportLayout.h"

class QWidget;

// Reports with more rows than this show a progress bar while they are laid out.
inline constexpr int LongReportRows = 500;

// Lays out the rows; a long report shows a progress bar whose "Mégsem" cancels it
// (the result is then marked cancelled and has no pages).
LaidOutReport LayoutWithProgress(const ReportDefinition &report, const QList<QSqlRecord> &rows,
                                 QWidget *parent = nullptr);

// Prints the report at once on the default printer, each page as soon as it is laid
// out, or reads its rows, lays them out and shows the modal preview. Database and
// printing errors pass to the caller; a cancelled report prints nothing.
void RunReport(const ReportDefinition &report, QSqlDatabase db, bool print, QWidget *parent = nullptr);
