/*
 * Runs a MongoDB aggregation pipeline over documents held as BSON byte strings and hands back the
 * results in the same form. evaluatePipeline feeds the output of each stage to the next and gives
 * up at the first stage that fails, with the reason in error. The stage helpers open the bytes
 * through a View, look fields up with fieldOf and order values with compare, so filters and sorts
 * agree on what is equal or smaller. Nothing is kept between calls, but iterators and views point
 * into the byte strings, which have to outlive them.
 */
#include "MongoPipelineEvaluator.h"

#include <bson/bson.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace zelmora_test {

namespace {

// A read-only view of BSON bytes.
struct View {
    bson_t bson;
    explicit View(const std::string &bytes)
    {
        // bson_init_static copies nothing, so bytes must outlive the view. Bytes with a wrong
        // length prefix give an empty document instead, and callers then find no fields. Neither
        // form holds heap memory, hence no destructor.
        if (!bson_init_static(&bson, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()))
            bson_init(&bson);
    }
    const bson_t *get() const { return &bson; }
};

bool isNumber(const bson_iter_t &it)
{
    const bson_type_t t = bson_iter_type(&it);
    return t == BSON_TYPE_INT32 || t == BSON_TYPE_INT64 || t == BSON_TYPE_DOUBLE;
}

// The server's order of types, coarsely: missing/null, numbers, strings,
// documents, arrays, booleans, dates.
int typeRank(const bson_iter_t *it)
{
    if (!it)
        return 0;
    switch (bson_iter_type(it)) {
    case BSON_TYPE_NULL:
    case BSON_TYPE_UNDEFINED: return 0;
    case BSON_TYPE_INT32:
    case BSON_TYPE_INT64:
    case BSON_TYPE_DOUBLE: return 1;
    case BSON_TYPE_UTF8: return 2;
    case BSON_TYPE_DOCUMENT: return 3;
    case BSON_TYPE_ARRAY: return 4;
    // Object ids rank between arrays and booleans. The switch in compare uses these numbers as its
    // cases, so a rank changed here has to change there too.
    case BSON_TYPE_OID: return 5;
    case BSON_TYPE_BOOL: return 6;
    case BSON_TYPE_DATE_TIME: return 7;
    default: return 8;
    }
}

// -1, 0 or 1; a null iterator is a missing field.
int compare(const bson_iter_t *a, const bson_iter_t *b)
{
    const int ra = typeRank(a), rb = typeRank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == 0)
        return 0;
    switch (ra) {
    case 1: {
        // All numeric types meet as double, so int32 1, int64 1 and double 1.0 are equal.
        const double x = bson_iter_as_double(a), y = bson_iter_as_double(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case 2: {
        const int c = std::strcmp(bson_iter_utf8(a, nullptr), bson_iter_utf8(b, nullptr));
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    case 6: return int(bson_iter_bool(a)) - int(bson_iter_bool(b));
    case 7: {
        const auto x = bson_iter_date_time(a), y = bson_iter_date_time(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case 5: {
        const int c = bson_oid_compare(bson_iter_oid(a), bson_iter_oid(b));
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    default: {
        uint32_t la = 0, lb = 0;
        const uint8_t *da = nullptr, *db = nullptr;
        if (ra == 3) {
            bson_iter_document(a, &la, &da);
            bson_iter_document(b, &lb, &db);
        } else {
            bson_iter_array(a, &la, &da);
            bson_iter_array(b, &lb, &db);
        }
        // Documents and arrays go by byte length first and by bytes second. Field order therefore
        // counts for equality: {a: 1, b: 2} and {b: 2, a: 1} have the same length but differ in
        // their bytes.
        if (la != lb)
            return la < lb ? -1 : 1;
        const int c = std::memcmp(da, db, la);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    }
}

// The field at a dotted path of document; nullopt when it is missing.
std::optional<bson_iter_t> fieldOf(const bson_t *document, const char *path)
{
    // The path walks into nested documents, and into arrays by position, so items.0.price reads
    // the price of the first item. The iterator returned still points into the document's bytes
    // and must not outlive them.
    bson_iter_t root, found;
    if (!bson_iter_init(&root, document) || !bson_iter_find_descendant(&root, path, &found))
        return std::nullopt;
    return found;
}

// Tests one field against one entry of a filter. A document of operators such as {$gte: 5, $lt:
// 10} needs all of them to hold; any other value asks for equality. False with error set means an
// unknown operator, false with error untouched means no match.
bool matchesCondition(const std::optional<bson_iter_t> &field, const bson_iter_t &condition, std::string &error)
{
    const bson_iter_t *value = field ? &*field : nullptr;
    if (BSON_ITER_HOLDS_DOCUMENT(&condition)) {
        bson_iter_t ops;
        bson_iter_recurse(&condition, &ops);
        bool any = false, all = true;
        while (bson_iter_next(&ops)) {
            const std::string op = bson_iter_key(&ops);
            // A first key without $ marks a literal document such as {city: "Oslo"}: any stays
            // false and the comparison after the loop decides. The same holds for {}, which has no
            // keys.
            if (op.empty() || op[0] != '$') {
                all = all && value && compare(value, &condition) == 0;
                break;
            }
            any = true;
            // compare takes a missing field as null, so $eq null and $ne 5 both hold without the
            // field. The range operators also ask for a present value of the same rank; otherwise
            // the text "a" would be $gt 5, because strings rank above numbers.
            const int c = compare(value, &ops);
            bool ok = false;
            if (op == "$eq")
                ok = c == 0;
            else if (op == "$ne")
                ok = c != 0;
            else if (op == "$gt")
                ok = value && typeRank(value) == typeRank(&ops) && c > 0;
            else if (op == "$gte")
                ok = value && typeRank(value) == typeRank(&ops) && c >= 0;
            else if (op == "$lt")
                ok = value && typeRank(value) == typeRank(&ops) && c < 0;
            else if (op == "$lte")
                ok = value && typeRank(value) == typeRank(&ops) && c <= 0;
            else if (op == "$in" && BSON_ITER_HOLDS_ARRAY(&ops)) {
                bson_iter_t items;
                bson_iter_recurse(&ops, &items);
                while (!ok && bson_iter_next(&items))
                    ok = compare(value, &items) == 0;
            } else {
                error = "unknown operator: " + op;
                return false;
            }
            all = all && ok;
        }
        if (any)
            return all;
        return value && compare(value, &condition) == 0;
    }
    return compare(value, &condition) == 0;
}

// Each entry of the filter has to hold, so an empty filter matches everything. error has to be
// empty on entry, since $match takes a non-empty error after a false for a failure of the stage.
bool matches(const bson_t *document, const bson_t *filter, std::string &error)
{
    bson_iter_t it;
    bson_iter_init(&it, filter);
    while (bson_iter_next(&it)) {
        if (!matchesCondition(fieldOf(document, bson_iter_key(&it)), it, error))
            return false;
    }
    return true;
}

bool truthy(const bson_iter_t &it)
{
    if (BSON_ITER_HOLDS_BOOL(&it))
        return bson_iter_bool(&it);
    return isNumber(it) && bson_iter_as_double(&it) != 0;
}

// Goes over spec twice: first to learn whether it lists fields to keep or fields to drop, then to
// copy. out is initialized on failure too, so the caller destroys it either way.
bool project(const bson_t *document, const bson_t *spec, bson_t *out, std::string &error)
{
    bool inclusion = false, keepId = true, onlyId = true;
    bson_iter_t it;
    bson_iter_init(&it, spec);
    while (bson_iter_next(&it)) {
        // {a: 1} sets inclusion, while {a: 0} and {_id: 0} leave it false and so drop fields. _id
        // is judged apart because {_id: 0, a: 1} may mix the two.
        const std::string key = bson_iter_key(&it);
        if (key == "_id")
            keepId = truthy(it) || BSON_ITER_HOLDS_UTF8(&it);
        else if (onlyId = false; truthy(it) || BSON_ITER_HOLDS_UTF8(&it))
            inclusion = true;
    }
    // {_id: 1} alone keeps nothing but the id.
    inclusion = inclusion || (onlyId && keepId);
    bson_init(out);
    if (inclusion) {
        if (keepId)
            if (auto id = fieldOf(document, "_id"))
                bson_append_iter(out, "_id", -1, &*id);
        bson_iter_init(&it, spec);
        while (bson_iter_next(&it)) {
            const std::string key = bson_iter_key(&it);
            if (key == "_id")
                continue;
            if (BSON_ITER_HOLDS_UTF8(&it)) {
                const char *source = bson_iter_utf8(&it, nullptr);
                // A text with a leading $ copies the field at that path under the new name; any
                // other text is written as a constant. A path that leads nowhere leaves the field
                // out.
                if (source[0] != '$') {
                    BSON_APPEND_UTF8(out, key.c_str(), source);
                } else if (auto value = fieldOf(document, source + 1)) {
                    bson_append_iter(out, key.c_str(), -1, &*value);
                }
            } else if (truthy(it)) {
                if (auto value = fieldOf(document, key.c_str()))
                    bson_append_iter(out, key.c_str(), -1, &*value);
            } else {
                error = "Invalid $project: cannot exclude " + key + " in inclusion projection";
                return false;
            }
        }
        return true;
    }
    bson_iter_t field;
    bson_iter_init(&field, document);
    while (bson_iter_next(&field)) {
        bson_iter_t rule;
        const char *key = bson_iter_key(&field);
        if (bson_iter_init_find(&rule, spec, key))
            continue; // excluded
        bson_append_iter(out, key, -1, &field);
    }
    return true;
}

struct Group {
    std::string key;                   // the _id value as BSON bytes of {"_id": value}
    std::vector<double> sums;          // one per accumulator
    std::vector<bool> whole;           // all summed values were whole numbers
};

// Reads the accumulators once, then passes over input, finding or making the group of each
// document and adding to its sums, and last writes one document per group. Groups come out in the
// order in which their first documents came in; empty input gives none.
bool group(const BsonDocuments &input, const bson_t *spec, BsonDocuments &output, std::string &error)
{
    bson_iter_t idSpec;
    if (!bson_iter_init_find(&idSpec, spec, "_id")) {
        error = "a group specification must include an _id";
        return false;
    }
    struct Accumulator {
        std::string name;
        std::string field; // empty: count each document (adds 1 or the constant)
        double constant = 1;
    };
    std::vector<Accumulator> accumulators;
    bson_iter_t it;
    bson_iter_init(&it, spec);
    while (bson_iter_next(&it)) {
        const std::string name = bson_iter_key(&it);
        if (name == "_id")
            continue;
        bson_iter_t op;
        if (!BSON_ITER_HOLDS_DOCUMENT(&it) || !bson_iter_recurse(&it, &op) || !bson_iter_next(&op)) {
            error = "The field '" + name + "' must be an accumulator object";
            return false;
        }
        const std::string opName = bson_iter_key(&op);
        Accumulator a{name, {}, 1};
        if (opName == "$count") {
        } else if (opName == "$sum" && BSON_ITER_HOLDS_UTF8(&op) && bson_iter_utf8(&op, nullptr)[0] == '$') {
            a.field = bson_iter_utf8(&op, nullptr) + 1;
        } else if (opName == "$sum" && isNumber(op)) {
            a.constant = bson_iter_as_double(&op);
        } else {
            error = "unknown group operator '" + opName + "'";
            return false;
        }
        accumulators.push_back(a);
    }
    std::vector<Group> groups;
    for (const std::string &bytes : input) {
        View document(bytes);
        bson_t key = BSON_INITIALIZER;
        if (BSON_ITER_HOLDS_UTF8(&idSpec) && bson_iter_utf8(&idSpec, nullptr)[0] == '$') {
            // A missing field is keyed as null, so such documents share a group with those that
            // hold an explicit null.
            if (auto value = fieldOf(document.get(), bson_iter_utf8(&idSpec, nullptr) + 1))
                bson_append_iter(&key, "_id", -1, &*value);
            else
                BSON_APPEND_NULL(&key, "_id");
        } else {
            bson_append_iter(&key, "_id", -1, &idSpec);
        }
        const std::string keyBytes = bsonBytes(&key);
        bson_destroy(&key);
        auto found = std::find_if(groups.begin(), groups.end(), [&](const Group &g) { return g.key == keyBytes; });
        if (found == groups.end()) {
            groups.push_back({keyBytes, std::vector<double>(accumulators.size(), 0),
                              std::vector<bool>(accumulators.size(), true)});
            found = groups.end() - 1;
        }
        for (std::size_t i = 0; i < accumulators.size(); ++i) {
            double add = accumulators[i].constant;
            if (!accumulators[i].field.empty()) {
                auto value = fieldOf(document.get(), accumulators[i].field.c_str());
                // Missing and non-numeric values add 0 and leave whole alone: 2, "x" and 3 sum to
                // the int64 5. A double clears whole even without a fraction, so 2 and 3.0 sum to
                // the double 5.0.
                add = value && isNumber(*value) ? bson_iter_as_double(&*value) : 0;
                if (value && BSON_ITER_HOLDS_DOUBLE(&*value))
                    found->whole[i] = false;
            } else if (add != std::floor(add)) {
                found->whole[i] = false;
            }
            found->sums[i] += add;
        }
    }
    for (const Group &g : groups) {
        View key(g.key);
        bson_t out;
        bson_copy_to(key.get(), &out);
        for (std::size_t i = 0; i < accumulators.size(); ++i) {
            if (g.whole[i])
                BSON_APPEND_INT64(&out, accumulators[i].name.c_str(), std::int64_t(g.sums[i]));
            else
                BSON_APPEND_DOUBLE(&out, accumulators[i].name.c_str(), g.sums[i]);
        }
        output.push_back(bsonBytes(&out));
        bson_destroy(&out);
    }
    return true;
}

} // namespace

// Assigns output only after the last stage has succeeded, so a failure leaves it as it was.
// Pipeline bytes that are no valid BSON count as a pipeline without stages, and the input passes
// through unchanged.
bool evaluatePipeline(const BsonDocuments &input, const std::string &pipeline, BsonDocuments &output,
                      std::string &error)
{
    BsonDocuments documents = input;
    View stages(pipeline);
    bson_iter_t stage;
    bson_iter_init(&stage, stages.get());
    while (bson_iter_next(&stage)) {
        bson_iter_t op;
        if (!BSON_ITER_HOLDS_DOCUMENT(&stage) || !bson_iter_recurse(&stage, &op) || !bson_iter_next(&op)) {
            error = "Each element of the 'pipeline' array must be an object";
            return false;
        }
        const std::string name = bson_iter_key(&op);
        // Starts as an empty document, so it is valid for number and text arguments too. For a
        // document argument it points into the bytes of pipeline, without a copy.
        bson_t argument = BSON_INITIALIZER;
        bool isDocument = false;
        if (BSON_ITER_HOLDS_DOCUMENT(&op)) {
            uint32_t length = 0;
            const uint8_t *data = nullptr;
            bson_iter_document(&op, &length, &data);
            bson_destroy(&argument);
            bson_init_static(&argument, data, length);
            isDocument = true;
        }
        BsonDocuments next;
        bool ok = true;
        if (name == "$match" && isDocument) {
            for (const std::string &bytes : documents) {
                View document(bytes);
                if (matches(document.get(), &argument, error))
                    next.push_back(bytes);
                else if (!error.empty())
                    ok = false;
            }
        } else if (name == "$project" && isDocument) {
            for (const std::string &bytes : documents) {
                View document(bytes);
                bson_t out;
                ok = project(document.get(), &argument, &out, error);
                if (ok)
                    next.push_back(bsonBytes(&out));
                bson_destroy(&out);
                if (!ok)
                    break;
            }
        } else if (name == "$sort" && isDocument) {
            next = documents;
            // A stable sort keeps the incoming order of documents that are equal in all keys. The
            // first key that differs decides: with {a: -1}, the values 3 and 1 give c = 1, which
            // counts as before, so 3 comes first. Missing fields come first when ascending.
            std::stable_sort(next.begin(), next.end(), [&](const std::string &x, const std::string &y) {
                View a(x), b(y);
                bson_iter_t key;
                bson_iter_init(&key, &argument);
                while (bson_iter_next(&key)) {
                    auto fa = fieldOf(a.get(), bson_iter_key(&key));
                    auto fb = fieldOf(b.get(), bson_iter_key(&key));
                    const int c = compare(fa ? &*fa : nullptr, fb ? &*fb : nullptr);
                    if (c != 0)
                        return bson_iter_as_int64(&key) < 0 ? c > 0 : c < 0;
                }
                return false;
            });
        } else if ((name == "$limit" || name == "$skip") && isNumber(op)) {
            // Negative counts become 0 before the cast, which would turn them into huge sizes.
            // With 3 documents, a $limit of 5 keeps 3 and a $skip of 5 leaves next empty.
            const auto n = std::size_t(std::max<std::int64_t>(0, bson_iter_as_int64(&op)));
            if (name == "$limit")
                next.assign(documents.begin(), documents.begin() + std::ptrdiff_t(std::min(n, documents.size())));
            else if (n < documents.size())
                next.assign(documents.begin() + std::ptrdiff_t(n), documents.end());
        } else if (name == "$count" && BSON_ITER_HOLDS_UTF8(&op)) {
            bson_t out = BSON_INITIALIZER;
            BSON_APPEND_INT32(&out, bson_iter_utf8(&op, nullptr), std::int32_t(documents.size()));
            // No documents give no result at all rather than a count of 0, as on a real server.
            if (!documents.empty())
                next.push_back(bsonBytes(&out));
            bson_destroy(&out);
        } else if (name == "$group" && isDocument) {
            ok = group(documents, &argument, next, error);
        } else {
            error = "Unrecognized pipeline stage name: '" + name + "'";
            ok = false;
        }
        if (!ok)
            return false;
        documents = std::move(next);
    }
    output = std::move(documents);
    return true;
}

std::string bsonBytes(const bson_t *document)
{
    // The length is passed along because BSON contains zero bytes. The string is a copy, so the
    // document may be destroyed afterwards.
    return std::string(reinterpret_cast<const char *>(bson_get_data(document)), document->len);
}

} // namespace zelmora_test
