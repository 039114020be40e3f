#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// What an export needs to know of a field: its name, the label a grid shows for it,
// and how its values are written.
enum class ExportFieldKind { Text, Integer, Float, Date, Memo, Blob };

struct ExportField
{
    QString name;
    QString label;  // display label; the name when the caller gives none
    ExportFieldKind kind = ExportFieldKind::Text;
};

// The records a window hands to an export: its fields in order (looked-up and
// calculated ones included) and its records. The export reads it and moves its
// current record; it neither owns nor closes it. While the export runs, the window's
// view stays where it is; when it ends, the view shows the record it stopped on.
class ExportDataset
{
public:
    virtual ~ExportDataset() = default;

    virtual QList<ExportField> fields() const = 0;
    virtual int recordCount() const = 0;
    // The value of a field of a record (null when blank).
    virtual QVariant value(int record, int field) const = 0;
    // The value as the window's grid shows it, for an export that writes what the user
    // sees (the HTML page); the value as text when the window says nothing else.
    virtual QString text(int record, int field) const { return value(record, field).toString(); }
    // The export stands on this record.
    void setCurrentRecord(int record) { m_current = record; }
    int currentRecord() const { return m_current; }
    // The export has ended: the caller's view shows the current record when it can.
    virtual void showCurrentRecord() {}

private:
    int m_current = -1;
};

// A number field's value as it is stored, for the exports: a whole number as an
// integer, a number with a fraction as a real number (also in an integer column:
// imported data, a console result), and a text that is no number ("12 km") as that
// text. Null stays null.
QVariant NumberAsStored(const QVariant &value);
// Whether a value is a number (not a text) for the exports.
bool IsNumberValue(const QVariant &value);
