// One row of a dataset as a tree of keys and values, edited node by node
// and written back into the row.
//
// The root stands for the row; its children are the row's columns by
// name. A cell that holds a JSON object or array opens into nodes of its
// own (documents and arrays; array items are keyed by their index), other
// cells are leaves of their value type. Saving writes back the columns
// whose nodes changed, as cached updates of the dataset: documents and
// arrays as JSON text, leaves as their value. A top-level node renamed or
// deleted takes its field out of a document (MongoDB): the value moves to
// the column of the new name; any other row refuses both.
//
// Shell texts: a node in the syntax of the MongoDB shell (unquoted keys
// where they are names, NumberLong, NumberInt, BinData), and the check of
// such a text, which also takes single-quoted strings, ObjectId, ISODate,
// NumberDecimal and Timestamp.
//
// Trees and their nodes are handles; a node is answered only while its
// tree lives. Any thread; one lock for all trees.
#pragma once

#include "Cell.h"
#include "KorInterface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korlib::resultset::trees {

// nil when dataset is unknown or row lies outside it.
void *construct(const void *dataset, std::int32_t row);
void release(void *tree);
// False, with *errorNode the first node that could not be stored, when a
// column is unknown or cannot be edited.
bool save(const void *dataset, std::int32_t row, void *tree, void **errorNode);

// Writes a document (one JSON object) into row as cached edits, or adds it
// as a new row when row is -1: each member goes to the column of its name
// (documents and arrays as JSON text), and the columns it does not name lose
// their value. False with error set, and no cell changed, when the text is
// no object or a member names no column; a cell that refuses its value
// stops the write there.
bool writeDocument(const void *dataset, std::int32_t row, std::string_view text, std::string &error);

// Reads one member of a written document of a MongoDB dataset, given as
// the extended JSON of its value ({"$binary": ...}, {"$date": ...}, ...),
// into the cell and kind a read of the document from the server gives it;
// false leaves the member to the writer's own reading. The MongoDB driver
// sets it, since only it reads those values.
using DocumentMemberReader = bool (*)(const std::string &json, libkorInterface::TCMDatasetFieldType columnType,
                                      CellValue &value, libkorInterface::TCMDatasetValueType &kind);
void setDocumentMemberReader(DocumentMemberReader reader);

// Whether a text opens, after blanks, as a JSON document or array does. A
// cell of such text that is marked String is a string, never read as JSON.
bool readsLikeJson(std::string_view text);

// The row as one JSON object; nullopt for an unknown dataset or row.
std::optional<std::string> rowJson(const void *dataset, std::int32_t row);
std::optional<std::string> shellText(const void *node);
bool isValidShellText(std::string_view text);
// As isValidShellText; when the text is not valid, error says where
// reading stopped (line, column and 1-based character position).
bool checkShellText(std::string_view text, std::string &error);

// --- Nodes (an unknown node answers nothing) --------------------------------
std::optional<std::string> key(const void *node);
std::optional<std::string> displayValue(const void *node);
std::optional<std::string> stringValue(const void *node);
// The leaf's bytes, owned by the node; empty for documents and arrays.
std::string_view rawValue(const void *node);
libkorInterface::TCMDatasetValueType valueType(const void *node);
void *parent(const void *node);
std::int32_t indexOf(const void *node);
void setKey(void *node, const std::string &key);
// A text for the node's own type; a number that does not read as one
// makes the node a string.
void setValue(void *node, const std::string &value);
void setRawValue(void *node, std::string_view bytes);
void setGuid(void *node, bool withHyphen, bool upperCase);
void changeType(void *node, libkorInterface::TCMDatasetValueType type);
std::int32_t childCount(const void *node);
void *child(const void *node, std::int32_t index);
// A new Null child at the end, or at index (a negative index or one past
// the end appends); nil when node is no document or array.
void *addChild(void *node);
void *insertChild(void *node, std::int32_t index);
void deleteChild(void *node, void *childNode);
void deleteAllChildren(void *node);

} // namespace korlib::resultset::trees
