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
    QWidget *gutter() const { return m_gutter; }
    void paintGutter(QPaintEvent *event);

    static const QColor CurrentLineColor;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateGutterWidth();
    void updateGutter(const QRect &rect, int dy);
    void highlightCurrentLine();
    QWidget *m_gutter = nullptr;
};
