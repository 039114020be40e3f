/*
 * Draws line numbers beside a plain-text editor and tints the line of the cursor. The gutter is a
 * bare child widget: the editor filters its events and paints the numbers itself. Scrolling and
 * repaints reach it through updateRequest, while a resize or a font change recomputes its width,
 * which the viewport's left margin has to match.
 */
#include "MemoEditor.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextBlock>

const QColor MemoEditor::CurrentLineColor(255, 255, 221);

namespace {

// Only the families are set, so the size still follows the window's font.
QFont memoFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Lucida Console"),
                      QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    font.setStyleHint(QFont::Monospace);
    return font;
}

const int GutterDigits = 3;
const int GutterPadding = 6;

} // namespace

MemoEditor::MemoEditor(QWidget *parent) : QPlainTextEdit(parent), m_gutter(new QWidget(this))
{
    setFont(memoFont());
    m_gutter->installEventFilter(this);

    connect(this, &QPlainTextEdit::updateRequest, this, &MemoEditor::updateGutter);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &MemoEditor::highlightCurrentLine);

    // Nothing has triggered the filter or the signals yet, so the first width and highlight are
    // set here.
    updateGutterWidth();
    highlightCurrentLine();
}

int MemoEditor::gutterWidth() const
{
    return GutterPadding + fontMetrics().horizontalAdvance(QString(GutterDigits, u'9'));
}

void MemoEditor::updateGutterWidth()
{
    setViewportMargins(gutterWidth(), 0, 0, 0);
    const QRect area = contentsRect();
    m_gutter->setGeometry(area.left(), area.top(), gutterWidth(), area.height());
}

void MemoEditor::updateGutter(const QRect &rect, int dy)
{
    // Scrolling shifts the pixels already painted, so only the uncovered strip needs new numbers.
    if (dy != 0)
        m_gutter->scroll(0, dy);
    else
        m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
}

void MemoEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    updateGutterWidth();
}

bool MemoEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_gutter && event->type() == QEvent::Paint) {
        paintGutter(static_cast<QPaintEvent *>(event));
        // The event counts as handled, so the plain widget does no painting of its own.
        return true;
    }
    if (watched == m_gutter && event->type() == QEvent::FontChange)
        updateGutterWidth();  // the gutter follows the editor's font
    return QPlainTextEdit::eventFilter(watched, event);
}

void MemoEditor::paintGutter(QPaintEvent *event)
{
    QPainter painter(m_gutter);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.setFont(font());

    QTextBlock block = firstVisibleBlock();
    // The viewport has no top margin, so its y coordinates hold in the gutter too.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int textWidth = m_gutter->width() - GutterPadding / 2;
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        // Blocks that are hidden or above the damaged area draw nothing but still advance top. A
        // wrapped block gets one number, at its first row.
        if (block.isVisible() && top + height >= event->rect().top()) {
            painter.drawText(0, top, textWidth, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        top += height;
        block = block.next();
    }
}

void MemoEditor::highlightCurrentLine()
{
    QTextEdit::ExtraSelection line;
    line.format.setBackground(CurrentLineColor);
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    line.cursor = textCursor();
    // With the selection kept, the tint would spread over the selected text.
    line.cursor.clearSelection();
    setExtraSelections({line});
}
