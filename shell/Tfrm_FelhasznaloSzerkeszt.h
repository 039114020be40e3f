#pragma once

#include <QDialog>

class DbTable;
class QCheckBox;
class QFormLayout;
class QLineEdit;
class RecordBinder;

// Edits one row of the users table (a new one or an existing one). The password
// fields start empty: the stored value is a hash and is never shown. OK stores the
// row; Mégsem leaves the pending changes to the caller, which discards them.
class Tfrm_FelhasznaloSzerkeszt : public QDialog
{
    Q_OBJECT
public:
    Tfrm_FelhasznaloSzerkeszt(DbTable *table, int row, QWidget *parent = nullptr);

    // The code as typed.
    QString code() const;

    void accept() override;

private:
    // A password field: bound to no field, its text is hashed before it is stored.
    QLineEdit *addPasswordField(const QString &label, const QString &name);
    bool store();

    DbTable *m_table;
    int m_row;
    RecordBinder *m_binder;
    QFormLayout *m_fields = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_confirmation = nullptr;
    QLineEdit *m_name = nullptr;
    QCheckBox *m_admin = nullptr;
    QCheckBox *m_masterData = nullptr;
};
