#include "ZelmoraProgram.h"

#include "AfterFirstPaint.h"

#include "FeatureTourCatalogue.h"

#include "BaseForm.h"
#include "CCCallback.h"
#include "CCZelmora.h"
#include "CMCloud.h"
#include "ChartsWorkspaceDesignForm.h"
#include "FileTypes.h"
#include "HandOverBlock.h"
#include "InstanceChannel.h"
#include "LinkFilter.h"
#include "Localization.h"
#include "MessageDialog.h"
#include "OtherInstance.h"
#include "AutoSaveRecover.h"
#include "PDFHelp.h"
#include "PlotforgeMainForm.h"
#include "ResourcePictures.h"
#include "ShellFiles.h"
#include "SplashForm.h"
#include "StartScreenWorkspaceHost.h"
#include "UpdateDialog.h"
#include "WhatsNew.h"
#include "CloudCommands.h"
#include "WorkspaceDesigners.h"
#include "ProductInfo.h"
#include "RuntimeLibrary.h"
#include "ZParser.h"
#include "ZelmoraInitialization.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "CoreCallbacksRegistration.h"
#include "DarkThemeHint.h"
#include "ZelmoraControls.h"
#include "cURL.h"
#include "libpatchy.h"
#include "libpell.h"
#include "libtarn.h"
#include "libzdataprofiling.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>

#include <cstdio>
#include <exception>
#include <memory>

QString ProgramURI;

namespace {

// The three procedures of the program's jobs; each may be called on any
// thread and lives for the whole run.
struct TProgramJobs {
    static void Terminate() { QCoreApplication::quit(); }

    static void CommandJob()
    {
        if (CoreFacade)
            CoreFacade->commandManagerExecuteCommand(nullptr);
    }

    static void BackgroundJob()
    {
        if (CoreFacade) {
            CoreFacade->fetchContext(true);
            CoreFacade->commandManagerExecuteCommand(nullptr);
        }
        ThreadCenter->Queue(&TProgramJobs::Terminate);
    }
};

bool loaded(quint8 status) { return status == zplatform::LoadStatusLoaded; }

} // namespace

bool HandOverToRunningInstance(bool send, const QStringList &parameters, bool *notAnswering)
{
    using zplatform::InstanceChannel;
    const QString channel = InstanceChannelName();
    const InstanceChannel::Presence presence = InstanceChannel::lookup(channel, HandOverWaitMs);
    bool silent = presence == InstanceChannel::Presence::NotAnswering;
    const bool found = presence == InstanceChannel::Presence::Running || silent;
    if (presence == InstanceChannel::Presence::Running && send)
        silent = !InstanceChannel::send(channel, BuildHandOverBlock(parameters), HandOverWaitMs);
    if (notAnswering)
        *notAnswering = silent;
    return found;
}

bool HandOverToRunningInstance(bool send)
{
    return HandOverToRunningInstance(send, TCCZelmora::commandLineParameters());
}

int ReportRunningCopyNotAnswering()
{
    CloseSplash();
    zplatform::MessageDlg(Localization::rsRunningCopyNotAnswering.arg(ProductTitle),
                          zplatform::MessageType::Error, zplatform::ButtonOK);
    return ExitRunningCopyNotAnswering;
}

void RestartApplication()
{
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    QCoreApplication::quit();
}

void RouteHandedOverWorkspaceFiles()
{
    HubServices().OpenWorkspaceFile = [](const QString &path) {
        if (TChartsWorkspaceDesignForm *window = CurrentWorkspaceDesignForm())
            window->OpenWorkspaceFile(path, nullptr, false);
        else
            OpenNewWorkspaceFormForFile(path, nullptr, nullptr, false);
    };
}

int ApplicationMain()
{
    if (!CoreContextHandle || !ClientLibrariesFound || !loaded(LibcurlLoadStatus()) ||
        !loaded(ZParserLoadStatus()))
        return 0;

    BuildTranslationTable();

    const QStringList parameters = TCCZelmora::commandLineParameters();
    // The splash stands while the program starts; every way out closes it.
    ShowSplashAtStartUp(parameters);
    const struct SplashCloser {
        ~SplashCloser() { CloseSplash(); }
    } splashCloser;
    const UpdaterSettings updater = UpdaterSettingsFromOptions();
    if (parameters.isEmpty() && InstallPendingUpdate(updater))
        return 0;

    if (parameters.size() == 2 && parameters.first().toLower() == QLatin1String("-uri")) {
        ProgramURI = parameters.at(1);
        if (CoreFacade->needToRedirectURI(ProgramURI)) {
            // A link handed over on the command line: web links only.
            zplatform::OpenLink(ProgramURI, zplatform::LinkKinds::WebOnly);
            return 0;
        }
    }

    // A copy that holds the channel but does not answer (busy, stopped)
    // counts as running: it is never replaced, and what this copy would
    // hand it cannot go.
    bool notAnswering = false;
    const bool instanceRunning = HandOverToRunningInstance(false, parameters);
    bool isJob = false, inBackground = false, inSetupContext = false, withNewInstance = false;
    if (!parameters.isEmpty()) {
        isJob = CoreFacade->commandManagerIsValidCommand(nullptr);
        if (isJob) {
            inBackground = CoreFacade->commandManagerShouldRunJobInBackground(nullptr);
            inSetupContext = CoreFacade->commandManagerShouldRunJobInSetupContext(nullptr);
            withNewInstance = CoreFacade->commandManagerShouldRunJobWithNewInstance(nullptr);
        }
    }
    if ((!isJob || (!inSetupContext && !withNewInstance)) &&
        HandOverToRunningInstance(true, parameters, &notAnswering))
        return notAnswering ? ReportRunningCopyNotAnswering() : 0;

    if (!CoreFacade->setupContext(inBackground, !instanceRunning))
        return 0;

    if (isJob && inBackground) {
        if (inSetupContext)
            return 0;
        QWidget hiddenForm;
        ThreadCenter->StartThread(&TProgramJobs::BackgroundJob);
        HoldCoreErrorBoxes(false);
        QApplication::exec();
        return 0;
    }

    UpdaterSetupProduct(updater);
    UpdaterApplyProxySettings(updater);
    CoreFacade->startCollectingIdentifiers();
    // Only the name: a display name set on its own makes the window system
    // layer add " — Zelmora BI" to every dialog's caption.
    QApplication::setApplicationName(ProductTitle);

    // The balloon hints follow the dark hint switch, which the hub's theme
    // step may already run.
    AddDarkHintPainter([](bool dark) { DarkHintsEnabled = dark; });
    // The side libraries take the theme only once they are loaded. Set
    // before the hub is made, since the hub hands them the theme as it is
    // made.
    THubServices &services = HubServices();
    services.dv_setThemeStyle = [](qint32 style) {
        if (tarn::dv_setThemeStyle)
            tarn::dv_setThemeStyle(style);
    };
    services.zdp_setThemeStyle = [](qint32 style) {
        if (zdataprofiling::zdp_setThemeStyle)
            zdataprofiling::zdp_setThemeStyle(style);
    };
    // The hidden hub: made once, never shown, freed after the message loop.
    auto freeForm = [](TPlotforgeMainForm *form) { form->Free(); };
    std::unique_ptr<TPlotforgeMainForm, decltype(freeForm)> mainForm(TBaseForm::Create<TPlotforgeMainForm>(),
                                                                     freeForm);
    PlotforgeMainForm = mainForm.get();
    SetApplicationMainForm(mainForm.get());
    services.ShowUpdateDialog = ShowUpdateDialog;
    services.IsOtherInstanceRunning = [] { return IsOtherInstanceRunning(); };
    services.RegisterOpenWithApplication = [](bool overwrite) { RegisterOpenWithApplication(overwrite); };
    services.RegisterURLProtocols = [](bool overwrite) { RegisterURLProtocols(overwrite); };
    // The full synchronisation after a sign-in.
    services.zelmoraSyncBigSync = [](void *hCloud, bool servers, bool models, bool workspaces, void *client) {
        return CoreFacade->zelmoraSyncBigSync(hCloud, servers, models, workspaces, client);
    };
    services.zwsObtainCloudInstanceUUIDOfSignInSession = [](void *session) {
        return CoreFacade->zwsObtainCloudInstanceUUIDOfSignInSession(session);
    };
    RouteHandedOverWorkspaceFiles();
    SetWorkspaceExitHandler([] {
        if (PlotforgeMainForm)
            PlotforgeMainForm->CloseChartsForms();
    });
    services.CloseCurrentWorkspaceWindow = [] {
        TChartsWorkspaceDesignForm *window = CurrentWorkspaceDesignForm();
        return window == nullptr || window->close();
    };
    services.RunAutoSaveRecoverDialog = [] {
        // The dialog frees itself when it closes; a failure before that
        // frees it here and goes on to the caller's error box.
        QPointer<TAutoSaveRecoverForm> dialog = TBaseForm::Create<TAutoSaveRecoverForm>(PlotforgeMainForm);
        try {
            dialog->PrepareShow();
            dialog->ShowModal();
        } catch (...) {
            if (dialog)
                dialog->Free();
            throw;
        }
    };
    RegisterWorkspaceStartScreen();
    RegisterFeatureTourServices();
    RegisterWorkspaceDesigners();
    RegisterCloudCommands();
    InstallPDFHelp();
    OpenWorkspaceStartupScreen(nullptr);
    if (!parameters.isEmpty() && !CoreFacade->requireRecover() && !(isJob && (inBackground || inSetupContext)))
        ThreadCenter->StartThread(&TProgramJobs::CommandJob);
    AfterFirstShowStartUp();
    CloseSplash();
    // The welcome wizard, until the user has gone through it once: over the
    // window, once the window is on the screen.
    RunAfterFirstPaint(CurrentWorkspaceDesignForm(), [] { ShowWhatsNew(CurrentWorkspaceDesignForm(), false); });
    StatSendEvent(nullptr, EventAppLaunchCompleted);

    HoldCoreErrorBoxes(false);
    QApplication::exec();

    CoreFacade->stopCollectingIdentifiers();
    StatSendEvent(nullptr, EventAppQuit);
    UpdaterAfterQuit();
    SetApplicationMainForm(nullptr);
    mainForm.reset();
    if (UpdateRestartRequested)
        RestartApplication();
    return 0;
}

int RunZelmoraProgram()
{
    int exitCode = 0;
    // A box the core library raises while the program starts (a kept file
    // set aside as its context is made, say) waits for the loop: shown
    // before the hub listens, it would keep a second copy from handing its
    // file over. The loop's start lets them go.
    HoldCoreErrorBoxes(true);
    try {
        InitializeCurlUnit();
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
        SetWebLinkOpener(QStringLiteral("xdg-open"));
#endif
        StartUpBaseFormsUnit();
        QApplication::setWindowIcon(ProgramIcon());
        StartUpApplication();
        RegisterCoreCallbacks();
        exitCode = ApplicationMain();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "Unhandled error: %s\n", error.what());
        exitCode = 217;
    } catch (...) {
        std::fprintf(stderr, "Unhandled error\n");
        exitCode = 217;
    }
    HoldCoreErrorBoxes(false);
    ShutDownApplication();
    ShutDownBaseFormsUnit();
    FinalizeCurlUnit();
    return exitCode;
}
