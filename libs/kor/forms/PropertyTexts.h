// Properties of objects as texts: which properties a kind or an object has
// (comma texts of property numbers, ascending), and one property of an
// object as one concatenated text.
//
// The concatenated text of a list property is the comma text of its items
// (CommaText.h): texts as they are, numbers in decimal; that of a text
// property is the text itself. Setting parses the same form back; a list
// item that is no number becomes 0. Other kinds of property have no such
// text. Encrypted texts are left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korlib::forms {

// nullopt for a type that has no kind.
std::optional<std::string> kindPropertyNumbers(std::uint32_t objectType);
// nullopt for anything but a live object.
std::optional<std::string> objectPropertyNumbers(const void *object);

// The numbers of object's properties whose values a JSON schema can
// describe: truth values, numbers and texts (encrypted ones left out), and
// with includeLists also lists of numbers and of texts. nullopt for
// anything but a live object.
std::optional<std::string> jsonSchemaPropertyNumbers(const void *object, bool includeLists);

// nullopt when the object or the property is not there or has no such text.
std::optional<std::string> concatenatedProperty(const void *object, std::int32_t property);
void setConcatenatedProperty(const void *object, std::int32_t property, std::string_view text);

} // namespace korlib::forms
