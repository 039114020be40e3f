#pragma once

#include "jobs/DatabaseTransfer.h"

#include <QDialog>

// The result of a database move, table by table: rows and checksum in the source and
// in the target, and whether they agree.
//
// Object names: frm_UpdAttoltesEredmeny, lblOsszegzes, grdEredmeny, btnBezaras.
class Tfrm_UpdAttoltesEredmeny : public QDialog
{
    Q_OBJECT
public:
    Tfrm_UpdAttoltesEredmeny(const DbLocation &source, const DbLocation &target,
                             const QList<TransferredTable> &tables, QWidget *parent = nullptr);

    // The line above the table: where from, where to, how many tables and rows.
    static QString Summary(const DbLocation &source, const DbLocation &target,
                           const QList<TransferredTable> &tables);
};
