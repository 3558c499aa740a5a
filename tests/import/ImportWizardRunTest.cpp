// The wizard's own run of an import (standalone): the progress bar and
// caption, progress messages cut and shown once, a run to its end, pausing,
// a declined stop of a paused run, and a confirmed stop. Also the reading of
// every row of a large file for its field types, which shows how far it has
// come and can be stopped.
#include "ImportWizardTestSupport.h"

#include "ImportWizardFrame.h"
#include "BaseForm.h"
#include "DialogServices.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <thread>

namespace {

using namespace importtest;
using namespace importwizardtest;

struct BarCase {
    quint64 done, total;
    int position;
    const char *caption;
};

class ProgressBarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(ProgressBarTest, BarAndCaptionFollowTheWorkDone)
{
    const BarCase &c = GetParam();
    EXPECT_EQ(TImportWizardFrame::ProgressBarPosition(c.done, c.total), c.position);
    EXPECT_EQ(TImportWizardFrame::ProgressCaptionOf(c.done, c.total), QString::fromLatin1(c.caption));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressBarTest,
                         ::testing::Values(BarCase{0, 0, 0, ""}, BarCase{7, 0, 0, ""}, BarCase{50, 200, 250, "25%"},
                                           BarCase{199, 200, 995, "99%"}, BarCase{200, 200, 1000, ""},
                                           BarCase{~0ull - 1, ~0ull, 999, "99%"}, BarCase{1ull << 63, ~0ull, 500, "50%"}));

// Whether a control was shown or hidden at some time: a run of a few
// hundred rows may start and end within one turn of the event loop, before
// a test looks at its buttons.
class VisibilityWatch : public QObject {
public:
    explicit VisibilityWatch(QWidget *control) { control->installEventFilter(this); }
    bool Shown = false;
    bool Hidden = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            Shown = true;
        else if (event->type() == QEvent::Hide)
            Hidden = true;
        return QObject::eventFilter(watched, event);
    }
};

class ImportWizardRunTest : public ImportWizardFrameTest {
protected:
    void SetUp() override
    {
        ImportWizardFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        table = "run_" + std::to_string(getpid());
        savedModalHook = SetModalDialogHook([this](QDialog &dialog) {
            for (QLabel *label : dialog.findChildren<QLabel *>())
                if (!label->text().isEmpty())
                    questions << label->text();
            return stopAnswer;
        });
    }
    void TearDown() override
    {
        if (frame && frame->FThreadActive) {
            facade.stopFlow(frame->FCSFlowController);
            serveEventsUntil([this] { return !frame->FThreadActive; }, 20000);
        }
        SetModalDialogHook(savedModalHook);
        ImportWizardFrameTest::TearDown();
    }
    void prepare(int rows)
    {
        QByteArray bytes = "id,name\n";
        for (int i = 1; i <= rows; ++i)
            bytes += QByteArray::number(i) + ",name " + QByteArray::number(i) + "\n";
        addSource(writeSource(QString::fromStdString(table) + ".csv", bytes));
        attach(false);
        ASSERT_TRUE(prepareAll()) << popupText();
        frame->ShowStepAndLoad(isProgress);
        ASSERT_TRUE(frame->btStart->isEnabled());
    }
    // Starts the run and waits until it runs, or has already ended.
    void start()
    {
        frame->btStart->click();
        ASSERT_TRUE(serveEventsUntil(
            [this] { return frame->FThreadActive || !frame->laProgressResult->text().isEmpty(); }, 20000));
    }
    quint64 rowsDone() { return progressValue(ProgressProp::ProcessedRecords); }
    bool waitForWork(quint64 rows)
    {
        return serveEventsUntil([&] { return rowsDone() >= rows; }, 20000);
    }
    quint64 settledWork()
    {
        quint64 before = rowsDone();
        for (int i = 0; i < 60; ++i) {
            serveEventsUntil([] { return false; }, 50);
            if (rowsDone() == before)
                return before;
            before = rowsDone();
        }
        return before;
    }
    bool waitForEnd() { return serveEventsUntil([this] { return !frame->FThreadActive; }, 60000); }

    // A file large enough that reading its every row for the field types
    // takes a while, and the data-mapping page entered by Next while that
    // reading goes on, its reach in the caption and Stop offered.
    void enterFieldsOfALargeFile()
    {
        constexpr int Rows = 3000000;
        QByteArray bytes = "id,amount\n";
        bytes.reserve(Rows * 20);
        for (int i = 1; i <= Rows; ++i)
            bytes += QByteArray::number(i) + ',' + QByteArray::number(i % 1000) + ".25\n";
        addSource(writeSource(QString::fromStdString(table) + ".csv", bytes));
        attach();
        QTest::mouseClick(frame->btNext, Qt::LeftButton);
        const QRegularExpression reach(QStringLiteral("^\\d{1,2}% - Import Wizard$"));
        ASSERT_TRUE(serveEventsUntil(
            [&] { return reach.match(host->windowTitle()).hasMatch() && frame->btStop->isVisible(); }, 20000))
            << host->windowTitle().toStdString();
        EXPECT_EQ(frame->CurrentStep(), isDataMapping);
        EXPECT_TRUE(frame->btStop->isEnabled());
        EXPECT_FALSE(frame->btCancelClose->isVisible()) << "Stop stands where Cancel stood";
    }
    int fieldRows() { return frame->ngFieldMapping2->rowCount(); }

    std::string table;
    ModalDialogHook savedModalHook;
    QStringList questions;
    int stopAnswer = mrOk;
};

TEST_F(ImportWizardRunTest, ARunGoesToItsEndAndOffersRestartAndClose)
{
    prepare(500);
    const VisibilityWatch stop(frame->btStop), begin(frame->btStart);
    start();
    EXPECT_TRUE(stop.Shown) << "Stop is offered while the run goes";
    EXPECT_TRUE(begin.Hidden) << "Start is not";
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(countOf(table), 500);
    EXPECT_EQ(frame->laProgressResult->text(), QStringLiteral("Data Imported Successfully."));
    EXPECT_EQ(frame->ProgressBarImport->value(), 1000);
    EXPECT_EQ(frame->edProgress[ProgressProp::Added]->text().remove(QRegularExpression("\\D")), QStringLiteral("500"));
    EXPECT_TRUE(frame->btRestart->isVisible());
    EXPECT_FALSE(frame->btStop->isVisible());
    EXPECT_EQ(frame->btCancelClose->text(), QStringLiteral("Close"));
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Import Wizard")) << "no percentage once done";
}

TEST_F(ImportWizardRunTest, ADeclinedStopOfAPausedRunStaysPausedAndResumeCompletesIt)
{
    constexpr int Rows = 200000;
    prepare(Rows);
    start();
    ASSERT_TRUE(waitForWork(1000));
    frame->btPause->click();
    EXPECT_TRUE(frame->FPaused);
    EXPECT_TRUE(frame->btResume->isVisible());
    const quint64 paused = settledWork();
    EXPECT_LT(paused, quint64(Rows));

    stopAnswer = mrCancel;
    frame->btStop->click();
    EXPECT_TRUE(questions.contains(QStringLiteral("Are you sure you want to stop?"))) << questions.join('|').toStdString();
    EXPECT_TRUE(frame->FPaused);
    EXPECT_TRUE(frame->FThreadActive);
    EXPECT_EQ(settledWork(), paused) << "the counters stand still";
    EXPECT_TRUE(frame->btResume->isVisible());

    frame->btResume->click();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(countOf(table), Rows);
    EXPECT_EQ(frame->laProgressResult->text(), QStringLiteral("Data Imported Successfully."));
}

TEST_F(ImportWizardRunTest, AConfirmedStopLeavesTheRowsSoFar)
{
    constexpr int Rows = 200000;
    prepare(Rows);
    start();
    ASSERT_TRUE(waitForWork(1000));
    frame->btStop->click();
    EXPECT_TRUE(questions.contains(QStringLiteral("Are you sure you want to stop?")));
    ASSERT_TRUE(waitForEnd());
    const long long kept = countOf(table);
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, Rows);
    EXPECT_EQ(quint64(kept), progressValue(ProgressProp::Added)) << "the table holds every row counted";
    EXPECT_TRUE(frame->btRestart->isVisible());
}

TEST_F(ImportWizardRunTest, ALongProgressMessageIsCutAndShownOnce)
{
    prepare(1);
    const QString message(5000, QLatin1Char('m'));
    {
        TCMAccessBracket bracket(*frame->FCMProgressInfo, TCMAccessBracket::ReadWrite);
        frame->FCMProgressInfo->insertString(ProgressProp::Messages, message, -1);
    }
    frame->RefreshProgress();
    frame->RefreshProgress();
    EXPECT_EQ(frame->meProgressMsg->toPlainText(), message.left(4096));
}

TEST_F(ImportWizardRunTest, PauseResumeAndStopWithoutARunDoNothing)
{
    prepare(1);
    frame->ImportResume();
    frame->ImportStop();
    EXPECT_TRUE(questions.isEmpty()) << "no question without a run";
    EXPECT_FALSE(frame->FPaused);
    frame->ImportPause();
    EXPECT_FALSE(frame->FPaused);
    EXPECT_FALSE(frame->btResume->isVisible());
}

TEST_F(ImportWizardRunTest, AStoppedReadingOfEveryRowLeavesThePageAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(enterFieldsOfALargeFile());
    QTest::mouseClick(frame->btStop, Qt::LeftButton);
    EXPECT_TRUE(questions.contains(QStringLiteral("Are you sure you want to stop?"))) << questions.join('|').toStdString();
    // Far sooner than the reading of the whole file.
    ASSERT_TRUE(serveEventsUntil([this] { return !frame->IsBusy(); }, 2000));
    EXPECT_EQ(frame->CurrentStep(), isDataMapping);
    EXPECT_EQ(fieldRows(), 0) << "no field was typed from part of the rows";
    ASSERT_EQ(mappings().size(), 1u);
    EXPECT_TRUE(fieldsOf(mappings()[0]).empty());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Import Wizard"));
    EXPECT_FALSE(frame->btStop->isVisible());
    EXPECT_TRUE(frame->btCancelClose->isVisible());
    EXPECT_TRUE(frame->btCancelClose->isEnabled());
}

TEST_F(ImportWizardRunTest, ADeclinedStopLetsTheReadingOfEveryRowTypeTheFields)
{
    stopAnswer = mrCancel;
    ASSERT_NO_FATAL_FAILURE(enterFieldsOfALargeFile());
    QTest::mouseClick(frame->btStop, Qt::LeftButton);
    EXPECT_TRUE(questions.contains(QStringLiteral("Are you sure you want to stop?")));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(frame->CurrentStep(), isDataMapping);
    ASSERT_EQ(fieldRows(), 2);
    constexpr int Type = 3;
    EXPECT_EQ(frame->ngFieldMapping2->item(1, Type)->text(), QStringLiteral("REAL"));
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Import Wizard"));
    EXPECT_FALSE(frame->btStop->isVisible());

    // The fields stay as they are when the page is entered again, and the
    // rows are not read again for them.
    QTest::mouseClick(frame->btPrev, Qt::LeftButton);
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(frame->CurrentStep(), isFile);
    const VisibilityWatch stop(frame->btStop);
    QTest::mouseClick(frame->btNext, Qt::LeftButton);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(frame->CurrentStep(), isDataMapping);
    EXPECT_EQ(fieldRows(), 2);
    EXPECT_FALSE(stop.Shown);
}

} // namespace
