// The real libkor loaded once per suite, and the test fixtures it exports
// outside its entry table (result sets made from given cells, and the like).
#pragma once

#include "KorTestFixtures.h"
#include "RuntimeLibrary.h"
#include "libkor.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace ztest {

class LibkorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    // A derived SetUp calls this one first, under ASSERT_NO_FATAL_FAILURE.
    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        auto function = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
        ASSERT_NE(function, nullptr);
        fixtures = function();
    }

    const KorTestFixtures *fixtures = nullptr;
};

} // namespace ztest
