#include "ErrorSink.h"

#include "AppError.h"
#include "Globals.h"
#include "Messages.h"

#include <cstdio>

namespace {
AppErrorHandler &handlerSlot()
{
    static AppErrorHandler handler;
    return handler;
}
}  // namespace

void SetAppErrorHandler(AppErrorHandler handler)
{
    handlerSlot() = std::move(handler);
}

void ReportAppErrorText(const QString &errorMessage)
{
    const QString text = G().LastAction + "-" + errorMessage;
    if (handlerSlot())
        handlerSlot()(text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

void ReportAppError(const std::exception &error)
{
    if (const auto *appError = dynamic_cast<const AppError *>(&error))
        ReportAppErrorText(appError->message());
    else
        ReportAppErrorText(QString::fromLocal8Bit(error.what()));
}

bool RunGuarded(const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (const EntryError &error) {
        ShowError(error.message());
    } catch (const std::exception &error) {
        ReportAppError(error);
    } catch (...) {
        ReportAppErrorText(QStringLiteral("Ismeretlen hiba"));
    }
    return false;
}
