// The hub main form over the real core library: its registries and
// fan-outs, closing the workspace windows, the object lists, sorting and
// thumbnails it serves, its notification handlers (and that none of them
// acts once the hub is gone), the second-copy receiver and the start-up.
#include "PlotforgeMainForm.h"

#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CMChartsWorkspace.h"
#include "CMContext.h"
#include "CMFile.h"
#include "CONotificationCenter.h"
#include "DarkTheme.h"
#include "KorAbi.h"
#include "KorInterface.h"
#include "KorTestFixtures.h"
#include "MessageDialog.h"
#include "RuntimeLibrary.h"
#include "SettingsStore.h"
#include "StartScreenFrame.h"
#include "StartScreenWorkspaceHost.h"
#include "WindowList.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace libkorInterface;

namespace {

// Asks the loaded core library for its table of test helpers by symbol name. The lookup is
// repeated on each call, so no pointer is kept across an unload; it works only between LoadLibkor
// and UnloadLibkor.
const KorTestFixtures &Fixtures()
{
    auto get = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
    return *get();
}

// Workspaces and groups as the hub meets them: saved files whose group the
// test sets.
class TestWorkspace : public TCMFile {
public:
    // Writes the cached group handle directly. The hub's lists go by this field: a workspace with
    // a group leaves the top level and appears in that group's list.
    void setGroup(void *group) { FVirtualGroupHandle_Cache = group; }
};
// A class of its own lets the fixture register it for VirtualGroup and lets Wrap tell groups from
// workspaces by their type.
class TestGroup : public TCMFile {};

// Receives the links the desktop would open.
class LinkRecorder : public QObject {
    Q_OBJECT
public:
    // QDesktopServices calls its handler by method name, so this has to be invokable and keep the
    // name that is given to setUrlHandler.
    Q_INVOKABLE void open(const QUrl &url) { links << url.toString(); }
    QStringList links;
};

// What the core library's jumps ask the program to open, as the hub reads
// them.
class JumpRecorder : public QObject {
    Q_OBJECT
public:
    // The notification centre finds this method by its name, and the parameters have to fit its
    // call. The record is resolved during the call and only the result is kept.
    Q_INVOKABLE void onJump(QObject *, const QString &, void *, void *ccUserInfo, void *)
    {
        targets.push_back(ResolveJumpTarget(ccUserInfo));
    }
    std::vector<TJumpTarget> targets;
};

// Gives each test a living hub over a core context of its own. The program's global pointers are
// aimed at the fixture's members, so code under test that goes through CoreFacade, ThreadCenter or
// NotificationCenter meets these objects.
class HubTest : public ::testing::Test {
protected:
    // The library is loaded once per suite, not per test. A derived fixture forms a suite of its
    // own and so loads and unloads it again.
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        ASSERT_TRUE(folder.isValid());
        // Both folders are redirected before anything of the program is created, so settings and
        // documents written by a test land in the temporary folder and not in the user's own.
        qputenv("ZELMORA_SETTINGS_DIR", folder.filePath(QStringLiteral("settings")).toUtf8());
        qputenv("ZELMORA_DOCUMENTS_DIR", folder.filePath(QStringLiteral("documents")).toUtf8());
        // The service table is one global object whose entries the tests overwrite freely. This
        // copy lets TearDown put all of them back at once.
        savedServices = HubServices();
        HubServices().IsOtherInstanceRunning = [] { return false; };
        // The context comes first, because the facade, the fetcher and the notification centre all
        // work on its handle.
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        CoreFacade = &facade;
        fetcher.FCCHandle = facade.FCCHandle;
        CoreObjectFetcher = &fetcher;
        threads = std::make_unique<TZelmoraThreadCenter>();
        ThreadCenter = threads.get();
        center = std::make_unique<TCONotificationCenter>(facade.FCCHandle);
        NotificationCenter = center.get();
        // The test classes have to be registered before the hub exists, so that wrappers made for
        // these types from then on are of the classes that the tests cast to.
        Register<TestWorkspace>(ChartsWorkspace);
        Register<TestGroup>(VirtualGroup);
        hub = MakeHub();
        // Lets the work that the hub starts at its creation run out, so that less of it mixes with
        // what the test itself posts.
        settle();
    }

    // Takes everything down in the reverse order of SetUp. The hub goes first because it uses the
    // centre and the threads; the wrappers go before the core objects they wrap, and the context
    // that owns the handles goes last.
    void TearDown() override
    {
        FreeHub();
        // The hook of a derived fixture captures that fixture, so it must not outlast the test.
        zplatform::SetMessageDialogHook({});
        // Each global pointer is cleared before its object is destroyed, so nothing can reach a
        // half-destroyed object through it.
        NotificationCenter = nullptr;
        center.reset();
        ThreadCenter = nullptr;
        threads.reset();
        FreeAllCMBaseWrappers();
        // Backwards, because a test may register a type a second time. With the rows
        // ChartsWorkspace to the original class, then ChartsWorkspace to TestWorkspace, restoring
        // the later row first and the earlier one last ends at the original class.
        for (auto row = replacedRows.rbegin(); row != replacedRows.rend(); ++row)
            RegisterCMClassOfObjectType(row->first, row->second);
        // Only objects made without a parent are listed here; those created under a project are
        // not destroyed one by one.
        for (void *root : roots)
            Fixtures().destroyRoot(root);
        CoreObjectFetcher = nullptr;
        CoreFacade = nullptr;
        kor::contextDestroy(facade.FCCHandle);
        HubServices() = savedServices;
        qunsetenv("ZELMORA_SETTINGS_DIR");
        qunsetenv("ZELMORA_DOCUMENTS_DIR");
    }

    // Creates a hub and publishes it in the global pointer. The fresh UUID keeps its name apart
    // from those of other hubs, including one made later in the same test and those of tests
    // running at the same time.
    TPlotforgeMainForm *MakeHub()
    {
        auto *made = TBaseForm::Create<TPlotforgeMainForm>(QStringLiteral("zelmora-test-hub-") +
                                                           QUuid::createUuid().toString(QUuid::WithoutBraces));
        PlotforgeMainForm = made;
        return made;
    }
    // May be called repeatedly: a test can free the hub in its middle, and TearDown then finds
    // nothing left to free.
    void FreeHub()
    {
        if (hub)
            hub->Free();
        hub = nullptr;
    }

    // Serves the main thread until the hub's threads and what they queued
    // are done.
    void settle()
    {
        QElapsedTimer timer;
        timer.start();
        // One idle round is not enough, since a thread that has just ended may have queued work
        // for the main thread. Three rounds in a row without a running hub thread count as quiet,
        // and a busy one starts the count again. After ten seconds the loop gives up without
        // failing, which leaves it to the test's own checks. Without a hub it simply runs three
        // rounds.
        for (int quiet = 0; quiet < 3 && timer.elapsed() < 10000;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            quiet = hub && hub->RunningHubThreads() > 0 ? 0 : quiet + 1;
        }
    }

    template <class T> void Register(TCMObjectType type)
    {
        // The former class is noted before it is replaced; TearDown needs the pair to undo the
        // change.
        replacedRows.emplace_back(type, ObtainCMClassOfObjectType(type));
        RegisterCMClassOfObjectType(type, CMClassOf<T>());
    }

    // Creates a core object without a parent and remembers it for TearDown. It has no wrapper yet,
    // which is why tests use the bare handle wherever they need an unwrapped object.
    void *NewRoot(TCMObjectType type)
    {
        void *root = Fixtures().createObject(type, nullptr, -1);
        roots.push_back(root);
        return root;
    }
    // Obtains the wrapper of a handle, creating it if needed. The cast gives null when the class
    // registered for the object's type is not T, so the fitting class has to be registered first.
    template <class T = TCMBase> T *Wrap(void *handle) { return dynamic_cast<T *>(ObtainCMBaseByHandle(handle, true)); }

    // Name and path go straight into the wrapper's cached fields, so the lists and the sorting see
    // them without anything being read from a file.
    TestWorkspace *NewWorkspace(const QString &name, const QString &path = QString())
    {
        auto *workspace = Wrap<TestWorkspace>(NewRoot(ChartsWorkspace));
        workspace->FDisplayName_Cache = name;
        workspace->FPath_Cache = path;
        return workspace;
    }
    // LockList returns the list itself and holds the lock until UnlockList, so each append needs
    // its own pair; a missing unlock would block the next user of the list.
    static void Append(TThreadList<void *> &list, void *handle)
    {
        list.LockList().append(handle);
        list.UnlockList();
    }
    // Makes a wrapped cloud that the hub can find by its instance ID. The ID and status are set
    // before the handle enters the hub's list, so the hub does not meet a half-filled cloud. A hub
    // has to exist at this point.
    TCMPublicCloud *NewCloud(const QString &instance, TCCHolderStatus status = ssClosed)
    {
        void *handle = NewRoot(PublicCloud);
        auto *cloud = Wrap<TCMPublicCloud>(handle);
        cloud->FCloudInstanceUUID_Cache = instance;
        cloud->setStatus(status);
        // The clouds live in the product context.
        EXPECT_NE(hub->CloudContext(), nullptr);
        // The function returns a value, so an ASSERT cannot be used here. The expectation above
        // reports a missing context, and this test avoids using it.
        if (TCMContext *clouds = hub->CloudContext())
            Append(clouds->CloudList(), handle);
        return cloud;
    }

    static QStringList names(const TCMBaseList *list)
    {
        QStringList result;
        for (TCMBase *object : *list)
            result << object->FDisplayName_Cache;
        return result;
    }

    QTemporaryDir folder;
    THubServices savedServices;
    TCCZelmora facade;
    TCCZelmoraFetchObjects fetcher;
    std::unique_ptr<TZelmoraThreadCenter> threads;
    std::unique_ptr<TCONotificationCenter> center;
    // Owned by the fixture and released through FreeHub, not by a smart pointer. It is null while
    // a test runs without a hub.
    TPlotforgeMainForm *hub = nullptr;
    std::vector<void *> roots;
    std::vector<std::pair<TCMObjectType, TCMBaseClass>> replacedRows;
};

// ---- Registries

// Records every call of the four kinds for one window.
struct WindowCalls {
    // Entries read as name, colon and kind, in the order of the calls. The list kind also carries
    // the number of its group, so a change of gnCloud seen by the window "first" is recorded as
    // "first:list6".
    std::vector<std::string> calls;
    void registerAll(TPlotforgeMainForm *hub, TBaseForm *form, const std::string &name)
    {
        // The recent workspaces that the hub asks for at its creation arrive
        // whenever the core library's own thread has them; their fan-out is
        // left out.
        hub->registerObjectListChangeCallback(form, [this, name](TCMBase *, TGroupName group) {
            if (group != gnCharts)
                calls.push_back(name + ":list" + std::to_string(group));
        });
        hub->registerObjectPropertiesChangeCallback(form, [this, name](TCMBase *) { calls.push_back(name + ":props"); });
        hub->registerUpdateStatusBarCallback(form, [this, name] { calls.push_back(name + ":status"); });
        hub->registerUpdateInformationPaneCallback(form, [this, name] { calls.push_back(name + ":pane"); });
    }
};

TEST_F(HubTest, EveryRegisteredWindowGetsItsKindOfFanOutUntilItRemovesIt)
{
    // Describes one kind of callback through the four steps the test performs on it, so that the
    // same walk can check all the kinds.
    struct Kind {
        const char *call;
        std::function<void(TPlotforgeMainForm *)> notify;
        std::function<void(TPlotforgeMainForm *, TBaseForm *)> registerAgain;
        std::function<void(TPlotforgeMainForm *, TBaseForm *)> remove;
    };
    const Kind kinds[] = {
        {":list6", [](TPlotforgeMainForm *h) { h->NotifyObjectListChanged(h->CMContext(), gnCloud); },
         [](TPlotforgeMainForm *h, TBaseForm *f) { h->registerObjectListChangeCallback(f, [](TCMBase *, TGroupName) {}); },
         [](TPlotforgeMainForm *h, TBaseForm *f) { h->removeObjectListChangeCallback(f); }},
        {":props", [](TPlotforgeMainForm *h) { h->ZelmoraCloudObjectPropertiesChanged(nullptr); },
         [](TPlotforgeMainForm *h, TBaseForm *f) { h->registerObjectPropertiesChangeCallback(f, [](TCMBase *) {}); },
         [](TPlotforgeMainForm *h, TBaseForm *f) { h->removeObjectPropertiesChangeCallback(f); }},
        {":status", [](TPlotforgeMainForm *h) { h->NotifyUpdateStatusBar(); },
         [](TPlotforgeMainForm *h, TBaseForm *f) { h->registerUpdateStatusBarCallback(f, [] {}); },
         [](TPlotforgeMainForm *h, TBaseForm *f) { h->removeUpdateStatusBarCallback(f); }},
        {":pane", [](TPlotforgeMainForm *h) { h->NotifyUpdateInformationPane(); },
         [](TPlotforgeMainForm *h, TBaseForm *f) { h->registerUpdateInformationPaneCallback(f, [] {}); },
         [](TPlotforgeMainForm *h, TBaseForm *f) { h->removeUpdateInformationPaneCallback(f); }},
    };
    // Both windows are registered for all the kinds, although only one kind is notified in each
    // round. A fan-out that reached the wrong registry would show up as an extra entry.
    for (const Kind &kind : kinds) {
        TBaseForm first, second;
        WindowCalls calls;
        calls.registerAll(hub, &first, "first");
        calls.registerAll(hub, &second, "second");

        // A second callback of the same kind is refused; the first stays.
        EXPECT_THROW(kind.registerAgain(hub, &first), EFormError) << kind.call;
        kind.notify(hub);
        // The test leaves the order between the windows open, so the entries are sorted before
        // they are compared.
        std::sort(calls.calls.begin(), calls.calls.end());
        EXPECT_EQ(calls.calls, (std::vector<std::string>{std::string("first") + kind.call,
                                                         std::string("second") + kind.call}));

        calls.calls.clear();
        kind.remove(hub, &first);
        // The second removal is deliberate: removing a window that is no longer registered has to
        // do nothing.
        kind.remove(hub, &first);
        kind.notify(hub);
        EXPECT_EQ(calls.calls, std::vector<std::string>{std::string("second") + kind.call});

        // The windows and the recorder are locals of this round, so every registration has to be
        // gone before they are. Removing a kind that is already gone does no harm.
        for (TBaseForm *form : {&first, &second})
            for (const Kind &any : kinds)
                any.remove(hub, form);
    }
}

// Both windows raise, so a count of one proves that the walk stopped, whichever window came first.
// The exception reaches the caller of the notification.
TEST_F(HubTest, ACallbackThatRaisesEndsTheWalk)
{
    TBaseForm first, second;
    int calls = 0;
    const auto raise = [&calls] {
        ++calls;
        throw std::runtime_error("broken window");
    };
    hub->registerUpdateStatusBarCallback(&first, raise);
    hub->registerUpdateStatusBarCallback(&second, raise);
    EXPECT_THROW(hub->NotifyUpdateStatusBar(), std::runtime_error);
    EXPECT_EQ(calls, 1);
    // The callbacks refer to the local counter, so they are taken out before it goes out of scope.
    hub->removeUpdateStatusBarCallback(&first);
    hub->removeUpdateStatusBarCallback(&second);
}

// ---- Closing the workspace windows

class ClosingWindow : public TWindowBaseForm {
public:
    // A workspace or ordinary window whose answer to a close request is fixed at its creation.
    // When it agrees, caFree has it destroyed on closing, which the test sees through its QPointer
    // and the window list.
    ClosingWindow(TWindowKind kind, bool refuse) : TWindowBaseForm(nullptr, kind), FRefuse(refuse) {}
    bool FRefuse;

protected:
    void FormCloseQuery(bool &CanClose) override { CanClose = !FRefuse; }
    void FormClose(TCloseAction &Action) override { Action = caFree; }
};

TEST_F(HubTest, CloseChartsFormsClosesWorkspaceWindowsAndSaysWhetherAnyWindowIsLeft)
{
    struct Case {
        const char *name;
        std::vector<std::pair<TWindowKind, bool>> windows; // kind, refuses
        bool expected;
        qsizetype left;
    };
    // The result is true only if no window at all is left. In "one refuses" the other window still
    // closes, so a refusal does not end the walk. In "other window" the ordinary window is not
    // asked to close, yet its presence alone makes the result false.
    const Case cases[] = {
        {"all close", {{TWindowKind::Workspace, false}, {TWindowKind::Workspace, false}}, true, 0},
        {"one refuses", {{TWindowKind::Workspace, true}, {TWindowKind::Workspace, false}}, false, 1},
        {"other window", {{TWindowKind::Window, false}, {TWindowKind::Workspace, false}}, false, 1},
    };
    // The cases count all open windows of the program, so one left behind by an earlier test would
    // spoil every figure.
    ASSERT_TRUE(WindowList().isEmpty());
    for (const Case &c : cases) {
        // QPointer turns null when its window is destroyed, so the loop below touches only the
        // windows that stayed open.
        std::vector<QPointer<ClosingWindow>> windows;
        for (const auto &[kind, refuses] : c.windows) {
            auto *window = TBaseForm::Create<ClosingWindow>(kind, refuses);
            window->show();
            windows.emplace_back(window);
        }
        EXPECT_EQ(hub->CloseChartsForms(), c.expected) << c.name;
        EXPECT_EQ(WindowList().size(), c.left) << c.name;
        for (const QPointer<ClosingWindow> &window : windows)
            if (window) {
                // A window that stayed must not have been hidden on the way. It is then freed
                // directly, since asking a refusing window to close would leave it open for the
                // next case.
                EXPECT_TRUE(window->isVisible()) << c.name;
                window->Free();
            }
    }
}

TEST_F(HubTest, ApplyThemeHandsTheLibrariesTheLightOrDarkStyle)
{
    std::vector<std::pair<char, qint32>> calls;
    // The letters tell the two libraries apart in one list, so the comparison also fixes their
    // order: 'c' is called before 'p'.
    HubServices().dv_setThemeStyle = [&calls](qint32 style) { calls.push_back({'c', style}); };
    HubServices().zdp_setThemeStyle = [&calls](qint32 style) { calls.push_back({'p', style}); };
    // The expected style 0 belongs to this theme, so the test first makes sure that it is the
    // current one.
    ASSERT_EQ(CurrentTheme(), themeWindows);
    hub->ApplyTheme();
    EXPECT_EQ(calls, (std::vector<std::pair<char, qint32>>{{'c', 0}, {'p', 0}}));
}

// ---- Object lists

TEST_F(HubTest, RecentListHoldsTheFirstTenWrappedObjects)
{
    // No context yet: no list.
    TPlotforgeMainForm bare(QStringLiteral("zelmora-test-hub-bare-") + QUuid::createUuid().toString());
    EXPECT_EQ(bare.getRecentList(), nullptr);

    QStringList expected;
    for (int i = 0; i < 25; ++i) {
        // Positions 1 and 4 hold bare handles. The ten expected names are therefore numbers 0, 2,
        // 3 and 5 to 11: skipped entries do not use up a place, and the rest of the 25 is cut off.
        if (i == 1 || i == 4) {
            // A handle without a wrapper is left out and does not count.
            Append(hub->CMContext()->RecentList(), NewRoot(ChartsWorkspace));
            continue;
        }
        const QString name = QStringLiteral("recent %1").arg(i);
        Append(hub->CMContext()->RecentList(), NewWorkspace(name)->FCCHandle);
        if (expected.size() < 10)
            expected << name;
    }
    const TCMBaseListPtr recents = hub->getRecentList();
    ASSERT_NE(recents, nullptr);
    EXPECT_EQ(names(recents.get()), expected);
}

// Covers both modes of the project list. Without a filter it shows the top level, so a workspace
// inside a group is left out; with a filter it searches through everything, so a grouped workspace
// can match too.
TEST_F(HubTest, ProjectListsGiveTheTopLevelOrEveryMatchAndGroupContents)
{
    void *projectHandle = NewRoot(Project);
    auto *project = Wrap<TCMProject>(projectHandle);
    ASSERT_NE(project, nullptr);
    // The group is created as a child of the project. When asked for a group's workspaces, the hub
    // has to get from the group to its project, whose list it then searches.
    void *groupHandle = Fixtures().createObject(VirtualGroup, projectHandle, TCMProject::ChartsWorkspaceVGroupsProperty);
    auto *group = Wrap<TestGroup>(groupHandle);
    group->FDisplayName_Cache = QStringLiteral("x-group");
    auto *otherGroup = Wrap<TestGroup>(
        Fixtures().createObject(VirtualGroup, projectHandle, TCMProject::ChartsWorkspaceVGroupsProperty));
    otherGroup->FDisplayName_Cache = QStringLiteral("plain group");
    TestWorkspace *loose = NewWorkspace(QStringLiteral("loose"));
    TestWorkspace *grouped = NewWorkspace(QStringLiteral("x-grouped"));
    grouped->setGroup(groupHandle);
    TestWorkspace *other = NewWorkspace(QStringLiteral("x-loose"));
    for (TCMBase *workspace : {static_cast<TCMBase *>(loose), static_cast<TCMBase *>(grouped), static_cast<TCMBase *>(other)})
        Append(project->ChartsWorkspaceList(), workspace->FCCHandle);
    Append(project->ChartsWorkspaceVirtualGroupList(), groupHandle);
    Append(project->ChartsWorkspaceVirtualGroupList(), otherGroup->FCCHandle);

    const auto top = hub->getVirtualGroupAndWorkspaceList(project, {});
    // Workspaces come first and groups after them, each in the order of its own list. "x-grouped"
    // is missing because its group already stands for it.
    EXPECT_EQ(names(top.get()), (QStringList{"loose", "x-loose", "x-group", "plain group"}));
    const auto matches = hub->getVirtualGroupAndWorkspaceList(
        project, [](TCMBase *object) { return object->FDisplayName_Cache.startsWith(QLatin1Char('x')); });
    EXPECT_EQ(names(matches.get()), (QStringList{"x-grouped", "x-loose", "x-group"}));
    // The count takes in all the project's workspaces, the grouped one included, so it can be
    // larger than the number shown at the top level.
    EXPECT_EQ(hub->getWorkspaceCount(project), 3);

    const auto inGroup = hub->getWorkspaceList(group, {});
    ASSERT_NE(inGroup, nullptr);
    EXPECT_EQ(names(inGroup.get()), QStringList{"x-grouped"});

    // Wrong kinds of key, and a group whose project has no wrapper.
    EXPECT_EQ(hub->getVirtualGroupAndWorkspaceList(group, {}), nullptr);
    // A key of the wrong kind gives a count of 0, whereas the list functions answer with null,
    // which callers have to tell from an empty list.
    EXPECT_EQ(hub->getWorkspaceCount(loose), 0);
    EXPECT_EQ(hub->getProjectList(project, {}), nullptr);
    // Only the handle is created here. The group below has a wrapper but its project has none, so
    // there is no workspace list to search and the result is null.
    void *unwrappedProject = NewRoot(Project);
    auto *strayGroup = Wrap<TestGroup>(
        Fixtures().createObject(VirtualGroup, unwrappedProject, TCMProject::ChartsWorkspaceVGroupsProperty));
    EXPECT_EQ(hub->getWorkspaceList(strayGroup, {}), nullptr);
}

TEST_F(HubTest, TheStartScreenCountsTheWorkspacesTheCoreLibraryListsForAProject)
{
    void *projectHandle = NewRoot(Project);
    auto *project = Wrap<TCMProject>(projectHandle);
    ASSERT_NE(project, nullptr);
    TStartScreenObjectSource source;
    EXPECT_EQ(source.ObjectCount(project), 0);
    // The workspaces are created only in the core library and are not appended to the project
    // wrapper's list. A count of 2 can thus come only from asking the library, not from the
    // wrapper's list.
    Fixtures().createObject(ChartsWorkspace, projectHandle, TCMProject::ChartsWorkspacesProperty);
    Fixtures().createObject(ChartsWorkspace, projectHandle, TCMProject::ChartsWorkspacesProperty);
    // The status bar's "2 BI Workspaces": before, a count read outside an
    // access bracket gave 0 for every project.
    EXPECT_EQ(source.ObjectCount(project), 2);
    // No project counts as an empty one, so the status bar can ask without checking first.
    EXPECT_EQ(source.ObjectCount(nullptr), 0);
}

// ---- Sorting

TEST_F(HubTest, WorkspaceColumnsSortGroupsFirstExceptByName)
{
    // The paths hold 9 and 10 to tell number order from text order: plain text would put "10"
    // before "9". The list shows display names, so "d" stands for 9.zbi and "b" for 10.zbi.
    TestWorkspace *b = NewWorkspace(QStringLiteral("b"), QStringLiteral("/w/10.zbi"));
    TestWorkspace *a = NewWorkspace(QStringLiteral("d"), QStringLiteral("/w/9.zbi"));
    auto *group = Wrap<TestGroup>(NewRoot(VirtualGroup));
    group->FDisplayName_Cache = QStringLiteral("c");
    struct Case {
        TWorkspaceColumn column;
        bool descending;
        QStringList expected;
    };
    // By path ascending, the group "c" leads, then "d" with 9 and "b" with 10. Descending reverses
    // the whole result, so the group ends up last. By name, groups get no special place and "c"
    // falls between "b" and "d".
    const Case cases[] = {
        {workspacePath, false, {"c", "d", "b"}},
        {workspacePath, true, {"b", "d", "c"}},
        {workspaceName, false, {"b", "c", "d"}},
        {workspaceName, true, {"d", "c", "b"}},
    };
    for (const Case &c : cases) {
        TCMBaseList list{b, group, a};
        const TCMBaseCompareFunc compare = hub->getWorkspaceColumnCompareFunc(c.column, c.descending);
        ASSERT_TRUE(compare);
        // The compare function returns a signed number, and only a negative one means before.
        // Using less or equal here would break the ordering rule that std::stable_sort relies on.
        std::stable_sort(list.begin(), list.end(), [&](TCMBase *x, TCMBase *y) { return compare(x, y) < 0; });
        EXPECT_EQ(names(&list), c.expected) << int(c.column) << c.descending;
    }
    // Without a column there is nothing to sort by, and the returned function is empty. Callers
    // have to test it, because calling an empty std::function throws.
    EXPECT_FALSE(hub->getWorkspaceColumnCompareFunc(workspaceNone, false));
}

// The column functions are static, so neither a hub nor the core library is needed.
TEST(HubWorkspaceColumns, KeysAreExactTexts)
{
    const char *keys[] = {"None", "Name", "Path", "CreatedDate", "ModifiedDate", "CreatedUser", "ModifiedUser"};
    // The position in the array is also the numeric value of the column, so reordering the
    // enumeration would break this test. Each key is checked in both directions.
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(TPlotforgeMainForm::getWorkspaceColumnKey(TWorkspaceColumn(column)), QLatin1String(keys[column]));
        EXPECT_EQ(TPlotforgeMainForm::getWorkspaceColumn(QLatin1String(keys[column])), column);
    }
    // The match is exact: "name" in small letters is not "Name" and falls back to no column. A
    // column value outside the range gives an empty key.
    EXPECT_EQ(TPlotforgeMainForm::getWorkspaceColumn(QStringLiteral("name")), workspaceNone);
    EXPECT_EQ(TPlotforgeMainForm::getWorkspaceColumnKey(TWorkspaceColumn(9)), QString());
}

// ---- Thumbnails

TEST_F(HubTest, ThumbnailsAreCachedPerSizeUntilTheWorkspaceIsSnapshotted)
{
    TestWorkspace *workspace = NewWorkspace(QStringLiteral("sales"));
    auto *group = Wrap<TestGroup>(NewRoot(VirtualGroup));

    const QPixmap *large = hub->getSnapshot(workspace, 200, 150);
    const QPixmap *small = hub->getSnapshot(workspace, 100, 75);
    ASSERT_NE(large, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_NE(large, small);
    EXPECT_EQ(large->size(), QSize(200, 150));
    EXPECT_EQ(small->size(), QSize(100, 75));
    // The same pointer comes back, which shows that the picture was taken from the cache and not
    // drawn again.
    EXPECT_EQ(hub->getSnapshot(workspace, 200, 150), large);
    // The key is kept as a number, because the pixmap behind the pointer may be gone once the
    // cache drops it. QPixmap gives new contents a new key, so a changed key means a newly made
    // picture.
    const qint64 largeKey = large->cacheKey();
    const QPixmap *groupPicture = hub->getSnapshot(group, 200, 150);
    ASSERT_NE(groupPicture, nullptr);
    const qint64 groupKey = groupPicture->cacheKey();
    // Projects have no picture, so the result is null and the caller has to check it.
    EXPECT_EQ(hub->getSnapshot(Wrap(NewRoot(Project)), 200, 150), nullptr);

    // The workspace's picture changed: only its own pictures are made anew.
    NotificationCenter->postNotification(QStringLiteral("ChartsWorkspaceSnapshotted"), nullptr, workspace->FCCHandle);
    // The handler's work is queued to the main thread; without serving it, the old picture would
    // still be in the cache.
    settle();
    // The workspace's key has to differ while the group's stays, so dropping the whole cache for a
    // single workspace would fail here.
    EXPECT_NE(hub->getSnapshot(workspace, 200, 150)->cacheKey(), largeKey);
    EXPECT_EQ(hub->getSnapshot(group, 200, 150)->cacheKey(), groupKey);

    // Posted for the context: every picture is made anew.
    NotificationCenter->postNotification(QStringLiteral("ChartsWorkspaceSnapshotted"), hub->CMContext()->FCCHandle,
                                         nullptr);
    settle();
    EXPECT_NE(hub->getSnapshot(group, 200, 150)->cacheKey(), groupKey);
}

// Without a thumbnail a workspace shows the workspace picture and a folder
// its own folder picture: both are drawn, and they differ.
TEST_F(HubTest, WorkspacesWithoutThumbnailAndFoldersShowPicturesOfTheirOwn)
{
    const QPixmap *workspace = hub->getSnapshot(NewWorkspace(QStringLiteral("sales")), 100, 100);
    const QPixmap *group = hub->getSnapshot(Wrap<TestGroup>(NewRoot(VirtualGroup)), 100, 100);
    ASSERT_TRUE(workspace && group);
    // A pixmap can have the right size and still be fully transparent. One pixel with some opacity
    // is enough to count as drawn.
    const auto drawn = [](const QImage &image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    return true;
        return false;
    };
    EXPECT_TRUE(drawn(workspace->toImage()));
    EXPECT_TRUE(drawn(group->toImage()));
    EXPECT_NE(workspace->toImage(), group->toImage());
}

// ---- Notification handlers

TEST_F(HubTest, CountChangesSetTheCloudThenFanOutPropertiesBeforeThePane)
{
    TCMPublicCloud *cloud = NewCloud(QStringLiteral("instance-1"));
    TBaseForm window;
    WindowCalls calls;
    calls.registerAll(hub, &window, "w");
    // The count itself travels in the pointer-sized argument, not the address of a number.
    NotificationCenter->postNotification(QStringLiteral("ZelmoraCloudNumberOfPendingChanged"), cloud->FCCHandle,
                                         reinterpret_cast<void *>(quintptr(3)));
    NotificationCenter->postNotification(QStringLiteral("ZelmoraCloudNumberOfConflictChanged"), cloud->FCCHandle,
                                         reinterpret_cast<void *>(quintptr(0xFFFFFFFFu)));
    settle();
    EXPECT_EQ(cloud->FPendingCount_Cache, 3);
    // The 32 bits are read as unsigned and widened: 0xFFFFFFFF has to arrive as 4294967295, not as
    // -1.
    EXPECT_EQ(cloud->FConflictCount_Cache, qint64(0xFFFFFFFFu));
    // Each of the two notifications gives its own pair, with the properties first, so that a
    // window has updated the object before its information pane is drawn.
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"w:props", "w:pane", "w:props", "w:pane"}));
}

TEST_F(HubTest, OperationOnAnUnwrappedObjectStillRefreshesStatusBarAndPane)
{
    TBaseForm window;
    WindowCalls calls;
    calls.registerAll(hub, &window, "w");
    // The project has only a handle and no wrapper, so there is no object whose list could be
    // announced. The status bar and the pane do not depend on one and are refreshed all the same.
    NotificationCenter->postNotification(QStringLiteral("CSOperationEnd"), NewRoot(Project), nullptr);
    settle();
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"w:status", "w:pane"}));

    calls.calls.clear();
    TCMPublicCloud *cloud = NewCloud(QStringLiteral("instance-1"));
    NotificationCenter->postNotification(QStringLiteral("CSOperationBegin"), cloud->FCCHandle, nullptr);
    settle();
    // With a wrapped cloud the list change follows, after the status bar and the pane.
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"w:status", "w:pane", "w:list7"}));
}

TEST_F(HubTest, MaintenanceMarksOnlyTheCloudOfTheSession)
{
    // Reads the session pointer as a text holding the instance ID, so that each notification below
    // can choose its cloud simply by the text it passes.
    HubServices().zwsObtainCloudInstanceUUIDOfSignInSession = [](void *session) {
        return QString::fromUtf8(static_cast<const char *>(session));
    };
    TCMPublicCloud *cloud = NewCloud(QStringLiteral("instance-1"));
    TBaseForm window;
    WindowCalls calls;
    calls.registerAll(hub, &window, "w");
    // The notifications carry only the addresses of these texts, so both have to live until settle
    // has served the handlers.
    char unknown[] = "instance-9", known[] = "instance-1";

    NotificationCenter->postNotification(QStringLiteral("ZwsMaintenance"), nullptr, unknown);
    settle();
    EXPECT_FALSE(cloud->FUnderMaintenance_Cache);
    // A session that belongs to no known cloud changes nothing and calls no window, not even with
    // an empty object.
    EXPECT_TRUE(calls.calls.empty());

    NotificationCenter->postNotification(QStringLiteral("ZwsMaintenance"), nullptr, known);
    settle();
    EXPECT_TRUE(cloud->FUnderMaintenance_Cache);
    NotificationCenter->postNotification(QStringLiteral("ZwsMaintenanceEnded"), nullptr, known);
    settle();
    EXPECT_FALSE(cloud->FUnderMaintenance_Cache);
    // One call for the start and one for the end of the maintenance; the unknown session added
    // none.
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"w:props", "w:props"}));
}

// Every handler that reaches the main thread does nothing once the hub is
// gone, while the same notification does reach a living hub's windows.
TEST_F(HubTest, QueuedHandlersDoNothingOnceTheHubIsGone)
{
    HubServices().zwsObtainCloudInstanceUUIDOfSignInSession = [](void *) { return QStringLiteral("instance-1"); };
    struct Case {
        const char *notification;
        bool subjectIsCloud;
        quintptr ccUserInfo;
    };
    // The number is handed over as the last argument of the notification: a pending count of 5,
    // the type of the cached list, or simply a non-null session for the service replaced above.
    const Case cases[] = {
        {"CSOperationEnd", true, 0},
        {"ZwsMaintenance", false, 1},
        {"ZwsMaintenanceEnded", false, 1},
        {"ZwsUserInfoChanged", false, 1},
        {"ZelmoraCloudNumberOfPendingChanged", true, 5},
        {"ZelmoraCloudUsageExceedHistoryChanged", true, 0},
        {"CloudObjectListCached", true, Project},
        {"ContextObjectListCached", false, PublicCloud},
    };
    for (const Case &c : cases) {
        // Each notification runs twice. The round with a living hub shows that it does reach the
        // window; without that, an empty record in the other round would prove nothing.
        for (const bool hubGone : {false, true}) {
            TCMPublicCloud *cloud = NewCloud(QStringLiteral("instance-1"));
            TBaseForm window;
            WindowCalls calls;
            calls.registerAll(hub, &window, "w");
            void *subject = c.subjectIsCloud ? cloud->FCCHandle : hub->CMContext()->FCCHandle;
            NotificationCenter->postNotification(QString::fromLatin1(c.notification), subject,
                                                 reinterpret_cast<void *>(c.ccUserInfo));
            // The hub is freed after posting but before the main thread serves anything, so the
            // handlers already waiting in the queue find no hub.
            if (hubGone)
                FreeHub();
            settle();
            QCoreApplication::processEvents();
            // The cloud's wrapper does not belong to the hub and is freed only in TearDown, so its
            // fields can still be read here. They have to hold their initial values.
            if (hubGone) {
                EXPECT_TRUE(calls.calls.empty()) << c.notification;
                EXPECT_FALSE(cloud->FUnderMaintenance_Cache) << c.notification;
                EXPECT_EQ(cloud->FPendingCount_Cache, 0) << c.notification;
                // The next case needs a hub again, and settling keeps the work of its creation out
                // of that case.
                hub = MakeHub();
                settle();
            } else {
                EXPECT_FALSE(calls.calls.empty()) << c.notification;
                // The window and the recorder end with this round while the hub lives on, so all
                // four registrations are removed by hand. In the other round they went with the
                // hub.
                hub->removeObjectListChangeCallback(&window);
                hub->removeObjectPropertiesChangeCallback(&window);
                hub->removeUpdateStatusBarCallback(&window);
                hub->removeUpdateInformationPaneCallback(&window);
            }
        }
    }
}

// Records the cached-list notifications that the first stage posts.
class CachedRecorder : public QObject {
    Q_OBJECT
public:
    // Keeps the subject, which is the project's handle, so the test can tell which project was
    // announced.
    Q_INVOKABLE void OnProjectObjectListCached(QObject *, const QString &, void *subject, void *, void *)
    {
        subjects << subject;
    }
    QList<void *> subjects;
};

TEST_F(HubTest, FetchedProjectListIsAnnouncedOnlyForAWrappedProject)
{
    CachedRecorder recorder;
    NotificationCenter->addObserver(&recorder, &recorder, QStringLiteral("OnProjectObjectListCached"),
                                    QStringLiteral("ProjectObjectListCached"), nullptr, nullptr);
    // Two projects that differ only in having a wrapper. The call to Wrap below is made for its
    // effect alone; its result is not needed.
    void *unwrapped = NewRoot(Project);
    void *wrapped = NewRoot(Project);
    Wrap<TCMProject>(wrapped);
    TBaseForm window;
    // The context's own lists may arrive meanwhile (the core library fetches
    // the recents on a thread of its own); only the projects' count here.
    std::vector<std::pair<void *, TGroupName>> changes;
    hub->registerObjectListChangeCallback(&window, [&](TCMBase *object, TGroupName group) {
        if (object != hub->CMContext())
            changes.emplace_back(object ? object->FCCHandle : nullptr, group);
    });

    NotificationCenter->postNotification(QStringLiteral("ProjectObjectListFetched"), unwrapped,
                                         reinterpret_cast<void *>(quintptr(ChartsWorkspace)));
    NotificationCenter->postNotification(QStringLiteral("ProjectObjectListFetched"), wrapped,
                                         reinterpret_cast<void *>(quintptr(ChartsWorkspace)));
    settle();
    // Both projects were posted as fetched, but only the wrapped one is passed on, once to the
    // observers and once to the windows. For the other there is no object to hand out.
    EXPECT_EQ(recorder.subjects, QList<void *>{wrapped});
    EXPECT_EQ(changes, (std::vector<std::pair<void *, TGroupName>>{{wrapped, gnCharts}}));
    hub->removeObjectListChangeCallback(&window);
    // The recorder is a local object, so the centre has to forget it before the test returns.
    NotificationCenter->removeAllObserver(&recorder);
}

TEST_F(HubTest, AWindowsStartScreenFollowsTheHubsListChangesUntilTheWindowGoes)
{
    // A plain QObject is enough as the window: the registrations only need an owner whose
    // destruction can end them.
    auto *window = new QObject;
    auto *frame = new TStartupScreenFrame;
    int recentsAsked = 0;
    frame->SetCMContext(hub->CMContext());
    // The frame asks for its recent objects whenever it refreshes its lists, so counting these
    // questions shows when a refresh took place.
    frame->SetupObtainRecentObjectListCallback([&](const TCMBaseFilter &) {
        ++recentsAsked;
        return std::make_unique<TCMBaseList>();
    });
    frame->PrepareShow();
    RegisterStartScreenWithHub(window, frame);
    settle();
    // The window holds one registration of each kind; a second is refused.
    EXPECT_THROW(hub->registerUpdateStatusBarCallback(window, [] {}), EFormError);
    EXPECT_THROW(hub->registerUpdateInformationPaneCallback(window, [] {}), EFormError);
    hub->NotifyUpdateInformationPane();

    struct Case {
        const char *what;
        TGroupName group;
        bool refreshes;
    };
    for (const Case c : {Case{"the context's workspaces", gnCharts, true}, Case{"another list", gnServer, false}}) {
        SCOPED_TRACE(c.what);
        // Only growth is compared, because one refresh may ask for the recent objects more than
        // once.
        const int before = recentsAsked;
        hub->NotifyObjectListChanged(hub->CMContext(), c.group);
        EXPECT_EQ(recentsAsked > before, c.refreshes);
    }

    // The registrations go with the window: the hub calls nothing that is gone.
    delete window;
    // The frame is still alive here and could still refresh. An unchanged count therefore shows
    // that the registrations ended with the window, not that the frame had gone.
    const int before = recentsAsked;
    hub->NotifyObjectListChanged(hub->CMContext(), gnCharts);
    hub->NotifyUpdateStatusBar();
    hub->NotifyUpdateInformationPane();
    EXPECT_EQ(recentsAsked, before);
    delete frame;
}

// ---- What a second copy hands over

class ReceiverTest : public HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        // Refused schemes are routed to the recorder too. If the hub let one through, it would be
        // recorded here and fail the test instead of starting a program on the desktop.
        for (const char *scheme : {"http", "https", "file", "ftp", "javascript", "zelmora", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &links, "open");
        // Answers each box at once, since a real one would wait for a user. The type is kept as
        // well, so that tests can tell an error from a question.
        zplatform::SetMessageDialogHook([this](zplatform::MessageType type, const QString &text, unsigned) {
            boxes << std::make_pair(type, text);
            return answer;
        });
        HubServices().OpenWorkspaceFile = [this](const QString &path) { opened << path; };
    }
    void TearDown() override
    {
        // The recorder is a member of this fixture, so its handlers are withdrawn before it goes.
        // The base class then clears the message hook and restores the services.
        for (const char *scheme : {"http", "https", "file", "ftp", "javascript", "zelmora", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        HubTest::TearDown();
    }

    // Builds the data as a second copy sends it: UTF-16 text, a zero after each parameter and one
    // more zero to end the list. The parameters "-uri" and "x" make 4 + 1 + 1 + 1 + 1 = 8 units,
    // that is 16 bytes.
    static QByteArray block(const QStringList &parameters)
    {
        QString units;
        for (const QString &parameter : parameters)
            units += parameter + QChar(u'\0');
        units += QChar(u'\0');
        // This constructor copies the bytes, so the result stays valid after the local text is
        // gone. The size is given in bytes, hence two for each unit.
        return QByteArray(reinterpret_cast<const char *>(units.utf16()), units.size() * 2);
    }
    void receive(const QStringList &parameters)
    {
        hub->WMCopyData(block(parameters));
        settle();
    }

    LinkRecorder links;
    QList<std::pair<zplatform::MessageType, QString>> boxes;
    // No is the default, so a question that a test did not expect cannot start anything.
    int answer = zplatform::mrNo;
    QStringList opened;
};

TEST_F(ReceiverTest, OnlyWebLinksReachTheDesktop)
{
    struct Case {
        const char *link;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.com/report?id=1", true}, {"HTTP://example.com/", true},
        {"file:///etc/passwd", false},             {"javascript:alert(1)", false},
        {"ftp://example.com/x", false},
        {"mailto:someone@example.com", false},     {"http:///no-host", false},
    };
    for (const Case &c : cases) {
        links.links.clear();
        boxes.clear();
        receive({QStringLiteral("-uri"), QString::fromLatin1(c.link)});
        EXPECT_EQ(links.links.size(), c.opens ? 1 : 0) << c.link;
        // Each refused link gives one error box and each opened link none. The check has to stop
        // the test on failure, because the first box is read next.
        ASSERT_EQ(boxes.size(), c.opens ? 0 : 1) << c.link;
        if (!c.opens) {
            EXPECT_EQ(boxes.first().first, zplatform::MessageType::Error);
        }
    }
}

TEST_F(ReceiverTest, OnlyExistingWorkspaceFilesAreOpened)
{
    const QString workspace = folder.filePath(QStringLiteral("sales.ZBI"));
    const QString script = folder.filePath(QStringLiteral("run.sh"));
    for (const QString &path : {workspace, script}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Each parameter tests one condition: an upper-case extension is accepted, a file that exists
    // but is no workspace is left out, and so are a workspace that does not exist and a bare
    // option. They are passed over without a message.
    receive({workspace, script, folder.filePath(QStringLiteral("missing.zbi")), QStringLiteral("-opentable")});
    EXPECT_EQ(opened, QStringList{workspace});
    EXPECT_TRUE(links.links.isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
}

// Workspace files alone form a job of the core library too, but opening a
// file is no order: they open at once, without a question.
TEST_F(ReceiverTest, WorkspaceFilesAloneOpenWithoutAQuestion)
{
    const QStringList workspaces = {folder.filePath(QStringLiteral("a.zbi")), folder.filePath(QStringLiteral("b.zbi"))};
    for (const QString &path : workspaces) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Confirms that the core library would take these files as a job. Only then does the absence
    // of a question below show that the hub treats them differently.
    ASSERT_TRUE(CoreFacade->commandManagerIsValidCommand(&workspaces));
    receive(workspaces);
    EXPECT_EQ(opened, workspaces);
    EXPECT_TRUE(boxes.isEmpty());
}

// The library's entry points are plain function pointers, so a replacement cannot capture a
// fixture. What it records lives at namespace scope, and each test resets the counter before use.
std::atomic<int> ExecutedJobs{0};
ZBool acceptEveryJob(void *, const char *) { return 1; }
ZBool recordJob(void *, const char *)
{
    ++ExecutedJobs;
    return 1;
}

TEST_F(ReceiverTest, AJobRunsOnlyAfterTheUserAgrees)
{
    // The saved pointers are put back at the end of the test by hand, since TearDown restores only
    // the hub's services and not the library's entry points.
    const auto savedValid = kor::commandManagerIsValidCommand;
    const auto savedExecute = kor::commandManagerExecuteCommand;
    kor::commandManagerIsValidCommand = acceptEveryJob;
    kor::commandManagerExecuteCommand = recordJob;
    ExecutedJobs = 0;

    answer = zplatform::mrNo;
    receive({QStringLiteral("-job"), QStringLiteral("export")});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().first, zplatform::MessageType::Confirmation);
    // The question has to show the job itself, with its parameters joined by blanks, so that the
    // user knows what is being agreed to.
    EXPECT_TRUE(boxes.first().second.contains(QStringLiteral("-job export")));
    EXPECT_EQ(ExecutedJobs.load(), 0);

    answer = zplatform::mrYes;
    // The same job again: only the answer has changed, so the single execution counted below comes
    // from the agreement.
    receive({QStringLiteral("-job"), QStringLiteral("export")});
    EXPECT_EQ(ExecutedJobs.load(), 1);

    kor::commandManagerIsValidCommand = savedValid;
    kor::commandManagerExecuteCommand = savedExecute;
}

std::atomic<int> HandledLinks{0};
std::string HandledLink;
bool HandledWithoutFeatures = false;
ZBool recordLink(void *, const char *uri, const char *features, void *)
{
    // The text is copied during the call, so the test does not depend on how long the library's
    // argument stays valid.
    HandledLink = uri ? uri : "";
    // A null pointer and an empty text both count as no feature list.
    HandledWithoutFeatures = features == nullptr || *features == 0;
    ++HandledLinks;
    return 1;
}

// A zelmora:// link from another start is the program's own business, never
// the desktop's: it goes to the core library's link handler (with no
// feature list, so only the kinds a link may open without one), which asks
// the user with the link's details before anything opens; no second
// question stands before that one.
TEST_F(ReceiverTest, AProgramLinkGoesToTheLinkHandlerWithoutFeatures)
{
    const auto savedHandle = kor::handleURIForFeatures;
    kor::handleURIForFeatures = recordLink;
    HandledLinks = 0;
    const QString link = QStringLiteral("zelmora://workspace?path=%2Ftmp%2Fsales.zbi");

    // The option is written in capitals here and in small letters in the web link test; both have
    // to be recognised.
    receive({QStringLiteral("-URI"), link});
    ASSERT_EQ(HandledLinks.load(), 1);
    // The link arrives unchanged, with its %2F still escaped. Decoding it before the handler takes
    // it apart could change where its parts begin and end.
    EXPECT_EQ(HandledLink, link.toStdString());
    EXPECT_TRUE(HandledWithoutFeatures);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(links.links.isEmpty());

    kor::handleURIForFeatures = savedHandle;
}

// ---- Start-up after the first show

TEST_F(HubTest, StartUpChecksForUpdatesAsTheRegistrySaysAndAlwaysRegisters)
{
    // The start-up also acts on parameters given to the test program itself, which would add calls
    // that the cases do not expect.
    if (!TCCZelmora::commandLineParameters().isEmpty())
        GTEST_SKIP() << "the start-up looks at the program's own parameters";
    struct Case {
        const char *name;
        bool keyExists;
        std::optional<quint32> stored;
        bool checks;
    };
    // A missing value and a missing key are different cases. With the key present the check is on
    // by default, while without the key no check is made.
    const Case cases[] = {
        {"absent value", true, std::nullopt, true},
        {"true", true, 1, true},
        {"false", true, 0, false},
        {"no key", false, std::nullopt, false},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromLatin1(OptionsKeyPath);
        // Each case starts from a deleted key, so a value stored by the one before it cannot
        // decide the result.
        zplatform::SettingsStore::deleteKey(zplatform::SettingsRoot::CurrentUser, key);
        if (c.keyExists) {
            zplatform::SettingsKey settings;
            ASSERT_TRUE(settings.open(zplatform::SettingsRoot::CurrentUser, key, true));
            if (c.stored)
                settings.writeDWord(QStringLiteral("AutoCheckUpdate"), *c.stored);
        }
        std::vector<std::string> calls;
        HubServices().ShowUpdateDialog = [&calls](bool autoCheck, std::function<void()> close) {
            // The entry reads "auto check" only if the dialog was asked for an automatic check and
            // also received a function to call on closing.
            calls.push_back(autoCheck && close ? "auto check" : "check");
        };
        HubServices().RegisterOpenWithApplication = [&calls](bool overwrite) {
            // The exclamation mark stands for overwriting. The expected entries carry none, so the
            // start-up must leave existing registrations as they are.
            calls.push_back(overwrite ? "open-with!" : "open-with");
        };
        HubServices().RegisterURLProtocols = [&calls](bool overwrite) {
            calls.push_back(overwrite ? "protocols!" : "protocols");
        };
        AfterFirstShowStartUp();
        std::vector<std::string> expected{"open-with", "protocols"};
        // The update check comes before the two registrations, and these run in every case
        // whatever the setting says.
        if (c.checks)
            expected.insert(expected.begin(), "auto check");
        EXPECT_EQ(calls, expected) << c.name;
        // The default is also written back: after a start without a stored value, the key holds 1.
        if (c.keyExists && !c.stored) {
            zplatform::SettingsKey settings;
            ASSERT_TRUE(settings.openReadOnly(zplatform::SettingsRoot::CurrentUser, key));
            EXPECT_EQ(settings.readDWord(QStringLiteral("AutoCheckUpdate")), std::optional<quint32>(1));
        }
    }

    // Another copy runs: neither the check nor the registration.
    HubServices().IsOtherInstanceRunning = [] { return true; };
    int calls = 0;
    HubServices().RegisterURLProtocols = [&calls](bool) { ++calls; };
    AfterFirstShowStartUp();
    EXPECT_EQ(calls, 0);
}

TEST_F(HubTest, BigSyncStartsOneSynchronisationPerSignedInCloud)
{
    NewCloud(QStringLiteral("instance-1"), ssClosed);
    TCMPublicCloud *signedIn = NewCloud(QStringLiteral("instance-2"), ssOpened);
    // The service may be called on the hub's own threads, so the list it fills needs a lock.
    std::mutex lock;
    std::vector<void *> synced;
    HubServices().zelmoraSyncBigSync = [&](void *hCloud, bool servers, bool models, bool workspaces, void *client) {
        // The big synchronisation covers servers and workspaces but not models, and passes no
        // client.
        EXPECT_TRUE(servers && !models && workspaces && !client);
        std::lock_guard guard(lock);
        synced.push_back(hCloud);
        return true;
    };
    hub->bigSync();
    settle();
    // The cloud with the status ssClosed is skipped, and the signed-in one is synchronised exactly
    // once.
    EXPECT_EQ(synced, std::vector<void *>{signedIn->FCCHandle});
}

TEST_F(HubTest, AWorkspaceFileGivenToTheCommandManagerComesBackAsAJumpToThatFile)
{
    JumpRecorder recorder;
    NotificationCenter->addObserver(&recorder, &recorder, QStringLiteral("onJump"),
                                    QStringLiteral("JumpOpenFormForObject"), nullptr, nullptr);
    // Blanks and quotes in the name make this the hard case for the command text, which has to be
    // split back into exactly this path.
    const QString path = folder.filePath(QStringLiteral("my \"q\" file.zbi"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
    // The command text joins the parameters: quoted, inner quotes doubled.
    QString quoted = path;
    // The name my "q" file.zbi becomes my ""q"" file.zbi, and the next step puts the whole path in
    // quotes. Without the doubling, the first inner quote would end the parameter.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const QByteArray command = ('"' + quoted + '"').toUtf8();
    EXPECT_TRUE(kor::commandManagerExecuteCommand(facade.FCCHandle, command.constData()));
    // A missing workspace file, a file with another extension and an empty command are all
    // rejected at once. They post no jump, so exactly one target is expected below.
    for (const char *notAFile : {"\"/no/such/file.zbi\"", "/tmp/readme.txt", ""})
        EXPECT_FALSE(kor::commandManagerExecuteCommand(facade.FCCHandle, notAFile)) << notAFile;
    settle();
    NotificationCenter->removeAllObserver(&recorder);

    ASSERT_EQ(recorder.targets.size(), 1u);
    const TJumpTarget &target = recorder.targets.front();
    EXPECT_TRUE(target.open);
    // The jump names a file and not an object that is already loaded, so the path is filled and
    // the workspace stays null.
    EXPECT_EQ(target.workspace, nullptr);
    EXPECT_EQ(target.path, path);
    EXPECT_NE(target.followUpInfo, nullptr);
}

TEST_F(HubTest, AJumpOpensAWorkspaceObjectOrElseAFileStep)
{
    // Replaces the fixture's test class, because a jump opens an object only if its wrapper is a
    // real TCMChartsWorkspace. TearDown undoes both registrations in reverse order.
    Register<TCMChartsWorkspace>(ChartsWorkspace);
    void *workspace = NewRoot(ChartsWorkspace);
    void *group = NewRoot(VirtualGroup);
    void *otherFollowUp = NewRoot(VirtualGroup); // follow-up of a kind that names no file
    // Only its address is used, as a jump pointer that is not null.
    int marker = 0;
    struct Case {
        void *jump;
        void *object;
        void *followUp;
        bool open;
        void *opened;
    };
    const Case cases[] = {
        {&marker, workspace, otherFollowUp, true, workspace},
        {&marker, group, otherFollowUp, false, nullptr}, // not a workspace: dropped
        {nullptr, workspace, otherFollowUp, true, nullptr}, // object not usable: file step
        {&marker, workspace, nullptr, true, nullptr},       // no follow-up: file step
    };
    for (const Case &c : cases) {
        // Lays out the record by hand: the jump at byte 0, the object at byte 8 and the follow-up
        // at byte 40, with the rest zero. The offsets assume pointers of eight bytes, and a
        // changed record layout has to be followed here.
        alignas(8) unsigned char record[56] = {};
        std::memcpy(record, &c.jump, sizeof(void *));
        std::memcpy(record + 8, &c.object, sizeof(void *));
        std::memcpy(record + 40, &c.followUp, sizeof(void *));
        const TJumpTarget target = ResolveJumpTarget(record);
        EXPECT_EQ(target.open, c.open);
        EXPECT_EQ(target.workspace, c.opened);
        // The follow-ups used here name no file, so the path is empty even where the file step is
        // taken.
        EXPECT_TRUE(target.path.isEmpty());
        // The follow-up is handed through in every case, including the one where the jump is
        // dropped.
        EXPECT_EQ(target.followUpInfo, c.followUp);
    }
}

} // namespace

#include "PlotforgeMainFormTest.moc"
