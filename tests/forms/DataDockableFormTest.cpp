// The data window reports the handle of the object it shows, follows that
// object's handle, and leaves the object to its owner.
#include "CMBase.h"
#include "DataDockableBaseForm.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DataDockableForm, ReportsTheHandleOfItsContextObject)
{
    auto *form = TBaseForm::Create<TDataDockableBaseForm>();
    EXPECT_EQ(form->ContextObject(), nullptr);
    EXPECT_EQ(form->GetContextObjectHandle(), nullptr) << "no context object: no handle";

    int first = 0, second = 0;
    auto object = std::make_unique<TCMBase>();
    form->SetContextObject(object.get());
    EXPECT_EQ(form->GetContextObjectHandle(), nullptr) << "an object without a handle gives none";
    object->FCCHandle = &first;
    EXPECT_EQ(form->GetContextObjectHandle(), &first);
    object->FCCHandle = &second;
    EXPECT_EQ(form->GetContextObjectHandle(), &second) << "the handle is read when asked for";

    // Through the base, as the window list and the workspace window ask.
    TLibkorBaseForm *asBase = form;
    EXPECT_EQ(asBase->GetContextObjectHandle(), &second);

    form->Free();
    EXPECT_EQ(object->FCCHandle, &second) << "the window does not own its context object";
    object->FCCHandle = nullptr;

    auto *other = TBaseForm::Create<TDataDockableBaseForm>();
    other->SetContextObject(object.get());
    other->SetContextObject(nullptr);
    EXPECT_EQ(other->GetContextObjectHandle(), nullptr);
    other->Free();
}

} // namespace
