#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// One program of the maker's catalogue, in the order of the fields of programok.
struct CatalogueEntry
{
    int number = 0;        // programok
    QString name;          // programok_nev
    QString link;          // link: the description page
    QString downloadLink;  // letoltlink
    QString category;      // kategoria
    QString free;          // ingyenes: "I" for a free program
    QString description;   // leiras
};

// A downloaded catalogue list: how many lines it has (a last line break makes no line
// of its own) and the entries of its lines. Each line holds the seven fields
// separated by "|" (missing ones are empty); a line whose first field is not a whole
// number, or that is blank, gives no entry.
struct CatalogueList
{
    int lineCount = 0;
    QList<CatalogueEntry> entries;
};

// Reads the list from the downloaded bytes (read as FixUtf8Accents reads them).
CatalogueList ParseCatalogue(const QByteArray &bytes);

// The server's catalogue address and where it is downloaded to ("programok.txt" in
// the base folder; kept after the refresh).
QString CatalogueAddress();
QString CatalogueFileName();

// Creates programok when the database has not got it yet.
void EnsureCatalogueTable(QSqlDatabase db);

// Replaces the rows of programok by the list's entries, all or nothing, when the list
// has more than one line and at least one entry; otherwise (an error text, a broken
// download) the table stays as it was. Values are bound, text cut to its field's size.
// Returns whether the table was replaced; throws DbError, with the table unchanged.
bool StoreCatalogue(QSqlDatabase db, const CatalogueList &list);

// The refresh of the catalogue window: downloads the list and stores it. False with
// the download's error text when the download failed; a stored-list failure throws
// DbError.
bool RefreshCatalogue(QSqlDatabase db, QString &errorText);

// The "Rövid" column: the description when it has at most 67 characters, else its
// first 67 characters, trimmed, and "...".
QString ShortDescription(const QString &description);
// The "Ingyenes" column: "Igen" for the flag "I", else "Nem".
QString FreeText(const QString &flag);
// Whether an address from the catalogue may be handed to the desktop: only web
// pages (http, https), never a local file or program.
bool IsWebAddress(const QString &address);
