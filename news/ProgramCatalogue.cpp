/*
 * Downloads the program list to a file, parses it into entries and replaces the rows of programok
 * with them; RefreshCatalogue runs these steps in that order. Parsing never fails: unusable lines
 * are dropped, and StoreCatalogue decides from the line count and the entries whether the result
 * may replace the table. The small functions at the end prepare stored values for display and
 * decide which addresses may be opened.
 */
#include "ProgramCatalogue.h"

#include "core/Database.h"
#include "Download.h"
#include "Globals.h"
#include "Ini.h"
#include "core/Schema.h"
#include "TextUtils.h"
#include "core/Transaction.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QString Table = QStringLiteral("programok");

// The text cut to the size of its field of programok.
QString Fitted(const QString &field, const QString &text)
{
    // A field that the schema does not know, or one without a size, leaves the text whole.
    const TableDef *table = FindTable(Table);
    const FieldDef *def = table ? table->field(field) : nullptr;
    return def && def->size > 0 ? CutText(text, def->size) : text;
}

} // namespace

CatalogueList ParseCatalogue(const QByteArray &bytes)
{
    CatalogueList list;
    // The pair \r\n comes first in the pattern so that it counts as one break; otherwise each such
    // line would be followed by an empty one and lineCount would be too high.
    QStringList lines = FixUtf8Accents(bytes).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the line break that ends the last line
    // Counted before blank and numberless lines are dropped, so it can be larger than the number
    // of entries.
    list.lineCount = int(lines.size());

    const QString delimiter = QStringLiteral("|");
    for (const QString &line : std::as_const(lines)) {
        if (line.trimmed().isEmpty())
            continue;
        const QString numberText = NthToken(delimiter, line, 1);
        bool isNumber = false;
        // A number too large for int fails as well, and its line is skipped.
        const int number = numberText.toInt(&isNumber, 10);
        if (!isNumber)
            continue;
        list.entries.append({number, NthToken(delimiter, line, 2), NthToken(delimiter, line, 3),
                             NthToken(delimiter, line, 4), NthToken(delimiter, line, 5),
                             NthToken(delimiter, line, 6), NthToken(delimiter, line, 7)});
    }
    return list;
}

QString CatalogueAddress()
{
    return WebBaseAddress() + QStringLiteral("eszkozok/programok.php");
}

QString CatalogueFileName()
{
    return G().BaseFolder + QStringLiteral("/programok.txt");
}

void EnsureCatalogueTable(QSqlDatabase db)
{
    Database::CreateTable(db, Table);
}

bool StoreCatalogue(QSqlDatabase db, const CatalogueList &list)
{
    // A single line is refused even if it parses as an entry: "5|Name" gives one entry but a
    // lineCount of 1, so the old rows stay.
    if (list.lineCount <= 1 || list.entries.isEmpty())
        return false;
    // The delete and the inserts belong together: commit() is reached only after the last insert,
    // so an error on the way keeps the old catalogue.
    Transaction transaction(db);
    Database::Exec(db, QStringLiteral("DELETE FROM programok;"));
    const QString insert = QStringLiteral(
        "INSERT INTO programok (programok, programok_nev, link, letoltlink, kategoria, ingyenes, leiras) "
        "VALUES (:programok, :programok_nev, :link, :letoltlink, :kategoria, :ingyenes, :leiras);");
    for (const CatalogueEntry &entry : list.entries) {
        Database::Exec(db, insert,
                       {{QStringLiteral("programok"), entry.number},
                        {QStringLiteral("programok_nev"), Fitted(QStringLiteral("programok_nev"), entry.name)},
                        {QStringLiteral("link"), Fitted(QStringLiteral("link"), entry.link)},
                        {QStringLiteral("letoltlink"), Fitted(QStringLiteral("letoltlink"), entry.downloadLink)},
                        {QStringLiteral("kategoria"), Fitted(QStringLiteral("kategoria"), entry.category)},
                        {QStringLiteral("ingyenes"), Fitted(QStringLiteral("ingyenes"), entry.free)},
                        {QStringLiteral("leiras"), Fitted(QStringLiteral("leiras"), entry.description)}});
    }
    transaction.commit();
    return true;
}

bool RefreshCatalogue(QSqlDatabase db, QString &errorText)
{
    const QString fileName = CatalogueFileName();
    if (!DownloadFileWait(CatalogueAddress(), fileName, errorText, false))
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return true;  // nothing to store
    // The result is not passed on: true from RefreshCatalogue means that the download succeeded,
    // not that the table was replaced.
    StoreCatalogue(db, ParseCatalogue(file.readAll()));
    return true;
}

QString ShortDescription(const QString &description)
{
    constexpr int shown = 67;
    // A text of 67 characters is returned whole; one of 68 is cut to 67 and, with the dots, is at
    // most 70 long.
    if (description.size() <= shown)
        return description;
    return CutText(description, shown).trimmed() + QStringLiteral("...");
}

QString FreeText(const QString &flag)
{
    // The comparison is exact, so "i" or an empty flag gives "Nem".
    return flag == QLatin1String("I") ? QStringLiteral("Igen") : QStringLiteral("Nem");
}

bool IsWebAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
