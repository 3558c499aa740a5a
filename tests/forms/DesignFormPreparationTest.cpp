// The designer base against the real libkor: preparing a new object follows
// the form service's working copy into the window's dirty-object wrapper,
// with its bracket open, also when the copy is replaced by a second
// preparation; and the wait for a holder that is still opening.
#include "CMBase.h"
#include "CMHolder.h"
#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "DesignDockableBaseForm.h"
#include "ModelableDesignDockableBaseForm.h"
#include "SQLPreviewPage.h"
#include "WindowPlacement.h"
#include "KorInterface.h"
#include "KorTestFixtures.h"
#include "RuntimeLibrary.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <dlfcn.h>
#include <thread>

using namespace libkorInterface;

namespace {

constexpr TCMObjectType DesignedType = Snippet;
constexpr TCMObjectType HolderType = Backup; // a holder whose status the test sets
constexpr qint32 PName = 0;
constexpr qint32 PChildren = 6;

const KorFixtureProperty holderProperties[] = {{PChildren, KorPropertyObjectList}};
const KorFixtureProperty designedProperties[] = {{PName, KorPropertyText}};

const KorTestFixtures &fixtures()
{
    auto get = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
    return *get();
}

class TDesignedObject : public TCMBase
{
public:
    TDesignedObject() { FNamePropertyIndex = PName; }
};

class Designer : public TDesignDockableBaseForm
{
public:
    TCMObjectType GetDesignObjectType() override { return DesignedType; }
};

bool waitFor(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return condition();
}

class DesignFormPreparation : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        fixtures().defineKind(Project, holderProperties, std::size(holderProperties), nullptr, 0);
        fixtures().defineKind(DesignedType, designedProperties, std::size(designedProperties), nullptr, 0);
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        savedFacade = CoreFacade;
        CoreFacade = &facade;
        if (!ThreadCenter) {
            ownCenter = std::make_unique<TZelmoraThreadCenter>();
            ThreadCenter = ownCenter.get();
        }
        savedDesignedClass = ObtainCMClassOfObjectType(DesignedType);
        savedHolderClass = ObtainCMClassOfObjectType(HolderType);
        RegisterCMClassOfObjectType(DesignedType, CMClassOf<TDesignedObject>());
        RegisterCMClassOfObjectType(HolderType, CMClassOf<TCMHolder>());
        project = fixtures().createObject(Project, nullptr, -1);
        form = TBaseForm::Create<Designer>();
    }

    void TearDown() override
    {
        if (form)
            form->Free();
        ThreadCenter->WaitThreadsTerminate();
        QCoreApplication::processEvents();
        FreeAllCMBaseWrappers();
        RegisterCMClassOfObjectType(DesignedType, savedDesignedClass);
        RegisterCMClassOfObjectType(HolderType, savedHolderClass);
        fixtures().destroyRoot(project);
        if (ownCenter) {
            ThreadCenter = nullptr;
            ownCenter.reset();
        }
        CoreFacade = savedFacade;
        kor::contextDestroy(facade.FCCHandle);
    }

    TCCZelmora facade;
    TCCZelmora *savedFacade = nullptr;
    std::unique_ptr<TZelmoraThreadCenter> ownCenter;
    void *project = nullptr;
    Designer *form = nullptr;
    TCMBaseClass savedDesignedClass = nullptr;
    TCMBaseClass savedHolderClass = nullptr;
};

TEST_F(DesignFormPreparation, TheDirtyObjectFollowsTheServicesWorkingCopy)
{
    int ready = 0;
    form->PrepareShowLibkor(ccUnknown, nullptr, project, false, nullptr, [&](TDesignDockableBaseForm *) { ++ready; });
    form->show();
    ASSERT_TRUE(waitFor([&] { return ready == 1; }));
    void *copy = facade.designFormGetDirtyObjectRef(form->CSFormHandle());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(form->GetDirtyObjectHandle(), copy);
    EXPECT_NE(form->DirtyObject()->CSAccessorHandle(), nullptr) << "the wrapper's bracket is open on the copy";
    EXPECT_TRUE(form->windowTitle().indexOf(QStringLiteral("Preparing")) < 0) << form->windowTitle().toStdString();

    // The object is written through the wrapper, as the window's controls do.
    form->DirtyObject()->writeString(PName, QStringLiteral("Orders"), -1);
    EXPECT_EQ(form->DirtyObject()->Name(), QStringLiteral("Orders"));

    // A second preparation makes a new service with a new copy; the new
    // wrapper follows it.
    form->PrepareShowLibkor(ccUnknown, nullptr, project, false, nullptr, {});
    void *second = facade.designFormGetDirtyObjectRef(form->CSFormHandle());
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(waitFor([&] { return form->GetDirtyObjectHandle() == second; }));
    EXPECT_NE(form->DirtyObject()->CSAccessorHandle(), nullptr);
}

TEST_F(DesignFormPreparation, AWindowFreedWhileItsJobWaitsForTheFirstShowEndsCleanly)
{
    int ready = 0;
    form->PrepareShowLibkor(ccUnknown, nullptr, project, false, nullptr, [&](TDesignDockableBaseForm *) { ++ready; });
    ASSERT_TRUE(form->ThreadOpened());
    form->Free();
    form = nullptr;
    ThreadCenter->WaitThreadsTerminate(); // returns: the job was let go
    QCoreApplication::processEvents();
    EXPECT_EQ(ready, 0);
}

TEST_F(DesignFormPreparation, AFailedPreparationNeitherBlocksClosingNorTheNextPreparation)
{
    void *gone = fixtures().createObject(DesignedType, nullptr, -1);
    form->PrepareShowLibkor(ccUnknown, gone, nullptr, false, nullptr, {});
    fixtures().destroyRoot(gone); // the fetch finds nothing to read
    form->show();
    ASSERT_TRUE(waitFor([&] { return !form->ThreadOpened(); }));
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Error - "))) << form->windowTitle().toStdString();
    EXPECT_TRUE(form->CanClose());

    int ready = 0;
    form->PrepareShowLibkor(ccUnknown, nullptr, project, false, nullptr, [&](TDesignDockableBaseForm *) { ++ready; });
    EXPECT_TRUE(form->ThreadOpened()) << "a new job starts";
    form->PrepareShowEvent()->Set();
    ASSERT_TRUE(waitFor([&] { return ready == 1; }));
    EXPECT_FALSE(form->windowTitle().contains(QStringLiteral("Preparing")));
}

TEST_F(DesignFormPreparation, WaitingForAHolderEndsWithItsStatus)
{
    void *object = fixtures().createObject(DesignedType, project, PChildren);
    EXPECT_FALSE(WaitForObjectReady(object)) << "not a holder: false at once";

    void *opening = fixtures().createObject(HolderType, project, PChildren);
    auto *holder = dynamic_cast<TCMHolder *>(ObtainCMBaseByHandle(opening, true));
    ASSERT_NE(holder, nullptr);
    for (const TCCHolderStatus outcome : {ssOpened, ssClosed}) {
        SCOPED_TRACE(int(outcome));
        holder->setStatus(ssOpening); // as the opener does
        holder->StatusEvent().ResetEvent();
        std::atomic<int> answer{-1};
        std::thread waiting([&] { answer = WaitForObjectReady(opening) ? 1 : 0; });
        QThread::msleep(30);
        EXPECT_EQ(answer, -1) << "still waiting while the holder opens";
        holder->setStatus(outcome);
        holder->StatusEvent().SetEvent();
        waiting.join();
        EXPECT_EQ(answer, outcome == ssOpened ? 1 : 0);
    }
    holder->setStatus(ssOpened);
    EXPECT_TRUE(WaitForObjectReady(opening)) << "an open holder answers at once";
}

// A designer that can work inside a model workspace.
class ModelDesigner : public TModelableDesignDockableBaseForm
{
public:
    TCMObjectType GetDesignObjectType() override { return DesignedType; }
    void BuildTitleCaption() override { FTitleCap = DirtyObject() ? DirtyObject()->Name() : QString(); }
    void SetModified()
    {
        FCanClose = false;
        UpdateCaption();
    }
};

class ModelableDesignForm : public DesignFormPreparation {
protected:
    void SetUp() override
    {
        DesignFormPreparation::SetUp();
        if (!NotificationCenter) {
            ownNotifications = true;
            NotificationCenter = new TCONotificationCenter(facade.FCCHandle);
        }
        object = fixtures().createObject(DesignedType, project, PChildren);
        {
            TCMBase *wrapper = ObtainCMBaseByHandle(object, true);
            TCMAccessBracket bracket(*wrapper, TCMAccessBracket::ReadWrite);
            wrapper->writeString(PName, QStringLiteral("Orders"), -1);
        }
        designer = TBaseForm::Create<ModelDesigner>();
        int ready = 0;
        designer->PrepareShowLibkor(ccUnknown, object, project, false, nullptr,
                                    [&](TDesignDockableBaseForm *) { ++ready; });
        designer->show();
        ASSERT_TRUE(waitFor([&] { return ready == 1; }));
    }

    void TearDown() override
    {
        if (designer)
            designer->Free();
        ThreadCenter->WaitThreadsTerminate();
        QCoreApplication::processEvents();
        if (ownNotifications) {
            delete NotificationCenter;
            NotificationCenter = nullptr;
        }
        DesignFormPreparation::TearDown();
    }

    void *object = nullptr;
    ModelDesigner *designer = nullptr;
    bool ownNotifications = false;
    int modelStandIn = 0;
    int workspaceStandIn = 0;
};

TEST_F(ModelableDesignForm, ADesignerOfAModelShowsNoModifiedMark)
{
    designer->SetModified();
    EXPECT_TRUE(designer->windowTitle().startsWith(QStringLiteral("* "))) << designer->windowTitle().toStdString();
    EXPECT_FALSE(designer->UnderModelWorkspaceDesignForm());
    designer->PrepareModelWorkspaceForm(&workspaceStandIn, &modelStandIn, DesignedType);
    EXPECT_TRUE(designer->UnderModelWorkspaceDesignForm());
    const QRect placed = designer->geometry();
    EXPECT_TRUE(LoadFormPlacement(QStringLiteral("Software\\Placed\\Pos"), designer, true))
        << "the model workspace places it";
    EXPECT_EQ(designer->geometry(), placed);
    designer->UpdateCaption();
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("Orders"));
    EXPECT_FALSE(designer->CanClose()) << "still modified, only not marked";
}

TEST_F(ModelableDesignForm, ARenamePostedByTheModelRenamesTheDesignedObject)
{
    designer->PrepareModelWorkspaceForm(&workspaceStandIn, &modelStandIn, DesignedType);
    designer->PrepareModelWorkspaceForm(&workspaceStandIn, &modelStandIn, DesignedType); // subscriptions not doubled

    // An object without a wrapper: nothing changes.
    void *unknown = fixtures().createObject(DesignedType, project, PChildren);
    NotificationCenter->postNotification(QStringLiteral("ModelWorkspaceModelObjectNameChanged"), object, unknown);
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(designer->DirtyObject()->Name(), QStringLiteral("Orders"));

    {
        TCMBase *wrapper = ObtainCMBaseByHandle(object, false);
        TCMAccessBracket bracket(*wrapper, TCMAccessBracket::ReadWrite);
        wrapper->writeString(PName, QStringLiteral("Invoices"), -1);
    }
    NotificationCenter->postNotification(QStringLiteral("ModelWorkspaceModelObjectNameChanged"), object, object);
    EXPECT_TRUE(waitFor([&] { return designer->DirtyObject()->Name() == QStringLiteral("Invoices"); }));
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("Invoices"));
}

TEST_F(ModelableDesignForm, TheModelHidesThePreviewPage)
{
    SetSQLPreviewPageFactory([](TLibkorBaseForm *owner) -> TSQLPreviewPage * {
        struct Page : TSQLPreviewPage {
            using TSQLPreviewPage::TSQLPreviewPage;
            void SetupControls() override {}
            void RefreshControls() override {}
        };
        return new Page(owner);
    });
    auto *pages = new QTabWidget(designer);
    pages->addTab(new QWidget, QStringLiteral("General"));
    designer->CreateSQLPreviewTabSheet(pages);
    SetSQLPreviewPageFactory({});
    ASSERT_EQ(pages->count(), 2);
    EXPECT_TRUE(pages->isTabVisible(1));
    designer->PrepareModelWorkspaceForm(&workspaceStandIn, &modelStandIn, DesignedType);
    EXPECT_FALSE(pages->isTabVisible(1));

    designer->resetCSFormHandle();
    EXPECT_EQ(designer->CSFormHandle(), nullptr);
    designer->resetCSFormHandle(); // without a service: only the handle
}

} // namespace
