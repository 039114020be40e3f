#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// The program's message boxes. No window calls QMessageBox itself.
//   ShowError   caption "Hiba",           error icon,       OK
//   ShowWarning caption "Figyelmeztetés", warning icon,     OK
//   ShowInfo    caption "Üzenet",         information icon, OK
//   AskYesNo    caller's caption and icon, Yes/No, true for Yes
// ShowError and AskYesNo re-activate the window that was active before.
void ShowError(const QString &text, QWidget *owner = nullptr);
void ShowWarning(const QString &text, QWidget *owner = nullptr);
void ShowInfo(const QString &text, QWidget *owner = nullptr);
bool AskYesNo(const QString &text, const QString &caption,
              QMessageBox::Icon icon = QMessageBox::Question, QWidget *owner = nullptr);

// What a box would show; tests install a responder that records it and answers
// AskYesNo (the return value; ignored for the OK-only boxes).
struct MessageRecord
{
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool question = false;  // Yes/No box
};
using MessageResponder = std::function<bool(const MessageRecord &)>;

// Replaces the real boxes by the responder; an empty responder restores them.
void SetMessageResponder(MessageResponder responder);
