// The designer frame without a core library: the preview-options question,
// deleting stages, and work queued for a window that has closed.
#include "AggregationPipelineDesignFrame.h"
#include "BaseForm.h"
#include "CCZelmora.h"
#include "Localization.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Runs the designer frame with no core behind it and answers its questions through callbacks
// instead of dialogs. SetUp puts a null core and the fixture's own thread center into the globals
// before the form and frame are made; TearDown restores them once the form is gone and the workers
// have ended. The form owns the frame, so deleting the form ends both, and the QPointers turn null
// with them. Notifications only queue their step, which runs in processEvents.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedCore = std::exchange(CoreFacade, nullptr);
        savedThreads = std::exchange(ThreadCenter, &threads);
        form = TBaseForm::Create<TBaseForm>(nullptr);
        frame = new TAggregationPipelineDesignFrame(form, form->FormID());
    }
    void TearDown() override
    {
        // A test may have deleted the form already; the pointer is null then and the delete does
        // nothing.
        delete form.data();
        // Events still queued are run now, while the null core and the fixture's thread center are
        // in place.
        QApplication::processEvents();
        threads.WaitThreadsTerminate();
        ThreadCenter = savedThreads;
        CoreFacade = savedCore;
    }

    TZelmoraThreadCenter threads;
    TZelmoraThreadCenter *savedThreads = nullptr;
    TCCZelmora *savedCore = nullptr;
    QPointer<TBaseForm> form;
    QPointer<TAggregationPipelineDesignFrame> frame;
};

} // namespace

TEST_F(FrameTest, ChangedSampleOptionsAskToApplyDiscardOrCancel)
{
    // goesOn is what ConfirmPreviewOptions must return. Yes applies the new values, No puts the
    // applied ones back and goes on, and Cancel keeps the edits in the boxes but holds the caller
    // up.
    const struct {
        int answer;
        bool goesOn;
        int modeShown;
        QString sizeShown;
    } cases[] = {
        {mrYes, true, 1, QStringLiteral("25")},
        {mrNo, true, 0, QStringLiteral("0")},
        {mrCancel, false, 1, QStringLiteral("25")},
    };
    for (const auto &c : cases) {
        frame->ObjectToControl(); // no service: the last applied options stay All and 0
        // The boxes are set back by hand because the round before may have left its edits in them.
        frame->SampleModeBox()->setCurrentIndex(0);
        frame->SampleSizeEdit()->setText(QStringLiteral("0"));
        EXPECT_TRUE(frame->ConfirmPreviewOptions()); // unchanged: no question
        int asked = 0;
        frame->AskApplyPreviewOptions = [&] {
            ++asked;
            return c.answer;
        };
        frame->SampleModeBox()->setCurrentIndex(1);
        frame->SampleSizeEdit()->setText(QStringLiteral("25"));
        EXPECT_EQ(frame->ConfirmPreviewOptions(), c.goesOn) << c.answer;
        EXPECT_EQ(asked, 1) << c.answer;
        EXPECT_EQ(frame->SampleModeBox()->currentIndex(), c.modeShown) << c.answer;
        EXPECT_EQ(frame->SampleSizeEdit()->text(), c.sizeShown) << c.answer;
        // Only Yes changes the applied options, so only this round has something to undo.
        if (c.answer == mrYes) {
            EXPECT_TRUE(frame->ConfirmPreviewOptions()); // applied: asked no more
            EXPECT_EQ(asked, 1);
            // Back to All and 0 for the next case.
            frame->AskApplyPreviewOptions = [] { return int(mrYes); };
            // The applied values are now 1 and 25, so going back counts as a change and asks
            // again; the callback answers Yes to have it applied.
            frame->SampleModeBox()->setCurrentIndex(0);
            frame->SampleSizeEdit()->setText(QStringLiteral("0"));
            frame->ConfirmPreviewOptions();
        }
    }
}

TEST_F(FrameTest, DeleteAsksOnlyWhileMoreThanOneStageIsLeft)
{
    QStringList questions;
    frame->AskDeleteStage = [&](const QString &message) {
        questions << message;
        return int(mrOk);
    };
    frame->StageInserted(0);
    // The only stage is neither asked about nor removed, so the count stays at 1.
    frame->DeleteStage(0);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(frame->StageStates().Count(), 1);

    frame->StageInserted(1);
    frame->DeleteStage(1);
    // The index passed is 1 and the message says Stage 2: the question counts from one.
    EXPECT_EQ(questions, QStringList{QStringLiteral("Are you sure to delete Stage 2?")});
    EXPECT_EQ(frame->StageStates().Count(), 1);

    // Declined: the stage stays.
    frame->StageInserted(1);
    frame->AskDeleteStage = [](const QString &) { return int(mrCancel); };
    frame->DeleteStage(0);
    EXPECT_EQ(frame->StageStates().Count(), 2);
}

TEST_F(FrameTest, WorkQueuedForAClosedWindowDoesNothing)
{
    // A notification queues its step; the window closes before it runs.
    frame->OnCMAggregationPipelineFormStageInserted(nullptr, QString(), nullptr, nullptr, nullptr);
    // The pointer argument carries a number here, 0, and not an address.
    frame->OnCMAggregationPipelineFormStageSelectionChanged(nullptr, QString(), nullptr,
                                                            reinterpret_cast<void *>(std::intptr_t(0)), nullptr);
    delete form.data();
    // Both steps are still queued when the form goes; this is where they would run against a
    // deleted frame.
    QApplication::processEvents();
    EXPECT_TRUE(frame.isNull());

    // While the window lives the same step does its work.
    form = TBaseForm::Create<TBaseForm>(nullptr);
    frame = new TAggregationPipelineDesignFrame(form, form->FormID());
    // The counterpart to the part above, which would also pass if the notification never queued
    // anything.
    frame->OnCMAggregationPipelineFormStageInserted(nullptr, QString(), nullptr, nullptr, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(frame->StageStates().Count(), 1);
}

// In the dark theme the stage area behind its titles is dark, so that the
// light titles stay readable; in the light theme it is near white.
TEST_F(FrameTest, ThemeColoursTheStageAreaBehindItsTitles)
{
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    const struct {
        TZelmoraTheme theme;
        QRgb background;
    } cases[] = {{themeDark, qRgb(0x30, 0x30, 0x30)}, {themeWindows, qRgb(0xF9, 0xF9, 0xF9)}};
    for (const auto &c : cases) {
        ZelmoraOptions.ZelmoraTheme = c.theme;
        frame->ApplyTheme();
        for (const QString &title : {Localization::rsAPInputPreview, Localization::rsAPOutputPreview,
                                     Localization::rsAPOperator + QLatin1Char(':'), Localization::rsAPSource}) {
            // Labels are looked up by their text anywhere below the frame; if several share it,
            // the last one found is used.
            QLabel *label = nullptr;
            for (QLabel *candidate : frame->findChildren<QLabel *>())
                if (candidate->text() == title)
                    label = candidate;
            ASSERT_NE(label, nullptr) << title.toStdString();
            // The label's parent is grabbed, since the colour behind the title is painted there;
            // pixel 1, 1 lies near its corner, away from the text.
            const QImage behind = label->parentWidget()->grab().toImage();
            ASSERT_FALSE(behind.isNull());
            EXPECT_EQ(behind.pixel(1, 1), c.background) << title.toStdString() << " theme " << int(c.theme);
        }
    }
    ZelmoraOptions.ZelmoraTheme = saved;
}
