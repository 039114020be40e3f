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
            // Bytes that decode to no character are left out, so a lookup yields -1 for them.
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
    AppendWindows1250(bytes, text, replaced);
    return bytes;
}

void AppendWindows1250(QByteArray &bytes, QStringView text, int *replaced)
{
    // One byte at most for each UTF-16 unit; the room left over is cut off at the end.
    const qsizetype start = bytes.size();
    bytes.resize(start + text.size());
    char *out = bytes.data() + start;
    const char16_t *unit = text.utf16();
    const char16_t *const end = unit + text.size();
    while (unit < end) {
        const char16_t u = *unit++;
        // The code page's lower half is ASCII.
        if (u < 0x80) {
            *out++ = char(u);
            continue;
        }
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && unit < end && QChar::isLowSurrogate(*unit))
            c = QChar::surrogateToUcs4(u, *unit++);
        const int b = Windows1250Byte(c);
        if (b < 0) {
            *out++ = '?';
            if (replaced)
                ++*replaced;
        } else {
            *out++ = char(b);
        }
    }
    bytes.resize(out - bytes.constData());
}
