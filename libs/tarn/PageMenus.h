// Right-click menus of a dashboard page: the items the program shows for a
// right click on the canvas or in the page object list, and the commands they
// run. A page keeps its latest menu only: asking for a new one makes the
// handles of the one before stale.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnimpl {

class PageDiagram;

// What the program does with an item (dv_obtainRightClickMenuItemActionType).
enum MenuAction : std::int32_t {
    MenuActionRun = 0, // dv_runRightClickMenuItemAction
    MenuActionRename = 2,
    MenuActionSortByName = 3,
    MenuActionSortByType = 4,
    MenuActionSortByZOrder = 5,
    MenuActionExpandAll = 6,
    MenuActionCollapseAll = 7,
};

struct MenuItem {
    std::string caption; // "-" is a separator
    std::int32_t indent = 0;
    bool checked = false;
    bool enabled = true;
    std::int32_t action = MenuActionRun;
    std::function<void()> run;
};

struct MenuContext {
    PageDiagram *page = nullptr;
    std::vector<std::unique_ptr<MenuItem>> items;
};

// The page's menu for an object of its object list, or for the canvas when
// object is nil (the canvas menu acts on the selection).
MenuContext *makeMenu(PageDiagram &page, void *object, bool objectList);
MenuContext *liveMenu(void *handle);
MenuItem *liveMenuItem(void *handle);
// Forgets the page's menu (the page goes).
void dropMenu(const PageDiagram *page);

} // namespace tarnimpl
