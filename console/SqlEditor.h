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
};
