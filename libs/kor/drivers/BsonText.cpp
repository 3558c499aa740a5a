#include "BsonText.h"

#include <charconv>

namespace korlib::drivers {

namespace {

// libbson writes a double with twenty significant digits (59.9 comes out as
// 59.899999999999998579). Every number outside a string that has a point or
// an exponent is such a double (integers have neither, the other kinds are
// strings inside wrapper documents); each is written again in the shortest
// form that reads back as the same double, still marked as a double by a
// point or an exponent.
std::string withShortestReals(const std::string &json)
{
    std::string out;
    out.reserve(json.size());
    bool inString = false;
    for (std::size_t i = 0; i < json.size();) {
        const char c = json[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < json.size())
                out += json[++i];
            else if (c == '"')
                inString = false;
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            out += c;
            ++i;
            continue;
        }
        const std::size_t end = json.find_first_not_of("0123456789+-.eE", i);
        const std::string token = json.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i += token.size();
        double value = 0;
        const auto read = std::from_chars(token.data(), token.data() + token.size(), value);
        if (token.find_first_of(".eE") == std::string::npos || read.ec != std::errc() ||
            read.ptr != token.data() + token.size()) {
            out += token;
            continue;
        }
        char digits[32];
        char *last = std::to_chars(digits, digits + sizeof digits, value).ptr;
        const std::string shortest(digits, last);
        out += shortest;
        if (shortest.find_first_of(".e") == std::string::npos)
            out += ".0";
    }
    return out;
}

} // namespace

std::string relaxedJson(const bson_t *document)
{
    size_t length = 0;
    char *text = bson_as_relaxed_extended_json(document, &length);
    std::string json = text ? std::string(text, length) : std::string();
    bson_free(text);
    return withShortestReals(json);
}

std::string valueJson(const bson_iter_t &value)
{
    bson_t holder = BSON_INITIALIZER;
    bson_append_iter(&holder, "v", 1, &value);
    std::string json = relaxedJson(&holder);
    bson_destroy(&holder);
    // { "v" : <value> }
    const std::size_t start = json.find(':');
    const std::size_t end = json.rfind('}');
    if (start == std::string::npos || end == std::string::npos || end <= start)
        return json;
    std::string inner = json.substr(start + 1, end - start - 1);
    while (!inner.empty() && inner.front() == ' ')
        inner.erase(inner.begin());
    while (!inner.empty() && inner.back() == ' ')
        inner.pop_back();
    return inner;
}

Bson wrappedJsonValue(const std::string &text, std::string &error)
{
    // The line break ends a comment the text might close with.
    const std::string wrapped = "{\"v\": " + text + "\n}";
    bson_error_t parseError;
    Bson holder(bson_new_from_json(reinterpret_cast<const uint8_t *>(wrapped.data()), ssize_t(wrapped.size()),
                                   &parseError));
    if (!holder) {
        error = parseError.message;
        return nullptr;
    }
    // Anything after the value would be a field of its own.
    bson_iter_t it;
    if (bson_count_keys(holder.get()) != 1 || !bson_iter_init_find(&it, holder.get(), "v")) {
        error = "The text holds more than one value.";
        return nullptr;
    }
    return holder;
}

} // namespace korlib::drivers
