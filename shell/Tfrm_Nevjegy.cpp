/*
 * Shows the program's name, version and contact links under a picture. The constructor does the
 * whole job, and the OK button simply accepts the dialog.
 */
#include "Tfrm_Nevjegy.h"

#include "FormBehaviour.h"
#include "Version.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSvgWidget>
#include <QVBoxLayout>

Tfrm_Nevjegy::Tfrm_Nevjegy(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Nevjegy"));
    setWindowTitle(QStringLiteral("Névjegy"));

    auto *layout = new QVBoxLayout(this);
    auto *picture = new QSvgWidget(QStringLiteral(":/about.svg"), this);
    picture->setFixedSize(300, 200);
    layout->addWidget(picture, 0, Qt::AlignHCenter);

    const QString web = WebBaseAddress();
    const QString mail = MakerMailAddress();
    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("lblNevjegy"));
    text->setTextFormat(Qt::RichText);
    // Without this a click on a link would just emit linkActivated(); with it Qt hands the address
    // to the desktop.
    text->setOpenExternalLinks(true);
    text->setAlignment(Qt::AlignCenter);
    // The three texts go in with one arg() call, so a percent sign inside an address is not taken
    // for a place marker. Escaping also covers the double quote, which would otherwise end the
    // href early.
    text->setText(QStringLiteral("<h2>Flottix</h2><p>Gépjármű nyilvántartás</p><p>Verzió: %1</p>"
                                 "<p>Honlap: <a href=\"%2\">%2</a><br>E-mail: <a href=\"mailto:%3\">%3</a></p>")
                      .arg(QString::fromLatin1(ProgramVersion), web.toHtmlEscaped(), mail.toHtmlEscaped()));
    layout->addWidget(text);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FormBehaviour::Attach(this, FormBehaviour::Placement::None, false);
}
