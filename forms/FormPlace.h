#pragma once

#include <QString>

class QBoxLayout;
class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QWidget;

// Where a form's field goes: its label and its control. The adders of RecordBinder
// take one, so that a field's caption is written once: it names the field on the
// form and in the messages about it.
//
// The label is a QLabel named "lbl" + field, whose buddy is the control; an empty
// caption (a check box, which carries its text itself) gets none.
class FormPlace
{
public:
    // A new row of a form layout: the label left, the control right.
    FormPlace(QFormLayout *form);
    // A cell of a grid: the label in column, the control in column + 1.
    FormPlace(QGridLayout *grid, int row, int column);
    // A box layout: the label, then the control with the given stretch (the label
    // above the control in a vertical box).
    FormPlace(QBoxLayout *box, int stretch = 0);

    // The control goes first into row (stretched), and row where the control would
    // go; the caller adds what stands beside the control (a button) to row.
    FormPlace &inRow(QHBoxLayout *row);
    // The label reads text instead of the caption; the messages keep the caption.
    FormPlace &labelled(const QString &text);

    // The widget whose children the label and the control become; null while the
    // layout is on no widget yet (they become the widget's children when it is).
    QWidget *parentWidget() const;

    // Places control with the caption's label (the labelled() text when there is
    // one); field, when given, names the label. The adders place their controls so;
    // a form places a control that is bound to no field (a password) so too.
    void put(const QString &caption, QWidget *control, const QString &field = QString()) const;

private:
    QFormLayout *m_form = nullptr;
    QGridLayout *m_grid = nullptr;
    QBoxLayout *m_box = nullptr;
    int m_row = 0;
    int m_column = 0;
    int m_stretch = 0;
    QHBoxLayout *m_controlRow = nullptr;
    QString m_label;
    bool m_labelled = false;
};
