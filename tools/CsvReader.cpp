/*
 * Turns the bytes of a delimited file into rows of trimmed cells. The bytes pass through fixed
 * stages: a size check, decoding, choice of separator, splitting and, last, taking off the header
 * row. The separator is tried on decoded text and the header is judged on split rows, so the order
 * matters. Separator detection runs the same splitter on the first rows, which keeps the quoting
 * rules of trial and final reading equal.
 */
#include "CsvReader.h"

#include "AppError.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringDecoder>

namespace {

// The line a byte offset is on, counted from 1.
int LineOfByte(const QByteArray &bytes, qsizetype offset)
{
    return int(QByteArrayView(bytes).first(offset).count('\n')) + 1;
}

// The line (from 1) of the first byte that is not UTF-8, or 0 when all of them are. A
// line feed is never part of a longer UTF-8 sequence, so the lines can be checked alone.
int FirstNonUtf8Line(const QByteArray &bytes)
{
    if (QByteArrayView(bytes).isValidUtf8())
        return 0;
    int line = 1;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (!QByteArrayView(bytes).sliced(start, (end < 0 ? bytes.size() : end) - start).isValidUtf8())
            return line;
        if (end < 0)
            return line;
        start = end + 1;
        ++line;
    }
}

}  // namespace

QString CsvReader::Decode(const QByteArray &bytes, Encoding &encoding)
{
    // A NUL is valid UTF-8 and would pass the later checks, so it is looked for first.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        throw AppError(
            QStringLiteral("A fájl nem szöveges (a %1. sorban nulla bájt áll).").arg(LineOfByte(bytes, nul)));
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArray body = bom ? bytes.mid(3) : bytes;
    const int invalidLine = FirstNonUtf8Line(body);
    // encoding comes back as the one really used. A byte order mark settles UTF-8 even when a
    // later byte is invalid, which then throws instead of falling back to Windows-1250.
    if (encoding == Encoding::Detect)
        encoding = bom || invalidLine == 0 ? Encoding::Utf8 : Encoding::Windows1250;
    if (encoding == Encoding::Utf8) {
        if (invalidLine != 0)
            throw AppError(QStringLiteral("A fájl nem érvényes UTF-8 szöveg (%1. sor).").arg(invalidLine));
        return QString::fromUtf8(body);
    }
    // Five bytes have no character in Windows-1250; a file holding one is neither.
    for (const char undefined : {'\x81', '\x83', '\x88', '\x90', '\x98'}) {
        const qsizetype at = body.indexOf(undefined);
        if (at >= 0)
            throw AppError(QStringLiteral("A fájl sem UTF-8, sem Windows-1250 kódolású szöveg (%1. sor).")
                               .arg(LineOfByte(body, at)));
    }
    QStringDecoder decoder("windows-1250");
    return decoder.decode(body);
}

// Walks the text once, character by character, with quoted deciding whether separators and line
// breaks are content. A negative maxRows reads to the end; otherwise the walk stops once that many
// non-empty rows are collected.
QList<ReadRow> CsvReader::Split(const QString &text, QChar separator, int maxRows)
{
    QList<ReadRow> rows;
    ReadRow row;
    QString field;
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the field began with a quote
    qsizetype recordChars = 0;
    int line = 1;
    int quoteLine = 0;
    row.line = 1;

    const auto endField = [&] {
        if (row.cells.size() >= MaxColumns)
            throw AppError(
                QStringLiteral("A(z) %1. sorban több mint %2 mező van.").arg(row.line).arg(MaxColumns));
        row.cells.append(field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    const auto endRecord = [&] {
        endField();
        // endField has just added a cell, so a blank line shows up as one empty cell and is
        // dropped, while a line holding just a separator has two and is kept.
        const bool empty = row.cells.size() == 1 && row.cells.first().isEmpty();
        if (!empty) {
            if (rows.size() >= MaxRows)
                throw AppError(QStringLiteral("A fájlban több mint %1 sor van.").arg(MaxRows));
            rows.append(row);
        }
        row = ReadRow();
        row.line = line;
        recordChars = 0;
    };

    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size && (maxRows < 0 || rows.size() < maxRows); ++i) {
        const QChar c = text.at(i);
        if (++recordChars > MaxRecordChars)
            throw AppError(QStringLiteral("A(z) %1. sor túl hosszú (több mint %2 karakter).")
                               .arg(row.line)
                               .arg(MaxRecordChars));
        if (quoted) {
            if (c == u'"') {
                // A doubled quote stands for one: "a""b" gives a"b. A single one ends the quoting,
                // and text up to the next separator is still added to the field.
                if (i + 1 < size && text.at(i + 1) == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // The CR of a CR LF pair is left to the LF, so the pair counts as one line.
                if (c == u'\n' || (c == u'\r' && !(i + 1 < size && text.at(i + 1) == u'\n')))
                    ++line;
                field.append(c);
            }
            continue;
        }
        if (c == separator) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            // Counted before endRecord, which takes the next row's starting line from this value.
            ++line;
            // A quote opens a quoted field only after nothing but blanks, which are dropped; in
            // 5"x it is plain text. wasQuoted keeps a field that was quoted and empty from opening
            // a second time.
            endRecord();
        } else if (c == u'"' && field.trimmed().isEmpty() && !wasQuoted) {
            field.clear();
            quoted = true;
            wasQuoted = true;
            quoteLine = line;
        } else {
            field.append(c);
        }
    }
    if (quoted && (maxRows < 0 || rows.size() < maxRows))
        throw AppError(QStringLiteral("A(z) %1. sorban kezdődő idézőjeles mező nincs lezárva a fájl végéig.")
                           .arg(quoteLine));
    // The last line may lack a line break. For "a;" the cell list is not empty, so the empty
    // second cell is still added; after a final break nothing is pending and no row appears.
    if (!row.cells.isEmpty() || !field.isEmpty() || wasQuoted)
        endRecord();
    return rows;
}

QChar CsvReader::DetectSeparator(const QString &text)
{
    // The separator that splits the first lines into the same number of fields, more
    // than one, the most often; of two that do it equally often the one giving more
    // fields (a decimal comma splits fewer of them than the real separator).
    constexpr int Looked = 50;
    QChar best = Separators().at(0);
    double bestShare = 0;
    qsizetype bestFields = 0;
    for (const QChar separator : Separators()) {
        QList<ReadRow> rows;
        try {
            rows = Split(text, separator, Looked);
        } catch (const AppError &) {
            // With the wrong separator a quote can seem left open or a limit be passed, so a
            // failure only rules out this candidate.
            continue;
        }
        QHash<qsizetype, int> counts;
        for (const ReadRow &row : rows)
            ++counts[row.cells.size()];
        qsizetype fields = 0;
        int most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > most || (it.value() == most && it.key() > fields)) {
                most = it.value();
                fields = it.key();
            }
        }
        // No rows at all leaves fields at 0, so the division below never has a zero divisor.
        if (fields < 2)
            continue;
        const double share = double(most) / double(rows.size());
        // For the lines Név;Ár, Tej;2,5 and Só;3,5 the semicolon gives two fields in 3 of 3 rows,
        // the comma in 2 of 3, so the semicolon wins. A full tie keeps the earlier one in
        // Separators().
        if (share > bestShare || (share == bestShare && fields > bestFields)) {
            best = separator;
            bestShare = share;
            bestFields = fields;
        }
    }
    return best;
}

CsvReader::Result CsvReader::Read(const QByteArray &bytes, const Options &options)
{
    if (bytes.size() > MaxFileBytes)
        throw AppError(
            QStringLiteral("A fájl túl nagy (legfeljebb %1 MB lehet).").arg(MaxFileBytes / (1024 * 1024)));
    Result result;
    result.encoding = options.encoding;
    const QString text = Decode(bytes, result.encoding);
    result.separator = options.separator.isNull() ? DetectSeparator(text) : options.separator;
    result.rows = Split(text, result.separator, -1);
    const bool header = options.header == Header::Detect ? FirstRowIsHeader(result.rows)
                                                         : options.header == Header::Present;
    if (header && !result.rows.isEmpty())
        result.header = result.rows.takeFirst().cells;
    return result;
}

CsvReader::Result CsvReader::ReadFile(const QString &fileName, const Options &options)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QDir::toNativeSeparators(fileName) + QStringLiteral(": ") + file.errorString());
    if (file.size() > MaxFileBytes)
        throw AppError(QDir::toNativeSeparators(fileName)
                       + QStringLiteral(": a fájl túl nagy (legfeljebb %1 MB lehet).")
                             .arg(MaxFileBytes / (1024 * 1024)));
    try {
        // One byte above the limit is enough for Read to refuse a file that grew after the size
        // check, without loading the rest.
        return Read(file.read(MaxFileBytes + 1), options);
    } catch (const AppError &error) {
        throw AppError(QDir::toNativeSeparators(fileName) + QStringLiteral(": ") + error.message());
    }
}
