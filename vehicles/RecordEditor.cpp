/*
 * Runs the modal record editors and undoes the table's pending change when one is not accepted or
 * throws. Creating and editing both pass through RunRecordEditor, inside RunGuarded.
 */
#include "RecordEditor.h"

#include "core/DbTable.h"
#include "ErrorSink.h"

void RunRecordEditor(DbTable *table, const std::function<std::unique_ptr<QDialog>()> &makeEditor)
{
    try {
        const std::unique_ptr<QDialog> editor = makeEditor();
        if (editor->exec() != QDialog::Accepted)
            table->cancel();
    } catch (...) {
        // The editor is already destroyed here, as unwinding leaves its scope before the handler
        // runs.
        table->cancel();
        throw;
    }
}

bool IsRecordRow(DbTable *table, int row)
{
    return table && row >= 0 && row < table->recordCount();
}

void NewRecordWith(DbTable *table, const QVariantMap &values,
                   const std::function<std::unique_ptr<QDialog>(int row)> &makeEditor)
{
    RunGuarded([&] {
        // The row must exist before makeEditor is called with its number.
        const int row = table->insertNew(values);
        RunRecordEditor(table, [&] { return makeEditor(row); });
    });
}

void EditRecordWith(DbTable *table, int row,
                    const std::function<std::unique_ptr<QDialog>(int row)> &makeEditor)
{
    RunGuarded([&] {
        if (IsRecordRow(table, row))
            RunRecordEditor(table, [&] { return makeEditor(row); });
    });
}
