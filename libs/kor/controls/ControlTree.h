// A tree of control descriptions: one property panel as the form service
// that owns it describes it.
//
// A form service makes a ControlTree (or a subclass that reacts to the
// user's actions in its own way) with std::make_shared, builds the
// descriptions with add..., and hands the root's handle to the program. The
// tree holds its descriptions; a control service that has a description in
// use holds that one too, so a description the panel still shows never dies
// under it.
//
// The control services find the tree of a description through its root
// (treeOf) and forward every user action to the tree's reactions; the
// reactions change descriptions and tell the panel through the panel
// notifications, posted with the root as subject and the affected
// description as user info. Every member may be called on any thread; no
// lock is held while a notification is posted.
#pragma once

#include "store/ObjectStore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::controls {

// One item of a fetched list: its text and the value or item handle the
// program keeps beside it.
struct FetchItem {
    std::string text;
    void *object = nullptr;
};

// The panel notifications.
inline constexpr std::string_view NotifyRefresh = "CMControlRefresh";
inline constexpr std::string_view NotifyFetch = "CMControlFetch";
inline constexpr std::string_view NotifyScroll = "CMControlScroll";
inline constexpr std::string_view NotifyHighlight = "CMControlHighlight";
inline constexpr std::string_view NotifyGridViewAdd = "CMControlGridViewAdd";
inline constexpr std::string_view NotifyGridViewInsert = "CMControlGridViewInsert";
inline constexpr std::string_view NotifyGridViewDelete = "CMControlGridViewDelete";
inline constexpr std::string_view NotifyGridViewMoveUp = "CMControlGridViewMoveUp";
inline constexpr std::string_view NotifyGridViewMoveDown = "CMControlGridViewMoveDown";

// Typed access to one property of a description, each under the store's
// lock. A number the description lacks, or of another type, reads as the
// empty value and is not written.
std::optional<std::int32_t> kindOf(const void *handle);
template <class T> T get(const KorObject *object, std::int32_t number);
template <class T> void set(KorObject *object, std::int32_t number, T value);
std::string getText(const KorObject *object, std::int32_t number);
void setText(KorObject *object, std::int32_t number, std::string_view value);
void addText(KorObject *object, std::int32_t list, std::string_view value);
void addInt(KorObject *object, std::int32_t list, std::int32_t value);
// The objects of an object list, held for the caller.
std::vector<std::shared_ptr<KorObject>> objectsOf(const KorObject *object, std::int32_t list);

class ControlTree : public std::enable_shared_from_this<ControlTree> {
public:
    // A tree whose root is a new description of rootKind; its notifications
    // go to the observers of context.
    ControlTree(const void *context, std::int32_t rootKind);
    virtual ~ControlTree();
    ControlTree(const ControlTree &) = delete;
    ControlTree &operator=(const ControlTree &) = delete;

    const void *context() const { return m_context; }
    KorObject *root() const { return m_root.get(); }

    // ---- Building
    // A new enabled description of kind, appended to the object list `list`
    // of parent (children of a container, rows or column headers of a view,
    // cells of a row); nil when parent has no such list.
    KorObject *add(KorObject *parent, std::int32_t list, std::int32_t kind);
    // Takes every description out of the object list `list` of parent
    // (with what they hold), so that the panel can be described anew.
    void removeAll(KorObject *parent, std::int32_t list);
    // A new enabled menu entry appended to the object list `list` of parent.
    KorObject *addMenuItem(KorObject *parent, std::int32_t list, std::string_view caption);
    // The items that a fetch of description gives.
    void setFetchItems(const KorObject *description, std::vector<FetchItem> items);
    // What the root's default focus is when the panel asks to scroll to it.
    void setDefaultFocus(KorObject *description);

    // ---- Reactions of the control services
    virtual void changed(KorObject *description);
    virtual void clicked(KorObject *description);
    virtual void prepareMenuItems(KorObject *description);
    virtual void menuItemExecute(KorObject *menuItem);
    virtual void cellFocusChanged(KorObject *view, std::int32_t rowIndex, std::int32_t columnIndex);
    virtual void rowFocusChanged(KorObject *view, std::int32_t rowIndex);
    virtual std::vector<FetchItem> fetch(const KorObject *description);
    // Posts the scroll to the default focus from libkor's worker thread.
    void scrollToDefaultFocus();

    // ---- Rows of tabular and grid views
    // A new row at index (appended outside 0 to the row count), one cell per
    // column header: a check box under a Boolean column, an edit otherwise
    // (a label in a tabular view).
    virtual KorObject *rowAdd(KorObject *view, std::int32_t index);
    // A series of removals is bracketed by beginRemove and endRemove.
    virtual void beginRemove(KorObject *view);
    virtual void rowRemove(KorObject *view, std::int32_t index);
    virtual void endRemove(KorObject *view);
    virtual void rowMove(KorObject *view, std::int32_t index, std::int32_t by);
    void duplicateRows(KorObject *view, const std::vector<std::int32_t> &rows, std::int32_t currentRow);

    // ---- Clipboard of grid views: rows as lines of tab-separated cell texts.
    std::optional<std::string> clipboardText(KorObject *view, const std::vector<std::int32_t> &rows);
    std::string clipboardHandleName(KorObject *view);
    // The identifier of a copy of the rows that the tree keeps; nullopt when
    // the view has no private clipboard format.
    std::optional<std::int32_t> keepClipboardRows(KorObject *view, const std::vector<std::int32_t> &rows);
    // Overwrites the rows (in order) with the kept copy under clipboardID,
    // or with the text when clipboardID is -1; an id never handed out
    // pastes nothing. False when nothing changed.
    bool updateFromClipboard(KorObject *view, const std::vector<std::int32_t> &rows, std::string_view text,
                             std::int32_t clipboardID);
    // Inserts the pasted rows at rowIndex (-1: at the end).
    bool insertFromClipboard(KorObject *view, std::int32_t rowIndex, std::string_view text,
                             std::int32_t clipboardID);

protected:
    // Posts a panel notification about description.
    void post(std::string_view name, KorObject *description) const;

private:
    using Rows = std::vector<std::vector<std::string>>;
    Rows pastedRows(std::string_view text, std::int32_t clipboardID) const;
    void fillRow(KorObject *row, const std::vector<std::string> &cells);

    const void *const m_context;
    std::shared_ptr<KorObject> m_root;

    mutable std::mutex m_lock;
    std::map<const void *, std::vector<FetchItem>> m_fetchItems;
    KorObject *m_defaultFocus = nullptr;
    std::map<std::int32_t, Rows> m_clipboard;
};

// The tree a live description (or menu entry) belongs to; nullptr when its
// root has no tree.
std::shared_ptr<ControlTree> treeOf(const void *handle);

} // namespace korlib::controls
