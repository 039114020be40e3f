/*
 * Lists the rows of the dolgozo table in a grid, ordered by name, and lets the user edit a row or
 * pick one. Def() gathers the settings, the constructor hands them to MasterBrowser, and
 * ShowBrowser() opens the window and returns the key it ended with.
 */
#include "Tfrm_TorzsDolgozo.h"

#include "Tfrm_TorzsDolgozo_Szerkeszt.h"

// Def() is evaluated before the MasterBrowser part of the object exists, so it must not use any
// member of the browser.
Tfrm_TorzsDolgozo::Tfrm_TorzsDolgozo(QWidget *parent) : MasterBrowser(Def(), parent)
{
}

BrowserDef Tfrm_TorzsDolgozo::Def()
{
    BrowserDef def;
    def.objectName = QStringLiteral("frm_TorzsDolgozo");
    def.caption = QStringLiteral("Dolgozók");
    def.title = def.caption;
    def.table = QStringLiteral("dolgozo");
    def.keyField = QStringLiteral("dolgozo");
    def.initialOrder = QStringLiteral("dolgozo_nev");
    def.columns = {{QStringLiteral("dolgozo_nev"), QStringLiteral("Dolgozó")},
                    {QStringLiteral("telefon"), QStringLiteral("Telefon")},
                    {QStringLiteral("mobil"), QStringLiteral("Mobil")},
                    {QStringLiteral("lakcim"), QStringLiteral("Lakcím")},
                    {QStringLiteral("szulhely"), QStringLiteral("Szülhely, idő")}};
    // Together 1.05: the last column reaches past the grid's edge.
    def.widthFractions = {0.25, 0.15, 0.15, 0.25, 0.25};
    def.editDialog = MakeEditDialogFactory<Tfrm_TorzsDolgozo_Szerkeszt>();
    return def;
}

int Tfrm_TorzsDolgozo::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_TorzsDolgozo>(key, picking, parent);
}
