#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class QObject;
class QWidget;

// The first column of the first row of a query on the default connection, or a null
// value when it gives no row.
QVariant Scalar(const QString &sql, const QVariantMap &params = {});

// Makes every event ("INSERT", "UPDATE" or "DELETE") on table of the default
// connection fail with message, on either engine; condition, when given, limits it to
// the rows it holds for (NEW.field = 'value'). For the tests of a save that fails part
// way. Table, condition and message come from the tests' own constants.
void RefuseWrites(const QString &table, const QString &event, const QString &message,
                  const QString &condition = QString());
// Lets the writes that RefuseWrites refused through again.
void AllowWrites(const QString &table, const QString &event);

// Calls action with the modal window as soon as one is shown that wanted accepts
// (any, when wanted is empty); the action runs inside the window's own event loop.
// The watching timer belongs to owner (the application when none), so a test can end
// a watch that found nothing by deleting the owner.
void WhenModalShown(std::function<bool(QWidget *)> wanted, std::function<void(QWidget *)> action,
                    QObject *owner = nullptr);
// The modal window with the given objectName.
void WhenModalNamed(const QString &name, std::function<void(QWidget *)> action);
// The first modal window other than except, once it is also active (so that its
// shortcuts work).
void WhenModal(std::function<void(QWidget *)> action, QWidget *except = nullptr);

// Clicks the button of the given objectName inside parent; fails the test when there
// is none.
void Click(QWidget *parent, const QString &name);

// Types a character that QTest::keyClicks cannot (Hungarian letters).
void TypeText(QWidget *widget, Qt::Key key, const QString &text);

// Shows the window and waits until it is active, so shortcuts reach it. Also after a
// modal dialog of the window closed, where the offscreen platform does not give the
// activation back by itself.
bool ShowActive(QWidget &window);

// The whole content of a file; empty when it cannot be read.
QByteArray FileBytes(const QString &fileName);

// Runs the system's python3 (where the Debian packages python3-openpyxl and
// python3-html5lib live) with a script and arguments: the independent reader of the
// exports. Its standard output parsed as JSON; an undefined value when it failed.
QJsonValue RunPython(const QString &script, const QStringList &arguments);
