// Work queued behind the first window's first paint: it runs once that
// window has painted, or at once when there is nothing to wait for, and
// never from inside the call that queues it.
#include "AfterFirstPaint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// Counts the paints of the widgets in one window.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *window) : window(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && window &&
            static_cast<QWidget *>(watched)->window() == window)
            ++paints;
        return false;
    }

private:
    QPointer<QWidget> window;
};

bool runLoopUntil(const std::function<bool()> &done, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The window as the program's first one is: a main window whose central
// widget covers it, shown just before the work is queued.
std::unique_ptr<QMainWindow> coveredWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->setCentralWidget(new QLabel(QStringLiteral("start")));
    window->resize(300, 200);
    return window;
}

struct Case {
    const char *name;
    // Makes the window (or none) and leaves it in the state under test.
    std::function<std::unique_ptr<QMainWindow>()> window;
    // What happens between queueing and the loop.
    std::function<void(std::unique_ptr<QMainWindow> &)> meanwhile;
    // The window has painted by the time the work runs.
    bool paintsFirst;
};

void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

class AfterFirstPaintTest : public ::testing::TestWithParam<Case> {};

TEST_P(AfterFirstPaintTest, TheWorkRunsOnceFromTheLoopAtItsTime)
{
    const Case &c = GetParam();
    std::unique_ptr<QMainWindow> window = c.window();
    PaintCounter counter(window.get());
    int runs = 0;
    int paintsWhenRun = -1;
    RunAfterFirstPaint(window.get(), [&] {
        ++runs;
        paintsWhenRun = counter.paints;
    }, 100);
    EXPECT_EQ(runs, 0) << "ran inside the call";
    c.meanwhile(window);

    ASSERT_TRUE(runLoopUntil([&] { return runs > 0; })) << "never ran";
    if (c.paintsFirst)
        EXPECT_GT(paintsWhenRun, 0);
    // Neither a later paint nor the wait running out runs it again.
    if (window)
        window->update();
    QElapsedTimer timer;
    timer.start();
    runLoopUntil([&] { return timer.elapsed() > 300; });
    EXPECT_EQ(runs, 1);
}

const auto showNow = [] {
    std::unique_ptr<QMainWindow> window = coveredWindow();
    window->show();
    return window;
};
const auto nothing = [](std::unique_ptr<QMainWindow> &) {};

INSTANTIATE_TEST_SUITE_P(
    Windows, AfterFirstPaintTest,
    ::testing::Values(
        Case{"AShownWindowPaintsFirst", showNow, nothing, true},
        Case{"AWindowAlreadyOnTheScreenRunsItNext",
             [] {
                 std::unique_ptr<QMainWindow> window = showNow();
                 PaintCounter counter(window.get());
                 runLoopUntil([&] { return counter.paints > 0; });
                 return window;
             },
             nothing, false},
        Case{"NoWindowRunsItNext", [] { return std::unique_ptr<QMainWindow>(); }, nothing, false},
        Case{"AHiddenWindowRunsItNext", coveredWindow, nothing, false},
        Case{"AWindowFreedBeforeItPaintsRunsItThen", showNow,
             [](std::unique_ptr<QMainWindow> &window) { window.reset(); }, false},
        Case{"AWindowThatNeverPaintsRunsItWhenTheWaitIsOver",
             [] {
                 std::unique_ptr<QMainWindow> window = coveredWindow();
                 window->setAttribute(Qt::WA_DontShowOnScreen);
                 window->show();
                 return window;
             },
             nothing, false}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
