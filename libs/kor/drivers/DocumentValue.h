// One value of a document database read into plain C++: a scalar (null,
// Boolean, integer, double, text), an embedded document (its fields in the
// order they are stored) or an array. Values with no plain counterpart
// (object ids, dates, binary, decimals ...) arrive as their text, with the
// kind they had, so that nothing above the driver needs the driver's types.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korlib::drivers {

struct DocumentValue {
    enum class Kind { Null, Bool, Integer, Double, Text, ObjectId, DateTime, Document, Array, Other };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    double number = 0;
    std::string text; // Text, ObjectId, DateTime ("yyyy-mm-dd hh:mm:ss", UTC) and Other (relaxed JSON)
    std::vector<std::pair<std::string, DocumentValue>> fields; // Document
    std::vector<DocumentValue> items;                          // Array

    DocumentValue();
    DocumentValue(const DocumentValue &other);
    DocumentValue(DocumentValue &&other) noexcept;
    DocumentValue &operator=(const DocumentValue &other);
    DocumentValue &operator=(DocumentValue &&other) noexcept;
    ~DocumentValue();

    static DocumentValue ofText(std::string value, Kind kind = Kind::Text);
    static DocumentValue ofInteger(std::int64_t value);
    static DocumentValue ofDouble(double value);
    static DocumentValue ofBool(bool value);
    // The field named name of a document, or nullptr.
    const DocumentValue *field(const std::string &name) const;
};

// Defined after the class: a member body that makes or walks a value inside
// the class needs the pair of the field list complete, which clang with this
// standard library does not grant there.
inline DocumentValue::DocumentValue() = default;
inline DocumentValue::DocumentValue(const DocumentValue &other) = default;
inline DocumentValue::DocumentValue(DocumentValue &&other) noexcept = default;
inline DocumentValue &DocumentValue::operator=(const DocumentValue &other) = default;
inline DocumentValue &DocumentValue::operator=(DocumentValue &&other) noexcept = default;
inline DocumentValue::~DocumentValue() = default;
inline DocumentValue DocumentValue::ofText(std::string value, Kind kind)
{
    DocumentValue v;
    v.kind = kind;
    v.text = std::move(value);
    return v;
}
inline DocumentValue DocumentValue::ofInteger(std::int64_t value)
{
    DocumentValue v;
    v.kind = Kind::Integer;
    v.integer = value;
    return v;
}
inline DocumentValue DocumentValue::ofDouble(double value)
{
    DocumentValue v;
    v.kind = Kind::Double;
    v.number = value;
    return v;
}
inline DocumentValue DocumentValue::ofBool(bool value)
{
    DocumentValue v;
    v.kind = Kind::Bool;
    v.boolean = value;
    return v;
}
inline const DocumentValue *DocumentValue::field(const std::string &name) const
{
    for (const auto &[key, value] : fields) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

} // namespace korlib::drivers
