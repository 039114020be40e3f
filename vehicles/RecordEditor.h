#pragma once

#include "CardContext.h"

#include <QDialog>
#include <QVariantMap>

#include <functional>
#include <memory>

class DbTable;

// Runs a record editor on a row of table that the caller has put into insert or edit
// state: makeEditor opens the editor, which runs modally; unless it is accepted, and
// when it fails, the table's pending change is cancelled (a failure goes on to the
// caller). Every editor of the card's records is run this way.
void RunRecordEditor(DbTable *table, const std::function<std::unique_ptr<QDialog>()> &makeEditor);

// Whether row is a row of table ("Szerkeszt" on an empty list does nothing).
bool IsRecordRow(DbTable *table, int row);

// Runs guarded: a new row of values in table, its editor run on it.
void NewRecordWith(DbTable *table, const QVariantMap &values,
                   const std::function<std::unique_ptr<QDialog>(int row)> &makeEditor);
// Runs guarded: Editor on an existing row; nothing on a row that is not there.
void EditRecordWith(DbTable *table, int row,
                    const std::function<std::unique_ptr<QDialog>(int row)> &makeEditor);

template<class Editor>
void NewRecord(const CardContext &card, DbTable *table, const QVariantMap &values)
{
    NewRecordWith(table, values, [&](int row) { return std::make_unique<Editor>(table, row, card.parent); });
}

template<class Editor>
void EditRecord(const CardContext &card, DbTable *table, int row)
{
    EditRecordWith(table, row, [&](int r) { return std::make_unique<Editor>(table, r, card.parent); });
}
