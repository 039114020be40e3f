#include "DialogButtons.h"

#include "SvgIconEngine.h"

#include <QBoxLayout>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

OkCancelButtons AddOkCancelRow(QDialog *dialog, QBoxLayout *layout, const QString &picture)
{
    auto *row = new QHBoxLayout;
    if (!picture.isEmpty()) {
        auto *label = new QLabel(dialog);
        label->setObjectName(QStringLiteral("imgPicture"));
        label->setPixmap(SvgIcon(picture).pixmap(48, 48));
        row->addWidget(label);
    }
    row->addStretch();
    OkCancelButtons buttons;
    buttons.ok = new QPushButton(QStringLiteral("OK"), dialog);
    buttons.ok->setObjectName(QStringLiteral("btnOK"));
    buttons.ok->setDefault(true);
    buttons.cancel = new QPushButton(QStringLiteral("Mégsem"), dialog);
    buttons.cancel->setObjectName(QStringLiteral("btnMegsem"));
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    layout->addLayout(row);
    QObject::connect(buttons.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}
