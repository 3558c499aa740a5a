// The workspace entries: making and freeing a workspace for libkor, its
// callback, its chart theme and the view settings of its dashboard pages.
#include "TarnExports.h"

#include "Dashboard.h"

#include "Workspace.h"

using namespace tarnimpl;

extern "C" void dv_freeString(char *text) { freeText(text); }

// Both bounds are accepted and a style outside them leaves the theme as it was. Unlike
// dv_workspaceUpdateChartTheme, this only stores the value and invalidates nothing.
extern "C" void dv_setThemeStyle(std::int32_t style)
{
    if (style < DVChartThemeStyleDefault || style > DVChartThemeStyleDark)
        return;
    applicationTheme = style;
}

extern "C" void *dv_korWorkspaceCreate(const TDVKorServices *services)
{
    Workspace *workspace = createWorkspace(services);
    // The caller gets the workspace's context, not the Workspace pointer itself; the other entries
    // take a handle and look it up through liveWorkspace. Null means that no workspace was made.
    return workspace ? workspace->context : nullptr;
}

extern "C" void dv_korWorkspaceFree(void *workspace) { freeWorkspace(workspace); }

extern "C" void dv_workspaceRegisterCallback(void *workspace, void *userData, TDVWorkspaceCallback callback)
{
    if (Workspace *w = liveWorkspace(workspace)) {
        w->userData = userData;
        w->callback = callback;
    }
}

extern "C" std::int32_t dv_workspaceObtainChartTheme(void *workspace)
{
    const Workspace *w = liveWorkspace(workspace);
    // A handle with no live workspace also yields the default style, so the result alone cannot
    // tell the two cases apart.
    return w ? w->chartTheme() : DVChartThemeStyleDefault;
}

extern "C" void dv_workspaceUpdateChartTheme(void *workspace, std::int32_t style)
{
    Workspace *w = liveWorkspace(workspace);
    // The null test must come first because chartTheme() is called on w. Setting the current style
    // again stops here, which spares a needless invalidateAll.
    if (!w || style < DVChartThemeStyleDefault || style > DVChartThemeStyleDark || w->chartTheme() == style)
        return;
    w->setChartTheme(style);
    w->invalidateAll();
}

extern "C" void dv_workspaceSetDashboardObjectListSortBy(void *workspace, std::int32_t sortBy)
{
    Workspace *w = liveWorkspace(workspace);
    // The range test relies on the sort constants running without gaps from ZOrder to Type.
    if (w && sortBy >= dvDashboardObjectListSortByZOrder && sortBy <= dvDashboardObjectListSortByType)
        w->objectListSortBy = sortBy;
}

namespace {
// The pointer to member picks the flag, so one body serves every view switch below.
void setView(void *workspace, bool ViewSettings::*setting, ZBool on)
{
    Workspace *w = liveWorkspace(workspace);
    // Any nonzero value counts as on: passing 2 while the flag is already true compares equal and
    // refreshes nothing.
    if (!w || w->view.*setting == (on != 0))
        return;
    // Stored before the loop, so that each page refreshes with the new value already in place.
    w->view.*setting = on != 0;
    // The grid and the guides show at once on every page.
    for (const auto &entry : w->dashboards)
        for (const auto &page : entry.second->pages)
            page->refresh();
}
} // namespace

extern "C" void dv_workspaceSetSnapToGrid(void *workspace, ZBool on)
{
    setView(workspace, &ViewSettings::snapToGrid, on);
}
extern "C" void dv_workspaceSetShowGridLine(void *workspace, ZBool on)
{
    setView(workspace, &ViewSettings::showGridLine, on);
}
extern "C" void dv_workspaceSetShowAlignmentGuide(void *workspace, ZBool on)
{
    setView(workspace, &ViewSettings::showAlignmentGuide, on);
}
extern "C" void dv_workspaceSetShowAlignmentEdges(void *workspace, ZBool on)
{
    setView(workspace, &ViewSettings::showAlignmentEdges, on);
}
extern "C" void dv_workspaceSetShowAlignmentCenter(void *workspace, ZBool on)
{
    setView(workspace, &ViewSettings::showAlignmentCenter, on);
}
extern "C" void dv_workspaceSetShowAlignmentSize(void *workspace, ZBool on)
{
    setView(workspace, &ViewSettings::showAlignmentSize, on);
}
extern "C" void dv_workspaceSetShowAlignmentDistribute(void *workspace, ZBool on)
{
    setView(workspace, &ViewSettings::showAlignmentDistribute, on);
}
