#pragma once

#include <QObject>
#include <functional>

class QAbstractItemView;
class QLineEdit;

// The character that starts a search when typed into a list: the typed character in
// lower case when it is a digit, a letter a–z or a Hungarian accented vowel; a null
// character for anything else.
QChar SearchStartChar(const QString &typed);

// The keyboard between a list window's search box and its grid:
//  - entering the search box selects its text;
//  - Page Up, Page Down, Up and Down in the box move the focus to the grid (the key
//    itself is not passed on);
//  - Enter in the box moves to the grid, unless the window's Enter handler takes it;
//  - a search character typed in the grid moves the focus to the box, the box's text
//    becomes that character with the caret after it, and the search runs; any other
//    character typed in the grid is ignored.
class GridSearchKeys : public QObject
{
    Q_OBJECT
public:
    GridSearchKeys(QLineEdit *search, QAbstractItemView *grid,
                   std::function<void(const QString &)> runSearch, QObject *parent);

    // Called for Enter in the box; returns true when it handled the key.
    void setEnterHandler(std::function<bool()> onEnter) { m_onEnter = std::move(onEnter); }
    // When set, Enter in the box is left to the window (an action shortcut).
    void setEnterMovesToGrid(bool moves) { m_enterMovesToGrid = moves; }

    void startSearchWith(QChar c);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_search;
    QAbstractItemView *m_grid;
    std::function<void(const QString &)> m_runSearch;
    std::function<bool()> m_onEnter;
    bool m_enterMovesToGrid = true;
};
