#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Text in the single-byte Windows-1250 code page of the exported files. A character
// the code page cannot hold becomes '?' and is counted in *replaced.
QByteArray ToWindows1250(const QString &text, int *replaced = nullptr);
// The same appended to bytes.
void AppendWindows1250(QByteArray &bytes, QStringView text, int *replaced = nullptr);
// The code page's byte for a character, or -1 when it has none.
int Windows1250Byte(char32_t c);
