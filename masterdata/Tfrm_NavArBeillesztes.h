#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QLabel;
class QPlainTextEdit;
class QSpinBox;

// Pasting the monthly official fuel prices: the text pasted or typed in the box (on
// opening, the clipboard's text), the year of months named without one. "Beolvasás"
// shows what would be read and which lines are bad; OK stores the months read,
// asking first when there are bad lines (nothing is stored unless the good lines are
// accepted) and when stored prices would change.
class Tfrm_NavArBeillesztes : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_NavArBeillesztes(QSqlDatabase db, QWidget *parent = nullptr);

    void accept() override;

private:
    void showResult();

    QSqlDatabase m_db;
    QPlainTextEdit *m_text = nullptr;
    QSpinBox *m_year = nullptr;
    QLabel *m_result = nullptr;
};
