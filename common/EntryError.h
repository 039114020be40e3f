#pragma once

#include "AppError.h"

#include <QPointer>
#include <QWidget>

// An ordinary entry mistake: a date or a number that is none in a field of a form, an
// item entered twice and the like. RunGuarded shows its Hungarian message (which names
// the field or the item) with ShowError, puts the focus on the field when there is one,
// and reports nothing; the dialog that raised it stays open with what was typed.
class EntryError : public AppError
{
public:
    explicit EntryError(const QString &message, QWidget *field = nullptr) : AppError(message), m_field(field) {}
    // cppcheck-suppress CastIntegerToAddressAtReturn ; a QPointer converts to its pointer, no integer
    QWidget *field() const { return m_field; }

private:
    QPointer<QWidget> m_field;
};

// Shows the message of an entry mistake and places the focus on its field, bringing
// forward the tab page that holds the field.
void ShowEntryError(const EntryError &error);
