#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

// The newest announcement of the maker's web server, shown once at start-up.
struct NewsItem
{
    int number = 0;
    QString title;
    QString body;
};

// The news of a downloaded answer "number|title|body" (the body may span lines; the
// bytes are read as FixUtf8Accents reads them). Nothing when the number is empty, 0
// or not a whole positive number (an error page, a broken file).
std::optional<NewsItem> ParseNews(const QByteArray &bytes);

// The number of the last news the user asked not to see again (INI "frm_Hirfolyam",
// "Hir"; 0 when missing), and storing it.
int LastNewsSeen();
void StoreLastNewsSeen(int number);

// The server's addresses: the news newer than lastSeen, and a news item's page.
QString NewsAddress(int lastSeen);
QString NewsDetailsAddress(int number);
// Where the answer is downloaded to: "hirkov.txt" in the base folder.
QString NewsFileName();

// Downloads the news answer and reads it; nothing when the download fails or brings
// no news. Never throws.
std::optional<NewsItem> FetchNews();

// The news check of the start: FetchNews(), and the news window shown (not waited
// for) when there is news. A failure shows nothing.
void CheckNews(QWidget *parent);
