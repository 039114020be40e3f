#include "ReportRunner.h"

#include "ReportPreview.h"
#include "ReportRenderer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

#include <memory>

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

void PreviewWhileLayingOut(const ReportDefinition &report, QSqlDatabase db, QWidget *parent)
{
    // Laid out while the rows are read, so that the rows are not held beside the pages.
    const int total = CountReportRows(report, db);
    LaidOutReport laidOut = ReportFrame(report);
    const auto keep = [&laidOut](ReportPage &&page) { laidOut.pages.append(std::move(page)); };
    if (total <= LongReportRows) {
        LayoutReportPages(report, db, keep);
        ShowReportPreview(laidOut, parent);
        return;
    }
    std::unique_ptr<ReportPreview> preview;
    bool closed = false;
    // The preview opens on the first page; it shows each further page's number as it
    // comes and its own events go on while the rows are read.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    // A long report's pages are kept packed, a fraction of their size as items.
    const auto takePage = [&](ReportPage &&page) {
        laidOut.packed.append(page);
        if (!preview) {
            preview = std::make_unique<ReportPreview>(laidOut, parent);
            preview->setWindowModality(Qt::ApplicationModal);
            QObject::connect(preview.get(), &QDialog::finished, preview.get(), [&closed] { closed = true; });
            preview->pagesAdded(false);
            preview->show();
            QCoreApplication::processEvents();
        }
    };
    const auto going = [&](int, int) {
        if (preview && sinceEvents.elapsed() >= 50) {
            preview->pagesAdded(false);
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        return !closed;
    };
    // Closing the preview stops the layout; the pages laid out until then go with it.
    if (!LayoutReportPages(report, db, takePage, going, total) || !preview || closed)
        return;
    preview->pagesAdded(true);
    preview->exec();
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
    PreviewWhileLayingOut(report, db, parent);
    GiveMemoryBack();
}
