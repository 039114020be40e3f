#pragma once

#include <QString>

// Hands a file path, web address or "mailto:" link to the desktop. Does not wait and
// reports nothing: a target that cannot be opened is ignored.
void ShellOpen(const QString &target);
