#pragma once

#include "Dates.h"
#include "DueState.h"

#include <QList>
#include <QString>
#include <QVariant>

// The record lists of the vehicle card, described once: the table behind each list,
// its order, and its columns with titles, display masks, width shares and looked-up
// names. The card builds every list from this table.

// A yes/no field ("I" / "N"): "igen" for yes, nothing for no or blank.
inline constexpr const char *YesNoMask = "I/N";

// A name shown instead of a key: the master table's resultField for the row whose
// key (the field named like the master table) equals keyField.
struct CardLookup
{
    QString keyField;     // field of the list's table; empty: no look-up
    QString masterTable;
    QString resultField;
};

struct CardColumn
{
    QString field;        // field of the table, or the name of the looked-up value
    QString title;
    int share = 0;        // per cent of (card width - 60)
    QString mask;         // IntegerMask, DecimalMask, DateMask, YesNoMask or empty (text)
    CardLookup lookup;
};

struct CardListDef
{
    QString name;         // table object name, also the grid's object name prefix
    QString table;
    QString order;        // field the rows are ordered by (within the vehicle)
    QList<CardColumn> columns;
    QList<int> highlighted;  // columns painted in SortHighlightColor
    DueRowKind dueRows = DueRowKind::None;  // rows coloured by how urgent they are
};

// Every list of the card: TblTankol, TblJavit, TblKotelezo, TblKotelezoLista,
// TblMuvelet, TblMuveletLista, TblAutopalya, TblEgyeb, TblUtnyilv. The current
// mandatory items (TblKotelezo) and service operations (TblMuvelet) are coloured by
// their due state; the completion histories are not.
const QList<CardListDef> &CardLists();
// A list by its name; null when unknown.
const CardListDef *FindCardList(const QString &name);

// Column widths: each share of (cardWidth - 60) pixels, rounded, never below 0.
QList<int> CardColumnWidths(const CardListDef &list, int cardWidth);

// The text a cell shows: dates "yyyy.MM.dd", numbers by their mask, a yes "igen",
// text as it is.
QString CardCellText(const CardColumn &column, const QVariant &value);
// Numbers (amounts, kilometres, litres, prices) stand right-aligned, titles too.
bool IsRightAligned(const CardColumn &column);
