#pragma once

#include "AppError.h"

#include <QPointer>
#include <QWidget>

// An ordinary entry mistake in a field of a form (a date or a number that is none).
// RunGuarded shows its message, which names the field, and puts the focus on the
// field; it never reaches the error report.
class EntryError : public AppError
{
public:
    EntryError(const QString &message, QWidget *field) : AppError(message), m_field(field) {}
    QWidget *field() const { return m_field; }

private:
    QPointer<QWidget> m_field;
};

// Shows the message of an entry mistake and places the focus on its field, bringing
// forward the tab page that holds the field.
void ShowEntryError(const EntryError &error);
