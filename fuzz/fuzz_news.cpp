/*
 * Feeds fuzzed bytes to the news and catalogue parsers and stops the run when a parsed result
 * breaks a property. The entry point chooses one of two checks, and each passes over input that
 * yields nothing.
 */
#include "FuzzInput.h"
#include "NewsFeed.h"
#include "ProgramCatalogue.h"

// The downloaded answers of the maker's server: the first byte picks the reader ('0'
// the news, '1' the catalogue list), the rest is the downloaded bytes.

namespace {

bool HasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

void CheckNews(const QByteArray &bytes)
{
    const std::optional<NewsItem> news = ParseNews(bytes);
    if (!news)
        return;
    FUZZ_REQUIRE(news->number > 0);
    FUZZ_REQUIRE(!news->title.contains(u'|') && !news->body.contains(u'|'));
    FUZZ_REQUIRE(news->title == news->title.trimmed() && news->body == news->body.trimmed());
}

void CheckCatalogue(const QByteArray &bytes)
{
    const CatalogueList list = ParseCatalogue(bytes);
    FUZZ_REQUIRE(list.entries.size() <= list.lineCount);
    // Every '\r' and '\n' counts as a break, so "a\r\nb" allows three lines although it has two;
    // empty input allows one.
    FUZZ_REQUIRE(list.lineCount <= bytes.count('\n') + bytes.count('\r') + 1);
    for (const CatalogueEntry &entry : list.entries) {
        for (const QString *field : {&entry.name, &entry.link, &entry.downloadLink, &entry.category,
                                     &entry.free, &entry.description}) {
            FUZZ_REQUIRE(!field->contains(u'|') && !HasLineBreak(*field));
            FUZZ_REQUIRE(*field == field->trimmed());
        }
        const QString shown = ShortDescription(entry.description);
        FUZZ_REQUIRE(shown.size() <= 70);
        (void)FreeText(entry.free);
        // Only a web page is handed to the desktop.
        if (IsWebAddress(entry.link))
            FUZZ_REQUIRE(entry.link.trimmed().startsWith(QStringLiteral("http"), Qt::CaseInsensitive));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The array only points into the fuzzer's buffer without copying it, which holds because the
    // checks finish before this function returns.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    // Parity decides, so any first byte reaches a parser: '0' is 48 and even, '1' is 49 and odd.
    if (data[0] % 2 == 0)
        CheckNews(bytes);
    else
        CheckCatalogue(bytes);
    return 0;
}
