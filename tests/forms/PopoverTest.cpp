// Popovers: placement beside a target with its screen-edge fallbacks,
// following the target through moves and hiding, the listener chains that
// survive their listeners and their targets, and the one-time hints with
// their flags in the settings store.
#include "HintPopoverManager.h"
#include "Popover.h"
#include "SettingsStore.h"
#include "WndProcHookManager.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// ---- Placement ------------------------------------------------------------------------------------

TEST(PopoverPlacement, SidesEdgesAndFallbacks)
{
    const QRect work(0, 0, 1000, 800); // already shrunk by the margin
    const QSize popover(200, 100);
    const QSize sideArrow(8, 16);
    const QSize topArrow(16, 8);
    // A row gives a target with the wanted side and fallback, then the expected bounds of popover
    // and arrow. For the first row the arrow starts at 100 + 50 = 150 and is centred at 300 + (20
    // - 16) / 2 = 302. The popover starts at 150 + 8 - 1 = 157 and is centred at 310 - 50 = 260.
    struct Case {
        const char *name;
        QRect target;
        TPopoverPosition position;
        TPopoverFallback fallback;
        QSize arrow;
        TPopoverArrowDirection direction;
        QRect expectedPopover;
        QRect expectedArrow;
        TPopoverArrowDirection expectedDirection;
    };
    // When a popover slides along its target, the arrow stays put: near the bottom the popover
    // moves from 730 to 700 and the arrow remains at 772. When it is pushed back over the arrow
    // instead, from 957 to 800, the direction becomes poadNone.
    const Case cases[] = {
        {"right of a target, overlapping the arrow's base by one", QRect(100, 300, 50, 20), popoRight,
         pofbStickToTarget, sideArrow, poadLeft, QRect(157, 260, 200, 100), QRect(150, 302, 8, 16), poadLeft},
        {"right at the screen edge, pushed inside: the arrow is dropped", QRect(900, 300, 50, 20), popoRight,
         pofbStickToScreenEdge, sideArrow, poadLeft, QRect(800, 260, 200, 100), QRect(950, 302, 8, 16), poadNone},
        {"right at the screen edge without a fallback stays outside", QRect(900, 300, 50, 20), popoRight, pofbNone,
         sideArrow, poadLeft, QRect(957, 260, 200, 100), QRect(950, 302, 8, 16), poadLeft},
        {"left near the bottom slides up and keeps its arrow", QRect(500, 770, 50, 20), popoLeft, pofbStickToTarget,
         sideArrow, poadRight, QRect(293, 700, 200, 100), QRect(492, 772, 8, 16), poadRight},
        {"above a target", QRect(400, 400, 100, 20), popoTop, pofbStickToTarget, topArrow, poadBottom,
         QRect(350, 293, 200, 100), QRect(442, 392, 16, 8), poadBottom},
        {"below a target at the left edge slides right", QRect(0, 400, 40, 20), popoBottom, pofbStickToTarget,
         topArrow, poadTop, QRect(0, 427, 200, 100), QRect(12, 420, 16, 8), poadTop},
        {"centred over a target", QRect(400, 400, 100, 100), popoCenter, pofbStickToTarget, topArrow, poadNone,
         QRect(350, 400, 200, 100), QRect(0, 0, 16, 8), poadNone},
    };
    // The corner radius passed for these rows is 0, so the popover can slide without having to
    // keep a distance between the arrow and its corners.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const STPopoverPlacement placed =
            PlacePopover(c.target, popover, c.arrow, c.position, c.direction, c.fallback, 1, 0, work);
        EXPECT_EQ(placed.Popover, c.expectedPopover);
        EXPECT_EQ(placed.Arrow, c.expectedArrow);
        EXPECT_EQ(placed.Direction, c.expectedDirection);
    }
}

// Where no compositor blends translucent windows, whatever the arrow paints
// only in part shows the desktop through it: every pixel it paints must be
// opaque and no darker than its own colours.
TEST(PopoverArrowPainting, EveryPaintedPixelIsOpaqueAndNoDarkerThanItsColours)
{
    // Both themes use greys, so the lowest byte of a colour stands for all of its channels in the
    // limit below.
    const struct {
        TColor background, border;
    } themes[] = {{0xFFFFFF, 0xC8C8C8}, {0x303030, 0x505050}};
    // With pure red behind, a pixel painted only in part keeps a high red value but loses green
    // and blue. That is why the check looks at the smaller of these two channels.
    const QColor desktop(Qt::red); // no colour of the arrow
    for (const auto &theme : themes) {
        for (const TPopoverArrowDirection direction : {poadLeft, poadTop, poadRight, poadBottom}) {
            SCOPED_TRACE(testing::Message() << "direction " << int(direction) << " border " << theme.border);
            TPopoverArrow arrow(nullptr);
            arrow.BackgroundColor = theme.background;
            arrow.BorderColor = theme.border;
            arrow.Direction = direction;
            // The colours and direction are set before this call, and the size is read only after
            // it, for the image that takes the picture.
            arrow.SetupControls();
            QImage screen(arrow.size(), QImage::Format_ARGB32_Premultiplied);
            screen.fill(desktop);
            // The flags leave out the window background. With the default flags the widget's
            // background would be filled in too, and the untouched corners could not be told from
            // the arrow.
            arrow.render(&screen, QPoint(), QRegion(), QWidget::DrawChildren);
            // The limit is the darker of the two colours, with one step of tolerance on the
            // border. The light theme gives min(255, 199) = 199 and the dark one min(48, 79) = 48.
            const int darkest = qMin(int(theme.background & 0xFF), int(theme.border & 0xFF) - 1);
            int painted = 0;
            for (int y = 0; y < screen.height(); ++y)
                for (int x = 0; x < screen.width(); ++x) {
                    const QColor pixel = screen.pixelColor(x, y);
                    if (pixel == desktop)
                        continue;
                    ++painted;
                    ASSERT_GE(qMin(pixel.green(), pixel.blue()), darkest)
                        << "at " << x << "," << y << ": " << pixel.name().toStdString();
                }
            // A picture with nothing painted would pass the loop above without a single check, so
            // a minimum number of painted pixels is required.
            EXPECT_GT(painted, 40);
        }
    }
}

TEST(PopoverPlacement, StickingToTheTargetKeepsTheArrowAwayFromTheCorners)
{
    // With a corner radius of 8 the popover may not slide so far that the
    // arrow comes closer than 8 to its bottom corner.
    const STPopoverPlacement placed = PlacePopover(QRect(500, 790, 50, 20), QSize(200, 100), QSize(8, 16), popoLeft,
                                                   poadRight, pofbStickToTarget, 1, 8, QRect(0, 0, 1000, 800));
    // The arrow is centred on the target at 790 + 10 - 8 = 792 and ends at 808. Another 8 for the
    // corner puts the popover's bottom at 816, 16 below the work area, as moving it fully inside
    // would bring its corner level with the arrow.
    EXPECT_EQ(placed.Popover.top() + placed.Popover.height(), 792 + 16 + 8);
    EXPECT_EQ(placed.Direction, poadRight);
}

// ---- Listener chains ------------------------------------------------------------------------------

TEST(WndProcHooks, AListenerMayUnregisterItselfWhileAnEventIsDispatched)
{
    QWidget watched;
    TWndProcHookManager &hooks = GlobalWndProcHookManager();
    int first = 0, second = 0;
    // The two integers serve only through their addresses, which give the listeners different
    // owners.
    int ownerA = 0, ownerB = 0;
    TWndProcHookEvent a{&ownerA, 0, nullptr};
    // A widget can receive other events as well, so both listeners count only the user event sent
    // by the test.
    const TWndProcHookEvent b{&ownerB, 0, [&](QObject *, QEvent *event) {
                                  if (event->type() == QEvent::User)
                                      ++second;
                              }};
    // The handler is assigned after the listener exists because it names that listener when it
    // unregisters it.
    a.Handler = [&](QObject *sender, QEvent *event) {
        if (event->type() != QEvent::User)
            return;
        ++first;
        hooks.UnregisterHook(sender, a);
        hooks.UnregisterHook(sender, b); // the other one is skipped from now on
    };
    hooks.RegisterHook(&watched, a);
    hooks.RegisterHook(&watched, a); // twice is harmless
    hooks.RegisterHook(&watched, b);
    ASSERT_EQ(hooks.ChainOf(&watched)->ListenerCount(), 2);
    QEvent event(QEvent::User);
    // The first event reaches the first listener, which removes both; the second one must then be
    // left out of the dispatch still running. The second event finds nobody, so the counts stay at
    // 1 and 0.
    QApplication::sendEvent(&watched, &event);
    QApplication::sendEvent(&watched, &event);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // The chain itself is still there with no listeners in it. It goes with the watched object, as
    // the next test shows.
    EXPECT_EQ(hooks.ChainOf(&watched)->ListenerCount(), 0);
}

TEST(WndProcHooks, AChainGoesWithItsObject)
{
    auto *watched = new QWidget;
    int owner = 0;
    GlobalWndProcHookManager().RegisterHook(watched, {&owner, 0, [](QObject *, QEvent *) {}});
    ASSERT_NE(GlobalWndProcHookManager().ChainOf(watched), nullptr);
    // The manager must forget the chain when its object dies. A new object could get the same
    // address and would otherwise inherit old listeners.
    delete watched;
    EXPECT_EQ(GlobalWndProcHookManager().ChainOf(watched), nullptr);
}

// ---- Following the target -------------------------------------------------------------------------

class TTestPopover : public TPopover
{
public:
    using TPopover::TPopover;
    TPopoverInfo info;
    // Hands out the address of its own description, so a test can change a field between two calls
    // of Popup and the next call sees it.
    TPopoverInfo *GetPopoverInfo() override { return &info; }
};

// Sets up a shown, active window with a button as the target, and a popover prepared but not yet
// shown. The tests call Popup themselves, some after changing the description.
class PopoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setGeometry(100, 100, 400, 300);
        button = new QPushButton(QStringLiteral("Target"), window.get());
        button->setGeometry(20, 40, 80, 24);
        window->show();
        window->activateWindow();
        // The active window is set explicitly, as activateWindow is only a request to the window
        // system. The first test checks that this has worked before it relies on it.
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        popover = TBaseForm::Create<TTestPopover>(window.get());
        popover->resize(120, 40);
        popover->info.Target = button;
        popover->info.Position = popoRight;
        // Without a fallback at the screen edge the popover stays exactly where the target puts
        // it, so the expected coordinates do not depend on the screen's size.
        popover->info.FallbackIfPopoverOutOfScreen = pofbNone;
        popover->SetPopupParent(window.get());
        popover->PrepareShow();
    }
    // The window owns the button and the popover, so resetting it frees both.
    void TearDown() override { window.reset(); }

    QRect buttonOnScreen() const { return QRect(button->mapToGlobal(QPoint(0, 0)), button->size()); }

    std::unique_ptr<QWidget> window;
    QPushButton *button = nullptr;
    TTestPopover *popover = nullptr;
};

TEST_F(PopoverTest, StandsRightOfItsTargetAndFollowsItsWindow)
{
    ASSERT_EQ(QApplication::activeWindow(), window.get());
    popover->Popup();
    ASSERT_TRUE(popover->isVisible());
    EXPECT_FALSE(popover->Closed());
    EXPECT_TRUE(popover->Arrow()->isVisible());
    const QRect target = buttonOnScreen();
    // Left plus width is the first column after the target. QRect's right() would be one less,
    // since it names the last column inside.
    EXPECT_EQ(popover->Arrow()->x(), target.left() + target.width());
    // The popover starts one pixel before the arrow ends, so that the arrow's base overlaps its
    // border.
    EXPECT_EQ(popover->x(), popover->Arrow()->x() + popover->Arrow()->width() - 1);

    window->move(window->x() + 50, window->y() + 30);
    QApplication::processEvents();
    const QRect moved = buttonOnScreen();
    // Popup is not called again: the popover has to notice the move of the window by itself.
    EXPECT_EQ(popover->Arrow()->x(), moved.left() + moved.width()) << "follows its target's window";

    // The offscreen platform may drop the activation on a move.
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    button->move(button->x() + 10, button->y());
    // No events are processed in between, so the arrow must already be in place when the button's
    // move returns.
    EXPECT_EQ(popover->Arrow()->x(), buttonOnScreen().left() + button->width()) << "follows its target";
}

TEST(PopoverDocking, FollowsItsWindowIntoAnotherWindowAndThere)
{
    // A designer (inner) docked from one window into another: the popover
    // listens to its new top-level window from then on.
    QWidget first, second;
    first.setGeometry(50, 50, 300, 200);
    second.setGeometry(500, 300, 300, 200);
    auto *inner = new QWidget(&first);
    inner->setGeometry(0, 0, 300, 200);
    auto *target = new QPushButton(QStringLiteral("Target"), inner);
    target->setGeometry(10, 10, 60, 20);
    first.show();
    second.show();
    QApplication::setActiveWindow(&first);
    QApplication::processEvents();
    auto *popover = TBaseForm::Create<TTestPopover>(&first);
    popover->resize(100, 30);
    popover->info.Target = target;
    popover->info.Position = popoBottom;
    popover->info.FallbackIfPopoverOutOfScreen = pofbNone;
    // The popup parent is the inner widget, not a window. Which window to listen to has to be
    // worked out from it and worked out again when it is docked elsewhere.
    popover->SetPopupParent(inner);
    popover->PrepareShow();
    popover->Popup();
    ASSERT_TRUE(popover->isVisible());

    inner->setParent(&second);
    // Qt hides a widget when it gets a new parent, so it has to be shown again, and with it the
    // target.
    inner->show();
    QApplication::setActiveWindow(&second);
    QApplication::processEvents();
    ASSERT_TRUE(popover->isVisible());
    // The target's height gives the first row below it, which is where the arrow begins.
    const QPoint below = target->mapToGlobal(QPoint(0, target->height()));
    EXPECT_EQ(popover->Arrow()->y(), below.y()) << "placed under the target in its new window";

    second.move(second.x() + 40, second.y() + 20);
    QApplication::processEvents();
    QApplication::setActiveWindow(&second);
    QApplication::processEvents();
    EXPECT_EQ(popover->Arrow()->y(), target->mapToGlobal(QPoint(0, target->height())).y())
        << "and follows the new window";
    // The popover still belongs to the first window, although it follows the second. It is deleted
    // here, before either window is destroyed.
    delete popover;
}

TEST_F(PopoverTest, HidesWithItsTargetAndComesBackWithIt)
{
    popover->Popup();
    ASSERT_TRUE(popover->isVisible());
    button->hide();
    // Hiding and showing take effect within the button's own calls, without processing events.
    // Closed stays false, and this is what lets the popover return with its target.
    EXPECT_FALSE(popover->isVisible());
    EXPECT_FALSE(popover->Arrow()->isVisible());
    EXPECT_FALSE(popover->Closed()) << "only hidden";
    button->show();
    EXPECT_TRUE(popover->isVisible());
}

TEST_F(PopoverTest, ATargetThatGoesLeavesTheFallbackToDecide)
{
    popover->Popup();
    delete button;
    button = nullptr;
    // With the target gone there is no place to stand at, and the fallback for a target out of
    // view decides. The first call runs with the default, which hides; the second is told to
    // close.
    popover->Popup();
    EXPECT_FALSE(popover->isVisible()) << "pofbHide";
    popover->info.FallbackIfTargetOutOfView = pofbClose;
    popover->Popup();
    EXPECT_TRUE(popover->Closed());
}

TEST_F(PopoverTest, OnPopupMayCloseAVisibleTarget)
{
    // The handler gets the action by reference and can replace it. Its choice counts even though
    // the target is visible and the popover could be placed.
    popover->OnPopup = [](TPopover *, TPopoverInfo *, QRect &, TPopoverPosition &, TPopoverPopupAction &action) {
        action = popaClose;
    };
    popover->Popup();
    EXPECT_TRUE(popover->Closed());
    EXPECT_FALSE(popover->isVisible());
}

// A window the window manager handles gets a button in a panel's task bar;
// only one that takes the focus needs it to be.
TEST_F(PopoverTest, OnlyAPopoverThatTakesTheFocusIsLeftToTheWindowManager)
{
    for (const bool wantFocus : {false, true}) {
        SCOPED_TRACE(wantFocus ? "takes the focus" : "takes no focus");
        // The wish is set before Popup, so the windows examined below were shown with it in force.
        popover->SetWantFocus(wantFocus);
        popover->Popup();
        ASSERT_TRUE(popover->isVisible());
        ASSERT_TRUE(popover->Arrow()->isVisible());
        int shown = 0;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top == window.get() || !top->isVisible())
                continue;
            ++shown;
            // The hint is expected on the arrow in both rounds, and on the popover except when it
            // takes the focus. Without the hint the window manager handles the window.
            EXPECT_EQ(top->windowHandle()->flags().testFlag(Qt::X11BypassWindowManagerHint),
                      !(wantFocus && top == popover))
                << top->metaObject()->className();
        }
        // Makes sure that the loop really met both windows; with none visible it would have
        // checked nothing.
        EXPECT_EQ(shown, 2) << "the popover and its arrow";
        // Hidden again so that the next round shows it anew with the other wish.
        popover->hide();
    }
}

// ---- Hints ----------------------------------------------------------------------------------------

const QString HintKey = QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\ChartsWorkspace");

// A description that counts its own destruction.
class TCountedInfo : public THintPopoverInfo
{
public:
    // The counter is held by reference and raised in the destructor, so it must outlive the
    // description.
    explicit TCountedInfo(int &freed, const QString &key = HintKey) : FFreed(freed)
    {
        Caption = QStringLiteral("Parameters can be used here");
        Position = popoTop;
        RegistryKey = key;
        RegistryValueName = QStringLiteral("ParameterTabTourHint");
    }
    ~TCountedInfo() override { ++FFreed; }

private:
    int &FFreed;
};

class HintPopoverTest : public PopoverTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        // The settings folder is redirected before anything else is set up. Each test gets an
        // empty temporary folder, so a flag written by one hint test cannot suppress the hint in
        // another.
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
        PopoverTest::SetUp();
        // The plain popover of the base fixture is not needed here and is closed, which leaves the
        // hints alone with the window.
        popover->close();
        for (int i = 0; i < 3; ++i) {
            auto *control = new QPushButton(window.get());
            control->setGeometry(120 + 40 * i, 150, 30, 20);
            control->show();
            controls.append(control);
        }
    }
    void TearDown() override
    {
        // The manager goes first, while the window, the controls and the counter of the
        // descriptions still exist.
        manager.reset();
        PopoverTest::TearDown();
        qunsetenv("ZELMORA_SETTINGS_DIR");
    }
    // Reads the flag that keeps a closed hint away. A missing key or value gives nullopt, which
    // differs from a stored 0.
    std::optional<quint32> flag(const QString &key = HintKey)
    {
        zplatform::SettingsKey opened;
        if (!opened.openReadOnly(zplatform::SettingsRoot::CurrentUser, key))
            return std::nullopt;
        return opened.readDWord(QStringLiteral("ParameterTabTourHint"));
    }
    // Makes a new description on every call, as TryCreateHint takes it over even when it shows
    // nothing. The target is the first control unless a test replaces it, whichever control is
    // named as the owner.
    THintPopoverInfo *info(const QString &key = HintKey)
    {
        auto *made = new TCountedInfo(freed, key);
        made->Target = controls.first();
        return made;
    }

    QTemporaryDir settings;
    QList<QPushButton *> controls;
    std::unique_ptr<THintPopoverManager> manager = std::make_unique<THintPopoverManager>();
    int freed = 0;
};

TEST_F(HintPopoverTest, ASecondHintForTheSameControlAnswersTrueAndFreesItsDescription)
{
    EXPECT_TRUE(manager->TryCreateHint(info(), window.get(), controls[0], true));
    // The description lives as long as its hint. The second one is not needed and is freed at
    // once, which leaves a single entry in the list.
    EXPECT_EQ(freed, 0);
    EXPECT_TRUE(manager->TryCreateHint(info(), window.get(), controls[0], true));
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(manager->Caches().size(), 1);
    EXPECT_FALSE(manager->TryCreateHint(nullptr, window.get(), controls[0], true));
}

TEST_F(HintPopoverTest, AHintClosedByItsCloseImageNeverComesBack)
{
    ASSERT_TRUE(manager->TryCreateHint(info(), window.get(), controls[0], true));
    // A guarded pointer is used because the hint deletes itself after closing, and the test has to
    // see that happen.
    QPointer<THintPopover> hint = manager->Caches().first().HintPopoverForm;
    ASSERT_TRUE(hint && hint->isVisible());
    hint->imgCloseClick();
    EXPECT_EQ(flag(), 1u);
    // Deferred deletion waits for an event loop, and none is running here, so these events are
    // sent by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(hint.isNull()) << "a closed hint frees itself";
    EXPECT_TRUE(manager->Caches().isEmpty());
    // Another control asks for a hint with the same value name and is refused because of the
    // stored flag. Its description is freed as well, which makes two with that of the closed hint.
    EXPECT_FALSE(manager->TryCreateHint(info(), window.get(), controls[1], true));
    EXPECT_EQ(freed, 2);
}

TEST_F(HintPopoverTest, ClosingProgrammaticallyWithoutTheRegistryLetsItComeBack)
{
    ASSERT_TRUE(manager->TryCreateHint(info(), window.get(), controls[0], true));
    // With false as the second argument the hint closes without leaving a flag, so the same
    // control can get it again at once.
    manager->CloseHints(QStringLiteral("ParameterTabTourHint"), false);
    EXPECT_FALSE(flag().has_value());
    EXPECT_TRUE(manager->TryCreateHint(info(), window.get(), controls[0], true));
}

TEST_F(HintPopoverTest, ClosingThreeHintsOfOneNameWritesOnceAndCallsEachCloseEventOnce)
{
    QList<QWidget *> closedFor;
    for (QPushButton *control : controls)
        ASSERT_TRUE(manager->TryCreateHint(info(), window.get(), control, true,
                                           [&closedFor](QWidget *owner) { closedFor.append(owner); }));
    // The pointers are copied before closing, because the entries leave the list with their hints.
    QList<QPointer<THintPopover>> hints;
    for (const auto &entry : manager->Caches())
        hints.append(entry.HintPopoverForm);
    manager->CloseHints(QStringLiteral("ParameterTabTourHint"), true);
    EXPECT_EQ(flag(), 1u);
    // The hints are closed from the end of the list towards its start, so the owners are reported
    // in reverse order of creation.
    EXPECT_EQ(closedFor, (QList<QWidget *>{controls[2], controls[1], controls[0]})) << "last made first";
    // A hint may already be deleted or only be closed and waiting for its deferred deletion; both
    // are accepted.
    for (const auto &hint : hints)
        EXPECT_TRUE(!hint || hint->Closed());
    EXPECT_TRUE(manager->Caches().isEmpty());
}

TEST_F(HintPopoverTest, TheUserClosingOneHintClosesTheOthersOfItsName)
{
    QList<QWidget *> closedFor;
    for (QPushButton *control : controls)
        ASSERT_TRUE(manager->TryCreateHint(info(), window.get(), control, true,
                                           [&closedFor](QWidget *owner) { closedFor.append(owner); }));
    // The middle one is chosen so that there are hints before and after it in the list to be
    // closed along with it.
    THintPopover *middle = manager->Caches()[1].HintPopoverForm;
    middle->imgCloseClick();
    EXPECT_EQ(flag(), 1u);
    EXPECT_EQ(closedFor.size(), 3);
    // The others are closed while this one is still handling the click, so its owner is reported
    // after both of theirs.
    EXPECT_EQ(closedFor.last(), controls[1]) << "its own close event comes last";
    EXPECT_TRUE(manager->Caches().isEmpty());
}

TEST_F(HintPopoverTest, KeysOutsideTheProgramsAreNeitherReadNorWritten)
{
    const QString outside = QStringLiteral("Software\\Elsewhere\\Hints");
    ASSERT_TRUE(manager->TryCreateHint(info(outside), window.get(), controls[0], true));
    // Closing by the image would normally store the flag. For a key outside the program's settings
    // nothing is written, neither there nor under the usual key.
    manager->Caches().first().HintPopoverForm->imgCloseClick();
    EXPECT_FALSE(zplatform::SettingsStore::keyExists(zplatform::SettingsRoot::CurrentUser, outside));
    EXPECT_FALSE(flag().has_value());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With no flag kept, the hint is offered again to the same control. The closed one was deleted
    // just before.
    EXPECT_TRUE(manager->TryCreateHint(info(outside), window.get(), controls[0], true)) << "shown again";
}

TEST_F(HintPopoverTest, FreeingTheOwnerControlFreesTheHintAndItsEntry)
{
    ASSERT_TRUE(manager->TryCreateHint(info(), window.get(), controls[0], true));
    QPointer<THintPopover> hint = manager->Caches().first().HintPopoverForm;
    // The control is taken out of the list as it is deleted, so no dangling pointer stays behind.
    delete controls.takeFirst();
    // Here the hint is gone as soon as the control is deleted, without deferred deletion events
    // being sent.
    EXPECT_TRUE(hint.isNull());
    EXPECT_TRUE(manager->Caches().isEmpty());
}

TEST_F(HintPopoverTest, AHintWithoutAnIconPlacesItsCaptionAtTheMargin)
{
    ASSERT_TRUE(manager->TryCreateHint(info(), window.get(), controls[0], true));
    THintPopover *hint = manager->Caches().first().HintPopoverForm;
    // The description names no image, so the icon is hidden and leaves no gap: the caption starts
    // at the margin of 8, scaled to the monitor.
    EXPECT_TRUE(hint->imgFeature->isHidden());
    EXPECT_EQ(hint->laFeature->x(), hint->ScaleValue(8));
    EXPECT_EQ(hint->laFeature->text(), QStringLiteral("Parameters can be used here"));
}

TEST_F(HintPopoverTest, TheParameterHintShowsItsFeatureIconThenItsCaption)
{
    THintPopoverInfo *parameters = info();
    // The image is chosen before the description is handed over, as the hint is built and shown
    // within that call.
    parameters->ImageIndex = 669;
    ASSERT_TRUE(manager->TryCreateHint(parameters, window.get(), controls[0], true));
    THintPopover *hint = manager->Caches().first().HintPopoverForm;
    const int m = hint->ScaleValue(8);
    ASSERT_FALSE(hint->imgFeature->isHidden());
    EXPECT_FALSE(hint->imgFeature->pixmap().isNull()) << "the feature icon has a picture";
    EXPECT_EQ(hint->imgFeature->pos(), QPoint(m, m));
    // The caption follows a margin, the icon's width of 16 and another margin, each scaled on its
    // own. At a scale of 1 that is 8 + 16 + 8 = 32.
    EXPECT_EQ(hint->laFeature->x(), m + hint->ScaleValue(16) + m);
}

// A hint over a control at its window's edge stays inside the window, with
// its arrow still over the control: beside the window there may be a pane
// (a dock's title) that it must not cover.
TEST_F(HintPopoverTest, AHintOverAControlAtTheWindowsEdgeStaysInsideTheWindow)
{
    auto *edge = new QPushButton(window.get());
    // The control ends 4 pixels before the window's right edge, so a hint centred over it would
    // reach outside unless it were narrow.
    edge->setGeometry(window->width() - 34, 150, 30, 20);
    edge->show();
    THintPopoverInfo *made = info();
    // The description points to the first control by default and would place the hint there, so
    // the target is replaced by the control at the edge.
    made->Target = edge;
    ASSERT_TRUE(manager->TryCreateHint(made, window.get(), edge, true));
    THintPopover *hint = manager->Caches().first().HintPopoverForm;
    ASSERT_TRUE(hint->isVisible());
    const QRect windowOnScreen(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect edgeOnScreen(edge->mapToGlobal(QPoint(0, 0)), edge->size());
    // Both sides can only lie inside the window if the hint is narrower than it, so this is
    // checked before the edges are.
    ASSERT_LT(hint->width(), windowOnScreen.width());
    EXPECT_LE(hint->geometry().right(), windowOnScreen.right());
    EXPECT_GE(hint->geometry().left(), windowOnScreen.left());
    EXPECT_LT(hint->geometry().bottom(), edgeOnScreen.top()) << "still above the control";
    ASSERT_TRUE(hint->Arrow()->isVisible());
    // The arrow stays centred on the control while the hint slides left. One pixel of tolerance
    // covers the rounding of the two centres.
    EXPECT_NEAR(hint->Arrow()->geometry().center().x(), edgeOnScreen.center().x(), 1);
}

} // namespace
