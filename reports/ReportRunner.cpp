#include "ReportRunner.h"

#include "ReportPreview.h"
#include "ReportRenderer.h"

#include <QProgressDialog>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Runs work with the progress of a report of total rows: a long report shows a
// progress bar whose "Mégsem" cancels, a short one none.
template<typename Work>
auto WithProgress(const ReportDefinition &report, int total, QWidget *parent, Work work)
{
    if (total <= LongReportRows)
        return work(LayoutProgress());
    QProgressDialog progress(QStringLiteral("%1: oldalak készítése...").arg(report.title),
                             QStringLiteral("Mégsem"), 0, total, parent);
    progress.setObjectName(QStringLiteral("frm_ReportProgress"));
    progress.setWindowTitle(report.title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    return work(LayoutProgress([&progress](int done, int total) {
        // Every row would repaint too often; the bar moves by whole percents.
        if (done == total || done % qMax(1, total / 100) == 0)
            progress.setValue(done);
        return !progress.wasCanceled();
    }));
}

}  // namespace

LaidOutReport LayoutForPreview(const ReportDefinition &report, QSqlDatabase db, QWidget *parent)
{
    // Laid out while the rows are read, so that the rows are not held beside the pages.
    const int total = CountReportRows(report, db);
    LaidOutReport laidOut = ReportFrame(report);
    const bool complete = WithProgress(report, total, parent, [&](const LayoutProgress &progress) {
        return LayoutReportPages(
            report, db, [&laidOut](ReportPage &&page) { laidOut.pages.append(std::move(page)); }, progress,
            total);
    });
    if (!complete) {
        laidOut.pages.clear();
        laidOut.cancelled = true;
    }
    return laidOut;
}

void GiveMemoryBack()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void RunReport(const ReportDefinition &report, QSqlDatabase db, bool print, QWidget *parent)
{
    if (print) {
        // Printed while it is laid out, so that a long report needs the memory of a page.
        const int total = CountReportRows(report, db);
        WithProgress(report, total, parent,
                     [&](const LayoutProgress &progress) { PrintReport(report, db, progress, total); });
        return;
    }
    {
        const LaidOutReport laidOut = LayoutForPreview(report, db, parent);
        if (!laidOut.cancelled)
            ShowReportPreview(laidOut, parent);
    }
    GiveMemoryBack();
}
