#include "core/WorkFolder.h"

#include "AppError.h"
#include "Folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

namespace {

const QString Prefix = QStringLiteral(".flottix-munka-");
const QString LockName = QStringLiteral(".zar");
// The names of work folders: this kind, and the moved database's of earlier versions.
const QStringList Patterns = {Prefix + QStringLiteral("??????"), QStringLiteral(".atoltes-??????")};
// A folder without its lock may be one that is being made this moment.
constexpr int UnlockedGraceSeconds = 60;

}  // namespace

WorkFolder::WorkFolder(const QString &parent)
{
    const bool newParent = !QFileInfo(parent).isDir();
    if (!QDir().mkpath(parent))
        throw AppError(QStringLiteral("A mappa nem hozható létre: ") + QDir::toNativeSeparators(parent));
    if (newParent)
        ShareLikeFolder(parent);
    RemoveLeftovers(parent);
    m_folder = std::make_unique<QTemporaryDir>(QDir(parent).filePath(Prefix + QStringLiteral("XXXXXX")));
    if (!m_folder->isValid())
        throw AppError(QStringLiteral("A munkamappa nem hozható létre: ") + QDir::toNativeSeparators(parent)
                       + QStringLiteral(": ") + m_folder->errorString());
    m_lock = std::make_unique<QLockFile>(m_folder->filePath(LockName));
    // Held for as long as the work runs, however long that is.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        throw AppError(QStringLiteral("A munkamappa nem hozható létre: ")
                       + QDir::toNativeSeparators(m_folder->path()));
}

WorkFolder::~WorkFolder()
{
    // The work first and the lock last: a run killed meanwhile leaves a folder that
    // is either still locked by no one or empty, and either goes next time.
    QDir folder(m_folder->path());
    for (const QFileInfo &entry :
         folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == LockName)
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    m_lock->unlock();
    m_lock.reset();
    m_folder->setAutoRemove(false);
    QDir().rmdir(m_folder->path());
    m_folder.reset();
}

QString WorkFolder::path() const
{
    return m_folder->path();
}

QString WorkFolder::filePath(const QString &name) const
{
    return m_folder->filePath(name);
}

int WorkFolder::RemoveLeftovers(const QString &parent)
{
    int removed = 0;
    const QFileInfoList folders = QDir(parent).entryInfoList(Patterns, QDir::Dirs | QDir::Hidden
                                                                           | QDir::NoDotAndDotDot);
    for (const QFileInfo &folder : folders) {
        const QString lockPath = QDir(folder.filePath()).filePath(LockName);
        if (QFileInfo::exists(lockPath)) {
            QLockFile lock(lockPath);
            lock.setStaleLockTime(0);
            // Taken only when its owner is gone (a process of this machine that no
            // longer runs): then the work is over.
            if (!lock.tryLock(0))
                continue;
            lock.unlock();
        } else if (!QDir(folder.filePath())
                        .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                   && folder.lastModified().secsTo(QDateTime::currentDateTime()) < UnlockedGraceSeconds) {
            continue;
        }
        if (QDir(folder.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}
