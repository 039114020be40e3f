/*
 * Holds the data that makes one card window serve all its tabs. BuildTabs describes the tabs in
 * order, with their lists, tool bars, pop-up menus and record functions, and two switches map a
 * tab index to its report functions. The card takes its current tab index, looks up the function
 * pointer and calls it; a null pointer means the tab lacks that operation. The list goes by
 * position and the switches by CardTab value, so the two orders must stay the same.
 */
#include "card/CardTabs.h"

#include "costs/CostActions.h"
#include "dueitems/DueItemActions.h"
#include "refuelling/RefuellingActions.h"
#include "rpt_Autopalya.h"
#include "rpt_Egyeb.h"
#include "rpt_Flottix.h"
#include "rpt_Fogyaszt.h"
#include "rpt_Javit.h"
#include "rpt_Kotelezo.h"
#include "rpt_KotelezoL.h"
#include "rpt_Szerviz.h"
#include "rpt_SzervizL.h"
#include "rpt_Utnyilv.h"
#include "totals/TotalsReport.h"
#include "triplog/TripActions.h"

namespace {

using enum CardAction;

const CardToolBar kRecordBar = {{aUj, aSzerkeszt, aTorol}, {aNyomtat, aNyomtatkep}, {aExcelbe, aHtml}, {aBezar}};
// An inner pair of an action and a list makes a button with a menu. The shown action is repeated
// inside its own menu because pressing such a button only opens the menu, so the action could not
// be run from the bar otherwise.
const CardToolBar kDueBar = {
    {aUj, aSzerkeszt, aTorol},
    {{aKotTeljesul, {aKotTeljesul, aKotTeljesulSzerkeszt, aKotTorol}}},
    {{aNyomtat, {aNyomtat, aNyomtatL}}, {aNyomtatkep, {aNyomtatkep, aNyomtatKepL}}},
    {{aExcelbe, {aExcelbe, aExcelbe2}}, {aHtml, {aHtml, aHtml2}}},
    {aBezar},
};

const QList<CardAction> kRecordPopup = {aUj, aSzerkeszt, aTorol, aNyomtat, aNyomtatkep};
const QList<CardAction> kDuePopup = {aUj, aSzerkeszt, aTorol, aKotTeljesul, aNyomtat, aNyomtatkep};

// The values are matched to the fields of CardTabDef by position, so a field added in the middle
// of the struct shifts each entry here. The n-th append, counted from 0, must be the tab whose
// CardTab value is n.
QList<CardTabDef> BuildTabs()
{
    QList<CardTabDef> tabs;
    tabs.append({"Általános adatok", "tsAltalanos", {}, {}, nullptr, nullptr, nullptr, nullptr,
                 nullptr, {{aNyomtat, aNyomtatkep}, {aTartozek}, {aBezar}}, {}, {}, {}, {}});
    tabs.append({"Tankolás", "tsTankol", "TblTankol", {}, NewRefuelling, EditRefuelling, nullptr,
                 nullptr, nullptr,
                 {{aUj, aSzerkeszt, aTorol}, {aNyomtat, aNyomtatkep}, {aExcelbe, aHtml}, {aFogyasztas}, {aBezar}},
                 kRecordPopup, "Tankolások", "liter;ar", {}});
    tabs.append({"Javítások", "tsJavit", "TblJavit", {}, NewRepair, EditRepair, nullptr, nullptr,
                 nullptr, kRecordBar, kRecordPopup, "Javítások", "ar", {}});
    // The empty value before the last "ar" is the main list's totals: the page of current items
    // sums nothing, while the page of the completion history sums ar.
    tabs.append({"Kötelező...", "tsKotelezo", "TblKotelezo", "TblKotelezoLista", NewMandatoryItem,
                 EditMandatoryItem, CompleteMandatoryItem, EditMandatoryHistory,
                 DeleteMandatoryHistory, kDueBar, kDuePopup, "Kötelező tételek", {}, "ar"});
    tabs.append({"Szerviz", "tsSzerviz", "TblMuvelet", "TblMuveletLista", NewServiceOperation,
                 EditServiceOperation, CompleteServiceOperation, EditServiceHistory,
                 DeleteServiceHistory, kDueBar, kDuePopup, "Szerviz", {}, "ar"});
    tabs.append({"Autópálya", "tsAutopalya", "TblAutopalya", {}, NewMotorwayFee, EditMotorwayFee,
                 nullptr, nullptr, nullptr, kRecordBar, kRecordPopup, "Autópálya matricák", "ar", {}});
    tabs.append({"Egyéb", "tsEgyeb", "TblEgyeb", {}, NewOtherCost, EditOtherCost, nullptr, nullptr,
                 nullptr, kRecordBar, kRecordPopup, "Egyéb költségek", "ar", {}});
    // There is no main list here, yet the title is set, so the tab still has an HTML page.
    tabs.append({"Összesen", "tsOsszesen", {}, {}, nullptr, nullptr, nullptr, nullptr, nullptr,
                 {{aNyomtat, aNyomtatkep}, {aExcelbe, aHtml}, {aBezar}}, {}, "Összesen", {}, {}});
    tabs.append({"Útnyilv.", "tsUtnyilv", "TblUtnyilv", {}, NewTrip, EditTrip, nullptr, nullptr,
                 nullptr,
                 {{aUj, aSzerkeszt, aTorol},
                  {{aNyomtat, {aNyomtat, aNyomUtnyilv2, aUtnyilv3, aNyomUtnyilvHavi}},
                   {aNyomtatkep, {aNyomtatkep, aNyomKepUtnyilv2, aNyomkepUtnyilv3, aNyomKepUtnyilvHavi}}},
                  {{aExcelbe, {aExcelbe, aExcelUtnyilvHavi}}, aHtml},
                  {aBezar}},
                 kRecordPopup, "Útnyilvántartás", "km", {}});
    return tabs;
}

}  // namespace

const QList<CardTabDef> &CardTabs()
{
    // Built at the first call and kept until the program ends, so references into the list stay
    // valid.
    static const QList<CardTabDef> tabs = BuildTabs();
    return tabs;
}

CardReportFn CardTabReport(int tab)
{
    switch (tab) {
    case GeneralTab:
        return &TqrFlottix::ShowReport;
    case RefuellingTab:
        return &TqrFogyaszt::Run;
    case RepairsTab:
        return &TqrJavit::Run;
    case MandatoryTab:
        return &TqrKotelezo::ShowReport;
    case ServiceTab:
        return &TqrSzerviz::ShowReport;
    case MotorwayTab:
        return &TqrAutopalya::Run;
    case OtherCostsTab:
        return &TqrEgyeb::Run;
    case SummaryTab:
        return &ShowTotalsReport;
    case TripLogTab:
        return &TqrUtnyilv::Run;
    default:
        return nullptr;
    }
}

// Must give a report for exactly the tabs that have a history list, because the card enables the
// list printing actions by this result.
CardReportFn CardHistoryReport(int tab)
{
    switch (tab) {
    case MandatoryTab:
        return &TqrKotelezoL::Run;
    case ServiceTab:
        return &TqrSzervizL::Run;
    default:
        return nullptr;
    }
}

QList<CardAction> HistoryPopup()
{
    return {aKotTeljesul, aKotTeljesulSzerkeszt, aKotTorol};
}
