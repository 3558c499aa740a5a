// The fetching overlay of the viewer, and the find bar over the JSON view.
#include "DataEditFrameFixture.h"

#include "FetchingOverlay.h"
#include "OverlayPanel.h"
#include "SearchBar2Frame.h"
#include "ZelmoraComboBox.h"

#include <QCheckBox>
#include <QPushButton>

#include <atomic>

namespace {
// The two literals join into one script of two statements, kept apart by the semicolon that ends
// the first.
const char *Cities = "CREATE TABLE people(id INTEGER PRIMARY KEY, name TEXT, city TEXT);"
                     "INSERT INTO people VALUES (1, 'Ann', 'Oslo'), (2, 'Bob', 'Rome');";
} // namespace

TEST(FetchingOverlayText, TheElapsedTimeShowsWholeSecondsAndTenths)
{
    // Tenths are cut, not rounded: 3456 ms gives 3.4 and 99 ms still gives 0.0. Seconds run on
    // past a minute, so 61999 ms is 61.9s, and a negative time counts as zero.
    const std::pair<qint64, const char *> cases[] = {
        {0, "(0.0s)"}, {99, "(0.0s)"}, {3456, "(3.4s)"}, {12345, "(12.3s)"}, {61999, "(61.9s)"}, {-5, "(0.0s)"}};
    for (const auto &[ms, text] : cases)
        EXPECT_EQ(TFetchingOverlay::ElapsedText(ms), QLatin1String(text)) << ms;
}

TEST_F(DataEditFrameTest, TheOverlayCardFitsItsKindAndItsPictureLoops)
{
    frame->show();
    frame->ShowFetchingOverlay(otFetching, nullptr);
    TFetchingOverlay *overlay = frame->FetchingOverlay();
    ASSERT_TRUE(frame->IsShowingFetchingOverlay());
    EXPECT_EQ(overlay->Card()->size(), QSize(320, 100));
    EXPECT_EQ(overlay->Layer()->geometry(), frame->rect());
    EXPECT_EQ(overlay->laFetchingMsg->text(), QStringLiteral("Fetching"));
    // isVisibleTo asks whether the button would show together with its card, so the answer depends
    // on the kind of overlay and not on the window being on screen.
    EXPECT_TRUE(overlay->btFetchingStop->isVisibleTo(overlay->Card()));
    EXPECT_TRUE(overlay->laFetchedValue->isVisibleTo(overlay->Card()));
    frame->UpdateFetchingOverlayFetchedValue(QStringLiteral("1200"));
    EXPECT_EQ(overlay->laFetchedValue->text(), QStringLiteral("1200"));

    // The kind changes while the overlay is already up, and the checks go on through the pointer
    // taken earlier, so the frame has to reuse the same overlay object.
    frame->ShowFetchingOverlay(otAnalyzing, nullptr);
    EXPECT_EQ(overlay->Card()->size(), QSize(160, 54));
    EXPECT_EQ(overlay->laFetchingMsg->text(), QStringLiteral("Analyzing..."));
    EXPECT_FALSE(overlay->btFetchingStop->isVisibleTo(overlay->Card()));
    EXPECT_FALSE(overlay->laFetchedValue->isVisibleTo(overlay->Card()));

    frame->ShowFetchingOverlay(otStopping, nullptr);
    EXPECT_EQ(overlay->Card()->size(), QSize(160, 54)) << "stopping keeps the card's size";
    EXPECT_EQ(overlay->laFetchingMsg->text(), QStringLiteral("Stopping..."));
    EXPECT_FALSE(overlay->laFetchingTime->isVisibleTo(overlay->Card()));

    // Twenty frames, then the first again.
    const int first = overlay->AnimationFrame();
    // The picture is compared with the one it had before the loop, so the test doesn't depend on
    // which frame the earlier steps left showing.
    for (int i = 0; i < 20; ++i)
        overlay->Tick();
    EXPECT_EQ(overlay->AnimationFrame(), first);

    frame->HideFetchingOverlay();
    EXPECT_FALSE(frame->IsShowingFetchingOverlay());
}

TEST_F(DataEditFrameTest, ASlowFetchShowsTheCardAndStopAsksTheHostToStop)
{
    const std::string path = database(Cities);
    show(sqliteTable(path, "people"));
    frame->show();
    frame->FetchingOverlayDelay = 50;
    // The job reads this flag on its own thread while the click sets it on the test's thread,
    // hence the atomic.
    std::atomic<bool> stopAsked{false};
    frame->OnNavigatorStop = [&] { stopAsked = true; };
    std::optional<Outcome> done;
    // Stopping is cooperative: the job looks at the flag between sleeps of 10 ms. The limit of 200
    // rounds ends it after about two seconds even if nobody clicks.
    frame->QueryThreadForDataset(
        [&] {
            for (int i = 0; i < 200 && !stopAsked; ++i)
                QThread::msleep(10);
        },
        nullptr, [&](bool) { done = Outcome{true, false}; });
    QElapsedTimer timer;
    timer.start();
    // The card can only come up while events are processed, so the loop pumps them by hand. The 20
    // second limit turns a card that doesn't appear into a failure of the next assertion instead
    // of a hang.
    while (!frame->IsShowingFetchingOverlay() && timer.elapsed() < 20000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_TRUE(frame->IsShowingFetchingOverlay());
    EXPECT_EQ(frame->FetchingOverlay()->laFetchingMsg->text(), QStringLiteral("Fetching"));
    // click() runs its handlers before it returns, so the flag and the new text can be checked at
    // once. No events are processed in between, so the end of the job can't have hidden the card
    // yet.
    frame->FetchingOverlay()->btFetchingStop->click();
    EXPECT_TRUE(stopAsked);
    EXPECT_EQ(frame->FetchingOverlay()->laFetchingMsg->text(), QStringLiteral("Stopping..."));
    waitFor(done);
    ASSERT_TRUE(done.has_value());
    EXPECT_FALSE(frame->IsShowingFetchingOverlay());
}

TEST_F(DataEditFrameTest, TheGridsPaintNothingWhileJobsMayReplaceTheirRows)
{
    const std::string path = database(Cities);
    show(sqliteTable(path, "people"));
    frame->show();
    // Two jobs overlap; the grids paint again only when the last has ended.
    std::atomic<bool> releaseFirst{false}, releaseSecond{false};
    std::optional<Outcome> first, second;
    frame->QueryThreadForDataset(
        [&] {
            while (!releaseFirst)
                QThread::msleep(5);
        },
        nullptr, [&](bool) { first = Outcome{true, false}; });
    frame->QueryThreadForDataset(
        [&] {
            while (!releaseSecond)
                QThread::msleep(5);
        },
        nullptr, [&](bool) { second = Outcome{true, false}; });
    // No events have been processed since the two calls, so the freeze must already be in place
    // when QueryThreadForDataset returns.
    EXPECT_FALSE(frame->NGrid->updatesEnabled());
    EXPECT_FALSE(frame->NavigationGrid->updatesEnabled());
    releaseFirst = true;
    waitFor(first);
    ASSERT_TRUE(first.has_value());
    // A plain on/off flag would fail here, because the end of the first job would switch painting
    // back on under the second.
    EXPECT_FALSE(frame->NGrid->updatesEnabled()) << "the second job still runs";
    releaseSecond = true;
    waitFor(second);
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(frame->NGrid->updatesEnabled());
    EXPECT_TRUE(frame->NavigationGrid->updatesEnabled());
    EXPECT_FALSE(frame->DatasetViewsFrozen());
}

TEST_F(DataEditFrameTest, TheJsonViewFindsInsideItsText)
{
    const std::string path = database(Cities);
    show(sqliteTable(path, "people"));
    frame->show();
    frame->SetViewMode(vmJson);
    ASSERT_EQ(frame->ViewMode(), vmJson);
    frame->ShowFind();
    TSearchBar2Frame *bar = frame->SearchBarFrame();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->ckReplace->isVisibleTo(bar)) << "the JSON text is not replaced here";
    TEEMemo *memo = frame->JsonViewMemo();
    const QByteArray text(memo->GetTextPointer());
    // The offset is counted in bytes of the memo's own text, the same unit in which the selection
    // start is compared below.
    const qsizetype at = text.indexOf("\"name\"");
    ASSERT_GE(at, 0) << text.constData();
    bar->cbFind->setEditText(QStringLiteral("\"name\""));
    frame->FindNext();
    EXPECT_TRUE(bar->laWarning->text().isEmpty());
    EXPECT_EQ(memo->GetSelectionStart(0), at);
    // The quotes belong to the phrase: four letters and two quotes make six.
    EXPECT_EQ(memo->GetSelectionLength(0), 6);

    bar->cbFind->setEditText(QStringLiteral("no such words"));
    frame->FindNext();
    // The warning was empty after the successful search, so this text comes from the failed one.
    EXPECT_EQ(bar->laWarning->text(), QStringLiteral("Phrase not found"));
}
