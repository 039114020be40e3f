#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class DbTable;
class MasterBrowser;
class QWidget;

// Creates the edit dialog of a browser for the given row of the browser's own table;
// the dialog posts the row itself when the user confirms.
using EditDialogFactory =
    std::function<std::unique_ptr<QDialog>(DbTable *table, int row, QWidget *parent)>;

// The factory of an edit dialog class with the constructor (table, row, parent).
template <class Dialog>
EditDialogFactory MakeEditDialogFactory()
{
    return [](DbTable *table, int row, QWidget *parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<Dialog>(table, row, parent);
    };
}

// Everything in which one master-data browser differs from the others. The shared
// window (MasterBrowser) does the rest.
struct BrowserDef
{
    struct Column
    {
        QString field;
        QString title;
    };

    QString objectName;     // window name: INI section and LastAction prefix
    QString caption;        // window title
    QString title;          // bold text of the title strip (two spaces are added)
    QString table;
    QString keyField;
    // The further fields of a composite key (navar: ev, then honap): the cursor
    // finds a row by all of them.
    QStringList moreKeyFields;
    QString initialOrder;   // field the rows are ordered by when the window opens
    QList<Column> columns;  // grid columns in order; every other field is hidden
    QString searchField;    // fixed search field; empty: the current sort field
    bool titleClickSorts = true;
    // Column widths on every resize: (grid width - 40) x fraction, the fractional
    // part dropped. {1.0} gives a single column the grid width minus 40; empty
    // leaves the widths alone.
    QList<double> widthFractions;

    QString newCaption = QStringLiteral("Új sor");
    QString editCaption = QStringLiteral("Szerkeszt");
    QString deleteCaption = QStringLiteral("Sor törlése");

    bool needsEditRight = true;     // new, edit and delete need CanEditMasterData
    bool dialogFirst = false;       // the edit dialog is created before the insert/edit
    bool savesBounds = false;       // on closing store size too, not only position
    QVariantMap newRowValues;       // values of a row made by "new"

    EditDialogFactory editDialog;

    // A further tool of the browser, on the tool bar after "Sor törlése" and in the
    // grid's menu; after it ran the rows are read again. It needs CanEditMasterData
    // when needsEditRight.
    struct Tool
    {
        const char *objectName;
        QString caption;
        const char *icon;  // as in ActionDef
        std::function<void(MasterBrowser &browser)> run;
    };
    QList<Tool> tools;

    // The field the live search looks in while the rows are ordered by orderField.
    QString searchFieldFor(const QString &orderField) const;
};
