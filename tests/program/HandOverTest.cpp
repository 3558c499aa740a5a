// The hand-over within one process: a running copy (its hidden main form and
// its workspace window) and the sending side of a second copy.
#include "ChartsWorkspaceDesignForm.h"
#include "PlotforgeMainForm.h"
#include "ZelmoraProgram.h"

#include "../common/SilentLocalSocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <future>

namespace {

class RecordingMainForm : public TPlotforgeMainForm {
public:
    using TPlotforgeMainForm::TPlotforgeMainForm;
    void WMCopyData(const QByteArray &block) override { blocks << block; }
    QList<QByteArray> blocks;
};

template <class F> auto whileServing(F work)
{
    auto result = std::async(std::launch::async, work);
    QElapsedTimer timer;
    timer.start();
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return result.get();
}

class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        channel = QStringLiteral("zelmora-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        qputenv("ZELMORA_INSTANCE_CHANNEL", channel.toUtf8());
    }
    void TearDown() override { qunsetenv("ZELMORA_INSTANCE_CHANNEL"); }
    QString channel;
};

TEST_F(HandOverTest, RunningCopyCountsOnlyWithItsWorkspaceWindow)
{
    RecordingMainForm mainForm;
    ASSERT_TRUE(mainForm.IsListening());
    EXPECT_FALSE(whileServing([] { return HandOverToRunningInstance(false, {}); }));

    TChartsWorkspaceDesignForm *window = OpenWorkspaceStartupScreen(nullptr);
    EXPECT_TRUE(whileServing([] { return HandOverToRunningInstance(false, {}); }));
    EXPECT_TRUE(mainForm.blocks.isEmpty());

    // A caption that no longer ends with the product title does not count.
    window->setWindowTitle(QStringLiteral("Zelmora BI - something else"));
    EXPECT_FALSE(whileServing([] { return HandOverToRunningInstance(false, {}); }));
    window->close();
}

TEST_F(HandOverTest, ParametersReachTheRunningCopyWithEmptyOnesInPlace)
{
    RecordingMainForm mainForm;
    TChartsWorkspaceDesignForm *window = OpenWorkspaceStartupScreen(nullptr);
    const QStringList sent = {QStringLiteral("-opentable"), QString(), QStringLiteral("orders")};

    EXPECT_TRUE(whileServing([&] { return HandOverToRunningInstance(true, sent); }));
    ASSERT_EQ(mainForm.blocks.size(), 1);
    const QByteArray &block = mainForm.blocks.first();
    // -opentable, 0, 0, orders, 0, 0
    EXPECT_EQ(block.size(), 2 * (10 + 1 + 1 + 6 + 1 + 1));
    window->close();
}

// A running copy that holds its channel but does not answer (busy, or
// stopped): it counts as found, the parameters do not go, and the second
// copy learns that they did not, after a wait and not for ever.
TEST_F(HandOverTest, ARunningCopyThatDoesNotAnswerIsFoundButTakesNothing)
{
    SilentLocalSocket busy(channel);
    ASSERT_TRUE(busy.isListening());

    QElapsedTimer clock;
    clock.start();
    bool notAnswering = false;
    EXPECT_TRUE(HandOverToRunningInstance(true, {QStringLiteral("sales.zbi")}, &notAnswering));
    EXPECT_TRUE(notAnswering);
    EXPECT_GE(clock.elapsed(), HandOverWaitMs - 100) << "it waits for the busy copy";
    EXPECT_LT(clock.elapsed(), 2 * HandOverWaitMs);
    busy.close();

    // With nothing under the name, nothing is found and nothing is wrong.
    notAnswering = true;
    EXPECT_FALSE(HandOverToRunningInstance(true, {}, &notAnswering));
    EXPECT_FALSE(notAnswering);
}

TEST(WindowCaption, EndsWithTheProductTitleWithCase)
{
    QWidget window;
    struct Case {
        const char *caption;
        bool expected;
    } cases[] = {
        {"Zelmora BI", true}, {"sales.zbi - Zelmora BI", true}, {"sales.zbi - zelmora bi", false},
        {"BI", false},         {"", false},                      {"Zelmora BI (1)", false},
    };
    for (const Case &c : cases) {
        window.setWindowTitle(QString::fromUtf8(c.caption));
        EXPECT_EQ(WindowCaptionEndsWithAppTitle(&window), c.expected) << c.caption;
    }
    EXPECT_FALSE(WindowCaptionEndsWithAppTitle(nullptr));
}

} // namespace
