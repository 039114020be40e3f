#pragma once

#include <QPlainTextEdit>

// A plain-text editor with a line-number gutter (three digits wide) and the line of
// the cursor on a light yellow background (RGB 255,255,221).
class MemoEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MemoEditor(QWidget *parent = nullptr);
    int gutterWidth() const;
    void paintGutter(QPaintEvent *event);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateGutterWidth();
    void updateGutter(const QRect &rect, int dy);
    void highlightCurrentLine();
    QWidget *m_gutter = nullptr;
};
