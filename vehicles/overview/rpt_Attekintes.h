#pragma once

#include "ExportDataset.h"
#include "ReportDefinition.h"
#include "ReportParts.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

class QWidget;

// One of the fleet overview's lists as a report of the report engine: landscape, the
// list's title as heading, the owner block, a column per field in the list's order
// (numbers in the display formats, right-aligned; the reasons of the flags wrapped).
ReportDefinition OverviewReport(const ExportDataset &data, const QString &title, const OwnerBlock &owner);
// The list's records as the engine's rows (dates as "yyyy-MM-dd").
QList<QSqlRecord> OverviewReportRows(const ExportDataset &data);
// Lays the list out and shows the preview (from which it prints).
void ShowOverviewReport(const ExportDataset &data, const QString &title, QWidget *parent = nullptr);
