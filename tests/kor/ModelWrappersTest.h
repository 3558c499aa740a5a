// A workspace test whose objects the program's model wrappers read: the
// wrappers reach the core library through the test's facade.
#pragma once

#include "ChartsWorkspaceTestSupport.h"

#include "CMObject.h"

#include <memory>

namespace chartstest {

class ModelWrappersTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        previousFacade = CoreFacade;
        CoreFacade = &facade;
    }
    void TearDown() override
    {
        CoreFacade = previousFacade;
        ChartsWorkspaceTest::TearDown();
    }

    // A wrapper of its own over handle, its properties fetched.
    template <class Wrapper> std::unique_ptr<Wrapper> wrapped(void *handle)
    {
        auto wrapper = std::make_unique<Wrapper>();
        wrapper->FCCHandle = handle;
        TCMAccessBracket bracket(*wrapper, TCMAccessBracket::Read);
        wrapper->fetchProperties();
        return wrapper;
    }

private:
    TCCZelmora *previousFacade = nullptr;
};

} // namespace chartstest
