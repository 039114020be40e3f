#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;

// The small date dialog: one date picker, "OK" (Enter) and "Mégsem" (Esc). Keeps its
// position in the INI section "frm_Datumbe".
class Tfrm_Datumbe : public QDialog
{
    Q_OBJECT
public:
    // An empty caption keeps the dialog's own, "Dátum megadása".
    Tfrm_Datumbe(const QDate &date, const QString &caption = QString(), QWidget *parent = nullptr);

    QDate date() const;
    QDateEdit *picker() const { return m_picker; }

private:
    QDateEdit *m_picker = nullptr;
};

// Asks for a date; true on OK with date set to the chosen one, false with date
// unchanged when the user cancelled. An empty caption keeps the dialog's own.
bool AskDate(QDate &date, const QString &caption = QString(), QWidget *parent = nullptr);
