/*
 * Writes the chosen fields of a dataset as delimited text for a file or the clipboard. One loop
 * builds the header and record lines and hands each to a sink, which collects, encodes or joins
 * it. A value is converted to plain text, guarded against being read as a formula if it is a text
 * or memo, and quoted where needed for a file. The dataset is held by reference and its current
 * record moves during a run, so it must outlive the exporter.
 */
#include "DelimitedExport.h"

#include "Dates.h"
#include "NumberFormat.h"
#include "SafeFile.h"
#include "TextUtils.h"
#include "Windows1250.h"

#include <QRegularExpression>

QString PlainExportText(const QVariant &value, ExportFieldKind kind)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (kind) {
    case ExportFieldKind::Integer:
    case ExportFieldKind::Float: {
        // What is stored: a text that is no number as it is, a fraction with its decimals.
        const QVariant stored = NumberAsStored(value);
        // A whole number, the most usual value, as FormatPlainNumber writes it.
        if (stored.typeId() == QMetaType::LongLong)
            return QString::number(*static_cast<const qlonglong *>(stored.constData()));
        if (!IsNumberValue(stored))
            return stored.toString();
        return FormatPlainNumber(stored, stored.metaType().id() != QMetaType::Double);
    }
    case ExportFieldKind::Date:
        return FormatDate(value.toDate());
    default:
        return value.toString();
    }
}

QString TextNotFormula(const QString &text)
{
    if (text.isEmpty())
        return text;
    const QChar first = text.front();
    if (first == u'=')
        return u'\'' + text;
    if (first != u'+' && first != u'-' && first != u'@')
        return text;
    // "-3" or "+2,5" is a number a spreadsheet reads as one.
    static const QRegularExpression number(QStringLiteral("^[+-]\\d+([.,]\\d+)?$"));
    // -3 stays as it is; -3+A1 fails the pattern and becomes '-3+A1.
    return number.match(text).hasMatch() ? text : u'\'' + text;
}

DelimitedExport::DelimitedExport(ExportDataset &data, const DelimitedOptions &options)
    : m_data(data), m_options(options), m_fields(data.fields())
{
}

bool DelimitedExport::takesPart(int field) const
{
    return field >= m_options.ticked.size() || m_options.ticked.at(field);
}

bool DelimitedExport::needsQuotes(QStringView text) const
{
    const QString &q = m_options.qualifier;
    const QChar separator = m_options.separator;
    // A one-letter qualifier (or none: the double quote) is looked for in the same pass.
    const QChar qualifier = q.size() == 1 ? q.at(0) : QChar(u'"');
    for (const QChar c : text) {
        if (c == separator || c == u'"' || c == qualifier || c == u'\r' || c == u'\n')
            return true;
    }
    // A longer qualifier cannot be found by comparing single characters, so it is searched for as
    // a whole.
    return q.size() > 1 && text.contains(q);
}

void DelimitedExport::appendQuoted(QString &line, const QString &text) const
{
    const QString &q = m_options.qualifier;
    // With nothing to escape, the qualifier goes around the text as it is, and an empty one leaves
    // the text bare.
    if (!needsQuotes(text)) {
        line += q;
        line += text;
        line += q;
        return;
    }
    // With a semicolon as separator and no qualifier, a;b becomes "a;b" and 5" becomes "5""". With
    // an apostrophe as qualifier, it's becomes 'it''s'. The inner quotes are doubled before the
    // outer ones are added, which must stay single.
    const QString quote = q.isEmpty() ? QStringLiteral("\"") : q;
    QString inner = text;
    inner.replace(quote, quote + quote);
    line += quote;
    line += inner;
    line += quote;
}

QString DelimitedExport::valueText(Target target, int record, int field) const
{
    const ExportField &f = m_fields.at(field);
    const QChar separator = target == Target::Clipboard ? QChar(u'\t') : m_options.separator;
    // Decided before the value is fetched, so the content of such a field is not asked for here.
    if (f.kind == ExportFieldKind::Blob || (f.kind == ExportFieldKind::Memo && !m_options.memoAsText))
        return QStringLiteral("BLOB");
    const QVariant value = m_data.value(record, field);
    // In both memo forms the formula guard comes last, because the replacements before it can
    // change the first character.
    if (f.kind == ExportFieldKind::Memo) {
        if (target == Target::Clipboard)
            return TextNotFormula(ReplaceChar(FlattenText(value), u'\t', u','));
        return TextNotFormula(ReplaceChar(JoinLines(value.toString(), QStringLiteral("|")), separator, u','));
    }
    QString text = PlainExportText(value, f.kind);
    if (f.kind == ExportFieldKind::Text)
        text = TextNotFormula(text);
    // A tab inside a text would shift the spreadsheet's columns.
    return target == Target::Clipboard ? ReplaceChar(FlattenText(text), u'\t', u',') : text;
}

void DelimitedExport::lines(Target target, Result &r, const LineSink &sink)
{
    r = Result();
    const bool clipboard = target == Target::Clipboard;
    const QString separator = clipboard ? QStringLiteral("\t") : QString(m_options.separator);

    QString header;
    if (!m_options.noHeader) {
        for (int f = 0; f < m_fields.size(); ++f) {
            if (!takesPart(f))
                continue;
            const QString name = m_options.fieldNames ? m_fields.at(f).name : m_fields.at(f).label;
            if (clipboard)
                header += FlattenText(name);
            else
                appendQuoted(header, name);
            header += separator;
        }
    }
    // Sent even with noHeader, so the records begin on the second line in either case.
    sink(header);

    const int count = m_data.recordCount();
    QString line;
    for (int record = 0; record < count; ++record) {
        // Asked before the record is touched, so a stop leaves whole lines and r.records counts
        // exactly those.
        if (m_keepGoing && !m_keepGoing()) {
            r.stopped = true;
            break;
        }
        m_data.setCurrentRecord(record);
        // The line of the last record is built over again, in the room it had.
        line.resize(0);
        for (int f = 0; f < m_fields.size(); ++f) {
            if (!takesPart(f))
                continue;
            // For the clipboard valueText has already dealt with tabs and line breaks, so the text
            // can go in without quoting.
            const QString text = valueText(target, record, f);
            if (clipboard)
                line += text;
            else
                appendQuoted(line, text);
            line += separator;
        }
        // Takes off the final tab, so two fields have one tab between them and none after. When no
        // field takes part the line is empty and chop does nothing.
        if (clipboard)
            line.chop(1);
        // line is reused for the next record, so a sink must use or copy it before returning.
        sink(line);
        ++r.records;
        if (m_progress)
            m_progress(r.records);
    }
    // Reached after a stop as well, since the break only leaves the loop.
    m_data.showCurrentRecord();
}

QStringList DelimitedExport::textLines(Result *result)
{
    Result local;
    QStringList out;
    lines(Target::File, result ? *result : local, [&out](const QString &line) { out.append(line); });
    return out;
}

DelimitedExport::Result DelimitedExport::writeFile(const QString &fileName)
{
    Result result;
    SafeFile file(fileName);
    // Lines go out in blocks of about a megabyte; the file replaces the old one only
    // when every line was written.
    QByteArray block;
    int replaced = 0;
    lines(Target::File, result, [&](const QString &line) {
        AppendWindows1250(block, line, &replaced);
        block += "\r\n";
        // Measured after a whole line, so a block goes out at 1048576 bytes or slightly more and a
        // line is never split between two writes.
        if (block.size() >= (1 << 20)) {
            file.write(block);
            block.clear();
        }
    });
    file.write(block);
    // A stopped export is committed too, and replaces the old file with the lines written so far.
    file.commit();
    result.replaced = replaced;
    return result;
}

QString DelimitedExport::clipboardText(Result *result)
{
    Result local;
    QString text;
    lines(Target::Clipboard, result ? *result : local,
          [&text](const QString &line) { text += line + QStringLiteral("\r\n"); });
    return text;
}
