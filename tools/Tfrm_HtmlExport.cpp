/*
 * Asks where a page should be saved, then has the HtmlExport it was given write it. okClicked()
 * and mailClicked() both go through writePage(), which reads the path and the open-after tick from
 * the widgets, so a caller sets those first. Only a successful OK stores the folder in the global
 * HtmlFolder and closes the dialog.
 */
#include "Tfrm_HtmlExport.h"

#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "Globals.h"
#include "HtmlExport.h"
#include "SendMail.h"
#include "ShellOpen.h"
#include "TextUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

Tfrm_HtmlExport::Tfrm_HtmlExport(HtmlExport &page, const QString &title, const QString &subtitle,
                                 const QString &sumList, QWidget *parent)
    : QDialog(parent), m_page(page), m_title(title), m_subtitle(subtitle), m_sumList(sumList)
{
    setObjectName(QStringLiteral("frm_HtmlExport"));
    setWindowTitle(QStringLiteral("HTML export"));

    // Starts in HtmlFolder, which okClicked() keeps up to date, or in BaseFolder while that is
    // empty.
    const QString folder = G().HtmlFolder.isEmpty() ? G().BaseFolder : G().HtmlFolder;
    auto *layout = new QVBoxLayout(this);
    auto *fileRow = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Mentés helye"));
    m_fileName = new QLineEdit(folder + QStringLiteral("/") + SafeFileName(title) + QStringLiteral(".htm"));
    m_fileName->setObjectName(QStringLiteral("edMentesHelye"));
    m_fileName->setMinimumWidth(360);
    label->setBuddy(m_fileName);
    auto *browseButton = new QToolButton;
    browseButton->setObjectName(QStringLiteral("btnTalloz"));
    browseButton->setText(QStringLiteral("..."));
    connect(browseButton, &QToolButton::clicked, this, &Tfrm_HtmlExport::browse);
    fileRow->addWidget(label);
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(browseButton);
    layout->addLayout(fileRow);

    m_openAfter = new QCheckBox(QStringLiteral("Mentés után megnyitás"));
    m_openAfter->setObjectName(QStringLiteral("cbMegnyitas"));
    m_openAfter->setChecked(true);
    layout->addWidget(m_openAfter);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Mégsem"));
    cancel->setObjectName(QStringLiteral("btnMegsem"));
    // With auto-default off on the other two buttons, Enter in the path field presses OK.
    cancel->setAutoDefault(false);
    auto *mail = new QPushButton(QStringLiteral("E-Mail"));
    mail->setObjectName(QStringLiteral("btnEmail"));
    mail->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(mail);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &Tfrm_HtmlExport::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(mail, &QPushButton::clicked, this, &Tfrm_HtmlExport::mailClicked);

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("pbHtml"));
    m_progress->setValue(0);
    layout->addWidget(m_progress);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
}

void Tfrm_HtmlExport::browse()
{
    QFileDialog dialog(this, QStringLiteral("Mentés"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    dialog.setNameFilter(QStringLiteral("HTML dokumentum (*.htm *.html)"));
    const QFileInfo preset(m_fileName->text());
    dialog.setDirectory(preset.absolutePath());
    dialog.selectFile(preset.fileName());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_fileName->setText(dialog.selectedFiles().first());
}

bool Tfrm_HtmlExport::writePage()
{
    // Painting needs the event loop, which is blocked while write() runs, so each report pumps
    // events to move the bar.
    m_page.setProgress([this](int done) {
        m_progress->setValue(done);
        QApplication::processEvents();
    });
    // An exception from write() skips the opening as well and makes the result false, so both
    // callers stop there.
    return RunGuarded([this] {
        m_progress->setValue(0);
        // At least 1, because QProgressBar with a range of 0 to 0 shows a busy animation.
        m_progress->setMaximum(qMax(1, m_page.rowCount()));
        m_page.write(m_fileName->text(), m_title, m_subtitle, m_sumList);
        m_progress->setValue(0);
        if (m_openAfter->isChecked())
            ShellOpen(QFileInfo(m_fileName->text()).absoluteFilePath());
    });
}

void Tfrm_HtmlExport::okClicked()
{
    if (!writePage())
        return;
    // Stored after the write, so a folder that failed is not offered next time. Saving to
    // /tmp/ki/Lista.htm leaves /tmp/ki.
    G().HtmlFolder = QFileInfo(m_fileName->text()).absolutePath();
    accept();
}

void Tfrm_HtmlExport::mailClicked()
{
    // Must precede writePage(), which opens the page when the box is ticked. The dialog stays open
    // after mailing, with the box left unticked for a later OK.
    m_openAfter->setChecked(false);
    if (!writePage())
        return;
    SendMapiMail(QStringLiteral("Html küldés"), QStringLiteral("Html küldés"), m_fileName->text());
}

void ShowHtmlExport(HtmlExport &page, const QString &title, const QString &subtitle, const QString &sumList,
                    QWidget *parent)
{
    // The page is held by reference and must outlive the modal call.
    Tfrm_HtmlExport dialog(page, title, subtitle, sumList, parent);
    dialog.exec();
}
