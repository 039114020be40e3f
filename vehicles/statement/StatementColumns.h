#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Which column of a fuel-card statement holds which value. Guessed from the names of
// the header line (Hungarian and English, accents, case, blanks and punctuation
// ignored), changed by the user, and remembered per header layout, so that the next
// statement of the same company maps itself.
class StatementColumns
{
public:
    enum Field {
        Date,
        Time,
        Registration,
        CardNumber,
        Product,
        Litres,
        UnitPrice,
        Gross,
        Invoice,
        Station,
        Odometer,
        FieldCount
    };

    StatementColumns();

    // The column of a field (from 0), -1 when no column holds it.
    int column(Field field) const { return m_columns.at(field); }
    // Gives the field a column (-1: none); a field that had the column loses it.
    void setColumn(Field field, int column);
    // The field a column holds, FieldCount when none.
    Field fieldOf(int column) const;

    // The field's Hungarian caption ("Dátum", "Rendszám", …).
    static QString Caption(Field field);

    // The columns the header names; a name that fits no field, or a field already
    // given to an earlier column, leaves the column unmapped. Net amounts and VAT
    // are never taken for the gross amount or the unit price.
    static StatementColumns Guess(const QStringList &header);

    // The layout of a header line: its names as they are compared, in order.
    static QString LayoutKey(const QStringList &header);
    // The mapping as one line of text ("Date=0;Litres=5;…") and read back; a text of
    // another program version or a column beyond columnCount gives no column.
    QString toText() const;
    static StatementColumns FromText(const QString &text, int columnCount);

    // The mapping remembered for a header layout in the INI file, else the guess.
    static StatementColumns ForHeader(const QStringList &header);
    // Remembers the mapping for the header layout.
    void remember(const QStringList &header) const;

    bool operator==(const StatementColumns &other) const { return m_columns == other.m_columns; }

private:
    QList<int> m_columns;
};

// A header name as names are compared: accents stripped, lower case, letters and
// digits only.
QString ComparableName(const QString &name);
