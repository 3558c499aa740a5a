// The right-click menu entries, and the previews and presentation of a
// dashboard's pages in the program's views.
#include "TarnExports.h"

#include "Dashboard.h"
#include "PageMenus.h"
#include "Workspace.h"
#include "ZDrawingApi.h"

#include <algorithm>

using namespace tarnimpl;

// Serves page menus as handles the program reads back one at a time, and tracks which control
// shows which dashboard page. A menu is made for a page and perhaps one object on it, then its
// items are fetched by index, described and run; each call looks its handle up again, so a dead
// one gives an empty answer. Previews and the presentation are kept in the dashboard, and both
// reach the control through one helper.
extern "C" void *dv_dashboardPageDiagramObtainDesignMenuContext(void *page, void *object)
{
    PageDiagram *p = livePageDiagram(page);
    if (!p || (object && zdraw_api_objectObtainPage(object) != p->page()))
        return nullptr;
    return makeMenu(*p, object, true);
}

extern "C" std::int32_t dv_obtainRightClickMenuItemsCount(void *context)
{
    const MenuContext *menu = liveMenu(context);
    return menu ? std::int32_t(menu->items.size()) : 0;
}

extern "C" void *dv_obtainRightClickMenuItemAtIndex(void *context, std::int32_t index)
{
    const MenuContext *menu = liveMenu(context);
    if (!menu || index < 0 || index >= std::int32_t(menu->items.size()))
        return nullptr;
    return menu->items[std::size_t(index)].get();
}

// Each output is optional. The caption points into the item's own string, so it must not be used
// after the item is gone; a dead item gives null and zeros.
extern "C" void dv_obtainRightClickMenuItemInfo(void *item, const char **caption, std::int32_t *indent,
                                                ZBool *checked, ZBool *enabled)
{
    const MenuItem *i = liveMenuItem(item);
    if (caption)
        *caption = i ? i->caption.c_str() : nullptr;
    if (indent)
        *indent = i ? i->indent : 0;
    if (checked)
        *checked = i && i->checked ? 1 : 0;
    if (enabled)
        *enabled = i && i->enabled ? 1 : 0;
}

extern "C" std::int32_t dv_obtainRightClickMenuItemActionType(void *item)
{
    const MenuItem *i = liveMenuItem(item);
    return i ? i->action : -1;
}

extern "C" void dv_runRightClickMenuItemAction(void *item)
{
    const MenuItem *i = liveMenuItem(item);
    // Items with another action type are not run here, even when enabled.
    if (!i || !i->enabled || i->action != MenuActionRun || !i->run)
        return;
    // The command may replace the menu: run a copy.
    const std::function<void()> run = i->run;
    run();
}

namespace {

// A null diagram is passed on as it is, which is how a preview's end empties its control.
void show(Dashboard &d, void *control, void *diagram)
{
    const meru::Entries &vf = d.workspace.vf;
    if (control && vf.contextSetActiveDiagram)
        vf.contextSetActiveDiagram(d.workspace.context, control, diagram);
}

} // namespace

extern "C" void dv_dashboardBeginPreview(void *dashboard, void *control, void *page)
{
    Dashboard *d = liveDashboard(dashboard);
    if (!d || !control || d->indexOf(page) < 0)
        return;
    auto &previews = d->previews;
    // A control has at most one preview: with (A, 1) and (B, 2) held, beginning A on 3 leaves (B,
    // 2), (A, 3).
    previews.erase(std::remove_if(previews.begin(), previews.end(), [&](const auto &p) { return p.first == control; }),
                   previews.end());
    previews.emplace_back(control, page);
    show(*d, control, page);
}

extern "C" void dv_dashboardEndPreview(void *dashboard, void *control)
{
    Dashboard *d = liveDashboard(dashboard);
    if (!d)
        return;
    auto &previews = d->previews;
    const auto gone = std::remove_if(previews.begin(), previews.end(), [&](const auto &p) { return p.first == control; });
    // A control without a preview here is left alone, so whatever it shows stays.
    if (gone == previews.end())
        return;
    previews.erase(gone, previews.end());
    show(*d, control, nullptr);
}

extern "C" void dv_dashboardBeginPresentation(void *dashboard, void *control, void *page)
{
    Dashboard *d = liveDashboard(dashboard);
    if (!d || d->indexOf(page) < 0)
        return;
    // The state is set before the pages refresh. A null control still starts a presentation; only
    // the showing is skipped.
    d->presenting = true;
    d->presentControl = control;
    d->presentedPage = page;
    show(*d, control, page);
    for (const auto &p : d->pages)
        p->refresh();
}

extern "C" void dv_dashboardEndPresentation(void *dashboard)
{
    Dashboard *d = liveDashboard(dashboard);
    if (!d || !d->presenting)
        return;
    d->presenting = false;
    d->presentControl = nullptr;
    d->presentedPage = nullptr;
    for (const auto &p : d->pages)
        p->refresh();
}

extern "C" std::int32_t dv_obtainPresentPageIndex(void *dashboard)
{
    const Dashboard *d = liveDashboard(dashboard);
    return d && d->presenting ? d->indexOf(d->presentedPage) : -1;
}
