/*
 * Packs files into one archive through a libzip handle that stays open from the constructor to the
 * end of finish(). addFile() only registers sources and their compression; the reading and packing
 * happen when finish() closes the handle. A handle still set at destruction is discarded, and a
 * null one means the archive was written or never opened.
 */
#include "archive/ZipWriter.h"

#include "AppError.h"
#include "archive/ZipOpen.h"

#include <QDir>
#include <QFile>

#include <zip.h>

namespace {

// libzip's progress callback; nothing may be thrown back through the library.
void ReportProgress(zip_t *, double done, void *state)
{
    try {
        (*static_cast<const std::function<void(double)> *>(state))(done);
    } catch (...) {
    }
}

}  // namespace

ZipWriter::ZipWriter(const QString &zipPath)
    : m_path(zipPath)
{
    QString message;
    m_archive = OpenZipArchive(zipPath, ZIP_CREATE | ZIP_TRUNCATE, message);
    // The throw leaves the constructor, so the destructor does not run; with no handle there is
    // nothing to discard either.
    if (!m_archive)
        fail(message);
}

ZipWriter::~ZipWriter()
{
    // Not finished: nothing is written and the earlier file stays.
    if (m_archive)
        zip_discard(m_archive);
}

void ZipWriter::addFile(const QString &sourcePath, const QString &entryName)
{
    if (!QFile::exists(sourcePath))
        throw AppError(QDir::toNativeSeparators(sourcePath) + QStringLiteral(": a fájl nem található"));
    // The whole file: from offset 0, length -1 (to its end).
    zip_source_t *source = zip_source_file(m_archive, QFile::encodeName(sourcePath).constData(), 0, -1);
    if (!source)
        fail(QString::fromLocal8Bit(zip_strerror(m_archive)));
    // Overwrite means that a second file under the same entryName replaces the first. On success
    // the archive owns source.
    const zip_int64_t index = zip_file_add(m_archive, entryName.toUtf8().constData(), source,
                                           ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    // A refused source still belongs to the caller and must be freed here.
    if (index < 0) {
        zip_source_free(source);
        fail(QString::fromLocal8Bit(zip_strerror(m_archive)));
    }
    // Level 1 is the fastest deflate.
    if (zip_set_file_compression(m_archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) < 0)
        fail(QString::fromLocal8Bit(zip_strerror(m_archive)));
}

void ZipWriter::finish(const std::function<void(double)> &progress)
{
    // Reported in steps of 1 %.
    if (progress)
        zip_register_progress_callback_with_state(m_archive, 0.01, ReportProgress, nullptr,
                                                  const_cast<std::function<void(double)> *>(&progress));
    if (zip_close(m_archive) < 0) {
        // A failed close keeps the handle valid, so the message can still be read from it.
        const QString message = QString::fromLocal8Bit(zip_strerror(m_archive));
        // The callback state points at the caller's progress, which may be gone when the
        // destructor discards the handle.
        zip_register_progress_callback_with_state(m_archive, 0, nullptr, nullptr, nullptr);
        fail(message);
    }
    // A successful close has freed the handle; null keeps the destructor off it.
    m_archive = nullptr;
}

void ZipWriter::fail(const QString &what) const
{
    throw AppError(QDir::toNativeSeparators(m_path) + QStringLiteral(": ") + what);
}
