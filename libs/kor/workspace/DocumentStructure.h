// How the documents of a collection become rows with fixed columns.
//
// Every field of a document is named by its dotted path ("a.b.c" for c in
// the document b in the document a). An embedded document gives no column
// of its own: its fields do. An array is shaped by the action chosen for
// its path: kept as JSON text (the default), unwound (one row per element,
// successive unwinds multiply), its size, the positions of its elements
// (one row per element), or its first or last element. The fields of the
// elements of an unwound array of documents follow it as paths of their
// own. Plain functions without locks or I/O: the callers fetch the
// documents and keep the setting.
#pragma once

#include "KorInterface.h"
#include "drivers/DocumentValue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korlib {
class KorObject;
}

namespace korlib::workspace {

struct StructureField {
    std::string path;
    // TCMDatasetValueType: as found in the documents, and as the column
    // holds it after the action.
    std::uint32_t originalType = libkorInterface::DatasetValueTypeNull;
    std::uint32_t valueType = libkorInterface::DatasetValueTypeNull;
    std::uint32_t action = libkorInterface::ChartsDataStructureFieldActionTypeNone;
    bool enabled = true;
    // Typed in by the user rather than found in the documents.
    bool added = false;
    // False for an embedded document (or an unwound array of them), whose
    // fields are the columns.
    bool hasColumn = true;
    std::string declaredType; // "INTEGER", "REAL", "BOOLEAN", "DATETIME" or "TEXT"
};

// What the user decided: the actions and choices of the fields by path,
// the paths typed in and the ones taken out.
struct StructureChoices {
    std::vector<StructureField> fields;
    std::vector<std::string> removed;
    // The setting's filter list (a Filters object it holds), or nil.
    const void *filters = nullptr;
};

struct FlatTable {
    std::vector<StructureField> fields; // every field, in the order found
    // One cell per field that has a column, in the order of fields.
    std::vector<std::vector<drivers::DocumentValue>> rows;
};

// The choices a setting object holds (the caller holds the store's lock).
StructureChoices structureChoicesOf(const KorObject &setting);

// The fields and rows of documents shaped by choices: a field found again
// keeps its action and its Enabled, a field typed in stays (empty when no
// document has it), a removed one (and all below it) is left out.
FlatTable flattenDocuments(const std::vector<drivers::DocumentValue> &documents, const StructureChoices &choices);

// A field path a user may type: not empty, no empty part ("a..b", ".a"),
// no NUL, and not led by "$" (which MongoDB reads as an operator or a
// variable, not a field). False with a message fit to show.
bool isValidFieldPath(const std::string &path, std::string &error);

// The relaxed JSON text of a value (arrays kept whole as one cell).
std::string documentJson(const drivers::DocumentValue &value);
// A scalar as a cell shows it: texts as they are, numbers, "true" or
// "false"; documents and arrays as JSON.
std::string documentCellText(const drivers::DocumentValue &value);
// The SQL type of a column holding values of a TCMDatasetValueType.
const char *declaredTypeOfValue(std::uint32_t valueType);
// Whether a field of this TCMDatasetValueType has a column of its own (an
// embedded document or an unwound array of them has none).
bool hasColumnOfValue(std::uint32_t valueType);

} // namespace korlib::workspace
