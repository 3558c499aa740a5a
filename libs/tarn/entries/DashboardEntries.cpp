// The dashboard entries: a dashboard of a core dashboard, its pages (count,
// lookup, add, remove, duplicate, move, switch) and its fit setting.
#include "TarnExports.h"

#include "Dashboard.h"
#include "Workspace.h"

#include <algorithm>
#include <set>

using namespace tarnimpl;

namespace {

Dashboard *dashboardOf(Workspace *workspace, void *coreDashboard)
{
    if (!workspace || !coreDashboard)
        return nullptr;
    auto found = workspace->dashboards.find(coreDashboard);
    if (found != workspace->dashboards.end())
        return found->second.get();
    auto dashboard = std::make_unique<Dashboard>(*workspace, coreDashboard);
    if (dashboard->pages.empty())
        return nullptr;
    Dashboard *made = dashboard.get();
    workspace->dashboards[coreDashboard] = std::move(dashboard);
    return made;
}

// The listed pages that belong to the dashboard, each once, in page order.
std::vector<std::int32_t> listedPages(Dashboard &dashboard, void *list)
{
    std::set<std::int32_t> indexes;
    for (void *diagram : dashboard.workspace.items(list)) {
        const std::int32_t index = dashboard.indexOf(diagram);
        if (index >= 0)
            indexes.insert(index);
    }
    return {indexes.begin(), indexes.end()};
}

void refreshAll(const Dashboard &dashboard)
{
    for (const auto &page : dashboard.pages)
        page->refresh();
}

// In fit mode, zooms the view of the current page so that the whole paper
// shows. The zoom change reaches the program while autoFitting holds, so
// that it can tell it from a zoom by hand.
void fitCurrentPage(Dashboard &d)
{
    const meru::Entries &vf = d.workspace.vf;
    const PageDiagram *page = d.currentPage();
    if (!d.fitPage || !d.canvasControl || !page || !vf.viewSetZoomRatio || !vf.controlGetControlSize)
        return;
    TVFControlSize view;
    vf.controlGetControlSize(d.canvasControl, &view);
    const QSizeF paper(page->size());
    if (view.width <= 0 || view.height <= 0 || paper.width() <= 0 || paper.height() <= 0)
        return;
    // A small margin keeps the paper's edge off the view's border.
    const double ratio = 0.96 * std::min(view.width / paper.width(), view.height / paper.height());
    d.autoFitting = true;
    vf.viewSetZoomRatio(d.canvasControl, ratio);
    d.autoFitting = false;
}

} // namespace

extern "C" void *dv_korDashboardObtain(void *workspace, void *coreDashboard)
{
    return dashboardOf(liveWorkspace(workspace), coreDashboard);
}

extern "C" void *dv_korDashboardObtainDiagram(void *workspace, void *coreDashboard)
{
    const Dashboard *dashboard = dashboardOf(liveWorkspace(workspace), coreDashboard);
    const PageDiagram *page = dashboard ? dashboard->currentPage() : nullptr;
    return page ? page->diagram() : nullptr;
}

extern "C" std::int32_t dv_obtainPageDiagramsCount(void *dashboard)
{
    const Dashboard *d = liveDashboard(dashboard);
    return d ? d->count() : 0;
}

extern "C" void *dv_obtainPageDiagramAtIndex(void *dashboard, std::int32_t index)
{
    const Dashboard *d = liveDashboard(dashboard);
    const PageDiagram *page = d ? d->pageAt(index) : nullptr;
    return page ? page->diagram() : nullptr;
}

extern "C" std::int32_t dv_indexOfDiagram(void *dashboard, void *page)
{
    const Dashboard *d = liveDashboard(dashboard);
    return d ? d->indexOf(page) : -1;
}

extern "C" std::int32_t dv_getNumberOfDashboardObjectForDiagram(void *dashboard, void *page)
{
    const PageDiagram *p = pageOf(liveDashboard(dashboard), page);
    return p ? p->objectCount() : 0;
}

extern "C" void dv_addNewDashboardPageDiagram(void *dashboard, void *diagram, std::int32_t index)
{
    Dashboard *d = liveDashboard(dashboard);
    if (!pageOf(d, diagram))
        return;
    const ChangeBatch batch(d);
    if (PageDiagram *page = d->insertPage(index)) {
        d->current = d->indexOf(page->diagram());
        d->notePagesChanged();
    }
}

extern "C" void dv_removeDashboardPageDiagrams(void *dashboard, void *pages)
{
    Dashboard *d = liveDashboard(dashboard);
    if (!d)
        return;
    std::vector<std::int32_t> doomed = listedPages(*d, pages);
    if (doomed.empty())
        return;
    // A dashboard keeps at least one page: asked for all, it keeps the first.
    if (std::int32_t(doomed.size()) == d->count())
        doomed.erase(doomed.begin());
    const ChangeBatch batch(d);
    d->notePagesChanged();
    void *shown = d->currentPage() ? d->currentPage()->diagram() : nullptr;
    const std::int32_t oldCurrent = d->current;
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        void *gone = d->pages[std::size_t(*it)]->diagram();
        std::erase_if(d->previews, [&](const auto &preview) { return preview.second == gone; });
        d->pages.erase(d->pages.begin() + *it);
    }
    const std::int32_t stillShown = d->indexOf(shown);
    if (stillShown >= 0) {
        d->current = stillShown;
    } else {
        // The page now in the removed page's place, or the last one.
        const auto before = std::count_if(doomed.begin(), doomed.end(), [&](std::int32_t i) { return i < oldCurrent; });
        d->current = std::clamp<std::int32_t>(oldCurrent - std::int32_t(before), 0, d->count() - 1);
    }
    // A presentation of a removed page goes on with the shown one.
    if (d->presenting && d->indexOf(d->presentedPage) < 0)
        d->presentedPage = d->currentPage()->diagram();
}

extern "C" void dv_duplicateDashboardPageDiagrams(void *dashboard, void *pages)
{
    Dashboard *d = liveDashboard(dashboard);
    if (!d)
        return;
    const std::vector<std::int32_t> originals = listedPages(*d, pages);
    if (originals.empty())
        return;
    const ChangeBatch batch(d);
    d->notePagesChanged();
    void *shown = d->currentPage() ? d->currentPage()->diagram() : nullptr;
    void *lastCopy = nullptr;
    // From the back, so that the indexes still to do stay where they were.
    for (auto it = originals.rbegin(); it != originals.rend(); ++it) {
        PageDiagram *copy = d->insertPage(*it + 1);
        if (!copy)
            continue;
        copy->copyFrom(*d->pageAt(*it));
        if (!lastCopy)
            lastCopy = copy->diagram();
    }
    // The last copy made is shown: the copy of the last page listed.
    d->current = d->indexOf(lastCopy ? lastCopy : shown);
    if (d->current < 0)
        d->current = 0;
}

extern "C" void dv_movePageDiagram(void *dashboard, std::int32_t from, std::int32_t to)
{
    Dashboard *d = liveDashboard(dashboard);
    if (!d || from < 0 || from >= d->count() || to < 0 || to >= d->count() || from == to)
        return;
    void *shown = d->currentPage()->diagram();
    auto page = std::move(d->pages[std::size_t(from)]);
    d->pages.erase(d->pages.begin() + from);
    d->pages.insert(d->pages.begin() + to, std::move(page));
    d->current = d->indexOf(shown);
    d->notePagesChanged();
}

namespace {
// A presentation walks its own page; every other view the shown one.
bool isPresentation(const Dashboard &d, void *control)
{
    return d.presenting && control == d.presentControl;
}
} // namespace

extern "C" void *dv_obtainPageToSwitch(void *dashboard, void *control, std::int32_t action)
{
    const Dashboard *d = liveDashboard(dashboard);
    if (!d)
        return nullptr;
    const std::int32_t from = isPresentation(*d, control) ? d->indexOf(d->presentedPage) : d->current;
    std::int32_t index = -1;
    switch (action) {
    case dvDashboardSwitchPageActionFirst: index = 0; break;
    case dvDashboardSwitchPageActionLast: index = d->count() - 1; break;
    case dvDashboardSwitchPageActionNext: index = from + 1; break;
    case dvDashboardSwitchPageActionPrevious: index = from - 1; break;
    default: break; // exit, and go-to-page which names no page here
    }
    const PageDiagram *page = d->pageAt(index);
    return page ? page->diagram() : nullptr;
}

extern "C" void dv_switchPageUpdateControlAndDiagram(void *dashboard, void *control, void *page)
{
    Dashboard *d = liveDashboard(dashboard);
    const std::int32_t index = d ? d->indexOf(page) : -1;
    if (index < 0)
        return;
    const bool presentation = isPresentation(*d, control);
    if (presentation) {
        d->presentedPage = page;
    } else if (d->current != index) {
        d->current = index;
        d->tellPageShown();
    }
    // The view shows the page from now on.
    const meru::Entries &vf = d->workspace.vf;
    if (control && vf.contextSetActiveDiagram)
        vf.contextSetActiveDiagram(d->workspace.context, control, page);
    if (!presentation && control) {
        d->canvasControl = control;
        fitCurrentPage(*d);
    }
    d->pageAt(index)->refresh();
}

extern "C" void dv_dashboardPageDiagramRefresh(void *page)
{
    if (const PageDiagram *p = livePageDiagram(page))
        p->refresh();
}

extern "C" void dv_enableAutoPageFit(void *dashboard, ZBool on, void *diagram)
{
    Dashboard *d = liveDashboard(dashboard);
    if (!d)
        return;
    // Switching fit on needs the page to fit; switching it off does not.
    if (on && !pageOf(d, diagram))
        return;
    d->fitPage = on != 0;
    d->autoFitting = false;
    fitCurrentPage(*d);
    refreshAll(*d);
}

extern "C" ZBool dv_getIsFitPage(void *dashboard)
{
    const Dashboard *d = liveDashboard(dashboard);
    return d && d->fitPage ? 1 : 0;
}

extern "C" ZBool dv_getIsAutoFitting(void *dashboard)
{
    const Dashboard *d = liveDashboard(dashboard);
    return d && d->autoFitting ? 1 : 0;
}
