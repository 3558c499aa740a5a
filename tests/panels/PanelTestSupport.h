// What the panel tests share: the real libkor with description trees from
// its test fixture forms, and a facade over a fresh context as CoreFacade.
#pragma once

#include "../common/EntrySwap.h"

#include "CCZelmora.h"
#include "CMControl.h"
#include "KorAbi.h"
#include "KorControlFixtures.h"
#include "KorInterface.h"
#include "RuntimeLibrary.h"
#include "libkor.h"

#include <QWidget>

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace paneltest {

using namespace libkorInterface;

// Property numbers the tests write.
enum : qint32 {
    PChildren = 10,
    PDirection = 8,
    PVerticalAlignment = 9,
};

inline const KorControlFixtures &Fixtures()
{
    auto get = reinterpret_cast<KorControlFixturesFunction>(dlsym(LibkorHandle(), KOR_CONTROL_FIXTURES_SYMBOL));
    return *get();
}

class PanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        ASSERT_NE(dlsym(LibkorHandle(), KOR_CONTROL_FIXTURES_SYMBOL), nullptr);
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        CoreFacade = &facade;
    }
    void TearDown() override
    {
        for (void *form : forms)
            Fixtures().deleteForm(form);
        CoreFacade = nullptr;
        kor::contextDestroy(facade.FCCHandle);
    }

    void *NewForm(TCMControlKind rootKind)
    {
        void *form = Fixtures().createForm(facade.FCCHandle, rootKind);
        forms.push_back(form);
        return form;
    }
    void *Root(void *form) { return Fixtures().formRoot(form); }
    void *Add(void *form, void *parent, qint32 kind, qint32 list = PChildren)
    {
        return Fixtures().addControl(form, parent, list, kind);
    }
    qint32 Changes(void *form, void *description)
    {
        return Fixtures().reactionCount(form, KorReactionChanged, description);
    }

    // Writes through a view in a read-write bracket.
    template <class View, class Work> void Write(void *handle, Work work)
    {
        View view;
        view.FCCHandle = handle;
        TCMAccessBracket bracket(view, TCMAccessBracket::ReadWrite);
        work(view);
    }
    template <class View, class Work> auto Read(void *handle, Work work)
    {
        View view;
        view.FCCHandle = handle;
        TCMAccessBracket bracket(view, TCMAccessBracket::Read);
        return work(view);
    }

    TCCZelmora facade;
    std::vector<void *> forms;
};

// The first control of class T under root; the control classes carry no
// meta-object of their own, so the search goes by C++ type.
template <class T> T *FindControl(QWidget &root)
{
    for (QWidget *w : root.findChildren<QWidget *>())
        if (auto *found = dynamic_cast<T *>(w))
            return found;
    return nullptr;
}

using ::EntrySwap;

} // namespace paneltest
