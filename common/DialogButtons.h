#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;

struct OkCancelButtons
{
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};

// Adds the row every dialog ends with: an optional 48×48 picture at the left, "OK"
// (btnOK, default) and "Mégsem" (btnMegsem) at the right, wired to the dialog's
// accept() and reject().
OkCancelButtons AddOkCancelRow(QDialog *dialog, QBoxLayout *layout, const QString &picture = QString());
