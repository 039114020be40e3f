#include "Tfrm_TorzsSzerviz.h"

#include "Tfrm_TorzsSzerviz_Szerkeszt.h"

Tfrm_TorzsSzerviz::Tfrm_TorzsSzerviz(QWidget *parent) : MasterBrowser(Spec(), parent)
{
}

BrowserSpec Tfrm_TorzsSzerviz::Spec()
{
    BrowserSpec spec;
    spec.objectName = QStringLiteral("frm_TorzsSzerviz");
    spec.caption = QStringLiteral("Szervízek");
    spec.title = QStringLiteral("Szervizek");
    spec.table = QStringLiteral("szerviz");
    spec.keyField = QStringLiteral("szerviz");
    spec.initialOrder = QStringLiteral("szerviz_nev");
    spec.columns = {{QStringLiteral("szerviz_nev"), QStringLiteral("Szerviz")},
                    {QStringLiteral("telefon"), QStringLiteral("Telefon")},
                    {QStringLiteral("mobil"), QStringLiteral("Mobil")}};
    spec.widthFractions = {0.5, 0.25, 0.25};
    spec.editDialog = MakeEditDialogFactory<Tfrm_TorzsSzerviz_Szerkeszt>();
    return spec;
}

int Tfrm_TorzsSzerviz::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_TorzsSzerviz>(key, picking, parent);
}
