/*
 * Lists the muvelet rows by name with their distance and time, for browsing or picking, on top of
 * the shared MasterBrowser window.
 */
#include "Tfrm_TorzsMuvelet.h"

#include "Tfrm_TorzsMuvelet_Szerkeszt.h"

Tfrm_TorzsMuvelet::Tfrm_TorzsMuvelet(QWidget *parent) : MasterBrowser(Def(), parent)
{
}

BrowserDef Tfrm_TorzsMuvelet::Def()
{
    BrowserDef def;
    def.objectName = QStringLiteral("frm_TorzsMuvelet");
    def.caption = QStringLiteral("Műveletek");
    def.title = def.caption;
    def.table = QStringLiteral("muvelet");
    def.keyField = QStringLiteral("muvelet");
    def.initialOrder = QStringLiteral("muvelet_nev");
    def.columns = {{QStringLiteral("muvelet_nev"), QStringLiteral("Művelet")},
                    {QStringLiteral("km"), QStringLiteral("Km")},
                    {QStringLiteral("ido"), QStringLiteral("Idő")}};
    def.widthFractions = {0.5, 0.25, 0.25};
    def.editDialog = MakeEditDialogFactory<Tfrm_TorzsMuvelet_Szerkeszt>();
    return def;
}

// The key names the row to start on, and -1 asks for none. With picking false the user cannot
// accept a row, so the call then gives -1.
int Tfrm_TorzsMuvelet::ShowBrowser(int key, bool picking, QWidget *parent)
{
    return ShowBrowserOf<Tfrm_TorzsMuvelet>(key, picking, parent);
}
