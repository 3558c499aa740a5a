/*
 * Core work here runs in two halves: a thread-centre task that calls the core function, then a
 * step queued back that uses the window's callbacks. The critical mark is set before the task
 * starts and lifted at its end, ahead of the queued step; for undo, FUndoRunning covers that
 * remaining gap. FormCloseQuery answers false while its question is out, and the queued step later
 * calls CloseWorkspace with FCanCloseNow already set, so that a repeated query passes. Reset takes
 * that permission back and drops the waiting undo steps.
 */
#include "WorkspaceClosing.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "PasswordPrompt.h"
#include "ZelmoraThreadCenter.h"

#include <QTimer>

// The braces fill SaveAsNew, ToFile and ToCloud in that order. SaveAs for a document bound for the
// cloud gives {true, false, true}; SaveToZelmora ignores both flags and gives {true, false,
// false}.
TSaveArguments SaveCommandArguments(TSaveCommand command, bool determinedToFile, bool determinedToCloud)
{
    switch (command) {
    case TSaveCommand::Save:
        return {false, determinedToFile, determinedToCloud};
    case TSaveCommand::SaveAs:
        return {true, determinedToFile, determinedToCloud};
    case TSaveCommand::SaveToFile:
        return {true, true, false};
    case TSaveCommand::SaveToCloud:
        return {true, false, true};
    case TSaveCommand::SaveToZelmora:
        break;
    }
    return {true, false, false};
}

TWorkspaceCloseCore TWorkspaceCloseCore::Facade()
{
    TWorkspaceCloseCore core;
    core.PrepareClose = [](void *formService, bool &needSave, bool &canClose) {
        // Set before the facade is asked, so without a facade nothing needs saving and the close
        // is allowed.
        needSave = false;
        canClose = true;
        if (TCCZelmora *facade = CoreFacade)
            facade->chartsWorkspaceFormPrepareClose(formService, needSave, canClose);
    };
    core.BeginUndoSession = [](void *formService) {
        if (TCCZelmora *facade = CoreFacade)
            facade->chartsWorkspaceFormBeginUndoSession(formService);
    };
    core.EndUndoSession = [](void *formService) {
        if (TCCZelmora *facade = CoreFacade)
            facade->chartsWorkspaceFormEndUndoSession(formService);
    };
    core.Undo = [](void *formService, bool isRedo) {
        if (TCCZelmora *facade = CoreFacade) {
            if (isRedo)
                facade->chartsWorkspaceFormRedo(formService);
            else
                facade->chartsWorkspaceFormUndo(formService);
        }
    };
    return core;
}

TWorkspaceCloseProtocol::TWorkspaceCloseProtocol(QWidget *window, TWorkspaceCloseCore core)
    : FWindow(window), FCore(std::move(core)), FChosenRetry(std::make_unique<QTimer>())
{
    FChosenRetry->setSingleShot(true);
    // One shot per look: runChosen starts the timer again as long as other work holds the window.
    FChosenRetry->setInterval(20);
    QObject::connect(FChosenRetry.get(), &QTimer::timeout, [this] { runChosen(); });
}

TWorkspaceCloseProtocol::~TWorkspaceCloseProtocol() = default;

bool TWorkspaceCloseProtocol::IsBusy() const { return IsCriticalThreadOpen(FWindow.data()); }

void TWorkspaceCloseProtocol::Reset()
{
    FCanCloseNow = false;
    // What was chosen for the workspace before is not for the next one.
    FChosen.clear();
    FChosenRetry->stop();
}

bool TWorkspaceCloseProtocol::FormCloseQuery(bool closeAll)
{
    // Stored before the busy test, so even a refused request decides what a close already under
    // way will close, the window or only its workspace.
    FCloseAll = closeAll;
    if (IsBusy())
        return false;
    void *formService = FormService ? FormService() : nullptr;
    // Busy is tested first, so a permission already given does not let the window close while work
    // is running.
    if (FCanCloseNow || !formService || !ThreadCenter)
        return true;
    if (MayDesignersClose) {
        // The text of an open editor is not in the document yet, so the core
        // library knows nothing of it: its question comes first.
        QPointer<QWidget> window = FWindow;
        TWorkspaceCloseProtocol *self = this;
        const auto askAgain = [window, self, closeAll] {
            // Queued: the editor's close that calls this is still running.
            QTimer::singleShot(0, window.data(), [window, self, closeAll] {
                if (window && self->RequestClose)
                    self->RequestClose(closeAll);
            });
        };
        if (!MayDesignersClose(askAgain))
            return false;
    }

    if (QWidget *window = FWindow) {
        window->raise();
        window->activateWindow();
    }
    // Marked before the thread starts, so that a second close request or an undo arriving in
    // between is already refused.
    BeginCriticalThreadOpen(FWindow.data());
    QPointer<QWidget> window = FWindow;
    TWorkspaceCloseProtocol *self = this;
    auto prepare = FCore.PrepareClose;
    ThreadCenter->StartThread([window, self, prepare, formService] {
        bool needSave = false;
        // Starts as false: without a PrepareClose function the window stays open.
        bool canClose = false;
        if (prepare)
            prepare(formService, needSave, canClose);
        // Lifted before the queued step, because a FormCloseQuery made from CloseWorkspace would
        // otherwise be refused as busy.
        EndCriticalThreadOpen(window.data());
        ThreadCenter->Queue([window, self, needSave, canClose] {
            // The protocol lives as long as its window.
            if (!window)
                return;
            bool closeNow = canClose;
            if (needSave) {
                const int answer = self->AskSaveChanges ? self->AskSaveChanges() : mrYes;
                if (answer == mrYes) {
                    if (self->SaveBeforeClose)
                        self->SaveBeforeClose(canClose);
                    // After Yes nothing closes here; the save was told whether it may close, and
                    // AllowClose lets the next query pass.
                    return;
                }
                // Cancel keeps everything open; Don't Save closes as the
                // core library allows, dropping the changes.
                closeNow = canClose && answer == mrNo;
            }
            if (closeNow) {
                self->FCanCloseNow = true;
                if (self->CloseWorkspace)
                    self->CloseWorkspace(self->FCloseAll);
            }
        });
    });
    return false;
}

void TWorkspaceCloseProtocol::UndoWhenFree(bool isRedo)
{
    FChosen.append(isRedo);
    runChosen();
}

void TWorkspaceCloseProtocol::runChosen()
{
    // With undo, undo, redo chosen, the first Undo sets FUndoRunning and the next pass returns;
    // the end of each step calls this again for the one after it.
    while (!FChosen.isEmpty()) {
        // An undo of ours is free only once its last step has reselected
        // the object; other work holds the window until it ends.
        if (FUndoRunning)
            return;
        if (IsBusy()) {
            FChosenRetry->start();
            return;
        }
        // Taken out before it runs, so a step that Undo turns down for want of a form service is
        // dropped and not tried forever.
        Undo(FChosen.takeFirst());
    }
}

void TWorkspaceCloseProtocol::Undo(bool isRedo)
{
    if (IsBusy() || FUndoRunning || !ThreadCenter)
        return;
    void *formService = FormService ? FormService() : nullptr;
    if (!formService)
        return;
    // An edit still in an editor must be committed before the undo session begins, and before the
    // selection is read.
    if (CommitEditors)
        CommitEditors();
    void *selected = SelectedObjectHandle ? SelectedObjectHandle() : nullptr;
    if (FCore.BeginUndoSession)
        FCore.BeginUndoSession(formService);
    BeginCriticalThreadOpen(FWindow.data());
    FUndoRunning = true;
    QPointer<QWidget> window = FWindow;
    TWorkspaceCloseProtocol *self = this;
    auto undo = FCore.Undo;
    auto endSession = FCore.EndUndoSession;
    ThreadCenter->StartThread([window, self, undo, endSession, formService, isRedo, selected] {
        if (undo)
            undo(formService, isRedo);
        EndCriticalThreadOpen(window.data());
        ThreadCenter->Queue([window, self, endSession, formService, selected] {
            if (!window)
                return;
            if (endSession)
                endSession(formService);
            if (selected && self->SelectObjectByHandle)
                self->SelectObjectByHandle(selected);
            // Cleared only after the session has ended and the object is selected again; cleared
            // sooner, another undo could start in between.
            self->FUndoRunning = false;
            self->runChosen();
        });
    });
}
