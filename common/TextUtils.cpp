/*
 * Stateless text helpers: they pick tokens, escape line breaks, and turn typed or downloaded text
 * into forms fit for file names, numbers, fields and storage. SafeFileName builds on StripAccents
 * and TextToInt on CleanNumber, so a change to either base also changes what its user returns. The
 * routines that take a QVariant test it for null first and then return a null text.
 */
#include "TextUtils.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

QString NthToken(const QString &delimiters, const QString &text, int n)
{
    if (n <= 0)
        return QString();
    QString token;
    int counter = 1;
    // With delimiters ",;" and n = 2, "a,b;c" gives "b": the comma raises counter to 2, b is kept,
    // the semicolon raises it to 3 and ends the scan. An n beyond the last token leaves the result
    // empty.
    for (const QChar c : text) {
        if (delimiters.contains(c))
            ++counter;
        else if (counter == n)
            token.append(c);
        if (counter > n)
            break;
    }
    return token.trimmed();
}

QString ReplaceChar(const QVariant &value, QChar oldChar, QChar newChar)
{
    if (value.isNull())
        return QString();
    return value.toString().replace(oldChar, newChar);
}

QString EscapeText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    QString text = value.toString();
    // Backslashes go first: doubled later, the ones written here for CR and LF would be doubled
    // too.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}

QString FlattenText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    QString text = value.toString();
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // CR LF becomes a single \n, because the CR supplies it and the LF is dropped afterwards.
    text.replace(QLatin1Char('\r'), QStringLiteral("\\n"));
    text.remove(QLatin1Char('\n'));
    return text;
}

QString JoinLines(const QString &text, const QString &separator)
{
    // Lines end at CR LF, LF or CR; a line break at the very end starts no new line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // CR LF is the first alternative of the pattern, so the pair counts as one break and leaves no
    // empty line between.
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString result;
    for (const QString &line : lines)
        result += line + separator;
    result.chop(1);
    return result;
}

QString StripAccents(const QString &text)
{
    // The two strings are paired by position, so they must keep the same length and order.
    static const QString accented = QStringLiteral("ÁÉÍÓŐÖÚŰÜáéíóőöúűü");
    static const QString plain = QStringLiteral("AEIOOOUUUaeiooouuu");
    QString result = text;
    for (QChar &c : result) {
        const qsizetype i = accented.indexOf(c);
        if (i >= 0)
            c = plain.at(i);
    }
    return result;
}

QString SafeFileName(const QString &text)
{
    static const QString toHyphen = QStringLiteral(" !\"#%&'*+/:?@\\");
    const QString stripped = StripAccents(text);
    QString result;
    result.reserve(stripped.size());
    for (qsizetype i = 0; i < stripped.size(); ++i) {
        const QChar c = stripped.at(i);
        if (toHyphen.contains(c)) {
            result.append(QLatin1Char('-'));
        } else if (c.unicode() >= 0x80) {
            // One underscore per character, also for one outside the basic plane.
            if (c.isHighSurrogate() && i + 1 < stripped.size() && stripped.at(i + 1).isLowSurrogate())
                ++i;
            result.append(QLatin1Char('_'));
        } else {
            result.append(c);
        }
    }
    return result;
}

QString CleanNumber(const QString &text)
{
    QString kept;
    for (const QChar c : text.trimmed()) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',')
            || c == QLatin1Char('-') || c == QLatin1Char('.'))
            kept.append(c);
    }
    // A minus counts only as the first kept character: "Ft -5" gives "-5", but "12-3" gives "123".
    // Later separators vanish, so "1.234,5" gives "1.2345".
    QString result;
    bool separatorSeen = false;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QChar c = kept.at(i);
        if (c == QLatin1Char('-')) {
            if (i == 0)
                result.append(c);
        } else if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (!separatorSeen)
                result.append(c);
            separatorSeen = true;
        } else {
            result.append(c);
        }
    }
    if (result == QLatin1String(".") || result == QLatin1String(",") || result == QLatin1String("-"))
        return QString();
    return result;
}

int TextToInt(const QString &text)
{
    bool ok = false;
    // A kept comma or point makes toInt fail, so "12,5" gives 0 and not 12.
    const int value = CleanNumber(text).trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

int CountChar(QChar c, const QString &text)
{
    return static_cast<int>(text.count(c));
}

QString CutText(const QString &text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    if (maxLength <= 0)
        return QString();
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    // The cut starts at maxLength and moves back when that falls inside a character: for e plus a
    // combining acute and maxLength 1 it moves to 0 and the result is empty.
    characters.setPosition(maxLength);
    if (!characters.isAtBoundary())
        characters.toPreviousBoundary();
    return text.left(qMax<qsizetype>(characters.position(), 0));
}

QString FixUtf8Accents(const QByteArray &bytes)
{
    // Stateless makes a sequence broken off at the end of the bytes an error instead of a
    // remainder awaiting more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        QString kept;
        kept.reserve(text.size());
        // Filtering comes before normalising, which would turn some of these symbols into ordinary
        // letters: U+212B would become Å and stay.
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == 0x00AE || (u >= 0x2100 && u <= 0x214F))
                continue;
            kept.append(c);
        }
        return kept.normalized(QString::NormalizationForm_C);
    }
    // Not UTF-8: an older file in the Central European code page.
    QStringDecoder cp1250("windows-1250");
    if (cp1250.isValid())
        return cp1250.decode(bytes);
    return QString::fromLatin1(bytes);
}

QString StorableText(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Complete pairs are taken first, since the test below would drop both of their halves.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept.append(c).append(text.at(++i));
            continue;
        }
        if (c.isSurrogate() || c.isNull())
            continue;
        kept.append(c);
    }
    return kept;
}
