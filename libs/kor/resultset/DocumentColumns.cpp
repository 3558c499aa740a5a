/*
 * Turns the fields of JSON documents held in a dataset column into columns of their own, and takes
 * them away again. The result store is never widened or narrowed in place: expanding and
 * collapsing both build a second store with the wanted columns and swap it into the dataset. A
 * record per dataset handle, kept under one lock, remembers by name which columns each expansion
 * added, so that a collapse can also remove what was expanded further below. Both refuse to
 * rebuild while edits are pending, since the copy carries cells, kinds and the edit target but no
 * cached edits.
 */
#include "DocumentColumns.h"

#include "Datasets.h"
#include "JsonCells.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace korlib::resultset::documents {

namespace {

namespace json = korlib::forms::json;

// What was expanded in one dataset: the expanded column's name and the
// names of the columns its expansion added.
struct Expansions {
    // Weak, so that this record keeps no released dataset alive; it also tells whether the handle
    // still means the same dataset.
    std::weak_ptr<DatasetObject> owner;
    // Kept by name because column indexes shift with each rebuild. With "doc" expanded and then
    // "doc.a", it holds "doc" -> {"doc.a", "doc.b"} and "doc.a" -> {"doc.a.x"}.
    std::map<std::string, std::vector<std::string>> added;
};

// Keyed by dataset handle. The lock is held for the whole of an expand or collapse, so the record
// and the store change together as seen by the other calls here.
struct Registry {
    std::mutex lock;
    std::map<const void *, Expansions> all;
};

// Never destroyed: work still running on the data thread when libkor is
// unloaded registers and releases datasets after this file's statics would
// have gone.
Registry &registry()
{
    static Registry *const made = new Registry;
    return *made;
}

// The live record of dataset (a stale one, of a handle since reused, is
// dropped); created when make is set.
Expansions *expansionsLocked(Registry &held, const void *dataset, const std::shared_ptr<DatasetObject> &object,
                             bool make)
{
    auto found = held.all.find(dataset);
    // An expired owner locks to null, which never equals the caller's live object, so a record
    // left by a released dataset is dropped here even when the address is in use again.
    if (found != held.all.end() && found->second.owner.lock() != object) {
        held.all.erase(found);
        found = held.all.end();
    }
    if (found == held.all.end()) {
        if (!make)
            return nullptr;
        found = held.all.emplace(dataset, Expansions{object, {}}).first;
    }
    // The pointer stays good only while the caller holds the registry's lock, as a later call may
    // erase the record.
    return &found->second;
}

// The name under which expansions are recorded and columns are matched; a column without a name
// goes by its display name.
std::string nameOf(const ResultStore &store, int column)
{
    const ResultColumn &definition = store.column(column);
    return definition.name.empty() ? definition.displayName : definition.name;
}

int columnNamed(const ResultStore &store, const std::string &name)
{
    for (int c = 0; c < store.columnCount(); ++c)
        if (nameOf(store, c) == name)
            return c;
    return -1;
}

// Must be asked before each rebuild: the new store would start without the pending edits, and they
// would be lost to the dataset.
bool refuseChanged(const ResultStore &store, std::string &error)
{
    if (!store.changed())
        return false;
    error = "Apply or discard the pending changes first; the columns of a document can then be changed.";
    return true;
}

// A copy of store with the columns keep names (in their order) followed by
// extra columns: each extra column's cells come from extraCells (row-major).
std::shared_ptr<ResultStore> rebuilt(const ResultStore &store, const std::vector<int> &keep,
                                     const std::vector<ResultColumn> &extra,
                                     const std::vector<std::vector<CellValue>> &extraCells,
                                     const std::vector<std::vector<TCMDatasetValueType>> &extraTypes)
{
    std::vector<ResultColumn> columns;
    for (int c : keep)
        columns.push_back(store.column(c));
    columns.insert(columns.end(), extra.begin(), extra.end());
    auto made = std::make_shared<ResultStore>(std::move(columns), store.connType(), store.codePage());
    if (std::optional<EditTarget> target = store.editTarget()) {
        std::vector<int> keys;
        // Key columns are indexes into the old store and must be moved to the new one: with
        // columns 0, 2 and 3 kept, key 2 becomes 1. A key whose column is not kept drops out.
        for (int key : target->keyColumns) {
            const auto at = std::find(keep.begin(), keep.end(), key);
            if (at != keep.end())
                keys.push_back(int(at - keep.begin()));
        }
        target->keyColumns = keys;
        made->setEditTarget(*target);
    }
    const std::int32_t rows = store.rowCount();
    made->reserveRows(std::size_t(rows));
    // These views point into the old store and extraCells, so both must outlive the appendRow call
    // that reads them.
    std::vector<CellView> views;
    for (std::int32_t r = 0; r < rows; ++r) {
        views.clear();
        for (int c : keep)
            views.push_back(store.cell(r, c));
        // Dropping columns passes no extra cells, and the row then consists of the kept cells
        // alone.
        if (std::size_t(r) < extraCells.size())
            for (const CellValue &cell : extraCells[std::size_t(r)])
                views.push_back(cell.view());
        made->appendRow(views);
        // Every kept cell keeps the kind it was read with (an object id
        // stays one, so that its document is found again by it).
        for (std::size_t i = 0; i < keep.size(); ++i)
            if (const TCMDatasetValueType type = store.valueType(r, keep[i]);
                type != ValueType::String && store.cell(r, keep[i]).kind == CellKind::Text)
                made->setValueType(r, int(i), type);
        // The extra columns follow the kept ones, so extra column i lies at keep.size() + i.
        if (std::size_t(r) < extraTypes.size())
            for (std::size_t i = 0; i < extraTypes[std::size_t(r)].size(); ++i)
                made->setValueType(r, int(keep.size() + i), extraTypes[std::size_t(r)][i]);
    }
    return made;
}

// Every name added under name, and under those in turn.
void addedBelow(const Expansions &expansions, const std::string &name, std::set<std::string> &out,
                std::vector<std::string> &expandedOut)
{
    const auto found = expansions.added.find(name);
    if (found == expansions.added.end())
        return;
    expandedOut.push_back(name);
    for (const std::string &child : found->second)
        if (out.insert(child).second)
            addedBelow(expansions, child, out, expandedOut);
}

// Rebuilds the store without the named columns, then forgets the expansions listed in expanded.
// When none of the names is a column any more the store is left as it is, but the record is still
// cleared.
bool dropColumns(DatasetObject &object, Expansions &expansions, const std::set<std::string> &names,
                 const std::vector<std::string> &expanded)
{
    const ResultStore &store = object.store();
    std::vector<int> keep;
    for (int c = 0; c < store.columnCount(); ++c)
        if (!names.count(nameOf(store, c)))
            keep.push_back(c);
    if (int(keep.size()) != store.columnCount())
        object.replaceStore(rebuilt(store, keep, {}, {}, {}));
    for (const std::string &name : expanded)
        expansions.added.erase(name);
    return true;
}

std::shared_ptr<DatasetObject> openDataset(const void *dataset, std::string &error)
{
    std::shared_ptr<DatasetObject> object = findDataset(dataset);
    if (!object)
        error = "The dataset is not open.";
    return object;
}

} // namespace

bool expand(const void *dataset, std::int32_t column, std::string &error)
{
    // Holding the shared pointer keeps the dataset alive to the end of the call, even if another
    // thread releases the handle meanwhile.
    const std::shared_ptr<DatasetObject> object = openDataset(dataset, error);
    if (!object)
        return false;
    Registry &held = registry();
    std::lock_guard locker(held.lock);
    const ResultStore &store = object->store();
    if (column < 0 || column >= store.columnCount()) {
        error = "The column is outside the dataset.";
        return false;
    }
    if (refuseChanged(store, error))
        return false;
    const std::string parent = nameOf(store, column);
    Expansions *expansions = expansionsLocked(held, dataset, object, true);
    if (expansions->added.count(parent))
        return true; // open already

    // The members of every document in the column, in the order first met.
    const std::int32_t rows = store.rowCount();
    std::vector<std::optional<json::Value>> parsed(static_cast<std::size_t>(rows));
    std::vector<std::string> members;
    for (std::int32_t r = 0; r < rows; ++r) {
        // Documents read from a server are typed; a result made from text
        // has its documents as JSON objects. A string marked as one is a
        // string, whatever its text reads like.
        const TCMDatasetValueType type = store.valueType(r, column);
        if ((type != ValueType::Document && type != ValueType::String) ||
            store.keptValueType(r, column) == ValueType::String)
            continue;
        parsed[std::size_t(r)] = json::parse(store.cell(r, column).bytes);
        const std::optional<json::Value> &document = parsed[std::size_t(r)];
        // Text that does not parse, and arrays or plain values, add no members; such a row still
        // gets a cell in each new column below.
        if (!document || document->type != json::Value::Type::Object)
            continue;
        for (const std::string &key : document->keys)
            if (std::find(members.begin(), members.end(), key) == members.end())
                members.push_back(key);
    }
    if (members.empty()) {
        error = "The column \"" + parent + "\" holds no document with fields to show as columns.";
        return false;
    }
    std::vector<std::string> names;
    std::vector<std::string> keys;
    // A member whose column name is already taken gets no second column. It is not recorded
    // either, so a collapse leaves the existing column alone.
    for (const std::string &key : members)
        if (columnNamed(store, parent + "." + key) < 0) {
            names.push_back(parent + "." + key);
            keys.push_back(key);
        }
    std::vector<std::vector<CellValue>> cells(static_cast<std::size_t>(rows));
    std::vector<std::vector<TCMDatasetValueType>> types(static_cast<std::size_t>(rows));
    // Each row gets exactly one cell and one type per key, in the order of keys, since rebuilt
    // relies on that order. With {"a":1} and {"b":2} in "doc", the keys are a and b; row 0 has 1
    // for "doc.a" and a missing member, passed as null, for "doc.b".
    for (std::int32_t r = 0; r < rows; ++r) {
        const std::optional<json::Value> &document = parsed[std::size_t(r)];
        for (const std::string &key : keys) {
            const json::Value *member =
                document && document->type == json::Value::Type::Object ? document->member(key) : nullptr;
            cells[std::size_t(r)].push_back(cellOfJson(member));
            types[std::size_t(r)].push_back(nestedTypeOf(member));
        }
    }
    std::vector<ResultColumn> extra;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The column's type is chosen from its cells in all rows together, since documents may
        // hold different kinds of value under one key.
        std::vector<const CellValue *> column;
        for (const std::vector<CellValue> &row : cells)
            column.push_back(&row[i]);
        ResultColumn definition;
        definition.name = definition.displayName = names[i];
        definition.fieldType = columnTypeOf(column);
        extra.push_back(std::move(definition));
    }
    std::vector<int> keep;
    for (int c = 0; c < store.columnCount(); ++c)
        keep.push_back(c);
    // The old store stays alive in the dataset after the swap, so readers still holding it are not
    // cut off.
    object->replaceStore(rebuilt(store, keep, extra, cells, types));
    expansions->added[parent] = names;
    return true;
}

bool collapse(const void *dataset, std::int32_t column, std::string &error)
{
    const std::shared_ptr<DatasetObject> object = openDataset(dataset, error);
    if (!object)
        return false;
    Registry &held = registry();
    std::lock_guard locker(held.lock);
    const ResultStore &store = object->store();
    // Unlike expand, a column outside the dataset counts as success here: there is nothing to
    // collapse.
    if (column < 0 || column >= store.columnCount())
        return true;
    Expansions *expansions = expansionsLocked(held, dataset, object, false);
    if (!expansions || !expansions->added.count(nameOf(store, column)))
        return true;
    // Asked only once there is something to collapse, so that a call with nothing to do succeeds
    // even with edits pending.
    if (refuseChanged(store, error))
        return false;
    std::set<std::string> names;
    std::vector<std::string> expanded;
    // Collapsing "doc" also takes "doc.a.x" when "doc.a" was expanded, as those columns would
    // otherwise stay behind without their parent.
    addedBelow(*expansions, nameOf(store, column), names, expanded);
    return dropColumns(*object, *expansions, names, expanded);
}

bool collapseAll(const void *dataset, std::string &error)
{
    const std::shared_ptr<DatasetObject> object = openDataset(dataset, error);
    if (!object)
        return false;
    Registry &held = registry();
    std::lock_guard locker(held.lock);
    Expansions *expansions = expansionsLocked(held, dataset, object, false);
    if (!expansions || expansions->added.empty())
        return true;
    if (refuseChanged(object->store(), error))
        return false;
    std::set<std::string> names;
    std::vector<std::string> expanded;
    // No walk down the levels is needed: nested expansions have entries of their own in the same
    // map, so one pass meets every added column.
    for (const auto &[name, added] : expansions->added) {
        expanded.push_back(name);
        names.insert(added.begin(), added.end());
    }
    return dropColumns(*object, *expansions, names, expanded);
}

bool isExpanded(const void *dataset, std::int32_t column)
{
    const std::shared_ptr<DatasetObject> object = findDataset(dataset);
    if (!object)
        return false;
    Registry &held = registry();
    std::lock_guard locker(held.lock);
    const ResultStore &store = object->store();
    if (column < 0 || column >= store.columnCount())
        return false;
    // Looks without creating a record, though a stale one is still dropped on the way.
    const Expansions *expansions = expansionsLocked(held, dataset, object, false);
    return expansions && expansions->added.count(nameOf(store, column));
}

} // namespace korlib::resultset::documents
