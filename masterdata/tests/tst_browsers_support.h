#pragma once

// What the browser tests share: a new database in a temporary folder per test, a
// temporary INI file, recorded message boxes and errors, and answering modal
// dialogs.

#include "Database.h"
#include "DbTable.h"
#include "ErrorSink.h"
#include "Globals.h"
#include "MasterBrowser.h"
#include "Messages.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// A database with the rows of a new installation, the connection "Flottix", an INI
// file of its own and full rights; everything recorded is cleared again on end.
class BrowserTestBed
{
public:
    BrowserTestBed()
    {
        Database::CreateNew(m_dir.path());
        Database::Open(m_dir.path());
        G().IniFileName = m_dir.path() + QStringLiteral("/Flottix.ini");
        G().CanEditMasterData = true;
        G().LastAction.clear();
        SetMessageResponder([this](const MessageRecord &record) {
            messages.append(record);
            return answer;
        });
        SetAppErrorHandler([this](const QString &message) { errors.append(message); });
    }
    ~BrowserTestBed()
    {
        SetMessageResponder(nullptr);
        SetAppErrorHandler(nullptr);
        Database::Close();
    }

    QSqlDatabase db() const { return Database::Default(); }
    QString folder() const { return m_dir.path(); }

    // Replaces the rows of a table (name from the tests' own constants).
    void clear(const QString &table) { Database::Exec(db(), QStringLiteral("DELETE FROM ") + table); }
    void insert(const QString &table, const QVariantMap &values)
    {
        QStringList names;
        QStringList params;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            names << it.key();
            params << QLatin1Char(':') + it.key();
        }
        Database::Exec(db(),
                       QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, names.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
                       values);
    }
    int count(const QString &table)
    {
        QSqlQuery query = Database::Query(db(), QStringLiteral("SELECT COUNT(*) FROM ") + table);
        return query.next() ? query.value(0).toInt() : -1;
    }
    QVariant valueOf(const QString &table, const QString &field, const QString &keyField, int key)
    {
        QSqlQuery query = Database::Query(
            db(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(field, table, keyField),
            {{QStringLiteral("k"), key}});
        return query.next() ? query.value(0) : QVariant();
    }
    int keyOf(const QString &table, const QString &nameField, const QString &name)
    {
        QSqlQuery query = Database::Query(
            db(), QStringLiteral("SELECT %1 FROM %1 WHERE %2 = :n").arg(table, nameField),
            {{QStringLiteral("n"), name}});
        return query.next() ? query.value(0).toInt() : -1;
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const MessageRecord &record : messages)
            texts << record.text;
        return texts;
    }

    QList<MessageRecord> messages;
    QStringList errors;
    bool answer = false;

private:
    QTemporaryDir m_dir;
};

// Calls fn with the first modal window other than `except` as soon as it is shown and
// active (so that its shortcuts work).
inline void WhenModal(std::function<void(QWidget *)> fn, QWidget *except = nullptr)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QPointer<QWidget> skip(except);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fn, skip, except] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || (except && modal == skip.data()) || !modal->isVisible()
            || !modal->isActiveWindow())
            return;
        timer->stop();
        timer->deleteLater();
        fn(modal);
    });
    timer->start();
}

// Types a character that QTest::keyClicks cannot (Hungarian letters).
inline void TypeText(QWidget *widget, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// The names of the grid's rows in the grid's order.
inline QStringList GridNames(MasterBrowser &browser)
{
    QStringList names;
    DbTable *table = browser.table();
    const QString field = browser.def().columns.first().field;
    for (int row = 0; row < table->recordCount(); ++row)
        names << table->value(row, field).toString();
    return names;
}

inline QString CurrentName(MasterBrowser &browser)
{
    const int row = browser.currentRow();
    return row < 0 ? QString()
                   : browser.table()->value(row, browser.def().columns.first().field).toString();
}

// Shows the window and waits until it is active, so shortcuts reach it. Also after
// a modal dialog of the window closed, where the offscreen platform does not give the
// activation back by itself.
inline bool ShowActive(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}
