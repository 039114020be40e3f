/*
 * Shows the program's modal message boxes, all through showBox(). The public functions differ in
 * the record they pass and in whether the previously active window is activated again. An
 * installed responder receives the record instead, and its result becomes the answer without a box
 * appearing.
 */
#include "Messages.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace {

MessageResponder &responder()
{
    // Created on first use, so it is ready even if called during static initialization.
    static MessageResponder instance;
    return instance;
}

// Shows one box (or hands it to the responder) and tells whether Yes was chosen.
bool showBox(const MessageRecord &record, QWidget *owner, bool reactivate)
{
    if (responder())
        return responder()(record);

    // exec() runs an event loop in which this window may be deleted; the QPointer then turns null
    // and the activation below is skipped.
    QPointer<QWidget> active = reactivate ? QApplication::activeWindow() : nullptr;
    QWidget *parent = owner ? owner->window() : QApplication::activeWindow();

    QMessageBox box(record.icon, record.caption, record.text, QMessageBox::NoButton, parent);
    QPushButton *yes = nullptr;
    if (record.question) {
        yes = box.addButton(QStringLiteral("Igen"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("Nem"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        // Escape or closing the box counts as "Nem", so AskYesNo returns false.
        box.setEscapeButton(no);
    } else {
        QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }
    box.exec();
    // An OK-only box leaves yes null, so its result is false.
    const bool answeredYes = yes && box.clickedButton() == yes;

    if (active)
        active->activateWindow();
    return answeredYes;
}

MessageRecord makeRecord(const QString &caption, const QString &text, QMessageBox::Icon icon,
                         bool question)
{
    MessageRecord record;
    record.caption = caption;
    record.text = text;
    record.icon = icon;
    record.question = question;
    return record;
}

} // namespace

void ShowError(const QString &text, QWidget *owner)
{
    showBox(makeRecord(QStringLiteral("Hiba"), text, QMessageBox::Critical, false), owner, true);
}

void ShowWarning(const QString &text, QWidget *owner)
{
    showBox(makeRecord(QStringLiteral("Figyelmeztetés"), text, QMessageBox::Warning, false), owner,
            false);
}

void ShowInfo(const QString &text, QWidget *owner)
{
    showBox(makeRecord(QStringLiteral("Üzenet"), text, QMessageBox::Information, false), owner,
            false);
}

bool AskYesNo(const QString &text, const QString &caption, QMessageBox::Icon icon, QWidget *owner)
{
    return showBox(makeRecord(caption, text, icon, true), owner, true);
}

void SetMessageResponder(MessageResponder newResponder)
{
    responder() = std::move(newResponder);
}
