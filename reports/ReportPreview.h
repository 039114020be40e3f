#pragma once

#include "ReportLayout.h"

#include <QDialog>

class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;

// The modal preview of a laid-out report. Only the page shown is drawn, from the
// laid-out items, so that a report of thousands of pages opens at once: page
// navigation (also PageUp, PageDown, Home, End), zoom, "Nyomtatás" through the print
// dialog and "PDF mentés". The report's paper and orientation are fixed: what the
// preview shows is what prints.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreview(const LaidOutReport &report, QWidget *parent = nullptr);

    // Saves the report as fileName (throws AppError when it cannot be written).
    void savePdf(const QString &fileName) const;
    // Draws every page on printer, on the report's paper whatever the printer was set to.
    // Prints every page on printer; progress as for RenderReport. A print stopped by
    // progress is withdrawn from the printer (nothing of it is printed).
    bool printTo(QPrinter &printer, const LayoutProgress &progress = {}) const;
    // The pages shown.
    const LaidOutReport &report() const { return m_report; }
    // The page shown, from 0, and the zoom (1: the paper's real size on the screen).
    int currentPage() const { return m_page; }
    void showPage(int page);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // Tells the preview that pages were added to its report while it is open, and
    // whether the report is complete: printing and saving wait for the last page.
    void pagesAdded(bool complete);
    bool isComplete() const { return m_complete; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void askAndSavePdf();
    void askAndPrint();
    void fitWidth();

    const LaidOutReport &m_report;
    int m_page = 0;
    double m_zoom = 1;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_sheet = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QList<QAction *> m_wholeReport;  // printing and saving
    bool m_complete = true;
};

// Shows the preview modally; returns when the user closes it.
void ShowReportPreview(const LaidOutReport &report, QWidget *parent = nullptr);
