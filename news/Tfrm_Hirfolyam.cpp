/*
 * Builds the window of one news item entirely in its constructor and keeps the item's number for
 * later. A click on the link opens the address that the label shows. OK runs confirm(), which
 * stores the number if the box is ticked and then closes the window; closing it in another way
 * stores nothing.
 */
#include "Tfrm_Hirfolyam.h"

#include "FormBehaviour.h"
#include "LinkLabel.h"
#include "ShellOpen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_Hirfolyam::Tfrm_Hirfolyam(const NewsItem &news, QWidget *parent)
    : QDialog(parent), m_number(news.number)
{
    setObjectName(QStringLiteral("frm_Hirfolyam"));
    setWindowTitle(QStringLiteral("Hírek"));
    // Because the window frees itself, it must be created with new, and a pointer kept to it is
    // dangling after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(181, 211, 240));
    setPalette(background);

    auto *layout = new QVBoxLayout(this);

    m_title = new QLabel(news.title, this);
    m_title->setObjectName(QStringLiteral("lblCim"));
    // Plain text keeps markup characters in a title as they are; the label would otherwise try to
    // detect rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setMinimumHeight(19);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    layout->addWidget(m_title);

    m_body = new QLabel(news.body, this);
    m_body->setObjectName(QStringLiteral("lblSzoveg"));
    m_body->setTextFormat(Qt::PlainText);
    m_body->setWordWrap(true);
    m_body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The stretch of 1 gives the spare height to the news text when the window grows.
    layout->addWidget(m_body, 1);

    auto *linkRow = new QHBoxLayout;
    auto *details = new QLabel(QStringLiteral("Részletek:"), this);
    details->setObjectName(QStringLiteral("lblReszletek"));
    linkRow->addWidget(details);
    m_link = new LinkLabel(this);
    m_link->setObjectName(QStringLiteral("lblLink"));
    m_link->setText(NewsDetailsAddress(news.number));
    connect(m_link, &LinkLabel::clicked, this, [this] { ShellOpen(m_link->text()); });
    linkRow->addWidget(m_link);
    linkRow->addStretch(1);
    layout->addLayout(linkRow);

    auto *bottom = new QHBoxLayout;
    m_dontShow = new QCheckBox(QStringLiteral("Többet ne mutassa"), this);
    m_dontShow->setObjectName(QStringLiteral("cbNeMutassa"));
    bottom->addWidget(m_dontShow);
    bottom->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &Tfrm_Hirfolyam::confirm);
    bottom->addWidget(ok);
    layout->addLayout(bottom);

    resize(420, 300);
    FormBehaviour::Attach(this, FormBehaviour::Placement::Bounds, false);
}

void Tfrm_Hirfolyam::confirm()
{
    // An unticked box leaves the number stored earlier as it is.
    if (m_dontShow->isChecked())
        StoreLastNewsSeen(m_number);
    accept();  // closes, and so deletes, the window
}
