#pragma once

#include "ReportLayout.h"

#include <QPrintPreviewDialog>

class QPrinter;

// The modal preview of a laid-out report: page navigation, zoom and printing are
// the preview dialog's own; "PDF mentés" saves the report as a PDF file. The report's
// paper and orientation are fixed: the preview offers no other.
class ReportPreview : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    ReportPreview(const LaidOutReport &report, QPrinter *printer, QWidget *parent = nullptr);

    // Saves the report as fileName (throws AppError when it cannot be written).
    void savePdf(const QString &fileName) const;
    // The pages shown.
    const LaidOutReport &report() const { return m_report; }

private:
    void askAndSavePdf();

    const LaidOutReport &m_report;
};

// Shows the preview modally; returns when the user closes it.
void ShowReportPreview(const LaidOutReport &report, QWidget *parent = nullptr);
