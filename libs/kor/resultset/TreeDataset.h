// A whole dataset seen as a tree: its rows are grouped under folders by the
// text of their first column split at ":" (as key names are: "user:42:name"
// stands in the folders "user" and "42"), or, in flatten mode, all stand
// directly under the root. Folders come first, by name; rows keep their
// order.
//
// Node handles are numbers that are never given twice, so a handle kept
// past a rebuild of the tree (a change of mode, or a row added, deleted or
// changed through these calls) answers nothing instead of another node.
// Any thread; one lock for all trees.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korlib::resultset::treeds {

// What marks a node's text as an error message.
inline constexpr char ErrorMarker[] = "\xBA\xDB\xAD";
inline constexpr char PathSeparator = ':';

void setFlatten(const void *dataset, bool flatten);
// nil for an unknown dataset.
void *root(const void *dataset);
void *parent(const void *dataset, const void *node);
std::int32_t childCount(const void *dataset, const void *node);
void *child(const void *dataset, const void *node, std::int32_t index);
// -1 for the root and for an unknown node.
std::int32_t indexOf(const void *dataset, const void *node);
// A row's cell as the grid shows it; a folder's name (column 0) and its
// number of rows (column 1), empty in other columns. What cannot be read
// gives ErrorMarker followed by the reason.
std::string text(const void *dataset, const void *node, std::int32_t column);
// The rows a node stands for: its own, or every row under a folder (none
// for an empty folder); nullopt for a node the tree does not have.
std::optional<std::vector<std::int32_t>> rowsOf(const void *dataset, const void *node);
// A new variant map of the node's values; nil for an unknown node.
void *variantMap(const void *dataset, const void *node, bool forPreview);
// A new row under parent as a cached insert (its first column the folder's
// path and ":" unless the tree is flat); nil when the dataset cannot be
// edited or parent is unknown.
void *addNode(const void *dataset, const void *parent);
// The row, or every row under the folder, as cached deletes.
void deleteNode(const void *dataset, const void *node);
// The map's values by column name into the row, as cached edits.
void updateNode(const void *dataset, const void *node, void *map);

} // namespace korlib::resultset::treeds
