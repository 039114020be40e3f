#include "Tfrm_TorzsDolgozo.h"

#include "Tfrm_TorzsDolgozo_Szerkeszt.h"

Tfrm_TorzsDolgozo::Tfrm_TorzsDolgozo(QWidget *parent) : MasterBrowser(Spec(), parent)
{
}

BrowserSpec Tfrm_TorzsDolgozo::Spec()
{
    BrowserSpec spec;
    spec.objectName = QStringLiteral("frm_TorzsDolgozo");
    spec.caption = QStringLiteral("Dolgozók");
    spec.title = spec.caption;
    spec.table = QStringLiteral("dolgozo");
    spec.keyField = QStringLiteral("dolgozo");
    spec.initialOrder = QStringLiteral("dolgozo_nev");
    spec.columns = {{QStringLiteral("dolgozo_nev"), QStringLiteral("Dolgozó")},
                    {QStringLiteral("telefon"), QStringLiteral("Telefon")},
                    {QStringLiteral("mobil"), QStringLiteral("Mobil")},
                    {QStringLiteral("lakcim"), QStringLiteral("Lakcím")},
                    {QStringLiteral("szulhely"), QStringLiteral("Szülhely, idő")}};
    // Together 1.05: the last column reaches past the grid's edge.
    spec.widthFractions = {0.25, 0.15, 0.15, 0.25, 0.25};
    spec.editDialog = MakeEditDialogFactory<Tfrm_TorzsDolgozo_Szerkeszt>();
    return spec;
}

int Tfrm_TorzsDolgozo::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_TorzsDolgozo>(key, picking, parent);
}
