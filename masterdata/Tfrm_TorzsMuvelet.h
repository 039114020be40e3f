#pragma once

#include "MasterBrowser.h"

// The browser of the service operations (muvelet).
class Tfrm_TorzsMuvelet : public MasterBrowser
{
    Q_OBJECT
public:
    explicit Tfrm_TorzsMuvelet(QWidget *parent = nullptr);

    static BrowserDef Def();
    // -1 unless accepted; else the accepted row's key (0 for an empty table).
    static int ShowBrowser(int key, bool picking, QWidget *parent = nullptr);
};
