/*
 * Lets tests provoke failed database writes, drive windows and modal dialogs, and check exported
 * files from outside. Refusing and allowing writes work as a pair through a trigger name computed
 * from table and event. The modal watchers all end in one polling timer and have to be set before
 * the call that opens the dialog, because a dialog with its own event loop blocks that call until
 * it closes.
 */
#include "TestHelpers.h"

#include "core/Database.h"
#include "core/SqlDialect.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

QVariant Scalar(const QString &sql, const QVariantMap &params)
{
    QSqlQuery query = Database::Query(Database::Default(), sql, params);
    return query.next() ? query.value(0) : QVariant();
}

namespace {

// Both sides compute the name from the same two values: table orders with INSERT gives
// refuse_orders_insert. There is one name per pair, so refusing the same pair again needs
// AllowWrites first.
QString RefusalName(const QString &table, const QString &event)
{
    return QStringLiteral("refuse_%1_%2").arg(table, event.toLower());
}

}  // namespace

void RefuseWrites(const QString &table, const QString &event, const QString &message, const QString &condition)
{
    QSqlDatabase db = Database::Default();
    const QString name = RefusalName(table, event);
    if (SqlDialect::EngineOf(db) == DbEngine::SQLite) {
        Database::Exec(db, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, '%5'); END")
                               .arg(name, event, table,
                                    condition.isEmpty() ? QString() : QStringLiteral("WHEN ") + condition, message));
        return;
    }
    // A PostgreSQL trigger can only call a function, so one of the same name is made first; it
    // needs no RETURN because it raises on every call.
    Database::Exec(db, QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                                      "$body$BEGIN RAISE EXCEPTION '%2'; END$body$")
                           .arg(name, message));
    // FOR EACH ROW lets the condition refer to NEW, and PostgreSQL wants the WHEN condition in
    // parentheses.
    Database::Exec(db, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW %4 EXECUTE FUNCTION %1()")
                           .arg(name, event, table,
                                condition.isEmpty() ? QString() : QStringLiteral("WHEN (") + condition + QLatin1Char(')')));
}

void AllowWrites(const QString &table, const QString &event)
{
    QSqlDatabase db = Database::Default();
    const QString name = RefusalName(table, event);
    if (SqlDialect::EngineOf(db) == DbEngine::SQLite) {
        Database::Exec(db, QStringLiteral("DROP TRIGGER ") + name);
        return;
    }
    // The trigger depends on the function, so PostgreSQL would refuse to drop the function first.
    Database::Exec(db, QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
    Database::Exec(db, QStringLiteral("DROP FUNCTION %1()").arg(name));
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
        // Stopped before the action runs: an action that opens another dialog starts a nested
        // event loop, in which a running timer would fire again and repeat the action.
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
            // skip turns null when the excluded window is destroyed, so a later dialog that
            // happens to get the same address is still accepted.
            return !(except && modal == skip.data()) && modal->isActiveWindow();
        },
        std::move(action));
}

void Click(QWidget *parent, const QString &name)
{
    auto *button = parent->findChild<QAbstractButton *>(name);
    // QVERIFY2 returns from this function only; the calling test goes on after the failure is
    // recorded.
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

QByteArray FileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonValue RunPython(const QString &script, const QStringList &arguments)
{
    QProcess python;
    const QString program = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                ? QStringLiteral("/usr/bin/python3")
                                : QStringLiteral("python3");
    python.start(program, QStringList{QStringLiteral("-c"), script} + arguments);
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return QJsonValue(QJsonValue::Undefined);
    }
    // The wrapping object lets a script print a bare value: output 3 becomes {"v":3} and gives 3.
    // Output that is not JSON leaves an empty document, whose missing v is undefined.
    return QJsonDocument::fromJson("{\"v\":" + python.readAllStandardOutput() + "}").object().value("v");
}
