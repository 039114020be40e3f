#pragma once

#include <QComboBox>
#include <QString>
#include <QVariant>

struct LookupDef;

// A drop-down of a master table's rows (key, name) as the field's lookup describes
// them; the item data is the key. With a blank item first, a key whose master row is
// gone shows blank and stays stored until another row is chosen. The rows are read
// again whenever the drop-down gets the focus (by mouse, keyboard or the window
// becoming active again), so that names added or changed meanwhile, in a master-data
// browser or on another workstation, can be chosen at once; the chosen key stays.
class LookupCombo : public QComboBox
{
    Q_OBJECT
public:
    // connection is the name of the database connection to read the rows from.
    LookupCombo(const QString &connection, const LookupDef &lookup, QWidget *parent = nullptr);

    // Reads the rows again, keeping the chosen key. The rows are read before the
    // drop-down changes: when reading fails (DbError) it stays as it was.
    void refill();
    // Makes the item of key current; no item (or the blank one) for a key not listed.
    void showKey(const QVariant &key);
    // The key of the chosen item: null for the blank item, unless it keeps a key;
    // invalid when no item is chosen.
    QVariant key() const;

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    QString m_connection;
    QString m_sql;
    bool m_blankItem;
};
