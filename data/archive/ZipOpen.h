#pragma once

#include <QString>

#include <zip.h>

// Opens an archive with libzip (flags as zip_open takes them); null, with libzip's
// message in message, when it cannot.
zip_t *OpenZipArchive(const QString &path, int flags, QString &message);
