#pragma once

#include <QTimer>
#include <QWidget>

// The start-up picture: borderless, on top, 600×200, centred. One second after it
// is shown it fades by 10 (of 255) every 21 ms and closes itself at 33 or less.
class Tfrm_Splash : public QWidget
{
    Q_OBJECT
public:
    explicit Tfrm_Splash(QWidget *parent = nullptr);
    void start();
    int opacity() const { return m_opacity; }  // 0..255

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fadeStep();
    int m_opacity = 255;
    QTimer m_delay;
    QTimer m_fade;
};
