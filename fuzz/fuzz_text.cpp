#include "Conversions.h"
#include "Dates.h"
#include "FuzzInput.h"
#include "NumberFormat.h"
#include "NumberValidator.h"
#include "TextUtils.h"

#include <QByteArrayView>

#include <cmath>
#include <cstring>
#include <limits>

// The routines that read text a user typed or a file brought. The first byte picks
// the routine (the characters '0' to '9', ':' and ';' pick 0 to 11), the rest is the
// text, read as UTF-8 (or the raw bytes, where the routine takes bytes):
//   '0' NthToken: a digit (n, '0'-based, so '/' gives -1), the delimiters up to the
//       first line break, then the text
//   '1' EscapeText, FlattenText, ReplaceChar     '2' JoinLines: separator line, text
//   '3' StripAccents, SafeFileName               '4' CutText: a length byte, the text
//   '5' CleanNumber, TextToInt, CountChar        '6' FixUtf8Accents over the bytes
//   '7' ParseDateText                            '8' an integer typed into a box
//   '9' a decimal number typed into a box        ':' a stored number (8 bytes) shown
//   ';' the null-safe conversions of a value (a type byte, then the value)

namespace {

enum Routine {
    Token,
    Escape,
    Join,
    Accents,
    Cut,
    Clean,
    Decode,
    Date,
    TypedInteger,
    TypedDecimal,
    StoredNumber,
    Convert,
    RoutineCount
};

QString Text(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

bool HasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// The text EscapeText wrote, read back.
QString Unescape(const QString &text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'\\' || i + 1 == text.size()) {
            result.append(text.at(i));
            continue;
        }
        const QChar next = text.at(++i);
        result.append(next == u'r' ? QChar(u'\r') : next == u'n' ? QChar(u'\n') : next);
    }
    return result;
}

void CheckToken(const uint8_t *data, size_t size)
{
    if (size < 1)
        return;
    const int n = int(data[0]) - '0';
    const QString rest = Text(data + 1, size - 1);
    const qsizetype lineBreak = rest.indexOf(u'\n');
    const QString delimiters = lineBreak < 0 ? QString() : rest.left(lineBreak);
    const QString text = lineBreak < 0 ? rest : rest.mid(lineBreak + 1);
    const QString token = NthToken(delimiters, text, n);
    FUZZ_REQUIRE(token == token.trimmed());
    for (const QChar c : token)
        FUZZ_REQUIRE(!delimiters.contains(c));
    if (n <= 0)
        FUZZ_REQUIRE(token.isEmpty());
    if (delimiters.isEmpty())
        FUZZ_REQUIRE(token == (n == 1 ? text.trimmed() : QString()));
    if (n >= 1 && delimiters.size() == 1)
        FUZZ_REQUIRE(token == text.section(delimiters.at(0), n - 1, n - 1).trimmed());
}

void CheckEscape(const QString &text)
{
    const QString escaped = EscapeText(text);
    FUZZ_REQUIRE(!HasLineBreak(escaped));
    FUZZ_REQUIRE(Unescape(escaped) == text);
    FUZZ_REQUIRE(!HasLineBreak(FlattenText(text)));
    FUZZ_REQUIRE(EscapeText(QVariant()).isEmpty() && FlattenText(QVariant()).isEmpty());
    if (!text.isEmpty()) {
        const QString replaced = ReplaceChar(text, text.at(0), u'x');
        FUZZ_REQUIRE(replaced.size() == text.size() && !replaced.contains(text.at(0)) == (text.at(0) != u'x'));
    }
}

void CheckJoin(const QString &input)
{
    const qsizetype lineBreak = input.indexOf(u'\n');
    const QString separator = lineBreak < 0 ? QStringLiteral(" ") : input.left(lineBreak);
    const QString text = lineBreak < 0 ? input : input.mid(lineBreak + 1);
    const QString joined = JoinLines(text, separator);
    if (!HasLineBreak(separator))
        FUZZ_REQUIRE(!HasLineBreak(joined));
    FUZZ_REQUIRE(joined.size() <= text.size() + separator.size() * (text.count(u'\n') + text.count(u'\r') + 1));
}

void CheckAccents(const QString &text)
{
    const QString plain = StripAccents(text);
    FUZZ_REQUIRE(plain.size() == text.size());
    const QString name = SafeFileName(text);
    FUZZ_REQUIRE(name.size() <= text.size());
    for (const QChar c : name) {
        FUZZ_REQUIRE(c.unicode() < 0x80);
        FUZZ_REQUIRE(!QStringLiteral(" !\"#%&'*+/:?@\\").contains(c));
    }
}

void CheckCut(const uint8_t *data, size_t size)
{
    if (size < 1)
        return;
    const int maxLength = int(int8_t(data[0]));
    const QString text = Text(data + 1, size - 1);
    const QString cut = CutText(text, maxLength);
    FUZZ_REQUIRE(text.startsWith(cut));
    FUZZ_REQUIRE(cut.size() <= qMax(maxLength, 0));
    if (text.size() <= maxLength)
        FUZZ_REQUIRE(cut == text);
    // A surrogate pair stays whole.
    if (!cut.isEmpty() && cut.size() < text.size())
        FUZZ_REQUIRE(!cut.back().isHighSurrogate() || !text.at(cut.size()).isLowSurrogate());
}

void CheckClean(const QString &text)
{
    const QString clean = CleanNumber(text);
    int separators = 0;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        const QChar c = clean.at(i);
        FUZZ_REQUIRE((c >= u'0' && c <= u'9') || c == u',' || c == u'.' || (c == u'-' && i == 0));
        separators += c == u',' || c == u'.' ? 1 : 0;
    }
    FUZZ_REQUIRE(separators <= 1);
    // A number is read only from a clean text without a decimal separator.
    if (TextToInt(text) != 0)
        FUZZ_REQUIRE(separators == 0);
    if (!text.isEmpty())
        FUZZ_REQUIRE(CountChar(text.at(0), text) >= 1);
}

void CheckDecode(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = FixUtf8Accents(bytes);
    if (!QByteArrayView(bytes).isValidUtf8())
        return;
    // Read from UTF-8 the text is final: without the dropped symbols, and reading it
    // again changes nothing.
    for (const QChar c : text)
        FUZZ_REQUIRE(c.unicode() != 0x00AE && (c.unicode() < 0x2100 || c.unicode() > 0x214F));
    FUZZ_REQUIRE(FixUtf8Accents(text.toUtf8()) == text);
}

void CheckDate(const QString &text)
{
    const QDate date = ParseDateText(text);
    if (!date.isValid())
        return;
    FUZZ_REQUIRE(date.year() >= 0 && date.year() <= 9999);
    FUZZ_REQUIRE(ParseDateText(FormatDate(date)) == date);
    FUZZ_REQUIRE(ParseDateText(date.toString(QStringLiteral("yyyy. MM. dd."))) == date);
    FUZZ_REQUIRE(DateWeek(date) >= 1 && DateWeek(date) <= 53);
    const QDate later = AddMonths(date, 1);
    FUZZ_REQUIRE(!later.isValid() || (later > date && later.day() <= date.day()));
}

// A number the box took is shown again as a text the box takes, of the same value.
void CheckTypedInteger(const QString &text)
{
    const QVariant value = ParseNumber(text, true);
    if (!value.isValid()) {
        FUZZ_REQUIRE(NumberValidator::Check(text, true) != QValidator::Acceptable);
        return;
    }
    if (value.isNull())
        return;
    FUZZ_REQUIRE(value.typeId() == QMetaType::Int);
    for (const QString &shown : {FormatMasked(value, QString::fromLatin1(IntegerMask)),
                                 FormatEditNumber(value, QString::fromLatin1(IntegerMask), true),
                                 FormatPlainNumber(value, true)}) {
        FUZZ_REQUIRE(ParseNumber(shown, true) == value);
        FUZZ_REQUIRE(NumberValidator::Check(shown, true) == QValidator::Acceptable);
    }
}

bool SameNumber(double a, double b)
{
    // What is shown keeps 15 significant digits.
    return a == b || std::fabs(a - b) <= 1e-14 * std::fmax(std::fabs(a), std::fabs(b));
}

void CheckShownDecimal(double number)
{
    for (const char *mask : {DecimalMask, IntegerMask, ""}) {
        const QString shown = FormatEditNumber(number, QString::fromLatin1(mask), false);
        const QVariant again = ParseNumber(shown, false);
        FUZZ_REQUIRE(again.isValid() && !again.isNull());
        FUZZ_REQUIRE(SameNumber(again.toDouble(), number));
        FUZZ_REQUIRE(NumberValidator::Check(shown, false) == QValidator::Acceptable);
    }
}

void CheckTypedDecimal(const QString &text)
{
    const QVariant value = ParseNumber(text, false);
    if (!value.isValid()) {
        FUZZ_REQUIRE(NumberValidator::Check(text, false) != QValidator::Acceptable);
        return;
    }
    if (value.isNull())
        return;
    FUZZ_REQUIRE(value.typeId() == QMetaType::Double && std::isfinite(value.toDouble()));
    CheckShownDecimal(value.toDouble());
}

// A stored number as a display mask shows it: the mask's decimals, rounded.
void CheckStoredNumber(const uint8_t *data, size_t size)
{
    double number = 0;
    if (size < sizeof number)
        return;
    std::memcpy(&number, data, sizeof number);
    const QString shown = FormatMasked(number, QString::fromLatin1(DecimalMask));
    if (!std::isfinite(number)) {
        FUZZ_REQUIRE(shown.isEmpty());
        return;
    }
    const QVariant again = ParseNumber(shown, false);
    FUZZ_REQUIRE(again.isValid() && !again.isNull());
    FUZZ_REQUIRE(std::fabs(again.toDouble() - number) <= 0.005 + 1e-14 * std::fabs(number));
    CheckShownDecimal(number);
}

void CheckConvert(const uint8_t *data, size_t size)
{
    if (size < 1)
        return;
    const uint8_t type = data[0] % 5;
    ++data;
    --size;
    QVariant value;
    qint64 raw = 0;
    std::memcpy(&raw, data, qMin(size, sizeof raw));
    switch (type) {
    case 0:
        value = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
        break;
    case 1:
        value = raw;
        break;
    case 2:
        value = quint64(raw);
        break;
    case 3: {
        double d = 0;
        std::memcpy(&d, &raw, sizeof d);
        value = d;
        break;
    }
    default:
        value = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
        break;
    }
    const int asInt = NullToInt(value, -7);
    const qint64 asInt64 = NullToInt64(value, -7);
    // An int is an int64 too; a value beyond the int range gives the default, never a
    // wrapped number.
    if (asInt != -7)
        FUZZ_REQUIRE(asInt64 == asInt);
    if (asInt64 != -7 && (asInt64 < std::numeric_limits<int>::min() || asInt64 > std::numeric_limits<int>::max()))
        FUZZ_REQUIRE(asInt == -7);
    (void)NullToFloat(value, 0.5);
    (void)NullToStr(value, QStringLiteral("x"));
    FUZZ_REQUIRE(!NullToIntText(value).isEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int routine = data[0] % RoutineCount;
    ++data;
    --size;
    switch (routine) {
    case Token:
        CheckToken(data, size);
        break;
    case Escape:
        CheckEscape(Text(data, size));
        break;
    case Join:
        CheckJoin(Text(data, size));
        break;
    case Accents:
        CheckAccents(Text(data, size));
        break;
    case Cut:
        CheckCut(data, size);
        break;
    case Clean:
        CheckClean(Text(data, size));
        break;
    case Decode:
        CheckDecode(data, size);
        break;
    case Date:
        CheckDate(Text(data, size));
        break;
    case TypedInteger:
        CheckTypedInteger(Text(data, size));
        break;
    case TypedDecimal:
        CheckTypedDecimal(Text(data, size));
        break;
    case StoredNumber:
        CheckStoredNumber(data, size);
        break;
    default:
        CheckConvert(data, size);
        break;
    }
    return 0;
}
