// The modal dialog in which a workspace parameter is created or edited, or
// (for presentation) only its current value is changed.
//
// The dialog has no fields of its own: the core library makes an uncommitted
// working copy of the parameter and describes its editor as a control tree,
// which the property-panel frame renders and feeds back. OK commits the
// working copy on a worker thread and closes with mrOk only when the core
// library accepted it; on refusal the dialog stays open with the copy held so
// that the values can be corrected. Every other way out discards the copy.
// The new or changed parameter reaches the workspace window through the core
// library's notifications, never through the dialog.
#pragma once

#include "BaseForm.h"

#include <QSize>

class QPushButton;
class QWidget;
class TControlFrame;

class TChartsParameterForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TChartsParameterForm(QWidget *parent);
    // A plain delete discards the working copy as Free does.
    ~TChartsParameterForm() override;

    // Takes the workspace form service and the parameter to edit (nil for a
    // new one), obtains the working copy and builds the editor. Called once,
    // before the dialog is shown (ShowModal or exec). False when the core
    // library gave no working copy or no editor; the dialog then says so and
    // offers only Cancel.
    bool PrepareShow(void *formService, void *parameterHandle, bool forPresentation);

    void ApplyTheme() override;

    // True while a commit runs on the worker thread.
    bool Committing() const { return FCommitting; }
    void *NewParameterHandle() const { return FNewParameterHandle; }
    TControlFrame *ControlFrame() const { return FControlFrame; }

    QWidget *plClient = nullptr;
    QWidget *plBottom = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

    void btOKClick();
    // Makes the window follow the size its content needs.
    void ControlFrameScrollSizeChange(QSize contentSize);

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool &CanClose) override;
    void FormDestroy() override;
    void DoAfterMonitorDpiChanged(int AOldDPI, int ANewDPI) override;

private:
    void SetLocalization();
    void LoadIcon();
    void DisableControls();
    void EnableControls();

    void *FCSFormHandle = nullptr;
    void *FSrcParameterHandle = nullptr;
    void *FNewParameterHandle = nullptr;
    bool FForPresentation = false;
    TControlFrame *FControlFrame = nullptr;
    bool FFirstResizeWindow = true;
    bool FCommitting = false;
};
