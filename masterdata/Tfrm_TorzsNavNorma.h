#pragma once

#include "MasterBrowser.h"

// The browser of the consumption norms (navnorma): by fuel category and engine size.
class Tfrm_TorzsNavNorma : public MasterBrowser
{
    Q_OBJECT
public:
    explicit Tfrm_TorzsNavNorma(QWidget *parent = nullptr);

    static BrowserDef Def();
    static int ShowBrowser(int key, bool picking, QWidget *parent = nullptr);
};
