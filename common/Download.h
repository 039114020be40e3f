#pragma once

#include <QString>

// Downloads take only http and https addresses, and stop (and fail) as soon as the
// answer is larger than this many bytes.
inline constexpr qint64 DownloadSizeLimit = 1024 * 1024;

// Downloads address to fileName and waits (at most timeoutMs). True when the
// download succeeded and the file was written; never throws.
bool DownloadFile(const QString &address, const QString &fileName, int timeoutMs = 30000);

// Starts a download of address to fileName, then checks up to 101 times, 100 ms
// apart, whether the file exists; true when it does (deleted at once when
// deleteFile is set). A download that cannot start gives false with its message in
// errorText. Waits another 100 ms in every case.
bool DownloadFileWait(const QString &address, const QString &fileName, QString &errorText,
                      bool deleteFile);
