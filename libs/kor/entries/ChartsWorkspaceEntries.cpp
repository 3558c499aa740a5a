// Charts workspace form service: the window's routines and the operations on
// the whole workspace.
#include "KorEntryDecls.h"
#include "charts/ChartDiagrams.h"
#include "charts/ChartModel.h"
#include "charts/ChartPanel.h"
#include "workspace/EntrySupport.h"

using namespace korlib::workspace;
using namespace korlib::workspace::entry;

namespace {
// Shared by the setters below that belong to a window. The routine is kept under its kind together
// with the window and its form ID. It travels as an untyped pointer, so whoever calls it must cast
// it back to the exact function type its setter takes.
void setRoutine(void *context, void *formService, Routine which, void *uiForm, std::int64_t formID, void *routine)
{
    if (const auto ws = workspace(context, formService))
        ws->setRoutine(which, uiForm, formID, routine);
}
} // namespace

// Unlike the setters below, this one takes no window and no form ID, and the callback keeps its
// own type on the way to the workspace.
extern "C" void kor_chartsWorkspaceFormSetAskPasswordCallbackFunc(void *context, void *formService,
                                                                  KorPopAskConnPasswordDialogFn callback)
{
    if (const auto ws = workspace(context, formService))
        ws->setAskPassword(callback);
}

// The callback type here takes part in a contract: the cast drops it, and Routine::BeginConnecting
// is all that tells later which signature to cast back to.
extern "C" void kor_chartsWorkspaceFormSetServerBeginConnectingCallbackFunc(void *context, void *formService,
                                                                            void *uiForm, std::int64_t formID,
                                                                            KorChartsServerConnectingFn callback)
{
    setRoutine(context, formService, Routine::BeginConnecting, uiForm, formID, reinterpret_cast<void *>(callback));
}

// The end of connecting has a callback type of its own, so it must not be stored under the kind
// used for the beginning.
extern "C" void kor_chartsWorkspaceFormSetServerEndConnectingCallbackFunc(void *context, void *formService,
                                                                          void *uiForm, std::int64_t formID,
                                                                          KorChartsServerEndConnectingFn callback)
{
    setRoutine(context, formService, Routine::EndConnecting, uiForm, formID, reinterpret_cast<void *>(callback));
}

// Shares its function type with the begin-connecting callback. Only the Routine value keeps the
// two apart, so swapping them would still compile.
extern "C" void kor_chartsWorkspaceFormSetServerStatusBecomeClosedCallbackFunc(void *context, void *formService,
                                                                               void *uiForm, std::int64_t formID,
                                                                               KorChartsServerConnectingFn callback)
{
    setRoutine(context, formService, Routine::Closed, uiForm, formID, reinterpret_cast<void *>(callback));
}

extern "C" void kor_chartsWorkspaceFormSetBrowseImageCallbackFunc(void *context, void *formService, void *uiForm,
                                                                  std::int64_t formID, KorChartsBrowseImageFn callback)
{
    setRoutine(context, formService, Routine::BrowseImage, uiForm, formID, reinterpret_cast<void *>(callback));
}

extern "C" void kor_chartsWorkspaceFormSetRenameCallbackFunc(void *context, void *formService, void *uiForm,
                                                             std::int64_t formID, KorChartsRenameFn callback)
{
    setRoutine(context, formService, Routine::Rename, uiForm, formID, reinterpret_cast<void *>(callback));
}

// The callback arrives untyped already, so no cast is needed, and the compiler cannot check its
// signature.
extern "C" void kor_chartsWorkspaceFormChangeFileServerFilePathCallbackFunc(void *context, void *formService,
                                                                            void *uiForm, std::int64_t formID,
                                                                            void *callback)
{
    setRoutine(context, formService, Routine::ChangeFilePath, uiForm, formID, callback);
}

// Answers two separate questions, each through a pointer that may be null when the caller does not
// care. Without a workspace neither is written, so the values the caller put there beforehand
// stand.
extern "C" void kor_chartsWorkspaceFormPrepareClose(void *context, void *formService, ZBool *needSave,
                                                    ZBool *canClose)
{
    const auto ws = workspace(context, formService);
    if (!ws)
        return;
    // Starting answers, which hold when prepareClose changes neither: nothing to save and free to
    // close.
    bool save = false;
    bool close = true;
    ops::prepareClose(*ws, save, close);
    if (needSave)
        *needSave = flag(save);
    if (canClose)
        *canClose = flag(close);
}

// Works on the workspace as a whole and reports nothing back, so a missing workspace passes
// silently.
extern "C" void kor_chartsWorkspaceFormPrepareSampleFileSource(void *context, void *formService)
{
    if (const auto ws = workspace(context, formService))
        ops::prepareSampleFileSource(*ws);
}

// The charts library's workspace of a form service and the diagrams of its
// charts (charts/ChartDiagrams.h).
extern "C" void *kor_chartsWorkspaceObtainDVContext(void *context, void *formService)
{
    return korlib::charts::chartsLibraryWorkspace(workspace(context, formService));
}

// Picks the diagram by the kind of the object. The object must be at the top level of this
// workspace; any kind other than chart, dashboard or data source gives null.
extern "C" void *kor_chartsWorkspaceFormObtainDiagram(void *context, void *formService, void *object)
{
    const auto ws = workspace(context, formService);
    if (!ws || !ws->topLevel(object))
        return nullptr;
    // A chart is its own diagram; a dashboard's is the page it shows. The
    // designer that asks for a chart's diagram shows the chart's property
    // panel beside it, so the panel is there by then.
    if (ws->kindOf(object) == ObjectKindCode::Chart) {
        // Its own one-page dashboard, which the designer presents it in.
        korlib::charts::propertyPanel(*ws, korlib::charts::chartOf(*ws, object));
        // Asked for after the property panel has been built, and the panel call above is made just
        // for that effect, since its result is not used. Keep this order.
        void *diagram = korlib::charts::chartDiagram(ws, object);
        // The one-chart dashboard is made only once the chart has a diagram. Its result is dropped
        // here too, and the caller gets the chart's own diagram.
        if (diagram)
            korlib::charts::oneChartDashboard(ws, object);
        return diagram;
    }
    if (ws->kindOf(object) == ObjectKindCode::Dashboard)
        return korlib::charts::dashboardDiagram(ws, object);
    if (ws->kindOf(object) == ObjectKindCode::DataSource) // FJ: its join tree
        return korlib::charts::dataSourceDiagram(ws, object);
    return nullptr;
}

// Gives three different answers: no text for an object the workspace does not know, an empty text
// for a known object that is not a chart, and a path for a chart.
extern "C" void kor_chartsWorkspaceFormObtainSnapshotPath(void *context, void *formService, void *object, char **path)
{
    const auto ws = workspace(context, formService);
    if (!ws || !ws->topLevel(object)) {
        // No value, rather than an empty text, is what tells an unknown object from one without a
        // picture.
        giveText(path, std::nullopt);
        return;
    }
    // Only charts have pictures of their own; the file may not be there yet.
    giveText(path, ws->kindOf(object) == ObjectKindCode::Chart ? korlib::charts::chartSnapshotPath(*ws, object)
                                                                : std::string());
}

// Puts the same question as the discard variant below, so applying and discarding become available
// together. A change to one of the two must keep that in mind.
extern "C" ZBool kor_chartsWorkspaceFormHasPendingChangesToApply(void *context, void *formService, void *object)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::hasPendingChanges(*ws, object));
}

// Kept as an entry of its own although it runs the same test as the apply variant, so a caller can
// ask about each action separately.
extern "C" ZBool kor_chartsWorkspaceFormHasPendingChangesToDiscard(void *context, void *formService, void *object)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::hasPendingChanges(*ws, object));
}

// Narrows the question to one criteria handle of the object, where the two entries above ask about
// the object as a whole.
extern "C" ZBool kor_chartsWorkspaceFormHasSQLCriteriaPendingChanges(void *context, void *formService, void *object,
                                                                     void *criteria)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::hasCriteriaPendingChanges(*ws, object, criteria));
}

// The flag is false both when there is no workspace and when the operation itself reports failure;
// the caller cannot tell the two apart.
extern "C" ZBool kor_chartsWorkspaceFormDiscardPendingChanges(void *context, void *formService, void *object)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::discardPendingChanges(*ws, object));
}

// Counterpart of the discard above for the same pending changes. The test of the workspace must
// stay on the left of the operation, because the operation dereferences it.
extern "C" ZBool kor_chartsWorkspaceFormApplyChanges(void *context, void *formService, void *object)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::applyChanges(*ws, object));
}

// Takes any object handle as it comes; whether that object has data to refresh is left to the
// operation.
extern "C" ZBool kor_chartsWorkspaceFormRefreshData(void *context, void *formService, void *object)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::refreshData(*ws, object));
}

// Closes the design of one object, where the two entries below go through all of them and share a
// single operation.
extern "C" ZBool kor_chartsWorkspaceFormCloseObjectDesign(void *context, void *formService, void *object)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::closeObjectDesign(*ws, object));
}

// The null stands for no exception, so every open design is meant. It is the same operation as the
// one with an exception below.
extern "C" ZBool kor_chartsWorkspaceFormCloseAllObjectsDesign(void *context, void *formService)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::closeAllObjectDesigns(*ws, nullptr));
}

// The object given is the one to leave open. Passing null here makes exactly the call that closes
// all designs.
extern "C" ZBool kor_chartsWorkspaceFormCloseAllObjectsDesignExcept(void *context, void *formService, void *object)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::closeAllObjectDesigns(*ws, object));
}

// Without a workspace the state is unknown, which keeps that case apart from any verdict the
// workspace gives about the object.
extern "C" std::uint32_t kor_chartsWorkspaceFormObtainForwardCompatibleState(void *context, void *formService,
                                                                             void *object)
{
    const auto ws = workspace(context, formService);
    return ws ? std::uint32_t(ws->compatibility(object))
              : std::uint32_t(libkorInterface::JsonForwardCompatibleStateUnknown);
}

// Takes two lists, the objects to delete and the ones being shown. Both arrive as opaque pointers,
// and handles turns each into the list of handles the operation works on. Their order in the call
// matters, as the compiler sees the same type for both.
extern "C" ZBool kor_chartsWorkspaceFormDeleteChartsObjects(void *context, void *formService, void *objects,
                                                            void *showing)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::deleteObjects(*ws, handles(objects), handles(showing)));
}

// One answer for the whole list, so the caller learns that the list can or cannot be copied, not
// which object stands in the way.
extern "C" ZBool kor_chartsWorkspaceFormAreChartsObjectsCopyable(void *context, void *formService, void *objects)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::areCopyable(*ws, handles(objects)));
}

// There is no return value, so a caller that needs to know beforehand asks
// AreChartsObjectsCopyable with the same list.
extern "C" void kor_chartsWorkspaceFormDuplicateChartsObjects(void *context, void *formService, void *objects)
{
    if (const auto ws = workspace(context, formService))
        ops::duplicateObjects(*ws, handles(objects));
}
