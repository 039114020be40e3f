#include "Ini.h"

#include "Globals.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

// A deliberately small INI reader and writer. Lines are kept exactly as they are in
// the file; only the one line of a written key is replaced or added. Section and key
// names are matched without regard to case, as Windows does. Lines beginning with
// ';' are comments.

namespace {

struct IniLines
{
    QStringList lines;          // without line ends
    QString lineEnd = QStringLiteral("\n");
};

IniLines readLines(const QString &fileName)
{
    IniLines ini;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return ini;
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.isEmpty())
        return ini;
    if (text.contains(QStringLiteral("\r\n")))
        ini.lineEnd = QStringLiteral("\r\n");
    const bool finalLineEnd = text.endsWith(QLatin1Char('\n'));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ini.lines = text.split(QLatin1Char('\n'));
    if (finalLineEnd)
        ini.lines.removeLast();
    return ini;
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
    const Location loc = locate(ini.lines, section, key);
    if (loc.keyLine < 0)
        return defaultValue;
    return valueOf(ini.lines.at(loc.keyLine));
}

bool IniWriteTextTo(const QString &fileName, const QString &section, const QString &key,
                    const QString &value)
{
    IniLines ini = readLines(fileName);
    // A line break inside a value would split it into two lines of the file.
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString keyLine = key + QLatin1Char('=') + oneLine;

    const Location loc = locate(ini.lines, section, key);
    if (loc.keyLine >= 0) {
        ini.lines[loc.keyLine] = keyLine;
    } else if (loc.sectionLine >= 0) {
        ini.lines.insert(loc.insertAt, keyLine);
    } else {
        ini.lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        ini.lines.append(keyLine);
    }

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString text = ini.lines.join(ini.lineEnd);
    text += ini.lineEnd;
    file.write(text.toUtf8());
    return file.commit();
}

QString IniReadText(const QString &section, const QString &key, const QString &defaultValue)
{
    return IniReadTextFrom(G().IniFileName, section, key, defaultValue);
}

void IniWriteText(const QString &section, const QString &key, const QString &value)
{
    IniWriteTextTo(G().IniFileName, section, key, value);
}

int IniReadInt(const QString &section, const QString &key, int defaultValue)
{
    int value = defaultValue;
    if (!parseInt(IniReadText(section, key, QString()), value))
        return defaultValue;
    return value;
}

void IniWriteInt(const QString &section, const QString &key, int value)
{
    IniWriteText(section, key, QString::number(value));
}

bool IniReadBool(const QString &section, const QString &key, bool defaultValue)
{
    return IniReadInt(section, key, defaultValue ? 1 : 0) != 0;
}

void IniWriteBool(const QString &section, const QString &key, bool value)
{
    IniWriteInt(section, key, value ? 1 : 0);
}
