#pragma once

#include <QDialog>
#include <QFontMetrics>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The average character of a font: width of "A..Za..z" / 52 (integer division),
// height of that text.
QSize AvgCharSize(const QFontMetrics &metrics);

// Translates an edit mask of the form "mask;save-literals;blank" (0 required digit,
// 9 optional digit, L/l letter, A/a letter or digit, C/c any character, # digit or
// sign, > < \ as usual) into a QLineEdit input mask. Empty gives empty.
QString ToQtInputMask(const QString &editMask);
// Whether the mask's literals are kept in the delivered text (second field, default 1).
bool MaskSavesLiterals(const QString &editMask);
// The text a masked field delivers, from its QLineEdit::displayText() (one character
// per mask position, blanks included): blanks dropped, and the mask's literal
// characters dropped too when the mask does not save them.
QString MaskedText(const QString &editMask, const QString &displayText);

// The dialog built by InputMasked; a test can create and drive it without exec().
class InputMaskedDialog : public QDialog
{
    Q_OBJECT
public:
    InputMaskedDialog(const QString &caption, const QString &prompt, const QString &editMask,
                      const QString &text, QWidget *parent = nullptr);
    QString resultText() const;  // as the edit mask delivers it
    QLineEdit *edit() const { return m_edit; }

private:
    QString m_mask;
    QLabel *m_label = nullptr;
    QLineEdit *m_edit = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

// Modal input dialog; true and text replaced on OK, false and text unchanged else.
bool InputMasked(const QString &caption, const QString &prompt, const QString &editMask,
                 QString &text);
