#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QWidget;

// One command of a window as its table of actions lists it. The window keeps the
// action in a member (slot) and reaches it only through that member, so a mistyped
// action is a compile error; the name is the objectName the tests find it by.
struct ActionDef
{
    QAction **slot = nullptr;       // the window's member for it; null when nothing refers to it
    const char *name = nullptr;     // objectName; null marks a separator
    QString caption;
    QList<QKeySequence> shortcuts;  // the first one is shown in menus
    QString hint;                   // status and tool tip; empty: see ActionTips
    const char *icon = nullptr;     // ":/icons/<icon>.svg"; null or empty: none
    std::function<void()> handler;  // none: the action is there but disabled
};

// A separator between the actions of a table, for menus and tool bars built from it.
inline ActionDef ActionSeparator()
{
    return {};
}

// Which tips an action gets: only its hint (Qt's own tool tip otherwise), or its hint
// and, where it has none, its caption as status and tool tip.
enum class ActionTips { HintOnly, HintOrCaption };

// Creates the window's actions in the order of the table, each a child of the window
// and one of its actions (so that its shortcut works in the window): objectName,
// caption, icon, tips, shortcuts in the given context. Triggering one records
// window.name as the last action and runs the handler guarded. Returns the actions in
// the table's order, null for each separator.
QList<QAction *> CreateActions(QWidget *window, const QList<ActionDef> &table,
                               Qt::ShortcutContext context = Qt::WindowShortcut,
                               ActionTips tips = ActionTips::HintOnly);

// Adds the actions to a tool bar, menu or pop-up list; null adds a separator.
void AddActions(QWidget *target, const QList<QAction *> &actions);
