#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Shared pieces of the fuzz targets.

// One fuzz input holding two files: a 32-bit little-endian length, the first file of
// that length (cut to what there is), then the second file.
struct FuzzFiles
{
    QByteArray first;
    QByteArray second;
};

inline FuzzFiles SplitFuzzInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return {};
    const size_t stated = size_t(data[0]) | (size_t(data[1]) << 8) | (size_t(data[2]) << 16) | (size_t(data[3]) << 24);
    const size_t rest = size - 4;
    const size_t first = stated < rest ? stated : rest;
    const auto *bytes = reinterpret_cast<const char *>(data + 4);
    return {QByteArray::fromRawData(bytes, qsizetype(first)),
            QByteArray::fromRawData(bytes + first, qsizetype(rest - first))};
}

inline QByteArray JoinFuzzInput(const QByteArray &first, const QByteArray &second)
{
    QByteArray input(4, '\0');
    const auto length = quint32(first.size());
    for (int i = 0; i < 4; ++i)
        input[i] = char((length >> (8 * i)) & 0xFF);
    return input + first + second;
}

// A property every input must keep; a broken one stops the run like a crash, so the
// input is saved.
#define FUZZ_REQUIRE(condition)                                                               \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (false)
