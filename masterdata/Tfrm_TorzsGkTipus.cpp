#include "Tfrm_TorzsGkTipus.h"

#include "Tfrm_TorzsGkTipus_Szerkeszt.h"

Tfrm_TorzsGkTipus::Tfrm_TorzsGkTipus(QWidget *parent) : MasterBrowser(Spec(), parent)
{
}

BrowserSpec Tfrm_TorzsGkTipus::Spec()
{
    BrowserSpec spec;
    spec.objectName = QStringLiteral("frm_TorzsGkTipus");
    spec.caption = QStringLiteral("Jármű típusok");
    spec.title = spec.caption;
    spec.table = QStringLiteral("jarmutip");
    spec.keyField = QStringLiteral("jarmutip");
    // By key: the types stand in the order they were created.
    spec.initialOrder = QStringLiteral("jarmutip");
    spec.columns = {{QStringLiteral("jarmutip_nev"), QStringLiteral("Típus")}};
    spec.searchField = QStringLiteral("jarmutip_nev");
    spec.titleClickSorts = false;
    spec.widthFractions = {1.0};
    spec.editDialog = MakeEditDialogFactory<Tfrm_TorzsGkTipus_Szerkeszt>();
    return spec;
}

int Tfrm_TorzsGkTipus::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_TorzsGkTipus>(key, picking, parent);
}
