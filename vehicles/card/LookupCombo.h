#pragma once

#include <QComboBox>
#include <QString>

// A drop-down of a master table's rows (key, name) after a blank item, filled and read
// through FillLookup, ShowLookupKey and LookupKey: a key whose master row is gone shows
// blank and stays stored until another row is chosen. The rows are read again whenever
// the drop-down gets the focus (by mouse, keyboard or the window becoming active again),
// so that names added or changed meanwhile, in a master-data browser or on another
// workstation, can be chosen at once; the chosen key stays.
class LookupCombo : public QComboBox
{
    Q_OBJECT
public:
    // sql selects key and name, in the order the list shows; connection is the name of
    // the database connection to read them from.
    LookupCombo(const QString &connection, const QString &sql, QWidget *parent = nullptr);

    // Reads the rows again, keeping the chosen key. Throws DbError.
    void refill();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    QString m_connection;
    QString m_sql;
};
