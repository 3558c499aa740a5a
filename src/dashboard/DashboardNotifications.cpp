// The dashboard designer's notification handlers. Each runs on the thread
// that posts the notification: it copies what it needs out of the user
// information there and queues the rest to the main thread, where the step
// runs only while the window still lives.
#include "ChartsDashboardDesignForm.h"
#include "DesignerWorkspaceCommands.h"
#include "ChartsWorkspaceDesignForm.h"
#include "ChartsDashboardPresent.h"
#include "Localization.h"

#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "DashboardDesignSupport.h"
#include "InfoPageControlFrame.h"
#include "VFView.h"
#include "ZDrawObjectListFrame.h"
#include "ZelmoraCollectionFrame.h"
#include "ZelmoraRoutines_Charts.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libtarn.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>

#include <cstring>

using namespace libkorInterface;
using namespace dashboarddesign;

namespace {

// The object information record: handle at 0, charts object type at 8.
struct ObjectInfo {
    // The defaults stand for no object: -1 matches none of the type constants below.
    void *object = nullptr;
    qint32 type = -1;
};

// Takes the handle from bytes 0 to 7 and the type from bytes 8 to 11. The pointer is not checked,
// so a caller must rule out null first. memcpy reads the fields without asking for any alignment
// of the record.
ObjectInfo readObjectInfo(const void *ccUserInfo)
{
    ObjectInfo info;
    std::memcpy(&info.object, ccUserInfo, sizeof info.object);
    std::memcpy(&info.type, static_cast<const char *>(ccUserInfo) + 8, sizeof info.type);
    return info;
}

// These values arrive in the type field of the record, so they must keep the core library's
// numbering.
constexpr qint32 ObjectTypeDataSource = 0;
constexpr qint32 ObjectTypeChart = 1;
constexpr qint32 ObjectTypeDashboard = 2;
constexpr qint32 ObjectTypeDataSourceFilter = 3;

} // namespace

// Releases what hangs below the root first and then the root node itself. The pointer is cleared,
// so a second call does nothing and a new tree can be put in its place.
void TChartsDashboardDesignForm::ReleaseObjectRelationUsingNode()
{
    if (!FObjectRelationUsingNode)
        return;
    ReleaseChartsObjectRelationTree(*FObjectRelationUsingNode);
    delete FObjectRelationUsingNode;
    FObjectRelationUsingNode = nullptr;
}

// With objects selected the first page holds their properties, and what
// the dashboard uses is no answer for them.
void TChartsDashboardDesignForm::UpdateInfoPages(bool DashboardSelected)
{
    if (!plInfoPageControl)
        return;
    // Both cases use the same pane; the tab's caption and its two icons change with the selection.
    if (DashboardSelected)
        plInfoPageControl->UpdateTabInfo(FGeneralInfoPane, Localization::rsDashboardProperties,
                                         QStringLiteral("INFO_DASHBOARD_PROPERTIES"),
                                         QStringLiteral("INFO_DASHBOARD_PROPERTIES_SELECTED"));
    else
        plInfoPageControl->UpdateTabInfo(FGeneralInfoPane, Localization::rsObjectProperties,
                                         QStringLiteral("INFO_OBJECTS_PROPERTIES"),
                                         QStringLiteral("INFO_OBJECTS_PROPERTIES_SELECTED"));
    // The page of what the dashboard uses is shown only while no object is selected.
    plInfoPageControl->SetPageHidden(FVTUsingInfoPane, !DashboardSelected);
}

// 1
void TChartsDashboardDesignForm::OnChartsObjectValidityChanged(QObject *, QString, void *, void *, void *)
{
    // The information pane header is drawn from the core library each time.
    QueueWhileAlive([](TChartsDashboardDesignForm *window) { window->UpdateTitle(); });
}

// 2
void TChartsDashboardDesignForm::OnChartsObjectPropertyChanged(QObject *, QString, void *, void *, void *)
{
    // The diagram and the selection are read when the step runs, not when the notification was
    // posted. If several changes queue up, each step therefore shows the latest state.
    QueueWhileAlive([](TChartsDashboardDesignForm *window) {
        void *diagram = window->CurrentPageDiagram();
        if (!diagram)
            return;
        // If the library function is missing the count is 0, and the pane then shows the
        // dashboard's properties.
        const int selected = tarn::dv_getNumberOfSelectedDashboardObjectForDiagram
                                 ? tarn::dv_getNumberOfSelectedDashboardObjectForDiagram(window->FDVDashboardHandle,
                                                                                         diagram)
                                 : 0;
        window->UpdateInfoPages(selected == 0);
        window->UpdateChartInfoPaneHeader();
        if (window->FZDrawObjectListFrame)
            window->FZDrawObjectListFrame->RefreshObjectListNodeSelected();
    });
}

// 3
void TChartsDashboardDesignForm::OnChartsDashboardCompatibleStateChanged(QObject *, QString, void *,
                                                                         void *ccUserInfo, void *)
{
    // The state travels in the pointer value itself and is not an address, so it must not be
    // dereferenced. A null pointer simply means state 0, which hides the bar.
    const auto state = qint32(reinterpret_cast<quintptr>(ccUserInfo));
    QueueWhileAlive([state](TChartsDashboardDesignForm *window) {
        // Only a partly incompatible dashboard shows the bar.
        window->plNotificationBarCompatible->setVisible(state == 1);
    });
}

// 4
void TChartsDashboardDesignForm::OnChartsDashboardEditSourceChart(QObject *, QString, void *, void *ccUserInfo,
                                                                  void *)
{
    if (!ccUserInfo)
        return;
    // Here the user information is the chart's handle, not a record that holds one, so the pointer
    // is passed on as it is.
    void *tmpChartHandle = ccUserInfo;
    QueueWhileAlive([tmpChartHandle](TChartsDashboardDesignForm *window) {
        if (window->FOnDesignChartEvent)
            window->FOnDesignChartEvent(tmpChartHandle);
    });
}

// 5
void TChartsDashboardDesignForm::OnChartsDashboardPageDiagramListChanged(QObject *, QString, void *,
                                                                       void *ccUserInfo, void *)
{
    // The page diagram is the second field of the record, at byte 8. Without user information it
    // stays null, and PageListChanged is still called, with no particular page.
    void *pageDiagram = nullptr;
    if (ccUserInfo)
        std::memcpy(&pageDiagram, static_cast<const char *>(ccUserInfo) + 8, sizeof pageDiagram);
    QueueWhileAlive([pageDiagram](TChartsDashboardDesignForm *window) { window->PageListChanged(pageDiagram); });
}

// 6
void TChartsDashboardDesignForm::OnChartsDashboardRefreshChartListRequired(QObject *, QString, void *, void *,
                                                                         void *)
{
    // Both lists are refreshed before the data of the placed charts is fetched.
    QueueWhileAlive([](TChartsDashboardDesignForm *window) {
        window->RefreshChartList(false);
        if (window->FZDrawObjectListFrame)
            window->FZDrawObjectListFrame->RefreshObjectList(true);
        // A chart newly placed on a page.
        window->FetchPlacedChartsData();
    });
}

// 7
void TChartsDashboardDesignForm::OnChartsDashboardSwitchPageRequired(QObject *, QString, void *, void *ccUserInfo,
                                                                     void *)
{
    // The record is three 32-bit numbers, at bytes 0, 4 and 8. They are copied here because the
    // queued step cannot count on the record still being there. Without a record all three stay 0,
    // which SwitchPageRequired treats as action 0.
    qint32 action = 0, useCase = 0, goToPageIndex = 0;
    if (ccUserInfo) {
        const auto *record = static_cast<const char *>(ccUserInfo);
        std::memcpy(&action, record, 4);
        std::memcpy(&useCase, record + 4, 4);
        std::memcpy(&goToPageIndex, record + 8, 4);
    }
    QueueWhileAlive([action, useCase, goToPageIndex](TChartsDashboardDesignForm *window) {
        window->SwitchPageRequired(action, useCase, goToPageIndex);
    });
}

// Finds the wanted page, switches the view to it and, outside a presentation, brings the page list
// and the status into line. It gives up without changing anything when no page is found.
void TChartsDashboardDesignForm::SwitchPageRequired(qint32 Action, qint32 UseCase, qint32 GoToPageIndex)
{
    void *control = ViewControlHandle();
    // The presentation's pages switch in the presentation's view.
    if (UseCase == dvUseCasePresentation) {
        TChartsDashboardPresentForm *presentation = TChartsDashboardPresentForm::PresentationWindow();
        // Another designer's presentation may be the one running. Its view must not be switched to
        // a page of this dashboard, so the request is dropped.
        if (!presentation || presentation->ChartsDashboardDesignForm() != this || !presentation->VFView())
            return;
        control = presentation->VFView()->VFControlHandle();
    }
    // Raised only while the library looks up the page, and lowered before the first return below,
    // so no path leaves it set.
    FIsSettingCurrentPage = true;
    void *diagram = nullptr;
    // Actions 0 to 3 let the library choose the page from what the control shows now. Action 5
    // goes to a page by number and is the only one that uses GoToPageIndex. Any other value, such
    // as 4, finds no page and ends the call.
    if (Action >= 0 && Action <= 3) {
        if (tarn::dv_obtainPageToSwitch)
            diagram = tarn::dv_obtainPageToSwitch(FDVDashboardHandle, control, Action);
    } else if (Action == 5) {
        if (tarn::dv_obtainPageDiagramAtIndex)
            diagram = tarn::dv_obtainPageDiagramAtIndex(FDVDashboardHandle, GoToPageIndex);
    }
    FIsSettingCurrentPage = false;
    if (!diagram)
        return;
    if (tarn::dv_switchPageUpdateControlAndDiagram)
        tarn::dv_switchPageUpdateControlAndDiagram(FDVDashboardHandle, control, diagram);
    // A presentation switches its own view only. The designer's page list, current index and focus
    // stay where they were.
    if (UseCase == dvUseCasePresentation)
        return;
    const int index = tarn::dv_indexOfDiagram ? tarn::dv_indexOfDiagram(FDVDashboardHandle, diagram) : -1;
    // The selection is set only when the page really changed. The comparison needs the old index,
    // so FCurrentPageIndex is assigned after it.
    if (index != FCurrentPageIndex)
        FPageListFrame->SetSelection(0, index);
    FCurrentPageIndex = index;
    UpdatePageStatusAndProperties();
    UpdateObjectListTitle();
    FocusCanvasView();
}

// 8
void TChartsDashboardDesignForm::OnChartsObjectRelationFetched(QObject *, QString, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo || !CoreFacade)
        return;
    void *workspace = FWorkspaceDesignFormHandle;
    // The relations are locked while the tree is copied out of the core library's data. The copy
    // is made on the posting thread, between lock and unlock, and the queued step works with that
    // copy alone.
    CoreFacade->chartsWorkspaceFormLockObjectRelations(workspace);
    auto usingTree = BuildOwnedChartsObjectRelationTree(ccUserInfo, TChartsRelationDirection::Using);
    CoreFacade->chartsWorkspaceFormUnlockObjectRelations(workspace);
    // The form's number goes along with the pointer. The window may be destroyed before the step
    // runs, and the number can still be checked then without touching the window.
    const quint32 formID = FormID();
    TChartsDashboardDesignForm *window = this;
    auto run = [formID, window, usingTree] {
        if (!IsFormAlive(formID))
            return;
        // The old tree is released before the pointer is overwritten, otherwise it would leak.
        // Take moves the content out of the shared holder into a node that this window now owns.
        window->ReleaseObjectRelationUsingNode();
        window->FObjectRelationUsingNode = new STChartsObjectRelationNode(usingTree->Take());
        window->UpdateUsingTree();
        // What the dashboard uses is what the chart list marks as used.
        window->RefreshChartList(false);
    };
    // Without a thread centre the step goes through the application object's event queue, which
    // also runs it on the main thread.
    if (ThreadCenter)
        ThreadCenter->Queue(run);
    else
        QMetaObject::invokeMethod(qApp, run, Qt::QueuedConnection);
}

// 9
void TChartsDashboardDesignForm::OnChartsObjectListFetched(QObject *, QString, void *, void *, void *)
{
    QueueWhileAlive([](TChartsDashboardDesignForm *window) {
        if (window->FZDrawObjectListFrame)
            window->FZDrawObjectListFrame->ObjectListInvalidateWithUpdateCache();
    });
}

// 10
void TChartsDashboardDesignForm::OnChartsControlFrameShowEditor(QObject *, QString, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    // The record holds the control's handle at byte 0 and a one-byte flag at byte 8, where any
    // value but 0 allows several lines.
    void *control = nullptr;
    std::memcpy(&control, ccUserInfo, sizeof control);
    const bool allowMultiLine = static_cast<const unsigned char *>(ccUserInfo)[8] != 0;
    QueueWhileAlive([control, allowMultiLine](TChartsDashboardDesignForm *window) {
        // An edit of a page text ends first; the property editor pop-up is
        // the workspace window's.
        if (window->FMemo && window->FMemo->isVisible()) {
            // The request is used up by ending the open edit. No property editor opens for it;
            // that takes another request.
            window->EndShowEditor();
            return;
        }
        if (TChartsWorkspaceDesignForm *owner = WorkspaceWindowOf(window))
            owner->createEEMemoWithParameters(window->ObjectHandle(), control, allowMultiLine,
                                              window->ControlFrame());
    });
}

// 11
void TChartsDashboardDesignForm::OnChartsObjectNameChanged(QObject *, QString, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    // Read before queuing, so the step carries its own copy of the handle and the type.
    const ObjectInfo info = readObjectInfo(ccUserInfo);
    QueueWhileAlive([info](TChartsDashboardDesignForm *window) {
        switch (info.type) {
        // A chart's name shows in the chart list, in the object list and possibly in the page's
        // properties, so all three are brought up to date, whichever chart was renamed.
        case ObjectTypeChart:
            window->RefreshChartList(false);
            if (window->FZDrawObjectListFrame)
                window->FZDrawObjectListFrame->ObjectListInvalidateWithUpdateCache();
            window->UpdatePageStatusAndProperties();
            break;
        case ObjectTypeDashboard:
            // Renames of other dashboards arrive here too and are passed over.
            if (info.object == window->FDashboardHandle) {
                window->UpdateTitle();
                window->FStatusCaption.clear();
                window->setWindowTitle(window->FTitleCap);
            }
            break;
        case ObjectTypeDataSource:
            // Matters only if the chart list is filtered by this data source. The test for null
            // keeps a record without a handle from matching an unset filter, which is null as
            // well.
            if (info.object && info.object == window->FChartListFilterDataSourceHandle) {
                // The record carries no name, so the new one is asked from the core library.
                // Without the facade the name becomes empty.
                window->FChartListFilterDataSourceName =
                    CoreFacade ? CoreFacade->chartsWorkspaceFormObtainDataSourceName(
                                     window->FWorkspaceDesignFormHandle, info.object)
                               : QString();
                window->UpdateChartListFilterBar();
                window->RefreshChartList(false);
            }
            break;
        default:
            break;
        }
    });
}

// A chart came or went, or the chart list's filter went: the filter bar,
// the chart list and the page's object list show the new set.
void TChartsDashboardDesignForm::ChartSetChanged()
{
    // Callers that drop the filter must clear its name and handle first, since the bar and the
    // list are refreshed from the state they find.
    UpdateChartListFilterBar();
    RefreshChartList(false);
    if (FZDrawObjectListFrame)
        FZDrawObjectListFrame->RefreshObjectList(true);
}

// 12
void TChartsDashboardDesignForm::OnChartsObjectAdded(QObject *, QString, void *, void *ccUserInfo, void *)
{
    // The null test must stand first, because readObjectInfo reads the record unchecked. Objects
    // other than charts do not change the lists.
    if (!ccUserInfo || readObjectInfo(ccUserInfo).type != ObjectTypeChart)
        return;
    QueueWhileAlive([](TChartsDashboardDesignForm *window) {
        window->ChartSetChanged();
    });
}

// 13
void TChartsDashboardDesignForm::OnChartsObjectCopied(QObject *, QString, void *subject, void *ccUserInfo, void *)
{
    // Only the designer whose dashboard was copied fills the clipboard; the others would write the
    // same data again or their own.
    if (subject != FDashboardHandle || !ccUserInfo)
        return;
    const auto *record = static_cast<const char *>(ccUserInfo);
    // The record holds the size at byte 0, the address of the JSON text at byte 8 and the address
    // of the plain text at byte 16.
    qint64 size = 0;
    const char *json = nullptr;
    const char *text = nullptr;
    std::memcpy(&size, record, sizeof size);
    std::memcpy(&json, record + 8, sizeof json);
    std::memcpy(&text, record + 16, sizeof text);
    // Keeps the low 32 bits of the size, so 0x100000005 would give 5. A result with the top bit
    // set turns negative, and the block below is then empty.
    const qint32 tmpSize = qint32(size & 0xffffffff);
    // The texts are copied into strings here, as the addresses in the record may no longer hold
    // once the handler returns. A null address counts as an empty text.
    const QString tmpJSONData = QString::fromUtf8(json ? json : "");
    const QString tmpText = QString::fromUtf8(text ? text : "");
    QueueWhileAlive([tmpSize, tmpJSONData, tmpText](TChartsDashboardDesignForm *) {
        // The block holds the reported size; the JSON goes in no further.
        QByteArray block(qMax(0, tmpSize), '\0');
        const QByteArray bytes = tmpJSONData.toUtf8();
        // Copies the smaller of the two lengths. With a reported size of 10 and 7 bytes of JSON,
        // the last 3 bytes stay zero; with a size of 5, only the first 5 bytes go in.
        std::memcpy(block.data(), bytes.constData(), std::min<qsizetype>(bytes.size(), block.size()));
        auto *data = new QMimeData;
        data->setData(QStringLiteral("zelmora_dashboard"), block);
        data->setText(tmpText);
        // The clipboard takes ownership of the data object, so it is not deleted here. It offers
        // the dashboard block and the plain text side by side.
        QApplication::clipboard()->setMimeData(data);
    });
}

// 14
void TChartsDashboardDesignForm::OnChartsObjectDeleted(QObject *, QString, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    const ObjectInfo info = readObjectInfo(ccUserInfo);
    QueueWhileAlive([info](TChartsDashboardDesignForm *window) {
        switch (info.type) {
        case ObjectTypeChart:
            window->ChartSetChanged();
            break;
        case ObjectTypeDataSource:
            // The chart list was filtered by the data source that is now gone. The filter is
            // dropped as a whole, and a null handle does not match an empty filter.
            if (info.object && info.object == window->FChartListFilterDataSourceHandle) {
                window->FChartListFilterDataSourceName.clear();
                // Cleared before ChartSetChanged runs, so that the bar and the list are rebuilt
                // without a filter and the dead handle is not used again.
                window->FChartListFilterDataSourceHandle = nullptr;
                window->ChartSetChanged();
            }
            break;
        // The set of charts stays the same when a data source filter goes, so only the object list
        // is brought up to date.
        case ObjectTypeDataSourceFilter:
            if (window->FZDrawObjectListFrame)
                window->FZDrawObjectListFrame->ObjectListInvalidateWithUpdateCache();
            break;
        default:
            break;
        }
    });
}

// 15
void TChartsDashboardDesignForm::OnChartsObjectPasted(QObject *, QString, void *subject, void *ccUserInfo, void *)
{
    // A paste is meant for one dashboard, and the designers of others must not paste as well.
    if (subject != FDashboardHandle)
        return;
    // The user information is the flag itself: pasting at the pointer.
    const bool tmpFromRightClick = ccUserInfo != nullptr;
    const quint32 tmpFormID = FormID();
    TChartsDashboardDesignForm *window = this;
    // Checks the form's number before it touches the window, which may have closed while the step
    // waited its turn.
    const auto step = [tmpFormID, window, tmpFromRightClick] {
        if (IsFormAlive(tmpFormID))
            window->PasteFromClipboard(tmpFromRightClick);
    };
    // The paste waits for the request's own handling to end: it goes by way
    // of a thread of the thread centre, which only queues it.
    if (ThreadCenter)
        ThreadCenter->StartThread([step] { ThreadCenter->Queue(step); });
    else
        QMetaObject::invokeMethod(qApp, step, Qt::QueuedConnection);
}

// 16
void TChartsDashboardDesignForm::OnChartsObjectSnapshotted(QObject *, QString, void *, void *ccUserInfo, void *)
{
    // A snapshot changes how a chart stands in the chart list but adds no object to a page, so the
    // object list is left alone.
    if (!ccUserInfo || readObjectInfo(ccUserInfo).type != ObjectTypeChart)
        return;
    QueueWhileAlive([](TChartsDashboardDesignForm *window) { window->RefreshChartList(false); });
}

// 17
void TChartsDashboardDesignForm::OnChartsDashboardPaperSizeChanged(QObject *, QString, void *, void *, void *)
{
    // The page list's items take their size from the paper, so a new paper size means new item
    // sizes.
    QueueWhileAlive([](TChartsDashboardDesignForm *window) { window->UpdatePageListItemSize(true); });
}

// 18
void TChartsDashboardDesignForm::OnChartsDashboardObjectListChanged(QObject *, QString, void *, void *, void *)
{
    // The frame is tested inside the step, on the main thread, because it may not exist when the
    // step gets its turn.
    QueueWhileAlive([](TChartsDashboardDesignForm *window) {
        if (window->FZDrawObjectListFrame)
            window->FZDrawObjectListFrame->RefreshObjectList(true);
    });
}

// 19
void TChartsDashboardDesignForm::OnChartsDashboardObjectListPropertyChanged(QObject *, QString, void *, void *,
                                                                          void *)
{
    // The set of objects is the same and only their properties changed, so the list is not
    // refreshed as a whole as it is in the handler above.
    QueueWhileAlive([](TChartsDashboardDesignForm *window) {
        if (window->FZDrawObjectListFrame)
            window->FZDrawObjectListFrame->ObjectListInvalidateWithUpdateCache();
    });
}

// 20
void TChartsDashboardDesignForm::OnChartsDashboardObjectListSpotlightChanged(QObject *, QString, void *, void *,
                                                                           void *)
{
    // A spotlight change touches neither the objects nor their properties, so this asks for a
    // plain invalidate without the cache update.
    QueueWhileAlive([](TChartsDashboardDesignForm *window) {
        if (window->FZDrawObjectListFrame)
            window->FZDrawObjectListFrame->ObjectListInvalidate();
    });
}
