#pragma once

// What the browser tests add to the shared test fixture: master-data editing allowed,
// and reading a browser's grid.

#include "core/Database.h"
#include "core/DbTable.h"
#include "Globals.h"
#include "MasterBrowser.h"
#include "TestBed.h"
#include "TestHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

// The shared fixture with the rights to edit master data.
class BrowserTestBed : public TestBed
{
public:
    BrowserTestBed() { G().CanEditMasterData = true; }
};

// The names of the grid's rows in the grid's order.
inline QStringList GridNames(MasterBrowser &browser)
{
    QStringList names;
    DbTable *table = browser.table();
    const QString field = browser.def().columns.first().field;
    for (int row = 0; row < table->recordCount(); ++row)
        names << table->value(row, field).toString();
    return names;
}

inline QString CurrentName(MasterBrowser &browser)
{
    const int row = browser.currentRow();
    return row < 0 ? QString()
                   : browser.table()->value(row, browser.def().columns.first().field).toString();
}
