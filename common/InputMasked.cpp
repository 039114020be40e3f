/*
 * Translates edit masks into QLineEdit masks, turns the field's displayed characters back into the
 * text to deliver, and wraps both in a small modal dialog. InputMasked creates the dialog, whose
 * constructor sets the translated mask on the field; after OK, resultText sends the field's
 * display text through MaskedText with the original edit mask. Both directions take the mask apart
 * with splitEditMask, so they agree on the blank character.
 */
#include "InputMasked.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// One position of an edit mask: either a place for input or a fixed character.
struct MaskPosition
{
    bool literal = false;
    QChar ch;  // the literal character, or the mask character of an input place
};

// The three fields of an edit mask "mask;save-literals;blank".
struct EditMask
{
    QString maskText;            // first field, escapes kept
    bool savesLiterals = true;   // second field: "0" drops the literals
    QChar blank = u'_';          // third field
};

// Example: "00/00;0;*" gives the mask text "00/00", savesLiterals false and the blank '*'. Without
// any ';' the whole string is the mask and the defaults stay.
EditMask splitEditMask(const QString &editMask)
{
    // The mask field ends at the first ';' that is not escaped.
    int end = -1;
    for (int i = 0; i < editMask.size(); ++i) {
        if (editMask.at(i) == u'\\') {
            // Steps over the escaped character, so that "\;" does not end the mask field.
            ++i;
        } else if (editMask.at(i) == u';') {
            end = i;
            break;
        }
    }
    EditMask result;
    if (end < 0) {
        result.maskText = editMask;
        return result;
    }
    result.maskText = editMask.left(end);
    const QStringList rest = editMask.mid(end + 1).split(u';');
    // An empty second field keeps the default, and any first character other than '0' also means
    // that literals are saved.
    if (!rest.value(0).isEmpty())
        result.savesLiterals = rest.value(0).at(0) != u'0';
    if (rest.size() > 1 && !rest.at(1).isEmpty())
        result.blank = rest.at(1).at(0);
    return result;
}

bool isInputChar(QChar c)
{
    return QStringView(u"09#LlAaCc").contains(c);
}

// The two digit characters trade places, so this must be applied exactly once: a second pass would
// turn a required digit into an optional one.
QChar qtInputChar(QChar c)
{
    switch (c.unicode()) {
    case u'0': return u'9';  // required digit
    case u'9': return u'0';  // optional digit
    case u'L': return u'A';  // required letter
    case u'l': return u'a';  // optional letter
    case u'A': return u'N';  // required letter or digit
    case u'a': return u'n';  // optional letter or digit
    case u'C': return u'X';  // required character
    case u'c': return u'x';  // optional character
    default: return c;       // '#' means the same in both
    }
}

// The input places and literals of a mask field, in order; case switches take no place.
QList<MaskPosition> maskPositions(const QString &maskText)
{
    QList<MaskPosition> positions;
    for (int i = 0; i < maskText.size(); ++i) {
        const QChar c = maskText.at(i);
        if (c == u'>' || c == u'<')
            continue;
        // An escaped character is a literal even when it is an input character or a case switch:
        // "\0" is a fixed 0. A lone backslash at the end adds no position.
        if (c == u'\\') {
            if (i + 1 < maskText.size())
                positions.append({true, maskText.at(++i)});
            continue;
        }
        positions.append({!isInputChar(c), c});
    }
    return positions;
}

// Size n × unit ÷ d, rounded to the nearest pixel.
int scaled(int n, int unit, int d)
{
    // Adding d before dividing by 2d rounds halves up for sizes that are not negative: 50 × 7 ÷ 4
    // is 87.5, computed as (700 + 4) / 8 = 88.
    return (n * unit * 2 + d) / (2 * d);
}

} // namespace

QSize AvgCharSize(const QFontMetrics &metrics)
{
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The divisor is the number of letters in the string above; the two must change together.
    return QSize(metrics.horizontalAdvance(letters) / 52, metrics.height());
}

QString ToQtInputMask(const QString &editMask)
{
    const EditMask parts = splitEditMask(editMask);
    if (parts.maskText.isEmpty())
        return QString();

    // Characters with a meaning in a Qt mask. Some of them, such as 'H' or 'N', are plain literals
    // in an edit mask and need a backslash in the result: "H00" becomes "\H99;_".
    static const QString qtMaskChars = QStringLiteral("AaNnXx90DdHhBb#><!\\");
    QString result;
    const QString &mask = parts.maskText;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        // Tested before the single switches, which would otherwise copy '<' and '>' one after the
        // other and leave upper case on.
        if (c == u'<' && i + 1 < mask.size() && mask.at(i + 1) == u'>') {
            result += u'!';  // "<>" ends case conversion
            ++i;
        } else if (c == u'>' || c == u'<') {
            result += c;
        } else if (isInputChar(c)) {
            result += qtInputChar(c);
        } else {
            QChar literal = c;
            if (c == u'\\') {
                if (i + 1 >= mask.size())
                    break;
                literal = mask.at(++i);
            }
            if (literal == u';')
                continue;  // a Qt mask cannot hold a ';' literal
            if (qtMaskChars.contains(literal))
                result += u'\\';
            result += literal;
        }
    }
    // The blank is always written out: Qt's own default is a space, while MaskedText looks for
    // parts.blank to recognise empty places.
    result += u';' + QString(parts.blank);
    return result;
}

bool MaskSavesLiterals(const QString &editMask)
{
    return splitEditMask(editMask).savesLiterals;
}

QString MaskedText(const QString &editMask, const QString &displayText)
{
    const EditMask parts = splitEditMask(editMask);
    if (parts.maskText.isEmpty())
        return displayText;

    const QList<MaskPosition> positions = maskPositions(parts.maskText);
    QString result;
    // Display text and mask positions are walked by the same index, up to the end of the shorter.
    // With "00/00;0;*" the display "12/3*" gives "123"; with 1 as the second field it gives
    // "12/3".
    for (int i = 0; i < displayText.size() && i < positions.size(); ++i) {
        if (positions.at(i).literal) {
            if (parts.savesLiterals)
                result += positions.at(i).ch;
        } else if (displayText.at(i) != parts.blank) {
            result += displayText.at(i);
        }
    }
    return result;
}

InputMaskedDialog::InputMaskedDialog(const QString &caption, const QString &prompt,
                                     const QString &editMask, const QString &text,
                                     QWidget *parent)
    : QDialog(parent), m_mask(editMask)
{
    setWindowTitle(caption);
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Sizes are counted in quarters of the average character width and eighths of its height, so
    // the layout follows the font; the gaps of 5, 15 and 13 are plain pixels.
    const QSize avg = AvgCharSize(QFontMetrics(font()));
    const int cx = avg.width();
    const int cy = avg.height();
    const int left = scaled(8, cx, 4);
    const int fieldWidth = scaled(164, cx, 4);

    m_label = new QLabel(prompt, this);
    m_label->setWordWrap(true);
    m_label->setGeometry(left, scaled(8, cy, 8), fieldWidth, m_label->heightForWidth(fieldWidth));

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edText"));
    // Takes effect only when the mask is empty; otherwise the mask sets the length.
    m_edit->setMaxLength(255);
    // The mask has to be set before the text, so that setText fits the text into its places.
    m_edit->setInputMask(ToQtInputMask(editMask));
    m_edit->setText(text);
    m_edit->selectAll();
    // The label's height depends on how the prompt wraps, so everything below is placed from its
    // bottom edge.
    const int editTop = m_label->y() + m_label->height() + 5;
    m_edit->setGeometry(left, editTop, fieldWidth, m_edit->sizeHint().height());

    const int buttonTop = editTop + m_edit->height() + 15;
    const int buttonWidth = scaled(50, cx, 4);
    const int buttonHeight = scaled(14, cy, 8);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    // The buttons are centred in the width of 180 units: 38 + 50 + 4 + 50 + 38.
    m_ok->setGeometry(scaled(38, cx, 4), buttonTop, buttonWidth, buttonHeight);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    m_cancel = new QPushButton(QStringLiteral("Mégsem"), this);
    m_cancel->setObjectName(QStringLiteral("btnMegsem"));
    m_cancel->setGeometry(scaled(92, cx, 4), buttonTop, buttonWidth, buttonHeight);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(scaled(180, cx, 4), buttonTop + buttonHeight + 13);
    m_edit->setFocus();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString InputMaskedDialog::resultText() const
{
    // displayText keeps a blank in each empty place, which text() would drop, and MaskedText needs
    // those characters to match positions.
    return MaskedText(m_mask, m_edit->displayText());
}

bool InputMasked(const QString &caption, const QString &prompt, const QString &editMask,
                 QString &text)
{
    InputMaskedDialog dialog(caption, prompt, editMask, text, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.resultText();
    return true;
}
