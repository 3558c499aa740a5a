#include "BsonText.h"

namespace korlib::drivers {

std::string relaxedJson(const bson_t *document)
{
    size_t length = 0;
    char *text = bson_as_relaxed_extended_json(document, &length);
    std::string json = text ? std::string(text, length) : std::string();
    bson_free(text);
    return json;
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
