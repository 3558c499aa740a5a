#include "DesignDockableBaseForm.h"

#include "CMBase.h"
#include "CONotificationCenter.h"
#include "EnableDisableBookmark.h"
#include "Localization.h"
#include "ObjectRegistryKeyPath.h"
#include "WindowPlacement.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QPointer>

namespace {

TDesignFormDialogs &designFormDialogs()
{
    static TDesignFormDialogs dialogs;
    return dialogs;
}

TAddObjectToVirtualGroup &addToVirtualGroup()
{
    static TAddObjectToVirtualGroup proc;
    return proc;
}

QString statusText(const QString &status)
{
    return status + QStringLiteral(" - ");
}

void synchronize(const std::function<void()> &step)
{
    if (TZelmoraThreadCenter *center = ThreadCenter)
        center->Synchronize(step);
}

} // namespace

void SetDesignFormDialogs(TDesignFormDialogs ADialogs)
{
    designFormDialogs() = std::move(ADialogs);
}

const TDesignFormDialogs &DesignFormDialogs()
{
    return designFormDialogs();
}

void SetAddObjectToVirtualGroup(TAddObjectToVirtualGroup AProc)
{
    addToVirtualGroup() = std::move(AProc);
}

// What a preparation job carries: handles and the window's identifier; the
// window is touched only on the main thread while it is alive.
struct TDesignDockableBaseForm::TPrepareJob {
    TDesignDockableBaseForm *Form = nullptr;
    quint32 FormID = 0;
    void *ObjectHandle = nullptr;
    void *ParentHandle = nullptr;
    void *ProjectHandle = nullptr;
    void *JumpFollowUpInfoHandle = nullptr;
    TPrepareDoneProc Proc;
    std::shared_ptr<TAutoResetEvent> PrepareShowEvent;
    void *FormService = nullptr;
    void *DirtyHandle = nullptr;
    TMiscProc MiscProc;
    std::unique_ptr<TEnableDisableBookmark> Bookmark;
};

struct TDesignDockableBaseForm::TSaveJob {
    bool SaveAsNew = false;
    TDesignDockableBaseForm *Form = nullptr;
    quint32 FormID = 0;
    void *FormService = nullptr;
    void *VirtualGroupHandle = nullptr;
    std::unique_ptr<TEnableDisableBookmark> Bookmark;
    qint32 Result = 0;
};

TDesignDockableBaseForm::TDesignDockableBaseForm(QWidget *AOwner) : TDockableBaseForm(AOwner)
{
    SetupSaveMessages();
}

TDesignDockableBaseForm::~TDesignDockableBaseForm() = default;

bool TDesignDockableBaseForm::DirtyIsStructureObjectInModel() const
{
    return FDirtyObject && FDirtyObject->FCCHandle && FDirtyObject->IsStructureObjectInModel();
}

bool TDesignDockableBaseForm::GetIsNewDesignForm()
{
    if (DirtyIsStructureObjectInModel())
        return true;
    return CoreFacade && CoreFacade->designFormIsNew(FCSFormHandle);
}

void *TDesignDockableBaseForm::GetContextObjectHandle()
{
    return CoreFacade ? CoreFacade->designFormGetContextObjectRef(FCSFormHandle) : nullptr;
}

void TDesignDockableBaseForm::CreateDesignFormService(libkorInterface::TCCConnType connType, void *parentHandle)
{
    FCCConnType = connType;
    if (FDirtyObject && FDirtyObject->FCCHandle)
        FDirtyObject->endAccess();
    delete FDirtyObject;
    FDirtyObject = CreateCMObjectOfType(GetDesignObjectType());
    if (!FDirtyObject)
        FDirtyObject = new TCMBase();
    // The wrapper has no handle yet: its unsafe bracket opens when the
    // service announces its working copy through the dirty-object callback,
    // which also moves the bracket whenever the copy is replaced.
    SetCSFormHandle(CoreFacade->createFormService(FFormType));
    CoreFacade->setFormServiceUsingHolder(FCSFormHandle, parentHandle);
    CoreFacade->designFormSetDirtyObjectUpdatedCallback(FCSFormHandle, &TLibkorBaseForm::DirtyObjectUpdatedCallback);
}

void TDesignDockableBaseForm::PrepareShowLibkor(libkorInterface::TCCConnType connType, void *objectHandle,
                                                void *parentHandle, bool isDuplicate, void *JumpFollowUpInfoHandle,
                                                TPrepareDoneProc AProc)
{
    auto job = std::make_shared<TPrepareJob>();
    job->Form = this;
    job->ObjectHandle = objectHandle;
    job->ParentHandle = parentHandle ? parentHandle : (objectHandle ? kor::objectGetHolder(objectHandle) : nullptr);
    job->ProjectHandle = objectHandle ? kor::objectGetProject(objectHandle) : nullptr;
    job->JumpFollowUpInfoHandle = JumpFollowUpInfoHandle;
    job->Proc = std::move(AProc);
    CreateDesignFormService(connType, job->ParentHandle);
    if (NotificationCenter)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnCMDesignFormModified"),
                                        QStringLiteral("CMDesignFormModified"),
                                        CoreFacade->obtainFormServiceCMFormRef(FCSFormHandle), nullptr);

    const bool inModel = PrepareDesignObject(objectHandle, job->ParentHandle, isDuplicate);
    ObtainGeneralProperties();
    DoPrepareObject(objectHandle, job->ParentHandle, JumpFollowUpInfoHandle);
    if (!FIsControlsSetup)
        SetupControls();
    FIsControlsSetup = true;
    BuildTitleCaption();
    FStatusCap = inModel ? QString() : statusText(Localization::rsPreparing);
    UpdateCaption();

    if (!FIsPrepareShowLibkorWaitingForSingleObject) {
        FIsPrepareShowLibkorWaitingForSingleObject = true;
        job->FormID = FormID();
        job->PrepareShowEvent = FPrepareShowEvent;
        job->Bookmark = std::make_unique<TEnableDisableBookmark>();
        DisableUI(job->Bookmark.get());
        FPrepareShowEvent->Reset();
        FThreadOpened = true;
        ThreadCenter->StartThread([job](void *) { RunPrepareJob(job); }, job->Bookmark.get());
    }

    if (objectHandle && !FIsDesignFormUnderModel && !IsFocusMode()) {
        const QString key = ObtainObjectRegistryKeyPath(objectHandle);
        if (!key.isEmpty())
            LoadFormPlacement(key + QStringLiteral("\\Pos"), this, true);
    }
}

// The form service prepares the object: an existing one, its duplicate, or a
// new one under the parent; true when the object is one of a model's.
bool TDesignDockableBaseForm::PrepareDesignObject(void *objectHandle, void *parentHandle, bool isDuplicate)
{
    bool inModel = false;
    if (objectHandle) {
        if (TCMBase *object = ObtainCMBaseByHandle(objectHandle, true))
            inModel = object->IsStructureObjectInModel();
        if (isDuplicate)
            CoreFacade->designFormPrepareDuplicateObject(FCSFormHandle, objectHandle);
        else
            CoreFacade->designFormPrepareExistingObject(FCSFormHandle, objectHandle);
    } else {
        CoreFacade->designFormPrepareNewObject(FCSFormHandle, parentHandle, GetDesignObjectType());
    }
    return inModel;
}

// On a worker, once the window first shows: opens the form service, waits for
// the object to be ready, lets a wizard cancel, fetches an existing object and
// hands its properties to the window; each step only while the window lives.
void TDesignDockableBaseForm::RunPrepareJob(const std::shared_ptr<TPrepareJob> &job)
{
    job->PrepareShowEvent->Wait();
    bool abort = true;
    synchronize([&] {
        if (!IsFormAlive(job->FormID))
            return;
        abort = job->Form->FCloseAfterSave;
        // A window closed before its first show: the job ends
        // here, and must not leave it unable to close.
        if (abort)
            job->Form->EndPrepareJob();
    });
    if (abort)
        return;
    bool alive = false;
    const auto obtainHandles = [&] {
        alive = IsFormAlive(job->FormID);
        if (!alive)
            return;
        job->DirtyHandle = job->Form->GetDirtyObjectHandle();
        job->FormService = job->Form->CSFormHandle();
        job->MiscProc = job->Form->ObtainMiscProc(job->DirtyHandle, job->FormID);
    };
    synchronize(obtainHandles);
    if (!alive)
        return;
    CoreFacade->openFormService(job->FormService);
    job->Form->ObtainShortCutSheet();
    if (job->ProjectHandle && !WaitForObjectReady(job->ParentHandle)) {
        synchronize([&] { job->Form->HandlePrepareShowError(job); });
        return;
    }
    bool cancelled = false;
    synchronize([&] {
        if (IsFormAlive(job->FormID))
            cancelled = job->Form->IsWizardCancelled();
    });
    synchronize([&] {
        if (IsFormAlive(job->FormID))
            job->Form->HandlePrepareShowWizardCancelled();
    });
    if (cancelled) {
        // The wizard may have changed its mind meanwhile: the job
        // ends all the same.
        synchronize([&] {
            if (IsFormAlive(job->FormID))
                job->Form->EndPrepareJob();
        });
        return;
    }
    if (job->ObjectHandle) {
        if (!CoreFacade->designFormFetch(job->FormService)) {
            synchronize([&] { job->Form->HandlePrepareShowError(job); });
            return;
        }
        synchronize(obtainHandles);
    }
    if (job->MiscProc)
        job->MiscProc();
    const TCCZelmora::TPropertySet properties =
        CoreFacade->designFormObtainProperties_ObjectRelated(job->FormService, job->DirtyHandle);
    synchronize([&] { job->Form->HandlePrepareShowSuccess(job, properties); });
}

void TDesignDockableBaseForm::HandlePrepareShowSuccess(const std::shared_ptr<TPrepareJob> &AJob,
                                                       const TCCZelmora::TPropertySet &AProperties)
{
    if (!IsFormAlive(AJob->FormID))
        return;
    setEnabled(true);
    EnableUI(AJob->Bookmark.get());
    AJob->Bookmark.reset();
    FPropertySet_ObjectRelated = AProperties;
    AttachServiceWorkingCopy();
    ObjectToControl();
    FCanClose = true;
    BuildTitleCaption();
    FStatusCap.clear();
    UpdateCaption();
    EndPrepareJob();
    DoPrepareShowDone();
    PrepareJumpInfo(AJob->JumpFollowUpInfoHandle);
    if (AJob->Proc)
        AJob->Proc(this);
}

void TDesignDockableBaseForm::HandlePrepareShowError(const std::shared_ptr<TPrepareJob> &AJob)
{
    if (!IsFormAlive(AJob->FormID))
        return;
    // The controls stay disabled.
    AJob->Bookmark.reset();
    FCanClose = true;
    BuildTitleCaption();
    FStatusCap = statusText(Localization::rsError);
    UpdateCaption();
    // A failed job must neither block closing nor keep a later preparation
    // from starting its own job.
    EndPrepareJob();
}

void TDesignDockableBaseForm::HandlePrepareShowWizardCancelled()
{
    if (!IsWizardCancelled())
        return;
    FCanClose = true;
    EndPrepareJob();
    close();
}

void TDesignDockableBaseForm::EndPrepareJob()
{
    FThreadOpened = false;
    FIsPrepareShowLibkorWaitingForSingleObject = false;
}

void TDesignDockableBaseForm::acSaveExecute(QObject *Sender)
{
    Q_UNUSED(Sender);
    SaveObject(false, true);
}

bool TDesignDockableBaseForm::CheckName()
{
    const bool available = CoreFacade && CoreFacade->designFormIsNameAvailable(FCSFormHandle, FEnteredObjectName);
    if (available) {
        if (FDirtyObject)
            FDirtyObject->SetName(FEnteredObjectName);
    } else if (DesignFormDialogs().ShowWarningMessage) {
        DesignFormDialogs().ShowWarningMessage(FDuplicateNameMessage);
    }
    return available;
}

bool TDesignDockableBaseForm::ObtainObjectName(bool ASaveAsNew, bool AAskName)
{
    if (DirtyIsStructureObjectInModel())
        return true;
    const bool needName = ASaveAsNew && AAskName;
    const TDesignFormDialogs &dialogs = DesignFormDialogs();
    if (ZelmoraOptions.ShowSQLPreviewOnSave && !FIsFileBaseObjectDesignForm &&
        (needName || !ObtainSQLForPreviewType(0).isEmpty())) {
        if (!dialogs.CreateSaveDialog)
            return false;
        std::unique_ptr<ISaveDialogWithSQLPreview> dialog = dialogs.CreateSaveDialog(this);
        dialog->SetParentBaseForm(this);
        dialog->SetAskNameTitle(FAskNameTitle);
        dialog->SetAskNameMessage(FAskNameMessage);
        dialog->SetAsNew(needName);
        dialog->SetupControls();
        dialog->SetObjectNameText(FEnteredObjectName);
        for (;;) {
            if (dialog->ShowModal() != mrOk)
                return false;
            FEnteredObjectName = dialog->EnteredObjectName();
            if (!needName || CheckName())
                return true;
            dialog->FocusObjectName();
        }
    }
    if (needName) {
        do {
            if (!dialogs.InputTextForSave ||
                dialogs.InputTextForSave(FAskNameTitle, FAskNameMessage, FEnteredObjectName) != mrOk)
                return false;
        } while (!CheckName());
    }
    return true;
}

void TDesignDockableBaseForm::SaveObject(bool AsNew, bool AskName)
{
    auto job = std::make_shared<TSaveJob>();
    job->SaveAsNew = AsNew;
    job->Form = this;
    job->FormID = FormID();
    PostPendingChanges();
    if (!job->SaveAsNew)
        job->SaveAsNew = GetIsNewDesignForm();
    if (!ObtainObjectName(job->SaveAsNew, AskName))
        return;

    job->FormService = FCSFormHandle;
    job->VirtualGroupHandle = FVirtualGroup ? FVirtualGroup->FCCHandle : nullptr;
    job->Bookmark = std::make_unique<TEnableDisableBookmark>();
    DisableUI(job->Bookmark.get());
    setEnabled(false);
    FStatusCap = statusText(Localization::rsSaving);
    UpdateCaption();
    FThreadOpened = true;
    ThreadCenter->StartThread(
        [job](void *) {
            job->Result = CoreFacade ? CoreFacade->designFormSave(job->FormService, job->SaveAsNew) : -1;
            if (job->VirtualGroupHandle && job->SaveAsNew && (job->Result == 0 || job->Result == 1)) {
                void *saved = CoreFacade->designFormGetContextObjectRef(job->FormService);
                if (saved && addToVirtualGroup())
                    addToVirtualGroup()(saved, job->VirtualGroupHandle);
            }
            synchronize([&] {
                if (IsFormAlive(job->FormID))
                    job->Form->CompleteSave(job);
            });
        },
        job->Bookmark.get());
}

void TDesignDockableBaseForm::CompleteSave(const std::shared_ptr<TSaveJob> &AJob)
{
    setEnabled(true);
    EnableUI(AJob->Bookmark.get());
    AJob->Bookmark.reset();
    if (AJob->Result != 2) {
        ObtainObjectRelatedProperties();
        if (!FCloseAfterSave)
            ObjectToControl();
    }
    if (AJob->Result == 0)
        FCanClose = true;
    else
        // A close that waited for this save is off: a later save made by
        // hand must not close the window unasked.
        FCloseAfterSave = false;
    UpdateCaption();
    BuildTitleCaption();
    FStatusCap.clear();
    UpdateCaption();
    AfterSaveObject(AJob->Result);
    FThreadOpened = false;
    if (FCanClose && FCloseAfterSave)
        close();
}

void TDesignDockableBaseForm::DesignFormCloseQuery(bool &CanClose)
{
    CanClose = true;
    if (FThreadOpened) {
        if (FIsDesignFormUnderModel) {
            FCloseAfterSave = true;
            FPrepareShowEvent->Set();
        }
        CanClose = false;
        return;
    }
    DoCloseQuery(CanClose);
    if (!CanClose || FCanClose)
        return;
    BringWindowToFront(this, false);
    const int answer =
        DesignFormDialogs().AskSaveChanges ? DesignFormDialogs().AskSaveChanges(FSaveCancelMessage) : mrCancel;
    if (answer == mrYes) {
        CanClose = false;
        FCloseAfterSave = true;
        SaveObject(false, true);
        // A name prompt left with Cancel starts no save: the close is off, so
        // that a later save made by hand does not close the window unasked.
        if (!FThreadOpened)
            FCloseAfterSave = false;
    } else if (answer == mrNo) {
        CanClose = true;
        FCanClose = true;
    } else {
        CanClose = false;
        FCloseAfterSave = false;
    }
}

void TDesignDockableBaseForm::SaveFormPosition()
{
    if (FIsDesignFormUnderModel)
        return;
    void *handle = GetContextObjectHandle();
    if (!handle)
        return;
    const QString key = ObtainObjectRegistryKeyPath(handle);
    if (!key.isEmpty())
        SaveFormPlacement(key + QStringLiteral("\\Pos"), this);
}

void TDesignDockableBaseForm::OnCMDesignFormModified(QObject *observer, const QString &notificationName,
                                                     void *subject, void *ccUserInfo, void *uiUserInfo)
{
    Q_UNUSED(observer);
    Q_UNUSED(notificationName);
    Q_UNUSED(subject);
    Q_UNUSED(ccUserInfo);
    Q_UNUSED(uiUserInfo);
    const quint32 formID = FormID();
    TDesignDockableBaseForm *form = this;
    if (TZelmoraThreadCenter *center = ThreadCenter)
        center->Queue([form, formID] {
            if (!IsFormAlive(formID))
                return;
            form->FCanClose = false;
            form->UpdateCaption();
        });
}
