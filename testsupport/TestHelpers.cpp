#include "TestHelpers.h"

#include "Database.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

QVariant Scalar(const QString &sql, const QVariantMap &params)
{
    QSqlQuery query = Database::Query(Database::Default(), sql, params);
    return query.next() ? query.value(0) : QVariant();
}

void WhenModalShown(std::function<bool(QWidget *)> wanted, std::function<void(QWidget *)> action,
                    QObject *owner)
{
    auto *timer = new QTimer(owner ? owner : qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, wanted, action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || (wanted && !wanted(modal)))
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

void WhenModalNamed(const QString &name, std::function<void(QWidget *)> action)
{
    WhenModalShown([name](QWidget *modal) { return modal->objectName() == name; }, std::move(action));
}

void WhenModal(std::function<void(QWidget *)> action, QWidget *except)
{
    QPointer<QWidget> skip(except);
    WhenModalShown(
        [skip, except](QWidget *modal) {
            return !(except && modal == skip.data()) && modal->isActiveWindow();
        },
        std::move(action));
}

void Click(QWidget *parent, const QString &name)
{
    auto *button = parent->findChild<QAbstractButton *>(name);
    QVERIFY2(button, qPrintable(name));
    button->click();
}

void TypeText(QWidget *widget, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

bool ShowActive(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}
