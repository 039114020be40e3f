/*
 * Lists the kotelezo rows by name together with their months, for browsing or picking, with Def()
 * supplying the settings that MasterBrowser works from.
 */
#include "Tfrm_TorzsKotelezo.h"

#include "Tfrm_TorzsKotelezo_Szerkeszt.h"

Tfrm_TorzsKotelezo::Tfrm_TorzsKotelezo(QWidget *parent) : MasterBrowser(Def(), parent)
{
}

BrowserDef Tfrm_TorzsKotelezo::Def()
{
    BrowserDef def;
    def.objectName = QStringLiteral("frm_TorzsKotelezo");
    def.caption = QStringLiteral("Kötelező tételek");
    def.title = def.caption;
    def.table = QStringLiteral("kotelezo");
    def.keyField = QStringLiteral("kotelezo");
    def.initialOrder = QStringLiteral("kotelezo_nev");
    def.columns = {{QStringLiteral("kotelezo_nev"), QStringLiteral("Tétel")},
                    {QStringLiteral("honap"), QStringLiteral("Hónap")}};
    // One fraction for each column, in the order of def.columns. The browser test expects 40
    // pixels to be held back: a grid 640 pixels wide shares out 600, about 402 and 198.
    def.widthFractions = {0.67, 0.33};
    def.editDialog = MakeEditDialogFactory<Tfrm_TorzsKotelezo_Szerkeszt>();
    return def;
}

int Tfrm_TorzsKotelezo::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_TorzsKotelezo>(key, picking, parent);
}
