#pragma once

#include <QDate>
#include <QDateEdit>

// A date field in the program's display form ("2018.05.14") with a calendar pop-up,
// taking typed dates as Hungarian users write them: "2018. 05. 14.", "2018.5.14",
// "2018-05-14" and "20180514" all give 14 May 2018, whether the field was entered with
// Tab, selected whole or clicked.
//
// A digit that starts a typing run replaces the section it lands in (the year, the
// month or the day), as the section that Tab selects is replaced. Any of ". - / ," and
// the blank moves on to the next section as the dot does, except right after a
// section was entered: a year's four digits already move on, and the blank of ". "
// comes after the dot.
class DateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateEdit(const QDate &date, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The current section's whole text is selected: it was just entered.
    bool sectionJustEntered() const;

    bool m_typing = false;  // the last key was a digit or a separator
};

// The date field of every form: today when date is not valid.
QDateEdit *NewDatePicker(const QDate &date, QWidget *parent);
