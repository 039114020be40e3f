#pragma once

#include <QDialog>

class HtmlExport;
class QCheckBox;
class QLineEdit;
class QProgressBar;

// "HTML export": where to save the page of a grid, then writes it and opens it or
// hands it to the mail client.
class Tfrm_HtmlExport : public QDialog
{
    Q_OBJECT
public:
    Tfrm_HtmlExport(HtmlExport &page, const QString &title, const QString &subtitle, const QString &sumList,
                    QWidget *parent = nullptr);

    // Writes the page; false (the error reported) when it cannot.
    bool writePage();
    void okClicked();     // "OK"
    void mailClicked();   // "E-Mail"

private:
    void browse();

    HtmlExport &m_page;
    QString m_title;
    QString m_subtitle;
    QString m_sumList;
    QLineEdit *m_fileName = nullptr;
    QCheckBox *m_openAfter = nullptr;
    QProgressBar *m_progress = nullptr;
};

// Shows the HTML export dialog modally for a page; on OK the page's folder becomes
// HtmlFolder for the rest of the run.
void ShowHtmlExport(HtmlExport &page, const QString &title, const QString &subtitle, const QString &sumList,
                    QWidget *parent = nullptr);
