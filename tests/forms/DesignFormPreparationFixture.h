// A designer over the real libkor in a bare context: a project to hold the
// designed objects (a kind with a name), a holder kind whose status a test
// sets, the thread centre, and a plain designer of that kind.
#pragma once

#include "CMBase.h"
#include "../common/EventLoopWait.h"
#include "CMHolder.h"
#include "CCZelmora.h"
#include "DesignDockableBaseForm.h"
#include "KorInterface.h"
#include "KorTestFixtures.h"
#include "RuntimeLibrary.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <functional>
#include <memory>

namespace designformtest {

using namespace libkorInterface;

// Differs from HolderType because SetUp registers a separate wrapper class under each kind.
constexpr TCMObjectType DesignedType = Snippet;
constexpr TCMObjectType HolderType = Backup; // a holder whose status the test sets
constexpr qint32 PName = 0;
constexpr qint32 PChildren = 6;

// Given to the Project kind, so that tests can create objects under the project at PChildren.
inline const KorFixtureProperty holderProperties[] = {{PChildren, KorPropertyObjectList}};
inline const KorFixtureProperty designedProperties[] = {{PName, KorPropertyText}};

inline const KorTestFixtures &fixtures()
{
    // The function table is found by symbol name in the loaded library, so fixtures() may be
    // called only between SetUpTestSuite and TearDownTestSuite.
    auto get = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
    return *get();
}

class TDesignedObject : public TCMBase
{
public:
    // Tells the base which property holds the name: text written to PName then comes back from
    // Name().
    TDesignedObject() { FNamePropertyIndex = PName; }
};

class Designer : public TDesignDockableBaseForm
{
public:
    TCMObjectType GetDesignObjectType() override { return DesignedType; }
};

class DesignFormPreparation : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without the
        // library.
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        fixtures().defineKind(Project, holderProperties, std::size(holderProperties), nullptr, 0);
        fixtures().defineKind(DesignedType, designedProperties, std::size(designedProperties), nullptr, 0);
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        savedFacade = CoreFacade;
        CoreFacade = &facade;
        // A centre is made only when none exists; a filled ownCenter later tells TearDown that
        // this fixture has to remove it.
        if (!ThreadCenter) {
            ownCenter = std::make_unique<TZelmoraThreadCenter>();
            ThreadCenter = ownCenter.get();
        }
        // Class registrations outlive a test, so the previous ones are read before they are
        // replaced.
        savedDesignedClass = ObtainCMClassOfObjectType(DesignedType);
        savedHolderClass = ObtainCMClassOfObjectType(HolderType);
        RegisterCMClassOfObjectType(DesignedType, CMClassOf<TDesignedObject>());
        RegisterCMClassOfObjectType(HolderType, CMClassOf<TCMHolder>());
        project = fixtures().createObject(Project, nullptr, -1);
        form = TBaseForm::Create<Designer>();
    }

    void TearDown() override
    {
        // The window goes first, while its context and thread centre still exist. Then running
        // jobs are waited for and the events they posted are handled, before the wrappers and the
        // project are destroyed.
        if (form)
            form->Free();
        ThreadCenter->WaitThreadsTerminate();
        QCoreApplication::processEvents();
        FreeAllCMBaseWrappers();
        RegisterCMClassOfObjectType(DesignedType, savedDesignedClass);
        RegisterCMClassOfObjectType(HolderType, savedHolderClass);
        fixtures().destroyRoot(project);
        if (ownCenter) {
            // Cleared before the centre is deleted, so the global never points to a dead object.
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
    // A plain pointer: a test that frees the window itself must set this to null, or TearDown
    // frees it a second time.
    Designer *form = nullptr;
    TCMBaseClass savedDesignedClass = nullptr;
    TCMBaseClass savedHolderClass = nullptr;
};

} // namespace designformtest
