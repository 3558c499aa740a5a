// Pipeline texts as people write them in the MongoDB shell, turned into the
// extended JSON the driver reads: unquoted keys, single-quoted strings,
// comments, trailing commas, and the shell's value constructors
// ObjectId("..."), ISODate("...") and new Date("..."), NumberLong(...),
// NumberInt(...) and NumberDecimal(...). The text is read as data: nothing
// in it is run, and any other call is left as it stands, so the JSON reader
// refuses it.
#pragma once

#include <optional>
#include <string>

namespace korlib::pipeline {

// A text as a JSON string, quotes included.
std::string jsonQuoted(const std::string &text);

// The extended JSON of a shell-syntax text; nullopt with the reason when a
// value constructor cannot be read.
std::optional<std::string> shellToExtendedJson(const std::string &text, std::string &error);

} // namespace korlib::pipeline
