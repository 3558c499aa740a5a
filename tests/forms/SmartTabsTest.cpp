// The tab row of the dock hosts: the colours derived from each tab's own
// colour, pinned tabs and widths, the middle click, the wheel, the context
// menu, dragging a tab out and a form dragged over another row.
#include "DockTabHost.h"
#include "ThemeColors.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A dockable form whose caption is all it brings; newHost creates one for each caption it is
// given, so a host gets its tabs without real content.
class Designer : public TDockableBaseForm
{
public:
    explicit Designer(const QString &caption) { setWindowTitle(caption); }
};

TEST(SmartTabsColours, FollowTheTabColourAndTheTheme)
{
    // The resolved value stands in the table beside the constant clBtnFace, so that both ways of
    // naming the same colour must lead to the same shades.
    const TColor btnFace = ColorToRGB(clBtnFace);
    const struct {
        const char *name;
        TColor tab;
        bool dark;
        // shade is the fill of an inactive tab and hot that of the tab under the mouse; the
        // fixture test further down gets the same 0x282828 and 0x383838 from an active 0x404040.
        TColor shade, hot;
    } cases[] = {
        {"dark plain tab", 0x404040, true, 0x282828, 0x383838},
        {"dark grey swapped", 0x282828, true, 0x404040, 0x383838},
        {"light button face, as constant", clBtnFace, false, clWindow, 0xF4F4F4},
        {"light button face, as its value", btnFace, false, clWindow, 0xF4F4F4},
        {"light window", clWindow, false, clBtnFace, 0xF4F4F4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ObtainSmartTabsShadeColor(c.tab, c.dark), c.shade);
        EXPECT_EQ(ObtainSmartTabsHotShadeColor(c.tab, c.dark), c.hot);
    }
}

TEST(SmartTabsColours, VeryDarkTabsLightenAndOthersBlendTowardTheDarkGrey)
{
    // Lightness below 0.2: lighter than itself, not a blend toward 0x282828.
    const TColor veryDark = 0x100010;
    // The lightness of 0x100010 is (16 + 0) / 2 of 255, about 0.03. Only the direction of the
    // change is checked here, not the exact colour.
    EXPECT_GT(ColorToQColor(ObtainSmartTabsShadeColor(veryDark, true)).lightnessF(),
              ColorToQColor(veryDark).lightnessF());
    // A connection colour: 20 % (inactive) and 10 % (hot) toward 0x282828.
    EXPECT_EQ(ObtainSmartTabsShadeColor(0x0000C0, true), 0x0808A2u);
    // TColor keeps red in the low byte, so 0xC0 is red, 192. Going 10 % of the way to 40 gives
    // 176.8, rounded to 177 or 0xB1, and the zero channels reach 4. The 20 % above give 161.6, so
    // 0xA2, and 8.
    EXPECT_EQ(ObtainSmartTabsHotShadeColor(0x0000C0, true), 0x0404B1u);
}

TEST(SmartTabsColours, ShiftColorLightnessMovesTowardWhiteOrTakesAFractionAway)
{
    // A positive amount covers that fraction of the distance to white: half of 255 is 127.5,
    // rounded to 0x80. White has no distance left and stays as it is.
    EXPECT_EQ(ShiftColorLightness(0x000000, 0.5), 0x808080);
    // A negative amount takes the fraction off the value itself: 128 less half is 64, or 0x40.
    EXPECT_EQ(ShiftColorLightness(0x808080, -0.5), 0x404040);
    EXPECT_EQ(ShiftColorLightness(0xFFFFFF, 0.3), 0xFFFFFF);
}

// Each test gets a fresh row with the pinned tab "Objects" at index 0 and the unpinned "One",
// "Two" and "Three" at 1 to 3; the indexes in the tests rely on this order.
class SmartTabs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The width has to hold all four tabs without scrolling, because the wheel test starts
        // from a row that fits and only then overfills it.
        tabs.resize(600, tabs.sizeHint().height());
        for (const char *caption : {"Objects", "One", "Two", "Three"})
            tabs.AddTab(QString::fromLatin1(caption), nullptr, clNone);
        tabs.SetTabPinned(0, true);
        tabs.show();
    }

    // Sends a press and a release at the tab's centre straight to the row, without the real
    // pointer. The ASSERT inside ends only this helper, so after a refused press the calling test
    // still goes on.
    void click(Qt::MouseButton button, int index)
    {
        const QPoint at = tabs.tabRect(index).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, tabs.mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(&tabs, &press);
        // Only a taken press brings the release to the row.
        ASSERT_TRUE(press.isAccepted());
        QMouseEvent release(QEvent::MouseButtonRelease, at, tabs.mapToGlobal(at), button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&tabs, &release);
    }

    TZelmoraRkSmartTabs tabs;
};

TEST_F(SmartTabs, ActiveHotAndInactiveTabsTakeTheirDarkColours)
{
    tabs.SetDarkTheme(true);
    tabs.SetColorTabActive(0x404040);
    tabs.SetActiveTab(1);
    // Tab 2 is neither active nor pinned, so the move without a button can make it the hot tab
    // while tab 1 stays active and tab 3 is left as the plain inactive one.
    const QPoint over = tabs.tabRect(2).center();
    QMouseEvent move(QEvent::MouseMove, over, tabs.mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&tabs, &move);
    ASSERT_EQ(tabs.HotTab(), 2);
    EXPECT_EQ(tabs.TabFillColor(1), 0x404040u);
    EXPECT_EQ(tabs.TabTextColor(1), 0xF0F0F0u);
    EXPECT_EQ(tabs.TabFillColor(2), 0x383838u);
    EXPECT_EQ(tabs.TabFillColor(3), 0x282828u);
}

TEST_F(SmartTabs, CloseButtonOfAColouredTabDarkensAndOfAPlainDarkTabLightens)
{
    tabs.SetDarkTheme(true);
    tabs.SetColorTabActive(0x404040);
    const TColor coloured = 0x3060C0;
    const struct {
        TColor tab;
        bool pressed;
        // The amount for ShiftColorLuminance, where a negative value darkens. Pressing takes a
        // coloured tab further, from -50 to -100, but brings the plain dark grey back halfway,
        // from 30 to 15.
        int luma;
    } cases[] = {{coloured, false, -50}, {coloured, true, -100}, {0x404040, false, 30}, {0x404040, true, 15}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.luma);
        EXPECT_EQ(tabs.CloseButtonColor(c.tab, c.pressed), ShiftColorLuminance(c.tab, c.luma));
    }
    // The loop compares with the very function that shifts the colour; this line checks
    // independently of it that the pressed button really is the darker one.
    EXPECT_LT(ColorToQColor(tabs.CloseButtonColor(coloured, true)).lightness(),
              ColorToQColor(tabs.CloseButtonColor(coloured, false)).lightness());
}

TEST_F(SmartTabs, PinnedTabsAreNarrowAndOthersKeepBetweenTheirLimits)
{
    const int dpi = tabs.logicalDpiX();
    // Widths are given for 96 dpi and scaled with integer division, which drops the fraction: at
    // 120 dpi 70 becomes 87, 100 becomes 125 and 250 becomes 312.
    EXPECT_EQ(tabs.tabRect(0).width(), 70 * dpi / 96);
    // One narrow letter needs less than the lower limit and 200 wide ones more than the upper, so
    // the next two widths show the limits and not the captions.
    tabs.setTabText(1, QStringLiteral("x"));
    tabs.setTabText(2, QString(200, QLatin1Char('W')));
    EXPECT_EQ(tabs.tabRect(1).width(), 100 * dpi / 96);
    EXPECT_EQ(tabs.tabRect(2).width(), 250 * dpi / 96);
}

TEST_F(SmartTabs, APinnedWidthAskedForLaysTheShownPinnedTabsOutAgain)
{
    const int dpi = tabs.logicalDpiX();
    const int unpinned = tabs.tabRect(1).width();
    // The width is passed unscaled and the row applies the dpi itself: 120 becomes 180 at 144 dpi.
    // The tabs are already on show, so the row must lay itself out again for the new width to
    // appear.
    tabs.SetPinnedWidth(120);
    EXPECT_EQ(tabs.tabRect(0).width(), 120 * dpi / 96);
    EXPECT_EQ(tabs.tabRect(1).width(), unpinned);
}

TEST_F(SmartTabs, MiddleClickClosesOnlyAnUnpinnedTabWhenAllowed)
{
    QList<int> asked;
    // The handler agrees to every close. A tab that survives a middle click was therefore kept by
    // the row itself, and the empty list further down proves that the handler was not even asked.
    tabs.SetOnCloseTab([&asked](TZelmoraRkSmartTabs *, int index, bool &close) {
        asked << index;
        close = true;
    });
    click(Qt::MiddleButton, 0); // pinned
    EXPECT_EQ(tabs.TabCount(), 4);
    tabs.SetCanMouseMiddleClick(false);
    click(Qt::MiddleButton, 2);
    EXPECT_EQ(tabs.TabCount(), 4);
    EXPECT_TRUE(asked.isEmpty());
    tabs.SetCanMouseMiddleClick(true);
    click(Qt::MiddleButton, 2);
    EXPECT_EQ(asked, QList<int>{2});
    EXPECT_EQ(tabs.TabCount(), 3);
    // The tabs behind the closed one move down by one, so "Three" is now found at index 2.
    EXPECT_EQ(tabs.tabText(2), QStringLiteral("Three"));
}

TEST_F(SmartTabs, WheelScrollsOnlyARowThatDoesNotFit)
{
    auto wheel = [this](int delta) {
        const QPointF at = tabs.rect().center();
        // A wheel event with an angle of 120 stands for one notch; the pixel delta stays empty, as
        // with an ordinary mouse wheel.
        QWheelEvent event(at, tabs.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&tabs, &event);
    };
    tabs.SetActiveTab(1);
    ASSERT_FALSE(tabs.InScrollMode());
    wheel(-120);
    EXPECT_EQ(tabs.ActiveTab(), 1); // the wheel never changes the tab
    // QRect::right() is the last pixel inside the tab, hence the + 1. Tab 1 still touches the
    // pinned tab, so nothing has scrolled.
    EXPECT_EQ(tabs.tabRect(1).left(), tabs.tabRect(0).right() + 1);

    // Twelve more tabs of at least 100 pixels each at 96 dpi need 1200 pixels, twice the width of
    // the row.
    for (int i = 0; i < 12; ++i)
        tabs.AddTab(QStringLiteral("More %1").arg(i), nullptr, clNone);
    QApplication::processEvents();
    ASSERT_TRUE(tabs.InScrollMode());
    const int before = tabs.tabRect(2).left();
    wheel(-120);
    EXPECT_LT(tabs.tabRect(2).left(), before);
    EXPECT_EQ(tabs.ActiveTab(), 1);
    wheel(120);
    // One notch back undoes one notch forward exactly, without drift.
    EXPECT_EQ(tabs.tabRect(2).left(), before);
}

TEST_F(SmartTabs, ContextMenuHoldsTheHostItemsThenTheTabList)
{
    QMenu menu;
    tabs.SetActiveTab(2);
    // The host's items come first, and the handler decides through includeTabs whether a separator
    // and the list of tabs follow.
    tabs.SetOnCustomPopupMenuItems([](QMenu *custom, bool &includeTabs) {
        custom->addAction(QStringLiteral("Close Tab"));
        includeTabs = true;
    });
    // The menu is opened over tab 3 while tab 2 is active, so that the two cannot be mistaken for
    // each other: PopupTab follows the position, the check mark the active tab.
    tabs.BuildPopupMenu(&menu, tabs.tabRect(3).center());
    EXPECT_EQ(tabs.PopupTab(), 3);
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, (QStringList{"Close Tab", "-", "Objects", "One", "Two", "Three"}));
    // "Close Tab" and the separator come before the list, so tab i is action i + 2: action 4 is
    // the active tab 2, and action 5 switches to tab 3.
    EXPECT_TRUE(menu.actions().at(4)->isChecked());
    menu.actions().at(5)->trigger();
    EXPECT_EQ(tabs.ActiveTab(), 3);

    QMenu onlyHost;
    // This handler leaves includeTabs alone, and the single action that results shows that the
    // list is left out unless asked for.
    tabs.SetOnCustomPopupMenuItems([](QMenu *custom, bool &) { custom->addAction(QStringLiteral("Close Tab")); });
    tabs.BuildPopupMenu(&onlyHost, tabs.tabRect(1).center());
    EXPECT_EQ(onlyHost.actions().size(), 1);
}

TEST_F(SmartTabs, DeletingTheActiveTabCanSwitchBackToTheObjectsTab)
{
    tabs.SetActiveTab(2);
    tabs.SetSwitchBackToObjectsTab(true);
    tabs.DeleteTab(1); // another tab: the flag stays
    EXPECT_TRUE(tabs.SwitchBackToObjectsTab());
    // Deleting tab 1 has moved the later tabs down, so the active index is read again instead of
    // reusing 2. This deletion uses the flag up: the row goes to tab 0 and clears it.
    tabs.DeleteTab(tabs.ActiveTab());
    EXPECT_EQ(tabs.ActiveTab(), 0);
    EXPECT_FALSE(tabs.SwitchBackToObjectsTab());
}

class SmartTabsDocking : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Deletions still pending are carried out first, so that the list read next holds no
        // window that is already on its way out. Windows left over would spoil the window count in
        // a later test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<TWindowBaseForm *> windows = WindowCycleList();
        for (TWindowBaseForm *window : windows)
            window->Free();
        QApplication::processEvents();
    }

    // Every form is docked before the host is shown. The caller does not free the host; TearDown
    // frees whatever is still in the window list.
    TDockTabHostForm *newHost(const QRect &geometry, const QStringList &captions)
    {
        auto *host = TBaseForm::Create<TDockTabHostForm>();
        host->setGeometry(geometry);
        for (const QString &caption : captions)
            host->DockForm(TBaseForm::Create<Designer>(caption));
        host->show();
        return host;
    }

    // buttons is the state after the event: the left button for a press or a move while dragging,
    // none for the release. A move has no button of its own, so it reports NoButton as Qt does.
    static void mouse(QWidget *target, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
};

TEST_F(SmartTabsDocking, ASingleTabIsNeverDraggedOut)
{
    TDockTabHostForm *host = newHost(QRect(100, 100, 400, 300), {QStringLiteral("Only")});
    host->SetSmartTabsVisible(true);
    TZelmoraRkSmartTabs *strip = host->DockTabStrip();
    const QPoint start = strip->tabRect(0).center();
    mouse(strip, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The next test tears a tab off at 150 pixels, so at 200 it is the lone tab and not the
    // distance that prevents the tear-off.
    mouse(strip, QEvent::MouseMove, start + QPoint(0, 200), Qt::LeftButton);
    mouse(strip, QEvent::MouseButtonRelease, start + QPoint(0, 200), Qt::NoButton);
    EXPECT_EQ(strip->TabCount(), 1);
    EXPECT_EQ(WindowCycleList().size(), 1);
}

TEST_F(SmartTabsDocking, ATabDraggedOutOpensATearOffWindowThatFollowsTheMouse)
{
    TDockTabHostForm *host = newHost(QRect(100, 100, 400, 300), {QStringLiteral("A"), QStringLiteral("B")});
    TZelmoraRkSmartTabs *strip = host->DockTabStrip();
    // The form is remembered before the drag, as its tab has left this row by the time the new
    // window has to be found through it.
    QObject *dragged = strip->TabObject(1);
    const QPoint start = strip->tabRect(1).center();
    mouse(strip, QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(strip, QEvent::MouseMove, start + QPoint(0, 150), Qt::LeftButton);
    ASSERT_EQ(strip->TabCount(), 1);
    auto *tearOff = qobject_cast<TDockTabHostForm *>(static_cast<QWidget *>(dragged)->window());
    ASSERT_TRUE(tearOff && tearOff != host);
    // The same row class as every dock host.
    EXPECT_EQ(tearOff->DockTabStrip()->metaObject(), strip->metaObject());
    const QPoint before = tearOff->pos();
    // The row that took the press goes on receiving the moves, although the tab is gone from it.
    // From (0, 150) to (40, 190) the mouse travels 40 by 40, and the window must travel the same.
    mouse(strip, QEvent::MouseMove, start + QPoint(40, 190), Qt::LeftButton);
    EXPECT_EQ(tearOff->pos(), before + QPoint(40, 40));
    mouse(strip, QEvent::MouseButtonRelease, start + QPoint(40, 190), Qt::NoButton);
    EXPECT_EQ(tearOff->DockTabStrip()->TabObject(0), dragged);
}

TEST_F(SmartTabsDocking, LeavingARowRemovesThePreviewAndRestoresTheActiveTab)
{
    TDockTabHostForm *target = newHost(QRect(100, 100, 500, 300), {QStringLiteral("A"), QStringLiteral("B")});
    target->SetSmartTabsVisible(true);
    TDockTabHostForm *moving = newHost(QRect(700, 100, 300, 200), {QStringLiteral("Moving")});
    QObject *movingForm = moving->DockTabStrip()->TabObject(0);
    TZelmoraRkSmartTabs *strip = target->DockTabStrip();
    strip->SetActiveTab(0);
    QApplication::processEvents();

    // Over the centre of tab 1 the preview takes index 1, giving three tabs. It is only a tab: the
    // form itself stays in its old window until the drop.
    strip->DragFormOver(static_cast<QWidget *>(movingForm), 0, strip->mapToGlobal(strip->tabRect(1).center()));
    ASSERT_EQ(strip->TabCount(), 3);
    EXPECT_EQ(strip->TabObject(1), movingForm);
    // A second move over the row adds no second tab.
    strip->DragFormOver(static_cast<QWidget *>(movingForm), 0, strip->mapToGlobal(strip->tabRect(2).center()));
    EXPECT_EQ(strip->TabCount(), 3);

    strip->DragFormLeave();
    EXPECT_EQ(strip->TabCount(), 2);
    EXPECT_EQ(strip->ActiveTab(), 0);
    EXPECT_EQ(strip->IndexOfObject(movingForm), -1);
    EXPECT_EQ(static_cast<QWidget *>(movingForm)->window(), moving);

    // Dropped: the form docks into the row's host.
    strip->DragFormOver(static_cast<QWidget *>(movingForm), 0, strip->mapToGlobal(strip->tabRect(1).center()));
    // The qualified name calls the TrkSmartTabs version directly, past any override. The old row
    // gives up its tab before the drop docks the form into the target.
    moving->DockTabStrip()->TrkSmartTabs::DeleteTab(0);
    strip->DragFormDrop();
    EXPECT_EQ(static_cast<QWidget *>(movingForm)->window(), target);
    EXPECT_EQ(strip->TabObject(strip->ActiveTab()), movingForm);
}

} // namespace
