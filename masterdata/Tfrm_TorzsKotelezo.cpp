#include "Tfrm_TorzsKotelezo.h"

#include "Tfrm_TorzsKotelezo_Szerkeszt.h"

Tfrm_TorzsKotelezo::Tfrm_TorzsKotelezo(QWidget *parent) : MasterBrowser(Spec(), parent)
{
}

BrowserSpec Tfrm_TorzsKotelezo::Spec()
{
    BrowserSpec spec;
    spec.objectName = QStringLiteral("frm_TorzsKotelezo");
    spec.caption = QStringLiteral("Kötelező tételek");
    spec.title = spec.caption;
    spec.table = QStringLiteral("kotelezo");
    spec.keyField = QStringLiteral("kotelezo");
    spec.initialOrder = QStringLiteral("kotelezo_nev");
    spec.columns = {{QStringLiteral("kotelezo_nev"), QStringLiteral("Tétel")},
                    {QStringLiteral("honap"), QStringLiteral("Hónap")}};
    spec.widthFractions = {0.67, 0.33};
    spec.editDialog = MakeEditDialogFactory<Tfrm_TorzsKotelezo_Szerkeszt>();
    return spec;
}

int Tfrm_TorzsKotelezo::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_TorzsKotelezo>(key, picking, parent);
}
