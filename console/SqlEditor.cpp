/*
 * Builds a Scintilla editor for SQL and hands out the text that a run should execute. The
 * constructor sets the text encoding first, then the lexer with its fonts and colours, then
 * margins, selection colours, scrolling and typing aids. EditorFont gives the lexer and the
 * line-number gutter the same font. textToRun asks Scintilla directly for the selection and relies
 * on the UTF-8 mode set in the constructor.
 */
#include "SqlEditor.h"

#include <Qsci/qscilexersql.h>

namespace {

const QColor CommentColor(0, 128, 0);
const QColor NumberColor(0, 0, 255);
const QColor StringColor(255, 0, 0);
const QColor KeywordColor(0, 0, 128);
const QColor CurrentLineColor(224, 238, 255);
const QColor SelectionColor(192, 192, 192);

QFont EditorFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(10);
    return font;
}

}  // namespace

QFont SqlEditor::GutterFont()
{
    return EditorFont();
}

SqlEditor::SqlEditor(QWidget *parent) : QsciScintilla(parent)
{
    setUtf8(true);

    auto *lexer = new QsciLexerSQL(this);
    lexer->setDefaultFont(EditorFont());
    // Without a style number the font goes to every style, so the bold keyword font has to be set
    // after this.
    lexer->setFont(EditorFont());
    for (int style : {QsciLexerSQL::Comment, QsciLexerSQL::CommentLine, QsciLexerSQL::CommentDoc,
                      QsciLexerSQL::CommentLineHash, QsciLexerSQL::CommentDocKeyword,
                      QsciLexerSQL::CommentDocKeywordError, QsciLexerSQL::PlusComment})
        lexer->setColor(CommentColor, style);
    lexer->setColor(NumberColor, QsciLexerSQL::Number);
    QFont keywordFont = EditorFont();
    keywordFont.setBold(true);
    lexer->setFont(keywordFont, QsciLexerSQL::Keyword);
    lexer->setColor(KeywordColor, QsciLexerSQL::Keyword);
    for (int style : {QsciLexerSQL::SingleQuotedString, QsciLexerSQL::DoubleQuotedString})
        lexer->setColor(StringColor, style);
    setLexer(lexer);

    setMarginType(0, QsciScintilla::NumberMargin);
    setMarginsFont(GutterFont());
    setMarginWidth(0, QStringLiteral("0000"));
    setMarginLineNumbers(0, true);
    // Margin 1 is QScintilla's symbol margin, which has a width by default; zero hides it.
    setMarginWidth(1, 0);

    setCaretLineVisible(true);
    setCaretLineBackgroundColor(CurrentLineColor);
    setSelectionBackgroundColor(SelectionColor);
    setSelectionForegroundColor(Qt::black);

    // The horizontal scroll bar follows the longest line instead of a fixed width.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);

    setAutoIndent(true);
    setTabWidth(4);
    setBraceMatching(QsciScintilla::SloppyBraceMatch);
}

QString SqlEditor::textToRun() const
{
    // With nothing selected the whole text is returned, so the buffer below is needed only for a
    // real selection.
    if (SendScintilla(SCI_GETSELECTIONEMPTY) != 0)
        return text();
    // Every selection (a rectangular one too) as Scintilla joins them; the length
    // asked first, with room for the closing NUL older Scintilla versions count.
    QByteArray bytes(int(SendScintilla(SCI_GETSELTEXT, 0UL, static_cast<void *>(nullptr))) + 1, '\0');
    SendScintilla(SCI_GETSELTEXT, 0UL, static_cast<void *>(bytes.data()));
    // Reading up to the first NUL gives the same text for either way of counting: "abc" reported
    // as 3 or as 4 makes a buffer of 4 or 5 bytes, and both yield "abc".
    return QString::fromUtf8(bytes.constData(), qstrnlen(bytes.constData(), bytes.size()));
}
