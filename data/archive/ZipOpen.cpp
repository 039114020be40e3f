/*
 * Opens an archive through libzip and turns a failed call's bare error code into readable text; on
 * success message keeps its old value.
 */
#include "archive/ZipOpen.h"

#include <QFile>

zip_t *OpenZipArchive(const QString &path, int flags, QString &message)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), flags, &error);
    if (!archive) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, error);
        message = QString::fromLocal8Bit(zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
    }
    return archive;
}
