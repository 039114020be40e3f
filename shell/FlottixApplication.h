#pragma once

#include <QApplication>
#include <QTranslator>

// The application object: every exception that no window handled ends in the
// program's error handler instead of ending the program, and every mouse-wheel turn
// becomes an Up or Down key for the window under the mouse, so grids and lists move
// one row per notch. Qt's own texts are Hungarian.
class FlottixApplication : public QApplication
{
    Q_OBJECT
public:
    FlottixApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // The key a wheel turn becomes: Up when turned away from the user, else Down.
    static int WheelKey(int angleDeltaY);

private:
    QTranslator m_qtTranslator;
};
