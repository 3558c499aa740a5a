/*
 * Opens the JSON array or document held in a cell as a dataset of its own and keeps each chain of
 * such datasets as a stack above its root. The public functions share one list of stacks: each
 * takes the lock, sweeps out what was closed elsewhere, and then looks up where the given handle
 * stands. Opening turns the parsed value into a table, registers it as a dataset and puts it on
 * the stack in place of whatever was above. The stack releases its levels itself but only watches
 * the root. The mutex is not recursive, so nothing called under it may call back into these
 * functions.
 */
#include "DatasetStack.h"

#include "Datasets.h"
#include "JsonCells.h"
#include "forms/FormJson.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

namespace korlib::resultset::stacks {

namespace {

namespace json = korlib::forms::json;

// One opened dataset above the root. The two flags record how its rows were made, which pathLocked
// needs to decide whether a row number and a field name belong in a path.
struct Level {
    void *handle = nullptr;
    std::string description;
    std::string path; // the document path of the opened value
    // An array: one row per element. A document: its fields as one row.
    bool elements = false;
    // An array opened as one column of its elements (not all documents).
    bool scalarElements = false;
    // The cell of the level below that it was opened from.
    std::int32_t column = -1;
    // Both coordinates count in the dataset directly below, which is the root for the first level.
    std::int32_t row = -1;
};

// levels[0] was opened from a cell of the root, and levels[i] from a cell of levels[i - 1]. The
// weak pointer keeps a closed root from living on, and shows when its handle has come to mean
// another dataset.
struct Stack {
    void *root = nullptr;
    std::weak_ptr<DatasetObject> rootObject;
    std::vector<Level> levels; // above the root, bottom first
};

// The stacks are held by pointer so that a Place stays valid while the vector grows. A sweep may
// still erase a stack, so a Place must not be used after one or outside the lock.
struct Stacks {
    std::mutex lock;
    std::vector<std::unique_ptr<Stack>> all;
};

Stacks &allStacks()
{
    static Stacks made;
    return made;
}

// Where a handle stands: its stack (nullptr for a dataset that is the lone
// root of its own stack) and its index there, 0 for the root.
struct Place {
    Stack *stack = nullptr;
    std::size_t index = 0;
    // Tells an open dataset without a stack from a handle that is not open; the stack pointer is
    // null for both.
    bool known = false;
};

// levelIndex is the number of levels to keep. A Place index can be passed directly: for root, A
// and B, the index 1 of A keeps A and releases B.
void releaseLevelsFrom(Stack &stack, std::size_t levelIndex)
{
    // Top first, so that a level never outlives the one it was opened from.
    while (stack.levels.size() > levelIndex) {
        // The entry leaves the vector before its dataset is released, so the stack does not list a
        // handle that is already gone.
        void *going = stack.levels.back().handle;
        stack.levels.pop_back();
        releaseDataset(going);
    }
}

// Drops the stacks whose root went and cuts a stack at a level that was
// released from outside.
void sweepLocked(Stacks &held)
{
    for (auto it = held.all.begin(); it != held.all.end();) {
        Stack &stack = **it;
        // An expired pointer alone is not enough: someone may still hold the object after it was
        // closed, or the handle may now find a different one.
        if (stack.rootObject.expired() || findDataset(stack.root).get() != stack.rootObject.lock().get()) {
            releaseLevelsFrom(stack, 0);
            it = held.all.erase(it);
            continue;
        }
        for (std::size_t i = 0; i < stack.levels.size(); ++i)
            if (!findDataset(stack.levels[i].handle)) {
                // The levels above a missing one have lost the cell they came from and go with it.
                // The loop must end here, as the vector has just shrunk.
                releaseLevelsFrom(stack, i);
                break;
            }
        // A stack without levels is dropped, because a lone root needs none: placeLocked
        // recognises it by its open dataset.
        it = stack.levels.empty() ? held.all.erase(it) : std::next(it);
    }
}

// Level i is reported as index i + 1, leaving 0 for the root. Handles in no stack fall through to
// the dataset lookup, so a lone root is known but has no stack.
Place placeLocked(Stacks &held, const void *handle)
{
    if (!handle)
        return {};
    for (const auto &stack : held.all) {
        if (stack->root == handle)
            return {stack.get(), 0, true};
        for (std::size_t i = 0; i < stack->levels.size(); ++i)
            if (stack->levels[i].handle == handle)
                return {stack.get(), i + 1, true};
    }
    return {nullptr, 0, findDataset(handle) != nullptr};
}

// Prefers the column's own name to its label, since the result goes into document paths.
std::string columnName(const ResultStore &store, std::int32_t column)
{
    const ResultColumn &definition = store.column(column);
    return definition.name.empty() ? definition.displayName : definition.name;
}

// A root cell in column "items" has the path "items". If that is an array of documents, row 2 and
// column "name" of the opened level give "items.2.name"; if it is an array of plain values, row 2
// gives "items.2". A document "address" gives "address.city", without a row, as it has only one. A
// cell outside the store gives an empty path.
std::string pathLocked(const Place &place, const ResultStore &store, std::int32_t column, std::int32_t row)
{
    if (column < 0 || column >= store.columnCount() || row < 0 || row >= store.rowCount())
        return {};
    if (!place.stack || place.index == 0)
        return columnName(store, column);
    const Level &level = place.stack->levels[place.index - 1];
    if (!level.elements)
        return level.path + "." + columnName(store, column);
    const std::string element = level.path + "." + std::to_string(row);
    return level.scalarElements ? element : element + "." + columnName(store, column);
}

// --- From JSON to rows -------------------------------------------------------------


CellValue cellOf(const json::Value *value) { return cellOfJson(value); }

// The column type that all present values of a column fit.
TCMDatasetFieldType typeOf(const std::vector<std::vector<CellValue>> &rows, std::size_t column)
{
    // Every row must have a cell for this column. tableOf sees to that by adding one cell per name
    // even where an element lacks the field.
    std::vector<const CellValue *> cells;
    cells.reserve(rows.size());
    for (const std::vector<CellValue> &row : rows)
        cells.push_back(&row[column]);
    return columnTypeOf(cells);
}

// types runs parallel to rows: types[r][c] belongs to rows[r][c], and each row is as wide as
// names.
struct Table {
    std::vector<std::string> names;
    std::vector<std::vector<CellValue>> rows;
    std::vector<std::vector<TCMDatasetValueType>> types; // one per cell
    bool elements = false;
    bool scalarElements = false;
};

// Expects an array or a document, which openCell has checked. A document becomes one row, an array
// of documents one column per field, and any other array a single column named after the cell's
// field.
Table tableOf(const json::Value &value, const std::string &fieldName)
{
    Table table;
    if (value.type == json::Value::Type::Object) {
        table.names = value.keys;
        std::vector<CellValue> row;
        std::vector<TCMDatasetValueType> types;
        for (const json::Value &item : value.items) {
            row.push_back(cellOf(&item));
            types.push_back(nestedTypeOf(&item));
        }
        table.rows.push_back(std::move(row));
        table.types.push_back(std::move(types));
        return table;
    }
    table.elements = true;
    // all_of is true for an empty array, so emptiness is tested first; [] then becomes one column
    // without rows instead of a table without columns. One plain value among documents, as in
    // [{"a":1}, 2], also leads to the single column.
    const bool documents =
        !value.items.empty() && std::all_of(value.items.begin(), value.items.end(), [](const json::Value &item) {
            return item.type == json::Value::Type::Object;
        });
    if (!documents) {
        table.scalarElements = true;
        table.names.push_back(fieldName);
        for (const json::Value &item : value.items) {
            table.rows.push_back({cellOf(&item)});
            table.types.push_back({nestedTypeOf(&item)});
        }
        return table;
    }
    // Every field met in any element, in the order first met.
    for (const json::Value &item : value.items)
        for (const std::string &key : item.keys)
            if (std::find(table.names.begin(), table.names.end(), key) == table.names.end())
                table.names.push_back(key);
    for (const json::Value &item : value.items) {
        std::vector<CellValue> row;
        std::vector<TCMDatasetValueType> types;
        // Going by the collected names keeps the columns aligned: [{"a":1}, {"b":2}] gives the
        // columns a and b, with a cell for the missing b in the first row and for the missing a in
        // the second.
        for (const std::string &name : table.names) {
            row.push_back(cellOf(item.member(name)));
            types.push_back(nestedTypeOf(item.member(name)));
        }
        table.rows.push_back(std::move(row));
        table.types.push_back(std::move(types));
    }
    return table;
}

void *registerTable(const Table &table, std::uint32_t connType)
{
    std::vector<ResultColumn> columns;
    for (std::size_t c = 0; c < table.names.size(); ++c) {
        ResultColumn column;
        column.name = column.displayName = table.names[c];
        // Settled from all rows beforehand, because the store takes its columns when it is made.
        column.fieldType = typeOf(table.rows, c);
        columns.push_back(std::move(column));
    }
    auto store = std::make_shared<ResultStore>(std::move(columns), connType, 65001);
    store->reserveRows(table.rows.size());
    std::vector<CellView> views;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        views.clear();
        for (const CellValue &cell : table.rows[r])
            views.push_back(cell.view());
        store->appendRow(views);
        // The types are set by row index, so the row has to be appended first. The store starts
        // empty, so r is the same row in the table and in the store.
        for (std::size_t c = 0; c < table.types[r].size(); ++c)
            store->setValueType(std::int32_t(r), int(c), table.types[r][c]);
    }
    return registerDataset(std::move(store));
}

void setError(std::string *error, const char *message)
{
    if (error)
        *error = message;
}

} // namespace

// Returns the new handle, or nullptr with the reason in error, which may be null. Levels above the
// dataset are released only once the new one is registered, so a failed attempt leaves them open.
void *openCell(const void *dataset, std::int32_t column, std::int32_t row, std::string *error)
{
    Stacks &held = allStacks();
    std::lock_guard locker(held.lock);
    sweepLocked(held);
    // Holding the object keeps the store and the cell read from it alive until the end of the
    // function.
    const std::shared_ptr<DatasetObject> found = findDataset(dataset);
    if (!found) {
        setError(error, "The dataset is not open.");
        return nullptr;
    }
    const ResultStore &store = found->store();
    if (column < 0 || column >= store.columnCount() || row < 0 || row >= store.rowCount()) {
        setError(error, "The cell is outside the dataset.");
        return nullptr;
    }
    const CellView cell = store.cell(row, column);
    std::optional<json::Value> value;
    // A string marked as one is a string, whatever its text reads like.
    if ((cell.kind == CellKind::Text && store.keptValueType(row, column) != libkorInterface::DatasetValueTypeString) ||
        cell.kind == CellKind::Blob)
        value = json::parse(cell.bytes);
    // Valid JSON such as 5 or "x" is refused as well, since it has no rows to show.
    if (!value || (value->type != json::Value::Type::Array && value->type != json::Value::Type::Object)) {
        setError(error, "The cell holds no array or document.");
        return nullptr;
    }

    Place place = placeLocked(held, dataset);
    const std::string path = pathLocked(place, store, column, row);
    const Table table = tableOf(*value, columnName(store, column));
    void *opened = registerTable(table, store.connType());
    if (!opened) {
        setError(error, "The cell could not be opened.");
        return nullptr;
    }
    // The first cell opened from a lone dataset creates its stack. place.index is already 0, which
    // is right for the new root.
    if (!place.stack) {
        auto stack = std::make_unique<Stack>();
        stack->root = const_cast<void *>(dataset);
        stack->rootObject = found;
        place.stack = stack.get();
        held.all.push_back(std::move(stack));
    }
    // Opening from a lower dataset replaces everything above it. Afterwards exactly place.index
    // levels remain, so the new one lands directly above the dataset it came from.
    releaseLevelsFrom(*place.stack, place.index);
    Level level;
    level.handle = opened;
    level.description = columnName(store, column);
    level.path = path;
    level.elements = table.elements;
    level.scalarElements = table.scalarElements;
    level.column = column;
    level.row = row;
    place.stack->levels.push_back(std::move(level));
    return opened;
}

// Gives the whole stack, root first, whichever of its datasets is passed, so levels above that
// dataset are included. A lone dataset gives just itself, and a handle that is not open gives
// nothing.
std::vector<void *> members(const void *dataset)
{
    Stacks &held = allStacks();
    std::lock_guard locker(held.lock);
    sweepLocked(held);
    const Place place = placeLocked(held, dataset);
    if (!place.known)
        return {};
    if (!place.stack)
        return {const_cast<void *>(dataset)};
    std::vector<void *> handles{place.stack->root};
    for (const Level &level : place.stack->levels)
        handles.push_back(level.handle);
    return handles;
}

// An open dataset with no stack counts as a root too.
bool isRoot(const void *dataset)
{
    Stacks &held = allStacks();
    std::lock_guard locker(held.lock);
    sweepLocked(held);
    const Place place = placeLocked(held, dataset);
    return place.known && place.index == 0;
}

std::string description(const void *dataset)
{
    Stacks &held = allStacks();
    std::lock_guard locker(held.lock);
    sweepLocked(held);
    const Place place = placeLocked(held, dataset);
    return place.stack && place.index > 0 ? place.stack->levels[place.index - 1].description : std::string();
}

std::string cellPath(const void *dataset, std::int32_t column, std::int32_t row)
{
    Stacks &held = allStacks();
    std::lock_guard locker(held.lock);
    sweepLocked(held);
    const std::shared_ptr<DatasetObject> found = findDataset(dataset);
    if (!found)
        return {};
    return pathLocked(placeLocked(held, dataset), found->store(), column, row);
}

// target stays open; dataset only says which stack is meant and is itself released when it stands
// above target. Nothing happens unless both are in the same stack.
void closeAbove(const void *dataset, const void *target)
{
    Stacks &held = allStacks();
    std::lock_guard locker(held.lock);
    sweepLocked(held);
    const Place place = placeLocked(held, dataset);
    const Place at = placeLocked(held, target);
    if (place.stack && at.stack == place.stack)
        releaseLevelsFrom(*at.stack, at.index);
}

void *restoreRoot(const void *dataset)
{
    Stacks &held = allStacks();
    std::lock_guard locker(held.lock);
    sweepLocked(held);
    const Place place = placeLocked(held, dataset);
    if (!place.known)
        return nullptr;
    if (!place.stack)
        return const_cast<void *>(dataset);
    // Read before the levels go: the sweep below erases the emptied stack, and place.stack is no
    // longer valid after it.
    void *root = place.stack->root;
    releaseLevelsFrom(*place.stack, 0);
    sweepLocked(held);
    return root;
}

namespace {

// The level opened from at on the way up to dataset, or nullptr.
const Level *levelAbove(Stacks &held, const void *dataset, const void *at)
{
    const Place place = placeLocked(held, dataset);
    const Place below = placeLocked(held, at);
    if (!place.stack || below.stack != place.stack || below.index >= place.index)
        return nullptr;
    // at has the index below.index, and level i has index i + 1, so this is the level directly
    // above at. The pointer may only be read while the lock is held.
    return &place.stack->levels[below.index];
}

// The cell (its column or its row, by `coordinate`) that the level above at
// on the way up to dataset was opened from; -1 when at is not below dataset.
std::int32_t openedFrom(const void *dataset, const void *at, std::int32_t Level::*coordinate)
{
    Stacks &held = allStacks();
    std::lock_guard locker(held.lock);
    sweepLocked(held);
    const Level *level = levelAbove(held, dataset, at);
    // The number is copied out under the lock, as the level may be released as soon as it is free.
    return level ? level->*coordinate : -1;
}

// The root cell's column or row (by `coordinate`): current for the root
// itself, else the cell the first level was opened from; -1 for a dataset
// that is in no stack.
std::int32_t rootCoordinate(const void *dataset, std::int32_t current, std::int32_t Level::*coordinate)
{
    Stacks &held = allStacks();
    std::lock_guard locker(held.lock);
    sweepLocked(held);
    const Place place = placeLocked(held, dataset);
    if (!place.known)
        return -1;
    // An index above 0 means that there is at least one level, so front() exists. A lone root also
    // has index 0 and gets current back without its null stack being touched.
    return place.index == 0 ? current : place.stack->levels.front().*coordinate;
}

} // namespace

// If A was opened from column 3 of the root and B from column 1 of A, then for B the answer is 3
// at the root, 1 at A and -1 at B itself.
std::int32_t columnAt(const void *dataset, const void *at) { return openedFrom(dataset, at, &Level::column); }

std::int32_t rowAt(const void *dataset, const void *at) { return openedFrom(dataset, at, &Level::row); }

std::int32_t rootColumn(const void *dataset, std::int32_t currentColumn)
{
    return rootCoordinate(dataset, currentColumn, &Level::column);
}

// Every level of a stack gets the same answer, the root row that the first level came from;
// currentRow matters only when dataset is the root.
std::int32_t rootRow(const void *dataset, std::int32_t currentRow)
{
    return rootCoordinate(dataset, currentRow, &Level::row);
}

} // namespace korlib::resultset::stacks
