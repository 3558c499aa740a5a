// TDesignDockableBaseForm: the base of the designer windows that edit exactly
// one core-library object through a design form service. It prepares the
// window for a new, an existing or a duplicated object on a thread-centre
// thread, shows the window as modified when the core library reports a
// change, saves the object (asking for a name and showing the statement that
// saving would run where that applies) and asks whether to save when the
// user closes a modified window. A window refuses to close while one of its
// jobs runs.
//
// Caption: "Preparing - " and the title while preparing, the title alone
// when ready ("* " in front once modified), "Error - " after a failed
// preparation, "Saving - " while saving.
//
// The message, name and save dialogs belong to the dialog layer above this
// folder; it hands them down once at start-up (SetDesignFormDialogs).
//
// Main thread, except the two jobs, which come back to the window through
// the thread centre and do nothing once the window is gone.
#pragma once

#include "DockableBaseForm.h"

#include <functional>
#include <memory>

class TCMBase;
class TEnableDisableBookmark;

// The save dialog with the statement preview, as the designer drives it.
class ISaveDialogWithSQLPreview
{
public:
    virtual ~ISaveDialogWithSQLPreview() = default;
    virtual void SetParentBaseForm(TLibkorBaseForm *AValue) = 0;
    virtual void SetAskNameTitle(const QString &AValue) = 0;
    virtual void SetAskNameMessage(const QString &AValue) = 0;
    virtual void SetAsNew(bool AValue) = 0;
    virtual void SetupControls() = 0;
    // The text of the name field.
    virtual void SetObjectNameText(const QString &AValue) = 0;
    virtual void FocusObjectName() = 0;
    virtual int ShowModal() = 0;
    virtual QString EnteredObjectName() const = 0;
};

struct TDesignFormDialogs {
    // Whether to save the changes: mrYes, mrNo or mrCancel.
    std::function<int(const QString &AMessage)> AskSaveChanges;
    // The name prompt; AName holds the proposal and receives the answer.
    std::function<int(const QString &ATitle, const QString &AMessage, QString &AName)> InputTextForSave;
    std::function<void(const QString &AText)> ShowWarningMessage;
    // A new save dialog owned by the designer.
    std::function<std::unique_ptr<ISaveDialogWithSQLPreview>(TLibkorBaseForm *AOwner)> CreateSaveDialog;
};

// Main thread. Replaces the whole set; a missing member shows nothing and
// answers Cancel.
void SetDesignFormDialogs(TDesignFormDialogs ADialogs);
const TDesignFormDialogs &DesignFormDialogs();

// Puts a saved new object into a user folder. The facade offers no such
// call yet; the folder step is skipped while this is empty.
using TAddObjectToVirtualGroup = std::function<bool(void *hCMBase, void *hVGroup)>;
void SetAddObjectToVirtualGroup(TAddObjectToVirtualGroup AProc);

class TDesignDockableBaseForm : public TDockableBaseForm
{
    Q_OBJECT

public:
    using TPrepareDoneProc = std::function<void(TDesignDockableBaseForm *AForm)>;

    explicit TDesignDockableBaseForm(QWidget *AOwner = nullptr);
    ~TDesignDockableBaseForm() override;

    // The user folder a new object goes into when it is saved; not owned.
    TCMBase *VirtualGroup() const { return FVirtualGroup; }
    void SetVirtualGroup(TCMBase *AValue) { FVirtualGroup = AValue; }
    // A file-based object never shows the preview save dialog.
    bool IsFileBaseObjectDesignForm() const { return FIsFileBaseObjectDesignForm; }
    void SetIsFileBaseObjectDesignForm(bool AValue) { FIsFileBaseObjectDesignForm = AValue; }

    // Hooks: a veto before the save question, the object the service now
    // designs, and whether a creation wizard was cancelled (read on the
    // preparation thread: no controls there).
    virtual void DoCloseQuery(bool &CanClose) { Q_UNUSED(CanClose); }
    virtual void DoPrepareObject(void *objectHandle, void *parentHandle, void *JumpFollowUpInfoHandle)
    {
        Q_UNUSED(objectHandle);
        Q_UNUSED(parentHandle);
        Q_UNUSED(JumpFollowUpInfoHandle);
    }
    virtual bool IsWizardCancelled() { return false; }

    // Prepares the window for a new object under parentHandle (objectHandle
    // nil), the object, or a copy of it (isDuplicate). parentHandle nil: the
    // object's holder. Returns at once; AProc runs when the window is ready.
    virtual void PrepareShowLibkor(libkorInterface::TCCConnType connType, void *objectHandle, void *parentHandle,
                                   bool isDuplicate, void *JumpFollowUpInfoHandle, TPrepareDoneProc AProc = {});
    virtual void acSaveExecute(QObject *Sender);
    // Saves, as a new object when AsNew or when the object is new; AskName
    // allows the name prompt.
    virtual void SaveObject(bool AsNew, bool AskName);
    void SaveObject(bool SaveAsNew) override { SaveObject(SaveAsNew, true); }

    // The close rules; descendants call it from their close query after
    // their own checks.
    void DesignFormCloseQuery(bool &CanClose);
    // Stores the window placement under the designed object's key.
    void SaveFormPosition();

    Q_INVOKABLE void OnCMDesignFormModified(QObject *observer, const QString &notificationName, void *subject,
                                            void *ccUserInfo, void *uiUserInfo);

    bool GetIsNewDesignForm() override;
    void *GetContextObjectHandle() override;

protected:
    // A new dirty object of the designed type and a new form service over
    // the holder, which reports its working copy to the window.
    void CreateDesignFormService(libkorInterface::TCCConnType connType, void *parentHandle);

    bool FIsPrepareShowLibkorWaitingForSingleObject = false;

private:
    struct TPrepareJob;
    struct TSaveJob;
    bool DirtyIsStructureObjectInModel() const;
    bool ObtainObjectName(bool ASaveAsNew, bool AAskName);
    bool CheckName();
    void HandlePrepareShowSuccess(const std::shared_ptr<TPrepareJob> &AJob, const TCCZelmora::TPropertySet &AProperties);
    void HandlePrepareShowError(const std::shared_ptr<TPrepareJob> &AJob);
    bool PrepareDesignObject(void *objectHandle, void *parentHandle, bool isDuplicate);
    static void RunPrepareJob(const std::shared_ptr<TPrepareJob> &job);
    void HandlePrepareShowWizardCancelled();
    // Every end of a preparation job: the window may close and prepare anew.
    void EndPrepareJob();
    void CompleteSave(const std::shared_ptr<TSaveJob> &AJob);

    TCMBase *FVirtualGroup = nullptr;
    bool FIsFileBaseObjectDesignForm = false;
};

