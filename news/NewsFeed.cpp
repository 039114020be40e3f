/*
 * Asks the server for news newer than the number kept in the INI file and opens a window when an
 * answer can be read. CheckNews drives the path: FetchNews builds the address from LastNewsSeen,
 * downloads to a file and hands its bytes to ParseNews. Fetching does not move the stored number;
 * that takes a call to StoreLastNewsSeen.
 */
#include "NewsFeed.h"

#include "Download.h"
#include "Globals.h"
#include "Ini.h"
#include "TextUtils.h"
#include "Tfrm_Hirfolyam.h"

#include <QFile>

namespace {

const QString Section = QStringLiteral("frm_Hirfolyam");
const QString Key = QStringLiteral("Hir");
// The program's number at the maker's server.
constexpr int ProgramNumber = 22;

} // namespace

std::optional<NewsItem> ParseNews(const QByteArray &bytes)
{
    const QString text = FixUtf8Accents(bytes);
    const QString delimiter = QStringLiteral("|");
    const QString numberText = NthToken(delimiter, text, 1);
    bool isNumber = false;
    const int number = numberText.toInt(&isNumber, 10);
    // Text such as "12abc" fails the conversion as a whole, so an error page is not taken for
    // news.
    if (!isNumber || number <= 0)
        return std::nullopt;
    return NewsItem{number, NthToken(delimiter, text, 2), NthToken(delimiter, text, 3)};
}

int LastNewsSeen()
{
    return TextToInt(IniReadText(Section, Key, QStringLiteral("0")));
}

void StoreLastNewsSeen(int number)
{
    IniWriteText(Section, Key, QString::number(number));
}

QString NewsAddress(int lastSeen)
{
    // With lastSeen 41 the query ends in "prg=22&hir=41".
    return WebBaseAddress() + QStringLiteral("hirfolyam.php?prg=%1&hir=%2").arg(ProgramNumber).arg(lastSeen);
}

QString NewsDetailsAddress(int number)
{
    return WebBaseAddress() + QStringLiteral("hirek.php?hir=%1").arg(number);
}

QString NewsFileName()
{
    return G().BaseFolder + QStringLiteral("/hirkov.txt");
}

std::optional<NewsItem> FetchNews()
{
    const int lastSeen = LastNewsSeen();
    const QString fileName = NewsFileName();
    // Removing the previous answer first keeps an old file from being parsed as today's news.
    QFile::remove(fileName);
    if (!DownloadFile(NewsAddress(lastSeen), fileName))
        return std::nullopt;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ParseNews(file.readAll());
}

void CheckNews(QWidget *parent)
{
    const std::optional<NewsItem> news = FetchNews();
    if (!news)
        return;
    auto *window = new Tfrm_Hirfolyam(*news, parent);  // deletes itself when closed
    window->show();
}
