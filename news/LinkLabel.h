#pragma once

#include <QLabel>

// A web link in a window: its address as plain text, blue and underlined, with the
// hand cursor; a click with the left button emits clicked().
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
