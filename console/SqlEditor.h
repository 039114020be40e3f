#pragma once

#include <Qsci/qsciscintilla.h>

// The SQL text editor: SQL colouring (comments green, numbers blue, quoted text red,
// keywords bold), line numbers in a three-digit gutter, the cursor's line on a light
// blue background and selected text on grey.
class SqlEditor : public QsciScintilla
{
    Q_OBJECT
public:
    explicit SqlEditor(QWidget *parent = nullptr);

    // The line-number gutter's font.
    static QFont GutterFont();

    // What "Futtat" runs: the selected text when something is selected, otherwise the
    // whole text. Read from the editor itself: QsciScintilla's hasSelectedText() follows
    // a signal that typing over a selection does not send, so after Ctrl+A and typing
    // it still reported the replaced selection (and selectedText() gave nothing).
    QString textToRun() const;
};
