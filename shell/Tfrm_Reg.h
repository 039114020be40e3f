#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <memory>

class DbTable;
class RecordBinder;

// The owner data dialog: name, telephones, address and tax number of the fleet's
// owner, kept in the owner table's first row.
class Tfrm_Reg : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Reg(QSqlDatabase db, QWidget *parent = nullptr);
    ~Tfrm_Reg() override;

    void accept() override;
    void reject() override;

    // The tax number's edit mask: 11 digits stored (without the hyphens and blanks
    // of its display text), shown with hyphens.
    static constexpr const char *TaxNumberMask = "99999999-9-99;0;_";

signals:
    // The owner row was saved; the main caption follows it.
    void ownerChanged();

private:
    std::unique_ptr<DbTable> m_table;
    int m_row = 0;
    RecordBinder *m_binder = nullptr;
};
