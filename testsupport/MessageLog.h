#pragma once

#include "Messages.h"

#include <QList>
#include <QStringList>

// Takes the place of the message boxes while it lives: records every box and
// answers the questions with `answer`.
class MessageLog
{
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    // The texts of the boxes in the order they were shown.
    QStringList texts() const;

    QList<MessageRecord> records;
    bool answer = false;
};
