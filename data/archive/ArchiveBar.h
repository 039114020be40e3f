#pragma once

#include "core/JobProgress.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// What a part of an archive job is told: the fraction of it that is done.
using Fraction = std::function<void(double)>;

// Moves the bar of a job through its steps as the parts of the job tell how much of
// them is done. Without a JobProgress it does nothing.
class Bar
{
public:
    static constexpr int Steps = 100;

    explicit Bar(JobProgress *progress)
        : m_progress(progress) {}

    // A new run of the bar, from its start, with the text of the status line.
    void start(const QString &status)
    {
        if (!m_progress)
            return;
        m_progress->status(status);
        m_progress->start(Steps + 1);
        m_done = 0;
    }
    // The bar between from and to (fractions of the run) follows a part's progress.
    Fraction part(double from, double to)
    {
        if (!m_progress)
            return {};
        return [this, from, to](double done) { set(from + (to - from) * qBound(0.0, done, 1.0)); };
    }

private:
    void set(double fraction)
    {
        const int target = qBound(0, int(fraction * Steps), Steps);
        if (target > m_done) {
            m_progress->advance(target - m_done);
            m_done = target;
        }
    }

    JobProgress *m_progress;
    int m_done = 0;
};
