#pragma once

#include "DbLocation.h"

#include <QDialog>

class DbConnectionFields;

// Asks where a database move goes: the source (the tool's database, or any other) and
// the target, whose engine the command fixes ("Áttöltés PostgreSQL-re", "Áttöltés
// SQLite fájlba"). OK checks both and names the field of a wrong value; the source and
// the target must differ.
//
// Object names: frm_UpdAttoltes, dbForras, dbCel (DbConnectionFields), btnOK, btnMegsem.
class Tfrm_UpdAttoltes : public QDialog
{
    Q_OBJECT
public:
    Tfrm_UpdAttoltes(DbEngine targetEngine, const DbLocation &source, const DbLocation &target,
                     QWidget *parent = nullptr);

    DbLocation source() const;
    DbLocation target() const;

    // The dialog's caption for a target engine.
    static QString Caption(DbEngine targetEngine);

    void accept() override;

private:
    DbConnectionFields *m_source;
    DbConnectionFields *m_target;
};
