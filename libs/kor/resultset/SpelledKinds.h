// The kinds of a document database's values that a cell keeps as a text of
// their own beside the kind: code (its source), a regular expression
// ("/pattern/options"), a timestamp ("Timestamp(seconds, increment)") and a
// decimal (its number, "." before the fraction). The driver reads a value of
// one of them into that text, and an edited text is written back as the
// same kind, through the extended JSON it stands for. Pure functions.
#pragma once

#include "KorInterface.h"
#include "forms/FormJson.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korlib::resultset::spelled {

bool isSpelledKind(libkorInterface::TCMDatasetValueType type);

// The texts a read gives.
std::string regexText(std::string_view pattern, std::string_view options);
std::string timestampText(std::uint32_t seconds, std::uint32_t increment);

// The extended JSON of the value the text spells for a kind of these
// ({"$code": ...}, {"$regularExpression": ...}, {"$timestamp": ...},
// {"$numberDecimal": ...}); nullopt for a text that spells no value of the
// kind, and for any other kind.
std::optional<forms::json::Value> extendedJson(libkorInterface::TCMDatasetValueType type, std::string_view text);

// What a text of the kind is, for a refusal: "a regular expression
// (/pattern/options)", say.
std::string described(libkorInterface::TCMDatasetValueType type);

} // namespace korlib::resultset::spelled
