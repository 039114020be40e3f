#pragma once

#include "ReadRow.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QXmlStreamReader;
class ZipReader;

// Reads the sheets of an Office Open XML workbook (.xlsx) with libzip and Qt's XML
// reader: shared and inline strings, numbers, the cached results of formulas (a
// formula is never evaluated), dates stored as serial numbers under a date style
// (1900 and 1904 date systems) and dates stored as text. Cells come as ReadRow text;
// empty rows are left out.
//
// Bounded against hostile files: every part is unpacked only up to MaxPartBytes (a
// zip bomb stops there), a sheet may hold MaxCells cells and MaxColumns columns, and
// a workbook with a document type declaration is refused. A damaged or truncated
// workbook throws AppError with a Hungarian message.
class XlsxReader
{
public:
    static constexpr qint64 MaxPartBytes = 64 * 1024 * 1024;
    static constexpr int MaxColumns = 1000;
    static constexpr qsizetype MaxCells = 4000000;

    explicit XlsxReader(const QString &fileName);
    ~XlsxReader();
    XlsxReader(const XlsxReader &) = delete;
    XlsxReader &operator=(const XlsxReader &) = delete;

    QStringList sheetNames() const;
    // The rows of a sheet (counted from 0 in the workbook's order).
    QList<ReadRow> readSheet(int index = 0) const;

private:
    struct Sheet
    {
        QString name;
        QString part;
    };

    QByteArray part(const QString &name) const;
    void readWorkbook();
    void readSharedStrings();
    void readStyles();
    QString cellText(const QString &type, int style, const QString &value) const;
    [[noreturn]] void fail(const QString &partName, const QXmlStreamReader &xml,
                           const QString &what = {}) const;

    QString m_fileName;
    std::unique_ptr<ZipReader> m_zip;
    QStringList m_entries;
    QList<Sheet> m_sheets;
    QString m_sharedStringsPart;
    QString m_stylesPart;
    QStringList m_sharedStrings;
    QList<int> m_styleKinds;  // per cell style: 0 no date, 1 date, 2 time, 3 date and time
    bool m_date1904 = false;
};
