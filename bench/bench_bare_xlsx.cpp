// Reference for the Excel export: reads the refuellings with the SQLite C library and
// writes the same cells with libxlsxwriter (a bold heading row, numbers as numbers,
// dates as dates, text as text), rows streamed to the file.
//   bench_bare_xlsx DATABASE XLSX
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <cstring>

// Copies one table into a worksheet, one query step per sheet row, and prints the record count and
// the elapsed milliseconds. The number of columns and their headings come from the prepared
// statement, and each cell's kind follows the type of the value in that row. Wrong arguments end
// with 64, a failed open, prepare or workbook close with 1.
int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_bare_xlsx DATABASE XLSX\n");
        return 64;
    }
    const auto started = std::chrono::steady_clock::now();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_stmt *rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM fogyaszt ORDER BY fogyaszt", -1, &rows, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }

    lxw_workbook_options options{};
    // In this mode libxlsxwriter keeps only the current row in memory, so cells must be written in
    // rising row order; a finished row can't be changed.
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(argv[2], &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *heading = workbook_add_format(book);
    format_set_bold(heading);
    format_set_font_name(heading, "Arial");
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy.mm.dd");

    const int columns = sqlite3_column_count(rows);
    for (int c = 0; c < columns; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), sqlite3_column_name(rows, c), heading);
    lxw_row_t row = 1;
    long records = 0;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(rows, c)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                worksheet_write_number(sheet, row, lxw_col_t(c), sqlite3_column_double(rows, c), nullptr);
                break;
            case SQLITE_TEXT: {
                const char *text = reinterpret_cast<const char *>(sqlite3_column_text(rows, c));
                lxw_datetime when{};
                // SQLite has no date type, so dates are recognised by shape: "2024-03-15" has ten
                // characters with dashes at 4 and 7. The length is tested first, which keeps both
                // index reads inside the text. "2024-03-15 08:00" stays text.
                if (std::strlen(text) == 10 && text[4] == '-' && text[7] == '-'
                    && std::sscanf(text, "%d-%d-%d", &when.year, &when.month, &when.day) == 3)
                    worksheet_write_datetime(sheet, row, lxw_col_t(c), &when, dateFormat);
                else
                    worksheet_write_string(sheet, row, lxw_col_t(c), text, nullptr);
                break;
            }
            // NULLs and blobs leave their cell empty.
            default:
                break;
            }
        }
        ++row;
        ++records;
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    // The xlsx package is put together only here, so the time is taken afterwards.
    if (workbook_close(book) != LXW_NO_ERROR)
        return 1;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::printf("INFO bare xlsx: %ld records\nFIGURE xlsx %.1f\n", records, ms);
    return 0;
}
