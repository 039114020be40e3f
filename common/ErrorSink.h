#pragma once

#include <QString>
#include <exception>
#include <functional>

// Where errors go that no window handles itself. The program installs its handler
// at start; until then (and in programs without one) errors are only written to
// stderr.
using AppErrorHandler = std::function<void(const QString &message)>;
void SetAppErrorHandler(AppErrorHandler handler);

// Hands an error to the handler as LastAction + "-" + the error's message.
void ReportAppError(const std::exception &error);
void ReportAppErrorText(const QString &errorMessage);

// Runs at the start of every RunGuarded call, before fn; the program connects there
// again to a database it lost. What it throws is reported as fn's would be.
void SetBeforeGuardedCall(std::function<void()> hook);

// Runs fn and reports any exception it throws, so that no exception crosses the
// event loop; an EntryError only shows its message. Returns false when fn threw.
bool RunGuarded(const std::function<void()> &fn);
