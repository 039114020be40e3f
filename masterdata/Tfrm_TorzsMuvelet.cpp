#include "Tfrm_TorzsMuvelet.h"

#include "Tfrm_TorzsMuvelet_Szerkeszt.h"

Tfrm_TorzsMuvelet::Tfrm_TorzsMuvelet(QWidget *parent) : MasterBrowser(Spec(), parent)
{
}

BrowserSpec Tfrm_TorzsMuvelet::Spec()
{
    BrowserSpec spec;
    spec.objectName = QStringLiteral("frm_TorzsMuvelet");
    spec.caption = QStringLiteral("Műveletek");
    spec.title = spec.caption;
    spec.table = QStringLiteral("muvelet");
    spec.keyField = QStringLiteral("muvelet");
    spec.initialOrder = QStringLiteral("muvelet_nev");
    spec.columns = {{QStringLiteral("muvelet_nev"), QStringLiteral("Művelet")},
                    {QStringLiteral("km"), QStringLiteral("Km")},
                    {QStringLiteral("ido"), QStringLiteral("Idő")}};
    spec.widthFractions = {0.5, 0.25, 0.25};
    spec.editDialog = MakeEditDialogFactory<Tfrm_TorzsMuvelet_Szerkeszt>();
    return spec;
}

int Tfrm_TorzsMuvelet::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_TorzsMuvelet>(key, picking, parent);
}
