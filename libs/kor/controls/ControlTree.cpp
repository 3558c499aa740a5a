/*
 * Builds and changes the tree of control descriptions behind a panel, and answers the panel's
 * events on it. The descriptions live in the object store and are read and written by property
 * number under the store's lock, while a tree's own lock guards its fetch items, default focus and
 * kept clipboard rows. A registry maps each root to its tree, so treeOf can get from a
 * description's handle to the tree it belongs to. Methods that change what the panel shows post a
 * notification after the change is stored. The typed accessors take the store's lock themselves,
 * so they must not be called while it is held.
 */
#include "ControlTree.h"

#include "ControlKinds.h"
#include "KorInterface.h"
#include "forms/FormWorker.h"
#include "notify/NotificationHub.h"

#include <algorithm>
#include <atomic>
#include <shared_mutex>
#include <unordered_map>

namespace korlib::controls {

namespace {

using namespace libkorInterface;

// Root handle -> its tree, for the trees alive.
struct Registry {
    // Guards trees, which holds plain pointers. The destructor takes it too, so a tree found under
    // the lock has not finished being destroyed.
    std::mutex lock;
    std::unordered_map<const void *, ControlTree *> trees;
};

Registry &registry()
{
    static Registry made;
    return made;
}

// Shared by all trees, so an id kept by one tree does not turn up in another. It starts at 1,
// clear of the -1 that stands for no kept rows.
std::atomic<std::int32_t> nextClipboardID{1};

ObjectStore &store() { return ObjectStore::instance(); }

// The result knows its parent but is not in one of the parent's lists yet; appendTo does that.
// Until then the returned pointer is what keeps it.
std::shared_ptr<KorObject> makeDescription(std::int32_t kind, KorObject *parent)
{
    std::shared_ptr<KorObject> made = ObjectStore::create(Control, parent);
    std::unique_lock locker(store().lock());
    // Has to come before the values are written, because a number without a definition has nothing
    // to change. A kind outside the enumeration gets only its kind stored, and the writes after it
    // are skipped.
    made->properties() = PropertySet(propertiesOfKind(kind));
    if (auto *k = made->properties().changeAs<std::int32_t>(prop::Kind))
        *k = kind;
    if (auto *enabled = made->properties().changeAs<bool>(prop::Enabled))
        *enabled = true;
    // Text-like inputs report edits after a pause unless told otherwise.
    if (auto *interval = isInputKind(kind) ? made->properties().changeAs<std::uint32_t>(10) : nullptr)
        *interval = 200;
    // A memo scrolls its overflowing lines and sets no limit to the lines
    // it grows to.
    if (kind == ControlKindMemo) {
        if (auto *scrollBar = made->properties().changeAs<bool>(16))
            *scrollBar = true;
        if (auto *maxLines = made->properties().changeAs<std::int32_t>(17))
            *maxLines = -1;
    }
    return made;
}

// An index that is negative or not below the size appends. With 3 elements, index 1 inserts before
// the second, while 3 and -1 both add at the end. False means the parent is gone or has no such
// list, and made is then dropped.
bool appendTo(KorObject *parent, std::int32_t list, std::shared_ptr<KorObject> made, std::int32_t index = -1)
{
    std::unique_lock locker(store().lock());
    if (!store().findLocked(parent))
        return false;
    auto *elements = parent->properties().changeAs<ObjectElements>(list);
    if (!elements)
        return false;
    if (index < 0 || index >= std::int32_t(elements->size()))
        elements->push_back(std::move(made));
    else
        elements->insert(elements->begin() + index, std::move(made));
    return true;
}

// Keeps empty parts, so columns stay in place: "a", two tabs and "b" give "a", "" and "b". Empty
// text gives one empty part, and a separator at the end gives an empty last part.
std::vector<std::string> splitText(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            break;
        start = at + 1;
    }
    return parts;
}

// The text form of a cell, used for copying and duplicating rows. It has to stay in step with
// setCellText, which reads the same form back. A check box becomes "1" or "0", and kinds not named
// here give their description.
std::string cellText(const KorObject *cell)
{
    switch (kindOf(cell).value_or(-1)) {
    case ControlKindEdit:
        return getText(cell, prop::EditText);
    case ControlKindCheckBox:
        return get<bool>(cell, prop::Checked) ? "1" : "0";
    case ControlKindComboBox:
        return getText(cell, prop::ComboStringValue);
    default:
        return getText(cell, prop::Description);
    }
}

// A check box is ticked by exactly "1" or "true"; other text, "TRUE" included, clears it. A combo
// box gets only its text value, and its integer value stays as it was.
void setCellText(KorObject *cell, const std::string &text)
{
    switch (kindOf(cell).value_or(-1)) {
    case ControlKindEdit:
        setText(cell, prop::EditText, text);
        break;
    case ControlKindCheckBox:
        set<bool>(cell, prop::Checked, text == "1" || text == "true");
        break;
    case ControlKindComboBox:
        setText(cell, prop::ComboStringValue, text);
        break;
    default:
        setText(cell, prop::Description, text);
        break;
    }
}

} // namespace

// ---- Typed access ----------------------------------------------------------

std::optional<std::int32_t> kindOf(const void *handle)
{
    std::shared_lock locker(store().lock());
    KorObject *object = store().findLocked(handle);
    // The type is checked first because property 0 holds a kind only in a Control; in a menu entry
    // it is the caption.
    if (!object || object->type() != Control)
        return std::nullopt;
    const auto *kind = object->properties().findAs<std::int32_t>(prop::Kind);
    return kind ? std::optional<std::int32_t>(*kind) : std::nullopt;
}

// A missing object or property gives the type's zero value, so the caller can't tell it from a
// stored 0 or false.
template <class T> T get(const KorObject *object, std::int32_t number)
{
    std::shared_lock locker(store().lock());
    if (!store().findLocked(object))
        return T{};
    const T *value = object->properties().findAs<T>(number);
    return value ? *value : T{};
}

// Does nothing when the object is gone or has no property of this number and type. No notification
// is posted, so callers do that where the panel has to know.
template <class T> void set(KorObject *object, std::int32_t number, T value)
{
    std::unique_lock locker(store().lock());
    if (!store().findLocked(object))
        return;
    if (T *stored = object->properties().changeAs<T>(number))
        *stored = value;
}

// The templates are defined only in this source file, so the types that others may use have to be
// instantiated here. A further type needs its own line for get and for set, or it fails to link.
template bool get<bool>(const KorObject *, std::int32_t);
template std::int32_t get<std::int32_t>(const KorObject *, std::int32_t);
template std::uint32_t get<std::uint32_t>(const KorObject *, std::int32_t);
template std::int64_t get<std::int64_t>(const KorObject *, std::int32_t);
template double get<double>(const KorObject *, std::int32_t);
template void set<bool>(KorObject *, std::int32_t, bool);
template void set<std::int32_t>(KorObject *, std::int32_t, std::int32_t);
template void set<std::uint32_t>(KorObject *, std::int32_t, std::uint32_t);
template void set<std::int64_t>(KorObject *, std::int32_t, std::int64_t);
template void set<double>(KorObject *, std::int32_t, double);

std::string getText(const KorObject *object, std::int32_t number)
{
    std::shared_lock locker(store().lock());
    if (!store().findLocked(object))
        return {};
    const StoredText *value = object->properties().findAs<StoredText>(number);
    // Encrypted text is not handed out: it reads as empty, the same as a missing one.
    return value && !value->encrypted ? value->bytes : std::string();
}

void setText(KorObject *object, std::int32_t number, std::string_view value)
{
    std::unique_lock locker(store().lock());
    if (!store().findLocked(object))
        return;
    // Replaces the encrypted mark along with the bytes, so text that was encrypted before reads
    // back through getText afterwards.
    if (StoredText *stored = object->properties().changeAs<StoredText>(number))
        *stored = StoredText{std::string(value), false};
}

void addText(KorObject *object, std::int32_t list, std::string_view value)
{
    std::unique_lock locker(store().lock());
    if (!store().findLocked(object))
        return;
    if (auto *texts = object->properties().changeAs<std::vector<StoredText>>(list))
        texts->push_back(StoredText{std::string(value), false});
}

void addInt(KorObject *object, std::int32_t list, std::int32_t value)
{
    std::unique_lock locker(store().lock());
    if (!store().findLocked(object))
        return;
    if (auto *ints = object->properties().changeAs<std::vector<std::int32_t>>(list))
        ints->push_back(value);
}

// Returns a copy of the list with shared ownership. Callers can walk it without the lock, and the
// elements stay alive even if rows are added or removed meanwhile.
std::vector<std::shared_ptr<KorObject>> objectsOf(const KorObject *object, std::int32_t list)
{
    std::shared_lock locker(store().lock());
    if (!store().findLocked(object))
        return {};
    const auto *elements = object->properties().findAs<ObjectElements>(list);
    return elements ? *elements : ObjectElements();
}

// ---- The tree --------------------------------------------------------------

ControlTree::ControlTree(const void *context, std::int32_t rootKind)
    : m_context(context), m_root(makeDescription(rootKind, nullptr))
{
    defineItemKinds();
    Registry &trees = registry();
    std::lock_guard locker(trees.lock);
    // The root's address is the key, which works as long as m_root holds the object. The tree is
    // not owned by a shared pointer yet, so treeOf gives null for it until construction is over.
    trees.trees[m_root.get()] = this;
}

ControlTree::~ControlTree()
{
    {
        Registry &trees = registry();
        std::lock_guard locker(trees.lock);
        // Must happen while m_root still holds the root, so that no other object can have this
        // address while the entry exists.
        trees.trees.erase(m_root.get());
    }
}

// Returns a plain handle, since the parent's list owns the description. Null means that the parent
// is gone or lacks the list, and the new description is dropped.
KorObject *ControlTree::add(KorObject *parent, std::int32_t list, std::int32_t kind)
{
    std::shared_ptr<KorObject> made = makeDescription(kind, parent);
    KorObject *handle = made.get();
    return appendTo(parent, list, std::move(made)) ? handle : nullptr;
}

void ControlTree::removeAll(KorObject *parent, std::int32_t list)
{
    // Declared before the locks, so the descriptions are destroyed after both are released. Until
    // then it also keeps the pointers in walk and gone valid.
    ObjectElements removed;
    std::vector<const void *> gone;
    {
        std::unique_lock locker(store().lock());
        if (!store().findLocked(parent))
            return;
        auto *elements = parent->properties().changeAs<ObjectElements>(list);
        if (!elements)
            return;
        removed.swap(*elements);
        // What the removed descriptions hold goes with them.
        std::vector<const KorObject *> walk;
        for (const auto &object : removed)
            walk.push_back(object.get());
        // Uses a list of its own instead of recursion and goes through each property that holds
        // objects, so rows, cells and menu entries at any depth are found.
        while (!walk.empty()) {
            const KorObject *object = walk.back();
            walk.pop_back();
            gone.push_back(object);
            object->properties().forEach([&](std::int32_t, const StoredValue &value) {
                if (const auto *children = std::get_if<ObjectElements>(&value))
                    for (const auto &child : *children)
                        walk.push_back(child.get());
            });
        }
    }
    // Fetch items and default focus are kept by address. An entry left behind could be taken for
    // that of a later description at the same address.
    std::lock_guard locker(m_lock);
    for (const void *object : gone) {
        m_fetchItems.erase(object);
        if (m_defaultFocus == object)
            m_defaultFocus = nullptr;
    }
}

KorObject *ControlTree::addMenuItem(KorObject *parent, std::int32_t list, std::string_view caption)
{
    defineItemKinds();
    std::shared_ptr<KorObject> made = ObjectStore::create(ControlMenuItem, parent);
    KorObject *handle = made.get();
    setText(handle, menuprop::Description, caption);
    // Entries don't pass through makeDescription, which would have enabled them, so it is done
    // here. Caption and switch are set before the entry is attached, so the parent does not list a
    // half-made one.
    set<bool>(handle, menuprop::Enabled, true);
    return appendTo(parent, list, std::move(made)) ? handle : nullptr;
}

void ControlTree::setFetchItems(const KorObject *description, std::vector<FetchItem> items)
{
    // A description with a list to fetch asks the panel for the fetch
    // (NeedFetch: 19 of a combo box, 15 of a list box).
    auto *target = const_cast<KorObject *>(description);
    // The switch has a different number in each kind, so other kinds only get their items stored.
    // It is set even when items is empty, and a later call replaces the earlier items.
    switch (kindOf(description).value_or(-1)) {
    case ControlKindComboBox:
    case ControlKindAdvancedComboBox: set<bool>(target, 19, true); break;
    case ControlKindListBox: set<bool>(target, 15, true); break;
    default: break;
    }
    std::lock_guard locker(m_lock);
    m_fetchItems[description] = std::move(items);
}

void ControlTree::setDefaultFocus(KorObject *description)
{
    std::lock_guard locker(m_lock);
    m_defaultFocus = description;
}

// Called after the panel has written a new value. Corrections and the modified mark are gathered
// first, so one refresh at most is posted.
void ControlTree::changed(KorObject *description)
{
    const std::int32_t kind = kindOf(description).value_or(-1);
    bool refresh = false;
    if (kind == ControlKindColorPicker) {
        // A colour outside the channel ranges is brought back into them.
        for (std::int32_t channel : {prop::ColorR, prop::ColorG, prop::ColorB}) {
            // A red of 300 becomes 255 and one of -5 becomes 0, each followed by a refresh so that
            // the panel shows the stored value. Values within 0 to 255 are left alone.
            const std::int32_t value = get<std::int32_t>(description, channel);
            if (value < 0 || value > 255) {
                set<std::int32_t>(description, channel, std::clamp(value, 0, 255));
                refresh = true;
            }
        }
        const double opacity = get<double>(description, prop::ColorA);
        if (opacity < 0.0 || opacity > 1.0) {
            set<double>(description, prop::ColorA, std::clamp(opacity, 0.0, 1.0));
            refresh = true;
        }
    }
    // The kind has to be checked first, since a section also has switches at 12 and 13 with other
    // meanings. Once the mark is set, later changes skip this and cause no further refresh.
    if (isInputKind(kind) && get<bool>(description, prop::MarkModifiedOnChange) &&
        !get<bool>(description, prop::IsModified)) {
        set<bool>(description, prop::IsModified, true);
        refresh = true;
    }
    if (refresh)
        post(NotifyRefresh, description);
}

void ControlTree::clicked(KorObject *) {}

void ControlTree::prepareMenuItems(KorObject *) {}

void ControlTree::menuItemExecute(KorObject *) {}

// Only the row counts here; the column is ignored.
void ControlTree::cellFocusChanged(KorObject *view, std::int32_t rowIndex, std::int32_t)
{
    rowFocusChanged(view, rowIndex);
}

void ControlTree::rowFocusChanged(KorObject *view, std::int32_t rowIndex)
{
    // A tabular view has no property for the focused row, so nothing is stored for it.
    if (kindOf(view) == ControlKindGridView)
        set<std::int32_t>(view, prop::GridFocusedRowIndex, rowIndex);
}

// Hands out a copy and keeps the items, so the same list can be fetched again. A description
// without items gives an empty list.
std::vector<FetchItem> ControlTree::fetch(const KorObject *description)
{
    std::lock_guard locker(m_lock);
    const auto found = m_fetchItems.find(description);
    return found == m_fetchItems.end() ? std::vector<FetchItem>() : found->second;
}

void ControlTree::scrollToDefaultFocus()
{
    // Copied out so that the tree's lock is free before the work is handed over.
    KorObject *target = nullptr;
    {
        std::lock_guard locker(m_lock);
        target = m_defaultFocus;
    }
    if (!target)
        return;
    // The panel hears of it from libkor's worker, never inside the call
    // that asked; a tree that is gone by then posts nothing.
    forms::postToWorker([weak = weak_from_this(), target] {
        if (const std::shared_ptr<ControlTree> tree = weak.lock())
            tree->post(NotifyScroll, target);
    });
}

// ---- Rows --------------------------------------------------------------------

KorObject *ControlTree::rowAdd(KorObject *view, std::int32_t index)
{
    const std::int32_t viewKind = kindOf(view).value_or(-1);
    if (viewKind != ControlKindGridView && viewKind != ControlKindTabularView)
        return nullptr;
    const bool grid = viewKind == ControlKindGridView;
    std::shared_ptr<KorObject> row = makeDescription(grid ? ControlKindGridViewRow : ControlKindTabularViewRow, view);
    for (const std::shared_ptr<KorObject> &header : objectsOf(view, prop::ViewColumnHeaders)) {
        // A tabular view shows labels only. A grid with columns of text, boolean and text gets an
        // edit, a check box and an edit.
        std::int32_t cellKind = ControlKindLabel;
        if (grid)
            cellKind = get<std::int32_t>(header.get(), prop::HeaderDataType) == ControlGridDataTypeBoolean
                           ? ControlKindCheckBox
                           : ControlKindEdit;
        appendTo(row.get(), prop::RowCells, makeDescription(cellKind, row.get()));
    }
    KorObject *handle = row.get();
    // The row is attached with its cells complete, so no reader of the view finds it half filled.
    return appendTo(view, prop::ViewRows, std::move(row), index) ? handle : nullptr;
}

// The removals of a series need nothing besides each removal.
void ControlTree::beginRemove(KorObject *) {}
void ControlTree::endRemove(KorObject *) {}

void ControlTree::rowRemove(KorObject *view, std::int32_t index)
{
    std::shared_ptr<KorObject> going;
    std::unique_lock locker(store().lock());
    if (!store().findLocked(view))
        return;
    auto *rows = view->properties().changeAs<ObjectElements>(prop::ViewRows);
    if (!rows || index < 0 || index >= std::int32_t(rows->size()))
        return;
    // Moved out before the erase, so the erase drops only an empty pointer and the row itself
    // outlives the locked part.
    going = std::move((*rows)[index]);
    rows->erase(rows->begin() + index);
    locker.unlock(); // the row goes after the lock, if nothing else holds it
}

void ControlTree::rowMove(KorObject *view, std::int32_t index, std::int32_t by)
{
    std::unique_lock locker(store().lock());
    if (!store().findLocked(view))
        return;
    auto *rows = view->properties().changeAs<ObjectElements>(prop::ViewRows);
    // Both places have to lie within the list, so moving the first row up or the last one down
    // changes nothing.
    const std::int32_t target = index + by;
    if (!rows || index < 0 || target < 0 || index >= std::int32_t(rows->size()) ||
        target >= std::int32_t(rows->size()))
        return;
    // Exchanges the two rows and does not shift those between them. By 1 or -1 this moves a row
    // one place; from A, B, C, index 0 by 2 gives C, B, A.
    std::swap((*rows)[index], (*rows)[target]);
}

// Stops at the shorter of the two: surplus texts are ignored, and cells without a text keep their
// value.
void ControlTree::fillRow(KorObject *row, const std::vector<std::string> &cells)
{
    const auto rowCells = objectsOf(row, prop::RowCells);
    for (std::size_t i = 0; i < rowCells.size() && i < cells.size(); ++i)
        setCellText(rowCells[i].get(), cells[i]);
}

void ControlTree::duplicateRows(KorObject *view, const std::vector<std::int32_t> &rows, std::int32_t currentRow)
{
    // All copies are taken as text from this one state before a row is added, so the indices in
    // rows are not shifted by the insertions.
    const auto all = objectsOf(view, prop::ViewRows);
    Rows copies;
    for (std::int32_t index : rows) {
        if (index < 0 || index >= std::int32_t(all.size()))
            continue;
        std::vector<std::string> cells;
        for (const auto &cell : objectsOf(all[index].get(), prop::RowCells))
            cells.push_back(cellText(cell.get()));
        copies.push_back(std::move(cells));
    }
    if (copies.empty())
        return;
    // With 5 rows and currentRow 2, two copies go to 3 and 4. With currentRow -1 they go to 5 and
    // 6, which is the end each time, since the list has grown by one in between.
    std::int32_t at = currentRow < 0 ? std::int32_t(all.size()) : currentRow + 1;
    for (const auto &cells : copies)
        fillRow(rowAdd(view, at++), cells);
    post(NotifyRefresh, view);
}

// ---- Clipboard ---------------------------------------------------------------

std::optional<std::string> ControlTree::clipboardText(KorObject *view, const std::vector<std::int32_t> &rows)
{
    if (kindOf(view) != ControlKindGridView)
        return std::nullopt;
    const auto all = objectsOf(view, prop::ViewRows);
    std::string text;
    // Goes by the order of rows, not of the view, and skips indices outside it. Cells are joined
    // by tabs and each row ends in a line break, so "a" and a ticked box give "a", a tab, "1" and
    // CR LF. No valid row gives an empty text, while a view of another kind gives no value.
    for (std::int32_t index : rows) {
        if (index < 0 || index >= std::int32_t(all.size()))
            continue;
        std::string line;
        bool first = true;
        for (const auto &cell : objectsOf(all[index].get(), prop::RowCells)) {
            if (!first)
                line += '\t';
            first = false;
            line += cellText(cell.get());
        }
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string ControlTree::clipboardHandleName(KorObject *view) { return getText(view, prop::GridClipboardHandleName); }

std::optional<std::int32_t> ControlTree::keepClipboardRows(KorObject *view, const std::vector<std::int32_t> &rows)
{
    // Rows are kept only for a view that names a clipboard handle.
    if (clipboardHandleName(view).empty())
        return std::nullopt;
    const auto all = objectsOf(view, prop::ViewRows);
    Rows copy;
    for (std::int32_t index : rows) {
        if (index < 0 || index >= std::int32_t(all.size()))
            continue;
        std::vector<std::string> cells;
        for (const auto &cell : objectsOf(all[index].get(), prop::RowCells))
            cells.push_back(cellText(cell.get()));
        copy.push_back(std::move(cells));
    }
    // The rows are kept as text under a new id, so later edits in the view don't change what is
    // pasted.
    const std::int32_t id = nextClipboardID++;
    std::lock_guard locker(m_lock);
    m_clipboard[id] = std::move(copy);
    return id;
}

ControlTree::Rows ControlTree::pastedRows(std::string_view text, std::int32_t clipboardID) const
{
    {
        std::lock_guard locker(m_lock);
        const auto kept = m_clipboard.find(clipboardID);
        // Kept rows take precedence over text, which is read only when the id is -1.
        if (kept != m_clipboard.end())
            return kept->second;
        // An id this tree never handed out pastes nothing, whatever text
        // comes with it.
        if (clipboardID != -1)
            return {};
    }
    Rows rows;
    // Reads what clipboardText writes. "a", tab, "1", CR LF, "b", tab, "0", CR LF splits into two
    // lines and an empty rest; the CR is taken off, the rest dropped, and two rows of two cells
    // remain. Blank lines in the middle are dropped too.
    for (std::string line : splitText(text, '\n')) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            rows.push_back(splitText(line, '\t'));
    }
    return rows;
}

bool ControlTree::updateFromClipboard(KorObject *view, const std::vector<std::int32_t> &rows, std::string_view text,
                                      std::int32_t clipboardID)
{
    if (kindOf(view) != ControlKindGridView)
        return false;
    const Rows pasted = pastedRows(text, clipboardID);
    const auto all = objectsOf(view, prop::ViewRows);
    bool changedAny = false;
    // Pairs the two lists by position, and the shorter one ends it. If rows is 4, 9, 1 in a view
    // of 6, the first pasted row goes to 4, the second is skipped along with 9, and the third goes
    // to 1.
    for (std::size_t i = 0; i < rows.size() && i < pasted.size(); ++i) {
        if (rows[i] < 0 || rows[i] >= std::int32_t(all.size()))
            continue;
        fillRow(all[rows[i]].get(), pasted[i]);
        changedAny = true;
    }
    if (changedAny)
        post(NotifyRefresh, view);
    return changedAny;
}

bool ControlTree::insertFromClipboard(KorObject *view, std::int32_t rowIndex, std::string_view text,
                                      std::int32_t clipboardID)
{
    if (kindOf(view) != ControlKindGridView)
        return false;
    const Rows pasted = pastedRows(text, clipboardID);
    if (pasted.empty())
        return false;
    std::int32_t at = rowIndex;
    for (const auto &cells : pasted) {
        fillRow(rowAdd(view, at), cells);
        // With a place given, each row goes behind the one before it: from 2, three rows land at
        // 2, 3 and 4. A negative index stays negative, so the rows are appended and keep their
        // order too.
        if (at >= 0)
            ++at;
    }
    post(NotifyRefresh, view);
    return true;
}

void ControlTree::post(std::string_view name, KorObject *description) const
{
    // The root goes along with the description, so a receiver can tell which tree it belongs to.
    NotificationHub::post(m_context, name, m_root.get(), description);
}

std::shared_ptr<ControlTree> treeOf(const void *handle)
{
    const void *top = nullptr;
    {
        std::shared_lock locker(store().lock());
        KorObject *object = store().findLocked(handle);
        // Climbs from parent to parent while the store finds them; the last one found is the top.
        // If a parent on the way is gone, the top is not a registered root and the result is null.
        while (object) {
            top = object;
            object = store().findLocked(object->parent());
        }
    }
    // The store's lock is released by now, so it is never held together with the registry's in
    // here.
    if (!top)
        return nullptr;
    Registry &trees = registry();
    std::lock_guard locker(trees.lock);
    const auto found = trees.trees.find(top);
    // A shared pointer is made from the plain one while the registry is locked. It is null for a
    // tree whose last owner has just let go, so no caller gets a tree that is being destroyed.
    return found == trees.trees.end() ? nullptr : found->second->weak_from_this().lock();
}

} // namespace korlib::controls
