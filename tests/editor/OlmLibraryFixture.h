// A test suite over the real editor library: loaded once for the suite,
// with the program's callbacks, and unloaded after it.
#pragma once

#include "libolm.h"

#include <gtest/gtest.h>

class OlmLibraryFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        LoadLibolm();
        RegisterLibolmCallbacks();
    }
    static void TearDownTestSuite() { UnloadLibolm(); }
};
