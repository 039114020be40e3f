/*
 * Keeps a job's progress calls in public fields, texts in call order, to be read after the run.
 */
#pragma once

#include "core/JobProgress.h"

#include <QStringList>

// Records what a maintenance job tells its window.
class JobRecorder : public JobProgress
{
public:
    void start(int maximum) override
    {
        maximumSet = maximum;
        position = 1;
    }
    void advance(int steps) override
    {
        position += steps;
        // The peak outlasts a restart: start(10) and advance(4) make both 5, then another start
        // puts only position back to 1.
        highest = qMax(highest, position);
    }
    void status(const QString &text) override { statuses.append(text); }
    void error(const QString &text) override { errors.append(text); }
    void info(const QString &text) override { infos.append(text); }

    int maximumSet = 0;
    int position = 0;
    int highest = 0;
    QStringList statuses;
    QStringList errors;
    QStringList infos;
};
