// The model tests describe their own kinds of real types (clouds, projects,
// connections) for the objects they build. The library stays loaded for the
// program's later tests, so a test's kinds must give way to the library's
// own when it ends: a later test's real cloud and projects are made with
// them.
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace model_FixtureKindsTest {

using namespace modeltest;

// One model test run by hand, from its set-up to its tear-down.
class OneModelTest : public ModelTest {
public:
    using ModelTest::SetUp;
    using ModelTest::SetUpTestSuite;
    using ModelTest::TearDown;
    using ModelTest::TearDownTestSuite;
    void TestBody() override {}
};

TEST(FixtureKindsTest, TheLibrarysOwnKindsOfRealTypesComeBackWhenAModelTestEnds)
{
    // Held as a later test of the program holds it, across the model test.
    LoadLibkor();
    ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
    TCCZelmora facade;
    facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
    ASSERT_NE(facade.FCCHandle, nullptr);
    // The clouds are described when the context's list of them is first read.
    constexpr qint32 ContextClouds = 2;
    void *reader = facade.beginReadAccess(facade.getZelmoraContext());
    kor::objectReadObject(reader, ContextClouds, 0);
    facade.endAccess(reader);
    // A cloud keeps its profile settings, a cloud project its owner's name:
    // properties the model tests' own kind has not.
    constexpr qint32 CloudProfileSettings = 22;
    constexpr qint32 ProjectCloudOwnerFullName = 22;
    struct Case {
        TCMObjectType type;
        qint32 property;
    };
    const Case cases[] = {{PublicCloud, CloudProfileSettings}, {Project, ProjectCloudOwnerFullName}};
    for (const Case &c : cases)
        ASSERT_TRUE(facade.obtainPropertyIsSupported(nullptr, c.type, c.property)) << c.type;

    OneModelTest::SetUpTestSuite();
    {
        OneModelTest earlier;
        earlier.SetUp();
        earlier.TearDown();
    }
    OneModelTest::TearDownTestSuite();

    for (const Case &c : cases)
        EXPECT_TRUE(facade.obtainPropertyIsSupported(nullptr, c.type, c.property))
            << "type " << c.type << " kept the kind the model test described";
    kor::contextDestroy(facade.FCCHandle);
    UnloadLibkor();
}

} // namespace model_FixtureKindsTest
