/*
 * Builds and serves trees over the rows of datasets, one tree for each dataset handle, all in one
 * shared table behind one mutex. Every public call takes the lock and goes through treeOf, which
 * drops trees of vanished datasets and rebuilds a tree that is stale or whose row count no longer
 * fits. A node handle is a number looked up in the tree's byId map. Edits go to the dataset's
 * ResultStore first; the tree is then rebuilt at once or marked stale, and its old handles stop
 * answering with the rebuild.
 */
#include "TreeDataset.h"

#include "CellText.h"
#include "Datasets.h"
#include "FieldTypes.h"
#include "variants/VariantStore.h"

#include <algorithm>
#include <map>
#include <optional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace korlib::resultset::treeds {

namespace {

// Limit in bytes for each text or blob value that variantMap gives for a preview.
constexpr std::size_t PreviewBytes = 256;

// A node stands for a row (row >= 0, no children) or for the root or a folder (row -1). The
// pointers to parent and children do not own; the nodes belong to Tree::nodes and live until the
// next build.
struct Node {
    std::uintptr_t id = 0;
    Node *parent = nullptr;
    std::vector<Node *> children;
    // Stays -1 for the root, which has no parent to be counted in.
    std::int32_t index = -1; // among the parent's children
    std::int32_t row = -1;   // -1: the root or a folder
    std::string name;        // a folder's own part of the path
    std::string path;        // a folder's whole path
    std::int64_t rows = 0;   // rows under a folder
};

struct Tree {
    // The dataset the tree was made for: a handle that a later dataset
    // takes over after the first one has gone gets a tree of its own.
    std::weak_ptr<DatasetObject> dataset;
    // The mode lasts as long as the tree does; a new dataset under the same handle starts
    // unflattened.
    bool flatten = false;
    // Set when the shape may have changed though the row count has not; treeOf then rebuilds on
    // the next call.
    bool stale = true;
    // The store's row count at the last build, deleted rows included, by which treeOf notices rows
    // added or removed elsewhere.
    std::int32_t builtRows = -1;
    std::vector<std::unique_ptr<Node>> nodes;
    // The way from a handle to its node. It has to be cleared together with nodes, since it points
    // into them.
    std::unordered_map<std::uintptr_t, Node *> byId;
    Node *root = nullptr;
};

struct Trees {
    std::mutex lock;
    // Shared by all trees and not reset by a rebuild, so that no handle is given twice. It starts
    // above 0, which leaves nullptr free to mean no node.
    std::uintptr_t nextId = 0x10;
    std::map<const void *, Tree> trees;
};

Trees &all()
{
    // Never deleted, so that a call made while the process shuts down still finds the lock and the
    // table.
    static Trees *made = new Trees;
    return *made;
}

std::uintptr_t idOf(const void *handle) { return reinterpret_cast<std::uintptr_t>(handle); }
// The handle is the id in the shape of a pointer, not an address; nothing may dereference it.
void *handleOf(const Node *node) { return node ? reinterpret_cast<void *>(node->id) : nullptr; }

bool isDeleted(const ResultStore &store, std::int32_t row) { return store.rowStatus(row) == libkorInterface::drsDelete; }

std::string firstColumnText(const ResultStore &store, std::int32_t row)
{
    return store.columnCount() > 0 ? store.text(row, 0, TextForm::Full) : std::string();
}

// Adds a node with a fresh id to the tree and, under a parent, at the end of its children. The
// order of the calls is therefore the order in which children are shown.
Node *make(Trees &t, Tree &tree, Node *parent)
{
    auto node = std::make_unique<Node>();
    node->id = t.nextId;
    t.nextId += 0x10;
    node->parent = parent;
    if (parent) {
        node->index = std::int32_t(parent->children.size());
        parent->children.push_back(node.get());
    }
    Node *made = node.get();
    tree.byId.emplace(made->id, made);
    tree.nodes.push_back(std::move(node));
    return made;
}

void build(Trees &t, Tree &tree, const ResultStore &store)
{
    // Every Node pointer taken before this line is dead afterwards, so callers have to find their
    // nodes anew.
    tree.nodes.clear();
    tree.byId.clear();
    tree.root = make(t, tree, nullptr);
    const std::int32_t count = store.rowCount();
    tree.builtRows = count;
    tree.stale = false;
    // Folders first, by name; then the rows, in their order.
    std::map<std::string, std::vector<std::int32_t>> grouped; // folder path -> rows directly in it
    std::vector<std::int32_t> top;
    for (std::int32_t row = 0; row < count; ++row) {
        // A deleted row is still counted by the store but gets no node.
        if (isDeleted(store, row))
            continue;
        const std::string key = firstColumnText(store, row);
        const std::size_t cut = key.rfind(PathSeparator);
        // The last separator parts folder and row: "user:42:name" goes to the folder "user:42",
        // while "name" and ":name" stand under the root. A key ending in the separator, such as
        // "user:", belongs to "user".
        if (tree.flatten || cut == std::string::npos || cut == 0)
            top.push_back(row);
        else
            grouped[key.substr(0, cut)].push_back(row);
    }
    std::map<std::string, Node *> folders; // path -> folder
    // Makes a folder after its ancestors: "user:42" first asks for "user", which hangs on the
    // root, then gets the name "42" below it. An ancestor is made even when no row stands directly
    // in it. The lambda receives itself as an argument because it cannot call itself by name.
    auto folderOf = [&](const std::string &path, auto &self) -> Node * {
        if (const auto found = folders.find(path); found != folders.end())
            return found->second;
        const std::size_t cut = path.rfind(PathSeparator);
        Node *parent = cut == std::string::npos || cut == 0 ? tree.root : self(path.substr(0, cut), self);
        Node *folder = make(t, tree, parent);
        folder->path = path;
        folder->name = cut == std::string::npos || cut == 0 ? path : path.substr(cut + 1);
        folders.emplace(path, folder);
        return folder;
    };
    for (const auto &[path, rows] : grouped)
        folderOf(path, folderOf); // std::map gives the folders in name order
    // Rows come in a second pass, after all folders exist; added in the first, they would stand
    // before subfolders made later.
    for (const auto &[path, rows] : grouped) {
        Node *folder = folders.at(path);
        for (const std::int32_t row : rows)
            make(t, tree, folder)->row = row;
        // Each ancestor counts these rows too: 3 rows in "user:42" add 3 to "42" and 3 to "user".
        // The climb stops below the root, whose count stays 0.
        for (Node *up = folder; up && up != tree.root; up = up->parent)
            up->rows += std::int64_t(rows.size());
    }
    for (const std::int32_t row : top)
        make(t, tree, tree.root)->row = row;
}

// The dataset's tree, built afresh when it has to be; nullptr for an
// unknown dataset. Trees of datasets that have gone go with this call.
Tree *treeOf(Trees &t, const void *dataset, std::shared_ptr<DatasetObject> &object)
{
    // erase gives the next iterator, so the walk goes on after a removed entry.
    for (auto it = t.trees.begin(); it != t.trees.end();)
        it = findDataset(it->first) ? std::next(it) : t.trees.erase(it);
    object = findDataset(dataset);
    if (!object)
        return nullptr;
    Tree &tree = t.trees[dataset];
    // A handle can be known again but belong to another dataset. Comparing the objects catches
    // this, and the old mode and nodes are thrown away.
    if (tree.dataset.lock() != object) {
        tree = Tree{};
        tree.dataset = object;
    }
    if (tree.stale || tree.builtRows != object->store().rowCount())
        build(t, tree, object->store());
    return &tree;
}

Node *nodeIn(Tree *tree, const void *handle)
{
    if (!tree)
        return nullptr;
    // The handle is just looked up as a number, so an old, foreign or null one finds nothing and
    // does no harm.
    const auto found = tree->byId.find(idOf(handle));
    return found == tree->byId.end() ? nullptr : found->second;
}

// fn(tree, node, store) under the lock for a known node, else fallback.
template <class R, class Fn> R withNode(const void *dataset, const void *handle, R fallback, Fn &&fn)
{
    // The mutex is not recursive: fn runs with it held and must not call the public functions
    // here. object keeps the dataset alive until fn has returned.
    Trees &t = all();
    std::lock_guard lock(t.lock);
    std::shared_ptr<DatasetObject> object;
    Tree *tree = treeOf(t, dataset, object);
    Node *node = nodeIn(tree, handle);
    if (!node)
        return fallback;
    return fn(*tree, *node, object->store());
}

// Goes through the node and all below it, depth first, so the rows come in tree order, not by
// number.
void collectRows(const Node &node, std::vector<std::int32_t> &rows)
{
    if (node.row >= 0)
        rows.push_back(node.row);
    for (const Node *child : node.children)
        collectRows(*child, rows);
}

} // namespace

void setFlatten(const void *dataset, bool flatten)
{
    Trees &t = all();
    std::lock_guard lock(t.lock);
    std::shared_ptr<DatasetObject> object;
    // Setting the mode the tree already has changes nothing, and the handles given out stay good.
    if (Tree *tree = treeOf(t, dataset, object); tree && tree->flatten != flatten) {
        tree->flatten = flatten;
        tree->stale = true;
    }
}

void *root(const void *dataset)
{
    Trees &t = all();
    std::lock_guard lock(t.lock);
    std::shared_ptr<DatasetObject> object;
    Tree *tree = treeOf(t, dataset, object);
    return tree ? handleOf(tree->root) : nullptr;
}

void *parent(const void *dataset, const void *node)
{
    return withNode<void *>(dataset, node, nullptr, [](Tree &, Node &n, const ResultStore &) { return handleOf(n.parent); });
}

std::int32_t childCount(const void *dataset, const void *node)
{
    return withNode<std::int32_t>(dataset, node, 0,
                                  [](Tree &, Node &n, const ResultStore &) { return std::int32_t(n.children.size()); });
}

void *child(const void *dataset, const void *node, std::int32_t index)
{
    return withNode<void *>(dataset, node, nullptr, [&](Tree &, Node &n, const ResultStore &) -> void * {
        return index >= 0 && index < std::int32_t(n.children.size()) ? handleOf(n.children[std::size_t(index)])
                                                                     : nullptr;
    });
}

std::int32_t indexOf(const void *dataset, const void *node)
{
    return withNode<std::int32_t>(dataset, node, -1, [](Tree &, Node &n, const ResultStore &) { return n.index; });
}

std::string text(const void *dataset, const void *node, std::int32_t column)
{
    const std::string marker(ErrorMarker);
    return withNode<std::string>(dataset, node, marker + "The node is not part of the dataset's tree.",
                                 [&](Tree &, Node &n, const ResultStore &store) -> std::string {
                                     // Checked for folders as well as rows, before the kinds of
                                     // node part ways.
                                     if (column < 0 || column >= store.columnCount())
                                         return marker + "The dataset has no column " + std::to_string(column) + ".";
                                     if (n.row < 0) {
                                         // The root has no name or count to show, and a folder
                                         // fills the first two columns alone.
                                         if (!n.parent || column > 1)
                                             return {};
                                         return column == 0 ? n.name : std::to_string(n.rows);
                                     }
                                     if (!store.isValid(n.row, column))
                                         return marker + "The value is not valid text in the dataset's code page.";
                                     return store.text(n.row, column, TextForm::Display);
                                 });
}

void *variantMap(const void *dataset, const void *node, bool forPreview)
{
    return withNode<void *>(dataset, node, nullptr, [&](Tree &, Node &n, const ResultStore &store) -> void * {
        void *map = variants::mapCreate();
        // Folders, and the root, give the two fixed entries "name" and "count" in place of the
        // columns.
        if (n.row < 0) {
            variants::mapSet(map, "name", variants::createString(n.name));
            variants::mapSet(map, "count", variants::createInt64(n.rows));
            return map;
        }
        for (int c = 0; c < store.columnCount(); ++c) {
            const ResultColumn &column = store.column(c);
            const CellView cell = store.cell(n.row, c);
            void *value = nullptr;
            switch (cell.kind) {
            case CellKind::Integer:
                value = variants::createInt64(cell.integer);
                break;
            case CellKind::Float:
                value = variants::createDouble(cell.real);
                break;
            case CellKind::Text:
            case CellKind::Blob: {
                std::string bytes(cell.bytes);
                if (forPreview && bytes.size() > PreviewBytes)
                    bytes.resize(PreviewBytes);
                value = variants::createString(bytes);
                break;
            }
            default:
                break; // NULL and absent: nil
            }
            variants::mapSet(map, column.name, value);
        }
        return map;
    });
}

std::optional<std::vector<std::int32_t>> rowsOf(const void *dataset, const void *node)
{
    using Rows = std::optional<std::vector<std::int32_t>>;
    return withNode<Rows>(dataset, node, std::nullopt, [](Tree &, Node &n, const ResultStore &) -> Rows {
        std::vector<std::int32_t> rows;
        collectRows(n, rows);
        return rows;
    });
}

void *addNode(const void *dataset, const void *parentNode)
{
    Trees &t = all();
    std::lock_guard lock(t.lock);
    std::shared_ptr<DatasetObject> object;
    Tree *tree = treeOf(t, dataset, object);
    Node *under = nodeIn(tree, parentNode);
    // A row cannot have children, so it is refused as a parent.
    if (!under || under->row >= 0)
        return nullptr;
    ResultStore &store = object->store();
    const std::int32_t row = store.appendEmptyRow();
    if (row < 0)
        return nullptr;
    if (!tree->flatten && !under->path.empty() && store.columnCount() > 0) {
        // The trailing separator brings the row back to this folder: with the path "user:42" the
        // cell becomes "user:42:", and build cuts it at the last ":" into "user:42" again.
        const std::string key = under->path + PathSeparator;
        store.updateCell(row, 0, CellView::ofText(key));
    }
    // Built here rather than marked stale, because the caller needs the new row's handle now.
    // under points to a freed node from here on, and the caller's parent handle is out of date
    // too.
    build(t, *tree, store);
    // The row number is the one link between the old tree and the new one.
    for (const auto &node : tree->nodes)
        if (node->row == row)
            return handleOf(node.get());
    return nullptr;
}

void deleteNode(const void *dataset, const void *node)
{
    Trees &t = all();
    std::lock_guard lock(t.lock);
    std::shared_ptr<DatasetObject> object;
    Tree *tree = treeOf(t, dataset, object);
    Node *target = nodeIn(tree, node);
    // The root is refused, so one call cannot delete the whole dataset.
    if (!target || target == tree->root)
        return;
    std::vector<std::int32_t> rows;
    collectRows(*target, rows);
    // From the last row up: an inserted row goes at once and the rows after
    // it move up.
    std::sort(rows.rbegin(), rows.rend());
    for (const std::int32_t row : rows)
        object->store().deleteRow(row);
    // Needed beside the row count, which does not change when a row is merely marked as deleted.
    tree->stale = true;
}

void updateNode(const void *dataset, const void *node, void *map)
{
    Trees &t = all();
    std::lock_guard lock(t.lock);
    std::shared_ptr<DatasetObject> object;
    Tree *tree = treeOf(t, dataset, object);
    Node *target = nodeIn(tree, node);
    if (!target || target->row < 0 || !map)
        return;
    ResultStore &store = object->store();
    for (std::int64_t i = 0; i < variants::mapSize(map); ++i) {
        const std::optional<std::string> key = variants::mapKey(map, i);
        // Stays -1 for a key that names no column, and the entry is skipped. Where columns share a
        // name, the last one is taken.
        int column = -1;
        for (int c = 0; key && c < store.columnCount(); ++c)
            if (store.column(c).name == *key)
                column = c;
        if (column < 0)
            continue;
        void *value = variants::mapGet(map, *key);
        // A nil value writes NULL, unlike a value without a text form, which is written as an
        // empty text below.
        if (!value) {
            store.updateCell(target->row, column, CellView::null());
            continue;
        }
        const std::string bytes = variants::asString(value).value_or(std::string());
        const bool binary = store.column(column).fieldType == FieldType::Blob ||
                            store.column(column).fieldType == FieldType::Binary;
        // Numbers too are written as their text here; just blob and binary columns take the bytes
        // as a blob.
        store.updateCell(target->row, column, binary ? CellView::ofBlob(bytes) : CellView::ofText(bytes));
    }
    // A new text in the first column may move the row to another folder.
    tree->stale = true;
}

} // namespace korlib::resultset::treeds
