#pragma once

#include "ReportLayout.h"

class QWidget;

// Reports with more rows than this show a progress bar while they are laid out.
inline constexpr int LongReportRows = 500;

// Lays the report out while its rows are read; a long report shows a progress bar
// whose "Mégsem" cancels it (the result is then marked cancelled and has no pages).
LaidOutReport LayoutForPreview(const ReportDefinition &report, QSqlDatabase db, QWidget *parent = nullptr);
// Hands the memory freed by a closed preview back to the system.
void GiveMemoryBack();

// Prints the report at once on the default printer, each page as soon as it is laid
// out, or lays it out while its rows are read and shows the modal preview. A long
// report shows a progress bar whose "Mégsem" cancels it. Database and printing
// errors pass to the caller; a cancelled report prints and shows nothing.
void RunReport(const ReportDefinition &report, QSqlDatabase db, bool print, QWidget *parent = nullptr);
