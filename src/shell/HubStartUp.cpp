// The start-up work after the first workspace window is shown, the big
// cloud synchronisation and the services the hub is wired to.
#include "PlotforgeMainForm.h"

#include "CCZelmora.h"
#include "CMContext.h"
#include "MessageDialogs.h"
#include "OtherInstance.h"
#include "SettingsStore.h"
#include "ZelmoraOptions.h"

#include <exception>

namespace {

THubServices makeDefaultServices()
{
    THubServices services;
    services.IsOtherInstanceRunning = IsOtherInstanceRunning;
    return services;
}

} // namespace

THubServices &HubServices()
{
    static THubServices services = makeDefaultServices();
    return services;
}

void TPlotforgeMainForm::bigSync()
{
    const TCMBaseListPtr clouds = getCloudList([](TCMBase *object) {
        auto *cloud = dynamic_cast<TCMCloud *>(object);
        return cloud && cloud->Status() == libkorInterface::ssOpened;
    });
    if (!clouds)
        return;
    for (TCMBase *cloud : *clouds) {
        void *handle = cloud->FCCHandle;
        StartHubThread([handle] {
            const auto &sync = HubServices().zelmoraSyncBigSync;
            if (sync)
                sync(handle, true, false, true, nullptr);
        });
    }
}

void AfterFirstShowStartUp()
{
    TPlotforgeMainForm *hub = PlotforgeMainForm;
    const THubServices &services = HubServices();
    // What the update dialog calls when an update needs the program to end:
    // the current workspace window's Close action, which closes them all.
    const std::function<void()> closeApplication = [] {
        if (HubServices().CloseCurrentWorkspaceWindow)
            HubServices().CloseCurrentWorkspaceWindow();
    };

    if (CoreFacade && CoreFacade->requireRecover()) {
        try {
            if (services.RunAutoSaveRecoverDialog)
                services.RunAutoSaveRecoverDialog();
        } catch (const std::exception &error) {
            ShowErrorMessage(QString::fromUtf8(error.what()));
        }
    }
    // The windows the user keeps for the start-up (and those left open when
    // the program last closed) open on every start, after any recovery.
    if (CoreFacade)
        CoreFacade->openStartupForms();

    if (hub)
        hub->bigSync();

    const bool otherRunning = services.IsOtherInstanceRunning && services.IsOtherInstanceRunning();
    if (!TCCZelmora::commandLineParameters().isEmpty() || otherRunning)
        return;

    zplatform::SettingsKey key;
    if (key.open(zplatform::SettingsRoot::CurrentUser, QString::fromLatin1(OptionsKeyPath), false)) {
        const QString valueName = QStringLiteral("AutoCheckUpdate");
        if (!key.valueExists(valueName))
            key.writeDWord(valueName, 1);
        if (key.readDWord(valueName).value_or(0) != 0 && services.ShowUpdateDialog)
            services.ShowUpdateDialog(true, closeApplication);
        key.close();
    }
    if (services.RegisterOpenWithApplication)
        services.RegisterOpenWithApplication(false);
    if (services.RegisterURLProtocols)
        services.RegisterURLProtocols(false);
}
