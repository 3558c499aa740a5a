// The replies of a MongoDB server as they are checked before the client
// library may read them: any bytes are passed or refused without being read
// past their end, and a reply that passes is one the BSON reader walks to
// the end of every document in it, embedded ones included, and writes as
// JSON.
#include "FuzzTarget.h"

#include "drivers/MongoReplyCheck.h"

#include <bson/bson.h>

#include <cstdint>
#include <cstring>

namespace {

namespace reply = korlib::drivers::mongoreply;

// Whether the reader gets to the end of document and of each document in
// it without finding a fault.
bool readsWhole(const bson_t *document)
{
    bson_iter_t iter;
    if (!bson_iter_init(&iter, document))
        return false;
    while (bson_iter_next(&iter)) {
        std::uint32_t length = 0;
        const std::uint8_t *bytes = nullptr;
        if (BSON_ITER_HOLDS_DOCUMENT(&iter))
            bson_iter_document(&iter, &length, &bytes);
        else if (BSON_ITER_HOLDS_ARRAY(&iter))
            bson_iter_array(&iter, &length, &bytes);
        else if (BSON_ITER_HOLDS_CODEWSCOPE(&iter))
            bson_iter_codewscope(&iter, nullptr, &length, &bytes);
        else
            continue;
        bson_t inner;
        if (!bytes || !bson_init_static(&inner, bytes, length) || !readsWhole(&inner))
            return false;
    }
    return iter.err_off == 0;
}

std::int32_t int32At(const std::uint8_t *at)
{
    std::int32_t value = 0;
    std::memcpy(&value, at, 4);
    return value;
}

} // namespace

ZELMORA_FUZZ_TARGET(mongo_replies, 1048576)
{
    for (const std::int32_t expected : {reply::OpReply, reply::OpMsg}) {
        if (!reply::soundReply(data, size, expected))
            continue;
        // The documents: an OpReply's after its 20 bytes of fields, an
        // OpMsg's one after its flags and section kind.
        std::size_t at = reply::HeaderBytes + (expected == reply::OpReply ? 20 : 5);
        const std::size_t end = expected == reply::OpMsg && (data[reply::HeaderBytes] & 1) ? size - 4 : size;
        while (at < end) {
            const std::size_t length = std::size_t(int32At(data + at));
            bson_t document;
            ZELMORA_FUZZ_CHECK(bson_init_static(&document, data + at, length), "a passed document is not one");
            ZELMORA_FUZZ_CHECK(readsWhole(&document), "the reader stops short in a passed document");
            bson_free(bson_as_relaxed_extended_json(&document, nullptr));
            at += length;
        }
    }
    return 0;
}
