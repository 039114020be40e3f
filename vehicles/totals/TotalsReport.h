#pragma once

class QWidget;

// "Mibe került..." with current figures: rebuilds tmpossz for every vehicle (this
// year and all time) and then prints or previews the cost summary of one vehicle or
// of all (−1). A failed rebuild passes its DbError on and no report is made.
void ShowTotalsReport(int vehicle, bool print, QWidget *parent = nullptr);
