#pragma once

#include "ExportDataset.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What the export dialog's options say.
struct DelimitedOptions
{
    QChar separator = u';';
    QString qualifier;          // "", "\"" or "'"
    bool memoAsText = false;    // memo lines joined with '|' instead of "BLOB"
    bool fieldNames = false;    // header of field names instead of display labels
    bool noHeader = false;      // the header line stays empty
    QList<bool> ticked;         // per field; a field without an entry takes part
};

// Writes the records of a dataset as delimited text: one header line and one line per
// record, every value followed by the separator. A value that holds the separator,
// a double quote or the qualifier, or a line break, is enclosed in the qualifier (a
// double quote when there is none) with that quote character doubled inside, so a
// reader gets the same columns back.
class DelimitedExport
{
public:
    // Called before each record; false stops the export (the lines so far are kept).
    using KeepGoing = std::function<bool()>;
    // Called after each record with the number of records done.
    using Progress = std::function<void(int done)>;

    struct Result
    {
        int records = 0;        // record lines written
        bool stopped = false;
        int replaced = 0;       // characters written as '?' (not in Windows-1250)
    };

    DelimitedExport(ExportDataset &data, const DelimitedOptions &options);

    void setKeepGoing(KeepGoing keepGoing) { m_keepGoing = std::move(keepGoing); }
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // The header line and the record lines of the file.
    QStringList textLines(Result *result = nullptr);
    // Writes textLines to the file, replacing it: CR LF after each line, Windows-1250.
    // Throws FileError when the file cannot be written; the older file then stays.
    Result writeFile(const QString &fileName);
    // Tab-separated text for a spreadsheet: no qualifier, line breaks flattened, the
    // record lines without their last tab; CR LF after each line.
    QString clipboardText(Result *result = nullptr);

    bool takesPart(int field) const;

private:
    enum class Target { File, Clipboard };
    using LineSink = std::function<void(const QString &line)>;
    // Hands the header line and then each record line to sink as it is made, so a
    // large export never holds the whole file in memory.
    void lines(Target target, Result &result, const LineSink &sink);
    QString valueText(Target target, int record, int field) const;
    bool needsQuotes(QStringView text) const;
    // Appends text to line, in the qualifier, and quoted when it needs to be.
    void appendQuoted(QString &line, const QString &text) const;

    ExportDataset &m_data;
    DelimitedOptions m_options;
    QList<ExportField> m_fields;
    KeepGoing m_keepGoing;
    Progress m_progress;
};

// A field value in the plain form of the exports: numbers without grouping and with
// the decimal comma, dates "yyyy.MM.dd", blank as empty text.
QString PlainExportText(const QVariant &value, ExportFieldKind kind);

// A text as the delimited export writes it so that a spreadsheet imports it as text,
// never runs it as a formula: one beginning with "=", or with "+", "-" or "@" and no
// plain number, gets a leading apostrophe ("'=1+1"). Number and date fields are
// written as they are.
QString TextNotFormula(const QString &text);
