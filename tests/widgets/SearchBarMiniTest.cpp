/*
 * Attaches a recording handler to a real search bar and checks which calls the bar makes for
 * typing, Enter, Escape, its buttons and a change of handler. Key presses and clicks go to the
 * bar's own widgets, and the handler turns each resulting call into a short string in a list. The
 * list is cleared between steps, so a comparison covers the last step only, including calls that
 * should not have come. The last test leaves the handler aside and checks the colours that a theme
 * change gives the bar and its parts.
 */
#include "SearchBarMini.h"

#include "DarkTheme.h"
#include "ShadowColor.h"
#include "ThemeColors.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Records every call the bar makes, as a host's handler would search.
class RecordingHandler : public TSearchBarMiniHandler {
public:
    using TSearchBarMiniHandler::TSearchBarMiniHandler;
    void DoSearch(bool Forward) override
    {
        // Gives strings such as "next:ab:keep". The three values go into one arg call, so a "%1"
        // typed into the box would not be taken for a place marker.
        calls << QStringLiteral("%1:%2:%3")
                     .arg(Forward ? "next" : "previous", Frame()->edFindMini->text(),
                          SetFocusToMainControl() ? "focus" : "keep");
    }
    void InitSearchState() override { calls << QStringLiteral("init"); }
    // The flag is formatted as a number, so a true value is recorded as "state:1".
    void UpdateSearchState(bool Found) override { calls << QStringLiteral("state:%1").arg(Found); }
    void BecomeActiveSearchBarHandler() override { calls << QStringLiteral("active"); }
    QStringList calls;
};

// Members are destroyed in reverse order: the handler goes first, while the bar it is attached to
// still exists, and the bar then goes with its host.
class SearchBarMiniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(400, 200);
        bar = new TSearchBarMiniFrame(&host);
        // Showing a host also shows its children unless they were hidden explicitly, so without
        // this the bar would be visible before ShowFind.
        bar->hide();
        handler.reset(TSearchBarMiniHandler::Create<RecordingHandler>(bar));
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    QWidget host;
    TSearchBarMiniFrame *bar = nullptr;
    std::unique_ptr<RecordingHandler> handler;
};

TEST_F(SearchBarMiniTest, TypingSearchesForwardKeepingTheFocusAndEnterSearchesOnceEitherWay)
{
    // This one entry was recorded while SetUp created the handler.
    EXPECT_EQ(handler->calls, QStringList({"init"}));
    handler->calls.clear();
    handler->ShowFind();
    EXPECT_TRUE(handler->Showing());
    EXPECT_EQ(handler->calls, QStringList({"state:1"}));
    handler->calls.clear();

    QTest::keyClicks(bar->edFindMini, QStringLiteral("ab"));
    // Each typed character is a search of its own, with the text as it stands after that key.
    EXPECT_EQ(handler->calls, QStringList({"next:a:keep", "next:ab:keep"}));
    handler->calls.clear();

    QTest::keyClick(bar->edFindMini, Qt::Key_Return);
    QTest::keyClick(bar->edFindMini, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(handler->calls, QStringList({"next:ab:keep", "previous:ab:keep"}));
    handler->calls.clear();

    // While Enter is held, a change made meanwhile does not search.
    QTest::keyPress(bar->edFindMini, Qt::Key_Return);
    bar->edFindMini->setText(QStringLiteral("abc"));
    QTest::keyRelease(bar->edFindMini, Qt::Key_Return);
    // The single search came from the key press, with the text of that moment; neither the change
    // to "abc" nor the release added one.
    EXPECT_EQ(handler->calls, QStringList({"next:ab:keep"}));
}

TEST_F(SearchBarMiniTest, EscapeAndTheCloseButtonCloseWithoutSearching)
{
    // The second round shows the bar again after Escape closed it, so reopening is covered too.
    for (int way = 0; way < 2; ++way) {
        handler->ShowFind();
        handler->calls.clear();
        if (way == 0)
            QTest::keyClick(bar->edFindMini, Qt::Key_Escape);
        else
            bar->btClose->click();
        EXPECT_FALSE(handler->Showing());
        EXPECT_TRUE(handler->calls.isEmpty());
    }
}

TEST_F(SearchBarMiniTest, ButtonsSearchAndShowingAgainOnlyRefocusesAndSelects)
{
    handler->ShowFind();
    bar->edFindMini->setText(QStringLiteral("term"));
    // Cleared after setText, so that whatever the change of text recorded does not mix with the
    // button clicks.
    handler->calls.clear();
    bar->btFindNext->click();
    bar->btFindPrevious->click();
    EXPECT_EQ(handler->calls, QStringList({"next:term:keep", "previous:term:keep"}));
    handler->calls.clear();
    // With the selection removed, the selected text found below can only come from ShowFind.
    bar->edFindMini->deselect();
    handler->ShowFind();
    EXPECT_EQ(bar->edFindMini->selectedText(), QStringLiteral("term"));
    EXPECT_EQ(handler->calls, QStringList({"state:1"}));
}

TEST_F(SearchBarMiniTest, DisablingTheBarDisablesTheBoxAndSwitchingHandlersTellsOnlyANewOne)
{
    bar->setEnabled(false);
    EXPECT_FALSE(bar->edFindMini->isEnabled());
    bar->setEnabled(true);
    EXPECT_TRUE(bar->edFindMini->isEnabled());

    handler->calls.clear();
    bar->UpdateSearchBarHandler(handler.get());
    EXPECT_TRUE(handler->calls.isEmpty()) << "already the bar's handler";
    // Constructing a second handler on the bar takes the first one's place. That is why the same
    // call, which recorded nothing before, now reports "active".
    RecordingHandler other(bar);
    bar->UpdateSearchBarHandler(handler.get());
    EXPECT_EQ(handler->calls, QStringList({"active"}));
}

TEST_F(SearchBarMiniTest, TheDarkThemeColoursTheBarItsPanelsAndItsSeparator)
{
    handler->ShowFind();
    const QList<QWidget *> surfaces = {bar, bar->PanelFindMini, bar->PanelFindMiniClient, bar->PanelFindMiniRight};
    // The theme is applied to the host, so the colours have to reach the bar and its panels
    // through the widget tree. Both expected dark values are greys with three equal bytes, so the
    // order of the colour channels does not matter.
    ApplyThemeToControl(&host, true);
    for (QWidget *surface : surfaces)
        EXPECT_EQ(ControlColor(surface), TColor(0x282828)) << surface->objectName().toStdString();
    // Read from a painted pixel in the separator's top row, not from its control colour.
    EXPECT_EQ(QColorToColor(bar->PanelSeparator->grab().toImage().pixelColor(5, 0)), TColor(0x505050));

    ApplyThemeToControl(&host, false);
    for (QWidget *surface : surfaces)
        EXPECT_EQ(ControlColor(surface), ColorToRGB(clWindow)) << surface->objectName().toStdString();
    EXPECT_EQ(ControlColor(bar->PanelSeparator), GetShadowColor(clMenuBar, 30));
}

} // namespace
