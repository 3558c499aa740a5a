// The pipeline window over the real core library and the MongoDB stand-in,
// as a user meets it: a two-stage pipeline imported from a UTF-16 script,
// a stage selected with its input, editor and output, the previews filled
// with the stand-in's documents, the script exported and read back, and the
// pane ratios kept for the next window.
#include "../common/CriteriaListKeys.h"
#include "AggregationPipelineDesignFrame.h"
#include "AggregationPipelineDesignMONGODB.h"
#include "AggregationPipelinePaneStates.h"
#include "AggregationPipelineStageDiagram.h"
#include "CCDataset.h"
#include "ControlFrame.h"
#include "DataEditFrame.h"
#include "DeadCommandJudge.h"
#include "DesignerSampleFixture.h"
#include "EEMemo.h"
#include "FilterNestedListFrame.h"
#include "ProjectionEditorFrame.h"
#include "ProjectionList.h"
#include "SortList.h"
#include "SortEditorFrame.h"
#include "KorFacadeTest.h"
#include "Localization.h"
#include "MongoStandIn.h"
#include "PipelineWindowShowing.h"
#include "StandInDatabase.h"
#include "ZelmoraGrid.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_Images.h"
#include "libolm.h"

#include <QCheckBox>
#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLineEdit>
#include <QTest>

#include <QStringEncoder>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <optional>

namespace {

using designertest::waitUntil;

const char *const TwoStages = "db.orders.aggregate([\n"
                              "  {$match: {status: 'open'}}, // the open orders\n"
                              "  {$sort: {qty: -1}},\n"
                              "])";

class AggregationPipelineWindowTest : public standin::ShopDatabaseTest {
protected:
    void SetUp() override
    {
        ShopDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        TAggregationPipelineMONGODBForm::AskImportStages() = [this](int count) {
            importAsked = count;
            return 0; // replace
        };
    }
    void TearDown() override
    {
        delete window.data();
        QApplication::processEvents();
        stopCore();
    }

    TAggregationPipelineMONGODBForm *openWindow()
    {
        auto *made = TBaseForm::Create<TAggregationPipelineMONGODBForm>(nullptr);
        EXPECT_TRUE(standin::showPipelineWindow(made, database, nullptr, QSize(1400, 900)));
        return made;
    }
    QString writeScript(const QString &name, const QByteArray &bytes)
    {
        const QString path = documents.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static qint64 rowsShown(TDataEditFrame *grid)
    {
        TCCDataset *dataset = grid->CCDatasetForDisplay();
        return grid->isVisible() && dataset ? dataset->RecordCount() : -1;
    }
    // Screenshots for a person to look at, where the run asks for them.
    void shoot(const char *name)
    {
        const QString folder = qEnvironmentVariable("ZELMORA_PIPELINE_SHOTS");
        if (!folder.isEmpty())
            window->grab().save(folder + QLatin1Char('/') + QLatin1String(name));
    }

    // The message boxes act shows, each answered with OK.
    static QStringList messagesShownBy(const std::function<void()> &act)
    {
        QStringList shown;
        const auto saved = zplatform::SetMessageDialogHook([&](zplatform::MessageType, const QString &text, unsigned) {
            shown << text;
            return 1;
        });
        act();
        zplatform::SetMessageDialogHook(saved);
        return shown;
    }

    int importAsked = 0;
    QPointer<TAggregationPipelineMONGODBForm> window;
};

} // namespace

TEST_F(AggregationPipelineWindowTest, AStageShowsItsInputEditorAndOutputFilledByThePreview)
{
    window = openWindow();
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    const QByteArray utf16 = QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(
                                                           QString::fromUtf8(TwoStages)));
    window->ImportScriptFile(writeScript(QStringLiteral("two.js"), utf16));
    ASSERT_TRUE(waitUntil([&] { return frame->StageStates().Count() == 2; }))
        << "the window shows " << frame->StageStates().Count() << " stages, the core holds "
        << facade.aggregationPipelineFormGetStagesCount(window->FCSFormHandle) << "; asked " << importAsked;
    EXPECT_EQ(importAsked, 2);
    EXPECT_EQ(facade.aggregationPipelineFormGetStagesCount(window->FCSFormHandle), 2);
    shoot("pipeline-imported.png");

    // The whole pipeline first, then the first stage selected in the diagram.
    window->PreviewExecute(false);
    ASSERT_TRUE(waitUntil([&] { return !frame->IsProcessing() && window->acPreviewAll->isEnabled(); }));
    const QRect stage = frame->Diagram()->NodeRect(0);
    QTest::mouseClick(frame->Diagram(), Qt::LeftButton, {}, stage.center());
    ASSERT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == 0; }));
    EXPECT_EQ(rowsShown(frame->InputPreviewGrid()), 8);  // the sample: every order
    EXPECT_EQ(rowsShown(frame->OutputPreviewGrid()), 6); // the open ones
    EXPECT_TRUE(frame->FilterBuilder()->isVisible()); // a match stage opens in its builder
    shoot("pipeline-stage.png");
    frame->TextButton()->click();
    EXPECT_EQ(GetEEMemoText(frame->ScriptEditorMemo()), QStringLiteral("{ \"status\" : \"open\" }"));

    // The Source node offers the database's collections and shows the sample.
    QTest::mouseClick(frame->Diagram(), Qt::LeftButton, {}, frame->Diagram()->NodeRect(-1).center());
    ASSERT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == -1; }));
    EXPECT_EQ(frame->SourceCollectionBox()->currentText(), "orders");
    EXPECT_GE(frame->SourceCollectionBox()->findText(QStringLiteral("customers")), 0);
    EXPECT_EQ(rowsShown(frame->SamplePreviewGrid()), 8);
    shoot("pipeline-source.png");

    // The Output node shows the whole pipeline's result.
    QTest::mouseClick(frame->Diagram(), Qt::LeftButton, {}, frame->Diagram()->NodeRect(-2).center());
    ASSERT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == -2; }));
    EXPECT_EQ(rowsShown(frame->PipelineOutputGrid()), 6);
    shoot("pipeline-output.png");
}

// The Options node stands apart after the Output node, with neither a
// preview button nor a plus; it shows the run options that the script
// keeps, and an option ticked there is written into the script.
TEST_F(AggregationPipelineWindowTest, TheOptionsNodeShowsTheRunOptionsThatTheScriptKeeps)
{
    window = openWindow();
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    window->ImportScriptFile(writeScript(QStringLiteral("options.js"),
                                         "db.orders.aggregate([{$match: {status: 'open'}}], {maxTimeMS: 1500})"));
    ASSERT_TRUE(waitUntil([&] { return frame->StageStates().Count() == 1; }));
    TAggregationPipelineStageDiagram *diagram = frame->Diagram();
    const QRect options = diagram->NodeRect(-3);
    EXPECT_GT(options.left(), diagram->NodeRect(-2).right());
    for (const QPoint &point : {options.center(), diagram->PreviewRect(-3).center()}) {
        const auto hit = diagram->HitTest(point);
        EXPECT_EQ(hit.Kind, TAggregationPipelineStageDiagram::hkNode);
        EXPECT_EQ(hit.Node, -3);
    }
    EXPECT_NE(diagram->HitTest(QPoint(options.right() + 22, options.center().y())).Kind,
              TAggregationPipelineStageDiagram::hkPlus);

    QTest::mouseClick(diagram, Qt::LeftButton, {}, options.center());
    ASSERT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == -3 && frame->OptionsPanel(); }));
    EXPECT_TRUE(frame->OptionsPanel()->isVisible());
    auto *allowDiskUse = frame->OptionsPanel()->findChild<QCheckBox *>();
    ASSERT_NE(allowDiskUse, nullptr);
    EXPECT_FALSE(allowDiskUse->isChecked());
    bool limitShown = false;
    for (QLineEdit *edit : frame->OptionsPanel()->findChildren<QLineEdit *>())
        limitShown = limitShown || edit->text() == QStringLiteral("1500");
    EXPECT_TRUE(limitShown);
    shoot("pipeline-options.png");

    allowDiskUse->click();
    window->PostPendingChanges();
    ASSERT_TRUE(waitUntil([&] {
        return facade.aggregationPipelineFormObtainMQL(window->FCSFormHandle).contains(QStringLiteral("allowDiskUse"));
    }));
    EXPECT_TRUE(facade.aggregationPipelineFormObtainMQL(window->FCSFormHandle)
                    .endsWith(QStringLiteral("], {\"allowDiskUse\": true, \"maxTimeMS\": 1500})")));
    EXPECT_FALSE(window->CanClose()); // an unsaved change
}

// The pointer over the diagram shows what a press would do there: the hand
// over a stage, the closed hand while a stage is dragged, the add cursor
// over the green plus, the pointing hand over a preview button; and the
// diagram's text is the interface font at the size taken from it.
TEST_F(AggregationPipelineWindowTest, TheDiagramShowsTheCursorOfWhatLiesUnderThePointerAndTheInterfaceFont)
{
    const QFont savedFont = ZelmoraOptions.InterfaceFont;
    ZelmoraOptions.InterfaceFont = QFont(QStringLiteral("DejaVu Serif"), 13);
    window = openWindow();
    ZelmoraOptions.InterfaceFont = savedFont;
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    window->ImportScriptFile(writeScript(QStringLiteral("two.js"), TwoStages));
    ASSERT_TRUE(waitUntil([&] { return frame->StageStates().Count() == 2; }));
    TAggregationPipelineStageDiagram *diagram = frame->Diagram();
    QApplication::processEvents();

    EXPECT_EQ(diagram->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(diagram->font().pointSize(),
              TAggregationPipelineDesignFrame::DiagramFontSize(QFont(QStringLiteral("DejaVu Serif"), 13)));
    EXPECT_GT(diagram->font().pointSize(), 13);

    const QRect stage = diagram->NodeRect(0);
    const QPoint plus(stage.right() + 22, stage.center().y());
    const QPoint empty(stage.center().x(), diagram->height() - 2);
    const struct {
        const char *where;
        QPoint at;
        QCursor cursor;
    } cases[] = {
        {"a stage", stage.center(), TAggregationPipelineDesignFrame::DiagramCursor(32)},
        {"the green plus", plus, TAggregationPipelineDesignFrame::DiagramCursor(38)},
        {"a preview button", diagram->PreviewRect(1).center(), QCursor(Qt::PointingHandCursor)},
        {"the Source node", diagram->NodeRect(-1).center(), QCursor(Qt::ArrowCursor)},
        {"nothing", empty, QCursor(Qt::ArrowCursor)},
    };
    for (const auto &c : cases) {
        QTest::mouseMove(diagram, c.at);
        QApplication::processEvents();
        EXPECT_EQ(diagram->cursor(), c.cursor) << c.where;
    }
    EXPECT_EQ(TAggregationPipelineDesignFrame::DiagramCursor(32), CustomCursor(3));
    EXPECT_EQ(TAggregationPipelineDesignFrame::DiagramCursor(38), CustomCursor(5));
    EXPECT_NE(TAggregationPipelineDesignFrame::DiagramCursor(38), QCursor(Qt::ArrowCursor));

    QTest::mousePress(diagram, Qt::LeftButton, {}, stage.center());
    QTest::mouseMove(diagram, stage.center() + QPoint(30, 0));
    QApplication::processEvents();
    EXPECT_EQ(diagram->cursor(), TAggregationPipelineDesignFrame::DiagramCursor(33));
    EXPECT_EQ(TAggregationPipelineDesignFrame::DiagramCursor(33), CustomCursor(4));
    QTest::mouseRelease(diagram, Qt::LeftButton, {}, stage.center() + QPoint(30, 0));
    QApplication::processEvents();
    EXPECT_EQ(diagram->cursor(), TAggregationPipelineDesignFrame::DiagramCursor(32));
}

// A right click on a stage offers Delete, which deletes that stage; with one
// stage left it is offered disabled.
TEST_F(AggregationPipelineWindowTest, TheDiagramsRightClickMenuDeletesTheStageUnlessItIsTheOnlyOne)
{
    window = openWindow();
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    window->ImportScriptFile(writeScript(QStringLiteral("two.js"), TwoStages));
    ASSERT_TRUE(waitUntil([&] { return frame->StageStates().Count() == 2; }));
    // The import's own notifications come after it: they add no state.
    QTest::qWait(200);
    EXPECT_EQ(frame->StageStates().Count(), 2);
    TAggregationPipelineStageDiagram *diagram = frame->Diagram();
    EXPECT_TRUE(diagram->isVisible());
    QString asked;
    frame->AskDeleteStage = [&](const QString &question) {
        asked = question;
        return int(mrOk);
    };

    // What the menu offered; the Delete entry is chosen when it is enabled.
    const auto rightClickStage = [&](qint32 stage) {
        std::optional<bool> deleteEnabled;
        QTimer::singleShot(50, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction *remove = nullptr;
            for (QAction *action : menu->actions())
                if (QString(action->text()).remove(QLatin1Char('&')) ==
                    QString(Localization::rsAPDelete).remove(QLatin1Char('&')))
                    remove = action;
            if (remove)
                deleteEnabled = remove->isEnabled();
            if (deleteEnabled.value_or(false)) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        QTest::mouseClick(diagram, Qt::RightButton, {}, diagram->NodeRect(stage).center());
        QApplication::processEvents();
        return deleteEnabled;
    };

    EXPECT_EQ(rightClickStage(0), std::optional<bool>(true));
    ASSERT_TRUE(waitUntil([&] { return frame->StageStates().Count() == 1; }));
    EXPECT_TRUE(asked.contains(QLatin1Char('1'))) << asked.toStdString();
    EXPECT_TRUE(facade.aggregationPipelineFormObtainMQL(window->FCSFormHandle).contains(QStringLiteral("$sort")));
    EXPECT_FALSE(facade.aggregationPipelineFormObtainMQL(window->FCSFormHandle).contains(QStringLiteral("$match")));

    EXPECT_EQ(rightClickStage(0), std::optional<bool>(false));
    QApplication::processEvents();
    EXPECT_EQ(frame->StageStates().Count(), 1);
}

// A cursor code the diagram does not name is the program's cursor of that
// number; the sizing codes are the sizing cursors.
TEST(AggregationPipelineDiagramCursors, CodesPastTheNamedOnesAreCursorNumbers)
{
    const struct {
        int code;
        QCursor cursor;
    } cases[] = {
        {34, QCursor(Qt::SizeVerCursor)}, {35, QCursor(Qt::SizeHorCursor)}, {36, QCursor(Qt::SizeBDiagCursor)},
        {37, QCursor(Qt::SizeFDiagCursor)}, {39, CustomCursor(6)},           {64, CustomCursor(13)},
        {69, CustomCursor(14)},            {70, CustomCursor(15)},           {7, CustomCursor(7)},
        {12, CustomCursor(12)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TAggregationPipelineDesignFrame::DiagramCursor(c.code), c.cursor) << c.code;
    EXPECT_NE(TAggregationPipelineDesignFrame::DiagramCursor(39), QCursor(Qt::ArrowCursor));
}

// Every command the pipeline window offers, with a pipeline of two stages
// open, either acts or is disabled.
TEST_F(AggregationPipelineWindowTest, NoCommandOfTheWindowIsEnabledWithoutEffect)
{
    window = openWindow();
    window->ImportScriptFile(writeScript(QStringLiteral("two.js"), TwoStages));
    ASSERT_TRUE(waitUntil([&] { return window->PipelineDesignFrame()->StageStates().Count() == 2; }));
    const deadcommands::CommandFindings findings = deadcommands::judgeCommands(
        window, {},
        {.RunCommands = true, .CoveredElsewhere = standin::pipelineCommandsCoveredElsewhere(), .Seams = standin::serverAsked(mongo)});
    EXPECT_TRUE(findings.Dead.isEmpty()) << findings.Dead.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(findings.NotRun.isEmpty()) << findings.NotRun.join(QStringLiteral("\n")).toStdString();
    deadcommands::report("pipeline window", findings);
    // New opened a window of its own; it goes before the core library does.
    delete window->LastNewWindow();
}

// A stage's own preview button, with nothing selected yet, runs up to the
// stage and shows what it gave: the stage is selected, its input and output
// filled in, the guide gone.
TEST_F(AggregationPipelineWindowTest, AStagesPreviewButtonShowsTheStagesOutput)
{
    window = openWindow();
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    window->ImportScriptFile(writeScript(QStringLiteral("two.js"), QByteArray(TwoStages)));
    ASSERT_TRUE(waitUntil([&] { return frame->StageStates().Count() == 2; }));
    ASSERT_LT(frame->CurrentSelectedStage(), -2) << "nothing is selected yet";

    QTest::mouseClick(frame->Diagram(), Qt::LeftButton, {}, frame->Diagram()->PreviewRect(1).center());
    ASSERT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !frame->IsProcessing() && rowsShown(frame->OutputPreviewGrid()) >= 0; }));
    EXPECT_EQ(rowsShown(frame->InputPreviewGrid()), 6);  // the open orders
    EXPECT_EQ(rowsShown(frame->OutputPreviewGrid()), 6); // sorted
    shoot("pipeline-stage-run.png");
}

// Reals in the previews read as in every other grid, as the shortest text
// that reads back: three times 0.99 summed is 2.9699999999999998, in the
// output and in every stage's grids, as an export of the result writes it.
TEST_F(AggregationPipelineWindowTest, PreviewsShowRealsAsTheirShortestTextAsExportsDo)
{
    ASSERT_TRUE(mongo.loadFixture(R"({"shop": {"prices": [
        {"_id": 1, "kind": "pen",  "price": 0.99, "cost": 2.9699999999999998},
        {"_id": 2, "kind": "pen",  "price": 0.99, "cost": 0.30000000000000004},
        {"_id": 3, "kind": "pen",  "price": 0.99, "cost": 1e-7},
        {"_id": 4, "kind": "pad",  "price": 0.1,  "cost": 123456789.123456789},
        {"_id": 5, "kind": "pad",  "price": 0.2,  "cost": -4.0},
        {"_id": 6, "kind": "clip", "price": 1.5,  "cost": 1e300},
        {"_id": 7, "kind": "clip", "price": 1.5,  "cost": 2.5}]}})"));
    window = openWindow();
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    window->ImportScriptFile(writeScript(QStringLiteral("sums.js"),
                                         "db.prices.aggregate([{$match: {price: {$gt: 0}}},\n"
                                         "  {$group: {_id: '$kind', total: {$sum: '$price'}}}])"));
    ASSERT_TRUE(waitUntil([&] { return frame->StageStates().Count() == 2; }));
    // The texts a column of the grid shows, one after another.
    const auto column = [](TDataEditFrame *grid, const char *name) {
        QStringList texts;
        TCCDataset *dataset = grid->CCDatasetForDisplay();
        for (int row = 0; dataset && row < dataset->RecordCount(); ++row) {
            dataset->First();
            dataset->MoveBy(row);
            texts << dataset->FieldByName(QString::fromLatin1(name))->AsString();
        }
        return texts.join(QLatin1Char(' ')).toStdString();
    };

    // The Output node's preview button runs the whole pipeline.
    TAggregationPipelineStageDiagram *diagram = frame->Diagram();
    QTest::mouseClick(diagram, Qt::LeftButton, {}, diagram->PreviewRect(-2).center());
    ASSERT_TRUE(waitUntil([&] { return !frame->IsProcessing() && window->acPreviewAll->isEnabled(); }));
    QTest::mouseClick(diagram, Qt::LeftButton, {}, diagram->NodeRect(-2).center());
    ASSERT_TRUE(waitUntil(
        [&] { return frame->CurrentSelectedStage() == -2 && rowsShown(frame->PipelineOutputGrid()) == 3; }));
    EXPECT_EQ(column(frame->PipelineOutputGrid(), "_id"), "pen pad clip");
    EXPECT_EQ(column(frame->PipelineOutputGrid(), "total"), "2.9699999999999998 0.30000000000000004 3.0");

    // The second stage's input is the documents as stored; its output the sums.
    // The diagram takes no click while a preview runs (the output node's
    // own may still): the user clicks once it is enabled again.
    ASSERT_TRUE(waitUntil([&] { return !frame->IsProcessing() && diagram->isEnabled(); }));
    QTest::mouseClick(diagram, Qt::LeftButton, {}, diagram->NodeRect(1).center());
    ASSERT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == 1; }));
    ASSERT_EQ(rowsShown(frame->InputPreviewGrid()), 7);
    EXPECT_EQ(column(frame->InputPreviewGrid(), "cost"),
              "2.9699999999999998 0.30000000000000004 1e-07 123456789.12345679 -4.0 1e+300 2.5");
    EXPECT_EQ(column(frame->OutputPreviewGrid(), "total"), "2.9699999999999998 0.30000000000000004 3.0");

    const QString path = documents.filePath(QStringLiteral("sums.csv"));
    QString error;
    ASSERT_TRUE(window->ExportOneResult(path, error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("pen,2.9699999999999998"));
}

// A preview grid holds results: its strip offers the record buttons and
// the grid, tree and JSON views but no edit buttons, and a right click on
// one of its cells opens its commands.
TEST_F(AggregationPipelineWindowTest, APreviewGridOffersItsViewsAndCellCommandsButNoEditButtons)
{
    window = openWindow();
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    window->ImportScriptFile(writeScript(QStringLiteral("two.js"), QByteArray(TwoStages)));
    ASSERT_TRUE(waitUntil([&] { return frame->StageStates().Count() == 2; }));
    QTest::mouseClick(frame->Diagram(), Qt::LeftButton, {}, frame->Diagram()->PreviewRect(0).center());
    ASSERT_TRUE(waitUntil([&] { return !frame->IsProcessing() && rowsShown(frame->OutputPreviewGrid()) >= 0; }));
    TDataEditFrame *grid = frame->OutputPreviewGrid();
    ASSERT_EQ(rowsShown(grid), 6);

    EXPECT_FALSE(grid->TovelDBNavigator1->isVisible()) << "no insert, delete or post on results";
    ASSERT_NE(grid->btTreeView, nullptr);
    ASSERT_NE(grid->btJsonView, nullptr);
    ASSERT_TRUE(grid->btTreeView->isVisible());
    ASSERT_TRUE(grid->btJsonView->isVisible());
    EXPECT_FALSE(grid->btFormView->isVisible()) << "documents have no form view";
    QTest::mouseClick(grid->btTreeView, Qt::LeftButton);
    EXPECT_EQ(grid->ViewMode(), vmTree);
    QTest::mouseClick(grid->btJsonView, Qt::LeftButton);
    EXPECT_EQ(grid->ViewMode(), vmJson);
    QTest::mouseClick(grid->btGridView, Qt::LeftButton);
    ASSERT_EQ(grid->ViewMode(), vmGrid);

    TZelmoraGrid *cells = grid->NGrid;
    const QPoint at = cells->viewport()->rect().center();
    QCursor::setPos(cells->viewport()->mapToGlobal(at));
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, cells->viewport()->mapToGlobal(at));
    QApplication::sendEvent(cells->viewport(), &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "a right click on a cell opens a menu";
    QStringList shown;
    for (QAction *action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            shown << action->text();
    menu->close();
    EXPECT_FALSE(shown.isEmpty());
}

TEST_F(AggregationPipelineWindowTest, AnExportedScriptImportsAsTheSameStagesInEveryCodePage)
{
    window = openWindow();
    window->ImportScriptFile(writeScript(QStringLiteral("two.js"), TwoStages));
    const QString script = facade.aggregationPipelineFormObtainMQL(window->FCSFormHandle);
    ASSERT_TRUE(script.contains(QStringLiteral("$sort")));
    // The Script Preview tab shows the pipeline as the core library writes it,
    // and offers Export in place of Import.
    window->PageControl()->setCurrentIndex(1);
    EXPECT_TRUE(window->acExportQuery->isVisible());
    EXPECT_FALSE(window->acImportQuery->isVisible());
    EXPECT_EQ(GetEEMemoText(window->ScriptPreviewMemo()), script);
    QString error;
    const QString exported = documents.filePath(QStringLiteral("exported.js"));
    ASSERT_TRUE(window->ExportScriptFile(exported, error)) << error.toStdString();

    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QByteArray codePages[] = {
        text.toUtf8(),
        QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(text)),
        QByteArray("\xFE\xFF") + QByteArray(QStringEncoder(QStringEncoder::Utf16BE)(text)),
    };
    for (const QByteArray &bytes : codePages) {
        facade.aggregationPipelineFormAssignAggregateBuilderInfo(window->FCSFormHandle, QStringLiteral("[]"));
        window->ImportScriptFile(writeScript(QStringLiteral("again.js"), bytes));
        EXPECT_EQ(facade.aggregationPipelineFormObtainMQL(window->FCSFormHandle), script);
    }
}

TEST_F(AggregationPipelineWindowTest, PaneStatesAndRatiosSurviveAReopen)
{
    window = openWindow();
    TAggregationPipelinePaneStates &panes = window->PipelineDesignFrame()->PaneStates();
    panes.InputRatioABC = 0.4;
    panes.Toggle(epStageRight);
    window->close();
    delete window.data();

    window = openWindow();
    TAggregationPipelinePaneStates &reopened = window->PipelineDesignFrame()->PaneStates();
    EXPECT_EQ(TAggregationPipelinePaneStates::ToThousandths(reopened.InputRatioABC), 400);
    EXPECT_EQ(TAggregationPipelinePaneStates::ToThousandths(reopened.OutputRatioABC), 333);
    EXPECT_FALSE(reopened.Shown(epStageRight));
    EXPECT_TRUE(reopened.Shown(epStageLeft));
}

TEST_F(AggregationPipelineWindowTest, AStageThatDoesNotParseIsShownAsTextAndTheBuilderSaysWhy)
{
    window = openWindow();
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    void *service = window->FCSFormHandle;
    facade.aggregationPipelineFormAddStage(service, QStringLiteral("$match"), QStringLiteral("{}"), true);
    facade.aggregationPipelineFormAddStage(service, QStringLiteral("$limit"), QStringLiteral("5"), true);
    facade.aggregationPipelineFormSelectDiagramStageAtIndex(service, 1);
    ASSERT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == 1; }));
    // A limit is edited in its one-field builder.
    EXPECT_TRUE(frame->BuilderButton()->isChecked());
    EXPECT_TRUE(frame->StageValueEdit()->isVisible());
    EXPECT_EQ(frame->StageValueEdit()->text(), "5");

    facade.aggregationPipelineFormSetStageMQL(service, 1, QStringLiteral("5 apples"));
    facade.aggregationPipelineFormSelectDiagramStageAtIndex(service, 0);
    facade.aggregationPipelineFormSelectDiagramStageAtIndex(service, 1);
    ASSERT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == 1 && frame->TextButton()->isChecked(); }));
    EXPECT_FALSE(frame->StageValueEdit()->isVisible());
    EXPECT_EQ(GetEEMemoText(frame->ScriptEditorMemo()), "5 apples");

    const QStringList shown = messagesShownBy([&] { frame->BuilderButton()->click(); });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown.first().isEmpty());
    EXPECT_TRUE(frame->TextButton()->isChecked()); // still text
}

TEST_F(AggregationPipelineWindowTest, StopEndsALongPreviewBetweenStages)
{
    window = openWindow();
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    window->ImportScriptFile(writeScript(QStringLiteral("two.js"), TwoStages));
    ASSERT_TRUE(waitUntil([&] { return frame->StageStates().Count() == 2; }));
    mongo.setReplyDelay(std::chrono::milliseconds(1500));
    const int asked = mongo.commandCount("aggregate");
    window->PreviewExecute(false);
    ASSERT_TRUE(window->acStop->isEnabled());
    EXPECT_FALSE(window->acPreviewAll->isEnabled());
    // Stopped at once, before the core library has begun the run.
    window->acStop->trigger();
    ASSERT_TRUE(waitUntil([&] { return !frame->IsProcessing() && window->acPreviewAll->isEnabled(); }));
    // The run of three nodes went no further than the one it was in: the
    // server was asked for one node's rows at most.
    EXPECT_LE(mongo.commandCount("aggregate") - asked, 1);
    EXPECT_FALSE(window->acStop->isEnabled());
    mongo.setReplyDelay(std::chrono::milliseconds(0));
}

// Match, project and sort stages are built in their editors: the builder's
// list becomes the stage's script, a script typed as text fills the builder
// again, and a script the builder cannot take keeps text mode and says why.
TEST_F(AggregationPipelineWindowTest, BuiltStagesBecomeScriptAndTypedScriptsFillTheBuilders)
{
    window = openWindow();
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    void *service = window->FCSFormHandle;
    const auto outputRows = [&] {
        facade.aggregationPipelineFormPreview(service, true, -2);
        void *output = facade.aggregationPipelineFormGetOutputPreviewDataset(service);
        return output ? kor::obtainNumberOfRows(facade.FCCHandle, output) : -1;
    };
    const struct {
        const char *op;
        const char *body;
        std::function<QWidget *()> builder;
        std::function<bool()> empty;
        std::function<void()> clear; // empties the builder's list, where the editor can
        qint32 rows;       // of the stage as built
        const char *typed; // shell syntax
        qint32 typedRows;
    } cases[] = {
        {"$match", "{status: 'open'}", [&] { return frame->FilterBuilder(); },
         [&] { return frame->FilterBuilder()->IsEmpty(); }, [&] { frame->FilterBuilder()->ClearFilters(); }, 6, "{city: 'Oslo', qty: {$gte: 4}}", 2},
        {"$project", "{customer: 1, _id: 0}", [&] { return frame->ProjectionBuilder(); },
         [&] { return frame->ProjectionBuilder()->IsEmpty(); }, nullptr, 8, "{city: 1}", 8},
        {"$sort", "{qty: -1}", [&] { return frame->SortBuilder(); }, [&] { return frame->SortBuilder()->IsEmpty(); },
         [&] { frame->SortBuilder()->RemoveAllSortItems(); }, 8, "{city: 1, qty: -1}", 8},
    };
    for (const auto &c : cases) {
        const std::string what = c.op;
        ASSERT_EQ(facade.aggregationPipelineFormAssignAggregateBuilderInfo(
                      service, QStringLiteral("db.orders.aggregate([{%1: %2}])").arg(c.op, c.body)),
                  libkorInterface::AggregateBuilderAssignStatusSuccess);
        facade.aggregationPipelineFormSelectDiagramStageAtIndex(service, -1);
        ASSERT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == -1; })) << what;
        facade.aggregationPipelineFormSelectDiagramStageAtIndex(service, 0);
        ASSERT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == 0; })) << what;
        frame->BuilderButton()->click();
        EXPECT_TRUE(c.builder()->isVisible()) << what;
        EXPECT_FALSE(frame->ScriptPanel()->isVisible()) << what;
        EXPECT_FALSE(c.empty()) << what;

        // Builder to script: the stage's script is written from the list,
        // as built and once emptied in the builder.
        frame->BuilderChanged(c.builder());
        EXPECT_EQ(outputRows(), c.rows) << what;
        if (c.clear) {
            c.clear();
            frame->BuilderChanged(c.builder());
            TCCZelmora::TAggregationPipelineStageInfo cleared;
            ASSERT_TRUE(facade.aggregationPipelineFormObtainStageInfo(service, 0, cleared));
            EXPECT_EQ(cleared.MQL.remove(QLatin1Char(' ')), QStringLiteral("{}")) << what;
        }

        // Script to builder: typed text fills the builder.
        frame->TextButton()->click();
        EXPECT_TRUE(frame->ScriptPanel()->isVisible()) << what;
        TCCZelmora::TAggregationPipelineStageInfo info;
        ASSERT_TRUE(facade.aggregationPipelineFormObtainStageInfo(service, 0, info));
        EXPECT_EQ(GetEEMemoText(frame->ScriptEditorMemo()), info.MQL) << what;
        frame->ScriptEditorMemo()->SetText(c.typed);
        ASSERT_TRUE(facade.aggregationPipelineFormObtainStageInfo(service, 0, info));
        EXPECT_EQ(info.MQL, QString::fromUtf8(c.typed)) << what;
        frame->BuilderButton()->click();
        EXPECT_TRUE(c.builder()->isVisible()) << what;
        EXPECT_FALSE(c.empty()) << what;
        frame->BuilderChanged(c.builder());
        EXPECT_EQ(outputRows(), c.typedRows) << what;

        // A script that does not parse stays text; the builder button says why.
        frame->TextButton()->click();
        frame->ScriptEditorMemo()->SetText("{qty: }");
        EXPECT_EQ(messagesShownBy([&] { frame->BuilderButton()->click(); }).size(), 1) << what;
        EXPECT_TRUE(frame->TextButton()->isChecked()) << what;
        EXPECT_FALSE(c.builder()->isVisible()) << what;
    }
    shoot("pipeline-builders.png");
}

// A right click in the stage's script editor opens its menu: beautify, a
// snippet made of the selection, and the editing commands, each enabled
// exactly when it has something to act on.
TEST_F(AggregationPipelineWindowTest, TheScriptEditorsRightClickMenuOffersSnippetsAndEditing)
{
    window = openWindow();
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    window->ImportScriptFile(writeScript(QStringLiteral("two.js"), TwoStages));
    ASSERT_TRUE(waitUntil([&] { return frame->StageStates().Count() == 2; }));
    QTest::mouseClick(frame->Diagram(), Qt::LeftButton, {}, frame->Diagram()->NodeRect(0).center());
    ASSERT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == 0; }));
    frame->TextButton()->click();
    QWidget *editor = frame->ScriptEditorMemo()->EditingWindow();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());

    const auto rightClick = [&] {
        // A mouse's right click reaches the editor's viewport.
        auto *area = qobject_cast<QAbstractScrollArea *>(editor);
        QWidget *target = area ? area->viewport() : editor;
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), target->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(target, &event);
        QMenu *menu = frame->ScriptEditorMenu();
        EXPECT_TRUE(waitUntil([&] { return menu && menu->isVisible(); }));
        return menu;
    };
    const auto item = [&](QMenu *menu, const char *name) {
        return menu->findChild<QAction *>(QString::fromLatin1(name));
    };
    QMenu *menu = rightClick();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, QStringList({"Beautify Script", "-", "Create Snippet", "-", "Undo", "Redo", "-", "Cut", "Copy",
                                  "Copy with Quotes", "Paste", "-", "Select Current Statement", "Select All"}));
    // Nothing selected: nothing to cut, copy or make a snippet of.
    struct Case {
        const char *action;
        bool withoutSelection;
        bool withSelection;
    };
    const Case cases[] = {{"acCreateSnippet", false, true}, {"acCutM", false, true},       {"acCopyM", false, true},
                          {"acCopyQuotedJava", false, true}, {"acCopyQuotedObjC", false, true},
                          {"acSQLFormatting", true, true},  {"acSelectAllM", true, true}};
    for (const Case &c : cases)
        EXPECT_EQ(item(menu, c.action)->isEnabled(), c.withoutSelection) << c.action;
    menu->hide();

    // Select Current Statement from the menu selects the stage's body; the
    // selection then enables the rest.
    item(rightClick(), "acSelectCurrentStatementM")->trigger();
    EXPECT_EQ(frame->ScriptEditorMemo()->GetSelectedText(0), GetEEMemoText(frame->ScriptEditorMemo()).toUtf8());
    menu = rightClick();
    for (const Case &c : cases)
        EXPECT_EQ(item(menu, c.action)->isEnabled(), c.withSelection) << c.action;
    menu->hide();
}

// The record label follows the current document as the user clicks a row
// and moves on with the keyboard.
TEST_F(AggregationPipelineWindowTest, TheRecordLabelFollowsTheCurrentDocument)
{
    window = openWindow();
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    window->ImportScriptFile(writeScript(QStringLiteral("two.js"), TwoStages));
    ASSERT_TRUE(waitUntil([&] { return frame->StageStates().Count() == 2; }));
    window->PreviewExecute(false);
    ASSERT_TRUE(waitUntil([&] { return !frame->IsProcessing() && window->acPreviewAll->isEnabled(); }));
    QTest::mouseClick(frame->Diagram(), Qt::LeftButton, {}, frame->Diagram()->NodeRect(0).center());
    ASSERT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == 0; }));
    TDataEditFrame *grid = frame->OutputPreviewGrid();
    ASSERT_EQ(rowsShown(grid), 6);
    EXPECT_EQ(frame->OutputRecordLabel()->text(), QStringLiteral("Document 1 of 6"));

    TZelmoraGrid *view = grid->NGrid;
    const QRect third = view->CellRect(1, 3);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(grid->CCDatasetForDisplay()->RecNo(), 3);
    EXPECT_EQ(frame->OutputRecordLabel()->text(), QStringLiteral("Document 3 of 6"));
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(frame->OutputRecordLabel()->text(), QStringLiteral("Document 4 of 6"));
}

// Beautify Script from the editor's menu lays a one-line stage out one
// member a line, keeping short objects on one line and the member order.
TEST_F(AggregationPipelineWindowTest, BeautifyScriptLaysAOneLineStageOut)
{
    window = openWindow();
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    window->ImportScriptFile(writeScript(QStringLiteral("two.js"), TwoStages));
    ASSERT_TRUE(waitUntil([&] { return frame->StageStates().Count() == 2; }));
    QTest::mouseClick(frame->Diagram(), Qt::LeftButton, {}, frame->Diagram()->NodeRect(0).center());
    ASSERT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == 0; }));
    frame->TextButton()->click();
    TEEMemo *memo = frame->ScriptEditorMemo();
    QWidget *editor = memo->EditingWindow();
    ASSERT_NE(editor, nullptr);
    memo->SetText(QByteArray("{ \"status\" : \"open\", \"qty\" : { \"$gt\" : 2, \"$lt\" : 9 }, \"tags\" : [\"a\"] }"));

    auto *area = qobject_cast<QAbstractScrollArea *>(editor);
    QWidget *target = area ? area->viewport() : editor;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), target->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(target, &event);
    QMenu *menu = frame->ScriptEditorMenu();
    ASSERT_TRUE(waitUntil([&] { return menu && menu->isVisible(); }));
    QAction *beautify = menu->findChild<QAction *>(QStringLiteral("acSQLFormatting"));
    ASSERT_NE(beautify, nullptr);
    menu->hide();
    ZelmoraOptions.FormatBraceLength = 26;
    beautify->trigger();
    EXPECT_EQ(GetEEMemoText(memo),
              QStringLiteral("{\n  \"status\" : \"open\",\n  \"qty\" : { \"$gt\" : 2, \"$lt\" : 9 },\n  \"tags\" : [\"a\"]\n}"));
}

// Each key the designer passes on reaches the match, project and sort
// builders' lists, typed after a click on the list's row. The designer
// passes on no Ctrl+C or Ctrl+V: those stay with the focused control.
TEST_F(AggregationPipelineWindowTest, TheStageBuildersAnswerEveryKeyTypedIntoTheirRows)
{
    window = openWindow();
    TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
    void *service = window->FCSFormHandle;
    QApplication::setActiveWindow(window);
    QList<criteriakeys::KeyCase> cases;
    for (const criteriakeys::KeyCase &c : criteriakeys::SharedCases())
        if (!c.Keys.contains(criteriakeys::Key{Qt::Key_C, Qt::ControlModifier}))
            cases << c;
    struct {
        const char *op;
        const char *body;
        criteriakeys::ListUnderTest list;
    } stages[] = {
        {"$match", "{status: 'open'}", criteriakeys::FilterListUnderTest(frame->FilterBuilder()->FilterNestedList())},
        {"$project", "{customer: 1}", criteriakeys::FieldListUnderTest(frame->ProjectionBuilder()->ProjectionNestedList())},
        {"$sort", "{qty: -1}", criteriakeys::FieldListUnderTest(frame->SortBuilder()->SortNestedList())},
    };
    for (auto &stage : stages) {
        SCOPED_TRACE(stage.op);
        ASSERT_EQ(facade.aggregationPipelineFormAssignAggregateBuilderInfo(
                      service, QStringLiteral("db.orders.aggregate([{%1: %2}])").arg(stage.op, stage.body)),
                  libkorInterface::AggregateBuilderAssignStatusSuccess);
        facade.aggregationPipelineFormSelectDiagramStageAtIndex(service, -1);
        ASSERT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == -1; }));
        facade.aggregationPipelineFormSelectDiagramStageAtIndex(service, 0);
        ASSERT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == 0; }));
        frame->BuilderButton()->click();
        ASSERT_TRUE(waitUntil([&] { return stage.list.List->isVisible(); }));
        // An edit becomes the stage's script in the core library.
        stage.list.Settle = [&] {
            EXPECT_TRUE(waitUntil([&] { return !frame->IsProcessing() && stage.list.List->isEnabled(); }));
            QApplication::processEvents();
        };
        criteriakeys::ExpectKeysAct(stage.list, cases);
    }
}

TEST_F(AggregationPipelineWindowTest, TheImportButtonStaysAfterAnImportReplacedTheStages)
{
    window = openWindow();
    auto *bar = window->findChild<QToolBar *>();
    ASSERT_NE(bar, nullptr);
    const auto importShown = [&] {
        QWidget *button = bar->widgetForAction(window->acImportQuery);
        return button && button->isVisible();
    };
    ASSERT_TRUE(importShown());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        window->ImportScriptFile(writeScript(QStringLiteral("two.js"), TwoStages));
        ASSERT_TRUE(waitUntil([&] { return window->PipelineDesignFrame()->StageStates().Count() == 2; }));
        QApplication::processEvents();
        EXPECT_TRUE(importShown());
        EXPECT_TRUE(window->acImportQuery->isEnabled());
    }
}
