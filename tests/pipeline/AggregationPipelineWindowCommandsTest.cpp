// The pipeline window's main-menu commands over the stand-in: Run reads
// every document whatever the preview sample, Export writes the rows the
// selected stage shows, New opens an empty pipeline on the same collection,
// zoom acts on the Script Preview only, Find and Replace work in the active
// script, Explain shows the server's plan and honours Stop, the "modified on
// server" bar offers a reload, and the online documentation is the page of
// the server's system.
#include "AggregationPipelineDesignFrame.h"
#include "AggregationPipelineDesignMONGODB.h"
#include "AggregationPipelineScriptFile.h"
#include "AggregationPipelineStageDiagram.h"
#include "EEMemo.h"
#include "CONotificationCenter.h"
#include "DialogServices.h"
#include "EEAutoCompleteMemo.h"
#include "MessageDialog.h"
#include "NotificationBar.h"
#include "PDFHelp.h"
#include "SettingsStore.h"
#include "SnippetManagerFrame.h"
#include "PipelineWindowShowing.h"
#include "StandInDatabase.h"
#include "ZelmoraOptions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

using designertest::waitUntil;

// Two stages, so index 0 is the $match and index 1 the $project. With _id switched off the output
// has the single column customer. The row counts, stage counts and search texts in the tests rest
// on this script.
const char *const OpenOrders = "db.orders.aggregate([{$match: {status: 'open'}}, {$project: {customer: 1, _id: 0}}])";

// The fixture keeps track of the windows a test opens, so that they are destroyed before the core
// stops, even when an assertion ends the test early.
class AggregationPipelineWindowCommandsTest : public standin::ShopDatabaseTest {
protected:
    void SetUp() override
    {
        ShopDatabaseTest::SetUp();
        // A fatal failure in the base class only returns from its own SetUp, so it has to be
        // looked for here before going on.
        if (HasFatalFailure())
            return;
        // The question about importing stages is answered with 0 by this function, so an import in
        // a test does not wait for a user.
        TAggregationPipelineMONGODBForm::AskImportStages() = [](int) { return 0; };
    }
    // The order matters: the windows go first, then the events they left behind are handled, and
    // only then is the core stopped, since the windows hold handles into it.
    void TearDown() override
    {
        // A window the test has already destroyed reads as null here, and deleting null does
        // nothing.
        for (const QPointer<TAggregationPipelineMONGODBForm> &open : windows)
            delete open.data();
        QApplication::processEvents();
        stopCore();
    }

    // Opens a window on the test database and, given a script, imports it through a file as a user
    // would. A null script leaves the pipeline empty and unmodified. Failures are reported with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    TAggregationPipelineMONGODBForm *openWindow(const char *script = OpenOrders)
    {
        auto *made = TBaseForm::Create<TAggregationPipelineMONGODBForm>(nullptr);
        // Registered before it is shown, so that TearDown destroys it even if showing it fails.
        windows << made;
        EXPECT_TRUE(standin::showPipelineWindow(made, database));
        if (script) {
            // Each call writes to the same path and replaces what was there. That does no harm to
            // a second window in one test, because the import follows at once.
            const QString path = documents.filePath(QStringLiteral("pipeline.js"));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(script);
            // Closing flushes the buffered bytes; without it the import could read a short or
            // empty file.
            file.close();
            made->ImportScriptFile(path);
        }
        return made;
    }
    // Waits until the frame has stopped processing and Run is enabled again. Both are asked
    // because Run is also disabled while an explain is under way. The result is false if the wait
    // gives up, so callers assert it.
    bool idle(TAggregationPipelineMONGODBForm *window)
    {
        return waitUntil([&] { return !window->PipelineDesignFrame()->IsProcessing() && window->acRun->isEnabled(); });
    }
    // A missing dataset gives -1, which keeps "no output at all" apart from an output of 0 rows.
    qint32 rows(void *dataset) { return dataset ? kor::obtainNumberOfRows(facade.FCCHandle, dataset) : -1; }

    // Guarded pointers, because some tests delete or close a window themselves before TearDown
    // walks the list.
    QList<QPointer<TAggregationPipelineMONGODBForm>> windows;
};

} // namespace

TEST_F(AggregationPipelineWindowCommandsTest, RunReadsEveryDocumentWhateverThePreviewSample)
{
    TAggregationPipelineMONGODBForm *window = openWindow();
    void *service = window->FCSFormHandle;
    // The sample is taken before the stages run: the first 2 orders are read, $match keeps the one
    // that is open, and the preview has 1 row.
    facade.aggregationPipelineFormSetSample(service, libkorInterface::AggregationPipelineSampleModeFirst, 2);
    window->PreviewExecute(false);
    ASSERT_TRUE(idle(window));
    EXPECT_EQ(rows(facade.aggregationPipelineFormGetOutputPreviewDataset(service)), 1) << "two sampled, one open";

    window->acRun->trigger();
    ASSERT_TRUE(idle(window));
    // The output dataset is asked for again after the run, not kept from the preview.
    EXPECT_EQ(rows(facade.aggregationPipelineFormGetOutputPreviewDataset(service)), 6) << "every open order";
    QString collection;
    // Starting at -1 makes a call that fills in nothing fail the check on the size below.
    qint32 mode = -1, size = -1;
    facade.aggregationPipelineFormObtainSource(service, collection, mode, size);
    EXPECT_EQ(mode, qint32(libkorInterface::AggregationPipelineSampleModeFirst)) << "the sample stays as chosen";
    EXPECT_EQ(size, 2);
}

// Whatever the lower pane showed (the guide of a pipeline just opened, a
// stage), a run leaves it showing the output the run read.
TEST_F(AggregationPipelineWindowCommandsTest, RunShowsTheOutputInPlaceOfTheGuide)
{
    TAggregationPipelineMONGODBForm *window = openWindow();
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    QWidget *guide = frame->findChild<QWidget *>(QStringLiteral("plTutorial"));
    ASSERT_NE(guide, nullptr);
    // Without this check the last expectation would also pass if the guide had never been shown.
    ASSERT_TRUE(guide->isVisible()) << "a pipeline just opened shows the guide";
    window->acRun->trigger();
    ASSERT_TRUE(idle(window));
    // -2 is the number of the Output node, which has no stage index of its own. The selection is
    // waited for because it may reach the frame after the run is over.
    EXPECT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == -2; }));
    EXPECT_FALSE(guide->isVisible());
}

// In a pane narrower than the diagram the diagram scrolls, so that its last
// nodes (Output, Options) can be reached without hiding another pane.
TEST_F(AggregationPipelineWindowCommandsTest, TheDiagramScrollsToItsLastNodesInANarrowPane)
{
    TAggregationPipelineMONGODBForm *window = openWindow();
    auto *diagram = window->findChild<TAggregationPipelineStageDiagram *>(QStringLiteral("plDiagramPanel"));
    auto *scroll = window->findChild<QScrollArea *>(QStringLiteral("sbDiagram"));
    ASSERT_NE(diagram, nullptr);
    ASSERT_NE(scroll, nullptr);
    // Both widths have to leave the viewport narrower than the diagram; the assertion below makes
    // sure of it, as otherwise there would be nothing to scroll.
    for (const int width : {360, 520}) {
        SCOPED_TRACE(width);
        window->resize(width, 600);
        QApplication::processEvents();
        ASSERT_LT(scroll->viewport()->width(), diagram->sizeHint().width());
        QScrollBar *bar = scroll->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(bar->maximum());
        // Lets the resulting move and layout take effect before positions are measured.
        QApplication::processEvents();
        // -2 is Output and -3 is Options. Both have to fit in the view at the same scroll
        // position, the far right end.
        for (const qint32 node : {-2, -3}) {
            // NodeRect is in the diagram's own coordinates, so its corner is mapped into the
            // viewport. The size stays the same because mapping to a parent only shifts.
            const QRect shown(diagram->mapTo(scroll->viewport(), diagram->NodeRect(node).topLeft()),
                              diagram->NodeRect(node).size());
            // The whole rectangle has to lie inside the viewport; a node cut off at the edge
            // fails.
            EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << node;
        }
    }
}

// The export takes its rows from the stage selected in the diagram, so the test selects one
// through the core and waits for the frame to follow before it writes the file.
TEST_F(AggregationPipelineWindowCommandsTest, ExportWritesTheRowsOfTheSelectedStage)
{
    TAggregationPipelineMONGODBForm *window = openWindow();
    window->PreviewExecute(false);
    ASSERT_TRUE(idle(window));
    // Index 1 is the $project stage, whose output has only the customer column.
    facade.aggregationPipelineFormSelectDiagramStageAtIndex(window->FCSFormHandle, 1);
    ASSERT_TRUE(waitUntil([&] { return window->PipelineDesignFrame()->CurrentSelectedStage() == 1; }));
    const QString path = documents.filePath(QStringLiteral("stage.csv"));
    QString error;
    ASSERT_TRUE(window->ExportOneResult(path, error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Seven lines that each end in a line feed split into eight pieces, the last one empty.
    ASSERT_EQ(lines.size(), 8); // heading, six customers, the end of the last line
    // Trimming removes a carriage return, so the check holds for either kind of line ending.
    EXPECT_EQ(lines.at(0).trimmed(), "customer");
    EXPECT_EQ(lines.at(1).trimmed(), "Ann");
}

// The new window is a second pipeline with its own handle: it takes over the collection but no
// stages, and the window it was opened from keeps its two.
TEST_F(AggregationPipelineWindowCommandsTest, NewOpensAnEmptyPipelineOnTheSameCollection)
{
    TAggregationPipelineMONGODBForm *window = openWindow();
    window->acNew->trigger();
    QPointer<TAggregationPipelineMONGODBForm> made = window->LastNewWindow();
    ASSERT_TRUE(made);
    // Handed to the fixture, which destroys it along with the windows the test opened itself.
    windows << made;
    // The pointer is tested first each time round, since the window could go away while events are
    // being handled.
    ASSERT_TRUE(waitUntil([&] { return made && made->FCSFormHandle && made->isEnabled(); }));
    // The collection can arrive later than the handle, so it is polled until it reads "orders".
    ASSERT_TRUE(waitUntil([&] {
        QString collection;
        qint32 mode = 0, size = 0;
        facade.aggregationPipelineFormObtainSource(made->FCSFormHandle, collection, mode, size);
        return collection == QStringLiteral("orders");
    }));
    EXPECT_EQ(facade.aggregationPipelineFormGetStagesCount(made->FCSFormHandle), 0);
    EXPECT_EQ(facade.aggregationPipelineFormGetStagesCount(window->FCSFormHandle), 2) << "the first is untouched";
}

// The same zoom commands are triggered on both tabs; the Script Preview's zoom may only change
// while its own tab is in front.
TEST_F(AggregationPipelineWindowCommandsTest, ZoomActsOnTheScriptPreviewOnly)
{
    TAggregationPipelineMONGODBForm *window = openWindow();
    TEEMemo *script = window->ScriptPreviewMemo();
    const int start = script->GetZoom();
    window->acZoomIn->trigger();
    EXPECT_EQ(script->GetZoom(), start) << "the Pipeline tab is active";
    // Tab 1 is the Script Preview. From here two steps in give start + 2, and one step out gives
    // start + 1.
    window->PageControl()->setCurrentIndex(1);
    window->acZoomIn->trigger();
    window->acZoomIn->trigger();
    EXPECT_EQ(script->GetZoom(), start + 2);
    window->acZoomOut->trigger();
    EXPECT_EQ(script->GetZoom(), start + 1);
    window->acZoomReset->trigger();
    // Reset goes to 0 itself, not back to the zoom the window started with.
    EXPECT_EQ(script->GetZoom(), 0);
}

// Find works on whichever script is active, here the Script Preview, and reports whether it found
// a match. Replacing has to leave a read-only script as it is, even when a match is selected.
TEST_F(AggregationPipelineWindowCommandsTest, FindSelectsInTheActiveScriptAndReplaceLeavesAReadOnlyOneAlone)
{
    TAggregationPipelineMONGODBForm *window = openWindow();
    window->PageControl()->setCurrentIndex(1);
    TEEMemo *script = window->ScriptPreviewMemo();
    // Find and Replace go to the active memo, so the later checks mean something only if that is
    // the Script Preview.
    ASSERT_EQ(window->ActiveScriptMemo(), script);
    window->acFind->trigger();
    auto *find = window->findChild<QLineEdit *>(QStringLiteral("edFind"));
    auto *replace = window->findChild<QLineEdit *>(QStringLiteral("edReplace"));
    ASSERT_TRUE(find && replace);
    EXPECT_TRUE(find->isVisible());
    // The script has this word in lower case, so a match shows that the search ignores case.
    find->setText(QStringLiteral("CUSTOMER"));
    ASSERT_TRUE(window->FindNextInScript());
    EXPECT_EQ(script->GetSelectedText(0), QByteArray("customer"));
    const QByteArray before = GetEEMemoText(script).toUtf8();
    window->acReplace->trigger();
    EXPECT_FALSE(replace->isVisible()) << "the Script Preview cannot be changed";
    replace->setText(QStringLiteral("client"));
    // Called directly although the field is hidden, so that the refusal is tested in the replacing
    // itself and not just in what the bar shows.
    window->ReplaceNextInScript();
    EXPECT_EQ(GetEEMemoText(script).toUtf8(), before);
    find->setText(QStringLiteral("nowhere"));
    EXPECT_FALSE(window->FindNextInScript());
}

// Copy takes the active script's selection, Paste leaves the read-only
// Script Preview alone, Find Next moves to the next match, and Close
// closes a window without changes.
TEST_F(AggregationPipelineWindowCommandsTest, CopyPasteFindNextAndCloseActOnTheActiveScript)
{
    TAggregationPipelineMONGODBForm *window = openWindow();
    window->PageControl()->setCurrentIndex(1);
    TEEMemo *script = window->ScriptPreviewMemo();
    ASSERT_EQ(window->ActiveScriptMemo(), script);
    window->acFind->trigger();
    auto *find = window->findChild<QLineEdit *>(QStringLiteral("edFind"));
    ASSERT_NE(find, nullptr);
    find->setText(QStringLiteral("customer"));
    ASSERT_TRUE(window->FindNextInScript());
    // A known text goes in first, so that "customer" can only have come from Copy.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    window->acCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("customer"));
    const QString text = GetEEMemoText(script);
    window->acPaste->trigger();
    EXPECT_EQ(GetEEMemoText(script), text) << "the Script Preview cannot be changed";

    // A quotation mark followed by a dollar sign begins each quoted operator name, so the
    // two-stage script has at least two matches.
    find->setText(QStringLiteral("\"$"));
    window->acFindNext->trigger();
    const QByteArray first = script->GetSelectedText(0);
    EXPECT_EQ(first, QByteArray("\"$"));
    const int firstAt = text.indexOf(QStringLiteral("\"$"));
    ASSERT_GE(firstAt, 0);
    // Searching from one past the first match can only find a different one.
    ASSERT_GT(text.indexOf(QStringLiteral("\"$"), firstAt + 1), firstAt) << "the script has a second match";
    window->acCopy->trigger();
    window->acFindNext->trigger();
    EXPECT_EQ(script->GetSelectedText(0), QByteArray("\"$"));
    // The clipboard belongs to the whole application, so it is not left holding this test's text.
    QApplication::clipboard()->clear();

    // With no script imported there are no unsaved changes, so Close has nothing to ask about.
    QPointer<TAggregationPipelineMONGODBForm> fresh = openWindow(nullptr);
    ASSERT_TRUE(fresh->isVisible());
    fresh->acClose->trigger();
    QApplication::processEvents();
    // Closing may destroy the window or merely hide it; either counts as closed.
    EXPECT_TRUE(!fresh || !fresh->isVisible());
}

TEST_F(AggregationPipelineWindowCommandsTest, TheOnlineDocumentationIsTheManualOfTheServersSystem)
{
    TAggregationPipelineMONGODBForm *window = openWindow(nullptr);
    EXPECT_EQ(window->OfficialDocURL(), QStringLiteral("https://www.mongodb.com/docs/manual/"));
}

// Help opens the manual at the page of the window's own keyword.
TEST_F(AggregationPipelineWindowCommandsTest, HelpOpensTheManualAtThePipelineWindowsKeyword)
{
    // Stands in for the folder that holds the manual, so the test does not depend on an installed
    // one.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile manual(QDir(folder.path()).filePath(QStringLiteral("bi.pdf")));
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.write("%PDF-1.4\n");
    manual.close();
    QList<TPDFReaderCommand> started;
    // The functions supply the folder, the default reader and a program's path, and record the
    // command instead of starting it. The last one, which is given a URL, answers false.
    SetPDFHelpDesktop({[&folder] { return folder.path(); }, [] { return QStringLiteral("org.gnome.Evince.desktop"); },
                       [](const QString &program) { return QStringLiteral("/opt/readers/") + program; },
                       [&started](const TPDFReaderCommand &command) {
                           started << command;
                           return true;
                       },
                       [](const QUrl &) { return false; }});
    TAggregationPipelineMONGODBForm *window = openWindow(nullptr);
    EXPECT_EQ(window->HelpKeyword(), QStringLiteral("1"));
    window->acHelp->trigger();
    // The functions hold references to folder and started, so they have to be taken out before
    // those go out of scope, and before a check can end the test.
    SetPDFHelpDesktop({});
    // The expected command is built by the same helper, so what is tested is that the window
    // passes on its keyword and the right file, not how a reader's arguments are written.
    const TPDFReaderCommand expected = TPDFHelp::ReaderCommand(
        TPDFReaderKind::Evince, QStringLiteral("/opt/readers/evince"), manual.fileName(), TPDFHelp::PageOfKeyword(QStringLiteral("1")));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first().Program, expected.Program);
    EXPECT_EQ(started.first().Arguments, expected.Arguments);
}

// A stage edited after its preview keeps its old rows under "outdated"
// until it is previewed again.
TEST_F(AggregationPipelineWindowCommandsTest, AnEditedStageShowsOutdatedUntilPreviewedAgain)
{
    TAggregationPipelineMONGODBForm *window = openWindow();
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    window->PreviewExecute(false);
    ASSERT_TRUE(idle(window));
    // Stage 0 is the $match, the one edited below; the label speaks for the stage that is
    // selected.
    facade.aggregationPipelineFormSelectDiagramStageAtIndex(window->FCSFormHandle, 0);
    ASSERT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == 0; }));
    EXPECT_FALSE(frame->OutputOutdatedLabel()->isVisible());

    frame->TextButton()->click();
    frame->ScriptEditorMemo()->SetText(QByteArray("{\"status\": \"closed\"}"));
    ASSERT_TRUE(waitUntil([&] { return frame->OutputOutdatedLabel()->isVisible(); }));
    // The outdated picture stands just left of its label.
    QLabel *picture = frame->OutputOutdatedPicture();
    EXPECT_TRUE(picture->isVisible());
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_LT(picture->geometry().right(), frame->OutputOutdatedLabel()->geometry().left());
    // The left dataset is a stage's input. Stage 0 reads the collection, which the edit does not
    // touch, while stage 1 reads the output of stage 0, which is now old.
    EXPECT_FALSE(frame->StageStates().At(0)->LeftPreviewDatasetIsOutDated);
    EXPECT_TRUE(frame->StageStates().At(1)->LeftPreviewDatasetIsOutDated);

    window->PreviewExecute(false);
    ASSERT_TRUE(idle(window));
    // Selected again so that the label is judged for stage 0, whatever the preview left selected.
    facade.aggregationPipelineFormSelectDiagramStageAtIndex(window->FCSFormHandle, 0);
    ASSERT_TRUE(waitUntil([&] { return !frame->OutputOutdatedLabel()->isVisible(); }));
    // The right dataset is the stage's own output, which the new preview has just read.
    EXPECT_FALSE(frame->StageStates().At(0)->RightPreviewDatasetIsOutDated);
    EXPECT_FALSE(picture->isVisible());
}

// A script file that is no text, or too large, is refused with a message and
// the open pipeline stays as it was.
TEST_F(AggregationPipelineWindowCommandsTest, AnUnreadableScriptFileLeavesTheOpenPipelineUntouched)
{
    TAggregationPipelineMONGODBForm *window = openWindow();
    const QString before = facade.aggregationPipelineFormObtainMQL(window->FCSFormHandle);
    // Each file has one reason to be refused. The byte F8 is a letter in Latin-1 but not valid
    // UTF-8. The second file is plain spaces, one byte over the limit, so only its size can be the
    // cause.
    const struct {
        const char *name;
        QByteArray bytes;
    } files[] = {
        {"latin1.js", QByteArray("db.orders.aggregate([{$match: {city: 'Troms\xF8'}}])")},
        {"big.js", QByteArray(MaxPipelineScriptFileBytes + 1, ' ')},
    };
    for (const auto &item : files) {
        SCOPED_TRACE(item.name);
        const QString path = documents.filePath(QString::fromLatin1(item.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(item.bytes);
        file.close();
        QStringList shown;
        // Collects the message and answers 1 in place of a dialog. It refers to the list of this
        // round, so the previous hook is put back before the round ends.
        const auto saved = zplatform::SetMessageDialogHook([&](zplatform::MessageType, const QString &text, unsigned) {
            shown << text;
            return 1;
        });
        window->ImportScriptFile(path);
        zplatform::SetMessageDialogHook(saved);
        EXPECT_EQ(shown.size(), 1);
        EXPECT_EQ(facade.aggregationPipelineFormObtainMQL(window->FCSFormHandle), before);
    }
}

// Explain asks the server how it would run the enabled stages over the
// whole collection and shows its reply on the Message tab; a pipeline the
// server refuses shows the server's message there instead.
TEST_F(AggregationPipelineWindowCommandsTest, ExplainShowsTheServersPlanOrItsRefusal)
{
    // Only fragments of the reply are expected, since the rest of a plan can vary. In the first
    // case they are the scan, the namespace and the stage; in the second, the name of the refused
    // operator.
    const struct {
        const char *name;
        const char *script;
        QStringList shown;
    } cases[] = {
        {"a pipeline the server runs", OpenOrders,
         {QStringLiteral("COLLSCAN"), QStringLiteral("shop.orders"), QStringLiteral("\"$match\"")}},
        {"an operator the server does not know", "db.orders.aggregate([{$nowhere: {}}])",
         {QStringLiteral("$nowhere")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a window of its own, because the Message tab has to start out hidden.
        TAggregationPipelineMONGODBForm *window = openWindow(c.script);
        EXPECT_FALSE(window->PageControl()->isTabVisible(window->PageControl()->indexOf(window->MessageTab())));
        ASSERT_TRUE(window->acExplain->isEnabled());
        window->acExplain->trigger();
        ASSERT_TRUE(idle(window));
        EXPECT_EQ(window->PageControl()->currentWidget(), window->MessageTab());
        const QString shown = window->MessageMemo()->toPlainText();
        for (const QString &text : c.shown)
            EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " in " << shown.toStdString();
        EXPECT_FALSE(window->acStop->isEnabled());
    }
}

// Stop ends the wait for a slow server at once; a window closed while it
// waits lets its worker finish without touching it. The server holds its
// answers until the test lets them go, so "at once" means before the
// answer, however busy the machine.
TEST_F(AggregationPipelineWindowCommandsTest, StopEndsAnExplainAndAClosedWindowLetsItsWorkerGo)
{
    TAggregationPipelineMONGODBForm *window = openWindow();
    // Held by a guarded pointer because the test deletes this window itself.
    QPointer<TAggregationPipelineMONGODBForm> closed = openWindow();
    // An hour is far longer than any wait here, so no answer can arrive until the delay is
    // changed.
    mongo.setReplyDelay(std::chrono::hours(1));
    window->acExplain->trigger();
    // Checked without waiting: the commands have to switch as soon as Explain is triggered.
    ASSERT_TRUE(window->acStop->isEnabled());
    EXPECT_FALSE(window->acRun->isEnabled());
    window->acStop->trigger();
    ASSERT_TRUE(idle(window));
    // With no held answer sent yet, only Stop can have ended the wait.
    EXPECT_EQ(mongo.delayedRepliesSent(), 0) << "the window waited for the server's answer";
    EXPECT_TRUE(window->MessageMemo()->toPlainText().contains(QStringLiteral("cancelled")));

    // Counted instead of assumed, since the stopped explain may or may not have reached the
    // server.
    const int asked = mongo.commandCount("explain");
    closed->acExplain->trigger();
    // The server has to have the request before the window goes, so that the window is destroyed
    // in the middle of a wait.
    ASSERT_TRUE(waitUntil([&] { return mongo.commandCount("explain") == asked + 1; }));
    delete closed.data();
    QApplication::processEvents();
    EXPECT_FALSE(closed);
    // Both server answers come after the windows stopped waiting.
    mongo.setReplyDelay(std::chrono::milliseconds(0));
    // Each explain the server received is answered now: if one had been counted before, two
    // answers are sent.
    ASSERT_TRUE(waitUntil([&] { return mongo.delayedRepliesSent() == asked + 1; }));
    // What the workers hand back after the answers has come in.
    QElapsedTimer after;
    after.start();
    // Events are handled for 300 ms, so that a worker reaching for the deleted window would do so
    // within this test.
    while (after.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Override cursors are stacked for the whole application, so one left behind by either window
    // would still show here.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Stop is passed on until its explain answers; an explain begun right after
// that answer (here from the answer itself) runs to its end.
TEST_F(AggregationPipelineWindowCommandsTest, AStopEndsOnlyTheExplainItWasGivenFor)
{
    TAggregationPipelineMONGODBForm *window = openWindow();
    // Long enough for Stop to be given while the first explain is still waiting.
    mongo.setReplyDelay(std::chrono::milliseconds(600));
    QStringList answers;
    QObject::connect(window->MessageMemo(), &QPlainTextEdit::textChanged, window, [&] {
        answers << window->MessageMemo()->toPlainText();
        // Only the first answer begins another explain, otherwise they would follow one another
        // without end. The timer of 0 starts it from the event loop, after this handler has
        // returned.
        if (answers.size() == 1)
            QTimer::singleShot(0, window, [window] { window->acExplain->trigger(); });
    });
    window->acExplain->trigger();
    window->acStop->trigger();
    // The count is tested first, so the window is asked whether it is idle only after the second
    // answer has come.
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2 && idle(window); }));
    mongo.setReplyDelay(std::chrono::milliseconds(0));
    EXPECT_TRUE(answers[0].contains(QStringLiteral("cancelled")));
    EXPECT_TRUE(answers[1].contains(QStringLiteral("COLLSCAN"))) << answers[1].toStdString();
}

// The file changed on the server: the bar offers a reload, which asks
// first only when the window holds unsaved changes.
TEST_F(AggregationPipelineWindowCommandsTest, TheModifiedOnServerBarReloadsAfterAskingAboutUnsavedChanges)
{
    // The answer is what the dialog returns, 1 to confirm and 2 to cancel. The two fields after it
    // say whether the question is expected and whether the bar is gone afterwards.
    struct Case {
        const char *what;
        bool modified;
        int answer;
        bool asked, hidden;
    };
    // The unchanged case carries the answer for cancel, so a question asked by mistake would also
    // leave the bar standing.
    const Case cases[] = {
        {"unchanged: no question", false, 2, false, true},
        {"changed, cancelled", true, 2, true, false},
        {"changed, confirmed", true, 1, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Importing a script is what makes the window modified; without one it has nothing to
        // save.
        TAggregationPipelineMONGODBForm *window = openWindow(c.modified ? OpenOrders : nullptr);
        ASSERT_TRUE(waitUntil([&] { return window->CanClose() == !c.modified; }));
        EXPECT_FALSE(window->ReloadBar()->isVisible());
        // The form's reference says which window is meant; those of earlier rounds are still open.
        NotificationCenter->postNotification(QStringLiteral("ZelmoraCloudFileUpdated"),
                                             facade.obtainFormServiceCMFormRef(window->FCSFormHandle), nullptr);
        ASSERT_TRUE(waitUntil([&] { return window->ReloadBar()->isVisible(); }));
        int asked = 0;
        // Counts the questions and answers them without showing a dialog.
        const ModalDialogHook old = SetModalDialogHook([&](QDialog &) {
            ++asked;
            return c.answer;
        });
        window->NotificationBarReloadClick();
        SetModalDialogHook(old);
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        EXPECT_EQ(window->ReloadBar()->isVisible(), !c.hidden);
        // A reload drops the changes, so the window may close afterwards; after a cancel they are
        // still there and CanClose stays false.
        EXPECT_EQ(window->CanClose(), c.hidden);
    }
}

// Code Snippet shows the snippet panel beside the stage editor, whose
// snippets it inserts, and keeps the choice for the next start; the
// data source's pipeline node has no panel.
TEST_F(AggregationPipelineWindowCommandsTest, CodeSnippetTogglesThePanelAndKeepsTheChoice)
{
    // The options are shared by the whole program, so the value is put back at the end.
    const bool before = ZelmoraOptions.ShowSnippet;
    ZelmoraOptions.ShowSnippet = false;
    TAggregationPipelineMONGODBForm *window = openWindow(nullptr);
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    EXPECT_FALSE(frame->PanelSnippet()->isVisible());
    // It has to be the very same memo, not a copy, for snippets to land in the stage editor.
    EXPECT_EQ(static_cast<TEEMemo *>(frame->SnippetManagerFrame()->SnippetMemo()), frame->ScriptEditorMemo());
    // Opens the settings afresh at each call, so it sees what was really stored; a key that cannot
    // be opened gives no value.
    const auto stored = [] {
        zplatform::SettingsKey key;
        return key.openReadOnly(zplatform::SettingsRoot::CurrentUser,
                                QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge"))
                   ? key.readDWord(QStringLiteral("ShowSnippet"))
                   : std::nullopt;
    };
    // The panel starts hidden, so the first trigger shows it and the second hides it. The panel,
    // the check mark, the option and the stored value have to agree each time.
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        window->acCodeSnippet->trigger();
        EXPECT_EQ(frame->PanelSnippet()->isVisible(), shown);
        EXPECT_EQ(window->acCodeSnippet->isChecked(), shown);
        EXPECT_EQ(ZelmoraOptions.ShowSnippet, shown);
        EXPECT_EQ(stored(), std::optional<quint32>(shown ? 1 : 0));
    }

    // With the option on, the panel would be shown, so its absence is due to HidePanelSnippet.
    ZelmoraOptions.ShowSnippet = true;
    TAggregationPipelineMONGODBForm *embedded = openWindow(nullptr);
    embedded->HidePanelSnippet();
    EXPECT_FALSE(embedded->PipelineDesignFrame()->PanelSnippet()->isVisible());
    EXPECT_FALSE(embedded->acCodeSnippet->isVisible());
    ZelmoraOptions.ShowSnippet = before;
}

// The Window menu lists the open windows: the entry of another pipeline
// window brings that one to the front.
TEST_F(AggregationPipelineWindowCommandsTest, TheWindowMenusEntryBringsAnotherWindowToTheFront)
{
    TAggregationPipelineMONGODBForm *first = openWindow();
    TAggregationPipelineMONGODBForm *second = openWindow();
    // The first window is made active beforehand, so that the change at the end can be seen.
    QApplication::setActiveWindow(first->window());
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == first->window(); }));
    QMenu *windowMenu = nullptr;
    // The menu is recognised by a command it holds, which does not depend on its title.
    for (QMenu *menu : first->findChildren<QMenu *>())
        if (menu->actions().contains(first->acNextWindow))
            windowMenu = menu;
    ASSERT_NE(windowMenu, nullptr);
    // Sent by hand so that the menu brings its list up to date without opening on the screen.
    emit windowMenu->aboutToShow();
    QAction *entry = nullptr;
    for (QAction *action : windowMenu->actions())
        if (action->data().value<quintptr>() == quintptr(static_cast<QWidget *>(second)))
            entry = action;
    ASSERT_NE(entry, nullptr) << "the other window is listed";
    entry->trigger();
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == second->window(); }));
}

// The tool bar holds its commands in their order, each with its picture;
// with the captions option off (as read at start-up) it shows the pictures
// alone and keeps the captions as hints.
TEST_F(AggregationPipelineWindowCommandsTest, TheToolBarShowsItsCommandsInOrderWithCaptionsOnlyWithTheOption)
{
    const bool saved = ZelmoraOptions.ShowToolbarCaption;
    for (const bool captions : {false, true}) {
        SCOPED_TRACE(captions);
        // Set before the window is created, since the tool bar takes it up then.
        ZelmoraOptions.ShowToolbarCaption = captions;
        TAggregationPipelineMONGODBForm *window = openWindow(nullptr);
        auto *bar = window->findChild<QToolBar *>();
        ASSERT_NE(bar, nullptr);
        QList<QAction *> shown;
        for (QAction *action : bar->actions()) {
            if (action->isSeparator())
                continue;
            QWidget *control = bar->widgetForAction(action);
            auto *button = qobject_cast<QToolButton *>(control);
            ASSERT_NE(button, nullptr);
            // A button placed on the bar as a widget may carry its own command; failing that, the
            // bar's action is the command.
            QAction *command = button->defaultAction() ? button->defaultAction() : action;
            shown << command;
            EXPECT_FALSE(command->icon().isNull()) << command->text().toStdString();
            // With captions off the style has to be icons only, and with them on anything else.
            EXPECT_EQ(button->toolButtonStyle() == Qt::ToolButtonIconOnly, !captions) << command->text().toStdString();
            EXPECT_FALSE(button->toolTip().isEmpty()) << command->text().toStdString();
        }
        // Comparing whole lists catches a missing, an extra and a misplaced command alike;
        // separators were left out above.
        EXPECT_EQ(shown, (QList<QAction *>{window->acSave, window->acImportQuery, window->acExportQuery,
                                           window->acPreviewAll, window->acRun, window->acExplain, window->acStop,
                                           window->acExportOneResult}));
    }
    ZelmoraOptions.ShowToolbarCaption = saved;
}
