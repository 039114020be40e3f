#pragma once

#include <QString>

// A route of the trip log: a distinct combination of whom the trip was to, from
// where, to where, and its kilometres. Routes are found in the trip log only.
struct TripRoute
{
    QString kihez;
    QString honnanVaros;
    QString honnanCim;
    QString hovaVaros;
    QString hovaCim;
    int km = 0;
};
