#pragma once

#include <QString>

// Hands a mail to the desktop's mail client (xdg-email) to be completed and sent by
// the user: the subject, the body text and one attachment, no recipient. Returns 0
// when the client was started, -1 when it could not be.
int SendMapiMail(const QString &subject, const QString &body, const QString &attachment);
