#pragma once

#include "ReportLayout.h"

class QWidget;

// Reports with more rows than this show a progress bar while they are printed, and
// their preview opens before the last page is laid out.
inline constexpr int LongReportRows = 500;

// Shows the modal preview of the report and returns when it closes. A long report's
// preview opens on its first page while the rest is laid out, its pages counted as
// they come; closing it stops the layout. A short one is laid out first.
void PreviewWhileLayingOut(const ReportDefinition &report, QSqlDatabase db, QWidget *parent = nullptr);
// Hands the memory freed by a closed preview back to the system.
void GiveMemoryBack();

// Prints the report at once on the default printer, each page as soon as it is laid
// out (a long report with a progress bar whose "Mégsem" cancels it: nothing is
// printed then), or shows its preview (PreviewWhileLayingOut) and gives the memory
// back after it closed. Database and printing errors pass to the caller.
void RunReport(const ReportDefinition &report, QSqlDatabase db, bool print, QWidget *parent = nullptr);
