// The core-library base form against the real libkor: preparing a new or an
// existing object on a loading thread that waits for the first show, a fetch
// that fails, and a window closed while it prepares.
#include "CMBase.h"
#include "../common/EventLoopWait.h"
#include "CCZelmora.h"
#include "KorAbi.h"
#include "KorInterface.h"
#include "KorTestFixtures.h"
#include "LibkorBaseForm.h"
#include "Localization.h"
#include "RuntimeLibrary.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <dlfcn.h>

using namespace libkorInterface;

namespace {

constexpr TCMObjectType DesignedType = Snippet;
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

std::atomic<int> fetches{0};
ZBool (*realFetch)(void *, void *) = nullptr;
ZBool countingFetch(void *context, void *service)
{
    ++fetches;
    return realFetch(context, service);
}

std::atomic<int> loadedSteps{0};

// A window with one edit, counting the steps that reach it.
class TSampleDesignForm : public TLibkorBaseForm
{
public:
    TSampleDesignForm()
    {
        SetFormType(FormTypeSnippetForm);
        FFormTypeName = QStringLiteral("Snippet");
        edit = new QLineEdit(this);
    }
    TCMObjectType GetDesignObjectType() override { return DesignedType; }
    void ObjectToControl() override { ++loadedSteps; }
    void DoPrepareShowDone() override { ++loadedSteps; }

    QLineEdit *edit;
};

class LibkorBaseFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        for (const TCMObjectType type : {Project, Server_PGSQL})
            fixtures().defineKind(type, holderProperties, std::size(holderProperties), nullptr, 0);
        fixtures().defineKind(DesignedType, designedProperties, std::size(designedProperties), nullptr, 0);
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        CoreFacade = &facade;
        if (!ThreadCenter) {
            ownCenter = std::make_unique<TZelmoraThreadCenter>();
            ThreadCenter = ownCenter.get();
        }
        RegisterCMClassOfObjectType(DesignedType, CMClassOf<TDesignedObject>());
        realFetch = kor::designFormFetch;
        kor::designFormFetch = &countingFetch;
        fetches = 0;
        loadedSteps = 0;
        project = fixtures().createObject(Project, nullptr, -1);
        form = TBaseForm::Create<TSampleDesignForm>();
    }

    void TearDown() override
    {
        if (form)
            form->Free();
        // Every loading thread and service deletion ends before the context.
        ThreadCenter->WaitThreadsTerminate();
        kor::designFormFetch = realFetch;
        RegisterCMClassOfObjectType(DesignedType, nullptr);
        FreeAllCMBaseWrappers();
        fixtures().destroyRoot(project);
        if (ownCenter) {
            ThreadCenter = nullptr;
            ownCenter.reset();
        }
        CoreFacade = nullptr;
        kor::contextDestroy(facade.FCCHandle);
    }

    void *newDesignedObject(const char *name)
    {
        void *object = fixtures().createObject(DesignedType, project, PChildren);
        void *accessor = kor::beginReadWriteAccess(facade.FCCHandle, object);
        kor::objectWriteString(accessor, PName, name, -1);
        kor::endAccess(facade.FCCHandle, accessor);
        return object;
    }

    bool statusCleared() { return form->StatusCaption().isEmpty(); }

    TCCZelmora facade;
    std::unique_ptr<TZelmoraThreadCenter> ownCenter;
    void *project = nullptr;
    TSampleDesignForm *form = nullptr;
};

TEST_F(LibkorBaseFormTest, ANewObjectIsNotFetchedAndLoadsOnceShown)
{
    form->PrepareShowLibkor_HolderDesign(ccUnknown, nullptr, project);
    EXPECT_NE(form->CSFormHandle(), nullptr);
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Preparing - Untitled")))
        << form->windowTitle().toStdString();
    EXPECT_FALSE(form->edit->isEnabled());
    EXPECT_EQ(form->GetUsingHolder(), project);

    // Nothing happens before the window is shown.
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(loadedSteps, 0);

    form->show();
    ASSERT_TRUE(WaitForCondition([&] { return loadedSteps == 2; }));
    EXPECT_EQ(fetches, 0);
    EXPECT_TRUE(form->edit->isEnabled());
    EXPECT_TRUE(form->CanClose());
    EXPECT_TRUE(form->IsNewDesignForm());
    EXPECT_TRUE(form->windowTitle().startsWith(Localization::rsUntitled)) << form->windowTitle().toStdString();
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" - Snippet")));

    form->SetCanClose(false);
    form->UpdateCaption();
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("* "))) << form->windowTitle().toStdString();
}

TEST_F(LibkorBaseFormTest, AnExistingObjectIsFetchedAndNamesTheCaption)
{
    void *object = newDesignedObject("Orders");
    form->PrepareShowLibkor_HolderDesign(ccUnknown, object, nullptr);
    EXPECT_EQ(form->GetUsingHolder(), project) << "the object's holder stands in for a missing parent";
    form->show();
    ASSERT_TRUE(WaitForCondition([&] { return loadedSteps == 2; }));
    EXPECT_EQ(fetches, 1);
    EXPECT_TRUE(WaitForCondition([&] { return form->GetDirtyObjectHandle() != nullptr; }));
    form->BuildTitleCaption();
    form->UpdateCaption();
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Orders"))) << form->windowTitle().toStdString();
    EXPECT_TRUE(form->edit->isEnabled());
}

TEST_F(LibkorBaseFormTest, AFailedFetchShowsErrorAndKeepsControlsDisabled)
{
    void *gone = fixtures().createObject(DesignedType, nullptr, -1);
    form->PrepareShowLibkor_HolderDesign(ccUnknown, gone, project);
    fixtures().destroyRoot(gone);
    form->show();
    ASSERT_TRUE(WaitForCondition([&] { return form->StatusCaption() == QStringLiteral("Error - "); }));
    EXPECT_EQ(fetches, 1);
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Error - "))) << form->windowTitle().toStdString();
    EXPECT_FALSE(form->edit->isEnabled());
    EXPECT_TRUE(form->CanClose()) << "the window can still be closed";
    EXPECT_FALSE(form->ThreadOpened());
    QThread::msleep(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(loadedSteps, 0);
}

TEST_F(LibkorBaseFormTest, ClosingWhilePreparingTouchesNothing)
{
    void *object = newDesignedObject("Orders");
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "never shown");
        loadedSteps = 0;
        auto *closing = TBaseForm::Create<TSampleDesignForm>();
        closing->PrepareShowLibkor_HolderDesign(ccUnknown, object, nullptr);
        if (shown)
            closing->show();
        closing->Free();
        ThreadCenter->WaitThreadsTerminate();
        QCoreApplication::processEvents();
        EXPECT_EQ(loadedSteps, 0);
    }
}

TEST_F(LibkorBaseFormTest, ControlChangeSuspensionIsCounted)
{
    EXPECT_TRUE(form->IsControlChangeEnabled());
    form->SetControlChangeEnabled(true);
    EXPECT_TRUE(form->IsControlChangeEnabled()) << "resuming at 0 stays at 0";
    form->SetControlChangeEnabled(false);
    form->SetControlChangeEnabled(false);
    form->SetControlChangeEnabled(true);
    EXPECT_FALSE(form->IsControlChangeEnabled());
    form->SetControlChangeEnabled(true);
    EXPECT_TRUE(form->IsControlChangeEnabled());
}

TEST_F(LibkorBaseFormTest, RowsAreStacked26ApartAndLabelsSit2Lower)
{
    struct Row {
        QWidget *control;
        int row;
        int top;
    };
    auto *label = new QLabel(form);
    auto *first = new QLineEdit(form);
    auto *second = new QLineEdit(form);
    auto *sameRow = new QLineEdit(form);
    for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(first), static_cast<QWidget *>(second),
                       static_cast<QWidget *>(sameRow)})
        w->show();
    const Row rows[] = {{label, 1, 12}, {first, 1, 10}, {second, 2, 36}, {sameRow, 1, 36}};
    for (const Row &r : rows) {
        form->RepositionControl(r.control, r.row);
        EXPECT_EQ(r.control->y(), r.top) << r.row;
    }
}

} // namespace
