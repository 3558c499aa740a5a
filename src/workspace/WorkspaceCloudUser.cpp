// The workspace window's cloud user header: which cloud it shows and what a
// click on it opens.
#include "ChartsWorkspaceDesignForm.h"

#include "CMCloud.h"
#include "DarkTheme.h"
#include "WorkspaceCloudHeader.h"

#include <QGuiApplication>

namespace {

// Constructed on first use, so it can be set during start-up whatever the order of static
// initialization.
TWorkspaceCloudUserSource &cloudUserSource()
{
    static TWorkspaceCloudUserSource source;
    return source;
}

TWorkspaceCloudManagerOpener &cloudManagerOpener()
{
    static TWorkspaceCloudManagerOpener opener;
    return opener;
}

} // namespace

void SetWorkspaceCloudUserSource(TWorkspaceCloudUserSource source) { cloudUserSource() = std::move(source); }

void SetWorkspaceCloudManagerOpener(TWorkspaceCloudManagerOpener opener) { cloudManagerOpener() = std::move(opener); }

void TChartsWorkspaceDesignForm::UpdateCloudUserInfo()
{
    if (!FCloudHeader)
        return;
    // Without a registered source a default state is shown.
    const TWorkspaceCloudUserState state = cloudUserSource() ? cloudUserSource()(this) : TWorkspaceCloudUserState();
    FCloudHeader->UpdateCloudUserInfo(state.Cloud, state.BadgeNumber, CurrentTheme() == themeDark);
}

void TChartsWorkspaceDesignForm::ShowCloudManager()
{
    if (!cloudManagerOpener())
        return;
    // Asked again at the click, so the manager opens for the current cloud even if the header was
    // last updated for another.
    const TWorkspaceCloudUserState state = cloudUserSource() ? cloudUserSource()(this) : TWorkspaceCloudUserState();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor however the opener ends, by return or by exception; the override cursors
    // are a stack, so each set needs its restore.
    struct RestoreCursor {
        ~RestoreCursor() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    cloudManagerOpener()(this, state.Cloud ? state.Cloud->FCCHandle : nullptr);
}
