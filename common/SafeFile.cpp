#include "SafeFile.h"

#include "FileError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many random names are tried before the temporary file counts as not creatable.
constexpr int NameAttempts = 20;

// How long a temporary file stays unchanged at most while its write is under way: a
// writer changes it as it goes, and libxlsxwriter, which fills it only at its end, makes
// a workbook in far less. One unchanged for longer is a killed write's.
constexpr qint64 LeftoverSeconds = 3600;

// The random part of a temporary name: a 32-bit number in base 36.
QString RandomPart()
{
    return QString::number(QRandomGenerator::global()->generate(), 36);
}

// Removes what killed writes of target left beside it: files of this class's name for
// target (".<name>.<random>.tmp"), plain files of this user, unchanged for
// LeftoverSeconds. Never the target, never a link or folder, nobody else's.
void RemoveLeftovers(const QFileInfo &target)
{
    const QRegularExpression ours(QStringLiteral("^\\.") + QRegularExpression::escape(target.fileName())
                                  + QStringLiteral("\\.[0-9a-z]{1,7}\\.tmp$"));
    const QDir folder = target.absoluteDir();
    const qint64 before = QDateTime::currentSecsSinceEpoch() - LeftoverSeconds;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!ours.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        struct stat info;
        if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid()
            && info.st_mtime < before)
            ::unlink(path.constData());
    }
}

// Syncs a folder, so that a rename inside it is on disk; file systems that cannot sync
// a folder say so with an error that changes nothing here.
void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The file mode of Qt's permissions for the owner, the group and others.
mode_t Mode(QFileDevice::Permissions permissions)
{
    const struct
    {
        QFileDevice::Permission permission;
        mode_t bit;
    } bits[] = {{QFileDevice::ReadOwner, S_IRUSR},  {QFileDevice::WriteOwner, S_IWUSR},
                {QFileDevice::ExeOwner, S_IXUSR},   {QFileDevice::ReadGroup, S_IRGRP},
                {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
                {QFileDevice::ReadOther, S_IROTH},  {QFileDevice::WriteOther, S_IWOTH},
                {QFileDevice::ExeOther, S_IXOTH}};
    mode_t mode = 0;
    for (const auto &entry : bits) {
        if (permissions.testFlag(entry.permission))
            mode |= entry.bit;
    }
    return mode;
}

}  // namespace

SafeFile::SafeFile(const QString &fileName)
{
    const QFileInfo target(fileName);
    m_fileName = target.isSymLink() && target.exists() ? target.canonicalFilePath()
                                                       : target.absoluteFilePath();
    const QByteArray targetPath = QFile::encodeName(m_fileName);
    if (QFileInfo(m_fileName).isDir())
        throw FileError(Message(m_fileName, EISDIR), EISDIR);
    // A file the user may not write stays as it is, although its folder would let the
    // rename replace it.
    if (QFileInfo::exists(m_fileName) && ::access(targetPath.constData(), W_OK) != 0) {
        const int error = errno;
        throw FileError(Message(m_fileName, error), error);
    }

    const QFileInfo final(m_fileName);
    RemoveLeftovers(final);
    const QString prefix = final.absolutePath() + QStringLiteral("/.") + final.fileName() + u'.';
    int error = EEXIST;
    for (int attempt = 0; attempt < NameAttempts && error == EEXIST; ++attempt) {
        const QString candidate = prefix + RandomPart() + QStringLiteral(".tmp");
        m_fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                      0666);
        error = m_fd >= 0 ? 0 : errno;
        if (m_fd >= 0)
            m_temporary = candidate;
    }
    if (m_fd < 0)
        throw FileError(Message(m_fileName, error), error);
}

SafeFile::~SafeFile()
{
    if (!m_committed)
        removeTemporary();
}

void SafeFile::closeTemporary()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void SafeFile::removeTemporary()
{
    closeTemporary();
    if (!m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
    m_temporary.clear();
}

void SafeFile::fail(int errorNumber)
{
    removeTemporary();
    throw FileError(Message(m_fileName, errorNumber), errorNumber);
}

void SafeFile::write(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t done = ::write(m_fd, data, size_t(left));
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            fail(errno);
        if (done == 0)
            fail(ENOSPC);
        data += done;
        left -= done;
    }
}

void SafeFile::commit()
{
    struct stat older;
    if (m_permissions) {
        if (::fchmod(m_fd, Mode(*m_permissions)) != 0)
            fail(errno);
    } else if (::stat(QFile::encodeName(m_fileName).constData(), &older) == 0) {
        if (::fchmod(m_fd, older.st_mode & 07777) != 0)
            fail(errno);
    }
    // A full disk may show itself only now, when the file system writes the data out.
    if (::fsync(m_fd) != 0)
        fail(errno);
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0)
        fail(errno);
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_fileName).constData()) != 0)
        fail(errno);
    m_committed = true;
    SyncFolder(QFileInfo(m_fileName).absolutePath());
}

void SafeFile::WriteWhole(const QString &fileName, const QByteArray &bytes,
                          std::optional<QFileDevice::Permissions> permissions)
{
    SafeFile file(fileName);
    if (permissions)
        file.setPermissions(*permissions);
    file.write(bytes);
    file.commit();
}

void SafeFile::MoveIntoPlace(const QString &finished, const QString &target)
{
    const int fd = ::open(QFile::encodeName(finished).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        throw FileError(Message(target, error), error);
    if (::rename(QFile::encodeName(finished).constData(), QFile::encodeName(target).constData()) != 0)
        throw FileError(Message(target, errno), errno);
    SyncFolder(QFileInfo(target).absolutePath());
}

QString SafeFile::Message(const QString &fileName, int errorNumber)
{
    const QString file = QDir::toNativeSeparators(fileName);
    QString message;
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        message = QStringLiteral("A(z) „%1” fájl nem írható: nincs elég hely a lemezen.\n"
                                 "Szabadítson fel helyet, vagy mentse a fájlt másik lemezre.")
                      .arg(file);
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        message = QStringLiteral(
                      "A(z) „%1” fájl nem írható: nincs joga írni ezt a fájlt vagy ebbe a mappába.\n"
                      "Válasszon olyan mappát, ahová írhat.")
                      .arg(file);
        break;
    case ENOENT:
    case ENOTDIR:
        message = QStringLiteral("A(z) „%1” fájl nem írható: a mappája (%2) nem létezik.\n"
                                 "Válasszon létező mappát.")
                      .arg(file, QDir::toNativeSeparators(QFileInfo(fileName).absolutePath()));
        break;
    case EISDIR:
        return QStringLiteral("A(z) „%1” nem írható: ezen a néven egy mappa van.\nAdjon meg egy fájlnevet.")
            .arg(file);
    default:
        message = QStringLiteral("A(z) „%1” fájl írása nem sikerült (hibakód: %2).\n"
                                 "Ellenőrizze a lemezt, vagy mentse a fájlt máshová.")
                      .arg(file)
                      .arg(errorNumber);
        break;
    }
    if (QFileInfo(fileName).isFile())
        message += QStringLiteral("\nA korábbi fájl változatlan maradt.");
    return message;
}
