// Writes the seed corpus of fuzz_paradox into the folder given: small tables written
// by pxlib, each with its memo file, in the fuzzer's input form.

#include "../fuzz/FuzzInput.h"
#include "ParadoxFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file, so a missing
// .MB gives a seed with an empty memo part and no error.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lines are numbered from 0 and end in CR LF, and the accented letters lie outside ASCII. Memo(2)
// has 52 characters: two lines of 23 letters and spaces, one digit and the two line-end
// characters.
QString Memo(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("Árvíztűrő tükörfúrógép %1\r\n").arg(i);
    return text;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: seeds_paradox FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    // The tables are written here and vanish with the object, on the early returns too; only the
    // joined inputs reach the output folder.
    QTemporaryDir work;
    const QList<fixture::Field> all = {
        {"azon", pxfAutoInc, 4}, {"nev", pxfAlpha, 20},  {"datum", pxfDate, 4},
        {"kicsi", pxfShort, 2},  {"szam", pxfLong, 4},   {"ar", pxfNumber, 8},
        {"leiras", pxfMemoBLOb, fixture::MemoLeader + 10},
    };
    const QList<fixture::Field> plain = {{"kod", pxfAlpha, 10}, {"ertek", pxfNumber, 8}};
    struct Seed
    {
        QString name;
        QList<fixture::Field> fields;
        QList<QVariantList> rows;
    };
    // Wide records: a few of them fill several blocks, so the chain is exercised
    // without thousands of values per input.
    const QList<fixture::Field> wide = {
        {"a", pxfAlpha, 255}, {"b", pxfAlpha, 255}, {"c", pxfAlpha, 255}, {"d", pxfAlpha, 200},
        {"m", pxfMemoBLOb, fixture::MemoLeader + 10},
    };
    QList<QVariantList> many;
    // Rows 4, 8 and 12 carry a memo of as many lines as their number; the others leave it null.
    for (int i = 1; i <= 12; ++i)
        many.append({QStringLiteral("sor %1").arg(i), QStringLiteral("Ő"), QVariant(), QStringLiteral("x"),
                     i % 4 == 0 ? QVariant(Memo(i)) : QVariant()});
    // Each row lists its values in the order of its field list, one per field, so a field added
    // there needs a value in every row using it.
    const QList<Seed> seeds = {
        {"empty", all, {}},
        {"one", all, {{1, "Őz", QDate(2018, 5, 14), 3, 4, 1234.5, "rövid"}}},
        {"blanks", all, {{2, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}}},
        {"memos", all, {{1, "a", QDate(100, 1, 1), 1, 1, 1.0, Memo(2)}, {2, "b", QDate(9999, 12, 31), 2, 2, 2.0, Memo(60)}}},
        {"many", wide, many},
        {"plain", plain, {{"abc", 1.5}, {"ÁÉÍ", -2.25}}},
    };
    for (const Seed &seed : seeds) {
        const QString path = work.filePath(seed.name + QStringLiteral(".DB"));
        if (!fixture::WriteTable(path, seed.fields, seed.rows, seed.fields.first().type == pxfAutoInc ? 1 : 0))
            return 1;
        const QByteArray input = JoinFuzzInput(ReadAll(path), ReadAll(work.filePath(seed.name + QStringLiteral(".MB"))));
        QFile file(out.filePath(seed.name));
        // A short write counts as a failure too. Seeds written before a failure stay in the
        // folder.
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
            return 1;
    }
    return 0;
}
