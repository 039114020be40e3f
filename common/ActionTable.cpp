/*
 * Turns a window's table of commands into QAction objects and puts such lists on menus and tool
 * bars. CreateActions keeps the table's positions, with null for an entry without a name, and
 * AddActions reads that null as a separator. A triggered action is first recorded and then run
 * through RunGuarded.
 */
#include "ActionTable.h"

#include "ErrorSink.h"
#include "Globals.h"
#include "SvgIconEngine.h"

#include <QAction>
#include <QWidget>

QList<QAction *> CreateActions(QWidget *window, const QList<ActionDef> &table, Qt::ShortcutContext context,
                               ActionTips tips)
{
    QList<QAction *> actions;
    for (const ActionDef &def : table) {
        if (!def.name) {
            actions.append(nullptr);
            continue;
        }
        const QString name = QLatin1String(def.name);
        auto *action = new QAction(def.caption, window);
        action->setObjectName(name);
        if (def.icon && *def.icon)
            action->setIcon(SvgIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(def.icon))));
        const QString tip = def.hint.isEmpty() && tips == ActionTips::HintOrCaption ? def.caption : def.hint;
        if (!tip.isEmpty()) {
            action->setStatusTip(tip);
            action->setToolTip(tip);
        }
        if (!def.shortcuts.isEmpty())
            action->setShortcuts(def.shortcuts);
        action->setShortcutContext(context);
        if (def.handler) {
            // Name and handler are captured by value, as the table may be gone when the action
            // fires. With the window as context, the connection ends with it.
            QObject::connect(action, &QAction::triggered, window, [window, name, handler = def.handler] {
                RecordAction(window->objectName(), name);
                RunGuarded(handler);
            });
        } else {
            // Its window is not part of this version yet.
            action->setEnabled(false);
        }
        window->addAction(action);
        if (def.slot)
            *def.slot = action;
        actions.append(action);
    }
    return actions;
}

void AddActions(QWidget *target, const QList<QAction *> &actions)
{
    for (QAction *action : actions) {
        if (action) {
            target->addAction(action);
        } else {
            // Made anew for each target and owned by it, so one list can fill several menus.
            auto *separator = new QAction(target);
            separator->setSeparator(true);
            target->addAction(separator);
        }
    }
}
