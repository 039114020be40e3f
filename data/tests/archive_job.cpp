// The restore (with the archive of the replaced database) and the archive as programs
// of their own, for the tests that end them at each commit boundary or run them with
// a file size limit that stands for a full disk:
//   archive_job restore DATABASE ZIP KEEP_ZIP
//   archive_job archive DATABASE ZIP
// DATABASE is an SQLite folder or a server database as TestBed::locationArgument names it.
// Exit code 0 when the job finished, 1 with the message on stderr when it failed.
#include "AppError.h"
#include "archive/Archive.h"
#include "restore/ArchiveRestore.h"
#include "TestBed.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        const DbLocation location = TestBed::LocationOfArgument(args.value(2));
        if (args.size() == 5 && args.at(1) == QLatin1String("restore"))
            RestoreDatabaseArchive(location, args.at(3), args.at(4));
        else if (args.size() == 4 && args.at(1) == QLatin1String("archive"))
            WriteDatabaseArchive(location, args.at(3));
        else
            return 2;
    } catch (const AppError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
