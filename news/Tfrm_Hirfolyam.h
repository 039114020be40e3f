#pragma once

#include "NewsFeed.h"

#include <QDialog>

class LinkLabel;
class QCheckBox;
class QLabel;

// The news window: the news title, its text, the link to its page and "Többet ne
// mutassa". Shown without waiting; it deletes itself when closed. "OK" stores the
// news number as the last one seen when the box is ticked.
class Tfrm_Hirfolyam : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Hirfolyam(const NewsItem &news, QWidget *parent = nullptr);

    int newsNumber() const { return m_number; }

private:
    void confirm();

    int m_number = 0;
    QLabel *m_title = nullptr;
    QLabel *m_body = nullptr;
    LinkLabel *m_link = nullptr;
    QCheckBox *m_dontShow = nullptr;
};
