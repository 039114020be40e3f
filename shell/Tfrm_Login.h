#pragma once

#include <QDeadlineTimer>
#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;
class QPushButton;

// The login dialog: user name and password, checked against the users table. OK
// succeeds only for a valid pair (the rights are then set); "Új jelszó" changes
// the password of a valid pair without logging in.
class Tfrm_Login : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Login(QSqlDatabase db, QWidget *parent = nullptr);

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool checkTyped();
    void changePassword();

    QSqlDatabase m_db;
    QPushButton *m_ok = nullptr;
    // Failed tries in a row, and until when a new try waits after them.
    int m_failures = 0;
    QDeadlineTimer m_pauseEnds;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
};

// Shows the login dialog modally; true after a successful login (rights set), false
// when the user gave up.
bool RunLogin(QSqlDatabase db, QWidget *parent = nullptr);
