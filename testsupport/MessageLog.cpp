/*
 * Installs a responder that captures this, so the destructor must remove it; answer is read anew
 * for each box.
 */
#include "MessageLog.h"

MessageLog::MessageLog()
{
    SetMessageResponder([this](const MessageRecord &record) {
        records.append(record);
        return answer;
    });
}

MessageLog::~MessageLog()
{
    SetMessageResponder(nullptr);
}

QStringList MessageLog::texts() const
{
    QStringList list;
    for (const MessageRecord &record : records)
        list << record.text;
    return list;
}
