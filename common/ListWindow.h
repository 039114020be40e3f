#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class GridSearchKeys;
class QAbstractItemModel;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QToolBar;

// What every list window has, in one column without margins: the tool bar, the panel
// with the search box (not every list has one) and the list's bold caption, the
// read-only grid of records with clickable column titles, and the status bar whose
// first panel shows "count: current". buildList() makes them; the window supplies
// its own actions, captions, column widths, search and sorting.
class ListWindow : public QDialog
{
    Q_OBJECT
public:
    QTableView *grid() const { return m_grid; }
    QLineEdit *searchBox() const { return m_search; }
    int currentRow() const;  // -1 when there is none
    // The text of the position panel.
    QString statusText() const;

protected:
    explicit ListWindow(QWidget *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The objectNames and contents of the parts buildList() makes.
    struct Parts
    {
        QString toolBar;
        QList<QAction *> tools;  // a null action is a separator
        QString panel;           // the panel above the grid
        QString searchBox;       // empty: the list has no search box
        QString caption;         // the bold caption at the panel's right
        QString captionName;
        QString grid;
    };
    // Builds the parts with the grid on model. Typing in the search box runs search(),
    // a click on a column title runs titleClicked(), resizing the grid runs
    // fitColumns(), and the position panel follows the current row and model. Returns
    // the keyboard link between search box and grid (null without a search box), for
    // the window's own Enter rule.
    GridSearchKeys *buildList(const Parts &parts, QAbstractItemModel *model);
    // A pop-up menu of the grid holding actions (a null action is a separator).
    QMenu *addGridMenu(const QString &objectName, const QList<QAction *> &actions);

    // Moves the focus to the search box (the "Kereső" action).
    void focusSearch();
    // The search box's text changed (or a search character was typed in the grid).
    virtual void search(const QString &text);
    // A column title was clicked; by default the focus moves to the search box.
    virtual void titleClicked(int column);
    // The grid's size changed: the window sets its column widths.
    virtual void fitColumns();
    // Sorting by a column title: sort runs guarded (its errors are reported); when it
    // succeeded the column's title is highlighted. Then the focus moves to the search
    // box.
    void sortByTitle(int column, const std::function<void()> &sort);

    // Shows the record count and the current record in the position panel.
    void updateStatus();
    // Makes row (kept within rowCount) current in column and scrolls to it; no current
    // row when rowCount is 0. Then updates the position panel.
    void setCurrentCell(int row, int rowCount, int column);
    // Keeps the position panel up to date while the current row moves and while
    // model is read again or gains or loses rows.
    void followPosition(QAbstractItemModel *model);

    QToolBar *m_toolBar = nullptr;
    QTableView *m_grid = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_position = nullptr;
};
