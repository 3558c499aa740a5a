// Closing the workspace window or only its workspace, and undo and redo.
//
// The core library decides whether the document must be saved first and
// whether the window may close (asked on a thread-centre thread while the
// window is marked critical); its answer comes back to the main thread,
// where the user chooses to save first, to close without saving, or to
// keep the window open. Once
// the core library agreed, a later close request passes without asking
// again. Undo and redo run on a thread inside an undo session; while one
// runs, a close request and a save are refused, and a further undo or redo
// the user chooses waits its turn: it runs once the window is free.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QTimer;

// The save commands and the arguments they hand to the save routine.
enum class TSaveCommand { Save, SaveAs, SaveToFile, SaveToCloud, SaveToZelmora };
struct TSaveArguments {
    bool SaveAsNew = false;
    bool ToFile = false;
    bool ToCloud = false;
};
// determinedToFile / determinedToCloud: where the document would go by
// itself.
TSaveArguments SaveCommandArguments(TSaveCommand command, bool determinedToFile, bool determinedToCloud);

// The core library's side of closing and undo; by default the facade's.
struct TWorkspaceCloseCore {
    std::function<void(void *formService, bool &needSave, bool &canClose)> PrepareClose;
    std::function<void(void *formService)> BeginUndoSession;
    std::function<void(void *formService)> EndUndoSession;
    std::function<void(void *formService, bool isRedo)> Undo;
    static TWorkspaceCloseCore Facade();
};

class TWorkspaceCloseProtocol {
public:
    // window: the workspace window, marked critical while work holds its
    // form service.
    TWorkspaceCloseProtocol(QWidget *window, TWorkspaceCloseCore core = TWorkspaceCloseCore::Facade());

    // What the window supplies.
    std::function<void *()> FormService;
    // Asks whether to save the changes first: mrYes (6), mrNo (7) or
    // mrCancel (2). Without it the changes are saved.
    std::function<int()> AskSaveChanges;
    // Saves before closing: save routine with the determined target;
    // closeAfterSave: the core library lets the window close once saved.
    std::function<void(bool closeAfterSave)> SaveBeforeClose;
    // Asked before the core library: false while a designer holds an edit
    // the user has not saved and the question about it did not let the close
    // go on; askAgain repeats the close request once that edit is closed.
    std::function<bool(const std::function<void()> &askAgain)> MayDesignersClose;
    // Makes the close request again: the window's close (closeAll) or the
    // close of its workspace.
    std::function<void(bool closeAll)> RequestClose;
    // Closes the window (closeAll) or returns it to its start screen.
    std::function<void(bool closeAll)> CloseWorkspace;
    // Clears the focus so an editor commits.
    std::function<void()> CommitEditors;
    // The selected object to select again after an undo; nil for none.
    std::function<void *()> SelectedObjectHandle;
    std::function<void(void *handle)> SelectObjectByHandle;

    // The close query: true when the window may close at once. closeAll:
    // the request closes the whole window rather than its workspace.
    bool FormCloseQuery(bool closeAll);
    bool CanCloseNow() const { return FCanCloseNow; }
    // A save that was to close has written: the next query passes.
    void AllowClose() { FCanCloseNow = true; }
    bool CloseAll() const { return FCloseAll; }
    // A new workspace in the window: the core library must be asked again.
    void Reset();

    // Undo (false) or redo (true); nothing while the window is busy.
    void Undo(bool isRedo);
    // Undo or redo as the user chooses it: at once when the window is free,
    // otherwise kept, in the order chosen, until it is.
    void UndoWhenFree(bool isRedo);
    bool IsBusy() const;

    TWorkspaceCloseProtocol(const TWorkspaceCloseProtocol &) = delete;
    TWorkspaceCloseProtocol &operator=(const TWorkspaceCloseProtocol &) = delete;
    ~TWorkspaceCloseProtocol();

private:
    // Runs the chosen steps whose turn has come; looks again shortly while
    // the window is busy with work of another kind.
    void runChosen();

    QPointer<QWidget> FWindow;
    TWorkspaceCloseCore FCore;
    // An undo or redo of ours has started and its last step on the main
    // thread is still to come.
    bool FUndoRunning = false;
    QList<bool> FChosen;
    std::unique_ptr<QTimer> FChosenRetry;
    bool FCanCloseNow = false;
    bool FCloseAll = false;
};
