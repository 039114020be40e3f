#pragma once

#include "AppError.h"

// A file the program writes could not be written: the disk is full, the user may not
// write there, the folder is missing, the name is a folder. Its Hungarian message names
// the file and says what to do; it is shown as it is, without the error report.
class FileError : public AppError
{
public:
    FileError(const QString &message, int errorNumber) : AppError(message), m_errorNumber(errorNumber) {}
    bool showsAsMessage() const override { return true; }
    // The C library's error number behind it (ENOSPC, EACCES, ...); 0 when unknown.
    int errorNumber() const { return m_errorNumber; }

private:
    int m_errorNumber;
};
