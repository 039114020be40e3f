/*
 * Shows one page of a laid-out report at a time and sends the same pages to a printer or a PDF
 * file. The dialog holds a reference to the report together with the current page and zoom; the
 * sheet inside the scroll area keeps no copy of them and reads them back whenever it paints.
 * Toolbar, page box and keys all end in showPage, and zooming ends in setZoom; both limit their
 * argument, so callers may pass values out of range. When pages are appended to the report while
 * it is open, pagesAdded must follow to bring the controls up to date.
 */
#include "ReportPreview.h"

#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "ReportRenderer.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double MinZoom = 0.25;
constexpr double MaxZoom = 4;
// Zooming multiplies, so every step looks equally large: 1, 1.25, 1.5625 and so on. The seventh
// step in from 1 would be about 4.77 and stops at MaxZoom.
constexpr double ZoomStep = 1.25;

// One page of the report on white paper at the preview's zoom; it draws the page's
// items when it is painted, and only that page.
class Sheet : public QWidget
{
public:
    Sheet(const ReportPreview &preview, QWidget *parent) : QWidget(parent), m_preview(preview)
    {
        setObjectName(QStringLiteral("sheet"));
    }

    // Screen pixels per millimetre at zoom 1.
    double pixelsPerMm() const { return logicalDpiX() / 25.4; }
    // Must run after each change of zoom, because the scroll area goes by the widget's fixed size.
    // At 96 dpi and zoom 1, paper 210 wide becomes 794 pixels.
    void fit()
    {
        const QSizeF paper = m_preview.report().paperSize;
        setFixedSize(qRound(paper.width() * pixelsPerMm() * m_preview.zoom()),
                     qRound(paper.height() * pixelsPerMm() * m_preview.zoom()));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const LaidOutReport &report = m_preview.report();
        // A report without pages, or one whose first page is still to come, shows as a blank
        // sheet.
        if (m_preview.currentPage() >= report.pageCount())
            return;
        // The page is drawn in the widget's own millimetres, scaled by the zoom.
        painter.scale(m_preview.zoom(), m_preview.zoom());
        // DrawReportPage converts millimetres with the same logical dpi as pixelsPerMm, so with
        // the scale above the drawing fills the sheet exactly.
        DrawReportPage(painter, report.page(m_preview.currentPage()));
    }

private:
    const ReportPreview &m_preview;
};

QAction *AddAction(QToolBar *bar, const QString &name, const QString &text, const QKeySequence &key = {})
{
    auto *action = bar->addAction(text);
    action->setObjectName(name);
    if (!key.isEmpty())
        action->setShortcut(key);
    return action;
}

}  // namespace

// The report is kept by reference and must outlive the dialog.
ReportPreview::ReportPreview(const LaidOutReport &report, QWidget *parent) : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("frm_Preview"));
    setWindowTitle(report.title);
    resize(900, 750);

    auto *bar = new QToolBar(this);
    connect(AddAction(bar, QStringLiteral("aElsoOldal"), QStringLiteral("Első oldal")), &QAction::triggered,
            this, [this] { showPage(0); });
    connect(AddAction(bar, QStringLiteral("aElozoOldal"), QStringLiteral("Előző oldal")), &QAction::triggered,
            this, [this] { showPage(m_page - 1); });
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("ePage"));
    // The box counts from 1 and m_page from 0, hence the shifts by one wherever they meet. An
    // empty report still gets the range 1 to 1.
    m_pageBox->setRange(1, std::max(1, report.pageCount()));
    bar->addWidget(m_pageBox);
    m_pageCount = new QLabel(QStringLiteral(" / %1 ").arg(report.pageCount()), bar);
    bar->addWidget(m_pageCount);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });
    connect(AddAction(bar, QStringLiteral("aKovetkezoOldal"), QStringLiteral("Következő oldal")),
            &QAction::triggered, this, [this] { showPage(m_page + 1); });
    connect(AddAction(bar, QStringLiteral("aUtolsoOldal"), QStringLiteral("Utolsó oldal")),
            &QAction::triggered, this, [this] { showPage(m_report.pageCount() - 1); });
    bar->addSeparator();
    connect(
        AddAction(bar, QStringLiteral("aKicsinyit"), QStringLiteral("Kicsinyítés"), QKeySequence::ZoomOut),
        &QAction::triggered, this, [this] { setZoom(m_zoom / ZoomStep); });
    connect(AddAction(bar, QStringLiteral("aNagyit"), QStringLiteral("Nagyítás"), QKeySequence::ZoomIn),
            &QAction::triggered, this, [this] { setZoom(m_zoom * ZoomStep); });
    connect(AddAction(bar, QStringLiteral("aSzelesseg"), QStringLiteral("Teljes szélesség")),
            &QAction::triggered, this, [this] { fitWidth(); });
    bar->addSeparator();
    QAction *print = AddAction(bar, QStringLiteral("aNyomtat"), QStringLiteral("Nyomtatás"),
                               QKeySequence::Print);
    // Printing and saving can throw AppError, and an exception must not pass from a slot into Qt's
    // event loop, so both run inside RunGuarded.
    connect(print, &QAction::triggered, this, [this] { RunGuarded([this] { askAndPrint(); }); });
    QAction *savePdf = AddAction(bar, QStringLiteral("aPdfMentes"), QStringLiteral("PDF mentés"));
    savePdf->setToolTip(QStringLiteral("Mentés PDF fájlba"));
    connect(savePdf, &QAction::triggered, this, [this] { RunGuarded([this] { askAndSavePdf(); }); });
    // Both start enabled, as m_complete starts true; whoever opens the preview on a growing report
    // calls pagesAdded(false) to disable them.
    m_wholeReport = {print, savePdf};

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pages"));
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    auto *sheet = new Sheet(*this, m_scroll);
    // m_sheet is declared as a plain QWidget, and setZoom and fitWidth cast it back to Sheet, so
    // nothing else may be stored in it.
    m_sheet = sheet;
    m_scroll->setWidget(sheet);
    sheet->fit();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll);
    FormBehaviour::Attach(this, FormBehaviour::Placement::Bounds, false);
}

void ReportPreview::showPage(int page)
{
    // With 10 pages a request for page 10 gives 9, and -1 gives 0; an empty report stays at 0.
    // This is why the next and previous commands need no checks of their own.
    page = std::clamp(page, 0, std::max(0, m_report.pageCount() - 1));
    // A new page is shown from its top, while a request for the page already shown leaves the
    // scroll position alone.
    if (page != m_page) {
        m_page = page;
        m_scroll->verticalScrollBar()->setValue(0);
        m_sheet->update();
    }
    // Setting the box would otherwise emit valueChanged and call showPage again. It is set even
    // when the page is unchanged, so the box always agrees with m_page.
    const QSignalBlocker blocker(m_pageBox);
    m_pageBox->setValue(m_page + 1);
}

// To be called after the pages are in the report, as the count is read from it here. The sheet is
// not resized, so the paper size must already have been right when the preview opened.
void ReportPreview::pagesAdded(bool complete)
{
    m_complete = complete;
    const int pages = std::max(1, m_report.pageCount());
    {
        // A changed range can change the value too, and that must not turn the page.
        const QSignalBlocker blocker(m_pageBox);
        m_pageBox->setRange(1, pages);
    }
    // While pages are still coming the count ends in an ellipsis, as in " / 12 … ".
    m_pageCount->setText(QStringLiteral(" / %1%2 ")
                             .arg(m_report.pageCount())
                             .arg(complete ? QString() : QStringLiteral(" …")));
    for (QAction *action : std::as_const(m_wholeReport))
        action->setEnabled(complete);
    // Only page 0 can be on show before it exists, since showPage goes no further than the last
    // page present; a later page was complete when it was painted.
    if (m_page == 0)
        m_sheet->update();
}

void ReportPreview::setZoom(double zoom)
{
    // At zoom 0.3 a step out would give 0.24 and stops at 0.25.
    m_zoom = std::clamp(zoom, MinZoom, MaxZoom);
    static_cast<Sheet *>(m_sheet)->fit();
}

void ReportPreview::fitWidth()
{
    // The paper's width in pixels at zoom 1, so that the quotient below is the zoom itself and
    // does not depend on the present one.
    const double width = m_report.paperSize.width() * static_cast<Sheet *>(m_sheet)->pixelsPerMm();
    // The 2 pixels keep the sheet just narrower than the viewport. With 794 pixels of paper and a
    // viewport of 896 the zoom becomes about 1.13; setZoom still applies its limits.
    setZoom((m_scroll->viewport()->width() - 2) / width);
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        return;
    case Qt::Key_Home:
        showPage(0);
        return;
    case Qt::Key_End:
        showPage(m_report.pageCount() - 1);
        return;
    default:
        // The other keys keep their meaning in a dialog, such as Escape to close.
        QDialog::keyPressEvent(event);
    }
}

// Writes the pages present without looking at m_complete; the disabled action is what makes the
// user wait for the last page.
void ReportPreview::savePdf(const QString &fileName) const
{
    SaveReportPdf(m_report, fileName);
}

// The document name and page layout are set before RenderReport starts painting, because a printer
// takes them for the job at that point. Full page mode puts the origin at the corner of the paper
// instead of the printable area.
bool ReportPreview::printTo(QPrinter &printer, const LayoutProgress &progress) const
{
    printer.setDocName(m_report.title);
    printer.setFullPage(true);
    printer.setPageLayout(m_report.pageLayout());
    if (RenderReport(printer, m_report, progress))
        return true;
    printer.abort();
    return false;
}

void ReportPreview::askAndPrint()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    QPrinter printer(info, QPrinter::HighResolution);
    // Lets the dialog open with the report's paper; printTo sets the layout again afterwards, so a
    // paper chosen in the dialog does not change the print.
    printer.setPageLayout(m_report.pageLayout());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Nyomtatás"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A long report goes to the printer for a while: "Mégsem" withdraws it.
    QProgressDialog bar(QStringLiteral("%1: nyomtatás...").arg(m_report.title), QStringLiteral("Mégsem"), 0,
                        m_report.pageCount(), this);
    bar.setObjectName(QStringLiteral("frm_PrintProgress"));
    bar.setWindowTitle(m_report.title);
    bar.setWindowModality(Qt::WindowModal);
    bar.setMinimumDuration(300);
    // The callback runs before each page, with done counted from 0. As the dialog is window modal,
    // setValue also handles pending events, which lets the cancel button respond during the loop.
    printTo(printer, [&bar](int done, int total) {
        bar.setValue(done);
        // The last call comes with total - 1, so the bar is moved to its end here: of 5 pages the
        // calls bring 0 to 4, and at 4 the bar goes on to 5.
        if (done + 1 == total)
            bar.setValue(total);
        return !bar.wasCanceled();
    });
}

void ReportPreview::askAndSavePdf()
{
    QString name = m_report.title;
    // The title becomes the suggested file name without the characters Windows forbids in names,
    // and without dots: "A/B: 1.5" gives "AB 15".
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|.]")), QString());
    const QString fileName = QFileDialog::getSaveFileName(
        this, QStringLiteral("Mentés PDF fájlba"), QDir::home().filePath(name.trimmed() + QStringLiteral(".pdf")),
        QStringLiteral("PDF fájl (*.pdf)"));
    // An empty name means that the user cancelled.
    if (!fileName.isEmpty())
        savePdf(fileName);
}

// The preview lives on the stack for the length of exec, and the caller gets no access to it to
// call pagesAdded, so this suits a report that is already complete.
void ShowReportPreview(const LaidOutReport &report, QWidget *parent)
{
    ReportPreview preview(report, parent);
    preview.exec();
}
