// TSnippetDesignForm: the modal window in which the user creates, edits or
// duplicates one code snippet (name, database type, label, remarks, code and
// placeholder ranges). It edits the working copy of a snippet form service
// of the core library and saves through it; a preset snippet opens
// read-only.
//
// The slow steps (opening, fetching and saving) run on thread-centre
// threads; everything that touches controls runs on the main thread and
// first checks that the window still exists.
#pragma once

#include "BaseForm.h"
#include "KorInterface.h"

#include <QPointer>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QFrame;
class TCMSnippet;
class TEEMemo;

class TSnippetDesignForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TSnippetDesignForm(QWidget *AOwner = nullptr);
    ~TSnippetDesignForm() override;

    libkorInterface::TCCConnType ConnType() const { return FConnType; }
    void SetConnType(libkorInterface::TCCConnType Value) { FConnType = Value; }
    bool FilterConnType() const { return FFilterConnType; }
    void SetFilterConnType(bool Value) { FFilterConnType = Value; }
    TEEMemo *EEMemo_Code() const { return FEEMemo_Code; }
    // The label choices; set before PrepareShowLibKor.
    void SetLabelItems(const QStringList &Labels);

    // objectHandle nil: a new snippet under parentHandle (the project);
    // parentHandle nil: the holder of objectHandle. Returns at once.
    void PrepareShowLibKor(void *objectHandle, void *parentHandle, bool isDuplicate);

    // The cloud refused the save because the snippet changed there too: any
    // thread. The user settles the conflict, then the window closes.
    Q_INVOKABLE void OnZelmoraCloudSaveFileConflict(QObject *Observer, const QString &NotificationName,
                                                    void *Subject, void *CCUserInfo, void *UIUserInfo);

    // Called by the form service, on any thread, with a new working copy.
    static void DirtyObjectChange(void *formService, void *newDirtyObjectHandle);

    // For tests and the panel.
    QString Caption() const { return windowTitle(); }
    bool IsPrepared() const { return FPrepared; }
    bool CanCloseWithoutAsking() const { return FCanClose; }
    void *FormService() const { return FCSFormHandle; }
    QLineEdit *NameEdit() const { return edSnippetName; }
    QComboBox *DatabaseTypeCombo() const { return cbDatabaseType; }
    QComboBox *LabelCombo() const { return cbLabel; }
    QPushButton *SaveButton() const { return btSave; }
    QPushButton *CancelButton() const { return btCancel; }
    TEEMemo *EEMemo_Remarks() const { return FEEMemo_Remarks; }
    void AddPlaceholderOverSelection() { btAddPlaceholderClick(); }
    void Save() { btSaveClick(); }
    // The picture of the snippet's database type at the top left.
    QLabel *TypeIcon() const { return imgIcon; }

protected:
    void ApplyTheme() override;
    void FormCloseQuery(bool &CanClose) override;

private:
    void CreateControls();
    void PrepareEditors();
    void LoadSnippet();
    void FinishPreparation(bool existing);
    void SetReadOnlyMode();
    // Shows the named picture of the 32x32 list in imgIcon.
    void ShowTypePicture(const QString &Name);
    void SetModified();
    void UpdateTitleCaption();
    void UpdateCaption();
    void BindDirtyObject(void *handle);
    void SaveSnippet();
    void FinishSave(qint32 result);
    void ResolveSaveConflict(void *objectHandle);

    void edSnippetNameChange();
    void cbDatabaseTypeChange();
    void cbLabelChange();
    void EEMemoRemarksTextModified(qint64 Position, qint64 Length);
    void EEMemoCodeTextModified(qint64 Position, qint64 Length);
    void SelectedCodeRange(qint64 &Start, qint64 &Length) const;
    void btAddPlaceholderClick();
    void btRemovePlaceholderClick();
    void btSaveClick();

    QLabel *imgIcon = nullptr;
    QLineEdit *edSnippetName = nullptr;
    QLabel *laDatabaseType = nullptr;
    QLabel *laLabel = nullptr;
    QLabel *laRemarks = nullptr;
    QLabel *laCode = nullptr;
    QFrame *shSeparator = nullptr;
    QWidget *plCode = nullptr;
    QWidget *plRemarks = nullptr;
    QPushButton *btSave = nullptr;
    QPushButton *btCancel = nullptr;
    QComboBox *cbLabel = nullptr;
    QComboBox *cbDatabaseType = nullptr;
    QToolButton *btAddPlaceholder = nullptr;
    QToolButton *btRemovePlaceholder = nullptr;

    TCMSnippet *FCMObject = nullptr;
    void *FCSFormHandle = nullptr;
    libkorInterface::TCCConnType FConnType = libkorInterface::ccUnknown;
    bool FFilterConnType = false;
    QString FStatusCap;
    QString FTitleCap;
    QString FSaveCap;
    bool FCanClose = false;
    bool FIsDuplicate = false;
    bool FPrepared = false;
    // Edits made by the window itself (loading) do not mark it modified.
    bool FLoading = false;
    TEEMemo *FEEMemo_Remarks = nullptr;
    TEEMemo *FEEMemo_Code = nullptr;
};
