#include "Windows1250.h"

#include <QHash>
#include <QStringDecoder>

namespace {

// Every byte of the code page decoded once, turned round into character -> byte.
const QHash<char32_t, uchar> &ByteOfChar()
{
    static const QHash<char32_t, uchar> table = [] {
        QHash<char32_t, uchar> result;
        QStringDecoder decoder("windows-1250");
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString decoded = decoder.decode(QByteArrayView(&byte, 1));
            if (decoded.size() == 1 && decoded.at(0) != QChar::ReplacementCharacter)
                result.insert(decoded.at(0).unicode(), uchar(b));
        }
        return result;
    }();
    return table;
}

}  // namespace

int Windows1250Byte(char32_t c)
{
    const auto found = ByteOfChar().constFind(c);
    return found == ByteOfChar().constEnd() ? -1 : int(*found);
}

QByteArray ToWindows1250(const QString &text, int *replaced)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text.at(i).unicode();
        // The code page's lower half is ASCII.
        if (unit < 0x80) {
            bytes.append(char(unit));
            continue;
        }
        char32_t c = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < size && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(unit, text.at(++i).unicode());
        const int b = Windows1250Byte(c);
        if (b < 0) {
            bytes.append('?');
            if (replaced)
                ++*replaced;
        } else {
            bytes.append(char(b));
        }
    }
    return bytes;
}
