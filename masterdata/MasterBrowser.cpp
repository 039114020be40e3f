/*
 * Runs the window of a master-data table as a BrowserDef describes it: a grid with live search,
 * sorting by title, and actions to add, edit, delete or pick a row. ShowBrowser builds the window
 * and calls run(), where prepare() opens the table and places the cursor before the dialog loop
 * starts. Row numbers do not survive a refresh or a new order, so reload() and the title sort note
 * the current key first and find its row again with moveToKey(). m_picking decides whether a
 * double click edits or accepts.
 */
#include "MasterBrowser.h"

#include "ActionTable.h"
#include "GridUtils.h"

#include "GridSearchKeys.h"

#include "BrowserGridDelegate.h"
#include "BrowserLogic.h"
#include "core/Database.h"
#include "core/DbTable.h"
#include "core/Schema.h"
#include "Seged.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTableView>

namespace {

const QString NoRight = QStringLiteral("Nincs jogosultság a művelethez.");

// The schema description of a numeric field; null for other fields.
const FieldDef *NumericField(const QString &table, const QString &field)
{
    const TableDef *def = FindTable(table);
    const FieldDef *f = def ? def->field(field) : nullptr;
    return f && IsNumberType(f->type) ? f : nullptr;
}

}  // namespace

MasterBrowser::MasterBrowser(BrowserDef def, QWidget *parent)
    : ListWindow(parent), m_def(std::move(def))
{
    setObjectName(m_def.objectName);
    setWindowTitle(m_def.caption);
    setSizeGripEnabled(true);
    resize(640, 420);

    // buildWindow() hands the table to the list and creates the delegate that setUpColumns()
    // fills, so these steps keep their order. The table is opened later, in prepare().
    m_table = new DbTable(m_def.table, this);
    buildWindow();
    setUpColumns();

    FormBehaviour::Attach(this,
                          m_def.savesBounds ? FormBehaviour::Placement::Bounds
                                             : FormBehaviour::Placement::BoundsLoadPositionSave,
                          false);
}

MasterBrowser::~MasterBrowser() = default;

void MasterBrowser::buildWindow()
{
    CreateActions(this, {
        {&m_aUj, "aUj", m_def.newCaption, {QKeySequence(Qt::Key_Insert)}, {}, "uj", [this] { editRow(true); }},
        {&m_aSzerkeszt, "aSzerkeszt", m_def.editCaption, {QKeySequence(Qt::Key_F2)}, {}, "szerkeszt",
         [this] { editRow(false); }},
        {&m_aTorol, "aTorol", m_def.deleteCaption, {QKeySequence(Qt::CTRL | Qt::Key_Delete)}, {}, "torol",
         [this] { deleteCurrentRow(); }},
        {&m_aKeres, "aKeres", QStringLiteral("Kereső"), {QKeySequence(Qt::CTRL | Qt::Key_F)}, {}, "keres",
         [this] { focusSearch(); }},
        {&m_aElfogad, "aElfogad", QStringLiteral("Elfogad"),
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, {}, "elfogad", [this] { accept(); }},
        {&m_aBezar, "aBezar", QStringLiteral("Bezár"), {QKeySequence(Qt::Key_Escape)}, {}, "bezar",
         [this] { reject(); }},
    });
    // A disabled action answers neither its shortcut nor trigger(); prepare() enables it when the
    // window is opened for picking.
    m_aElfogad->setEnabled(false);
    m_aElfogad->setVisible(false);
    QList<ActionDef> tools;
    for (int i = 0; i < m_def.tools.size(); ++i) {
        const BrowserDef::Tool &tool = m_def.tools.at(i);
        // The handler keeps the index and looks the tool up at each click, so m_def.tools must not
        // be reordered after this. reload() follows because a tool may have changed the table.
        tools.append({nullptr, tool.objectName, tool.caption, {}, {}, tool.icon, [this, i] {
                          if (!hasEditRight())
                              return;
                          m_def.tools.at(i).run(*this);
                          reload();
                      }});
    }
    m_tools = CreateActions(this, tools);
    const QList<QAction *> toolBar = QList<QAction *>{m_aUj, m_aSzerkeszt, m_aTorol} + m_tools
                                     + QList<QAction *>{nullptr, m_aElfogad, m_aBezar};

    GridSearchKeys *keys = buildList({QStringLiteral("tbBrowser"), toolBar, QStringLiteral("pnlKeres"),
                                      QStringLiteral("edKeres"), m_def.title + QStringLiteral("  "),
                                      QStringLiteral("lblCim"), QStringLiteral("grdAdat")},
                                     m_table);
    m_delegate = new BrowserGridDelegate(m_grid);
    m_grid->setItemDelegate(m_delegate);
    // While picking, Enter is the shortcut of "Elfogad".
    keys->setEnterHandler([this] {
        if (!m_picking)
            return false;
        m_aElfogad->trigger();
        return true;
    });
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    AddActions(m_grid, QList<QAction *>{m_aUj, m_aSzerkeszt, m_aTorol} + m_tools
                           + QList<QAction *>{nullptr, m_aKeres, nullptr, m_aElfogad, m_aBezar});
}

void MasterBrowser::setUpColumns()
{
    const QSqlRecord record = m_table->record();
    // Starts from scratch because prepare() and the title sort call this again on the same window.
    m_columns.clear();
    QHash<int, FieldDef> numeric;
    QHash<int, QHash<qint64, QString>> lookups;
    for (const BrowserDef::Column &column : m_def.columns) {
        const int pos = m_table->fieldPos(column.field);
        if (pos < 0)
            continue;
        m_columns.append(pos);
        m_table->setHeaderData(pos, Qt::Horizontal, column.title);
        // The lookup is tested first, so a numeric key with a lookup gets names and no number
        // handling. The names are queried anew on each call.
        if (const LookupDef *lookup = FindLookup(m_def.table, column.field)) {
            QHash<qint64, QString> &names = lookups[pos];
            QSqlQuery rows = Database::Query(m_table->database(), LookupSql(*lookup));
            while (rows.next())
                names.insert(rows.value(0).toLongLong(), rows.value(1).toString());
        } else if (const FieldDef *field = NumericField(m_def.table, column.field)) {
            numeric.insert(pos, *field);
        }
    }
    m_delegate->setNumericColumns(numeric);
    m_delegate->setLookupColumns(lookups);
    QHeaderView *header = m_grid->horizontalHeader();
    for (int pos = 0; pos < record.count(); ++pos)
        m_grid->setColumnHidden(pos, !m_columns.contains(pos));
    // Works from left to right, so sections already placed stay put. With m_columns {3, 1} of four
    // fields the visual order goes from 0,1,2,3 to 3,0,1,2 and then to 3,1,0,2, which leaves the
    // hidden sections at the right.
    for (int i = 0; i < m_columns.size(); ++i)
        header->moveSection(header->visualIndex(m_columns.at(i)), i);
    MasterBrowser::fitColumns();  // also from the constructor, where no override would run
}

void MasterBrowser::fitColumns()
{
    const QList<int> widths = ColumnWidths(m_grid->viewport()->width() - 40, m_def.widthFractions, Rounding::Down);
    for (int i = 0; i < widths.size() && i < m_columns.size(); ++i)
        m_grid->setColumnWidth(m_columns.at(i), widths.at(i));
}

void MasterBrowser::prepare(int key, bool picking)
{
    m_picking = picking;
    m_aElfogad->setEnabled(picking);
    m_aElfogad->setVisible(picking);

    // The order is set before open(), and the key is looked up after it, when there are rows to
    // search. A key that is not found puts the cursor on row 0.
    m_table->orderBy(m_def.initialOrder);
    m_table->open();
    setUpColumns();
    if (!m_columns.isEmpty())
        HighlightSortColumn(m_grid, m_columns.first());
    const int row = m_table->locate(m_def.keyField, key, DbTable::Match::Exact);
    setCurrentRow(row >= 0 ? row : 0);
}

void MasterBrowser::reload()
{
    // Read before refresh(), as the row may have another number afterwards or be gone; in that
    // case the old number serves, or 0 when there was no current row.
    const QVariantList key = currentKeyValue();
    const int row = currentRow();
    m_table->refresh();
    moveToKey(key, qMax(0, row));
}

int MasterBrowser::run(int key, bool picking)
{
    prepare(key, picking);
    exec();
    return resultKey();
}

int MasterBrowser::resultKey() const
{
    return result() == QDialog::Accepted ? currentKey() : -1;
}

QVariantList MasterBrowser::keyOf(int row) const
{
    if (row < 0 || row >= m_table->rowCount())
        return {};
    QVariantList key;
    // The main key field has to come first: rowOfKey() passes key.first() to locate(), and
    // currentKey() returns it.
    for (const QString &field : QStringList{m_def.keyField} + m_def.moreKeyFields)
        key.append(m_table->value(row, field));
    return key;
}

QVariantList MasterBrowser::currentKeyValue() const
{
    return keyOf(currentRow());
}

int MasterBrowser::currentKey() const
{
    // Without a current row the list is empty, value(0) gives an invalid QVariant and the key is
    // 0; -1 comes only from resultKey(), for a window closed without accepting.
    return currentKeyValue().value(0).toInt();
}

QString MasterBrowser::searchField() const
{
    // The field searched follows the sort order, so sorting by another title can also change what
    // the search looks through.
    return m_def.searchFieldFor(m_table->orderField());
}

void MasterBrowser::setCurrentRow(int row)
{
    if (m_columns.isEmpty())
        setCurrentCell(row, 0, 0);
    else
        setCurrentCell(row, m_table->recordCount(), m_columns.first());
}

int MasterBrowser::rowOfKey(const QVariantList &key)
{
    if (key.isEmpty() || key.first().isNull())
        return -1;
    // Compared as text: a key read from the engine and one typed may differ in type.
    const auto text = [](const QVariantList &values) {
        QStringList texts;
        for (const QVariant &value : values)
            texts.append(value.toString());
        return texts;
    };
    // locate() tests the main key field alone, so the search goes on from row + 1 until all key
    // fields match: for the key (5, 2) a row (5, 1) may be found first and is passed over.
    for (int row = m_table->locate(m_def.keyField, key.first(), DbTable::Match::Exact); row >= 0;
         row = m_table->locate(m_def.keyField, key.first(), DbTable::Match::Exact, row + 1)) {
        if (text(keyOf(row)) == text(key))
            return row;
    }
    return -1;
}

void MasterBrowser::moveToKey(const QVariantList &key, int fallbackRow)
{
    const int row = rowOfKey(key);
    setCurrentRow(row >= 0 ? row : fallbackRow);
}

bool MasterBrowser::hasEditRight()
{
    if (!m_def.needsEditRight || G().CanEditMasterData)
        return true;
    ShowError(NoRight, this);
    return false;
}

void MasterBrowser::editRow(bool wantNew)
{
    if (!hasEditRight() || !m_def.editDialog)
        return;
    const int startRow = currentRow();
    const QVariantList startKey = currentKeyValue();
    const int count = m_table->recordCount();
    // Editing an empty table starts a new row, without the values of "new".
    const bool insert = wantNew || count == 0;
    // A new row is expected after the last one; insertNew() below returns the number it really
    // got. For an edit the key is noted now, since saving can move the row within the sort order.
    int row = insert ? count : qMax(0, startRow);
    const QVariantList editedKey = insert ? QVariantList() : keyOf(row);

    // The key a new row is stored with, for a table whose key the engine does not give.
    QVariantList insertedKey;
    // beforeInsert hands over the record about to be written, so a key entered in the dialog can
    // be read there. The clear() drops the key of an earlier attempt.
    const QMetaObject::Connection capture = connect(
        m_table, &QSqlTableModel::beforeInsert, this, [this, &insertedKey](QSqlRecord &record) {
            insertedKey.clear();
            for (const QString &field : QStringList{m_def.keyField} + m_def.moreKeyFields)
                insertedKey.append(record.value(field));
        });
    // The handler writes to a local variable, so it must be disconnected on each way out,
    // exceptions included.
    const auto endCapture = qScopeGuard([capture] { disconnect(capture); });

    std::unique_ptr<QDialog> dialog;
    bool accepted = false;
    try {
        // With dialogFirst the dialog is built before a new row exists and gets the expected
        // number; otherwise it is built after insertNew() with the real one.
        if (m_def.dialogFirst)
            dialog = m_def.editDialog(m_table, row, this);
        if (insert)
            row = m_table->insertNew(wantNew ? m_def.newRowValues : QVariantMap());
        if (!dialog)
            dialog = m_def.editDialog(m_table, row, this);
        setCurrentRow(row);
        accepted = dialog->exec() == QDialog::Accepted;
    } catch (...) {
        m_table->cancel();
        moveToKey(startKey, startRow);
        throw;
    }
    dialog.reset();

    // After an insert the cursor goes to lastInsertRow() when there is one, else to the key caught
    // in beforeInsert, else back to the starting key. An edited row is found by its key from
    // before the edit; if the key itself was changed, the row number serves.
    if (!accepted) {
        m_table->cancel();
        moveToKey(startKey, startRow);
    } else if (insert && m_table->lastInsertRow() >= 0) {
        setCurrentRow(m_table->lastInsertRow());
    } else if (insert && rowOfKey(insertedKey) >= 0) {
        setCurrentRow(rowOfKey(insertedKey));
    } else {
        moveToKey(insert ? startKey : editedKey, row);
    }
}

void MasterBrowser::deleteCurrentRow()
{
    if (!hasEditRight())
        return;
    if (!AskYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"),
                  QMessageBox::Question, this))
        return;
    const int row = currentRow();
    if (row < 0 || row >= m_table->recordCount())
        throw AppError(QStringLiteral("Üres táblában nincs törölhető sor."));
    const QVariantList key = currentKeyValue();
    try {
        m_table->deleteRow(row);
    } catch (...) {
        moveToKey(key, row);
        throw;
    }
    // The row that followed the deleted one has moved up to this number.
    setCurrentRow(row);
}

void MasterBrowser::search(const QString &text)
{
    // FindSearchRow throws when a numeric field is searched for a text such as "12a", hence
    // RunGuarded; on -1 the cursor stays.
    RunGuarded([this, &text] {
        const int row = FindSearchRow(*m_table, searchField(), text);
        if (row >= 0)
            setCurrentRow(row);
    });
}

void MasterBrowser::titleClicked(int column)
{
    if (!m_def.titleClickSorts || !m_columns.contains(column)) {
        ListWindow::titleClicked(column);
        return;
    }
    sortByTitle(column, [this, column] {
        const QString field = m_table->record().fieldName(column);
        if (field.compare(m_table->orderField(), Qt::CaseInsensitive) == 0)
            return;
        // The key is read before orderBy(), so the cursor can follow its row into the new order;
        // row 0 is the fallback.
        const QVariantList key = currentKeyValue();
        m_table->orderBy(field);
        setUpColumns();
        moveToKey(key, 0);
    });
}

bool MasterBrowser::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse events of an item view arrive at its viewport, so that is the object to watch.
    // Returning true keeps the double click from the grid's own handling.
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        (m_picking ? m_aElfogad : m_aSzerkeszt)->trigger();
        return true;
    }
    return ListWindow::eventFilter(watched, event);
}

int ShowBrowser(const BrowserDef &def, int key, bool picking, QWidget *parent)
{
    MasterBrowser browser(def, parent);
    return browser.run(key, picking);
}
