#pragma once

#include "MasterBrowser.h"

// The browser of the tax authority's monthly fuel prices (navar), with pasting a
// price table ("Beillesztés").
class Tfrm_TorzsNavAr : public MasterBrowser
{
    Q_OBJECT
public:
    explicit Tfrm_TorzsNavAr(QWidget *parent = nullptr);

    static BrowserDef Def();
    static int ShowBrowser(int key, bool picking, QWidget *parent = nullptr);
};
