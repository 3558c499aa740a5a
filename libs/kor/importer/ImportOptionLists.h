// The option lists of the import wizard (TCMMiscInfo 623 to 639 and 641):
// binary encodings, date orders, date-time orders, the code pages ICU reads,
// field delimiters, the field types of each target system, import modes,
// record delimiters and the open-dialog filters ("description|pattern",
// each tagged with its TCMImportType). The import types (640) stand with
// the other fixed lists. Any thread.
#pragma once

#include "context/OptionLists.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korlib::importer {

inline constexpr std::uint32_t MiscImportBinaryDataEncoding = 623;
inline constexpr std::uint32_t MiscImportDateOrder = 624;
inline constexpr std::uint32_t MiscImportDateTimeOrder = 625;
inline constexpr std::uint32_t MiscImportEncoding = 626;
inline constexpr std::uint32_t MiscImportFieldDelimiter = 627;
inline constexpr std::uint32_t MiscImportFieldType_CHARTS = 628;
inline constexpr std::uint32_t MiscImportFieldType_DAMENG = 637;
inline constexpr std::uint32_t MiscImportMode = 638;
inline constexpr std::uint32_t MiscImportRecordDelimiter = 639;
inline constexpr std::uint32_t MiscImportTypeFilter = 641;

// The items of list miscEnum; nothing for a list that is not the import's.
std::optional<std::span<const OptionItem>> importOptionList(std::uint32_t miscEnum);

// The field types a target system (TCCConnType) offers, in list order; the
// list of MySQL for a system without one of its own.
const std::vector<std::string> &fieldTypesOf(std::uint32_t connType);

// What the open dialog offers for the files of an import type: the default
// extension (the first pattern's, without its dot) and the filter, the
// type's own line followed by the line for every file ("description|pattern"
// pairs joined by "|"). Both empty for a type that reads no file.
struct TypeFileKind {
    std::string extension;
    std::string filter;
};
TypeFileKind fileKindOf(std::int32_t importType);

} // namespace korlib::importer
