/*
 * Describes the card's record lists and turns their masks into cell text, alignment and widths.
 * The descriptions are assembled on first use, given their due-row kind by name, and from then on
 * handed out by reference or found by name. A column's mask decides how its value is written and
 * on which side it stands. A column with a look-up carries the name of the result field, so its
 * stored key has to be read through lookup.keyField.
 */
#include "CardLists.h"

#include "Dates.h"
#include "GridUtils.h"
#include "NumberFormat.h"

#include <QDate>


namespace {

// Titles are decoded as UTF-8 because they hold accented letters; field names and masks are plain
// ASCII. Without a mask the column is shown as text.
CardColumn Col(const char *field, const char *title, int share, const char *mask = "")
{
    return CardColumn{QString::fromLatin1(field), QString::fromUtf8(title), share,
                      QString::fromLatin1(mask), {}};
}

// A column showing master.resultField for the key in keyField.
CardColumn Named(const char *resultField, const char *title, int share, const char *keyField,
                 const char *master)
{
    CardColumn column = Col(resultField, title, share);
    // For "benzin_nev" the key is read from the list's field benzin, and the name from the row of
    // table benzin with that key. The mask stays empty, so names are left-aligned text.
    column.lookup = {QString::fromLatin1(keyField), QString::fromLatin1(master),
                     QString::fromLatin1(resultField)};
    return column;
}

// Shared by TblKotelezo and TblKotelezoLista, so a change here alters both. The shares add up to
// 100 (55 + 3 * 15).
QList<CardColumn> MandatoryColumns()
{
    return {Named("kotelezo_nev", "Tétel", 55, "kotelezo", "kotelezo"),
            Col("datum", "Dátum", 15, DateMask),
            Col("dat_lejar", "Lejárat", 15, DateMask),
            Col("ar", "Ár", 15, IntegerMask)};
}

// Shared by TblMuvelet and TblMuveletLista; the shares add up to 100 (40 + 5 * 12).
QList<CardColumn> ServiceColumns()
{
    return {Named("muvelet_nev", "Művelet", 40, "muvelet", "muvelet"),
            Col("datum", "Dátum", 12, DateMask),
            Col("dat_lejar", "Lejárat", 12, DateMask),
            Col("km", "Km", 12, IntegerMask),
            Col("km_lejar", "Km.lejárat", 12, IntegerMask),
            Col("ar", "Ár", 12, IntegerMask)};
}

QList<CardListDef> BuildLists()
{
    // The last braces of an entry are highlighted column positions, not field names: {0, 1} in
    // TblAutopalya means datum_tol and datum_ig. Inserting a column before them means renumbering.
    return {
        {"TblTankol", "fogyaszt", "fogyaszt",
         {Col("datum", "Dátum", 15, DateMask),
          Col("kmora_nyito", "Km.óra kezd", 15, IntegerMask),
          Col("kmora_zaro", "Km. óra most", 15, IntegerMask),
          Named("benzin_nev", "Benzin", 15, "benzin", "benzin"),
          Col("liter", "Liter", 10, DecimalMask),
          Col("ear", "E.ár", 15, DecimalMask),
          Col("ar", "Ár", 15, DecimalMask)},
         {0}},
        {"TblJavit", "javit", "javit",
         {Col("datum", "Dátum", 15, DateMask),
          Col("rovid", "Rövid leírás", 50),
          Named("szerviz_nev", "Szerviz", 20, "szerviz", "szerviz"),
          Col("ar", "Ár", 15, IntegerMask)},
         {0}},
        {"TblKotelezo", "jarmu_kotelezo", "kotelezo", MandatoryColumns(), {0}},
        {"TblKotelezoLista", "jarmu_kotelezo_datum", "az", MandatoryColumns(), {}},
        {"TblMuvelet", "jarmu_muvelet", "muvelet", ServiceColumns(), {0}},
        {"TblMuveletLista", "jarmu_muvelet_datum", "az", ServiceColumns(), {}},
        {"TblAutopalya", "autopalya", "autopalya",
         {Col("datum_tol", "Tól", 15, DateMask),
          Col("datum_ig", "Ig", 15, DateMask),
          Col("megj", "Megjegyzés", 55),
          Col("ar", "Ár", 15, IntegerMask)},
         {0, 1}},
        {"TblEgyeb", "egyeb", "egyeb",
         {Col("datum", "Dátum", 15, DateMask),
          Col("rovid", "Rövid leírás", 70),
          Col("ar", "Ár", 15, IntegerMask)},
         {0}},
        {"TblUtnyilv", "utnyilv", "utnyilv",
         {Col("datum", "Dátum", 9, DateMask),
          Col("kihez", "Kihez", 9),
          Col("cel", "Az út célja", 11),
          Col("honnan_varos", "Honnan", 9),
          Col("honnan_cim", "Honnan cím", 9),
          Col("hova_varos", "Hová", 9),
          Col("hova_cim", "Hová cím", 9),
          Col("km", "km", 6, IntegerMask),
          Col("kmora_indul", "Km.óra ind.", 8, IntegerMask),
          Col("kmora_erkez", "Km.óra érk.", 8, IntegerMask),
          Col("maganut", "Magán", 5, YesNoMask),
          Named("dolgozo_nev", "Gk.vezető", 8, "dolgozo", "dolgozo")},
         {0}},
    };
}

}  // namespace

const QList<CardListDef> &CardLists()
{
    // A local static is initialised once and lives until the program ends, so references to the
    // lists, and the pointers FindCardList returns, stay valid.
    static const QList<CardListDef> lists = [] {
        QList<CardListDef> built = BuildLists();
        for (CardListDef &list : built) {
            // These names must match the entries of BuildLists exactly; a list matching neither
            // keeps DueRowKind::None and is not coloured.
            if (list.name == QLatin1String("TblKotelezo"))
                list.dueRows = DueRowKind::Mandatory;
            else if (list.name == QLatin1String("TblMuvelet"))
                list.dueRows = DueRowKind::Service;
        }
        return built;
    }();
    return lists;
}

const CardListDef *FindCardList(const QString &name)
{
    for (const CardListDef &list : CardLists()) {
        if (list.name == name)
            return &list;
    }
    return nullptr;
}

QList<int> CardColumnWidths(const CardListDef &list, int cardWidth)
{
    QList<double> shares;
    for (const CardColumn &column : list.columns)
        shares.append(column.share);
    // At a cardWidth of 860 the shares divide 800 pixels, so a share of 15 gives 120.
    return ColumnWidths(cardWidth - 60, shares, Rounding::Nearest, 100);
}

QString CardCellText(const CardColumn &column, const QVariant &value)
{
    // The date and yes/no masks must be tested before FormatMasked, which would take them for
    // number patterns. Stored text is cut to ten characters, so "2024-03-05 00:00:00" is still
    // read as a date; a value that gives no valid date leaves the cell empty.
    if (column.mask == QLatin1String(DateMask)) {
        const QDate date = value.typeId() == QMetaType::QDate
                               ? value.toDate()
                               : QDate::fromString(value.toString().left(10), Qt::ISODate);
        return date.isValid() ? FormatDate(date) : QString();
    }
    if (column.mask == QLatin1String(YesNoMask))
        return value.toString() == QLatin1String("I") ? QStringLiteral("igen") : QString();
    // With DecimalMask 12345.678 becomes "12 345,68"; with IntegerMask -1500 becomes "-1 500".
    if (!column.mask.isEmpty())
        return FormatMasked(value, column.mask);
    return value.isNull() ? QString() : value.toString();
}

// Works by exclusion: a mask other than the date and yes/no ones counts as numeric, so a new mask
// for something else has to be added here.
bool IsRightAligned(const CardColumn &column)
{
    return !column.mask.isEmpty() && column.mask != QLatin1String(DateMask)
           && column.mask != QLatin1String(YesNoMask);
}
