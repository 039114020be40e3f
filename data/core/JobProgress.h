#pragma once

#include <QString>

// What a job of the maintenance tool tells its window while it runs: the progress
// bar (minimum 1), the status line and the messages. The job runs from start to end
// without returning control, so the window shows each change at once.
class JobProgress
{
public:
    virtual ~JobProgress() = default;
    // Sets the bar's maximum; the bar stands at its minimum.
    virtual void start(int maximum) = 0;
    // Advances the bar by steps.
    virtual void advance(int steps) = 0;
    virtual void status(const QString &text) = 0;
    // A message box: ShowError and ShowInfo.
    virtual void error(const QString &text) = 0;
    virtual void info(const QString &text) = 0;
};
