#include "ReportRunner.h"

#include "ReportPreview.h"
#include "ReportRenderer.h"

#include <QProgressDialog>

LaidOutReport LayoutWithProgress(const ReportDefinition &report, const QList<QSqlRecord> &rows, QWidget *parent)
{
    if (rows.size() <= LongReportRows)
        return LayoutReport(report, rows);
    QProgressDialog progress(QStringLiteral("%1: oldalak készítése...").arg(report.title),
                             QStringLiteral("Mégsem"), 0, int(rows.size()), parent);
    progress.setObjectName(QStringLiteral("frm_ReportProgress"));
    progress.setWindowTitle(report.title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    return LayoutReport(report, rows, [&progress](int done, int total) {
        // Every row would repaint too often; the bar moves by whole percents.
        if (done == total || done % qMax(1, total / 100) == 0)
            progress.setValue(done);
        return !progress.wasCanceled();
    });
}

void RunReport(const ReportDefinition &report, QSqlDatabase db, bool print, QWidget *parent)
{
    const LaidOutReport laidOut = LayoutWithProgress(report, ReadReportRows(report, db), parent);
    if (laidOut.cancelled)
        return;
    if (print)
        PrintReport(laidOut);
    else
        ShowReportPreview(laidOut, parent);
}
