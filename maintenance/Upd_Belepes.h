#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;

// The administrator login of the maintenance tool, asked before the jobs that replace
// or move the whole database (the upgrade, the Paradox import, the transfers) when the
// database asks for a login. OK succeeds only for a valid pair of an administrator;
// otherwise a message says why and the dialog stays open.
//
// Object names: frm_UpdBelepes, edFelhasznalo, edJelszo, btnOK, btnMegsem.
class Tfrm_UpdBelepes : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_UpdBelepes(QSqlDatabase db, QWidget *parent = nullptr);

    void accept() override;

private:
    QSqlDatabase m_db;
    QLineEdit *m_user;
    QLineEdit *m_password;
};
