// Focus mode: a docked form alone and frameless over its monitor, and back
// between its former neighbours; a form alone in its window; a request
// while one is pending; the window it came from gone meanwhile.
#include "DockTabHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyleHints>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Checks the switch of a docked form into a window covering its monitor and back, using a fixture
// that docks three forms as tabs of one workspace host. A test presses F11 or calls
// FocusModeExecute, then runs settle(), because the switch is made later from the event loop and
// not inside the key press. What follows compares windows, flags and tab captions with the state
// before. The forms are told apart by caption, so the order of the tabs shows where a form came
// back.
class FocusDesigner : public TDockableBaseForm
{
public:
    explicit FocusDesigner(const QString &caption)
    {
        setWindowTitle(caption);
        auto *layout = new QVBoxLayout(this);
        auto *bar = new QToolBar(this);
        layout->addWidget(bar);
        layout->addStretch();
        SetToolBar(bar);
    }
};

class FocusMode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = TBaseForm::Create<TDockTabHostForm>(nullptr, TWindowKind::Workspace);
        host->setGeometry(100, 100, 500, 300);
        for (const char *caption : {"Left", "Middle", "Right"}) {
            designers << TBaseForm::Create<FocusDesigner>(QString::fromLatin1(caption));
            host->DockForm(designers.last());
        }
        // "Middle" is the active tab at the start, so its being active again after focus mode can
        // be checked.
        host->DockTabStrip()->SetActiveTab(1);
        host->show();
    }
    void TearDown() override
    {
        // Windows already waiting for deletion go first, so that the list taken next does not hold
        // them.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The loop walks a copy, since freeing a window can change the live list.
        const QList<TWindowBaseForm *> windows = WindowCycleList();
        for (TWindowBaseForm *window : windows)
            window->Free();
        QApplication::processEvents();
    }

    static void pressF11(QWidget *form)
    {
        // The event keeps the default timestamp of zero. Two such presses with settle() between
        // them still enter and leave, so tests using this helper do not depend on the key
        // interval.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
        QApplication::sendEvent(form, &key);
    }
    static void pressF11At(QWidget *form, quint64 time)
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
        key.setTimestamp(time);
        QApplication::sendEvent(form, &key);
    }
    static void settle()
    {
        // One handled event may post another, so a single pass could stop before the switch is
        // complete.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    QStringList captions() const
    {
        QStringList texts;
        for (int i = 0; i < host->DockTabStrip()->TabCount(); ++i)
            texts << host->DockTabStrip()->tabText(i);
        return texts;
    }

    TDockTabHostForm *host = nullptr;
    QList<FocusDesigner *> designers;
};

TEST_F(FocusMode, AFormSharingItsHostCoversTheMonitorAndComesBackBetweenItsNeighbours)
{
    FocusDesigner *middle = designers.at(1);
    pressF11(middle);
    pressF11(middle); // arrives while the first is pending: ignored
    settle();
    ASSERT_TRUE(middle->IsFocusMode());
    QWidget *focusWindow = middle->window();
    EXPECT_NE(focusWindow, host);
    EXPECT_TRUE(focusWindow->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The whole screen geometry is expected, not the smaller area that a task bar leaves free.
    EXPECT_EQ(focusWindow->geometry(), focusWindow->screen()->geometry());
    EXPECT_EQ(captions(), (QStringList{"Left", "Right"}));
    // The form remembers the tab strip it left, which is how it can find its way back.
    EXPECT_EQ(middle->GetOriginalSmartTabControlBeforeFocus(), host->DockTabStrip());
    EXPECT_TRUE(middle->BtFocusMode()->toolTip().startsWith(QStringLiteral("Exit Focus Mode")));

    pressF11(middle);
    settle();
    EXPECT_FALSE(middle->IsFocusMode());
    EXPECT_EQ(middle->window(), host);
    EXPECT_EQ(captions(), (QStringList{"Left", "Middle", "Right"}));
    EXPECT_EQ(host->DockTabStrip()->ActiveTab(), 1);
    EXPECT_EQ(middle->OwnerWinControl(), host->PanelDockHost());
    EXPECT_TRUE(middle->BtFocusMode()->toolTip().startsWith(QStringLiteral("Enter Focus Mode")));
    // Pending deletions are carried out first, or a focus window still waiting for its own would
    // be counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowCycleList().size(), 1); // the focus window went
}

TEST_F(FocusMode, WithTheLeftNeighbourGoneTheTabReturnsBeforeTheRightOne)
{
    FocusDesigner *middle = designers.at(1);
    middle->FocusModeExecute();
    settle();
    // "Left" goes while "Middle" is away, leaving "Right" at index 0. Going back to the old index
    // 1 would give "Right", "Middle"; the expected order shows that the remaining neighbour
    // decides the place.
    host->DockTabStrip()->DeleteTab(0);
    designers.at(0)->Free();
    middle->FocusModeExecute();
    settle();
    EXPECT_EQ(captions(), (QStringList{"Middle", "Right"}));
}

TEST_F(FocusMode, AFormAloneInItsWindowMakesThatWindowCoverTheMonitorAndRestoresIt)
{
    // Float "Right" into a tear-off window of its own first.
    FocusDesigner *right = designers.at(2);
    // The tab is taken out before the form floats, so the host no longer shows it when the form
    // gets its own window.
    host->DockTabStrip()->DeleteTab(2);
    const QPoint corner(300, 200);
    right->WMFloatForm(nullptr, &corner);
    QWidget *tearOff = right->window();
    const QRect before = tearOff->geometry();

    pressF11(right);
    settle();
    ASSERT_TRUE(right->IsFocusMode());
    // No second window is made here: the tear-off window itself loses its frame and later gets it
    // back with its old geometry.
    EXPECT_EQ(right->window(), tearOff);
    EXPECT_TRUE(tearOff->windowFlags().testFlag(Qt::FramelessWindowHint));

    pressF11(right);
    settle();
    EXPECT_EQ(right->window(), tearOff);
    EXPECT_FALSE(tearOff->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(tearOff->geometry(), before);
}

TEST_F(FocusMode, WithTheHostGoneTheFormStaysInANormalSizeableWindow)
{
    FocusDesigner *middle = designers.at(1);
    middle->FocusModeExecute();
    settle();
    QWidget *focusWindow = middle->window();
    // The host goes while the form is away, so there is no tab strip to return to. Leaving focus
    // mode then keeps the same window and gives it back its frame.
    host->Free();
    settle();
    middle->FocusModeExecute();
    settle();
    EXPECT_FALSE(middle->IsFocusMode());
    EXPECT_EQ(middle->window(), focusWindow);
    EXPECT_TRUE(focusWindow->isVisible());
    EXPECT_FALSE(focusWindow->windowFlags().testFlag(Qt::FramelessWindowHint));
}

// The window system stamps each press with its time. A second press close
// behind the first belongs to it, even when the change has been made in
// between (the second press then reaches the new focus window); one that
// comes later leaves focus mode.
TEST_F(FocusMode, ASecondF11WithinTheKeyIntervalIsIgnoredALaterOneLeaves)
{
    // The gaps are built from the platform's own interval, so the limits tested move with that
    // setting.
    const quint64 interval = quint64(QGuiApplication::styleHints()->keyboardInputInterval());
    const struct {
        const char *when;
        quint64 gap;
        bool inFocusMode;
    } cases[] = {
        {"right behind the first", 30, true},
        {"just inside the interval", interval - 1, true},
        {"after the interval", interval + 100, false},
    };
    // One clock runs through all cases. With an interval of 400 the first case enters at 1000, has
    // its press at 1030 ignored, leaves at 1530 and starts the next case at 2030.
    quint64 time = 1000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        FocusDesigner *middle = designers.at(1);
        ASSERT_FALSE(middle->IsFocusMode());
        pressF11At(middle, time);
        settle();
        ASSERT_TRUE(middle->IsFocusMode());
        time += c.gap;
        pressF11At(middle, time);
        settle();
        EXPECT_EQ(middle->IsFocusMode(), c.inFocusMode);
        EXPECT_EQ(middle->window() == host, !c.inFocusMode);
        // Where the second press was ignored, a later one has to bring the form back, since the
        // next case starts from the docked state.
        if (middle->IsFocusMode()) {
            time += interval + 100;
            pressF11At(middle, time);
            settle();
        }
        ASSERT_FALSE(middle->IsFocusMode());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Moves the clock past the interval, so the next entering press is not taken for a repeat
        // of the last one.
        time += interval + 100;
    }
}

TEST_F(FocusMode, F11InATearOffWindowOwnKeysDoesNothing)
{
    FocusDesigner *right = designers.at(2);
    host->DockTabStrip()->DeleteTab(2);
    right->WMFloatForm(nullptr, nullptr);
    // The key goes to the tear-off window and not to the form inside it; the same key sent to the
    // form would start focus mode.
    pressF11(right->window());
    settle();
    EXPECT_FALSE(right->IsFocusMode());
}

} // namespace
