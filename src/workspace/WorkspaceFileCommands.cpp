// The workspace window's File commands that start or end work on whole
// workspaces: a new workspace, opening a file or the sample, and Exit.
#include "ChartsWorkspaceDesignForm.h"
#include "DialogServices.h"

#include "WorkspaceActions.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>

namespace {

std::function<void()> &exitHandler()
{
    static std::function<void()> handler;
    return handler;
}

// Every workspace window asks its own close question, after the command
// that asked has returned.
void closeEveryWorkspaceWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<TChartsWorkspaceDesignForm *>(widget); window && window->isVisible())
            QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}

} // namespace

void SetWorkspaceExitHandler(std::function<void()> handler) { exitHandler() = std::move(handler); }

void TChartsWorkspaceDesignForm::ChooseAndOpenWorkspaceFile()
{
    QFileDialog dialog(this, QString(), QString(), WorkspaceFileDialogFilter());
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ExecKeepingKeyboard(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    OpenWorkspaceFile(dialog.selectedFiles().constFirst(), nullptr, false);
}

void TChartsWorkspaceDesignForm::setupFileCommands()
{
    auto action = [this](const char *name) { return FWorkspaceActions->Action(QString::fromLatin1(name)); };
    connect(action("acNewWorkspace"), &QAction::triggered, this, [this] { NewWorkspace(); });
    for (const char *name : {"acOpenWorkspace", "acOpenLocalWorkspace"})
        connect(action(name), &QAction::triggered, this, [this] { ChooseAndOpenWorkspaceFile(); });
    connect(action("acOpenSampleWorkspace"), &QAction::triggered, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        OpenWorkspaceFile(QString(), nullptr, true);
        QApplication::restoreOverrideCursor();
    });
    // Exit closes and may free windows, this one and the menu or key event
    // that asked among them: it runs once that event has been delivered.
    connect(
        action("acClose"), &QAction::triggered, qApp,
        [] {
            if (exitHandler())
                exitHandler()();
            else
                closeEveryWorkspaceWindow();
        },
        Qt::QueuedConnection);
}
