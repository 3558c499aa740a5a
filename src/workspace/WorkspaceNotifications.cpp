/*
 * Turns notifications of the core library into updates of the workspace window. A table pairs
 * notifications with handler methods and the object to observe, and it is registered in two
 * slices, one before the document is read and one after. A handler typically copies what it needs
 * and gives a closure to queue, which runs it later on the main thread if the form identifier
 * taken at queuing is still alive. There the closure calls the host's callbacks, object list or
 * tabs, or changes the undo and dialog state kept in the handler set. Questions go further: they
 * are read into a plain struct, shown by ShowResponse, answered on a separate thread and ended by
 * a completion notification.
 */
#include "WorkspaceNotifications.h"

#include "Localization.h"

#include "CustomWDialogForm.h"
#include "WDialogAdvOptions.h"

#include "LinkFilter.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMObject.h"
#include "CONotificationCenter.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectList.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <iterator>

namespace {

// Reads a field of a notification record by byte offset. Copying the bytes avoids the alignment
// and aliasing rules that a pointer cast would have to meet. The record must not be null and must
// reach at least to offset + sizeof(T); neither is checked here, so callers test the pointer
// first.
template <class T> T readAt(const void *record, int offset)
{
    T value{};
    std::memcpy(&value, static_cast<const char *>(record) + offset, sizeof(T));
    return value;
}

// The null-tolerant form of readAt for a handle field: a notification without a record yields a
// null handle.
void *handleAt(const void *record, int offset) { return record ? readAt<void *>(record, offset) : nullptr; }

// Which of the handles given to Subscribe a row is observed on. None registers the row with a null
// subject, and those handlers that need to know the sender take it from the notification's own
// subject argument.
enum class Subject { Charts, FormObject, FormService, None };
// The method is named by a string, so the compiler does not notice a misspelt or renamed handler.
// It has to match a Q_INVOKABLE method of the handler class exactly.
struct Subscription {
    const char *method;
    const char *notification;
    Subject subject;
};
// The order matters only across the BeforeFetchCount boundary. The first slice is registered
// without a form object and the second without a form service, so a FormObject row moved into the
// first three, or a FormService row moved out of them, would be registered with a null subject. A
// method may stand in several rows, as OnChartsObjectContentUpdated does; it then tells the
// notifications apart by name.
constexpr Subscription Subscriptions[] = {
    {"OnChartsChanged", "ChartsChanged", Subject::Charts},
    {"OnChartsObjectValidityChanged", "ChartsObjectValidityChanged", Subject::Charts},
    {"OnRecoveryCenterRecovered", "RecoveryCenterRecovered", Subject::FormService},
    {"OnUndoInfoChanged", "UndoInfoChanged", Subject::Charts},
    {"OnUndoBegin", "UndoBegin", Subject::Charts},
    {"OnUndoEnd", "UndoEnd", Subject::Charts},
    {"OnChartsObjectAdded", "ChartsObjectAdded", Subject::Charts},
    {"OnChartsObjectDeleted", "ChartsObjectDeleted", Subject::Charts},
    {"OnChartsObjectClosed", "ChartsObjectClosed", Subject::Charts},
    {"OnChartsObjectListFetched", "ChartsObjectListFetched", Subject::Charts},
    {"OnChartsObjectContentUpdated", "ChartsObjectNewContentUpdated", Subject::Charts},
    {"OnChartsObjectContentUpdated", "ChartsObjectUndoContentUpdated", Subject::Charts},
    {"OnChartsObjectSnapshotted", "ChartsObjectSnapshotted", Subject::Charts},
    {"OnChartsObjectNameChanged", "ChartsObjectNameChanged", Subject::Charts},
    {"OnChartsChartDataSourceChanged", "ChartsChartDataSourceChanged", Subject::Charts},
    {"OnChartsChartTypeChanged", "ChartsChartTypeChanged", Subject::Charts},
    {"OnChartsUIResponseRequired", "ChartsUIResponseRequired", Subject::Charts},
    {"OnChartsUIResponseCompleted", "ChartsUIResponseCompleted", Subject::Charts},
    {"OnChartsDataSourceBeginOperation", "ChartsDataSourceBeginOperation", Subject::None},
    {"OnChartsDataSourceEndOperation", "ChartsDataSourceEndOperation", Subject::None},
    {"OnChartsDataSourceQueryApplyRequired", "ChartsDataSourceQueryApplyRequired", Subject::None},
    {"OnChartsObjectRelationFetched", "ChartsObjectRelationFetched", Subject::Charts},
    {"OnChartsEditParameterCurrentValue", "ChartsEditParameterCurrentValue", Subject::Charts},
    {"OnZelmoraCloudSaveFileConflict", "ZelmoraCloudSaveFileConflict", Subject::FormObject},
    {"OnZelmoraCloudFileUpdated", "ZelmoraCloudFileUpdated", Subject::FormObject},
    {"OnChartsWorkspaceCompatibleStateChanged", "ChartsWorkspaceCompatibleStateChanged", Subject::Charts},
    {"OnProjectObjectListCached", "ProjectObjectListCached", Subject::None},
};
// The first rows are subscribed before the document is read.
constexpr std::size_t BeforeFetchCount = 3;

// Question types shown in a designer rather than in a dialog.
bool isDesignerResponse(qint32 type) { return type == 1 || type == 5 || type == 7 || type == 9; }
// Question types whose dialog stays open without blocking until the core
// library reports the question completed.
bool isModelessResponse(qint32 type) { return type == 0 || type == 2 || type == 4; }

} // namespace

// Copies the whole question into plain Qt values, so that the main thread can show it later
// without reading the core object again. What remains of the core library in the result are raw
// handles: the object concerned and one for each answer.
TUIResponseInfo ReadUIResponse(void *response)
{
    TUIResponseInfo info;
    // The struct's own default is 0, which is a real question type, so -1 has to be set before the
    // first early return.
    info.Type = -1;
    if (!response)
        return info;
    TCMObject object;
    object.FCCHandle = response;
    // Declared after the object and held to the end of the function, so the fields and the list of
    // answers are read within one bracket.
    TCMAccessBracket bracket(object, TCMAccessBracket::Read);
    // A response already gone reads as nothing to show, never as an empty
    // information dialog.
    if (!object.CSAccessorHandle())
        return info;
    info.Type = object.readInt(0, -1);
    info.Title = object.readString(1, -1);
    info.ChartObject = object.readObject(2, -1);
    info.Message = object.readString(3, -1);
    info.CheckBoxText = object.readString(4, -1);
    info.CheckBoxDefault = object.readBool(5, -1);
    info.URL = object.readString(6, -1);
    info.DefaultActionIndex = object.readInt(7, -1);
    // Field 8 is a list: its elements are addressed by index, while the single fields above are
    // read with index -1. The order of the list is kept because DefaultActionIndex counts in it.
    const qint32 count = object.readListCount(8);
    for (qint32 i = 0; i < count; ++i) {
        TCMObject action;
        action.FCCHandle = object.readObject(8, i);
        // Each answer is read in a bracket of its own that ends with the iteration, inside the
        // outer one. The handle is kept beside the caption because it goes back to the core
        // library when the answer is chosen.
        TCMAccessBracket actionBracket(action, TCMAccessBracket::Read);
        info.Actions << qMakePair(action.readString(0, -1), action.FCCHandle);
    }
    return info;
}

QList<QPair<QString, void *>> UIResponseButtons(const TUIResponseInfo &info)
{
    // The substitute button carries a null action, and it is never made the default, because
    // ShowResponse requires a real answer for that.
    if (info.Actions.isEmpty())
        return {qMakePair(Localization::rsTabClose, static_cast<void *>(nullptr))};
    return info.Actions;
}

bool IsSafeWorkspaceURL(const QString &url) { return zplatform::IsSafeLink(url); }

// The result tells whether the link passed the check, not whether it was opened, since opening
// happens after the return. Without a thread centre nothing is queued and the result is false.
bool OpenWorkspaceURL(const QByteArray &utf8Url)
{
    // Trimmed once, so the text that is checked is the same text that is later handed to OpenLink.
    const QString url = QString::fromUtf8(utf8Url).trimmed();
    if (!ThreadCenter)
        return false;
    const bool safe = IsSafeWorkspaceURL(url);
    // Opened (or refused, with its reason) on the main thread, once the
    // library's call has returned.
    ThreadCenter->StartThread([url] { ThreadCenter->Queue([url] { zplatform::OpenLink(url); }); });
    return safe;
}

// Registers a form identifier for this set and fills the four core calls with defaults that go to
// the facade. They are public members, so a caller can replace them afterwards. The defaults
// capture nothing of this object and look up CoreFacade when they run, so one already started on a
// thread does not depend on the handler set still existing.
TWorkspaceNotificationHandlers::TWorkspaceNotificationHandlers(TWorkspaceNotificationHost host, QObject *parent)
    : QObject(parent), FHost(std::move(host)), FFormID(FormIDRegistry().Register())
{
    NotifyActionBegin = [](void *formService) {
        if (TCCZelmora *core = CoreFacade; core && formService)
            core->chartsWorkspaceFormNotifyActionBegin(formService);
    };
    NotifyActionDone = [](void *formService) {
        if (TCCZelmora *core = CoreFacade; core && formService)
            core->chartsWorkspaceFormNotifyActionDone(formService);
    };
    RunUIResponseActionWithResult = [](void *formService, void *action, bool checked) {
        if (ThreadCenter)
            ThreadCenter->StartThread([formService, action, checked] {
                // Checked inside the thread rather than before it starts, because the facade may
                // have gone in between.
                if (TCCZelmora *core = CoreFacade)
                    core->chartsWorkspaceFormRunUIResponseActionWithResult(formService, action, checked);
            });
    };
    RunUIResponseAction = [](void *formService, void *action) {
        if (ThreadCenter)
            ThreadCenter->StartThread([formService, action] {
                if (TCCZelmora *core = CoreFacade)
                    core->chartsWorkspaceFormRunUIResponseAction(formService, action);
            });
    };
}

// Observers go first, so that no further notification is directed at this object, then the
// identifier, so that steps still waiting in the queue return before they touch the raw pointer
// they hold. Only then is the dialog freed.
TWorkspaceNotificationHandlers::~TWorkspaceNotificationHandlers()
{
    RemoveAll();
    FormIDRegistry().Remove(FFormID);
    if (FCustomDialog)
        FCustomDialog->Free();
}

void TWorkspaceNotificationHandlers::Subscribe(void *chartsHandle, void *formObject, void *formService)
{
    SubscribeBeforeFetch(chartsHandle, formService);
    SubscribeAfterFetch(chartsHandle, formObject);
}

// No form object is needed here: the rows of this slice are observed on the charts container or on
// the form service.
void TWorkspaceNotificationHandlers::SubscribeBeforeFetch(void *chartsHandle, void *formService)
{
    subscribe(0, BeforeFetchCount, chartsHandle, nullptr, formService);
}

// The counterpart for the remaining rows, none of which is observed on the form service. Calling
// either half twice without RemoveAll in between registers its rows again.
void TWorkspaceNotificationHandlers::SubscribeAfterFetch(void *chartsHandle, void *formObject)
{
    subscribe(BeforeFetchCount, std::size(Subscriptions), chartsHandle, formObject, nullptr);
}

// Registers the half-open row range [from, to). With three early rows the two halves are [0, 3)
// and [3, size), so no row is left out or registered twice. Without a notification centre nothing
// happens.
void TWorkspaceNotificationHandlers::subscribe(std::size_t from, std::size_t to, void *chartsHandle,
                                               void *formObject, void *formService)
{
    if (!NotificationCenter)
        return;
    for (std::size_t i = from; i < to; ++i) {
        const Subscription &s = Subscriptions[i];
        // A handle the caller left null is passed on as null, exactly like a row with
        // Subject::None.
        void *subject = s.subject == Subject::Charts       ? chartsHandle
                        : s.subject == Subject::FormObject  ? formObject
                        : s.subject == Subject::FormService ? formService
                                                            : nullptr;
        NotificationCenter->addObserver(this, this, QString::fromLatin1(s.method),
                                        QString::fromLatin1(s.notification), subject, nullptr);
    }
}

// Stops further notifications only. Steps already queued still run until the identifier is renewed
// or removed.
void TWorkspaceNotificationHandlers::RemoveAll()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
}

// The identifier changes first, so a step queued for the old workspace cannot bring back the
// counts or the dialog cleared below. It also makes a ShowResponse still waiting in exec return
// without touching members. The host is not told about the reset counts.
void TWorkspaceNotificationHandlers::Renew()
{
    FFormID = FormIDRegistry().Renew(FFormID);
    FUndoCount = FRedoCount = 0;
    FUndoBegun = false;
    CloseCustomDialog();
}

void *TWorkspaceNotificationHandlers::formService() const { return FHost.FormService ? FHost.FormService() : nullptr; }

// Carries a step from the notifying thread to the main thread. The action bracket opens here,
// before queuing, and closes after the step, so the core library sees the action as running for
// the whole wait. The step must own copies of what it uses, because the notification's record is
// not kept.
void TWorkspaceNotificationHandlers::queue(std::function<void(TWorkspaceNotificationHandlers *)> step,
                                           bool bracketed, bool busyCursor)
{
    // Leaves before the bracket is opened; otherwise it would be open with no step queued to close
    // it.
    if (!ThreadCenter)
        return;
    // Taken once and captured, so that the bracket is closed on the same form service it was
    // opened on, even if the host's current one has changed by then.
    void *service = bracketed ? formService() : nullptr;
    if (bracketed && NotifyActionBegin)
        NotifyActionBegin(service);
    // The identifier is copied now, on the notifying thread. Reading it through self in the queued
    // step would touch an object that may be gone, and after Renew it would give the new
    // identifier and let an old step through.
    const quint32 formID = FFormID;
    TWorkspaceNotificationHandlers *self = this;
    ThreadCenter->Queue([formID, self, step, bracketed, busyCursor, service] {
        if (!IsFormAlive(formID))
            return;
        if (busyCursor)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the cursor when the closure ends by any path. It is destroyed after the closing
        // notification below, so the wait cursor stays until then, and Qt's override cursors are a
        // stack, so each set needs its own restore.
        struct Restore {
            bool on;
            ~Restore()
            {
                if (on)
                    QApplication::restoreOverrideCursor();
            }
        } restore{busyCursor};
        step(self);
        // Checked a second time because the step itself may have destroyed or renewed the handler
        // set, for instance while a dialog ran its own event loop.
        if (bracketed && IsFormAlive(formID) && self->NotifyActionDone)
            self->NotifyActionDone(service);
    });
}

void TWorkspaceNotificationHandlers::OnChartsChanged(QObject *, const QString &, void *, void *, void *)
{
    queue([](auto *self) {
        if (self->FHost.RefreshCaption)
            self->FHost.RefreshCaption();
    });
}

void TWorkspaceNotificationHandlers::OnChartsObjectValidityChanged(QObject *, const QString &, void *, void *,
                                                                   void *)
{
    queue([](auto *self) {
        const TWorkspaceNotificationHost &h = self->FHost;
        if (h.ObjectList)
            h.ObjectList->RepaintView();
        if (h.UpdateHeaderViewButtonColors)
            h.UpdateHeaderViewButtonColors(false);
        if (h.UpdateInfoPane)
            h.UpdateInfoPane();
        if (h.RefreshCaption)
            h.RefreshCaption();
    });
}

void TWorkspaceNotificationHandlers::OnRecoveryCenterRecovered(QObject *, const QString &, void *,
                                                               void *ccUserInfo, void *)
{
    // The record's first byte is the success flag. A missing record counts as failure, and nothing
    // is queued.
    const bool success = ccUserInfo && readAt<quint8>(ccUserInfo, 0) != 0;
    if (!success)
        return;
    queue([](auto *self) {
        if (self->FHost.RecoveryRecovered)
            self->FHost.RecoveryRecovered();
        if (self->FHost.SetCanClose)
            self->FHost.SetCanClose(false);
        if (self->FHost.RefreshCaption)
            self->FHost.RefreshCaption();
    });
}

// The record holds the undo count at offset 0, the redo count at 4 and a modified byte at 8.
// Without a record all three read as nothing to undo, nothing to redo and unmodified, which lets
// the window close.
void TWorkspaceNotificationHandlers::OnUndoInfoChanged(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    qint32 undoCount = 0, redoCount = 0;
    bool modified = false;
    if (ccUserInfo) {
        undoCount = readAt<qint32>(ccUserInfo, 0);
        redoCount = readAt<qint32>(ccUserInfo, 4);
        modified = readAt<quint8>(ccUserInfo, 8) != 0;
    }
    queue([undoCount, redoCount, modified](auto *self) { self->undoInfoChanged(undoCount, redoCount, modified); });
}

// During an undo run only the counts and the closing state are taken over; the buttons wait for
// OnUndoEnd. If 3, 1 and modified arrive in mid-run, SetCanClose(false) is called and 3 and 1 are
// stored, and OnUndoEnd then enables both buttons from them.
void TWorkspaceNotificationHandlers::undoInfoChanged(qint32 undoCount, qint32 redoCount, bool modified)
{
    FUndoCount = undoCount;
    FRedoCount = redoCount;
    if (FHost.SetCanClose)
        FHost.SetCanClose(!modified);
    if (FUndoBegun)
        return;
    if (FHost.SetUndoRedoEnabled)
        FHost.SetUndoRedoEnabled(FUndoCount > 0, FRedoCount > 0);
    if (FHost.RefreshCaption)
        FHost.RefreshCaption();
}

void TWorkspaceNotificationHandlers::OnUndoBegin(QObject *, const QString &, void *, void *, void *)
{
    // The flag is set in the queued step, not on the notifying thread, so that undoInfoChanged
    // reads it on the same thread that writes it.
    queue([](auto *self) {
        self->FUndoBegun = true;
        if (self->FHost.SetAreasEnabled)
            self->FHost.SetAreasEnabled(false);
        if (self->FHost.SetStatusCap)
            self->FHost.SetStatusCap(Localization::rsProjProcessing + QStringLiteral(" - "));
        if (self->FHost.RefreshCaption)
            self->FHost.RefreshCaption();
    });
}

void TWorkspaceNotificationHandlers::OnUndoEnd(QObject *, const QString &, void *, void *, void *)
{
    queue([](auto *self) {
        const TWorkspaceNotificationHost &h = self->FHost;
        // Catches up with the counts that undoInfoChanged stored but did not show while the run
        // lasted.
        if (h.SetUndoRedoEnabled)
            h.SetUndoRedoEnabled(self->FUndoCount > 0, self->FRedoCount > 0);
        if (h.SetStatusCap)
            h.SetStatusCap(QString());
        if (h.RefreshCaption)
            h.RefreshCaption();
        if (h.SetAreasEnabled)
            h.SetAreasEnabled(true);
        self->FUndoBegun = false;
    });
}

void TWorkspaceNotificationHandlers::OnChartsObjectAdded(QObject *, const QString &, void *, void *, void *) {}

// The handle serves to find the list entry and the tab of an object that has been deleted. The
// step is bracketed, so the closing call to the core library comes only after both have been dealt
// with.
void TWorkspaceNotificationHandlers::OnChartsObjectDeleted(QObject *, const QString &, void *, void *ccUserInfo,
                                                           void *)
{
    void *object = handleAt(ccUserInfo, 0);
    queue(
        [object](auto *self) {
            const TWorkspaceNotificationHost &h = self->FHost;
            if (h.RefreshCaption)
                h.RefreshCaption();
            if (h.ObjectList)
                h.ObjectList->RemoveObjectFromList(object);
            if (h.Tabs)
                h.Tabs->CloseObjectTab(object);
        },
        true, true);
}

// Closes the tab only; unlike a deletion, it leaves the list entry alone and opens no action
// bracket.
void TWorkspaceNotificationHandlers::OnChartsObjectClosed(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    void *object = handleAt(ccUserInfo, 0);
    queue(
        [object](auto *self) {
            if (self->FHost.Tabs)
                self->FHost.Tabs->CloseObjectTab(object);
        },
        false, true);
}

void TWorkspaceNotificationHandlers::OnChartsObjectListFetched(QObject *, const QString &, void *, void *ccUserInfo,
                                                               void *)
{
    // The info pointer is itself the handle of the object to select, not a record to read from.
    // Null means that nothing is selected.
    void *select = ccUserInfo;
    queue(
        [select](auto *self) {
            const TWorkspaceNotificationHost &h = self->FHost;
            if (h.ObjectList) {
                // Refreshed before selecting, so that the handle is looked for in the refreshed
                // list.
                h.ObjectList->RefreshObjectList();
                if (select)
                    h.ObjectList->SelectObjectByHandle(select);
            }
            if (h.UpdateInfoPane)
                h.UpdateInfoPane();
        },
        true, true);
}

// Serves two notifications. Both records have the object at offset 0 and its kind at 8, but the
// page at offset 16 is read only for the undo one, so for the other the record is not read beyond
// the kind.
void TWorkspaceNotificationHandlers::OnChartsObjectContentUpdated(QObject *, const QString &notificationName,
                                                                  void *, void *ccUserInfo, void *)
{
    void *object = handleAt(ccUserInfo, 0);
    // The -1 never reaches the host: it is used only without a record, and then the object is null
    // and the step does nothing.
    const qint32 kind = ccUserInfo ? readAt<qint32>(ccUserInfo, 8) : -1;
    void *page = ccUserInfo && notificationName == QLatin1String("ChartsObjectUndoContentUpdated")
                     ? handleAt(ccUserInfo, 16)
                     : nullptr;
    queue(
        [object, kind, page](auto *self) {
            if (self->FHost.ShowObjectContent && object)
                self->FHost.ShowObjectContent(object, kind, page);
        },
        true, true);
}

void TWorkspaceNotificationHandlers::OnChartsObjectSnapshotted(QObject *, const QString &, void *, void *, void *)
{
    queue([](auto *self) {
        if (self->FHost.ObjectList)
            self->FHost.ObjectList->RefreshThumbnails();
    });
}

void TWorkspaceNotificationHandlers::OnChartsObjectNameChanged(QObject *, const QString &, void *, void *, void *)
{
    queue([](auto *self) {
        if (self->FHost.ObjectList)
            self->FHost.ObjectList->RefreshObjectList();
    });
}

// A chart's new data source changes what the chart uses and what both data
// sources are used by: the list's columns and the relation pages follow.
void TWorkspaceNotificationHandlers::OnChartsChartDataSourceChanged(QObject *, const QString &, void *, void *,
                                                                    void *)
{
    queue([](auto *self) {
        if (self->FHost.ObjectList)
            self->FHost.ObjectList->RefetchObjectListProperties();
        if (self->FHost.UpdateInfoPane)
            self->FHost.UpdateInfoPane();
        if (self->FHost.RefreshRelations)
            self->FHost.RefreshRelations();
    });
}

// A chart's new type is shown in the list's type column and in the
// information pane at once, not only after the workspace is read again.
void TWorkspaceNotificationHandlers::OnChartsChartTypeChanged(QObject *, const QString &, void *, void *, void *)
{
    queue([](auto *self) {
        if (self->FHost.ObjectList)
            self->FHost.ObjectList->RefetchObjectListProperties();
        if (self->FHost.UpdateInfoPane)
            self->FHost.UpdateInfoPane();
    });
}

// The row is registered without a subject, so the data source concerned is known only from the
// subject argument. The list uses it to mark the entry until the end notification clears the mark
// with the same handle.
void TWorkspaceNotificationHandlers::OnChartsDataSourceBeginOperation(QObject *, const QString &, void *subject,
                                                                      void *, void *)
{
    queue([subject](auto *self) {
        if (self->FHost.ObjectList)
            self->FHost.ObjectList->SetDataSourceUpdating(subject, true);
        if (self->FHost.UpdateInfoPane)
            self->FHost.UpdateInfoPane();
    });
}

void TWorkspaceNotificationHandlers::OnChartsDataSourceEndOperation(QObject *, const QString &, void *subject,
                                                                    void *, void *)
{
    queue([subject](auto *self) {
        if (self->FHost.ObjectList)
            self->FHost.ObjectList->SetDataSourceUpdating(subject, false);
        if (self->FHost.UpdateInfoPane)
            self->FHost.UpdateInfoPane();
    });
}

void TWorkspaceNotificationHandlers::OnChartsDataSourceQueryApplyRequired(QObject *, const QString &,
                                                                          void *subject, void *, void *)
{
    queue([subject](auto *self) {
        if (self->FHost.QueryApplyRequired)
            self->FHost.QueryApplyRequired(subject);
    });
}

void TWorkspaceNotificationHandlers::OnChartsObjectRelationFetched(QObject *, const QString &, void *,
                                                                   void *ccUserInfo, void *)
{
    void *relation = ccUserInfo;
    // Service and core are needed at once on this thread, because the relation is read here and
    // not in the queued step. If either is missing, the notification is dropped.
    void *service = formService();
    TCCZelmora *core = CoreFacade;
    if (!relation || !service || !core)
        return;
    // The object is fetched while the relations are locked, and the lock is released before
    // queuing, so it is never held while waiting for the main thread.
    core->chartsWorkspaceFormLockObjectRelations(service);
    void *object = core->chartsWorkspaceFormGetObjectRelationObject(relation);
    core->chartsWorkspaceFormUnlockObjectRelations(service);
    queue([relation, object](auto *self) {
        if (self->FHost.RelationFetched)
            self->FHost.RelationFetched(relation, object);
    });
}

void TWorkspaceNotificationHandlers::OnChartsEditParameterCurrentValue(QObject *, const QString &, void *,
                                                                       void *ccUserInfo, void *)
{
    void *parameter = ccUserInfo;
    queue(
        [parameter](auto *self) {
            if (self->FHost.EditParameterCurrentValue)
                self->FHost.EditParameterCurrentValue(parameter);
        },
        false, true);
}

// The question is read on the notifying thread because its core object may be gone by the time the
// main thread gets to it.
void TWorkspaceNotificationHandlers::OnChartsUIResponseRequired(QObject *, const QString &, void *,
                                                                void *ccUserInfo, void *)
{
    const TUIResponseInfo info = ReadUIResponse(ccUserInfo);
    queue([info](auto *self) { self->ShowResponse(info); });
}

// Sorts a question by type: 1, 5, 7 and 9 go to the designer, 0, 2 and 4 open a dialog that does
// not block, and any other, such as 3, runs a modal one. Designer questions return before
// CloseCustomDialog, so they leave an open dialog alone.
void TWorkspaceNotificationHandlers::ShowResponse(const TUIResponseInfo &info)
{
    if (info.Type < 0)
        return;
    if (isDesignerResponse(info.Type)) {
        if (FHost.ShowDesignerResponse)
            FHost.ShowDesignerResponse(info);
        return;
    }
    // A modeless dialog locks the window until its question is completed: one
    // with nothing to read or answer would only lock it.
    if (isModelessResponse(info.Type) && info.Title.isEmpty() && info.Message.isEmpty() && info.Actions.isEmpty())
        return;
    // There is one dialog pointer, so an earlier question's dialog is closed before it is
    // overwritten.
    CloseCustomDialog();
    // Captured for the answer, which thus goes to the form service that was current when the
    // question was shown.
    void *service = formService();
    FCustomDialog = TBaseForm::Create<TCustomWDialogForm>(FHost.Window);
    FCustomDialog->RunAction = [this, service](void *action, bool checked) {
        if (RunUIResponseActionWithResult)
            RunUIResponseActionWithResult(service, action, checked);
    };
    TWDialogAdvOptions buttons;
    for (const auto &[caption, action] : UIResponseButtons(info)) {
        // Appended in step with the buttons, so the same index names a button and its action.
        FCustomDialog->ButtonActionPointers << action;
        // Count() is read before the button is added, so it is this button's index: with
        // DefaultActionIndex 1 and three answers it is 0, 1 and 2 in turn, and the second becomes
        // the default. A substitute Close button fails the second test, even at index 0.
        buttons.Add(caption, TWDialogAdvControlClass::Button,
                    buttons.Count() == info.DefaultActionIndex && !info.Actions.isEmpty());
    }
    FCustomDialog->SetupControls(info.Title, info.Message, info.CheckBoxText, info.CheckBoxDefault,
                                 TCustomWDialogForm::IconForResponseType(info.Type), buttons, info.URL);
    FCustomDialogModal = !isModelessResponse(info.Type);
    FCustomDialogObject = info.ChartObject;
    if (!FCustomDialogModal) {
        if (FHost.Window)
            FHost.Window->setEnabled(false);
        // In Qt, disabling a widget disables its children as well, and the dialog is created with
        // the window as its parent, so it has to be enabled again by itself.
        FCustomDialog->setEnabled(true);
        FCustomDialog->show();
        return;
    }
    // exec runs a nested event loop in which other queued steps can replace the dialog, renew the
    // identifier or destroy this object. The local copies allow both to be checked afterwards; the
    // identifier comes first, since members may be read only if it is still alive.
    TCustomWDialogForm *dialog = FCustomDialog;
    const quint32 formID = FFormID;
    dialog->exec();
    if (!IsFormAlive(formID))
        return;
    // A different pointer means that CloseCustomDialog has already taken this dialog over, so it
    // is not freed here.
    if (FCustomDialog == dialog) {
        FCustomDialog = nullptr;
        dialog->Free();
    }
}

void TWorkspaceNotificationHandlers::CloseCustomDialog()
{
    if (!FCustomDialog)
        return;
    TCustomWDialogForm *dialog = FCustomDialog;
    // Cleared before the dialog is told to close, so that code running in consequence finds none
    // open. ShowResponse relies on this after exec to see that the dialog is no longer its own to
    // free.
    FCustomDialog = nullptr;
    // A modal dialog still has exec on the stack, so it is asked to close; a modeless one can be
    // released directly.
    if (FCustomDialogModal)
        dialog->CloseByOwner();
    else
        dialog->Release();
}

void TWorkspaceNotificationHandlers::OnChartsUIResponseCompleted(QObject *, const QString &, void *,
                                                                 void *ccUserInfo, void *)
{
    void *object = handleAt(ccUserInfo, 0);
    // The flags are at offset 12 of the record, behind the handle at 0. The fallback stands in
    // when there is no record, and then the object is null, so responseCompleted does not use it.
    const qint32 flags = ccUserInfo ? readAt<qint32>(ccUserInfo, 12) : 16777215;
    queue([object, flags](auto *self) { self->responseCompleted(object, flags); });
}

// A null object ends whatever dialog is open. Otherwise the designer is told first, and the dialog
// is affected only if its question was about the same object: completing object A while the dialog
// asks about B changes nothing in the window.
void TWorkspaceNotificationHandlers::responseCompleted(void *object, qint32 flags)
{
    if (object) {
        if (FHost.DesignerResponseCompleted)
            FHost.DesignerResponseCompleted(object, flags);
        // The open dialog's question may be about that object: its end gives
        // the window back as well.
        if (object != FCustomDialogObject)
            return;
    }
    // Needed even after the objects matched, because FCustomDialogObject keeps its last value when
    // a dialog closes.
    if (!FCustomDialog)
        return;
    if (FHost.Window)
        FHost.Window->setEnabled(true);
    // A modal dialog is left to ShowResponse, which frees it once exec returns. For a modeless one
    // the window is enabled before the dialog goes, so that it can take the activation below.
    if (!FCustomDialogModal) {
        CloseCustomDialog();
        if (FHost.Window) {
            FHost.Window->raise();
            FHost.Window->activateWindow();
        }
    }
}

void TWorkspaceNotificationHandlers::OnZelmoraCloudSaveFileConflict(QObject *, const QString &, void *, void *,
                                                                    void *)
{
    queue([](auto *self) {
        if (self->FHost.CloudSaveFileConflict)
            self->FHost.CloudSaveFileConflict();
    });
}

void TWorkspaceNotificationHandlers::OnZelmoraCloudFileUpdated(QObject *, const QString &, void *, void *, void *)
{
    queue([](auto *self) {
        if (self->FHost.CloudFileUpdated)
            self->FHost.CloudFileUpdated();
    });
}

void TWorkspaceNotificationHandlers::OnChartsWorkspaceCompatibleStateChanged(QObject *, const QString &, void *,
                                                                             void *, void *)
{
    queue([](auto *self) {
        if (self->FHost.CompatibleStateChanged)
            self->FHost.CompatibleStateChanged();
        // Shows the current view again, whichever it is; if neither is shown, the list is left as
        // it is.
        if (TWorkspaceObjectListFrame *list = self->FHost.ObjectList) {
            if (list->IsListViewShown())
                list->ShowListView(false);
            else if (list->IsGridViewShown())
                list->ShowGridView(false);
        }
    });
}

void TWorkspaceNotificationHandlers::OnProjectObjectListCached(QObject *, const QString &, void *subject,
                                                               void *ccUserInfo, void *)
{
    // The pointer carries a number instead of an address and must not be dereferenced: a pointer
    // value of 2 is object type 2, and null is type 0. It goes through quintptr because a pointer
    // cannot be cast straight to a smaller integer.
    const qint32 objectType = qint32(reinterpret_cast<quintptr>(ccUserInfo));
    queue([subject, objectType](auto *self) {
        if (self->FHost.ProjectObjectListCached)
            self->FHost.ProjectObjectListCached(subject, objectType);
    });
}
