// A MongoDB find script as the find builder holds it, read as data and
// written back:
//
//   db.getCollection("orders").find({"a": 1}, {"b": 1}).sort({"c": -1}).limit(5).skip(10)
//
// The collection may also be named as db.orders or db["orders"]; filter,
// projection and sort are JSON documents, limit and skip whole numbers of
// zero or more; every part after find is optional, in any order, each once.
// Nothing of a script ever runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korlib::pipeline {

struct FindScript {
    std::string collection;
    std::string filter;     // relaxed JSON, empty for none
    std::string projection; // relaxed JSON, empty for none
    std::string sort;       // relaxed JSON, empty for none
    std::optional<std::int64_t> limit;
    std::optional<std::int64_t> skip;
};

enum class FindReading { Success, AggregateDetected, Fail };

struct ReadFind {
    FindReading reading = FindReading::Fail;
    std::string message; // why it failed, fit to show
    FindScript script;
};

ReadFind readFindScript(const std::string &text);
std::string findScriptText(const FindScript &script);

} // namespace korlib::pipeline
