#include "ErrorSink.h"

#include "AppError.h"
#include "EntryError.h"
#include "Globals.h"
#include "Messages.h"

#include <QStackedWidget>
#include <QTabWidget>

#include <cstdio>

namespace {
AppErrorHandler &handlerSlot()
{
    static AppErrorHandler handler;
    return handler;
}
std::function<void()> &beforeGuardedSlot()
{
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void SetBeforeGuardedCall(std::function<void()> hook)
{
    beforeGuardedSlot() = std::move(hook);
}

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
    if (const auto *appError = dynamic_cast<const AppError *>(&error)) {
        if (appError->showsAsMessage()) {
            ShowError(appError->message());
            return;
        }
        ReportAppErrorText(appError->message());
    } else {
        ReportAppErrorText(QString::fromLocal8Bit(error.what()));
    }
}

void ShowEntryError(const EntryError &error)
{
    // Bringing the field's page forward may run code that finds the same mistake
    // again (a tab change saving the form): it is shown once, here.
    static bool showing = false;
    if (showing)
        return;
    showing = true;
    QWidget *field = error.field();
    if (field) {
        // Climbs from the field to its window and switches every stacked page on the way, so
        // nested tabs all open. A QTabWidget keeps its pages in an inner QStackedWidget; switching
        // through the tab widget keeps the tab bar in step.
        for (QWidget *child = field; child && child->parentWidget(); child = child->parentWidget()) {
            auto *pages = qobject_cast<QStackedWidget *>(child->parentWidget());
            if (!pages)
                continue;
            if (auto *tabs = qobject_cast<QTabWidget *>(pages->parentWidget()))
                tabs->setCurrentWidget(child);
            else
                pages->setCurrentWidget(child);
        }
    }
    ShowError(error.message(), field);
    if (field)
        field->setFocus(Qt::OtherFocusReason);
    showing = false;
}

bool RunGuarded(const std::function<void()> &fn)
{
    try {
        if (beforeGuardedSlot())
            beforeGuardedSlot()();
        fn();
        return true;
    } catch (const EntryError &error) {
        ShowEntryError(error);
    } catch (const std::exception &error) {
        ReportAppError(error);
    } catch (...) {
        ReportAppErrorText(QStringLiteral("Ismeretlen hiba"));
    }
    return false;
}
