#pragma once

// Writes Paradox tables for the tests with pxlib, an independent writer of the format:
// the table file, and the memo file beside it when the table has memo fields.

#include "core/Schema.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringEncoder>
#include <QVariant>

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
#include <paradox.h>
}

namespace fixture {

struct Field
{
    QString name;
    char type;  // pxfAlpha, pxfDate, pxfShort, pxfLong, pxfNumber, pxfMemoBLOb, ...
    int size;
};

// Memo fields keep this many bytes of their text in the record; longer texts go to
// the memo file.
inline constexpr int MemoLeader = 24;

// The Paradox field of a schema field, as an older program stored it.
inline Field FieldOf(const FieldDef &def)
{
    switch (def.type) {
    case FieldType::AutoInc:
        return {def.name, pxfAutoInc, 4};
    case FieldType::Int:
        return {def.name, pxfLong, 4};
    case FieldType::Float:
        return {def.name, pxfNumber, 8};
    case FieldType::Char:
        return {def.name, pxfAlpha, def.size};
    case FieldType::Date:
        return {def.name, pxfDate, 4};
    case FieldType::Memo:
        return {def.name, pxfMemoBLOb, MemoLeader + 10};
    }
    return {def.name, pxfAlpha, 1};
}

inline QList<Field> FieldsOf(const TableDef &table, const QStringList &leaveOut = {})
{
    QList<Field> fields;
    for (const FieldDef &def : table.fields) {
        if (!leaveOut.contains(def.name))
            fields.append(FieldOf(def));
    }
    return fields;
}

inline QByteArray Cp1250(const QString &text)
{
    QStringEncoder encoder("windows-1250");
    return encoder.encode(text);
}

inline char *CopyOf(pxdoc_t *doc, const QByteArray &bytes)
{
    auto *copy = static_cast<char *>(doc->malloc(doc, size_t(bytes.size()) + 1, "fixture"));
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    copy[bytes.size()] = 0;
    return copy;
}

inline void Quiet(pxdoc_t *, int, const char *, void *) {}

// Writes path (a ".DB" file) with the fields and rows; values are null (blank),
// QString (stored in Windows-1250), QDate, int or double. The first keyFields fields
// form the primary key. A table with memo fields gets its ".MB" file beside it.
// Returns false when pxlib refuses.
inline bool WriteTable(const QString &path, const QList<Field> &fields, const QList<QVariantList> &rows,
                       int keyFields = 1)
{
    pxdoc_t *doc = PX_new2(Quiet, nullptr, nullptr, nullptr);
    if (!doc)
        return false;
    auto *pxFields = static_cast<pxfield_t *>(doc->malloc(doc, sizeof(pxfield_t) * size_t(fields.size()), "fixture"));
    bool memo = false;
    for (int i = 0; i < fields.size(); ++i) {
        pxFields[i].px_fname = CopyOf(doc, fields.at(i).name.toLatin1());
        pxFields[i].px_ftype = fields.at(i).type;
        pxFields[i].px_flen = fields.at(i).size;
        pxFields[i].px_fdc = 0;
        memo = memo || fields.at(i).type == pxfMemoBLOb;
    }
    const QByteArray file = QFile::encodeName(path);
    if (PX_create_file(doc, pxFields, int(fields.size()), file.constData(),
                       keyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB)
        < 0) {
        PX_delete(doc);
        return false;
    }
    PX_set_value(doc, "codepage", 1250);
    if (keyFields > 0)
        PX_set_value(doc, "numprimkeys", float(keyFields));
    if (memo) {
        QString memoPath = path;
        memoPath.chop(3);
        memoPath += QStringLiteral(".MB");
        if (PX_set_blob_file(doc, QFile::encodeName(memoPath).constData()) < 0) {
            PX_close(doc);
            PX_delete(doc);
            return false;
        }
    }
    bool ok = true;
    for (const QVariantList &row : rows) {
        std::vector<pxval_t> values(size_t(fields.size()));
        std::vector<pxval_t *> pointers(size_t(fields.size()));
        std::vector<QByteArray> texts(size_t(fields.size()));
        for (int i = 0; i < fields.size(); ++i) {
            pxval_t &v = values[size_t(i)];
            std::memset(&v, 0, sizeof v);
            pointers[size_t(i)] = &v;
            v.type = fields.at(i).type;
            const QVariant value = row.value(i);
            v.isnull = value.isNull() ? 1 : 0;
            if (value.isNull())
                continue;
            switch (fields.at(i).type) {
            case pxfAlpha:
            case pxfMemoBLOb:
            case pxfFmtMemoBLOb:
                texts[size_t(i)] = Cp1250(value.toString());
                v.value.str.val = texts[size_t(i)].data();
                v.value.str.len = int(texts[size_t(i)].size());
                break;
            case pxfDate:
                v.value.lval = long(value.toDate().toJulianDay() - 1721425);
                break;
            case pxfNumber:
            case pxfCurrency:
                v.value.dval = value.toDouble();
                break;
            default:
                v.value.lval = value.toLongLong();
                break;
            }
        }
        if (PX_insert_record(doc, pointers.data()) < 0)
            ok = false;
    }
    PX_close(doc);
    PX_delete(doc);
    return ok;
}

}  // namespace fixture
