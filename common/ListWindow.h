#pragma once

#include <QDialog>

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QTableView;

// What every list window has: a read-only grid of records, the search box above it
// (not every list has one) and the status bar below it whose first panel shows
// "count: current". The window builds the three in its own layout (NewRecordGrid,
// AddRecordStatusBar) and keeps the panel up to date with updateStatus().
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

    // Shows the record count and the current record in the position panel.
    void updateStatus();
    // Makes row (kept within rowCount) current in column and scrolls to it; no current
    // row when rowCount is 0. Then updates the position panel.
    void setCurrentCell(int row, int rowCount, int column);
    // Keeps the position panel up to date while the current row moves and while
    // model is read again or gains or loses rows.
    void followPosition(QAbstractItemModel *model);

    QTableView *m_grid = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_position = nullptr;
};
