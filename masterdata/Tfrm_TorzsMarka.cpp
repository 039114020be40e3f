#include "Tfrm_TorzsMarka.h"

#include "Tfrm_TorzsMarka_Szerkeszt.h"

Tfrm_TorzsMarka::Tfrm_TorzsMarka(QWidget *parent) : MasterBrowser(Spec(), parent)
{
}

BrowserSpec Tfrm_TorzsMarka::Spec()
{
    BrowserSpec spec;
    spec.objectName = QStringLiteral("frm_TorzsMarka");
    spec.caption = QStringLiteral("Márkák");
    spec.title = spec.caption;
    spec.table = QStringLiteral("marka");
    spec.keyField = QStringLiteral("marka");
    spec.initialOrder = QStringLiteral("marka_nev");
    spec.columns = {{QStringLiteral("marka_nev"), QStringLiteral("Márka")}};
    spec.searchField = QStringLiteral("marka_nev");
    spec.titleClickSorts = false;
    spec.widthFractions = {1.0};
    // A new brand starts with the first logo of the set.
    spec.newRowValues = {{QStringLiteral("kep"), 0}};
    spec.editDialog = MakeEditDialogFactory<Tfrm_TorzsMarka_Szerkeszt>();
    return spec;
}

int Tfrm_TorzsMarka::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_TorzsMarka>(key, picking, parent);
}
