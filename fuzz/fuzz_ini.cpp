#include "FuzzInput.h"
#include "Globals.h"
#include "Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// The INI reader and writer over a fuzzed file. The input (see FuzzInput.h) is the
// file and a second part of three lines read as UTF-8: section, key and the value to
// write. The file is read through the program's own functions, the value written and
// read back.

namespace {

QString FileName()
{
    // In memory where the system has such a folder: the writer syncs every file it
    // saves, which on a disk would make each run wait.
    static QTemporaryDir folder(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                    ? QStringLiteral("/dev/shm/flottix-fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/flottix-fuzz-XXXXXX"));
    static const QString name = [] {
        FUZZ_REQUIRE(folder.isValid());
        G().IniFileName = folder.filePath(QStringLiteral("Flottix.ini"));
        return G().IniFileName;
    }();
    return name;
}

QByteArray Contents()
{
    QFile file(FileName());
    FUZZ_REQUIRE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A name the program could ask for: no line break, no bracket and no '=' or leading
// ';' that would make it another kind of line, no blanks around it.
bool IsPlainName(const QString &name)
{
    return !name.isEmpty() && name == name.trimmed() && !name.startsWith(u';') && !name.contains(u'[')
           && !name.contains(u']') && !name.contains(u'=') && !name.contains(u'\r') && !name.contains(u'\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzFiles input = SplitFuzzInput(data, size);
    const QStringList request = QString::fromUtf8(input.second).split(u'\n');
    const QString section = request.value(0);
    const QString key = request.value(1);
    const QString value = request.mid(2).join(u'\n');

    const QString fileName = FileName();
    {
        QFile file(fileName);
        FUZZ_REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_REQUIRE(file.write(input.first) == input.first.size());
    }

    const QString absent = QStringLiteral("\x01");
    const QString read = IniReadTextFrom(fileName, section, key, absent);
    FUZZ_REQUIRE(read == absent || read == read.trimmed());
    // The same value as a number (the program's file, which is this one).
    const int number = IniReadInt(section, key, 7);
    if (read == absent)
        FUZZ_REQUIRE(number == 7);

    // Writing the value a key has leaves the file as it was, byte for byte (a carriage
    // return inside a line is no value a key is written with: it becomes a blank).
    if (read != absent && !read.contains(u'\r')) {
        FUZZ_REQUIRE(IniWriteTextTo(fileName, section, key, read));
        FUZZ_REQUIRE(Contents() == input.first);
    }

    // A written value reads back, on one line.
    FUZZ_REQUIRE(IniWriteTextTo(fileName, section, key, value));
    if (IsPlainName(section) && IsPlainName(key)) {
        QString oneLine = value;
        oneLine.replace(u'\r', u' ').replace(u'\n', u' ');
        FUZZ_REQUIRE(IniReadTextFrom(fileName, section, key, absent) == oneLine.trimmed());
        // Written again, nothing changes.
        const QByteArray written = Contents();
        FUZZ_REQUIRE(IniWriteTextTo(fileName, section, key, value));
        FUZZ_REQUIRE(Contents() == written);
    }
    return 0;
}
