#pragma once

#include "ReportLayout.h"

class QPagedPaintDevice;
class QPainter;

// Draws one laid-out page; the painter's device gives the resolution.
void DrawReportPage(QPainter &painter, const ReportPage &page);
// Draws every page on a paged device (printer, PDF writer), one device page each.
// progress, when given, hears the pages drawn (done of total) before each page and
// stops the drawing by answering false; the result tells whether every page was drawn.
bool RenderReport(QPagedPaintDevice &device, const LaidOutReport &report, const LayoutProgress &progress = {});
// Prints on the default printer without a dialog, the pages going to the printer as
// they are laid out; a cancelled report is withdrawn from the printer. Throws
// EntryError when there is no default printer, AppError when printing cannot start.
void PrintReport(const ReportDefinition &report, QSqlDatabase db, const LayoutProgress &progress = {},
                 int total = 0);
// Saves the report as a PDF file. Throws AppError when the file cannot be written.
void SaveReportPdf(const LaidOutReport &report, const QString &fileName);
// The same while the report is laid out, page by page.
void SaveReportPdf(const ReportDefinition &report, QSqlDatabase db, const QString &fileName);
