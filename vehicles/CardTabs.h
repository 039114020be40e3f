#pragma once

#include "CardContext.h"

#include <QList>
#include <QString>
#include <QStringList>

class DbTable;

// The tabs of the vehicle card in their order (the index every dispatch uses), with
// what each tab's lists, tool bar, pop-up menus and record operations are.

using NewRecordFn = void (*)(const CardContext &card, DbTable *table);
using EditRecordFn = void (*)(const CardContext &card, DbTable *table, int row);
using CompleteFn = void (*)(const CardContext &card, DbTable *current, int row, DbTable *history);
using HistoryEditFn = void (*)(const CardContext &card, DbTable *history, int row, DbTable *current);
using HistoryDeleteFn = void (*)(const CardContext &card, DbTable *history, int row);

struct CardTabDef
{
    QString caption;
    QString page;           // object name of the tab page
    QString mainList;       // CardLists name; empty on the general and totals tabs
    QString historyList;    // the completion history under the main list, if any
    NewRecordFn newRecord = nullptr;
    EditRecordFn editRecord = nullptr;
    CompleteFn complete = nullptr;
    HistoryEditFn editHistory = nullptr;
    HistoryDeleteFn deleteHistory = nullptr;
    // Tool bar buttons: action names, "|" between groups; "aX[aX,aY]" is a button
    // showing aX that opens a menu of aX and aY.
    QString toolBar;
    QStringList mainPopup;  // pop-up menu of the main list
};

enum CardTab {
    GeneralTab = 0,
    RefuellingTab = 1,
    RepairsTab = 2,
    MandatoryTab = 3,
    ServiceTab = 4,
    MotorwayTab = 5,
    OtherCostsTab = 6,
    SummaryTab = 7,
    TripLogTab = 8,
};

const QList<CardTabDef> &CardTabs();

// The pop-up menu of the history lists (tabs 3 and 4).
QStringList HistoryPopup();
