#include "ReportRenderer.h"

#include "AppError.h"
#include "EntryError.h"
#include "ReportFonts.h"

#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

void Render(QPainter &painter, QPagedPaintDevice &device, const LaidOutReport &report)
{
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        DrawReportPage(painter, report.pages.at(i));
    }
}

}  // namespace

void DrawReportPage(QPainter &painter, const ReportPage &page)
{
    const double dotsPerMm = painter.device()->logicalDpiX() / 25.4;
    const auto toDevice = [dotsPerMm](const QRectF &rect) {
        return QRectF(rect.x() * dotsPerMm, rect.y() * dotsPerMm, rect.width() * dotsPerMm,
                      rect.height() * dotsPerMm);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPen pen(Qt::black);
    pen.setWidthF(0.2 * dotsPerMm);
    for (const PageItem &item : page.items) {
        const QRectF rect = toDevice(item.rect);
        switch (item.kind) {
        case PageItem::Text:
            painter.setPen(Qt::black);
            painter.setFont(ReportFont(item.fontSize, item.bold, item.italic));
            painter.drawText(rect, int(item.align | Qt::AlignTop) | Qt::TextDontClip | Qt::TextSingleLine,
                             item.text);
            break;
        case PageItem::Line:
            painter.setPen(pen);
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

void RenderReport(QPagedPaintDevice &device, const LaidOutReport &report)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw AppError(QStringLiteral("A jelentés nem rajzolható ki."));
    Render(painter, device, report);
    painter.end();
}

void PrintReport(const LaidOutReport &report)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Not a fault of the program: the user is told, no error report is offered.
    if (info.isNull())
        throw EntryError(QStringLiteral("Nincs alapértelmezett nyomtató beállítva. A nyomtatási képről PDF fájlba "
                                        "mentheti a listát."));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(report.title);
    printer.setFullPage(true);
    printer.setPageLayout(report.pageLayout());
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(QStringLiteral("Nyomtatás sikertelen: ") + info.printerName());
    Render(painter, printer, report);
    painter.end();
}

void SaveReportPdf(const LaidOutReport &report, const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setResolution(MeasureDotsPerInch);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("Flottix"));
    writer.setPageLayout(report.pageLayout());
    QPainter painter;
    if (!painter.begin(&writer))
        throw AppError(QStringLiteral("A fájl nem írható: ") + QFileInfo(fileName).absoluteFilePath());
    Render(painter, writer, report);
    painter.end();
}
