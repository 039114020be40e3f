/*
 * Mounts a size-limited tmpfs over a temporary folder and uses up its space with one filler file.
 * The constructor settles whether the mount worked, so isReady() comes before anything else;
 * filling and making room share just the filler's name and can alternate.
 */
#include "FullDisk.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const char FillerName[] = ".filler";

qint64 FreeBytes(const QString &folder)
{
    struct statvfs info;
    if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return 0;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

}  // namespace

FullDisk::FullDisk(qint64 sizeBytes)
{
    if (!m_dir.isValid()) {
        m_reason = QStringLiteral("no temporary folder");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData())
        != 0) {
        m_reason = QStringLiteral("cannot mount a tmpfs (%1); the full-disk cases need root")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

FullDisk::~FullDisk()
{
    // Runs before m_dir removes its folder. The detaching unmount succeeds even while a file there
    // is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void FullDisk::fill(qint64 leaveBytes)
{
    const QByteArray path = QFile::encodeName(filePath(QString::fromLatin1(FillerName)));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'x');
    // Free space is measured anew each round because tmpfs hands out whole pages: with 4096-byte
    // pages, 4096 free and leaveBytes 1000, writing 3096 bytes leaves 0.
    while (FreeBytes(folder()) > leaveBytes) {
        const qint64 wanted = qMin<qint64>(block.size(), FreeBytes(folder()) - leaveBytes);
        if (::write(fd, block.constData(), size_t(wanted)) <= 0)
            break;
    }
    ::close(fd);
}

void FullDisk::makeRoom()
{
    QFile::remove(filePath(QString::fromLatin1(FillerName)));
}

bool FullDisk::makeReadOnly()
{
    // A remount replaces the mount flags, so the first two are repeated.
    return m_mounted
           && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                      MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr)
                  == 0;
}
