// What the facade tests share: entry stand-ins and a facade over a fresh
// context of the real libkor.
#pragma once

#include "CCZelmora.h"
#include "RuntimeLibrary.h"
#include "libkor.h"

#include <gtest/gtest.h>

// Points an entry variable at a stand-in for the life of the test.
template <class T> class EntrySwap {
public:
    EntrySwap(T &variable, T replacement) : m_variable(variable), m_saved(variable) { variable = replacement; }
    ~EntrySwap() { m_variable = m_saved; }
    EntrySwap(const EntrySwap &) = delete;
    EntrySwap &operator=(const EntrySwap &) = delete;

private:
    T &m_variable;
    T m_saved;
};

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
