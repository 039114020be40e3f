#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QTableWidget;

// "Importálások": the fuel-card statements imported so far, one line a batch (when,
// the file, who, its line counts). "Importálás törlése" removes the chosen batch
// after a question: its refuellings and other costs go, the odometers and unit
// prices it changed are put back unless something entered since builds on them, and
// the user is told which were put back and which were not, and why.
class Tfrm_Importalasok : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Importalasok(QSqlDatabase db, QWidget *parent = nullptr);

    // Opens the window on the default connection for a user with the right to it
    // (an administrator or a user who may edit master data).
    static void Run(QWidget *parent = nullptr);

    // Reads the batches again.
    void reload();
    // Removes the batch of the current line, after the question.
    void removeCurrent();

private:
    QSqlDatabase m_db;
    QTableWidget *m_grid;
};
