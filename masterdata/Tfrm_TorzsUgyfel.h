#pragma once

#include "MasterEditDialog.h"

class QToolButton;

// The operator edit dialog: an ugyfel row's name, contact, telephones, address and
// mail address. Leaving the postcode fills an empty town from the postcode table;
// the button beside the mail address starts a new mail to it.
class Tfrm_TorzsUgyfel : public MasterEditDialog
{
    Q_OBJECT
public:
    Tfrm_TorzsUgyfel(DbTable *table, int row, QWidget *parent = nullptr);

protected:
    void fieldLeft(const QString &field) override;

private:
    void sendMail();

    QToolButton *m_mail;
};
