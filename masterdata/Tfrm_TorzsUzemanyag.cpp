#include "Tfrm_TorzsUzemanyag.h"

#include "Tfrm_TorzsUzemanyag_Szerkeszt.h"

Tfrm_TorzsUzemanyag::Tfrm_TorzsUzemanyag(QWidget *parent) : MasterBrowser(Spec(), parent)
{
}

BrowserSpec Tfrm_TorzsUzemanyag::Spec()
{
    BrowserSpec spec;
    spec.objectName = QStringLiteral("frm_TorzsUzemanyag");
    spec.caption = QStringLiteral("Üzemanyagok");
    spec.title = spec.caption;
    spec.table = QStringLiteral("benzin");
    spec.keyField = QStringLiteral("benzin");
    spec.initialOrder = QStringLiteral("benzin_nev");
    spec.columns = {{QStringLiteral("benzin_nev"), QStringLiteral("Üzemanyag")},
                    {QStringLiteral("ear"), QStringLiteral("Egységár")}};
    spec.widthFractions = {0.7, 0.3};
    spec.editDialog = MakeEditDialogFactory<Tfrm_TorzsUzemanyag_Szerkeszt>();
    return spec;
}

int Tfrm_TorzsUzemanyag::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_TorzsUzemanyag>(key, picking, parent);
}
