// The dashboard designer's page list: one tile per page of the charts
// library's dashboard, the page commands and the switch of the page shown.
// The charts library owns the pages; every command is one call into it and
// the list is rebuilt when the library reports the changed page list.
#include "ChartsDashboardDesignForm.h"
#include "Localization.h"

#include "CCZelmora.h"
#include "DashboardDesignSupport.h"
#include "MeruAbi.h"
#include "VFView.h"
#include "ZDrawObjectListFrame.h"
#include "ZelmoraCollectionFrame.h"
#include "libmeru.h"
#include "libtarn.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStatusBar>

using namespace dashboarddesign;

namespace {

// The charts library's page-switch actions.
constexpr std::int32_t SwitchToFirstPage = 0;
constexpr std::int32_t SwitchToLastPage = 1;
// The canvas's plain selection, without a tool to place objects.
constexpr qint32 PlainSelectionMode = 0;

// Scope guard for slow page commands. Qt keeps override cursors on a stack, so each push needs
// exactly one pop; the destructor supplies it on whichever path leaves the scope.
class TWaitCursor
{
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Null until the canvas view exists; the page-switch calls below pass the result straight to the
// charts library.
void *TChartsDashboardDesignForm::ViewControlHandle() const
{
    return FVFView ? FVFView->VFControlHandle() : nullptr;
}

void TChartsDashboardDesignForm::PageListInitCollectionItem(TZelmoraCollectionItem *item, int, int index)
{
    // The container is attached without a preview; PageListActivateCollectionItem starts that
    // later and PageListFreeCollectionItem takes both away again.
    auto *page = new TPageContainer(item);
    item->SetCustomDrawControl(page);
    // Indexes count from zero and captions from one, so the tile at index 0 reads "1 ".
    if (item->getLabel())
        item->getLabel()->setText(QString::number(index + 1) + QLatin1Char(' '));
}

// Starts the live preview of one tile. False means that no preview was started: the left panel is
// hidden, the tile carries no page container, or the library call is not available.
bool TChartsDashboardDesignForm::PageListActivateCollectionItem(TZelmoraCollectionItem *item, int, int index)
{
    // isHidden asks about the panel itself, not its ancestors, so a panel that is merely inside a
    // window not yet on screen still gets its previews.
    if (plLeft->isHidden())
        return false;
    auto *page = item ? dynamic_cast<TPageContainer *>(item->CustomDrawControl()) : nullptr;
    if (!page || !tarn::dv_obtainPageDiagramAtIndex)
        return false;
    page->BeginPreview(FVFContext, FDVDashboardHandle, tarn::dv_obtainPageDiagramAtIndex(FDVDashboardHandle, index));
    return true;
}

void TChartsDashboardDesignForm::PageListFreeCollectionItem(TZelmoraCollectionItem *item, int, int)
{
    if (auto *page = item ? dynamic_cast<TPageContainer *>(item->CustomDrawControl()) : nullptr) {
        // The order matters: the preview ends while the container still exists, the item then lets
        // go of its pointer, and the container is deleted last, so the item is not left pointing
        // at freed memory.
        page->EndPreview();
        item->SetCustomDrawControl(nullptr);
        delete page;
    }
}

// Turns a change of selection into a page switch. On a deselection the page comes from the last
// selected tile instead of the one at index; if no tile with a page container is found, the
// diagram stays null and SwitchToPage hides the canvas.
void TChartsDashboardDesignForm::PageListSelectCollectionItem(int view, int index, bool IsSelected)
{
    TZelmoraCollectionItem *item =
        IsSelected ? FPageListFrame->ObtainCollectionItem(view, index) : FPageListFrame->ObtainLastSelectedCollectionItem();
    void *diagram = nullptr;
    if (auto *page = item ? dynamic_cast<TPageContainer *>(item->CustomDrawControl()) : nullptr) {
        diagram = page->FDiagramHandle;
        // A tile without a running preview has no diagram handle, so its page is looked up by
        // position.
        if (!diagram && tarn::dv_obtainPageDiagramAtIndex) {
            int itemView = 0;
            int itemIndex = index;
            // On a deselection, index names the tile that was left while item is the fallback
            // tile, so the position of item has to be asked for before the lookup.
            if (!IsSelected)
                FPageListFrame->ObtainCollectionItemIndex(item, itemView, itemIndex);
            diagram = tarn::dv_obtainPageDiagramAtIndex(FDVDashboardHandle, itemIndex);
        }
    }
    // A chosen tile puts its page on the canvas.
    FIsSettingCurrentPage = diagram != nullptr;
    SwitchToPage(diagram, false);
}

// Keyboard navigation through the tiles. Each key works out a target index and, if there is a page
// to go to, its diagram; the shared tail then selects the tile and switches the canvas. It returns
// true for every key, including those the switch doesn't know.
bool TChartsDashboardDesignForm::PageListSelectCollectionItemByKeyAction(int view, int index, quint16 key,
                                                                        unsigned shift)
{
    FIsSettingCurrentPage = true;
    // Without the count function this is 0, which keeps next() from moving.
    const int count = tarn::dv_obtainPageDiagramsCount ? tarn::dv_obtainPageDiagramsCount(FDVDashboardHandle) : 0;
    void *diagram = nullptr;
    int target = index;
    const auto previous = [&] {
        if (index > 0) {
            target = index - 1;
            diagram = tarn::dv_obtainPageDiagramAtIndex(FDVDashboardHandle, target);
        }
    };
    const auto next = [&] {
        // With 3 pages and index 2 the test 2 < 2 fails: target stays 2, diagram stays null, and
        // the tail reselects the same tile without switching the page.
        if (index < count - 1) {
            target = index + 1;
            diagram = tarn::dv_obtainPageDiagramAtIndex(FDVDashboardHandle, target);
        }
    };
    switch (key) {
    case VK_TAB:
        if (shift == ssShift)
            previous();
        else
            next();
        break;
    case VK_PRIOR:
    case VK_LEFT:
    case VK_UP:
        previous();
        break;
    case VK_NEXT:
    case VK_RIGHT:
    case VK_DOWN:
        next();
        break;
    case VK_HOME:
        // For Home and End the library names the page to show, while the tile index is worked out
        // here: 0 for Home, and count - 1 for End, which is 4 with five pages.
        if (tarn::dv_obtainPageToSwitch) {
            diagram = tarn::dv_obtainPageToSwitch(FDVDashboardHandle, ViewControlHandle(), SwitchToFirstPage);
            target = 0;
        }
        break;
    case VK_END:
        if (tarn::dv_obtainPageToSwitch) {
            diagram = tarn::dv_obtainPageToSwitch(FDVDashboardHandle, ViewControlHandle(), SwitchToLastPage);
            target = count - 1;
        }
        break;
    default:
        break;
    }
    // Runs even when there is no diagram. FCurrentPageIndex has to be set before the title and
    // status updates below, because both build their page number from it.
    FPageListFrame->SetSelection(view, target);
    FCurrentPageIndex = target;
    if (diagram) {
        // The library is called directly here instead of through SwitchToPage, so this path
        // neither resets the canvas tool nor reads the page index back.
        if (tarn::dv_switchPageUpdateControlAndDiagram)
            tarn::dv_switchPageUpdateControlAndDiagram(FDVDashboardHandle, ViewControlHandle(), diagram);
        UpdateObjectListTitle();
        UpdatePageStatusAndProperties();
    }
    FIsSettingCurrentPage = false;
    return true;
}

void TChartsDashboardDesignForm::PageListMoveCollectionItem(int, int sourceIndex, int, int targetIndex)
{
    // The dragged page leaves its old place first.
    if (sourceIndex < targetIndex)
        --targetIndex;
    // targetIndex is now the page's final place. Dragging the page at 1 to the gap before 4 gives
    // 3: A B C D E becomes A C D B E, with B at index 3. The same number selects the tile and
    // becomes the current index below.
    if (tarn::dv_movePageDiagram)
        tarn::dv_movePageDiagram(FDVDashboardHandle, sourceIndex, targetIndex);
    // The old selection refers to positions before the move, so it is dropped before the tiles are
    // rebuilt and set again by the new position.
    FPageListFrame->ClearSelection();
    FPageListFrame->RefreshCollectionItemLists(false);
    FPageListFrame->SetSelection(0, targetIndex);
    FCurrentPageIndex = targetIndex;
    UpdatePageStatusAndProperties();
    UpdateObjectListTitle();
    if (FOnControlChange)
        FOnControlChange(this);
}

// Gives the duplicate and delete commands the diagrams behind the selected tiles, in the order in
// which the list frame returns those tiles.
QList<void *> TChartsDashboardDesignForm::SelectedPageDiagrams() const
{
    // A tile out of view has no preview and so no handle: its page is found
    // by its place, as selecting it finds it.
    QList<void *> diagrams;
    for (TZelmoraCollectionItem *item : FPageListFrame->ObtainSelectedCollectionItemList()) {
        auto *page = dynamic_cast<TPageContainer *>(item->CustomDrawControl());
        if (!page)
            continue;
        void *diagram = page->FDiagramHandle;
        if (!diagram && tarn::dv_obtainPageDiagramAtIndex) {
            int view = 0;
            // Starting from -1 means that a lookup which leaves the index unset does not end up
            // asking for page 0.
            int index = -1;
            FPageListFrame->ObtainCollectionItemIndex(item, view, index);
            if (index >= 0)
                diagram = tarn::dv_obtainPageDiagramAtIndex(FDVDashboardHandle, index);
        }
        diagrams.append(diagram);
    }
    return diagrams;
}

void TChartsDashboardDesignForm::acNewPageExecute()
{
    if (!CoreFacade || !tarn::dv_addNewDashboardPageDiagram)
        return;
    // The core library supplies the diagram for the new page; the charts library then inserts it
    // into the dashboard. The tile list is not touched here, since it is rebuilt in
    // PageListChanged.
    void *diagram = CoreFacade->chartsWorkspaceFormObtainDiagram(FWorkspaceDesignFormHandle, FDashboardHandle);
    // The new page goes right after the page shown.
    tarn::dv_addNewDashboardPageDiagram(FDVDashboardHandle, diagram, FCurrentPageIndex + 1);
}

void TChartsDashboardDesignForm::acDuplicatePageExecute()
{
    // Declared first and so destroyed last: the wait cursor stays up while the selection is
    // gathered and the library works.
    TWaitCursor wait;
    TCorePointerList list;
    for (void *diagram : SelectedPageDiagrams())
        list.Append(diagram);
    if (tarn::dv_duplicateDashboardPageDiagrams)
        tarn::dv_duplicateDashboardPageDiagrams(FDVDashboardHandle, list.Handle());
}

void TChartsDashboardDesignForm::acDeletePageExecute()
{
    // No confirmation; the charts library keeps at least one page.
    TWaitCursor wait;
    TCorePointerList list;
    for (void *diagram : SelectedPageDiagrams())
        list.Append(diagram);
    if (tarn::dv_removeDashboardPageDiagrams)
        tarn::dv_removeDashboardPageDiagrams(FDVDashboardHandle, list.Handle());
}

// Prepares the page list's context menu each time it opens. Away from a tile only the new-page
// command is offered.
void TChartsDashboardDesignForm::PopupMenuPageListPopup(bool OnTile)
{
    FacDuplicatePage->setVisible(OnTile);
    FacDeletePage->setVisible(OnTile);
    if (OnTile) {
        // With 3 pages, selecting 2 leaves delete enabled and selecting all 3 disables it. If the
        // count can't be read it is 0, and delete stays disabled too.
        const int selected = int(FPageListFrame->ObtainSelectedCollectionItemList().size());
        const int count = tarn::dv_obtainPageDiagramsCount ? tarn::dv_obtainPageDiagramsCount(FDVDashboardHandle) : 0;
        // At least one page stays.
        FacDeletePage->setEnabled(selected > 0 && selected < count);
    }
    FacNewPage->setVisible(true);
    FacNewPage->setEnabled(true);
}

// Brings the list and the window's state in line with the given page. FIsSettingCurrentPage is not
// raised here, so unless a caller has already raised it, SwitchToPage updates the index, title and
// status without telling the library to switch the canvas.
void TChartsDashboardDesignForm::SetActivePage(void *ADiagram)
{
    if (ADiagram && tarn::dv_indexOfDiagram)
        FPageListFrame->SetSelection(0, tarn::dv_indexOfDiagram(FDVDashboardHandle, ADiagram));
    SwitchToPage(ADiagram, false);
    if (FOnControlChange)
        FOnControlChange(this);
}

// The common path for a change of page. A null diagram hides the canvas; any other shows it again
// if it was hidden. The library switches the canvas only when the caller has raised
// FIsSettingCurrentPage, and the flag is lowered here, so one raise serves one switch.
void TChartsDashboardDesignForm::SwitchToPage(void *VFDiagramHandle, bool Refresh)
{
    if (VFDiagramHandle) {
        if (FVFView && FVFView->isHidden())
            FVFView->show();
        // A tool chosen on the page left ends with it. Each page keeps its
        // own tool, so the page shown starts in plain selection too.
        void *left = CurrentPageDiagram();
        SetDiagramMode(PlainSelectionMode);
        if (FIsSettingCurrentPage) {
            if (tarn::dv_switchPageUpdateControlAndDiagram)
                tarn::dv_switchPageUpdateControlAndDiagram(FDVDashboardHandle, ViewControlHandle(), VFDiagramHandle);
            FIsSettingCurrentPage = false;
        }
        if (CurrentPageDiagram() != left)
            SetDiagramMode(PlainSelectionMode);
        // The index is read back from the library, so callers need not set it first. It must be
        // current before UpdateObjectListTitle and UpdatePageStatusAndProperties use it.
        if (tarn::dv_indexOfDiagram)
            FCurrentPageIndex = tarn::dv_indexOfDiagram(FDVDashboardHandle, VFDiagramHandle);
        if (Refresh && tarn::dv_dashboardPageDiagramRefresh)
            tarn::dv_dashboardPageDiagramRefresh(VFDiagramHandle);
        UpdateObjectListTitle();
    } else if (FVFView && !FVFView->isHidden()) {
        FVFView->hide();
    }
    UpdatePageStatusAndProperties();
}

// Rebuilds the tiles after the library has changed its pages, then selects and shows Page. A null
// Page leaves the list without a selection and hides the canvas.
void TChartsDashboardDesignForm::PageListChanged(void *Page)
{
    // Painting is held back until the rebuild and the new selection are both done, so the
    // half-built list does not flicker; it must be switched on again at the end or the list would
    // stay frozen.
    FPageListFrame->setUpdatesEnabled(false);
    FPageListFrame->ClearSelection();
    FPageListFrame->RefreshCollectionItemLists(false);
    if (Page && tarn::dv_indexOfDiagram)
        FPageListFrame->SetSelection(0, tarn::dv_indexOfDiagram(FDVDashboardHandle, Page));
    // Raised right before SwitchToPage, which uses it up.
    FIsSettingCurrentPage = Page != nullptr;
    SwitchToPage(Page, true);
    // The pages keep their diagrams when their content is given back (an
    // undo, a redo): the rows of the page shown are read anew, since the
    // objects they stood for are gone.
    if (FZDrawObjectListFrame)
        FZDrawObjectListFrame->RefreshObjectList(true);
    FPageListFrame->setUpdatesEnabled(true);
    if (FOnControlChange)
        FOnControlChange(this);
}

// Takes the tile size from the first page's rectangle and applies it to the whole list. If there
// is no page, or the rectangle can't be read, the method returns early and the previous size
// stays.
void TChartsDashboardDesignForm::UpdatePageListItemSize(bool Refresh)
{
    if (!tarn::dv_obtainPageDiagramsCount || tarn::dv_obtainPageDiagramsCount(FDVDashboardHandle) < 1)
        return;
    // The count was at least 1, so index 0 is a valid position.
    void *first = tarn::dv_obtainPageDiagramAtIndex(FDVDashboardHandle, 0);
    void *accessor = first && meru::vf_getPropertyAccessor ? meru::vf_getPropertyAccessor(first) : nullptr;
    if (!accessor || !meru::vf_propertyAccessorObtainVFRect)
        return;
    TVFControlRect rect{};
    if (!meru::vf_propertyAccessorObtainVFRect(accessor, "m_rect", &rect))
        return;
    // The page size is scaled for the display before it becomes the tile size; the tiles already
    // built take it up with the refresh below.
    FPageListFrame->SetCollectionItemWidth(ScaleValue(int(rect.size.width)));
    FPageListFrame->SetCollectionItemHeight(ScaleValue(int(rect.size.height)));
    if (Refresh)
        FPageListFrame->RefreshCollectionItemLists(false);
}

QString TChartsDashboardDesignForm::PageStatusText() const { return FPageStatusLabel->text(); }

QString TChartsDashboardDesignForm::ObjectListTitle() const { return laObjectListTitle->text(); }

void TChartsDashboardDesignForm::UpdatePageStatus()
{
    const int count = FDVDashboardHandle && tarn::dv_obtainPageDiagramsCount
                          ? tarn::dv_obtainPageDiagramsCount(FDVDashboardHandle)
                          : 0;
    // FCurrentPageIndex counts from zero, so index 2 of 5 pages is shown as page 3 of 5. Without a
    // dashboard handle or the count function, the text for no pages appears.
    if (count <= 0)
        FPageStatusLabel->setText(Localization::rsNoPages);
    else
        FPageStatusLabel->setText(
            FormatUIText(Localization::rsPageSOfS, {QString::number(FCurrentPageIndex + 1), QString::number(count)}));
}

// SwitchToPage calls this for a null page too, so the status and the property panel also follow
// when the canvas is hidden.
void TChartsDashboardDesignForm::UpdatePageStatusAndProperties()
{
    UpdatePageStatus();
    if (CoreFacade && FWorkspaceDesignFormHandle)
        CoreFacade->chartsWorkspaceFormRefreshDashboardPropertyControl(FWorkspaceDesignFormHandle, FDashboardHandle);
    // The information pages follow the selection of the page shown: a page
    // without one shows the dashboard's properties.
    if (void *shown = CurrentPageDiagram(); shown && tarn::dv_getNumberOfSelectedDashboardObjectForDiagram)
        UpdateInfoPages(tarn::dv_getNumberOfSelectedDashboardObjectForDiagram(FDVDashboardHandle, shown) == 0);
    UpdateChartInfoPaneHeader();
}

// Relies on FCurrentPageIndex being up to date, so callers set the index first; index 0 gives page
// 1 in the title.
void TChartsDashboardDesignForm::UpdateObjectListTitle()
{
    const QString page = FormatUIText(Localization::rsPageS, {QString::number(FCurrentPageIndex + 1)});
    laObjectListTitle->setText(Localization::rsObjects + QStringLiteral(" (") + page + QStringLiteral(")"));
    // The object list follows the page shown.
    UpdateObjectListPage();
}
