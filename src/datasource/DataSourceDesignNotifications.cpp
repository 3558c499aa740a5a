// The designer's subscriptions and its general notification handlers. Each
// handler runs on the thread that posts the notification and touches no
// control: it copies what it needs from the user information (which lives
// only while the notification is delivered) and queues the rest to the
// main thread, where it does nothing once the window is gone.
#include "ChartsDataSourceDesignForm.h"

#include "CCZelmora.h"
#include "CMChartsDataSource.h"
#include "CONotificationCenter.h"
#include "DataSourceColumnsPane.h"
#include "DataSourceCriteria.h"
#include "KorInterface.h"
#include "NotificationBar.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QByteArray>

#include <cstring>
#include <memory>

using namespace libkorInterface;

namespace {

// Copies the bytes instead of casting the pointer, so a value at an odd offset is read without an
// alignment or aliasing problem. T has to be trivially copyable, and the caller must know that the
// record reaches at least offset + sizeof(T) bytes.
template <class T> T readAt(const void *record, int offset)
{
    T value{};
    std::memcpy(&value, static_cast<const char *>(record) + offset, sizeof(T));
    return value;
}

// The charts container of the workspace's form object.
void *chartsOfFormService(void *formService)
{
    // Any missing piece (core, form service, library function, form) gives null, which
    // SubscribeNotifications stores as it is.
    TCCZelmora *core = CoreFacade;
    if (!core || !formService || !kor::objectReadObject)
        return nullptr;
    void *form = core->obtainFormServiceCMFormRef(formService);
    if (!form)
        return nullptr;
    // The access is opened and closed around the one read, and it is closed before returning
    // whatever the read gave, so null charts leave no access open.
    void *accessor = core->beginReadAccess(form);
    void *charts = kor::objectReadObject(accessor, 0, -1);
    core->endAccess(accessor);
    return charts;
}

} // namespace

// Pairs each notification with the kind of object it must come from. SubscribeNotifications turns
// the name into a handler name by putting "On" before it, so a handler has to keep exactly that
// spelling to be found. Charts entries are told about the whole charts container, so their
// handlers must sort out which object is meant. Any means no subject at all.
QList<QPair<QString, TChartsDataSourceDesignForm::TNotificationSubject>>
TChartsDataSourceDesignForm::PrepareShowNotifications()
{
    using S = TNotificationSubject;
    return {
        {QStringLiteral("ChartsDataSourceEndOperation"), S::DataSource},
        {QStringLiteral("ChartsObjectRefreshingStatusChanged"), S::DataSource},
        {QStringLiteral("ChartsShowPreviewDataset"), S::DataSource},
        {QStringLiteral("ChartsDataSourceSourceServerListChanged"), S::DataSource},
        {QStringLiteral("ChartsDataSourceEditRelationPopWindow"), S::DataSource},
        {QStringLiteral("ChartsDataSourceEditPopWindow"), S::DataSource},
        {QStringLiteral("ChartsDataSourceJoinTreeChanged"), S::DataSource},
        {QStringLiteral("ChartsObjectNameChanged"), S::DataSource},
        {QStringLiteral("ChartsObjectUndoContentUpdated"), S::Charts},
        {QStringLiteral("ChartsDataSourceObjectNameChanged"), S::DataSource},
        {QStringLiteral("ChartsDataSourceObjectAdded"), S::DataSource},
        {QStringLiteral("ChartsDataSourceObjectDeleted"), S::DataSource},
        {QStringLiteral("ChartsObjectValidityChanged"), S::DataSource},
        {QStringLiteral("ChartsSQLCriteriaChanged"), S::Any},
        {QStringLiteral("ChartsObjectDirtyStatusChanged"), S::DataSource},
        {QStringLiteral("ChartsDataSourceModeChanged"), S::DataSource},
        {QStringLiteral("ChartsObjectRelationFetched"), S::DataSource},
        {QStringLiteral("ChartsDataSourceCompatibleStateChanged"), S::DataSource},
        {QStringLiteral("ChartsFieldSortTypeChanged"), S::Charts},
        {QStringLiteral("DataProfilingWillStart"), S::DataSource},
    };
}

void TChartsDataSourceDesignForm::SubscribeNotifications()
{
    if (!NotificationCenter)
        return;
    // Read before the loop, because the Charts entries below use it as their subject.
    FChartsHandle = chartsOfFormService(FWorkspaceDesignFormHandle);
    // A notification whose handler lives with another pane finds none on the
    // window and passes silently; that pane subscribes its own.
    for (const auto &[name, subjectKind] : PrepareShowNotifications()) {
        // Any falls through to null, the value that registers without a particular sender.
        void *subject = subjectKind == TNotificationSubject::DataSource ? FDataSourceHandle
                        : subjectKind == TNotificationSubject::Charts   ? FChartsHandle
                                                                        : nullptr;
        // The window is passed twice, as observer and as the object that carries the handler. The
        // preview registers with itself in the second place, which is how it can withdraw its own
        // entries alone.
        NotificationCenter->addObserver(this, this, QStringLiteral("On") + name, name, subject, nullptr);
    }
}

void TChartsDataSourceDesignForm::RemoveNotificationObservers()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
}

void TChartsDataSourceDesignForm::QueueToForm(std::function<void(TChartsDataSourceDesignForm *)> step)
{
    if (!ThreadCenter)
        return;
    // The ID is taken now, while the window surely exists. When the step runs, the ID is tested
    // before the raw pointer is touched, since the window may have been destroyed in between.
    // Without a thread center the step is dropped.
    const quint32 formID = FormID();
    TChartsDataSourceDesignForm *form = this;
    ThreadCenter->Queue([form, formID, step = std::move(step)] {
        if (IsFormAlive(formID))
            step(form);
    });
}

void TChartsDataSourceDesignForm::OnChartsFieldSortTypeChanged(QObject *, const QString &, void *, void *, void *)
{
    // The pane is looked up inside the step, on the main thread, and not in the handler, which may
    // run on another one.
    QueueToForm([](TChartsDataSourceDesignForm *form) {
        if (form->FColumnsPane)
            form->FColumnsPane->RefreshAfterSortTypeChange();
    });
}

void TChartsDataSourceDesignForm::OnChartsObjectNameChanged(QObject *, const QString &, void *, void *ccUserInfo,
                                                            void *)
{
    // Object handle, then its kind: 0 is a data source.
    if (!ccUserInfo || readAt<qint32>(ccUserInfo, sizeof(void *)) != 0)
        return;
    QueueToForm([](TChartsDataSourceDesignForm *form) {
        form->UpdateTitle();
        form->FStatusCap.clear();
        form->UpdateCaption();
    });
}

void TChartsDataSourceDesignForm::OnChartsObjectUndoContentUpdated(QObject *, const QString &, void *,
                                                                   void *ccUserInfo, void *)
{
    // An undo or redo of this data source may give back its name, which no
    // name notification tells: the title and the tab read it again.
    void *object = ccUserInfo ? readAt<void *>(ccUserInfo, 0) : nullptr;
    // The subscription is for the whole charts container, so undo steps of other objects arrive
    // here too. Only a record whose first pointer is this window's data source goes on.
    if (!object || object != FDataSourceHandle)
        return;
    QueueToForm([](TChartsDataSourceDesignForm *form) {
        form->UpdateTitle();
        form->UpdateCaption();
    });
}

void TChartsDataSourceDesignForm::OnChartsObjectValidityChanged(QObject *, const QString &, void *,
                                                                void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    // The record and the strings it points to are turned into values of our own here, before
    // anything is queued. Kinds 3, 4 and 5 are filter, sort and projection; for another kind the
    // lists stay empty and valid stays true.
    STChartsObjectValidityChangedInfo info;
    std::memcpy(&info, ccUserInfo, sizeof info);
    const qint32 kind = info.objectKind;
    bool valid = true;
    QStringList fieldNames, messages;
    QList<bool> warnings;
    if (kind >= 3 && kind <= 5) {
        // A null entry adds an empty string instead of being skipped, so a name keeps the position
        // it had in the record. A null array ends the loop at once.
        for (qint32 i = 0; info.fieldNames && i < info.fieldNameCount; ++i)
            fieldNames << QString::fromUtf8(QByteArray(info.fieldNames[i] ? info.fieldNames[i] : ""));
        TCCZelmora *core = CoreFacade;
        void *service = FWorkspaceDesignFormHandle;
        if (core && FDataSourceHandle) {
            std::unique_ptr<TCMBase> wrapper(CreateCMObjectForHandle(FDataSourceHandle));
            void *criteria = nullptr;
            if (auto *dataSource = dynamic_cast<TCMChartsDataSource *>(wrapper.get())) {
                // The bracket closes with this block, so the criteria handle is read under access
                // while the validity questions below are asked outside it.
                TCMAccessBracket bracket(*dataSource, TCMAccessBracket::Read);
                criteria = kind == 3   ? dataSource->Filters()
                           : kind == 4 ? dataSource->Sorts()
                                       : dataSource->Projections();
            }
            // Without a criteria object there is nothing to judge and the verdict remains true.
            if (criteria)
                valid = core->chartsWorkspaceFormObtainIsValid(service, criteria);
            // Messages and warnings grow together, one of each per object, and a warning is the
            // opposite of validity. With two objects of which the second is invalid, the warnings
            // are false, true.
            for (qint32 i = 0; info.objects && i < info.objectCount; ++i) {
                messages << core->chartsWorkspaceFormObtainInvalidObjectErrorMessage(service, info.objects[i]);
                warnings << !core->chartsWorkspaceFormObtainIsValid(service, info.objects[i]);
            }
        }
    }
    // The header information is refreshed for every kind. The later steps run only when
    // SetListValid answers true, and the field warnings come last, after the verdict has been
    // stored.
    QueueToForm([kind, valid, fieldNames, messages, warnings](TChartsDataSourceDesignForm *form) {
        if (form->Hooks.UpdateDataSourceHeaderInfo)
            form->Hooks.UpdateDataSourceHeaderInfo();
        // The verdict is the criteria editors', whose pictures the header
        // strip shows.
        if (!form->Criteria() || !form->Criteria()->SetListValid(kind, valid))
            return;
        if (form->Hooks.UpdateHeaderViewPendingApplyStatus)
            form->Hooks.UpdateHeaderViewPendingApplyStatus();
        if (form->Hooks.UpdateCriteriaFieldWarnings)
            form->Hooks.UpdateCriteriaFieldWarnings(kind, fieldNames, messages, warnings);
    });
}

void TChartsDataSourceDesignForm::OnChartsObjectDirtyStatusChanged(QObject *, const QString &, void *, void *,
                                                                   void *)
{
    // Carries no state along: the hook asks the core afresh for pending changes, so several of
    // these in a row end with the current answer.
    QueueToForm([](TChartsDataSourceDesignForm *form) {
        if (form->Hooks.UpdateHeaderViewPendingApplyStatus)
            form->Hooks.UpdateHeaderViewPendingApplyStatus();
    });
}

void TChartsDataSourceDesignForm::OnChartsDataSourceModeChanged(QObject *, const QString &, void *, void *, void *)
{
    QueueToForm([](TChartsDataSourceDesignForm *form) {
        if (form->Hooks.UpdateLiveStatusDisplay)
            form->Hooks.UpdateLiveStatusDisplay(true);
        form->ShowDataSourceErrorBar();
    });
}

void TChartsDataSourceDesignForm::OnChartsDataSourceCompatibleStateChanged(QObject *, const QString &, void *,
                                                                           void *ccUserInfo, void *)
{
    // The state is read as 32 bits. Without user information it counts as unknown, and since only
    // the partially incompatible state shows the bar, unknown hides it.
    const TCMJsonForwardCompatibleState state =
        ccUserInfo ? TCMJsonForwardCompatibleState(readAt<std::uint32_t>(ccUserInfo, 0))
                   : JsonForwardCompatibleStateUnknown;
    QueueToForm([state](TChartsDataSourceDesignForm *form) {
        form->plNotificationBarCompatible->setVisible(state == JsonForwardCompatibleStatePartiallyIncompatible);
        // The bars are laid out after the visibility change, so the layout works with the new set
        // of visible bars.
        form->LayoutNotificationBars();
    });
}

void TChartsDataSourceDesignForm::OnChartsDataSourceObjectDeleted(QObject *, const QString &, void *, void *,
                                                                  void *)
{
    QueueToForm([](TChartsDataSourceDesignForm *form) {
        if (form->Hooks.RefreshCriteriaFieldLists)
            form->Hooks.RefreshCriteriaFieldLists();
    });
}

void TChartsDataSourceDesignForm::OnChartsDataSourceSourceServerListChanged(QObject *, const QString &, void *,
                                                                            void *, void *)
{
    QueueToForm([](TChartsDataSourceDesignForm *form) { form->RefreshServerNodesInTree(); });
}

void TChartsDataSourceDesignForm::OnProjectObjectListCached(QObject *, const QString &, void *, void *ccUserInfo,
                                                            void *)
{
    // The user information is the object type itself, stored in the pointer's value, and must not
    // be dereferenced. Only types whose child list belongs to a server refresh the tree.
    const auto type = TCMObjectType(quintptr(ccUserInfo));
    if (ObtainChildListKindOfObjectType(type) != gnServer)
        return;
    QueueToForm([](TChartsDataSourceDesignForm *form) { form->RefreshServerNodesInTree(); });
}
