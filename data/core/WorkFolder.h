#pragma once

#include <QString>

#include <memory>

class QLockFile;
class QTemporaryDir;

// A folder for work that ends in a file put in place beside it (an archive, a restored
// or moved database): "<parent>/.flottix-munka-XXXXXX", on the target's own file
// system, so that the result is renamed into place and its free space is the target's.
// Only its owner can open it. A lock file inside says that its work still runs; the
// folder goes with the object. A run that was killed leaves its folder behind: the
// next work folder made in the same parent removes every one whose work no longer
// runs (RemoveLeftovers).
class WorkFolder
{
public:
    // Creates the folder (and parent, when missing). Throws AppError.
    explicit WorkFolder(const QString &parent);
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    QString path() const;
    QString filePath(const QString &name) const;

    // Removes the work folders in parent whose work no longer runs: their lock is
    // not held by a live process of this machine, or they have none and are empty (or
    // older than a minute). Folders of the same kind that earlier versions left
    // (".atoltes-XXXXXX") go too. Returns how many were removed.
    static int RemoveLeftovers(const QString &parent);

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QLockFile> m_lock;
};
