/*
 * Brings up and takes down the process-wide services that are kept in globals such as
 * CoreContextHandle, CoreFacade and ThreadCenter. StartUpApplication loads the libraries, runs the
 * client checks, makes the core context and then builds the objects that work on its handle. It
 * returns early when the core library, a client library or the context fails, and whatever was not
 * made yet stays null. ShutDownApplication frees the objects first, then the context, then the
 * libraries that their code runs in.
 */
#include "ZelmoraInitialization.h"

#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CMOptions.h"
#include "CONotificationCenter.h"
#include "CodePage.h"
#include "DesignFormDialogs.h"
#include "EEMemoSQLPreviewView.h"
#include "Localization.h"
#include "MessageDialog.h"
#include "OracleClient.h"
#include "ResourceLibraries.h"
#include "SQLPreviewTabSheet.h"
#include "RuntimeLibrary.h"
#include "ZParser.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libmeru.h"
#include "libolm.h"
#include "libpatchy.h"
#include "libpell.h"
#include "libtarn.h"
#include "libvask.h"
#include "libzdataprofiling.h"
#include "libzdrawing.h"
#include "QueryBuilderCallbacks.h"
#include "libwyseDLL.h"
#include "ZelmoraOptions.h"

#include <cfenv>

void *CoreContextHandle = nullptr;
bool ClientLibrariesFound = false;
qint32 CoreContextVersion = 0;

namespace {

bool libkorLoaded() { return LibkorLoadStatus() == zplatform::LoadStatusLoaded; }

void showStartUpError(const QString &text)
{
    zplatform::MessageDlg(text, zplatform::MessageType::Error, zplatform::ButtonOK);
}

// Both members point at globals. entry leads to the variable holding the bound function, so it can
// be tested for null before the call, and the text is read only when a check fails.
struct ClientCheck {
    kor::loadMySQLLibrary_t *entry;
    const QString *missingText;
};

// The checks in their fixed order; the Oracle path is handed over between
// the PostgreSQL and the SQLite check. The first one missing ends start-up.
bool checkClientLibraries()
{
    const ClientCheck before[] = {
        {&kor::loadMySQLLibrary, &Localization::rsMissingRequiredLibraryMySQL},
        {&kor::loadPostgreSQLLibrary, &Localization::rsMissingRequiredLibraryPostgreSQL},
    };
    const ClientCheck after[] = {
        {&kor::loadSQLiteLibrary, &Localization::rsMissingRequiredLibrarySQLite},
        {&kor::loadMongoDBLibrary, &Localization::rsMissingRequiredLibraryMongoDB},
        {&kor::loadJavaScriptEngine, &Localization::rsMissingRequiredLibraryJavaScriptEngine},
        {&kor::loadODBCLibrary, &Localization::rsMissingRequiredLibraryODBC},
    };
    // Shows the box for the failing check itself, so the callers only have to stop. If SQLite is
    // missing, for example, one box appears and MongoDB is not asked about.
    auto passes = [](const ClientCheck &check) {
        // An entry the binding never reached is never called.
        if (!*check.entry || !(*check.entry)()) {
            showStartUpError(*check.missingText);
            return false;
        }
        return true;
    };
    for (const ClientCheck &check : before)
        if (!passes(check))
            return false;
    // This entry is optional: when it was not bound the path is not handed over, and that does not
    // count as a failed check.
    if (kor::setOracleClientLibraryPath) {
        // The named array keeps the encoded bytes alive for the length of the call below.
        const QByteArray path = EncodeToCodePage(OracleClientPath, CodePageUTF8);
        kor::setOracleClientLibraryPath(path.constData());
    }
    for (const ClientCheck &check : after)
        if (!passes(check))
            return false;
    return true;
}

} // namespace

void StartUpApplication()
{
    // Floating-point faults give infinities and NaNs instead of traps.
    static std::fenv_t environment;
    std::feholdexcept(&environment);

    // Cleared before anything can fail, so an early return leaves nulls that the program block and
    // the shutdown can test.
    CoreContextHandle = nullptr;
    CoreFacade = nullptr;
    CoreObjectFetcher = nullptr;
    ThreadCenter = nullptr;
    NotificationCenter = nullptr;
    ClientLibrariesFound = false;

    FindOracleClientLibraries();
    if (!OracleClientLibraries.isEmpty())
        OracleClientPath = OracleClientLibraries.first();
    LoadOptions();

    // The query-builder engine comes first; a failure is one box and start-up
    // goes on without the builder.
    LoadLibwyse();
    RegisterQueryBuilderCallbacks();

    LoadLibvask();
    LoadLibpell();
    // The entries are usable only once the library is loaded. Shutdown makes the same test before
    // it unloads curl and SQLite.
    if (LibvaskLoadStatus() == zplatform::LoadStatusLoaded) {
        vask::cfLoadCurlLibrary();
        vask::cfLoadSQLite3Library("sqlite3.dll");
    }
    StatSendLaunchEvent();

    LoadLibkor();
    LoadLibolm();
    RegisterLibolmCallbacks();
    LoadLibmeru();
    RegisterLibmeruCallback();
    LoadLibzdrawing();
    LoadLibtarn();
    LoadLibzdataprofiling();
    LoadZParser();

    // The load status is tested first because the client checks call entries of that library. On
    // this return ClientLibrariesFound is still false and there is no context.
    if (!libkorLoaded() || !checkClientLibraries())
        return;
    ClientLibrariesFound = true;
    CoreContextVersion = KorInterfaceVersion;

    void *context = kor::contextCreate(CoreContextVersion);
    // A context without a root is of no use: it is destroyed at once and never reaches
    // CoreContextHandle, so other code sees either a confirmed context or null.
    if (!context || !kor::contextGetRoot(context)) {
        if (context)
            kor::contextDestroy(context);
        showStartUpError(Localization::rsCouldNotInitializeLibKor);
        return;
    }
    CoreContextHandle = context;

    CoreFacade = new TCCZelmora;
    // The facade and the fetcher share the handle without owning it. Shutdown destroys the context
    // once, after both are deleted.
    CoreFacade->FCCHandle = CoreContextHandle;
    CoreObjectFetcher = new TCCZelmoraFetchObjects;
    CoreObjectFetcher->FCCHandle = CoreContextHandle;
    // The sample database and the embedded default connection to it live
    // in the user's documents folder.
    CoreFacade->setDocumentsFolder(UserDocumentsFolder());

    ApplyOptionsToLibKor();
    LoadLibpatchy();

    ThreadCenter = new TZelmoraThreadCenter;
    // Needs the options, which were loaded near the top.
    ThreadCenter->SetThreadPriority(ZelmoraOptions.PPriority);
    NotificationCenter = new TCONotificationCenter(CoreContextHandle);

    StatSetupProperties(StatSettingsFromOptions());
    LoadResvista();
    LoadResgrid();
    InstallDesignFormDialogs();
    InstallSQLPreviewTabSheet();
    InstallEEMemoSQLPreviewView();
}

void ShutDownApplication()
{
    UnloadResgrid();
    UnloadResvista();

    // Made on the context, so it goes before the context is destroyed.
    delete NotificationCenter;
    NotificationCenter = nullptr;
    if (ThreadCenter) {
        // Threads still running may use the facade and the context, so they have to end before
        // either is freed below.
        ThreadCenter->WaitThreadsTerminate();
        delete ThreadCenter;
        ThreadCenter = nullptr;
    }

    UnloadLibpatchy();

    delete CoreObjectFetcher;
    CoreObjectFetcher = nullptr;
    delete CoreFacade;
    CoreFacade = nullptr;
    if (CoreContextHandle) {
        kor::contextDestroy(CoreContextHandle);
        CoreContextHandle = nullptr;
    }

    // Only entries that were bound are called: a binding that stopped early
    // leaves the later ones nil.
    if (LibkorHandle()) {
        // These functions live in the core library, so they run before UnloadLibkor.
        for (auto release : {kor::unloadMySQLLibrary, kor::unloadOracleClientLibrary, kor::unloadSQLiteLibrary,
                             kor::unloadMongoDBLibrary, kor::unloadODBCLibrary})
            if (release)
                release();
    }

    UnloadZParser();
    UnloadLibzdataprofiling();
    UnloadLibtarn();
    UnloadLibzdrawing();
    UnloadLibmeru();
    UnloadLibolm();
    UnloadLibkor();

    StatSendQuitCompletedEvent();
    if (LibvaskLoadStatus() == zplatform::LoadStatusLoaded) {
        // The reverse of the loading order, and done while the library that provides both entries
        // is still loaded.
        vask::cfUnloadSQLite3Library();
        vask::cfUnloadCurlLibrary();
    }
    UnloadLibpell();
    UnloadLibvask();
    UnloadLibwyse();
    ClientLibrariesFound = false;
}
