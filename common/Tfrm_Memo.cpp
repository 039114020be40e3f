/*
 * Builds a modal dialog around a MemoEditor and wraps it in EditText, which copies the caller's
 * text in, runs the dialog and copies the result back only when it was accepted.
 */
#include "Tfrm_Memo.h"

#include "FormBehaviour.h"
#include "MemoEditor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_Memo::Tfrm_Memo(const QString &caption, const QString &text, QWidget *parent)
    : QDialog(parent)
{
    // Names the INI section that holds the placement, so it is set before the placement behaviour
    // is attached.
    setObjectName(QStringLiteral("frm_Memo"));
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);
    resize(520, 360);

    m_editor = new MemoEditor(this);
    m_editor->setPlainText(text);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *cancel = new QPushButton(QStringLiteral("Mégsem"), this);
    cancel->setObjectName(QStringLiteral("btnMegsem"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_editor);
    layout->addLayout(buttons);

    m_editor->setFocus();
    FormBehaviour::Attach(this, FormBehaviour::Placement::Bounds);
}

QString Tfrm_Memo::text() const
{
    return m_editor->toPlainText();
}

bool EditText(QString &text, const QString &caption)
{
    // The active window becomes the parent, so the dialog is modal over the window the user was
    // working in; the dialog itself lives on the stack.
    Tfrm_Memo form(caption, text, QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return false;
    text = form.text();
    return true;
}
