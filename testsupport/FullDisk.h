#pragma once

#include <QString>
#include <QTemporaryDir>

// A tiny file system of its own (a tmpfs mounted on a temporary folder) that a test
// fills up, so that writes there fail with "no space left on device" as on a full
// disk. Mounting needs root (scripts/test.sh runs as root on the test machines); when
// it cannot mount, isReady() is false and reason() says why, for QSKIP.
class FullDisk
{
public:
    explicit FullDisk(qint64 sizeBytes = 1 << 20);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isReady() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString folder() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Fills the file system until only about leaveBytes stay free (a filler file).
    void fill(qint64 leaveBytes = 0);
    // Removes the filler: the space is free again.
    void makeRoom();
    // Mounts the file system again read-only (its files stay readable).
    bool makeReadOnly();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};
