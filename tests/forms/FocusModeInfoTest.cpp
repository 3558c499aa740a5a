// The focus-mode record gives back the window that held a dockable window
// before focus mode only while that very window still exists and is framed
// or docked into another; a freed or a borderless loose window is never
// given back.
#include "BaseForm.h"
#include "BaseFormUnits.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

TEST(FocusModeInfo, TheOriginalTopFormIsGivenBackOnlyWhileItIsAliveAndFramedOrDocked)
{
    STFocusModeInfo info;
    EXPECT_EQ(info.TryAndGetOriginalTopForm(), nullptr) << "none recorded";

    QPointer<TBaseForm> framed = TBaseForm::Create<TBaseForm>();
    info.originalTopForm = framed;
    EXPECT_EQ(info.TryAndGetOriginalTopForm(), framed.data());

    framed->setWindowFlag(Qt::FramelessWindowHint, true);
    EXPECT_EQ(info.TryAndGetOriginalTopForm(), nullptr) << "borderless and not docked";

    auto *host = TBaseForm::Create<TBaseForm>();
    auto *docked = TBaseForm::Create<TBaseForm>(host);
    docked->setParent(host, Qt::Widget);
    info.originalTopForm = docked;
    EXPECT_EQ(info.TryAndGetOriginalTopForm(), docked) << "docked into another window";

    info.originalTopForm = framed;
    framed->Free();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(framed.isNull());
    EXPECT_EQ(info.TryAndGetOriginalTopForm(), nullptr) << "the recorded window was freed";

    info.Init();
    EXPECT_EQ(info.originalTopForm, nullptr);
    host->Free();
}

} // namespace
