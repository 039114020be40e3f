/*
 * Finds out which column of a statement holds which field, and keeps that mapping as text in the
 * INI file. ForHeader is the way in: it reads back the mapping remembered for the same header, or
 * else guesses one from the names. Names are brought to one plain form by ComparableName before
 * they are compared or hashed. The mapping is a list with one column number per Field, -1 for
 * none, and setColumn sees to it that no column serves two fields.
 */
#include "statement/StatementColumns.h"

#include "Ini.h"
#include "TextUtils.h"

#include <QCryptographicHash>

namespace {

const char *const IniSection = "TankolasImport";

// The names of the INI text, which stay as they are when captions change.
const char *const FieldKeys[] = {"Date",      "Time",  "Registration", "CardNumber", "Product", "Litres",
                                 "UnitPrice", "Gross", "Invoice",      "Station",    "Odometer"};

// The names must be written as ComparableName returns them, in lower case without accents, blanks
// or punctuation: "unitprice", not "Unit price". Any other spelling would never match.
struct Names
{
    StatementColumns::Field field;
    QStringList exact;     // whole names
    QStringList contains;  // parts of a name, tried after every whole name
};

// In the order the parts are tried: the more particular first ("egységár" before
// "ár", "kártyaszám" before "szám").
const QList<Names> &KnownNames()
{
    using F = StatementColumns;
    static const QList<Names> names = {
        {F::UnitPrice,
         {"ar", "price", "egysegar", "unitprice", "literar"},
         {"egysegar", "unitprice", "literar", "priceper"}},
        {F::Invoice,
         {"szamlaszam", "szamla", "invoice", "invoiceno", "bizonylat", "bizonylatszam", "receipt"},
         {"szamla", "invoice", "bizonylat", "receipt"}},
        {F::CardNumber, {"kartya", "kartyaszam", "card", "cardno", "cardnumber"}, {"kartya", "card"}},
        {F::Registration,
         {"rendszam", "forgalmirendszam", "plate", "licenseplate", "registration", "regno"},
         {"rendszam", "plate", "registration"}},
        {F::Odometer,
         {"km", "kmora", "kmallas", "kmoraallas", "kilometeroraallas", "odometer", "mileage"},
         {"kmora", "kmallas", "kilometer", "odometer", "mileage"}},
        {F::Date, {"datum", "date", "datumido", "idopont", "datetime", "transactiondate"}, {"datum", "date"}},
        {F::Time, {"ido", "time", "ora"}, {"ido", "ideje", "time"}},
        {F::Litres,
         {"liter", "litres", "liters", "mennyiseg", "menny", "quantity", "qty", "volume"},
         {"mennyiseg", "liter", "quantity", "volume"}},
        {F::Gross,
         {"brutto", "osszeg", "bruttoosszeg", "ertek", "bruttoertek", "amount", "grossamount", "total",
          "fizetendo"},
         {"brutto", "osszeg", "amount", "total", "fizetendo"}},
        {F::Product,
         {"termek", "termeknev", "product", "megnevezes", "aru", "cikk", "uzemanyag", "fuel", "description"},
         {"termek", "product", "megnevezes", "uzemanyag"}},
        {F::Station,
         {"kut", "benzinkut", "toltoallomas", "allomas", "station", "helyszin", "location"},
         {"kut", "station", "allomas", "helyszin"}},
    };
    return names;
}

}  // namespace

QString ComparableName(const QString &name)
{
    QString comparable;
    // "Egységár (Ft/l)" becomes "egysegarftl" and "Km-óra" becomes "kmora". A name of punctuation
    // only becomes empty.
    for (const QChar c : StripAccents(name.toLower())) {
        if (c.isLetterOrNumber())
            comparable.append(c);
    }
    return comparable;
}

StatementColumns::StatementColumns() : m_columns(FieldCount, -1) {}

void StatementColumns::setColumn(Field field, int column)
{
    // The former owner is cleared before the new one is set; the other way round the loop would
    // clear the new entry too. With column 2 held by Date, giving 2 to Time leaves Date at -1.
    if (column >= 0) {
        for (int &other : m_columns) {
            if (other == column)
                other = -1;
        }
    }
    m_columns[field] = column < 0 ? -1 : column;
}

StatementColumns::Field StatementColumns::fieldOf(int column) const
{
    const qsizetype index = m_columns.indexOf(column);
    // A negative column must be refused here, since indexOf(-1) would find the first field that
    // has no column.
    return column < 0 || index < 0 ? FieldCount : Field(index);
}

QString StatementColumns::Caption(Field field)
{
    switch (field) {
    case Date:
        return QStringLiteral("Dátum");
    case Time:
        return QStringLiteral("Idő");
    case Registration:
        return QStringLiteral("Rendszám");
    case CardNumber:
        return QStringLiteral("Kártyaszám");
    case Product:
        return QStringLiteral("Termék");
    case Litres:
        return QStringLiteral("Mennyiség (liter)");
    case UnitPrice:
        return QStringLiteral("Egységár");
    case Gross:
        return QStringLiteral("Bruttó összeg");
    case Invoice:
        return QStringLiteral("Számlaszám");
    case Station:
        return QStringLiteral("Kút");
    case Odometer:
        return QStringLiteral("Km-óra");
    case FieldCount:
        break;
    }
    // Reached only for FieldCount or a value outside the enum, which have no caption.
    return {};
}

StatementColumns StatementColumns::Guess(const QStringList &header)
{
    StatementColumns columns;
    QStringList names;
    for (const QString &name : header)
        names.append(ComparableName(name));
    // A column given to one field is not offered to another, in either pass.
    const auto free = [&columns](int column) { return columns.fieldOf(column) == FieldCount; };
    // Whole names are settled for all fields before any part is tried. With "Számlaszám" and
    // "Számla dátuma" the first becomes Invoice as a whole name, so the second is left for Date;
    // tried by parts alone, "szamla" could claim it for Invoice.
    for (const Names &known : KnownNames()) {
        for (int c = 0; c < names.size() && columns.column(known.field) < 0; ++c) {
            if (free(c) && known.exact.contains(names.at(c)))
                columns.setColumn(known.field, c);
        }
    }
    for (const Names &known : KnownNames()) {
        for (int c = 0; c < names.size() && columns.column(known.field) < 0; ++c) {
            const QString &name = names.at(c);
            // "Nettó összeg" contains "osszeg" and would otherwise be taken for the gross amount.
            // This pass skips such a column for every field.
            if (!free(c) || name.contains(QStringLiteral("netto")) || name.contains(QStringLiteral("afa")))
                continue;
            for (const QString &part : known.contains) {
                if (name.contains(part)) {
                    columns.setColumn(known.field, c);
                    break;
                }
            }
        }
    }
    return columns;
}

QString StatementColumns::LayoutKey(const QStringList &header)
{
    QStringList names;
    for (const QString &name : header)
        names.append(ComparableName(name));
    // The separator cannot occur in a name, as only letters and digits are left in them. Empty
    // names keep their place: "Dátum", "" and "Liter" give "datum||liter".
    return names.join(u'|');
}

QString StatementColumns::toText() const
{
    QStringList parts;
    for (int f = 0; f < FieldCount; ++f) {
        // FieldKeys is indexed by the Field value, so its order must follow the enum. Fields
        // without a column are left out.
        if (m_columns.at(f) >= 0)
            parts.append(QStringLiteral("%1=%2").arg(QLatin1String(FieldKeys[f])).arg(m_columns.at(f)));
    }
    return parts.join(u';');
}

StatementColumns StatementColumns::FromText(const QString &text, int columnCount)
{
    StatementColumns columns;
    // Unknown names, numbers that cannot be read and columns outside the header are passed over
    // one by one, and the rest of the text still counts. If two entries name the same column, the
    // later one gets it through setColumn.
    for (const QString &part : text.split(u';', Qt::SkipEmptyParts)) {
        const QString key = part.section(u'=', 0, 0);
        bool ok = false;
        const int column = part.section(u'=', 1).toInt(&ok);
        for (int f = 0; f < FieldCount; ++f) {
            if (key == QLatin1String(FieldKeys[f]) && ok && column >= 0 && column < columnCount)
                columns.setColumn(Field(f), column);
        }
    }
    return columns;
}

namespace {

// The INI key of a layout: a hash, as the names may hold any character.
QString LayoutIniKey(const QStringList &header)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(StatementColumns::LayoutKey(header).toUtf8(), QCryptographicHash::Sha1)
            .toHex());
}

}  // namespace

StatementColumns StatementColumns::ForHeader(const QStringList &header)
{
    const QString remembered = IniReadText(QString::fromLatin1(IniSection), LayoutIniKey(header), QString());
    // An empty text counts as nothing remembered, so a mapping saved without any column is guessed
    // anew next time.
    return remembered.isEmpty() ? Guess(header) : FromText(remembered, int(header.size()));
}

void StatementColumns::remember(const QStringList &header) const
{
    // The header must be the one later given to ForHeader, as its names alone make up the key.
    IniWriteText(QString::fromLatin1(IniSection), LayoutIniKey(header), toText());
}
