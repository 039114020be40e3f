#include "FuzzInput.h"
#include "paradox/ParadoxError.h"
#include "paradox/ParadoxTable.h"

// The input is a table file and its memo file (see FuzzInput.h). Reading must end in
// the records or in ParadoxError, whatever the bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzFiles files = SplitFuzzInput(data, size);
    try {
        const ParadoxTable table(files.first, files.second, QStringLiteral("fuzz.DB"));
        qint64 values = 0;
        table.readRecords([&values](const QVariantList &record) {
            for (const QVariant &value : record)
                values += value.isNull() ? 0 : 1;
        });
        (void)values;
    } catch (const ParadoxError &) {
    }
    return 0;
}
