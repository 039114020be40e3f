/*
 * Reads an .xlsx package and returns its sheets as rows of plain text. The constructor loads what
 * the sheets share, and in a fixed order: the workbook part comes first because its relationships
 * name the shared strings and styles parts. readSheet() then parses one sheet on request, and
 * cellText() turns raw values into text with the tables loaded before. Reading loops go through
 * NextToken(), which ends quietly on an error, so they check hasError() afterwards and leave
 * through fail(), which throws.
 */
#include "XlsxReader.h"

#include "AppError.h"
#include "archive/ZipReader.h"

#include <QDateTime>
#include <QDir>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// The values are bits: DateOnly | TimeOnly equals DateAndTime, which KindOfFormatCode() uses to
// put its result together.
enum StyleKind { NoDate = 0, DateOnly = 1, TimeOnly = 2, DateAndTime = 3 };

// The kind of a number format code: which of date and time parts it shows. Quoted
// texts, escaped characters and bracketed parts (colours, currencies) are skipped,
// elapsed hours ([h]) count as time.
int KindOfFormatCode(const QString &code)
{
    // "yyyy-mm-dd hh:mm" sets both flags and gives 3. "hh:mm" gives 2, because the m after an h
    // leaves date unset. "[Red]0.00" sets neither and gives 0.
    bool date = false;
    bool time = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i).toLower();
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            // Without a closing quote the rest of the code counts as quoted, and the loop ends.
            i = end < 0 ? code.size() : end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // These three signs apply to the character after them, so the d in "\d" is a literal
            // and no day.
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            const QString inside = code.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            // Elapsed time is one letter repeated to the end of the bracket: "[hh]" counts, while
            // "[Magenta]" also begins with an m but does not.
            if (!inside.isEmpty() && (inside.at(0) == u'h' || inside.at(0) == u'm' || inside.at(0) == u's')
                && inside.count(inside.at(0)) == inside.size())
                time = true;
            i = end < 0 ? code.size() : end;
        } else if (c == u'd' || c == u'y') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm') {
            // Minutes after hours or before seconds, months otherwise; both make it a date style.
            date = date || !time;
        }
    }
    return (date ? DateOnly : 0) | (time ? TimeOnly : 0);
}

// These formats are known by id alone, without a format code in the styles part. Ids outside the
// ranges are treated as plain numbers.
int KindOfBuiltInFormat(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return DateOnly;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47))
        return TimeOnly;
    if (id == 22)
        return DateAndTime;
    return NoDate;
}

// A number as text with a decimal point and no exponent.
QString NumberText(double value)
{
    // Whole numbers go through an integer, so they get neither a decimal point nor an exponent,
    // and negative zero comes out as "0". The limit keeps the cast well inside the range of
    // qint64.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen significant digits hide binary rounding: 0.30000000000000004 becomes "0.3".
    QString text = QString::number(value, 'g', 15);
    if (text.contains(u'e')) {
        // 0.00001 arrives as "1e-05", is rewritten as "0.000010000000" and trimmed to "0.00001".
        // Trimming stops at the point, so the zeros of a large whole number survive. Amounts too
        // small for twelve decimals end as "0".
        text = QString::number(value, 'f', 12);
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

// Column "A" is 0; an invalid reference gives -1.
int ColumnOfReference(const QString &reference)
{
    // Letters are digits of base 26 that run from 1 to 26. For "AB12" A gives 1 and B gives 1 * 26
    // + 2 = 28, so the result is 27. The loop stops at the first non-letter, and a fourth letter
    // makes the reference invalid, which also keeps the sum from overflowing.
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference.at(i).isLetter(); ++i) {
        const char16_t c = reference.at(i).toUpper().unicode();
        if (c < u'A' || c > u'Z' || i >= 3)
            return -1;
        column = column * 26 + (c - u'A' + 1);
    }
    return i == 0 ? -1 : column - 1;
}

// The text of an <si> or <is> element: its <t> parts, phonetic runs left out. The
// reader stands on the start of the element and ends on its end.
QString RichText(QXmlStreamReader &xml)
{
    QString text;
    // Remembered because name() changes with each token; the same loop serves both element names.
    // On malformed XML atEnd() turns true, the text so far is returned, and the caller finds the
    // error.
    const QString element = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // Text inside a phonetic run is a reading aid for the same word and would double it.
            // The remaining parts are joined as they come, so runs "Ab" and "c" give "Abc".
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh")
                --phonetic;
            else if (xml.name() == element)
                break;
        }
    }
    return text;
}

// The part a relationship's target names, from the folder of the part it belongs to.
QString ResolvePart(const QString &folder, const QString &target)
{
    // A leading slash means the root of the package, and entry names carry no such slash.
    // Otherwise "worksheets/sheet1.xml" from "xl" becomes "xl/worksheets/sheet1.xml", and
    // cleanPath resolves any "..".
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(folder.isEmpty() ? target : folder + u'/' + target);
}

}  // namespace

XlsxReader::XlsxReader(const QString &fileName) : m_fileName(fileName)
{
    try {
        m_zip = std::make_unique<ZipReader>(fileName);
        m_entries = m_zip->entryNames();
    } catch (const AppError &error) {
        throw AppError(QStringLiteral("A munkafüzet sérült vagy nem .xlsx fájl: ") + error.message());
    }
    // Outside the try block, because these methods throw errors that already name the trouble and
    // would otherwise get the prefix for an unreadable package as well.
    readWorkbook();
    readSharedStrings();
    readStyles();
}

// Defined here, where ZipReader is a complete type, as the unique_ptr needs that to delete it.
XlsxReader::~XlsxReader() = default;

QStringList XlsxReader::sheetNames() const
{
    QStringList names;
    for (const Sheet &sheet : m_sheets)
        names.append(sheet.name);
    return names;
}

// The common way to the package's contents: it passes the size limit along and gives archive
// errors a message about the workbook.
QByteArray XlsxReader::part(const QString &name) const
{
    try {
        return m_zip->read(name, MaxPartBytes);
    } catch (const AppError &error) {
        throw AppError(QStringLiteral("A munkafüzet sérült vagy túl nagy: ") + error.message());
    }
}

// Does not return, and the callers rely on that. With an empty what the text comes from the XML
// reader; readSheet() passes its own for XML that is well formed but breaks a rule of the sheet.
void XlsxReader::fail(const QString &partName, const QXmlStreamReader &xml, const QString &what) const
{
    const QString reason = what.isEmpty() ? xml.errorString() : what;
    throw AppError(QStringLiteral("%1: a munkafüzet sérült (%2, %3. sor): %4")
                       .arg(QDir::toNativeSeparators(m_fileName), partName)
                       .arg(xml.lineNumber())
                       .arg(reason));
}

// Reads the next token; a document type declaration (which a workbook never has and
// which could declare entities) and a malformed document stop the reading.
static bool NextToken(QXmlStreamReader &xml)
{
    if (xml.atEnd())
        return false;
    xml.readNext();
    // Raising an error makes the return below false, so a declaration ends the caller's loop
    // exactly as malformed XML does.
    if (xml.tokenType() == QXmlStreamReader::DTD)
        xml.raiseError(QStringLiteral("dokumentumtípus-deklaráció"));
    return !xml.hasError() && !xml.atEnd();
}

void XlsxReader::readWorkbook()
{
    // The package's relationships name the workbook part.
    QString workbook = QStringLiteral("xl/workbook.xml");
    // When this entry or a matching relationship is missing, the customary part name set above
    // stays in force.
    if (m_entries.contains(QStringLiteral("_rels/.rels"))) {
        QXmlStreamReader xml(part(QStringLiteral("_rels/.rels")));
        while (NextToken(xml)) {
            // Comparing only the end of the type accepts the transitional and the strict form of
            // the format, whose type names begin differently.
            if (xml.isStartElement() && xml.name() == u"Relationship"
                && xml.attributes().value(QLatin1String("Type")).endsWith(u"/officeDocument"))
                workbook = ResolvePart(QString(), xml.attributes().value(QLatin1String("Target")).toString());
        }
        if (xml.hasError())
            fail(QStringLiteral("_rels/.rels"), xml);
    }
    if (!m_entries.contains(workbook))
        throw AppError(QDir::toNativeSeparators(m_fileName)
                       + QStringLiteral(": nem Excel-munkafüzet (nincs benne ") + workbook
                       + QStringLiteral(")."));
    // "xl/workbook.xml" splits into the folder "xl" and the file name, which gives
    // "xl/_rels/workbook.xml.rels".
    const QString folder = workbook.section(u'/', 0, -2);
    const QString relsName = folder + QStringLiteral("/_rels/") + workbook.section(u'/', -1)
                             + QStringLiteral(".rels");

    QHash<QString, QString> targets;
    if (m_entries.contains(relsName)) {
        QXmlStreamReader xml(part(relsName));
        while (NextToken(xml)) {
            if (!xml.isStartElement() || xml.name() != u"Relationship")
                continue;
            const QString target = ResolvePart(folder,
                                               xml.attributes().value(QLatin1String("Target")).toString());
            const auto type = xml.attributes().value(QLatin1String("Type"));
            // Sheets refer to their parts by this id, so the table must be complete before the
            // workbook part is read below.
            targets.insert(xml.attributes().value(QLatin1String("Id")).toString(), target);
            if (type.endsWith(u"/sharedStrings"))
                m_sharedStringsPart = target;
            else if (type.endsWith(u"/styles"))
                m_stylesPart = target;
        }
        if (xml.hasError())
            fail(relsName, xml);
    }

    QXmlStreamReader xml(part(workbook));
    while (NextToken(xml)) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"workbookPr") {
            // Selects the day from which cellText() counts dates. Without the attribute the 1900
            // system applies.
            const auto value = xml.attributes().value(QLatin1String("date1904"));
            m_date1904 = value == u"1" || value == u"true";
        } else if (xml.name() == u"sheet") {
            QString id;
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                // Only the local name is compared, so the namespace prefix does not matter;
                // sheetId is a different name and is not picked up.
                if (attribute.name() == u"id")
                    id = attribute.value().toString();
            }
            const QString target = targets.value(id);
            // A sheet whose part is not in the package is passed over. Indexes for readSheet()
            // therefore count the entries of sheetNames(), which may be fewer than the workbook
            // lists.
            if (m_entries.contains(target))
                m_sheets.append({xml.attributes().value(QLatin1String("name")).toString(), target});
        }
    }
    if (xml.hasError())
        fail(workbook, xml);
    // A successfully built reader thus has at least one sheet.
    if (m_sheets.isEmpty())
        throw AppError(QDir::toNativeSeparators(m_fileName)
                       + QStringLiteral(": a munkafüzetben nincs munkalap."));
}

void XlsxReader::readSharedStrings()
{
    // A workbook without shared strings is valid; its texts may stand in the cells themselves.
    if (!m_entries.contains(m_sharedStringsPart))
        return;
    QXmlStreamReader xml(part(m_sharedStringsPart));
    while (NextToken(xml)) {
        // Empty texts are appended too, because cells refer to a string by its position.
        if (xml.isStartElement() && xml.name() == u"si")
            m_sharedStrings.append(RichText(xml));
    }
    if (xml.hasError())
        fail(m_sharedStringsPart, xml);
}

void XlsxReader::readStyles()
{
    if (!m_entries.contains(m_stylesPart))
        return;
    QHash<int, int> customKinds;
    // Other lists in the styles part hold xf elements as well. Counting those would shift the
    // positions by which cells name their style.
    bool inCellFormats = false;
    QXmlStreamReader xml(part(m_stylesPart));
    while (NextToken(xml)) {
        if (xml.isStartElement()) {
            // Custom formats precede the cell formats in a styles part, so customKinds is filled
            // by the time the xf elements look up their ids.
            if (xml.name() == u"numFmt")
                customKinds.insert(
                    xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                    KindOfFormatCode(xml.attributes().value(QLatin1String("formatCode")).toString()));
            else if (xml.name() == u"cellXfs")
                inCellFormats = true;
            else if (xml.name() == u"xf" && inCellFormats) {
                // A format defined in the workbook takes precedence over the built-in meaning of
                // its id.
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                m_styleKinds.append(customKinds.contains(id) ? customKinds.value(id)
                                                             : KindOfBuiltInFormat(id));
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellFormats = false;
        }
    }
    if (xml.hasError())
        fail(m_stylesPart, xml);
}

QString XlsxReader::cellText(const QString &type, int style, const QString &value) const
{
    if (type == u"s") {
        // The value is a position in the shared strings; one that is no number or out of range
        // gives an empty cell instead of an error.
        bool ok = false;
        const int index = value.toInt(&ok);
        return ok && index >= 0 && index < m_sharedStrings.size() ? m_sharedStrings.at(index) : QString();
    }
    // An ISO date such as 2024-03-01T08:30:00 only gets a space for its T, whatever the cell's
    // style.
    if (type == u"d")
        return QString(value).replace(u'T', u' ');
    if (!type.isEmpty() && type != u"n")
        return value;  // str (a formula's text), b, e (an error such as #N/A)
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Also the way out for a cell without a value: the empty text is no number and comes back
    // empty.
    if (!ok || !std::isfinite(number))
        return value;
    const int kind = style >= 0 && style < m_styleKinds.size() ? m_styleKinds.at(style) : NoDate;
    // Serial day numbers: 1 is 1900-01-01 (Excel counts a 29 February 1900, so from
    // 61 on the days are one more) or, in the 1904 system, 0 is 1904-01-01.
    if (kind == NoDate || number < 0 || number >= 2958466)
        return NumberText(number);
    // Rounding to whole seconds before the split lets a value just short of midnight roll over to
    // the next day. With a date and time style 45352.5 gives day 45352 and 43200 seconds, which
    // becomes "2024-03-01 12:00".
    qint64 seconds = qint64(std::llround(number * 86400.0));
    qint64 days = seconds / 86400;
    seconds %= 86400;
    QDate date;
    // In the 1900 system day 59 is 1900-02-28 and day 61 is 1900-03-01. Day 60, which no real
    // calendar has, also lands on 1900-03-01.
    if (m_date1904)
        date = QDate(1904, 1, 1).addDays(days);
    else
        date = days >= 61 ? QDate(1899, 12, 30).addDays(days) : QDate(1899, 12, 31).addDays(days);
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    const QString timeText = time.toString(time.second() == 0 ? QStringLiteral("HH:mm")
                                                              : QStringLiteral("HH:mm:ss"));
    // 0.25 in a time style gives "06:00". From 1 on the day part is kept, so 1.5 goes on to
    // "1900-01-01 12:00".
    if (kind == TimeOnly && days == 0)
        return timeText;
    // A date style drops the time of day, and midnight is left out in the other styles too.
    if (kind == DateOnly || seconds == 0)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    return date.toString(QStringLiteral("yyyy-MM-dd ")) + timeText;
}

QList<ReadRow> XlsxReader::readSheet(int index) const
{
    if (index < 0 || index >= m_sheets.size())
        throw AppError(QStringLiteral("A munkafüzetnek nincs %1. munkalapja.").arg(index + 1));
    const QString name = m_sheets.at(index).part;
    QXmlStreamReader xml(part(name));
    QList<ReadRow> rows;
    ReadRow row;
    qsizetype cells = 0;
    // Row and cell references are optional in the format, so these two hold the position that
    // follows the last one read.
    int nextRow = 1;
    int nextColumn = 0;
    const auto endRow = [&] {
        // Cuts empty cells from the end only, as inner ones hold the columns in place. A row with
        // nothing left is not added, so list positions can differ from sheet rows, and
        // ReadRow::line carries the real number.
        while (!row.cells.isEmpty() && row.cells.last().isEmpty())
            row.cells.removeLast();
        if (!row.cells.isEmpty())
            rows.append(row);
        row = ReadRow();
    };
    while (NextToken(xml)) {
        if (xml.isStartElement() && xml.name() == u"row") {
            bool ok = false;
            const int number = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // Row numbers must rise: a repeated or smaller one is refused, as is one beyond the
            // last row an Excel sheet can have.
            if (ok && (number < nextRow || number > 1048576))
                fail(name, xml, QStringLiteral("hibás sorszám"));
            row.line = ok ? number : nextRow;
            nextRow = row.line + 1;
            nextColumn = 0;
        } else if (xml.isEndElement() && xml.name() == u"row") {
            endRow();
        } else if (xml.isStartElement() && xml.name() == u"c") {
            const auto attributes = xml.attributes();
            int column = nextColumn;
            if (attributes.hasAttribute(QLatin1String("r"))) {
                column = ColumnOfReference(attributes.value(QLatin1String("r")).toString());
                if (column < 0)
                    fail(name, xml, QStringLiteral("hibás cellahivatkozás"));
            }
            // Checked before the row is padded, so a far-off reference cannot make it grow past
            // the limit.
            if (column >= MaxColumns)
                fail(name, xml, QStringLiteral("több mint %1 oszlop").arg(MaxColumns));
            if (++cells > MaxCells)
                fail(name, xml, QStringLiteral("több mint %1 cella").arg(MaxCells));
            nextColumn = column + 1;
            const QString type = attributes.value(QLatin1String("t")).toString();
            // A missing attribute reads as 0, the first cell format.
            const int style = attributes.value(QLatin1String("s")).toInt();
            QString value;
            bool isInline = false;
            // Consumes the cell up to its end tag. A formula's own text is passed over, since its
            // result stands in the v element.
            while (NextToken(xml)) {
                if (xml.isStartElement() && xml.name() == u"v") {
                    value = xml.readElementText();
                } else if (xml.isStartElement() && xml.name() == u"is") {
                    value = RichText(xml);
                    isInline = true;
                } else if (xml.isEndElement() && xml.name() == u"c") {
                    break;
                }
            }
            // Leaves the outer loop as well, so a half-read cell is not stored and the check after
            // it reports the error.
            if (xml.hasError())
                break;
            // Fills skipped columns: with C as the first cell the row grows to three entries, two
            // of them empty.
            while (row.cells.size() <= column)
                row.cells.append(QString());
            // Inline text is final and needs no lookup. Trimming makes a cell of mere spaces
            // empty, so endRow() can drop it.
            row.cells[column] = (isInline ? value : cellText(type, style, value)).trimmed();
        }
    }
    if (xml.hasError())
        fail(name, xml);
    // After a closed row this is empty; only cells that stood outside a row element are still
    // waiting here.
    if (!row.cells.isEmpty())
        endRow();
    return rows;
}
