/*
 * Keeps two functions for the whole process, the source of the recent list and an optional way to
 * open an entry, and ties the window's two commands to them. Opening through the core and clearing
 * the list run on a worker under an hourglass cursor; a registered opener is called directly
 * instead and gets no hourglass from here.
 */
#include "WorkspaceRecents.h"

#include "CCZelmora.h"
#include "ChartsWorkspaceDesignForm.h"
#include "WorkspaceActions.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QGuiApplication>
#include <QPointer>

namespace {

TWorkspaceRecentListSource &source()
{
    static TWorkspaceRecentListSource value;
    return value;
}

TWorkspaceRecentOpener &opener()
{
    static TWorkspaceRecentOpener value;
    return value;
}

// Hourglass until the worker is done; the cursor comes back only while the
// window still exists, as nothing else of the window is touched afterwards.
void runWithHourglass(TChartsWorkspaceDesignForm *window, std::function<void()> work)
{
    // Checked before the cursor changes, as without a worker nothing would bring it back.
    if (!ThreadCenter)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<TChartsWorkspaceDesignForm> alive = window;
    ThreadCenter->StartThread([alive, work = std::move(work)] {
        work();
        ThreadCenter->Queue([alive] {
            if (alive)
                QGuiApplication::restoreOverrideCursor();
        });
    });
}

} // namespace

void SetWorkspaceRecentListSource(TWorkspaceRecentListSource value) { source() = std::move(value); }
void SetWorkspaceRecentOpener(TWorkspaceRecentOpener value) { opener() = std::move(value); }

QList<QPair<QString, void *>> WorkspaceRecentList()
{
    // The first call fetches the stored function, the second runs it.
    return source() ? source()() : QList<QPair<QString, void *>>();
}

void ConnectWorkspaceRecentCommands(TChartsWorkspaceDesignForm *window)
{
    TWorkspaceActions *actions = window->WorkspaceActions();
    actions->OpenRecent = [window](void *handle) {
        // Looked up at each click, so an opener registered after the window was connected still
        // takes effect.
        if (opener()) {
            opener()(window, handle);
            return;
        }
        runWithHourglass(window, [handle] {
            if (TCCZelmora *core = CoreFacade)
                core->jumpTo(handle);
        });
    };
    // The window is the connection's context, so the connection ends with it.
    QObject::connect(actions->Action(QStringLiteral("acClearAllRecents")), &QAction::triggered, window, [window] {
        runWithHourglass(window, [] {
            if (TCCZelmora *core = CoreFacade)
                core->removeAllRecents();
        });
    });
}
