#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>

// A date field in the program's display form ("2018.05.14") with a calendar pop-up,
// taking typed dates as Hungarian users write them: "2018. 05. 14.", "2018.5.14",
// "2018-05-14" and "20180514" all give 14 May 2018, wherever the field was entered
// (Tab, Shift+Tab, a click on any part, the whole field selected), and a date pasted
// in any of these forms is the field's.
//
// The keys typed since the field was entered (or since the cursor was last moved)
// are kept: as soon as they read as a whole date, that date is the field's. Typing a
// part alone works section by section: a digit that starts typing replaces the
// section it lands in (the year, the month or the day), and any of ". - / ," and the
// blank moves on to the next section as the dot does, except right after a section
// was entered (a year's four digits already move on, and the blank of ". " comes
// after the dot).
class DateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateEdit(const QDate &date, QWidget *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;
    // Text put in whole (pasted over the selected field) may be in any of the typed
    // forms.
    QValidator::State validate(QString &input, int &pos) const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    // The current section's whole text is selected: it was just entered.
    bool sectionJustEntered() const;
    // Hands a typed key to the section editing of the field.
    void typeKey(QKeyEvent *event);
    // The typed keys as the field's date when they read as a whole one.
    void takeTypedDate();
    void endTyping();

    bool m_typing = false;  // the last key was a digit or a separator (or Backspace)
    QString m_typed;        // the keys typed since then
};

// The date field of every form: today when date is not valid.
QDateEdit *NewDatePicker(const QDate &date, QWidget *parent);
