#include "ReportPreview.h"

#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "ReportRenderer.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QToolBar>

#include <memory>

ReportPreview::ReportPreview(const LaidOutReport &report, QPrinter *printer, QWidget *parent)
    : QPrintPreviewDialog(printer, parent), m_report(report)
{
    setObjectName(QStringLiteral("frm_Preview"));
    setWindowTitle(report.title);
    resize(900, 750);
    printer->setDocName(report.title);
    printer->setFullPage(true);
    printer->setPageLayout(report.pageLayout());
    // The report is laid out for its own paper: what the preview shows and what prints
    // is that page, whatever the print dialog's properties were set to.
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *target) {
        target->setFullPage(true);
        target->setPageLayout(m_report.pageLayout());
        RunGuarded([this, target] { RenderReport(*target, m_report); });
    });
    // Another orientation or paper would only draw this page on it, cut off: those
    // buttons are not offered.
    for (const char *offered : {"Portrait", "Landscape", "Page setup"}) {
        const QString text = QCoreApplication::translate("QPrintPreviewDialog", offered);
        for (QAction *action : findChildren<QAction *>()) {
            if (action->text() == text)
                action->setVisible(false);
        }
    }

    auto *savePdf = new QAction(QStringLiteral("PDF mentés"), this);
    savePdf->setObjectName(QStringLiteral("aPdfMentes"));
    savePdf->setToolTip(QStringLiteral("Mentés PDF fájlba"));
    connect(savePdf, &QAction::triggered, this, [this] { RunGuarded([this] { askAndSavePdf(); }); });
    if (auto *bar = findChild<QToolBar *>()) {
        bar->addSeparator();
        bar->addAction(savePdf);
    }
    FormBehaviour::Attach(this, FormBehaviour::Placement::Bounds, false);
}

void ReportPreview::savePdf(const QString &fileName) const
{
    SaveReportPdf(m_report, fileName);
}

void ReportPreview::askAndSavePdf()
{
    QString name = m_report.title;
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|.]")), QString());
    const QString fileName = QFileDialog::getSaveFileName(
        this, QStringLiteral("Mentés PDF fájlba"), QDir::home().filePath(name.trimmed() + QStringLiteral(".pdf")),
        QStringLiteral("PDF fájl (*.pdf)"));
    if (!fileName.isEmpty())
        savePdf(fileName);
}

void ShowReportPreview(const LaidOutReport &report, QWidget *parent)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    const auto printer = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                       : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    ReportPreview preview(report, printer.get(), parent);
    preview.exec();
}
