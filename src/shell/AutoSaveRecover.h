// The recovery dialog: shown modally at start-up when the core library keeps
// work that an earlier run saved automatically. It lists the auto-saved
// items of the core library's recover form service, each with a check box,
// and forwards the user's choice: OK recovers the checked items, every other
// way of closing discards the recovery.
//
// Once OK has asked for the recovery the dialog never discards: when the
// recovery fails part way the core library keeps what it could not recover
// for the next start, and a discard here would delete exactly that work.
//
// Start-up use (main thread):
//   auto *dialog = TBaseForm::Create<TAutoSaveRecoverForm>(hub);
//   dialog->PrepareShow();
//   dialog->ShowModal();   // frees itself when it closes
// followed by CoreFacade->openStartupForms().
#pragma once

#include "WindowList.h"

class QTreeWidget;
class QTreeWidgetItem;
class TButton;
class TCMRecoverForm;
class TCMRecoverInfo;
class TLabel;

class TAutoSaveRecoverForm : public TWindowBaseForm
{
    Q_OBJECT

public:
    explicit TAutoSaveRecoverForm(QWidget *AOwner = nullptr);
    ~TAutoSaveRecoverForm() override;

    // Collects the recoverable items in the core library and lists them.
    void PrepareShow();
    void SetupControls() override;
    void SetLocalization();

    TLabel *laRecoverMsg = nullptr;
    TButton *btOk = nullptr;
    TButton *btCancel = nullptr;
    QTreeWidget *lvAutoSaves = nullptr;

    void btOkClick();
    void btCancelClick();
    void lvAutoSavesItemChecked(QTreeWidgetItem *Item);

    // The item wrapper of a row; nil for a row without one.
    static TCMRecoverInfo *RowInfo(QTreeWidgetItem *Item);

protected:
    void FormCreate() override;
    void FormClose(TCloseAction &Action) override;
    void FormDestroy() override;

private:
    void FillAutoSaveList();
    void AttachItemChecked();
    void DetachItemChecked();
    void FreeRowInfos();

    TCMRecoverForm *FCMForm = nullptr;
    // OK was pressed and the recovery was asked for.
    bool FRecover = false;
    // Cancel has discarded the auto-saved work; closing must not do it again.
    bool FCancelled = false;
    QMetaObject::Connection FItemChecked;
};
