// The notification bar: its layout and height, styles and the loading
// animation, auto-hide, the creation helpers and the buffered bar.
#include "NotificationBar.h"

#include "ThemeColors.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Polls done until it holds or the time is up. Timers fire only while events are processed, so
// each round runs the event loop before it sleeps. The final call to done decides the result, so a
// condition met in the last round still counts.
bool waitUntil(const std::function<bool()> &done, int milliseconds = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return done();
}

// The window owns the bars created on it and deletes them with itself. It stays hidden unless a
// test shows it, which is why most tests ask isHidden, the widget's own flag, and not isVisible.
struct BarHost {
    QWidget window;
    BarHost() { window.resize(600, 200); }
};

} // namespace

// A wrapped message shows every word whole, even one wider than the bar
// (two host-key fingerprints to compare): it is broken where a line is
// full, and nothing of it is lost.
TEST(NotificationBar, AWrappedWordWiderThanTheBarIsBrokenNotCut)
{
    const QString old = QStringLiteral("SHA256:q0Zk3mFv9yTt8JqXh2cB7rW5sLp1uNdE4aGiKoYxMVw");
    const QString now = QStringLiteral("SHA256:Zr8TnB2vQy6LcW1pXs9mHk4dJf7aEgU3oRiNtYlCqPb");
    const QString message = QStringLiteral("The host key of the SSH server 127.0.0.1:2222 has changed: the known "
                                           "hosts hold ") + old + QStringLiteral(", the server shows ") + now +
                            QStringLiteral(".");
    for (const int width : {220, 320, 900}) {
        SCOPED_TRACE(width);
        BarHost host;
        host.window.resize(width, 200);
        auto *bar = new TNotificationBar(&host.window);
        // The height of 10 is a wrong one on purpose: the bar has to set its own.
        bar->resize(width, 10);
        bar->SetWordWrap(true);
        bar->SetMessage(message);
        QLabel *label = bar->MessageLabel();
        const QFontMetrics metrics(label->font());
        QString shown = label->text();
        // White space and the zero-width space U+200B are the places where a line may break, so
        // each piece is a run that cannot be split further and has to fit the label.
        for (const QString &piece : shown.split(QRegularExpression(QStringLiteral("[\\s\\x{200B}]+")), Qt::SkipEmptyParts))
            EXPECT_LE(metrics.horizontalAdvance(piece), label->width()) << piece.toStdString();
        // remove changes the string in place, so this follows the split. Without the break marks
        // the text must equal the message exactly.
        EXPECT_EQ(shown.remove(QChar(0x200B)), message);
        EXPECT_GE(bar->height(), label->height());
    }
}

TEST(NotificationBar, OneLineIs32HighAndAWrappedMessageGrowsTheBar)
{
    BarHost host;
    auto *bar = new TNotificationBar(&host.window);
    bar->resize(600, 10);
    bar->SetMessage(QStringLiteral("A short message."));
    EXPECT_EQ(bar->height(), 32);

    // Word wrap off: a long message stays on one line.
    const QString longText = QStringLiteral("A message that needs many lines at this width. ").repeated(12);
    bar->SetMessage(longText);
    EXPECT_EQ(bar->height(), 32);
    EXPECT_EQ(bar->MessageLabel()->toolTip(), longText);

    // Switching the wrap on lays the bar out again at once, without a new SetMessage.
    bar->SetWordWrap(true);
    const int label = bar->MessageLabel()->height();
    EXPECT_GT(label, QFontMetrics(bar->MessageLabel()->font()).height());
    // 8 pixels above the label and 8 below: a label 45 high makes a bar of 61. The icon stays
    // level with the first line.
    EXPECT_EQ(bar->height(), label + 16);
    EXPECT_EQ(bar->Icon()->y(), 8);
    EXPECT_EQ(bar->MessageLabel()->y(), 8);

    // Word wrap is still on here, yet an empty message falls back to the height of one line.
    bar->SetMessage(QString());
    EXPECT_EQ(bar->height(), 32);
}

TEST(NotificationBar, ButtonsStandRightAlignedInTheOrderTheyWereAdded)
{
    BarHost host;
    // The helper brings button 0, "Reload"; the one added below becomes button 1. Picture buttons
    // are counted separately, from 0.
    auto *bar = CreateNotificationBarWithButton(&host.window, [] {}, [] {});
    bar->resize(600, 32);
    bar->AddButton(QStringLiteral("A much longer caption than usual"), [] {});
    bar->AddPngSpeedButton(711, QStringLiteral("Hint"), [] {});
    ASSERT_TRUE(bar->Button(0) && bar->Button(1));
    EXPECT_EQ(bar->Button(0)->text(), QStringLiteral("Reload"));
    EXPECT_EQ(bar->Button(0)->width(), 75); // short caption
    // A long caption widens its button to the text plus 24 pixels.
    EXPECT_EQ(bar->Button(1)->width(),
              QFontMetrics(bar->Button(1)->font()).horizontalAdvance(bar->Button(1)->text()) + 24);
    EXPECT_LT(bar->Button(0)->x(), bar->Button(1)->x());
    EXPECT_LT(bar->Button(1)->x(), bar->PngSpeedButton(0)->x());
    EXPECT_LT(bar->PngSpeedButton(0)->x(), bar->DismissButton()->x());
    // The dismiss button ends 8 pixels before the bar's right edge, at 592 of 600.
    EXPECT_EQ(bar->DismissButton()->x() + bar->DismissButton()->width() + 8, 600);
    // Out of range is ignored.
    bar->SetButtonVisible(7, false);
    bar->SetButtonCaption(-1, QStringLiteral("x"));
    bar->SetButtonVisible(0, false);
    EXPECT_TRUE(bar->Button(0)->isHidden());
}

TEST(NotificationBar, EmptyURLHidesTheLinkAndTheLinkAppearsAtTheNextLayout)
{
    BarHost host;
    auto *bar = new TNotificationBar(&host.window);
    bar->SetURLCaption(QStringLiteral("Learn more"));
    EXPECT_TRUE(bar->LinkLabel()->isHidden());
    bar->SetURL(QStringLiteral("https://example.com/help"));
    // Setting the address alone does not show the link; that waits for UpdateLayout.
    EXPECT_TRUE(bar->LinkLabel()->isHidden());
    bar->UpdateLayout();
    EXPECT_FALSE(bar->LinkLabel()->isHidden());
    EXPECT_EQ(bar->LinkLabel()->toolTip(), QStringLiteral("https://example.com/help"));
}

TEST(NotificationBar, StylesColourTheBarAndLoadingAnimatesTwentyFrames)
{
    BarHost host;
    auto *bar = new TNotificationBar(&host.window);
    const struct {
        TNotificationBarStyle style;
        TColor bar;
    } cases[] = {{nbsError, 0xE5E0FF}, {nbsInfo, 0xFDEBD5}, {nbsReady, 0xD8FAD7}, {nbsUnknown, 0xE1FFFF}};
    for (const auto &c : cases) {
        bar->SetStyle(c.style);
        EXPECT_EQ(bar->Color(), c.bar) << c.style;
    }
    bar->SetStyle(nbsLoading);
    EXPECT_EQ(bar->LoadingFrame(), 2); // the first tick runs at once
    // The count already stands at 2, so it can reach 1 only by wrapping round.
    ASSERT_TRUE(waitUntil([bar] { return bar->LoadingFrame() == 1; })); // wrapped after 20
    const int frame = bar->LoadingFrame();
    bar->SetStyle(nbsLoading); // the same style does not restart
    // No events run between the two readings, so the timer cannot move the frame. A restart would
    // show 2, as after the first SetStyle.
    EXPECT_EQ(bar->LoadingFrame(), frame);
    bar->SetStyle(nbsReady);
    const int stopped = bar->LoadingFrame();
    // A timer still running would be overdue after this sleep and would tick in processEvents.
    QThread::msleep(100);
    QApplication::processEvents();
    EXPECT_EQ(bar->LoadingFrame(), stopped);
}

TEST(NotificationBar, AutoHideStopsItsTimerAndFreesTheBarAfterTheTick)
{
    BarHost host;
    // A child of a hidden window is never visible, so without this the check that the bar has
    // hidden itself would prove nothing.
    host.window.show();
    QPointer<TNotificationBar> bar = new TNotificationBar(&host.window);
    bar->show();
    int hidden = 0;
    bar->SetOnAutoHide([&hidden] { ++hidden; });
    bar->SetAutoHideInterval(20);
    bar->SetAutoHideEnabled(true);
    ASSERT_TRUE(waitUntil([&hidden] { return hidden > 0; }));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(bar->AutoHideEnabled());
    // Three intervals pass, enough for a repeating timer to tick again.
    QThread::msleep(60);
    QApplication::processEvents();
    EXPECT_EQ(hidden, 1) << "one tick only";

    bar->SetAutoHideAndFree(true);
    bar->AutoHideTick();
    EXPECT_FALSE(bar.isNull()) << "not freed inside the tick";
    // processEvents leaves deferred deletions waiting here, so they are delivered explicitly. The
    // QPointer then turns null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bar.isNull());
}

TEST(NotificationBar, BufferedBarShowsTheNewStateOnlyAfterItsIntervalAndCanEndBuffer)
{
    BarHost host;
    // The new state needs both the elapsed interval and the permission to end; the cases bring
    // them in either order.
    struct Case {
        const char *name;
        bool allowBeforeTick;
    };
    for (const Case c : {Case{"allowed before the tick", true}, Case{"allowed after the tick", false}}) {
        auto *bar = new TBufferNotificationBar(&host.window);
        int ended = 0;
        bar->SetOnBufferEnded([&ended] { ++ended; });
        // Written before buffering is enabled, so this state is shown at once and is the one held
        // later.
        bar->SetStyle(nbsLoading);
        bar->SetMessage(QStringLiteral("Loading..."));
        bar->SetBufferInterval(150);
        bar->SetBufferEnabled(true);
        EXPECT_FALSE(bar->CanEndBuffer());

        bar->SetStyle(nbsReady);
        bar->SetMessage(QStringLiteral("Done"));
        // The getters report the state shown, not the one waiting.
        EXPECT_EQ(bar->Message(), QStringLiteral("Loading...")) << c.name;
        EXPECT_EQ(bar->GetStyle(), nbsLoading) << c.name;
        if (c.allowBeforeTick) {
            bar->SetCanEndBuffer(true);
            EXPECT_EQ(bar->Message(), QStringLiteral("Loading...")) << "held until the interval";
        }
        // BufferEnabled drops at the tick even when the permission is missing, so false does not
        // yet mean that the new state is shown.
        ASSERT_TRUE(waitUntil([bar] { return !bar->BufferEnabled(); })) << c.name;
        if (!c.allowBeforeTick) {
            EXPECT_EQ(bar->Message(), QStringLiteral("Loading...")) << "held until allowed";
            EXPECT_EQ(ended, 0);
            // With the interval over, the permission releases the waiting state within this call;
            // no events run before the checks.
            bar->SetCanEndBuffer(true);
        }
        EXPECT_EQ(bar->Message(), QStringLiteral("Done")) << c.name;
        EXPECT_EQ(bar->GetStyle(), nbsReady) << c.name;
        EXPECT_EQ(ended, 1) << c.name;
        // Outside buffering the writers act at once.
        bar->SetMessage(QStringLiteral("Now"));
        EXPECT_EQ(bar->Message(), QStringLiteral("Now"));
        // The host outlives the loop, while the bar's callback refers to this round's counter, so
        // the bar goes first.
        delete bar;
    }
}
