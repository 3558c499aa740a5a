// The configuration combo box and the chat's scroll box.
#include "AIAssistantChatScrollBox.h"
#include "AIAssistantComboBox.h"
#include "CMAIAssistantChatSession.h"
#include "CMOptions.h"

#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks who owns the items of the configuration combo box, how its fit width changes, and how the
// chat's scroll box keeps to the bottom or shows a tall rectangle. Configurations are made here by
// filling cached fields alone, so no core library or server takes part. The unique pointers stay
// with the test and outlive the box, which lets it compare addresses and read the objects again
// once the box is gone.
std::unique_ptr<TCMAIAssistantConfig> Config(const char *uuid, const char *name, const char *model)
{
    auto config = std::make_unique<TCMAIAssistantConfig>();
    config->FUUID_Cache = QString::fromLatin1(uuid);
    config->FName_Cache = QString::fromLatin1(name);
    config->FModel_Cache = QString::fromLatin1(model);
    return config;
}

TEST(AIAssistantComboBoxTest, FreesOnlyTheCopiesItMade)
{
    auto first = Config("a", "Alpha", "gpt-4o");
    auto second = Config("b", "Beta", "");
    auto theirs = Config("c", "Theirs", "");
    TCMAIAssistantChatSession session;
    session.Name_Cache = QStringLiteral("A chat");
    {
        TAIAssistantComboBox box;
        box.LoadConfigList({first.get(), second.get()});
        EXPECT_EQ(box.OwnedCount(), 2);
        EXPECT_NE(box.ConfigAt(0), first.get()) << "a copy";
        EXPECT_EQ(box.ConfigAt(0)->FUUID_Cache, QStringLiteral("a"));
        box.AddConfigItem(theirs.get());
        box.AddSessionItem(&session);
        box.AddTextItem(QStringLiteral("plain"));
        // The lookup goes by UUID: the load put "a" at 0 and "b" at 1, and the item added
        // afterwards follows at 2.
        EXPECT_EQ(box.IndexOfConfig(QStringLiteral("b")), 1);
        EXPECT_EQ(box.IndexOfConfig(QStringLiteral("c")), 2);
        EXPECT_EQ(box.IndexOfConfig(QStringLiteral("A chat")), -1) << "sessions and texts are no configurations";
        // A new load frees the old copies; the user's items go with the list.
        box.LoadConfigList({second.get()});
        // Before this load the box held five items: two copies, one configuration, one session and
        // one text. Now a single copy is left.
        EXPECT_EQ(box.OwnedCount(), 1);
        EXPECT_EQ(box.count(), 1);
    }
    // The box is gone; the objects its users added are untouched.
    EXPECT_EQ(theirs->FName_Cache, QStringLiteral("Theirs"));
    EXPECT_EQ(session.Name_Cache, QStringLiteral("A chat"));
}

TEST(AIAssistantComboBoxTest, WidthsAndReadOnly)
{
    auto config = Config("a", "Alpha", "");
    auto modelled = Config("b", "Alpha", "gpt-4o");
    TAIAssistantComboBox box;
    EXPECT_EQ(box.ObtainFitDropDownWidth(), 40);
    box.LoadConfigList({config.get(), modelled.get()});
    box.setCurrentIndex(0);
    const int plain = box.ObtainFitWidth();
    box.setCurrentIndex(1);
    EXPECT_GT(box.ObtainFitWidth(), plain) << "the model adds its parentheses";
    EXPECT_EQ(box.CurrentIndex(), 1);
    box.setCurrentIndex(0);
    box.SetReadOnly(true);
    EXPECT_FALSE(box.isEnabled());
    // The plain width was measured on item 0, so that item is made current again before the 20
    // pixels are compared.
    EXPECT_EQ(box.ObtainFitWidth(), plain - 20) << "no arrow";
    box.SetReadOnly(false);
    EXPECT_FALSE(box.isEnabled()) << "clearing read-only enables nothing";
}

TEST(AIAssistantChatScrollBoxTest, KeepsTheBottomAndShowsTheTopOfTallRectangles)
{
    TAIAssistantChatScrollBox box;
    box.resize(300, 200);
    auto *content = new QWidget();
    content->resize(280, 100);
    box.setWidget(content);
    box.show();
    EXPECT_TRUE(box.IsVertScrollBarAtBottom()) << "shorter than the view";
    content->resize(280, 1000);
    box.ScrollToBottom();
    EXPECT_TRUE(box.IsVertScrollBarAtBottom());
    box.resize(300, 150);
    EXPECT_TRUE(box.IsVertScrollBarAtBottom()) << "a resize keeps the bottom";

    box.verticalScrollBar()->setValue(0);
    int scrolled = 0;
    // Set only after the bar was moved to 0, so the count starts with the scrolling that
    // ScrollToClientRect causes.
    box.OnVScroll = [&](QObject *) { ++scrolled; };
    // A rectangle taller than the view, below it: its top comes to the top.
    box.ScrollToClientRect(QRect(0, 400, 100, 600));
    // The box is 150 high, so the 600 high rectangle cannot fit. Its top edge at 400 becomes the
    // scroll value.
    EXPECT_EQ(box.verticalScrollBar()->value(), 400);
    EXPECT_GE(scrolled, 1);
}

} // namespace
