#pragma once

#include <QDialog>

class MemoEditor;

// The text editor window of EditText: a monospaced editor with line numbers and the
// current line highlighted, "OK" and "Mégsem" bottom right. Resizable; placement in
// the INI section "frm_Memo".
class Tfrm_Memo : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Memo(const QString &caption, const QString &text, QWidget *parent = nullptr);
    QString text() const;
    MemoEditor *editor() const { return m_editor; }

private:
    MemoEditor *m_editor = nullptr;
};

// Modal text editor; true and text replaced on OK, false and text unchanged else.
bool EditText(QString &text, const QString &caption);
