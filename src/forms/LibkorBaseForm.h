// TLibkorBaseForm: the base of every window whose content is one object
// edited through a design form service of the core library. The window never
// edits the object itself: the form service keeps a working copy (the dirty
// object) and saves it on request.
//
// Preparation (PrepareShowLibkor_HolderDesign) sets the service up on the
// main thread and returns at once; a thread-centre thread then waits until
// the window has been shown, opens the service, reads the shortcut sheet,
// fetches an existing object, runs the descendant's misc procedure and reads
// the object's property set. The window's controls stay disabled meanwhile.
// Saving runs on a thread-centre thread too. Every step that comes back to
// the window runs on the main thread and does nothing once the window is
// gone (IsFormAlive).
//
// The caption is the modified mark "* " (while CanClose is false), a status
// ("Preparing - ", "Saving - " or "Error - ") and the title: the object's
// name ("Untitled" without one), its location and " - " with the kind name.
//
// Lists of the dirty object edited in a grid are kept in step with the
// grid's dataset by the list-dataset handlers below; a descendant assigns
// them to its dataset's events and overrides the three hooks.
#pragma once

#include "BaseForm.h"
#include "CCZelmora.h"
#include "KorInterface.h"

#include <QList>
#include <QMutex>
#include <QPair>
#include <QPointer>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class StringObjectList;
class TCMBase;
class TDataSet;
class TField;
class TIntegerField;
class TSQLPreviewPage;
struct TShortCutSheet;
class QTabWidget;

// An event that a waiting thread consumes: Set lets exactly one Wait through
// (or the next one to come), Reset takes a pending signal back.
class TAutoResetEvent
{
public:
    explicit TAutoResetEvent(bool AInitiallySignalled) : FSignalled(AInitiallySignalled) {}
    void Set();
    void Reset();
    // Waits without a time limit.
    void Wait();
    bool IsSignalled();

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    bool FSignalled;
};

// The description of a list dataset: the object that owns the list, the
// list's property number, the object type of new elements, the dataset's
// row-status field (0 unchanged, 1 inserted in this window, 2 modified) and
// the fields whose change event the descendant assigns.
struct STInfoForDatasetEvent {
    TCMBase *parentObject = nullptr;
    qint32 parentPropertyEnum = 0;
    qint32 objectTypeEnum = 0;
    TIntegerField *checkStatusField = nullptr;
    std::vector<TField *> fieldsWillAssignChangeEvent;
};

// Pairs of action and key of one section of the shortcut sheet.
using TShortCutPairs = QList<QPair<QString, QString>>;
using TShortCutSections = QList<QPair<QString, TShortCutPairs>>;

// A procedure a descendant hands to the loading thread.
using TMiscProc = std::function<void()>;

// Closes and deletes a form service on a thread-centre thread without
// waiting; nothing for nil.
void CloseDeleteFormServiceAsync(void *hFormService);

// For worker threads: asks the core library for an option list into a new
// list, then hands the result and the list to completionBlockInMainThread on
// the main thread, waiting for it, only while the window with formID lives.
// The list lives during that call only. Answers the core library's result.
bool ObtainMiscListForThread(void *hCMBase, libkorInterface::TCMMiscInfo miscEnum, void *miscParams, bool refresh,
                             bool muteError, quint32 formID,
                             const std::function<void(bool ret, const StringObjectList &tmpStrings)>
                                 &completionBlockInMainThread);
// The same for the option lists that take a group (TCMMiscInfoGroup).
bool ObtainMiscListForEnumGroupForThread(void *hCMBase, libkorInterface::TCMMiscInfoGroup miscEnumGroup,
                                         void *miscParams, bool refresh, bool muteError, quint32 formID,
                                         const std::function<void(bool ret, const StringObjectList &tmpStrings)>
                                             &completionBlockInMainThread);

// For the handle of a holder (a connection, project or other container of
// the object tree): waits without a time limit until its wrapper's status is
// opened and answers whether it is; false at once for a handle without a
// holder wrapper. Thread-centre threads only: it blocks.
bool WaitForObjectReady(void *AHandle);

class TLibkorBaseForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TLibkorBaseForm(QWidget *AOwner = nullptr, Qt::WindowFlags AFlags = Qt::Window);
    ~TLibkorBaseForm() override;

    libkorInterface::TCMFormType FormType() const { return FFormType; }
    void SetFormType(libkorInterface::TCMFormType AValue) { FFormType = AValue; }
    void *CSFormHandle() const { return FCSFormHandle; }
    libkorInterface::TCCConnType CCConnType() const { return FCCConnType; }
    void SetCCConnType(libkorInterface::TCCConnType AValue) { FCCConnType = AValue; }
    TCMBase *DirtyObject() const { return FDirtyObject; }
    void SetDirtyObject(TCMBase *AValue) { FDirtyObject = AValue; }
    TAutoResetEvent *PrepareShowEvent() const { return FPrepareShowEvent.get(); }
    bool CanClose() const { return FCanClose; }
    void SetCanClose(bool AValue) { FCanClose = AValue; }
    bool ThreadOpened() const { return FThreadOpened; }
    bool IsNewDesignForm() { return GetIsNewDesignForm(); }

    // Prepares the window for an existing object (objectHandle set) or for a
    // new object under parentHandle, and starts loading; returns at once.
    void PrepareShowLibkor_HolderDesign(libkorInterface::TCCConnType connType, void *objectHandle,
                                        void *parentHandle);
    void *GetUsingHolder();
    void SetUsingHolder(void *UsingHolderHandle);
    void *GetDirtyObjectHandle() const;
    void ObtainGeneralProperties();
    void ObtainObjectRelatedProperties();
    // False suspends control-change handling (counted), True resumes it.
    void SetControlChangeEnabled(bool Enabled);
    bool IsControlChangeEnabled() const { return FControlChangeDisabledCount == 0; }

    // What the caption is made of.
    QString StatusCaption() const { return FStatusCap; }
    QString TitleCaption() const { return FTitleCap; }
    QString SaveCaption() const { return FSaveCap; }
    TCCZelmora::TPropertySet PropertySet_General() const { return FPropertySet_General; }
    TCCZelmora::TPropertySet PropertySet_ObjectRelated() const { return FPropertySet_ObjectRelated; }

    // The shortcut sheet, as the shortcut overlay reads it. An index outside
    // the lists raises std::out_of_range.
    virtual QString GetShortCutSheetTitle();
    virtual int GetShortCutSheetSectionCount();
    virtual QString GetShortCutSheetSectionTitle(int ASectionIndex);
    virtual int GetShortCutSheetShortcutCount(int ASectionIndex);
    virtual QString GetShortCutSheetShortcutAction(int ASectionIndex, int AShortcutIndex);
    virtual QString GetShortCutSheetShortcutKey(int ASectionIndex, int AShortcutIndex);
    // The whole sheet read through the queries above, for the overlay.
    TShortCutSheet ObtainedShortCutSheet();

    // ---- Virtual operations
    virtual bool GetIsNewDesignForm();
    virtual QByteArray ObtainSQLForPreviewType(quint8 APreviewType);
    virtual bool IsSingleSQLPreview() { return false; }
    // The statement preview page: made once (owned by the form) and put on
    // the page control; its controls are built by SetupSQLPreviewTabSheet.
    // Nothing while no page maker is registered.
    void CreateSQLPreviewTabSheet(QTabWidget *APageControl);
    void SetupSQLPreviewTabSheet();
    TSQLPreviewPage *SQLPreviewTabSheet() const { return FSQLPreviewTabSheet; }
    virtual void UpdateCaption();
    // Row layout: controls stacked in rows 26 apart, a label 2 lower (96-DPI
    // lengths, scaled to the form's DPI).
    virtual void RepositionControl(QWidget *AControl, int ARow);
    virtual void RepositionControlBelow(QWidget *AControl, int ARow, QWidget *AAnchor);
    // Each windowed control gets its index in the array as tab order.
    virtual void SetTabOrders(const QList<QWidget *> &AControls);
    // List-dataset handlers.
    virtual int GetDatasetListIndex(TDataSet *ADataSet);
    virtual void AfterRecordCancel(TDataSet *ADataSet);
    virtual void AfterRecordDelete(TDataSet *ADataSet);
    virtual void MarkRecordModified(TDataSet *ADataSet);
    virtual void DatasetEventHook1(TDataSet *ADataSet) { Q_UNUSED(ADataSet); }
    virtual void DatasetEventHook2(TDataSet *ADataSet) { Q_UNUSED(ADataSet); }
    virtual void RememberRecordState(TDataSet *ADataSet);
    virtual void BeforeRecordDelete(TDataSet *ADataSet);
    virtual void RememberInsertPosition(TDataSet *ADataSet);
    virtual void RememberRecordPosition(TDataSet *ADataSet);
    virtual void BeforeRecordCancel(TDataSet *ADataSet);
    virtual void AfterRecordInsert(TDataSet *ADataSet);
    virtual void RecordFieldChanged(TField *AField);
    virtual void BuildTitleCaption();
    virtual void SetupControls() {}
    virtual void SetupSaveMessages();
    virtual void ObjectToControl() {}
    // A procedure for the loading thread, or an empty one.
    virtual TMiscProc ObtainMiscProc(void *ADirtyObjectHandle, quint32 AFormID);
    virtual libkorInterface::TCMObjectType GetDesignObjectType() { return libkorInterface::TCMObjectType(0); }
    // List-dataset hooks.
    virtual STInfoForDatasetEvent GetDatasetEventInfo(TDataSet *ADataSet);
    virtual void WriteRecordToObject(TDataSet *ADataSet, int AListIndex);
    virtual void ReadObjectToRecord(TDataSet *ADataSet, int AListIndex);
    virtual void SaveObject(bool SaveAsNew);
    virtual void DoPrepareShowDone() {}
    virtual void AfterSaveObject(int ASaveResult) { Q_UNUSED(ASaveResult); }
    virtual void *GetShortCutVariant();
    virtual void ObtainShortCutSheet();
    virtual void PrepareJumpInfo(void *JumpFollowUpInfoHandle) { Q_UNUSED(JumpFollowUpInfoHandle); }
    virtual void PostPendingChanges() {}
    virtual void *GetContextObjectHandle() { return nullptr; }

    // Set by the designer base while a save that closes the window runs, and
    // the answer of the last close query.
    bool FCloseAfterSave = false;
    bool FCloseQueryPassed = false;

protected:
    void DoShow() override;
    // Marks the window modified: CanClose false and the caption updated.
    void MarkFormModified();
    // Keeps a new form service, so that the dirty-object callback finds the
    // window by it.
    void SetCSFormHandle(void *AFormService);
    // The core library's call when a service replaces its working copy; any
    // thread. Registered with the service by whoever prepares the window.
    static void DirtyObjectUpdatedCallback(void *hFormService, void *hDirtyObject);

    libkorInterface::TCMFormType FFormType = libkorInterface::FormTypeDesignForm;
    void *FCSFormHandle = nullptr;
    libkorInterface::TCCConnType FCCConnType = libkorInterface::TCCConnType(0);
    TCMBase *FDirtyObject = nullptr;
    std::shared_ptr<TAutoResetEvent> FPrepareShowEvent;
    bool FCanClose = true;
    int FControlChangeDisabledCount = 0;
    bool FThreadOpened = false;
    QString FStatusCap;
    QString FTitleCap;
    QString FSaveCap;
    QString FEnteredObjectName;
    QString FFormTypeName;
    QString FSaveCancelMessage;
    QString FAskNameTitle;
    QString FAskNameMessage;
    QString FDuplicateNameMessage;
    int FIndexAtBeforeAction = 0;
    int FStatusBeforeAction = 0;
    // Row layout: set from the form's DPI at construction.
    int FCurrentRowPos_ForReposition = 0;
    int FHandledRow_ForReposition = 0;
    QPointer<QWidget> FHandledControl_ForReposition;
    int FPosOffset_ForReposition = 0;
    TCCZelmora::TPropertySet FPropertySet_General;
    TCCZelmora::TPropertySet FPropertySet_ObjectRelated;
    TSQLPreviewPage *FSQLPreviewTabSheet = nullptr;
    bool FIsControlsSetup = false;
    QString FSheetTitle;
    TShortCutSections FSheetSections;

    // Sets the wrapper's handle, keeping its access bracket open around it.
    static void AttachDirtyHandle(TCMBase *AWrapper, void *AHandle);
    // The announcement of the service's working copy is queued and may
    // still be waiting when preparation ends: the form then takes the copy
    // the service holds now, so that nothing reads a wrapper without one.
    void AttachServiceWorkingCopy();

private:
    struct TFormJob;

    void SetRowTop(QWidget *AControl);
    static void RunHolderDesignJob(const std::shared_ptr<TFormJob> &job);
    static void HolderDesignFailed(TFormJob &job);
    static void HolderDesignSucceeded(TFormJob &job, const TCCZelmora::TPropertySet &properties);
};
