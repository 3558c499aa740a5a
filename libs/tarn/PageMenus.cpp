/*
 * Builds the context menus of dashboard pages and keeps at most one for each page. The program
 * holds menus and items as bare pointers, so each address handed out is also listed in a set, and
 * liveMenu and liveMenuItem look a handle up there before it is used. Making a page's next menu
 * ends the handles of its last one. Entries capture the page by reference, so dropMenu has to be
 * called before a page goes away.
 */
#include "PageMenus.h"

#include "Dashboard.h"
#include "PageObjects.h"
#include "TarnExports.h"
#include "Workspace.h"

#include <map>
#include <set>

namespace tarnimpl {

namespace {

// Allocated once and not destroyed, so it stays usable while other statics are torn down at exit.
std::map<const PageDiagram *, std::unique_ptr<MenuContext>> &menus()
{
    static auto *const all = new std::map<const PageDiagram *, std::unique_ptr<MenuContext>>;
    return *all;
}

// Holds the addresses of menus and of their items alike, which is why the lookups below must tell
// the two apart.
std::set<const void *> &liveItems()
{
    static auto *const all = new std::set<const void *>;
    return *all;
}

// Covers the items alone; dropMenu takes out the menu's own address.
void forget(const MenuContext &menu)
{
    for (const auto &item : menu.items)
        liveItems().erase(item.get());
}

} // namespace

// Whether an entry is enabled is settled here from the present selection and is not updated later.
// Submenus are expressed by indent: an entry at 0 heads the entries at 1 that follow it.
MenuContext *makeMenu(PageDiagram &page, void *object, bool objectList)
{
    auto menu = std::make_unique<MenuContext>();
    menu->page = &page;
    void *dashboard = &page.dashboard();
    void *diagram = page.diagram();
    const std::int32_t selected = zdraw_api_obtainSelectedCount(page.page());
    auto add = [&](const char *caption, std::int32_t indent, bool enabled, std::int32_t action,
                   std::function<void()> run = {}) {
        auto item = std::make_unique<MenuItem>();
        item->caption = caption;
        item->indent = indent;
        item->enabled = enabled;
        item->action = action;
        item->run = std::move(run);
        menu->items.push_back(std::move(item));
    };
    auto command = [&](const char *caption, std::int32_t indent, bool enabled,
                       void (*entry)(void *, void *)) {
        add(caption, indent, enabled, MenuActionRun, [dashboard, diagram, entry] { entry(dashboard, diagram); });
    };
    if (objectList && object) {
        // Has an action code and no function to run, so whoever handles the menu carries it out.
        add("Rename", 0, true, MenuActionRename);
        add("-", 0, true, MenuActionRun);
    }
    command("Delete Selected", 0, selected > 0, &dv_removeSelectedDashboardObjectsFromDiagram);
    add("Copy", 0, selected > 0, MenuActionRun, [diagram] { dv_dashboardPageDiagramCopySelectedObjects(diagram); });
    {
        // The program reads the clipboard and pastes at the pointer.
        const bool listens = page.dashboard().workspace.services.dashboardEvent != nullptr;
        add("Paste", 0, listens, MenuActionRun, [&page] {
            TDVKorDashboardEvent event = page.dashboard().event(dvKorEventPasteRequested, page.diagram());
            event.flag = 1;
            page.dashboard().tell(event);
        });
    }
    add("Select All", 0, page.objectCount() > 0, MenuActionRun, [&page] {
        zdraw_selectAllObjects(page.page());
        page.refresh();
    });
    add("-", 0, true, MenuActionRun);
    command("Bring to Front", 0, selected > 0, &dv_bringSelectedDashboardObjectsToFront);
    command("Send to Back", 0, selected > 0, &dv_bringSelectedDashboardObjectsToBack);
    add("-", 0, true, MenuActionRun);
    add("Alignment", 0, selected > 1, MenuActionRun);
    command("Align Left", 1, selected > 1, &dv_alignSelectedDashboardObjectsToLeft);
    command("Align Center", 1, selected > 1, &dv_alignSelectedDashboardObjectsToVerticalCenter);
    command("Align Right", 1, selected > 1, &dv_alignSelectedDashboardObjectsToRight);
    add("-", 1, true, MenuActionRun);
    command("Align Top", 1, selected > 1, &dv_alignSelectedDashboardObjectsToTop);
    command("Align Middle", 1, selected > 1, &dv_alignSelectedDashboardObjectsToHorizontalCenter);
    command("Align Bottom", 1, selected > 1, &dv_alignSelectedDashboardObjectsToBottom);
    // Needs three objects, because two have a single gap between them and nothing to even out.
    add("Distribute", 0, selected > 2, MenuActionRun);
    command("Horizontal", 1, selected > 2, &dv_distributeHorizontally);
    command("Vertical", 1, selected > 2, &dv_distributeVertically);
    if (objectList) {
        const std::int32_t sortBy = page.dashboard().workspace.objectListSortBy;
        add("-", 0, true, MenuActionRun);
        add("Sort by Name", 0, true, MenuActionSortByName);
        // Marks the entry just added, so it must directly follow its add.
        menu->items.back()->checked = sortBy == dvDashboardObjectListSortByName;
        add("Sort by Type", 0, true, MenuActionSortByType);
        menu->items.back()->checked = sortBy == dvDashboardObjectListSortByType;
        add("Sort by Z-Order", 0, true, MenuActionSortByZOrder);
        menu->items.back()->checked = sortBy == dvDashboardObjectListSortByZOrder;
        add("-", 0, true, MenuActionRun);
        add("Expand All", 0, true, MenuActionExpandAll);
        add("Collapse All", 0, true, MenuActionCollapseAll);
    }
    // Comes before the new menu is stored: assigning over the old one would free it while its
    // addresses were still listed as live. The new menu already exists here, so none of its
    // addresses can equal one of the old menu's.
    dropMenu(&page);
    for (const auto &item : menu->items)
        liveItems().insert(item.get());
    MenuContext *made = menu.get();
    liveItems().insert(made);
    menus()[&page] = std::move(menu);
    return made;
}

// The handle is only compared, not dereferenced. Being listed is not enough, since items are
// listed too, so it must also match a stored menu.
MenuContext *liveMenu(void *handle)
{
    if (!handle || !liveItems().count(handle))
        return nullptr;
    for (const auto &[page, menu] : menus())
        if (menu.get() == handle)
            return menu.get();
    return nullptr;
}

// A listed address that is not a menu can only be an item, which is what makes the cast valid.
MenuItem *liveMenuItem(void *handle)
{
    if (!handle || !liveItems().count(handle) || liveMenu(handle))
        return nullptr;
    return static_cast<MenuItem *>(handle);
}

// The addresses are unlisted before the erase frees the objects, as forget reads the menu's items.
// A page without a menu is left as it is, so repeated calls do no harm.
void dropMenu(const PageDiagram *page)
{
    const auto found = menus().find(page);
    if (found == menus().end())
        return;
    forget(*found->second);
    liveItems().erase(found->second.get());
    menus().erase(found);
}

} // namespace tarnimpl
