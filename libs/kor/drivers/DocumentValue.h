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

    static DocumentValue ofText(std::string value, Kind kind = Kind::Text)
    {
        DocumentValue v;
        v.kind = kind;
        v.text = std::move(value);
        return v;
    }
    static DocumentValue ofInteger(std::int64_t value)
    {
        DocumentValue v;
        v.kind = Kind::Integer;
        v.integer = value;
        return v;
    }
    static DocumentValue ofDouble(double value)
    {
        DocumentValue v;
        v.kind = Kind::Double;
        v.number = value;
        return v;
    }
    static DocumentValue ofBool(bool value)
    {
        DocumentValue v;
        v.kind = Kind::Bool;
        v.boolean = value;
        return v;
    }
    // The field named name of a document, or nullptr.
    const DocumentValue *field(const std::string &name) const
    {
        for (const auto &[key, value] : fields) {
            if (key == name)
                return &value;
        }
        return nullptr;
    }
};

} // namespace korlib::drivers
