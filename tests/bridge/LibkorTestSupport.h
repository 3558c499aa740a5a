// What the facade tests share: entry stand-ins and a facade over a fresh
// context of the real libkor.
#pragma once

#include "../common/EntrySwap.h"

#include "CCZelmora.h"
#include "RuntimeLibrary.h"
#include "libkor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

// The real libkor, loaded once per suite, and a facade over a context made
// for each test.
class LibkorFacadeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
    }
    void TearDown() override { kor::contextDestroy(facade.FCCHandle); }

    TCCZelmora facade;
};

// A facade test whose stand-in entries note what they were given in
// `record`, which each test starts afresh; a, b and c are handles to pass.
template <class Record, Record &record> class RecordingFacadeTest : public LibkorFacadeTest {
protected:
    void SetUp() override
    {
        LibkorFacadeTest::SetUp();
        record = Record();
    }
    int a = 0, b = 0, c = 0;
};

// A copy of text on the C heap, as the core library hands texts out (nil
// stays nil); freeCopiedText releases it, standing in for stringFree.
inline char *copiedText(const char *text)
{
    if (!text)
        return nullptr;
    char *copy = static_cast<char *>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}
inline void freeCopiedText(char *text) { std::free(text); }

// "nil", or a string vector's items joined by "|" in brackets.
inline std::string stringVectorText(void *vector)
{
    if (!vector)
        return "nil";
    std::string joined = "[";
    for (std::int32_t i = 0; i < kor::stringVectorCount(vector); ++i)
        joined += (i ? "|" : "") + std::string(kor::stringVectorItem(vector, i));
    return joined + "]";
}
