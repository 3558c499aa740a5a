// One data page of a Parquet column, its bytes the input's, in a file
// whose footer and page header are true, so that the fuzzer spends its
// time in the page's encodings (delta, byte stream split, RLE, dictionary
// indexes, PLAIN) and in the layout of version 1 and 2 pages rather than
// in the footer. The import reads the file as it reads any: every row.
//
// The input: a byte for the column's type, one for the page's encoding, one
// of flags (version 2, optional, a dictionary page before it), two for the
// page's value count (little-endian), then the page's bytes; a version 2
// page starts with one byte for the length of its definition levels.
#include "ImportReading.h"

#include "../../korimport/ParquetTestWriter.h"

#include <array>

namespace {

using namespace parquettest;

struct ColumnType {
    Type type;
    int typeLength;
    int convertedType;
};

// The physical types, with a fixed width and a text column among them.
constexpr std::array<ColumnType, 9> Types = {{{Boolean, 0, -1},
                                              {Int32, 0, -1},
                                              {Int64, 0, -1},
                                              {Int96, 0, -1},
                                              {Float, 0, -1},
                                              {Double, 0, -1},
                                              {ByteArray, 0, 0},
                                              {FixedBytes, 3, -1},
                                              {Int32, 0, 6}}}; // a DATE
// PLAIN, PLAIN_DICTIONARY, RLE, DELTA_BINARY_PACKED, DELTA_LENGTH_BYTE_ARRAY,
// DELTA_BYTE_ARRAY, RLE_DICTIONARY, BYTE_STREAM_SPLIT.
constexpr std::array<int, 8> Encodings = {0, 2, 3, 5, 6, 7, 8, 9};

// Three PLAIN values of the type, for a dictionary page.
std::string dictionaryOf(const ColumnType &column)
{
    switch (column.type) {
    case Boolean: return std::string("\x05", 1);
    case Int32:
    case Float: return std::string(12, '\x01');
    case Int64:
    case Double: return std::string(24, '\x02');
    case Int96: return std::string(36, '\x03');
    case ByteArray: return int32Bytes(1) + "a" + int32Bytes(0) + int32Bytes(2) + "bc";
    default: return std::string(std::size_t(3 * column.typeLength), '\x04');
    }
}

std::string parquetFileOf(const std::uint8_t *data, std::size_t size)
{
    const ColumnType &column = Types[data[0] % Types.size()];
    const int encoding = Encodings[data[1] % Encodings.size()];
    const bool version2 = data[2] & 1, optional = data[2] & 2, dictionary = data[2] & 4;
    const std::int64_t count = data[3] | data[4] << 8;
    const std::string page(reinterpret_cast<const char *>(data) + 5, size - 5);

    std::string file = "PAR1";
    const std::int64_t dictionaryAt = std::int64_t(file.size());
    if (dictionary) {
        const std::string values = dictionaryOf(column);
        pageHeader(file, 2, std::int64_t(values.size()), std::int64_t(values.size()), 3, 0);
        file += values;
    }
    const std::int64_t dataAt = std::int64_t(file.size());
    if (version2) {
        const std::int64_t levels = page.empty() ? 0 : std::uint8_t(page[0]);
        const std::string body = page.empty() ? page : page.substr(1);
        Compact h;
        h.i32(1, 3);
        h.i32(2, std::int64_t(body.size()));
        h.i32(3, std::int64_t(body.size()));
        h.beginStruct(8);
        h.i32(1, count);
        h.i32(2, 0);
        h.i32(3, count);
        h.i32(4, encoding);
        h.i32(5, levels);
        h.i32(6, 0);
        h.endStruct();
        h.stop();
        file += h.out + body;
    } else {
        pageHeader(file, 0, std::int64_t(page.size()), std::int64_t(page.size()), count, encoding);
        file += page;
    }
    const std::int64_t chunkSize = std::int64_t(file.size()) - dictionaryAt;

    Compact meta;
    meta.i32(1, 1);
    meta.beginList(2, 12, 2);
    meta.beginElement();
    meta.binary(4, "schema");
    meta.i32(5, 1);
    meta.endStruct();
    meta.beginElement();
    meta.i32(1, column.type);
    if (column.typeLength)
        meta.i32(2, column.typeLength);
    meta.i32(3, optional ? 1 : 0);
    meta.binary(4, "value");
    if (column.convertedType >= 0)
        meta.i32(6, column.convertedType);
    meta.endStruct();
    meta.i64(3, count);
    meta.beginList(4, 12, 1);
    meta.beginElement();
    meta.beginList(1, 12, 1);
    meta.beginElement();
    meta.i64(2, dataAt);
    meta.beginStruct(3);
    meta.i32(1, column.type);
    meta.beginList(2, 5, 1);
    meta.listI32(encoding);
    meta.beginList(3, 8, 1);
    meta.listBinary("value");
    meta.i32(4, Uncompressed);
    meta.i64(5, count);
    meta.i64(6, chunkSize);
    meta.i64(7, chunkSize);
    meta.i64(9, dataAt);
    if (dictionary)
        meta.i64(11, dictionaryAt);
    meta.endStruct();
    meta.endStruct();
    meta.i64(2, 0);
    meta.i64(3, count);
    meta.endStruct();
    meta.stop();
    return file + meta.out + int32Bytes(std::int32_t(meta.out.size())) + "PAR1";
}

} // namespace

ZELMORA_FUZZ_TARGET(parquet_pages, 65536)
{
    if (size < 5)
        return 0;
    const std::string file = parquetFileOf(data, size);
    const QString path = zelmora::fuzz::writeScratchFile(".parquet", reinterpret_cast<const std::uint8_t *>(file.data()),
                                                         file.size());
    const char *broken = zelmora::fuzz::readRecordFile(path.toStdString(), libkorInterface::ImportTypeParquet, {});
    ZELMORA_FUZZ_CHECK(!broken, broken);
    return 0;
}
