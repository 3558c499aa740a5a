/*
 * Forms the common base of the design windows that work on an object held by a core-library form
 * service. PrepareShowLibkor_HolderDesign creates the service and starts a worker, which waits for
 * the first DoShow, opens the service, loads the object and hands each result back on the main
 * thread; SaveObject runs the save on a worker in the same way. FDirtyObject wraps the service's
 * working copy, and the live-window list lets a callback from the core library find its window by
 * service handle. The dataset handlers mirror row edits into that object's lists, and depend on
 * the before-handlers having stored the row's index and status for the after-handlers. The rest
 * covers the caption, the shortcut sheet and the placing of control rows.
 */
#include "LibkorBaseForm.h"

#include "SQLPreviewPage.h"
#include "ShortCutOverlay.h"

#include "CMBase.h"
#include "CMHolder.h"
#include "CONotificationCenter.h"
#include "DataSet.h"
#include "DataSetFields.h"
#include "Localization.h"
#include "StringListTarget.h"
#include "ObjectLocationCaption.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include <stdexcept>

using namespace libkorInterface;

// ---- TAutoResetEvent

void TAutoResetEvent::Set()
{
    {
        // Setting the flag under the lock means a waiter cannot test it, miss the change and then
        // go to sleep. Several calls before a Wait count as one signal.
        std::lock_guard locker(FLock);
        FSignalled = true;
    }
    // The notification is sent after the lock is released, so that the woken thread does not run
    // straight into a held mutex.
    FChanged.notify_one();
}

void TAutoResetEvent::Reset()
{
    std::lock_guard locker(FLock);
    FSignalled = false;
}

void TAutoResetEvent::Wait()
{
    std::unique_lock locker(FLock);
    // The predicate returns at once if Set came before Wait, and sends the thread back to sleep
    // after a spurious wake-up.
    FChanged.wait(locker, [this] { return FSignalled; });
    // The waiter consumes the signal itself while it still holds the lock, so one Set lets one
    // Wait through.
    FSignalled = false;
}

// Peeks without consuming the signal; the answer may be out of date as soon as the lock is
// released.
bool TAutoResetEvent::IsSignalled()
{
    std::lock_guard locker(FLock);
    return FSignalled;
}

namespace {

// The living core-library windows, for the dirty-object callback, which
// comes on one of the core library's threads.
QMutex liveFormsLock;
// The list is built on first use. Callers must hold liveFormsLock for as long as they use the
// returned reference.
QList<TLibkorBaseForm *> &liveForms()
{
    static QList<TLibkorBaseForm *> forms;
    return forms;
}

// Without a thread center the step is skipped silently, so variables that a step should fill must
// have usable defaults. The callers capture locals by reference and read the results afterwards,
// which relies on Synchronize returning only when the step has run.
void synchronize(const std::function<void()> &step)
{
    if (TZelmoraThreadCenter *center = ThreadCenter)
        center->Synchronize(step);
}

QString statusText(const QString &status)
{
    return status + QStringLiteral(" - ");
}

} // namespace

// What the loading and saving threads carry: only handles and the window's
// identifier; the window itself is touched on the main thread while alive.
struct TLibkorBaseForm::TFormJob {
    // May be dereferenced only on the main thread, and only after IsFormAlive(FormID) has been
    // confirmed in the same step.
    TLibkorBaseForm *Form = nullptr;
    quint32 FormID = 0;
    void *FormService = nullptr;
    void *ObjectHandle = nullptr;
    void *DirtyObjectHandle = nullptr;
    bool SaveAsNew = false;
    // Shared with the window, so that a worker still inside Wait keeps a valid event after the
    // window has released its own reference.
    std::shared_ptr<TAutoResetEvent> PrepareShowEvent;
    std::unique_ptr<TEnableDisableBookmark> Bookmark;
};

// Blocks the calling thread until the holder's opening has ended. The status is read again after
// the wait because the event alone does not tell success from failure; a handle that is no holder
// gives false.
bool WaitForObjectReady(void *AHandle)
{
    auto *holder = dynamic_cast<TCMHolder *>(ObtainCMBaseByHandle(AHandle, true));
    if (!holder)
        return false;
    if (holder->Status() == ssOpened)
        return true;
    holder->StatusEvent().WaitFor(-1);
    return holder->Status() == ssOpened;
}

// Takes the bare handle, so the work can outlive the window that owned the service. The service is
// closed before it is deleted, both on the worker, and a null handle is ignored.
void CloseDeleteFormServiceAsync(void *hFormService)
{
    if (!hFormService || !ThreadCenter)
        return;
    ThreadCenter->StartThread([hFormService] {
        if (TCCZelmora *facade = CoreFacade) {
            facade->closeFormService(hFormService);
            facade->deleteFormService(hFormService);
        }
    });
}

namespace {

// Fetches the list on the calling thread, then hands it to the callback on
// the main thread while the window that asked still lives.
bool DeliverMiscList(const std::function<bool(TCCZelmora &facade, StringObjectList &tmpStrings)> &fetch,
                     quint32 formID,
                     const std::function<void(bool ret, const StringObjectList &tmpStrings)> &completionBlockInMainThread)
{
    StringObjectList tmpStrings;
    TCCZelmora *facade = CoreFacade;
    // Without a facade the result is false and the list stays empty; the callback is still called
    // with these values, so it must look at ret first.
    const bool ret = facade && fetch(*facade, tmpStrings);
    if (ThreadCenter && completionBlockInMainThread) {
        ThreadCenter->Synchronize([&] {
            if (IsFormAlive(formID))
                completionBlockInMainThread(ret, tmpStrings);
        });
    }
    // Reports the fetch alone: true does not mean that the callback ran, as the window may have
    // gone meanwhile.
    return ret;
}

} // namespace

bool ObtainMiscListForThread(void *hCMBase, libkorInterface::TCMMiscInfo miscEnum, void *miscParams, bool refresh,
                             bool muteError, quint32 formID,
                             const std::function<void(bool ret, const StringObjectList &tmpStrings)>
                                 &completionBlockInMainThread)
{
    return DeliverMiscList(
        [&](TCCZelmora &facade, StringObjectList &tmpStrings) {
            return facade.obtainMiscList(hCMBase, miscEnum, miscParams, refresh, muteError, &tmpStrings);
        },
        formID, completionBlockInMainThread);
}

bool ObtainMiscListForEnumGroupForThread(void *hCMBase, libkorInterface::TCMMiscInfoGroup miscEnumGroup,
                                         void *miscParams, bool refresh, bool muteError, quint32 formID,
                                         const std::function<void(bool ret, const StringObjectList &tmpStrings)>
                                             &completionBlockInMainThread)
{
    return DeliverMiscList(
        [&](TCCZelmora &facade, StringObjectList &tmpStrings) {
            return facade.obtainMiscListForEnumGroup(hCMBase, miscEnumGroup, miscParams, refresh, muteError,
                                                     &tmpStrings);
        },
        formID, completionBlockInMainThread);
}

// ---- TLibkorBaseForm

TLibkorBaseForm::TLibkorBaseForm(QWidget *AOwner, Qt::WindowFlags AFlags)
    : TBaseForm(AOwner, AFlags), FPrepareShowEvent(std::make_shared<TAutoResetEvent>(true))
{
    // Starts above the client area because RepositionControl adds a row step of 26 before it
    // places a new row: at 96 DPI the first row lands at -16 + 26 = 10.
    FCurrentRowPos_ForReposition = ScaleValue(-16);
    FPosOffset_ForReposition = ScaleValue(2);
    // An empty wrapper stands in until a preparation creates one of the proper type.
    FDirtyObject = new TCMBase();
    QMutexLocker locker(&liveFormsLock);
    liveForms().append(this);
}

TLibkorBaseForm::~TLibkorBaseForm()
{
    {
        // Leaving the list comes first, so that a callback arriving during destruction no longer
        // finds this window.
        QMutexLocker locker(&liveFormsLock);
        liveForms().removeAll(this);
    }
    // The access bracket must be closed while the wrapper still has its handle, thus before the
    // delete.
    if (FDirtyObject && FDirtyObject->FCCHandle)
        FDirtyObject->endAccess();
    delete FDirtyObject;
    FDirtyObject = nullptr;
    // A loading thread still waiting for the first show would wait for ever:
    // it is let go, and finds the window gone at each of its steps.
    FPrepareShowEvent->Set();
    FPrepareShowEvent.reset();
    FSheetSections.clear();
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    if (FCSFormHandle)
        CloseDeleteFormServiceAsync(FCSFormHandle);
}

void TLibkorBaseForm::DoShow()
{
    TBaseForm::DoShow();
    // Lets the loading worker pass its Wait in RunHolderDesignJob. If the window shows before the
    // worker gets there, the signal is kept for it.
    FPrepareShowEvent->Set();
}

void TLibkorBaseForm::SetCSFormHandle(void *AFormService)
{
    // DirtyObjectUpdatedCallback compares this field from another thread under the same lock.
    QMutexLocker locker(&liveFormsLock);
    FCSFormHandle = AFormService;
}

void *TLibkorBaseForm::GetUsingHolder()
{
    if (!FCSFormHandle)
        return nullptr;
    return CoreFacade->getFormServiceUsingHolder(FCSFormHandle);
}

void TLibkorBaseForm::SetUsingHolder(void *UsingHolderHandle)
{
    if (!UsingHolderHandle)
        return;
    CoreFacade->setFormServiceUsingHolder(FCSFormHandle, UsingHolderHandle);
}

void *TLibkorBaseForm::GetDirtyObjectHandle() const
{
    return FDirtyObject ? FDirtyObject->FCCHandle : nullptr;
}

void TLibkorBaseForm::ObtainGeneralProperties()
{
    FPropertySet_General = CoreFacade->designFormObtainProperties_General(FCSFormHandle, GetDesignObjectType());
}

void TLibkorBaseForm::ObtainObjectRelatedProperties()
{
    FPropertySet_ObjectRelated =
        CoreFacade->designFormObtainProperties_ObjectRelated(FCSFormHandle, GetDirtyObjectHandle());
}

// Calls nest: after two disables it takes two enables to bring the count back to 0. An enable too
// many leaves it at 0 instead of going negative, so it cannot cancel a later disable.
void TLibkorBaseForm::SetControlChangeEnabled(bool Enabled)
{
    if (Enabled) {
        if (FControlChangeDisabledCount > 0)
            --FControlChangeDisabledCount;
    } else {
        ++FControlChangeDisabledCount;
    }
}

bool TLibkorBaseForm::GetIsNewDesignForm()
{
    return CoreFacade->designFormIsNew(FCSFormHandle);
}

QByteArray TLibkorBaseForm::ObtainSQLForPreviewType(quint8 APreviewType)
{
    return CoreFacade->designFormObtainSQLForPreviewType(FCSFormHandle, APreviewType);
}

void TLibkorBaseForm::CreateSQLPreviewTabSheet(QTabWidget *APageControl)
{
    // The page is made at most once, and not at all when no factory is registered;
    // SetupSQLPreviewTabSheet then does nothing.
    if (FSQLPreviewTabSheet || !APageControl || !SQLPreviewPageFactory())
        return;
    FSQLPreviewTabSheet = SQLPreviewPageFactory()(this);
    APageControl->addTab(FSQLPreviewTabSheet, FSQLPreviewTabSheet->windowTitle());
}

void TLibkorBaseForm::SetupSQLPreviewTabSheet()
{
    if (FSQLPreviewTabSheet)
        FSQLPreviewTabSheet->SetupControls();
}

void *TLibkorBaseForm::GetShortCutVariant()
{
    return CoreFacade->designFormGetShortcutVariant(FCSFormHandle);
}

TMiscProc TLibkorBaseForm::ObtainMiscProc(void *ADirtyObjectHandle, quint32 AFormID)
{
    Q_UNUSED(ADirtyObjectHandle);
    Q_UNUSED(AFormID);
    return {};
}

void TLibkorBaseForm::SetupSaveMessages()
{
    FSaveCancelMessage.clear();
    FAskNameTitle.clear();
    FAskNameMessage.clear();
    FDuplicateNameMessage.clear();
}

// Moves the wrapper to another handle. The old access is ended while the old handle is still in
// place, and the new one begins only after the switch; a null handle leaves the wrapper detached
// with no access open.
void TLibkorBaseForm::AttachDirtyHandle(TCMBase *AWrapper, void *AHandle)
{
    if (AWrapper->FCCHandle)
        AWrapper->endAccess();
    AWrapper->FCCHandle = AHandle;
    if (AHandle)
        AWrapper->beginUnsafeAccess();
}

// Asks the service directly for its working copy, so that loading does not depend on the queued
// announcement having been handled. If the wrapper already holds that handle, its open access is
// left alone.
void TLibkorBaseForm::AttachServiceWorkingCopy()
{
    if (!FDirtyObject || !FCSFormHandle || !CoreFacade)
        return;
    void *working = CoreFacade->designFormGetDirtyObjectRef(FCSFormHandle);
    if (working && working != FDirtyObject->FCCHandle)
        AttachDirtyHandle(FDirtyObject, working);
}

// Called by the core library with the service handle as the only clue to the window. The wrapper
// is changed later on the main thread, so the window's identifier is taken along and checked again
// there.
void TLibkorBaseForm::DirtyObjectUpdatedCallback(void *hFormService, void *hDirtyObject)
{
    TLibkorBaseForm *form = nullptr;
    {
        QMutexLocker locker(&liveFormsLock);
        for (TLibkorBaseForm *candidate : liveForms()) {
            if (candidate->FCSFormHandle == hFormService) {
                form = candidate;
                break;
            }
        }
    }
    if (!form || !ThreadCenter)
        return;
    TCMBase *wrapper = form->FDirtyObject;
    const quint32 formID = form->FormID();
    ThreadCenter->Queue([form, wrapper, formID, hDirtyObject] {
        // A later preparation may have replaced the wrapper meanwhile.
        if (!IsFormAlive(formID) || form->FDirtyObject != wrapper)
            return;
        AttachDirtyHandle(wrapper, hDirtyObject);
    });
}

void TLibkorBaseForm::PrepareShowLibkor_HolderDesign(TCCConnType connType, void *objectHandle, void *parentHandle)
{
    // With no parent given, the holder is asked from the object through a temporary wrapper. If
    // both handles are null the service gets a null holder.
    if (!parentHandle && objectHandle) {
        TCMBase probe;
        probe.FCCHandle = objectHandle;
        parentHandle = probe.CCHolder();
    }
    FCCConnType = connType;

    if (FDirtyObject && FDirtyObject->FCCHandle)
        FDirtyObject->endAccess();
    delete FDirtyObject;
    // A type for which no wrapper can be created falls back to the plain one, so that FDirtyObject
    // is not null from here on.
    FDirtyObject = CreateCMObjectOfType(GetDesignObjectType());
    if (!FDirtyObject)
        FDirtyObject = new TCMBase();
    // The wrapper has no handle yet: its bracket opens when the service
    // announces its working copy.

    void *service = CoreFacade->createFormService(FFormType);
    // The handle is stored before the callback is registered, because the callback finds the
    // window by it; the callback in turn is registered before the object is prepared, so that no
    // announcement is missed.
    SetCSFormHandle(service);
    CoreFacade->setFormServiceUsingHolder(service, parentHandle);
    CoreFacade->designFormSetDirtyObjectUpdatedCallback(service, &TLibkorBaseForm::DirtyObjectUpdatedCallback);
    if (objectHandle)
        CoreFacade->designFormPrepareExistingObject(service, objectHandle);
    else
        CoreFacade->designFormPrepareNewObject(service, parentHandle, GetDesignObjectType());
    ObtainGeneralProperties();
    // A window prepared a second time keeps the controls it already has.
    if (!FIsControlsSetup)
        SetupControls();
    FIsControlsSetup = true;
    BuildTitleCaption();
    FStatusCap = statusText(Localization::rsPreparing);
    UpdateCaption();

    auto job = std::make_shared<TFormJob>();
    job->Bookmark = std::make_unique<TEnableDisableBookmark>();
    DisableUI(job->Bookmark.get());
    job->Form = this;
    job->FormID = FormID();
    job->FormService = service;
    job->ObjectHandle = objectHandle;
    // For an existing object the worker reads this handle again after the fetch.
    job->DirtyObjectHandle = GetDirtyObjectHandle();
    job->PrepareShowEvent = FPrepareShowEvent;
    // Drops any earlier signal, so the worker waits for a DoShow that comes after this point. The
    // preparation must therefore be called before the window is shown.
    FPrepareShowEvent->Reset();

    ThreadCenter->StartThread([job](void *) { RunHolderDesignJob(job); }, job->Bookmark.get());
}

// On a worker, once the window first shows: opens the service, fetches an
// existing object and hands its properties to the window while it lives.
void TLibkorBaseForm::RunHolderDesignJob(const std::shared_ptr<TFormJob> &job)
{
    // Checked anew inside each main-thread step, since the window can be destroyed between two of
    // them.
    const auto alive = [job] { return IsFormAlive(job->FormID); };
    job->PrepareShowEvent->Wait();
    TCCZelmora *facade = CoreFacade;
    if (!facade)
        return;
    facade->openFormService(job->FormService);
    // The sheet is built on the main thread, so that the overlay
    // never reads a half-built one.
    synchronize([&] {
        if (alive())
            job->Form->ObtainShortCutSheet();
    });
    // A new object has nothing to fetch and goes straight on to the extra step and the properties.
    if (job->ObjectHandle) {
        if (!facade->designFormFetch(job->FormService)) {
            synchronize([&] {
                if (alive())
                    HolderDesignFailed(*job);
            });
            return;
        }
        // The fetch can lead to another working copy, so the handle carried by the job is
        // refreshed before it is used below.
        synchronize([&] {
            if (alive())
                job->DirtyObjectHandle = job->Form->GetDirtyObjectHandle();
        });
    }
    // The procedure is made on the main thread but run on this worker, so it must not touch the
    // window directly. The base class returns an empty one, which is skipped.
    TMiscProc misc;
    synchronize([&] {
        if (alive())
            misc = job->Form->ObtainMiscProc(job->DirtyObjectHandle, job->FormID);
    });
    if (misc)
        misc();
    const TCCZelmora::TPropertySet properties =
        facade->designFormObtainProperties_ObjectRelated(job->FormService, job->DirtyObjectHandle);
    synchronize([&] {
        if (alive())
            HolderDesignSucceeded(*job, properties);
    });
}

void TLibkorBaseForm::HolderDesignFailed(TFormJob &job)
{
    TLibkorBaseForm *form = job.Form;
    job.Bookmark.reset();
    form->FCanClose = true;
    form->BuildTitleCaption();
    form->FStatusCap = statusText(Localization::rsError);
    form->UpdateCaption();
    form->FThreadOpened = false;
}

// The order matters: properties and working copy must be in place before ObjectToControl reads
// them. FCanClose is set after the controls are filled, so that a change reported during filling
// does not leave the window marked as modified, and the title is built once the object can give
// its name.
void TLibkorBaseForm::HolderDesignSucceeded(TFormJob &job, const TCCZelmora::TPropertySet &properties)
{
    TLibkorBaseForm *form = job.Form;
    form->EnableUI(job.Bookmark.get());
    job.Bookmark.reset();
    form->FPropertySet_ObjectRelated = properties;
    form->AttachServiceWorkingCopy();
    form->ObjectToControl();
    form->FCanClose = true;
    form->BuildTitleCaption();
    form->FStatusCap.clear();
    form->UpdateCaption();
    form->setEnabled(true);
    form->DoPrepareShowDone();
}

void TLibkorBaseForm::UpdateCaption()
{
    // FCanClose doubles as the sign that nothing is unsaved. A modified window whose title is
    // "orders @sales - Table" shows "* orders @sales - Table", with a running status between the
    // star and the name.
    FSaveCap = FCanClose ? QString() : QStringLiteral("* ");
    setWindowTitle(FSaveCap + FStatusCap + FTitleCap);
}

void TLibkorBaseForm::MarkFormModified()
{
    FCanClose = false;
    UpdateCaption();
}

// Rebuilds only the stored title; UpdateCaption must follow to show it. An object "orders" in
// schema "sales" with the type name "Table" gives "orders @sales - Table", and without a schema
// name "orders @default - Table". An object that belongs to a project gets its location text
// instead of the schema.
void TLibkorBaseForm::BuildTitleCaption()
{
    QString name = FDirtyObject && FDirtyObject->FCCHandle ? FDirtyObject->Name() : QString();
    if (name.isEmpty())
        name = Localization::rsUntitled;
    QString location;
    if (FDirtyObject && FDirtyObject->CCProject()) {
        location = ObtainObjectLocationCaption(FDirtyObject->FCCHandle);
    } else {
        void *schema = FDirtyObject ? FDirtyObject->CCSchema() : nullptr;
        QString schemaName = schema ? ObtainObjectName(schema, true) : QString();
        if (schemaName.isEmpty())
            schemaName = QStringLiteral("default");
        location = QStringLiteral(" @") + schemaName;
    }
    FTitleCap = name + location + QStringLiteral(" - ") + FFormTypeName;
}

void TLibkorBaseForm::SaveObject(bool SaveAsNew)
{
    auto job = std::make_shared<TFormJob>();
    job->Form = this;
    job->FormID = FormID();
    job->FormService = FCSFormHandle;
    job->SaveAsNew = SaveAsNew;
    // Edits still pending in the controls are posted before the worker starts, so that the save
    // includes them.
    PostPendingChanges();
    job->Bookmark = std::make_unique<TEnableDisableBookmark>();
    DisableUI(job->Bookmark.get());
    FStatusCap = statusText(Localization::rsSaving);
    UpdateCaption();
    // Keeps a modal window open while the save runs; mrOk is set only when the result is 0.
    SetModalResult(mrNone);
    ThreadCenter->StartThread(
        [job](void *) {
            // A missing facade yields -1, which reaches AfterSaveObject like any other failed
            // save.
            const qint32 result = CoreFacade ? CoreFacade->designFormSave(job->FormService, job->SaveAsNew) : -1;
            synchronize([&] {
                if (!IsFormAlive(job->FormID))
                    return;
                TLibkorBaseForm *form = job->Form;
                form->FStatusCap.clear();
                form->UpdateCaption();
                form->EnableUI(job->Bookmark.get());
                job->Bookmark.reset();
                form->AfterSaveObject(result);
                if (result == 0)
                    form->SetModalResult(mrOk);
            });
        },
        job->Bookmark.get());
}

// Reads a map with "Title" and "Sections"; each section is a map with "Title" and "Shortcuts", and
// each shortcut a map with "Action" and "Key". A null variant or a missing list gives an empty
// result. Null entries are left out, so positions in the sheet can be lower than those in the
// source list.
TShortCutSheet ShortCutSheetOfVariant(void *AVariant)
{
    TShortCutSheet sheet;
    if (!AVariant)
        return sheet;
    TCCZelmora &facade = *CoreFacade;
    void *map = facade.variantAsMap(AVariant);
    sheet.Title = facade.variantMapGetString(map, QStringLiteral("Title"));
    void *sections = facade.variantMapGetList(map, QStringLiteral("Sections"));
    const qint64 sectionCount = sections ? facade.variantListSize(sections) : 0;
    for (qint64 i = 0; i < sectionCount; ++i) {
        void *element = facade.variantListGet(sections, i);
        if (!element)
            continue;
        void *section = facade.variantAsMap(element);
        TShortCutSection made{facade.variantMapGetString(section, QStringLiteral("Title")), {}};
        void *shortcuts = facade.variantMapGetList(section, QStringLiteral("Shortcuts"));
        const qint64 shortcutCount = shortcuts ? facade.variantListSize(shortcuts) : 0;
        for (qint64 j = 0; j < shortcutCount; ++j) {
            void *item = facade.variantListGet(shortcuts, j);
            if (!item)
                continue;
            void *shortcut = facade.variantAsMap(item);
            made.Shortcuts.append({facade.variantMapGetString(shortcut, QStringLiteral("Action")),
                                   facade.variantMapGetString(shortcut, QStringLiteral("Key"))});
        }
        sheet.Sections.append(made);
    }
    return sheet;
}

void TLibkorBaseForm::ObtainShortCutSheet()
{
    const TShortCutSheet sheet = ShortCutSheetOfVariant(GetShortCutVariant());
    FSheetTitle = sheet.Title;
    // Cleared first, so that obtaining the sheet again replaces the sections instead of adding to
    // them.
    FSheetSections.clear();
    for (const TShortCutSection &section : sheet.Sections)
        FSheetSections.append({section.Title, section.Shortcuts});
}

namespace {

template <class T> const T &at(const QList<T> &list, int index)
{
    // QList::at checks its index only by an assertion, which release builds normally drop; here a
    // bad index raises an exception in every build.
    if (index < 0 || index >= list.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return list.at(index);
}

} // namespace

QString TLibkorBaseForm::GetShortCutSheetTitle()
{
    return FSheetTitle;
}

int TLibkorBaseForm::GetShortCutSheetSectionCount()
{
    return int(FSheetSections.size());
}

QString TLibkorBaseForm::GetShortCutSheetSectionTitle(int ASectionIndex)
{
    return at(FSheetSections, ASectionIndex).first;
}

int TLibkorBaseForm::GetShortCutSheetShortcutCount(int ASectionIndex)
{
    return int(at(FSheetSections, ASectionIndex).second.size());
}

QString TLibkorBaseForm::GetShortCutSheetShortcutAction(int ASectionIndex, int AShortcutIndex)
{
    return at(at(FSheetSections, ASectionIndex).second, AShortcutIndex).first;
}

QString TLibkorBaseForm::GetShortCutSheetShortcutKey(int ASectionIndex, int AShortcutIndex)
{
    return at(at(FSheetSections, ASectionIndex).second, AShortcutIndex).second;
}

// Builds an independent copy through the index getters, so a later ObtainShortCutSheet does not
// change what the caller holds.
TShortCutSheet TLibkorBaseForm::ObtainedShortCutSheet()
{
    TShortCutSheet sheet;
    sheet.Title = GetShortCutSheetTitle();
    for (int s = 0; s < GetShortCutSheetSectionCount(); ++s) {
        TShortCutSection section{GetShortCutSheetSectionTitle(s), {}};
        for (int k = 0; k < GetShortCutSheetShortcutCount(s); ++k)
            section.Shortcuts.append({GetShortCutSheetShortcutAction(s, k), GetShortCutSheetShortcutKey(s, k)});
        sheet.Sections.append(section);
    }
    return sheet;
}

// ---- Row layout

void TLibkorBaseForm::SetRowTop(QWidget *AControl)
{
    // Labels sit 2 units lower than the other controls of their row, to line up with the text in
    // them: at 96 DPI a row at 10 puts a label at 12.
    int top = FCurrentRowPos_ForReposition;
    if (qobject_cast<QLabel *>(AControl))
        top += FPosOffset_ForReposition;
    AControl->move(AControl->x(), top);
}

// Places controls row by row, so calls must come in ascending row order; a row number not above
// the last one handled means the current row. Visibility is asked relative to the parent, which
// works before the window is shown. A hidden control opens no row, so the rows below move up.
void TLibkorBaseForm::RepositionControl(QWidget *AControl, int ARow)
{
    if (!AControl->isVisibleTo(AControl->parentWidget() ? AControl->parentWidget() : AControl))
        return;
    if (ARow > FHandledRow_ForReposition) {
        FCurrentRowPos_ForReposition += ScaleValue(26);
        if (ARow != 0)
            if (auto *group = qobject_cast<QGroupBox *>(FHandledControl_ForReposition.data()))
                FCurrentRowPos_ForReposition += group->height() - ScaleValue(26) + ScaleValue(13);
        FHandledControl_ForReposition = AControl;
        FHandledRow_ForReposition = ARow;
    }
    SetRowTop(AControl);
}

void TLibkorBaseForm::RepositionControlBelow(QWidget *AControl, int ARow, QWidget *AAnchor)
{
    const auto shown = [](QWidget *w) { return w->isVisibleTo(w->parentWidget() ? w->parentWidget() : w); };
    if (!shown(AAnchor) || !shown(AControl))
        return;
    if (ARow > FHandledRow_ForReposition) {
        // A new row starts from the anchor's bottom edge and not from the running position: at 96
        // DPI an anchor at 40 with height 60 gives 40 + 60 + 8 = 108. Later rows count on from
        // there.
        FCurrentRowPos_ForReposition = AAnchor->y() + AAnchor->height() + ScaleValue(8);
        FHandledRow_ForReposition = ARow;
    }
    SetRowTop(AControl);
}

void TLibkorBaseForm::SetTabOrders(const QList<QWidget *> &AControls)
{
    // Qt keeps a focus chain rather than numbers: the windowed controls are
    // chained in array order.
    QWidget *previous = nullptr;
    for (QWidget *control : AControls) {
        // Skipped entries do not break the chain: for an edit, a label without focus and a button,
        // the edit is linked directly to the button.
        if (!control || control->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }
}

// ---- List-dataset handlers

STInfoForDatasetEvent TLibkorBaseForm::GetDatasetEventInfo(TDataSet *ADataSet)
{
    Q_UNUSED(ADataSet);
    return {};
}

void TLibkorBaseForm::WriteRecordToObject(TDataSet *ADataSet, int AListIndex)
{
    Q_UNUSED(ADataSet);
    Q_UNUSED(AListIndex);
}

void TLibkorBaseForm::ReadObjectToRecord(TDataSet *ADataSet, int AListIndex)
{
    Q_UNUSED(ADataSet);
    Q_UNUSED(AListIndex);
}

// While a record is being edited or inserted, the index stored by the before-handlers counts.
// Otherwise the record number, which starts at 1, is turned into a list index starting at 0:
// record 3 is entry 2.
int TLibkorBaseForm::GetDatasetListIndex(TDataSet *ADataSet)
{
    if (ADataSet->State() == dsEdit || ADataSet->State() == dsInsert)
        return FIndexAtBeforeAction;
    return ADataSet->RecNo() - 1;
}

namespace {

// 0 is an untouched row, 1 a row inserted here and 2 a changed one, as AfterRecordInsert and
// MarkRecordModified set them. A dataset without a status field counts as 0.
int rowStatus(const STInfoForDatasetEvent &info)
{
    return info.checkStatusField ? info.checkStatusField->AsInteger() : 0;
}

} // namespace

void TLibkorBaseForm::AfterRecordCancel(TDataSet *ADataSet)
{
    if (!IsControlChangeEnabled())
        return;
    const STInfoForDatasetEvent info = GetDatasetEventInfo(ADataSet);
    // Uses the status taken by BeforeRecordCancel, as the cancelled row may no longer be current.
    // For status 1 the list entry is removed again; otherwise the record's present values are
    // written back over the object's edited ones.
    if (FStatusBeforeAction == 1) {
        if (info.parentObject)
            info.parentObject->removeObjectAtIndex(info.parentPropertyEnum, FIndexAtBeforeAction, false);
    } else {
        WriteRecordToObject(ADataSet, FIndexAtBeforeAction);
    }
}

void TLibkorBaseForm::AfterRecordDelete(TDataSet *ADataSet)
{
    if (!IsControlChangeEnabled())
        return;
    const STInfoForDatasetEvent info = GetDatasetEventInfo(ADataSet);
    // The index must come from BeforeRecordDelete, because the current record is by now a
    // different one.
    if (info.parentObject)
        info.parentObject->removeObjectAtIndex(info.parentPropertyEnum, FIndexAtBeforeAction, false);
}

void TLibkorBaseForm::MarkRecordModified(TDataSet *ADataSet)
{
    if (!IsControlChangeEnabled())
        return;
    const STInfoForDatasetEvent info = GetDatasetEventInfo(ADataSet);
    // Only an untouched row turns into a changed one; a row with status 1 must stay recognisable
    // as inserted.
    if (info.checkStatusField && rowStatus(info) == 0) {
        info.checkStatusField->SetAsInteger(2);
        MarkFormModified();
    }
}

void TLibkorBaseForm::RememberRecordState(TDataSet *ADataSet)
{
    if (!IsControlChangeEnabled())
        return;
    const STInfoForDatasetEvent info = GetDatasetEventInfo(ADataSet);
    FStatusBeforeAction = rowStatus(info);
    // During an insert the record number does not give the new row's place, so the index set by
    // the insert handlers is kept.
    if (ADataSet->State() != dsInsert)
        FIndexAtBeforeAction = ADataSet->RecNo() - 1;
}

void TLibkorBaseForm::BeforeRecordDelete(TDataSet *ADataSet)
{
    if (!IsControlChangeEnabled())
        return;
    const STInfoForDatasetEvent info = GetDatasetEventInfo(ADataSet);
    FStatusBeforeAction = rowStatus(info);
    if (ADataSet->State() != dsInsert)
        FIndexAtBeforeAction = ADataSet->RecNo() - 1;
    // For a row of status 1 the window was already marked when AfterRecordInsert gave it that
    // status.
    if (FStatusBeforeAction != 1)
        MarkFormModified();
}

void TLibkorBaseForm::RememberInsertPosition(TDataSet *ADataSet)
{
    if (!IsControlChangeEnabled())
        return;
    GetDatasetEventInfo(ADataSet);
    // The new row takes the place of the current one: inserting at record 3 gives index 2, and an
    // empty dataset gives 0. AfterRecordInsert corrects this when the row is appended.
    FIndexAtBeforeAction = ADataSet->RecordCount() > 0 ? ADataSet->RecNo() - 1 : 0;
}

void TLibkorBaseForm::RememberRecordPosition(TDataSet *ADataSet)
{
    if (!IsControlChangeEnabled())
        return;
    GetDatasetEventInfo(ADataSet);
    // An empty dataset has no current row, so the stored index stays as it was.
    if (ADataSet->RecordCount() > 0)
        FIndexAtBeforeAction = ADataSet->RecNo() - 1;
}

void TLibkorBaseForm::BeforeRecordCancel(TDataSet *ADataSet)
{
    if (!IsControlChangeEnabled())
        return;
    FStatusBeforeAction = rowStatus(GetDatasetEventInfo(ADataSet));
}

void TLibkorBaseForm::AfterRecordInsert(TDataSet *ADataSet)
{
    if (!IsControlChangeEnabled())
        return;
    const STInfoForDatasetEvent info = GetDatasetEventInfo(ADataSet);
    // At the end of the dataset the row is being appended, so its index is the number of records
    // before it.
    if (ADataSet->Eof())
        FIndexAtBeforeAction = ADataSet->RecordCount();
    // Creates the matching list entry, unless the row already has status 1. An index equal to the
    // list's count is passed as -1 to append: with 3 entries, index 3 becomes -1 while index 1
    // stays 1.
    if (rowStatus(info) != 1 && info.parentObject) {
        const qint32 count = info.parentObject->readListCount(info.parentPropertyEnum);
        info.parentObject->insertNewObject(info.parentPropertyEnum, info.objectTypeEnum,
                                           count == FIndexAtBeforeAction ? -1 : FIndexAtBeforeAction);
    }
    // Filling the record changes its fields, and without this pause RecordFieldChanged would write
    // the half-filled record back into the object.
    SetControlChangeEnabled(false);
    // The destructor lifts the pause on leaving the method, also when ReadObjectToRecord throws;
    // otherwise the handlers would stay switched off.
    struct Resume {
        TLibkorBaseForm *form;
        ~Resume() { form->SetControlChangeEnabled(true); }
    } resume{this};
    ReadObjectToRecord(ADataSet, FIndexAtBeforeAction);
    if (info.checkStatusField)
        info.checkStatusField->SetAsInteger(1);
    MarkFormModified();
}

void TLibkorBaseForm::RecordFieldChanged(TField *AField)
{
    if (!IsControlChangeEnabled())
        return;
    GetDatasetEventInfo(AField->DataSet());
    // Writes to the entry remembered when the edit or insert began, so one of those handlers must
    // have run before a field changes.
    WriteRecordToObject(AField->DataSet(), FIndexAtBeforeAction);
}
