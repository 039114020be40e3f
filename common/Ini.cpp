#include "Ini.h"

#include "FileError.h"
#include "Globals.h"
#include "SafeFile.h"

#include <QByteArrayView>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

// A deliberately small INI reader and writer. Every line the program does not change
// is written back byte for byte as it was read; only the one line of a written key
// is replaced or added. A file that is not valid UTF-8 is read as Windows-1250, the
// code page Windows programs write such files in, and a changed line is written in
// the file's own encoding (a file turns to UTF-8 only when a new value holds a
// character Windows-1250 has not got). Section and key names are matched without
// regard to case, as Windows does. Lines beginning with ';' are comments.

namespace {

const char *const Cp1250 = "windows-1250";

struct IniLine
{
    QString text;      // without its line end
    QByteArray bytes;  // as in the file, without the line end; null for a changed line
    QByteArray end;    // the line end as in the file ("\n", "\r\n" or none at the end)
};

struct IniLines
{
    QList<IniLine> lines;
    QByteArray bom;                    // a UTF-8 byte order mark the file began with
    QByteArray lineEnd = "\n";         // for added lines: "\r\n" when the file uses it
    bool windows1250 = false;

    QStringList texts() const
    {
        QStringList result;
        for (const IniLine &line : lines)
            result.append(line.text);
        return result;
    }
};

// A line as it stands: a byte order mark that begins a line (the file's own is taken
// off before) is a character of that line, as it was written.
QString decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

// Windows-1250 text through a decoder the caller keeps: opening one costs far more
// than decoding a line, so a file's lines share one.
QString decode1250(const QByteArray &bytes, QStringDecoder &decoder)
{
    return decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
}

QString decode1250(const QByteArray &bytes)
{
    QStringDecoder decoder(Cp1250);
    return decode1250(bytes, decoder);
}

// The text in Windows-1250; false when a character has no place in that code page.
bool encode1250(const QString &text, QByteArray &bytes)
{
    QStringEncoder encoder(Cp1250);
    if (!encoder.isValid())
        return false;
    bytes = encoder.encode(text);
    return !encoder.hasError() && decode1250(bytes) == text;
}

IniLines readLines(const QString &fileName)
{
    IniLines ini;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return ini;
    QByteArray data = file.readAll();
    if (data.startsWith("\xEF\xBB\xBF")) {
        ini.bom = data.left(3);
        data.remove(0, 3);
    }
    if (data.isEmpty())
        return ini;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString whole = utf8.decode(data);  // decoding happens on conversion to QString
    Q_UNUSED(whole);
    ini.windows1250 = utf8.hasError();
    if (data.contains("\r\n"))
        ini.lineEnd = "\r\n";
    QStringDecoder cp1250(Cp1250, QStringDecoder::Flag::Stateless);
    qsizetype from = 0;
    while (from < data.size()) {
        const qsizetype newline = data.indexOf('\n', from);
        const qsizetype next = newline < 0 ? data.size() : newline + 1;
        QByteArray bytes = data.mid(from, next - from);
        QByteArray end;
        if (bytes.endsWith("\r\n"))
            end = "\r\n";
        else if (bytes.endsWith('\n'))
            end = "\n";
        bytes.chop(end.size());
        ini.lines.append({ini.windows1250 ? decode1250(bytes, cp1250) : decodeUtf8(bytes), bytes, end});
        from = next;
    }
    return ini;
}

// Writes the file: unchanged lines as read, the others encoded in the file's encoding.
// A failure leaves the file as it was and puts its message into error.
bool writeLines(const QString &fileName, IniLines &ini, QString *error)
{
    if (ini.windows1250) {
        // A value Windows-1250 cannot hold turns the whole file to UTF-8, so that no
        // character is lost; each line keeps its text.
        for (const IniLine &line : std::as_const(ini.lines)) {
            QByteArray unused;
            if (line.bytes.isNull() && !encode1250(line.text, unused)) {
                ini.windows1250 = false;
                for (IniLine &other : ini.lines)
                    other.bytes = QByteArray();
                break;
            }
        }
    }
    const auto compose = [&ini] {
        QByteArray data = ini.bom;
        for (qsizetype i = 0; i < ini.lines.size(); ++i) {
            const IniLine &line = ini.lines.at(i);
            QByteArray bytes = line.bytes;
            if (bytes.isNull() && (!ini.windows1250 || !encode1250(line.text, bytes)))
                bytes = line.text.toUtf8();
            data += bytes;
            // Every line but a last one that had none ends as it did; a new one with
            // the file's line end.
            data += line.end.isEmpty() && i + 1 < ini.lines.size() ? ini.lineEnd : line.end;
        }
        return data;
    };
    QByteArray data = compose();
    // When the changed lines held the file's only bytes outside ASCII, their
    // Windows-1250 bytes may happen to be valid UTF-8 ("KŐ”"), and the file would be
    // read back as UTF-8, other text than was written: it turns to UTF-8 then.
    if (ini.windows1250) {
        const QByteArray body = data.mid(ini.bom.size());
        if (QByteArrayView(body).isValidUtf8() && QString::fromUtf8(body) != decode1250(body)) {
            ini.windows1250 = false;
            for (IniLine &line : ini.lines)
                line.bytes = QByteArray();
            data = compose();
        }
    }
    try {
        SafeFile::WriteWhole(fileName, data);
    } catch (const FileError &failure) {
        if (error)
            *error = failure.message();
        return false;
    }
    return true;
}

// The name of a "[Section]" line, or a null string when the line is no header.
QString sectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return QString();
    return t.mid(1, close - 1).trimmed();
}

bool isComment(const QString &line)
{
    return line.trimmed().startsWith(QLatin1Char(';'));
}

// The key of a "key=value" line, or a null string.
QString keyOf(const QString &line)
{
    if (isComment(line))
        return QString();
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return QString();
    return line.left(eq).trimmed();
}

QString valueOf(const QString &line)
{
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct Location
{
    qsizetype sectionLine = -1;  // header of the first section with the name
    qsizetype insertAt = -1;     // after the last non-blank line of that section
    qsizetype keyLine = -1;      // the key's line inside that section
};

Location locate(const QStringList &lines, const QString &section, const QString &key)
{
    Location loc;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QString header = sectionOf(line);
        if (!header.isNull()) {
            if (inSection)
                break;  // only the first section of that name counts
            inSection = sameName(header, section);
            if (inSection) {
                loc.sectionLine = i;
                loc.insertAt = i + 1;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!line.trimmed().isEmpty())
            loc.insertAt = i + 1;
        const QString k = keyOf(line);
        if (!k.isNull() && sameName(k, key)) {
            loc.keyLine = i;
            break;
        }
    }
    return loc;
}

bool parseInt(const QString &text, int &value)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const uint u = t.mid(2).toUInt(&ok, 16);
        if (ok)
            value = static_cast<int>(u);
        return ok;
    }
    const int v = t.toInt(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

} // namespace

QString IniReadTextFrom(const QString &fileName, const QString &section, const QString &key,
                        const QString &defaultValue)
{
    const IniLines ini = readLines(fileName);
    const QStringList texts = ini.texts();
    const Location loc = locate(texts, section, key);
    if (loc.keyLine < 0)
        return defaultValue;
    return valueOf(texts.at(loc.keyLine));
}

bool IniWriteTextTo(const QString &fileName, const QString &section, const QString &key, const QString &value,
                    QString *error)
{
    IniLines ini = readLines(fileName);
    // A line break inside a value would split it into two lines of the file.
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString keyLine = key + QLatin1Char('=') + oneLine;

    const Location loc = locate(ini.texts(), section, key);
    if (loc.keyLine >= 0) {
        IniLine &line = ini.lines[loc.keyLine];
        if (valueOf(line.text) == oneLine.trimmed())
            return true;  // the same value: the line, and the file, stay as they are
        line.text = keyLine;  // keeps its own line end
        line.bytes = QByteArray();
    } else if (loc.sectionLine >= 0) {
        ini.lines.insert(loc.insertAt, {keyLine, QByteArray(), ini.lineEnd});
    } else {
        ini.lines.append({QLatin1Char('[') + section + QLatin1Char(']'), QByteArray(), ini.lineEnd});
        ini.lines.append({keyLine, QByteArray(), ini.lineEnd});
    }
    return writeLines(fileName, ini, error);
}

QString IniReadText(const QString &section, const QString &key, const QString &defaultValue)
{
    return IniReadTextFrom(G().IniFileName, section, key, defaultValue);
}

bool IniWriteText(const QString &section, const QString &key, const QString &value, QString *error)
{
    return IniWriteTextTo(G().IniFileName, section, key, value, error);
}

int IniReadInt(const QString &section, const QString &key, int defaultValue)
{
    int value = defaultValue;
    if (!parseInt(IniReadText(section, key, QString()), value))
        return defaultValue;
    return value;
}

bool IniWriteInt(const QString &section, const QString &key, int value, QString *error)
{
    return IniWriteText(section, key, QString::number(value), error);
}

bool IniReadBool(const QString &section, const QString &key, bool defaultValue)
{
    return IniReadInt(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniWriteBool(const QString &section, const QString &key, bool value, QString *error)
{
    return IniWriteInt(section, key, value ? 1 : 0, error);
}

QString WebBaseAddress()
{
    QString base = IniReadText(QStringLiteral("Web"), QStringLiteral("Cim"),
                               QStringLiteral("https://flottix.example/"));
    if (!base.endsWith('/'))
        base += '/';
    return base;
}
