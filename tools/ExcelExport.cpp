#include "ExcelExport.h"

#include "AppError.h"
#include "SafeFile.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <cerrno>

namespace {

// The longest text a cell holds.
constexpr int MaxCellText = 32767;

// A cell libxlsxwriter refused: nothing the user can mend, so the error report.
[[noreturn]] void Fail(const QString &fileName, lxw_error error)
{
    throw AppError(QDir::toNativeSeparators(fileName) + QStringLiteral(": ")
                   + QString::fromUtf8(lxw_strerror(error)));
}

// What libxlsxwriter failed at while writing the file: its reading of the C library's
// error number, which libxlsxwriter leaves as the failed call set it.
[[noreturn]] void FailWriting(SafeFile &file, int errorNumber)
{
    file.fail(errorNumber ? errorNumber : EIO);
}

// A text as the cell's XML must hold it: "_x000D_" and the like are the workbook's
// escapes of control characters, so such a text written as it is would be read back
// as a carriage return; its underscore is escaped itself ("_x005F_").
QByteArray CellText(const QString &text)
{
    static const QRegularExpression escape(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    QString cell = text.left(MaxCellText);
    cell.replace(escape, QStringLiteral("_x005F_\\1"));
    return cell.toUtf8();
}

}  // namespace

ExcelExport::ExcelExport(ExportDataset &data, const QList<bool> &ticked) : m_data(data), m_ticked(ticked)
{
}

bool ExcelExport::IsExcelFileName(const QString &fileName)
{
    // Just the part after the last dot counts: "list.xlsx.csv" is not a workbook name.
    const QString suffix = QFileInfo(fileName).suffix().toUpper();
    return suffix == QLatin1String("XLS") || suffix == QLatin1String("XLSX");
}

void ExcelExport::write(const QString &fileName)
{
    const QList<ExportField> fields = m_data.fields();
    QList<int> columns;  // dataset field of each sheet column
    for (int f = 0; f < fields.size(); ++f) {
        if (f >= m_ticked.size() || m_ticked.at(f))
            columns.append(f);
    }

    // The workbook is written beside the target and replaces it only when complete; its
    // rows wait in temporary files in the same folder, so one disk holds everything.
    SafeFile file(fileName);
    const QByteArray path = QFile::encodeName(file.temporaryPath());
    QByteArray folder = QFile::encodeName(QFileInfo(file.temporaryPath()).absolutePath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder.data();
    errno = 0;
    lxw_workbook *book = workbook_new_opt(path.constData(), &options);
    if (!book)
        FailWriting(file, errno);
    // The workbook is freed by workbook_close on every path.
    struct Closer
    {
        lxw_workbook *book;
        bool closed = false;
        ~Closer()
        {
            if (!closed)
                workbook_close(book);
        }
    } closer{book};

    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *heading = workbook_add_format(book);
    format_set_bold(heading);
    format_set_font_name(heading, "Arial");
    format_set_font_size(heading, 10);  // 13 pixels
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "yyyy.mm.dd");

    for (int c = 0; c < columns.size(); ++c) {
        const ExportField &field = fields.at(columns.at(c));
        const double width = field.kind == ExportFieldKind::Date ? 12 : qBound(8, int(field.label.size()) + 2, 40);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), width, nullptr);
        const lxw_error error = worksheet_write_string(sheet, 0, lxw_col_t(c),
                                                       CellText(field.label).constData(), heading);
        if (error != LXW_NO_ERROR)
            Fail(fileName, error);
    }

    const int count = m_data.recordCount();
    for (int record = 0; record < count; ++record) {
        m_data.setCurrentRecord(record);
        const auto row = lxw_row_t(record + 1);
        for (int c = 0; c < columns.size(); ++c) {
            const ExportField &field = fields.at(columns.at(c));
            const auto col = lxw_col_t(c);
            lxw_error error = LXW_NO_ERROR;
            if (field.kind == ExportFieldKind::Blob) {
                error = worksheet_write_string(sheet, row, col, "BLOB", nullptr);
            } else {
                const QVariant value = m_data.value(record, columns.at(c));
                if (value.isNull() || !value.isValid())
                    continue;
                switch (field.kind) {
                case ExportFieldKind::Integer:
                case ExportFieldKind::Float: {
                    // A text that is no number stays that text.
                    const QVariant stored = NumberAsStored(value);
                    error = IsNumberValue(stored)
                                ? worksheet_write_number(sheet, row, col, stored.toDouble(), nullptr)
                                : worksheet_write_string(sheet, row, col,
                                                         CellText(stored.toString()).constData(), nullptr);
                    break;
                }
                case ExportFieldKind::Date: {
                    const QDate d = value.toDate();
                    if (!d.isValid())
                        continue;
                    lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0};
                    error = worksheet_write_datetime(sheet, row, col, &when, date);
                    break;
                }
                default:
                    error = worksheet_write_string(sheet, row, col, CellText(value.toString()).constData(), nullptr);
                    break;
                }
            }
            if (error != LXW_NO_ERROR)
                Fail(fileName, error);
        }
        if (m_progress)
            m_progress(record + 1);
    }
    m_data.showCurrentRecord();

    closer.closed = true;
    errno = 0;
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        FailWriting(file, errno);
    file.commit();
}
