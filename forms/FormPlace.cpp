/*
 * Puts a label and its control into a form, grid or box layout. Each constructor sets one layout
 * pointer, and the one that is set picks the branch in parentWidget() and put(). inRow() and
 * labelled() just store options, so they must come before put().
 */
#include "FormPlace.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>

FormPlace::FormPlace(QFormLayout *form) : m_form(form) {}

FormPlace::FormPlace(QGridLayout *grid, int row, int column) : m_grid(grid), m_row(row), m_column(column) {}

FormPlace::FormPlace(QBoxLayout *box, int stretch) : m_box(box), m_stretch(stretch) {}

FormPlace &FormPlace::inRow(QHBoxLayout *row)
{
    m_controlRow = row;
    return *this;
}

FormPlace &FormPlace::labelled(const QString &text)
{
    m_label = text;
    m_labelled = true;
    return *this;
}

QWidget *FormPlace::parentWidget() const
{
    if (m_form)
        return m_form->parentWidget();
    if (m_grid)
        return m_grid->parentWidget();
    return m_box->parentWidget();
}

void FormPlace::put(const QString &caption, QWidget *control, const QString &field) const
{
    // The flag, not the text, decides: labelled() with an empty string leaves the label out.
    const QString text = m_labelled ? m_label : caption;
    QLabel *label = nullptr;
    if (!text.isEmpty()) {
        label = new QLabel(text, parentWidget());
        if (!field.isEmpty())
            label->setObjectName(QStringLiteral("lbl") + field);
        label->setBuddy(control);
    }
    // Index 0 keeps the control ahead of a button already added to the row.
    if (m_controlRow)
        m_controlRow->insertWidget(0, control, 1);
    // A null label leaves the label cell empty; the control stays in the field column.
    if (m_form) {
        if (m_controlRow)
            m_form->addRow(label, m_controlRow);
        else
            m_form->addRow(label, control);
    } else if (m_grid) {
        // Without a label, column stays empty and the control keeps to column + 1.
        if (label)
            m_grid->addWidget(label, m_row, m_column);
        if (m_controlRow)
            m_grid->addLayout(m_controlRow, m_row, m_column + 1);
        else
            m_grid->addWidget(control, m_row, m_column + 1);
    } else {
        if (label)
            m_box->addWidget(label);
        if (m_controlRow)
            m_box->addLayout(m_controlRow, m_stretch);
        else
            m_box->addWidget(control, m_stretch);
    }
}
