#pragma once

#include "core/JobProgress.h"

#include <QProgressDialog>

// A progress bar for a long job of the main program (the database archive and its
// restore): a window-modal box with the job's status line as its text, shown only
// when the job takes more than a moment. It keeps the program's windows painted
// while the job runs; it has no stop button.
class JobProgressDialog : public JobProgress
{
public:
    JobProgressDialog(const QString &title, QWidget *parent);

    const QProgressDialog &dialog() const { return m_dialog; }

    void start(int maximum) override;
    void advance(int steps) override;
    void status(const QString &text) override;
    void error(const QString &text) override;
    void info(const QString &text) override;

private:
    QProgressDialog m_dialog;
};
