#pragma once

#include "MasterBrowser.h"

// The browser of the fuel cards (tankolokartya): the card number, the vehicle it was
// given to and the days it is valid on (blank: no limit). A statement line with a
// card number belongs to the vehicle its card was given to on the line's day. The
// edit dialog chooses the vehicle from a drop-down; the days are typed and may stay
// blank.
class Tfrm_Tankolokartyak : public MasterBrowser
{
    Q_OBJECT
public:
    explicit Tfrm_Tankolokartyak(QWidget *parent = nullptr);

    static BrowserDef Def();
    // -1 unless accepted; else the accepted row's key (0 for an empty table).
    static int ShowBrowser(int key, bool picking, QWidget *parent = nullptr);
};
