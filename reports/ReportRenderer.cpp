#include "ReportRenderer.h"

#include "AppError.h"
#include "EntryError.h"
#include "ReportFonts.h"
#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>
#include <memory>

namespace {

// Draws the pages handed to it on the device of an active painter, a device page each.
PageSink DeviceSink(QPainter &painter, QPagedPaintDevice &device)
{
    // Beginning to paint already opens the first device page, so newPage comes only before the
    // later ones; otherwise the output would start with a blank sheet. Painter and device are
    // captured by reference and must outlive the sink.
    return [&painter, &device, first = true](ReportPage &&page) mutable {
        if (!first)
            device.newPage();
        first = false;
        DrawReportPage(painter, page);
    };
}

// Paints on device: fill gets the sink that draws each page it hands over.
// failure is the message when the device cannot be painted on.
void Paint(QPagedPaintDevice &device, const QString &failure,
           const std::function<void(const PageSink &)> &fill)
{
    QPainter painter;
    // Fails when the device cannot be opened, for example a PDF path that cannot be written. If
    // fill throws later, the painter's destructor ends the painting.
    if (!painter.begin(&device))
        throw AppError(failure);
    fill(DeviceSink(painter, device));
    painter.end();
}

void HandOver(const LaidOutReport &report, const PageSink &sink)
{
    for (int i = 0; i < report.pageCount(); ++i)
        sink(report.page(i));
}

QString NotDrawn()
{
    return QStringLiteral("A jelentés nem rajzolható ki.");
}

QString NotWritable(const QString &fileName)
{
    return QStringLiteral("A fájl nem írható: ") + QFileInfo(fileName).absoluteFilePath();
}

// Writes a PDF of the report's title and paper into fileName: fill draws its pages.
// The file is written beside its place and moved there when complete, so a failure (a
// full disk, a query that fails on the way) leaves an older file of that name as it was.
void WritePdf(const LaidOutReport &frame, const QString &fileName,
              const std::function<void(const PageSink &)> &fill)
{
    SafeFile file(fileName);
    QFile out(file.temporaryPath());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.fail(errno ? errno : EIO);
    {
        QPdfWriter writer(&out);
        writer.setResolution(MeasureDotsPerInch);
        writer.setTitle(frame.title);
        writer.setCreator(QStringLiteral("Flottix"));
        writer.setPageLayout(frame.pageLayout());
        Paint(writer, NotWritable(fileName), fill);
    }
    errno = 0;
    if (!out.flush() || out.error() != QFileDevice::NoError)
        file.fail(errno ? errno : ENOSPC);
    out.close();
    file.commit();
}

}  // namespace

void DrawReportPage(QPainter &painter, const ReportPage &page)
{
    // Page items are measured in millimetres. At 600 dpi a millimetre is 600 / 25.4 = 23.6 dots,
    // so a row 5 mm high takes about 118. The horizontal resolution serves both directions.
    const double dotsPerMm = painter.device()->logicalDpiX() / 25.4;
    const auto toDevice = [dotsPerMm](const QRectF &rect) {
        return QRectF(rect.x() * dotsPerMm, rect.y() * dotsPerMm, rect.width() * dotsPerMm,
                      rect.height() * dotsPerMm);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPen pen(Qt::black);
    // A width of 0.2 mm keeps lines equally thick on paper at any resolution: about 4.7 dots at
    // 600 dpi.
    pen.setWidthF(0.2 * dotsPerMm);
    for (const PageItem &item : page.items) {
        const QRectF rect = toDevice(item.rect);
        switch (item.kind) {
        case PageItem::Text:
            painter.setPen(Qt::black);
            painter.setFont(ReportFont(item.fontSize, item.bold, item.italic));
            // Nothing is wrapped here: each text item is one line, and text wider than its
            // rectangle runs on past it instead of being cut.
            painter.drawText(rect, int(item.align | Qt::AlignTop) | Qt::TextDontClip | Qt::TextSingleLine,
                             item.text);
            break;
        case PageItem::Line:
            painter.setPen(pen);
            // Only the top edge of the rectangle is drawn; its height has no effect.
            painter.drawLine(rect.topLeft(), rect.topRight());
            break;
        case PageItem::Frame:
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
            break;
        case PageItem::Picture:
            if (!item.picture.isNull())
                painter.drawImage(rect, item.picture);
            break;
        }
    }
    painter.restore();
}

bool RenderReport(QPagedPaintDevice &device, const LaidOutReport &report, const LayoutProgress &progress)
{
    bool whole = true;
    Paint(device, NotDrawn(), [&](const PageSink &draw) {
        for (int i = 0; i < report.pageCount(); ++i) {
            if (progress && !progress(i, report.pageCount())) {
                whole = false;
                return;
            }
            draw(report.page(i));
        }
    });
    return whole;
}

void PrintReport(const ReportDefinition &report, QSqlDatabase db, const LayoutProgress &progress, int total)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Not a fault of the program: the user is told, no error report is offered.
    if (info.isNull())
        throw EntryError(QStringLiteral("Nincs alapértelmezett nyomtató beállítva. A nyomtatási képről PDF fájlba "
                                        "mentheti a listát."));
    // The frame supplies title and paper before any row is laid out, because the printer must be
    // set up before painting begins.
    const LaidOutReport frame = ReportFrame(report);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(frame.title);
    printer.setFullPage(true);
    printer.setPageLayout(frame.pageLayout());
    Paint(printer, QStringLiteral("Nyomtatás sikertelen: ") + info.printerName(), [&](const PageSink &draw) {
        // A report cancelled or failed on the way is not printed in part.
        try {
            // A false result means cancelled. The abort has to come while the painter is still
            // active, since ending it normally would send the pages drawn so far.
            if (!LayoutReportPages(report, db, draw, progress, total))
                printer.abort();
        } catch (...) {
            printer.abort();
            throw;
        }
    });
}

void SaveReportPdf(const LaidOutReport &report, const QString &fileName)
{
    WritePdf(report, fileName, [&report](const PageSink &draw) { HandOver(report, draw); });
}

void SaveReportPdf(const ReportDefinition &report, QSqlDatabase db, const QString &fileName)
{
    WritePdf(ReportFrame(report), fileName, [&](const PageSink &draw) { LayoutReportPages(report, db, draw); });
}
