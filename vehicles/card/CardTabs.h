#pragma once

#include "CardContext.h"

#include <QList>
#include <QString>

class DbTable;
class QWidget;

// The tabs of the vehicle card in their order (the index every dispatch uses), with
// what each tab's lists, tool bar, pop-up menus and record operations are.

// The card's actions; the card makes one QAction of each, named as the value.
enum class CardAction {
    aUj,
    aSzerkeszt,
    aTorol,
    aKotTeljesul,
    aKotTeljesulSzerkeszt,
    aKotTorol,
    aNyomtat,
    aNyomtatkep,
    aNyomtatL,
    aNyomtatKepL,
    aNyomUtnyilv2,
    aNyomKepUtnyilv2,
    aUtnyilv3,
    aNyomkepUtnyilv3,
    aNyomUtnyilvHavi,
    aNyomKepUtnyilvHavi,
    aExcelUtnyilvHavi,
    aExcelbe,
    aHtml,
    aExcelbe2,
    aHtml2,
    aFogyasztas,
    aTartozek,
    aBezar,
    EditCut1,
    EditCopy1,
    EditPaste1,
    aHuk,
    Count
};

// A tool bar button: the action it shows and, when it has one, the menu of actions
// that pressing it opens.
struct CardBarButton
{
    CardBarButton(CardAction shown, QList<CardAction> menu = {}) : shown(shown), menu(std::move(menu)) {}
    CardAction shown;
    QList<CardAction> menu;
};
// A tool bar: groups of buttons with a separator between them.
using CardToolBar = QList<QList<CardBarButton>>;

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
    CardToolBar toolBar;
    QList<CardAction> mainPopup;  // pop-up menu of the main list
    QString listTitle;            // the title of its exported page; empty: it has no HTML page
    QString summed;               // the fields the page totals, separated by ';'
    QString historySummed;        // the same for the page of the completion history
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

// The report of a tab that "Nyomtat" (print true) and "Nyom.kép" (print false) make
// for the card's vehicle; null for a tab whose report is not available.
using CardReportFn = void (*)(int vehicle, bool print, QWidget *parent);
CardReportFn CardTabReport(int tab);
// The report of the completion history that "Nyomtatás (Lista)" and "Nyomtatási kép
// (Lista)" make (tabs 3 and 4); null on the other tabs.
CardReportFn CardHistoryReport(int tab);

// The pop-up menu of the history lists (tabs 3 and 4).
QList<CardAction> HistoryPopup();
