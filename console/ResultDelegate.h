#pragma once

#include <QStyledItemDelegate>

// Shows the values of a query result as the program writes numbers elsewhere: a real
// number with the decimal comma and no grouping ("1234,5"), integers and text as
// they are.
class ResultDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &value, const QLocale &locale) const override;
};
