// The data-source designer's pipeline node editor over the real core
// library and the MongoDB stand-in: a new pipeline shows its connection and
// database with "Untitled" and leaves on Cancel without a question; once
// changed it asks before discarding, and saving asks for a free name and
// adds a node that reads the pipeline's documents.
#include "AggregationPipelineNodeEditor.h"
#include "AggregationPipelineDesignFrame.h"
#include "AggregationPipelineDesignMONGODB.h"
#include "AggregationPipelineStageDiagram.h"
#include "ChartsParameterTree.h"
#include "EEMemo.h"
#include "FilterNestedListFrame.h"
#include "InfoPageControlFrame.h"
#include "CMBase.h"
#include "ChartsDataSourceDesignForm.h"
#include "DataSourceDesignActions.h"
#include "DarkThemeControls.h"
#include "DialogServices.h"
#include "EEAutoCompleteBox.h"
#include "EEAutoCompleteMemo.h"
#include "NodeEditorHost.h"
#include "SettingsStore.h"
#include "SnippetManagerFrame.h"
#include "PipelineWindowShowing.h"
#include "StandInDatabase.h"
#include "WDialogForm.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_LibKor.h"
#include "../common/TreeClicks.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using designertest::waitUntil;

class AggregationPipelineNodeEditorTest : public standin::ShopDatabaseTest {
protected:
    void SetUp() override
    {
        coreErrors().clear();
        popError = [](void *, std::intptr_t, const char *text) { coreErrors().push_back(text ? text : ""); };
        ShopDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        previousHook = SetModalDialogHook([this](QDialog &dialog) {
            auto *form = qobject_cast<TWDialogForm *>(&dialog);
            if (!form)
                return int(mrCancel);
            seen.append(form->laMessage->text() + QLatin1Char('|') + form->edUserInput->text());
            if (answers.isEmpty())
                return int(mrCancel);
            const auto [result, input] = answers.takeFirst();
            if (!input.isNull())
                form->edUserInput->setText(input);
            return result;
        });
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
        std::unique_ptr<TCMBase> base(CreateCMObjectForHandle(database));
        ASSERT_TRUE(base);
        void *diagram = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Mongo"),
                                                                          {base->CCServer()}, dataSource, diagram));
    }
    void TearDown() override
    {
        delete editor.data();
        QApplication::processEvents();
        threads->WaitThreadsTerminate();
        SetModalDialogHook(previousHook);
        stopCore();
    }

    // A loaded editor of a new pipeline of the data source.
    void openNewPipeline()
    {
        void *file = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormPrepareNewJoinTreeAggregationPipeline(service, dataSource, database, file));
        editor = new TAggregationPipelineNodeEditor(nullptr);
        editor->resize(1200, 800);
        editor->show();
        editor->OnCloseEvent = [this](TPipelineNodeEditorView *) { ++closed; };
        bool ready = false;
        editor->PrepareShow(service, dataSource, nullptr, database, QString(), file, [&] { ready = true; });
        ASSERT_TRUE(waitUntil([&] { return ready; }));
    }
    // The stages of script imported into the editor's pipeline, replacing
    // its own, until the editor offers to save them.
    void importStages(const char *script)
    {
        const QString path = documents.filePath(QStringLiteral("open.js"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        TAggregationPipelineMONGODBForm::AskImportStages() = [](int) { return 0; };
        editor->PipelineForm()->ImportScriptFile(path);
        ASSERT_TRUE(waitUntil([&] { return editor->ApplyButton()->isVisible(); }));
    }
    // The node opened again as the data-source designer opens it.
    void reopenNode(void *node, const QString &name)
    {
        void *file = nullptr;
        ASSERT_TRUE(
            facade.chartsWorkspaceFormPrepareJoinTreeAggregationPipelineWithNode(service, dataSource, node, file));
        editor = new TAggregationPipelineNodeEditor(nullptr);
        editor->resize(1200, 800);
        editor->show();
        bool ready = false;
        editor->PrepareShow(service, dataSource, node, database, name, file, [&] { ready = true; });
        ASSERT_TRUE(waitUntil([&] { return ready; }));
    }
    // A shown data-source designer on the data source, its stand-in
    // connection opened and the database "shop" right-clicked in the tree.
    void openDesignerOnShop(QPointer<TChartsDataSourceDesignForm> &form)
    {
        RegisterAggregationPipelineNodeEditor();
        form = new TChartsDataSourceDesignForm();
        form->resize(1200, 800);
        form->show();
        form->PrepareShow(nullptr, nullptr, dataSource, service, workspace->ChartsHandle());
        ASSERT_TRUE(waitUntil([&] { return !form->IsPreparing(); }));
        TSourceTreeNode *server = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (TSourceTreeNode *section : {form->ProjectSectionNode(), form->WorkspaceSectionNode()})
                for (int i = 0; section && i < section->childCount(); ++i)
                    if (auto *node = static_cast<TSourceTreeNode *>(section->child(i)); node->Data.Name == "stand-in")
                        server = node;
            return server != nullptr;
        }));
        form->SourceTreeDoubleClicked(server);
        ASSERT_TRUE(waitUntil([&] { return server->Data.FetchedChild && !form->IsNodeAnimating(server); }));
        TSourceTreeNode *shop = nullptr;
        for (int i = 0; i < server->childCount(); ++i)
            if (auto *node = static_cast<TSourceTreeNode *>(server->child(i)); node->Data.Name == "shop")
                shop = node;
        ASSERT_NE(shop, nullptr);
        treeclicks::RightClickItem(form->SourceTree(), shop);
    }
    // The errors the core library told, in order.
    static std::vector<std::string> &coreErrors()
    {
        static std::vector<std::string> errors;
        return errors;
    }
    qint32 nodeCount()
    {
        void *accessor = facade.beginReadAccess(dataSource);
        const qint32 count = kor::objectReadListCount(accessor, 45);
        facade.endAccess(accessor);
        return count;
    }

    QPointer<TAggregationPipelineNodeEditor> editor;
    void *dataSource = nullptr;
    int closed = 0;
    ModalDialogHook previousHook;
    QStringList seen;
    QList<std::pair<int, QString>> answers;
};

} // namespace

TEST_F(AggregationPipelineNodeEditorTest, ANewPipelineLeavesOnCancelWithoutAQuestion)
{
    ASSERT_NO_FATAL_FAILURE(openNewPipeline());
    EXPECT_EQ(editor->PathLabel()->text(), QStringLiteral("stand-in / shop / Untitled"));
    EXPECT_FALSE(editor->ApplyButton()->isVisible());
    EXPECT_EQ(editor->CancelButton()->text(), QStringLiteral("Cancel"));
    editor->btCancelClick();
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(closed, 1);
}

// The layout of a pipeline belongs to a pipeline with a key of its own: the
// editor embedded in the data-source designer leaves the user's settings
// as they were, and the layout values a saved window left behind under the
// application's key are not its to read.
TEST_F(AggregationPipelineNodeEditorTest, TheEmbeddedPipelineKeepsNoLayoutInTheSettings)
{
    const QString applicationKey = QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge");
    const QString strayKey = applicationKey + QStringLiteral("\\AggregationPipeline");
    zplatform::SettingsStore::deleteKey(zplatform::SettingsRoot::CurrentUser, strayKey);
    ASSERT_NO_FATAL_FAILURE(openNewPipeline());
    // The data-source designer closes the editor's window once it leaves.
    editor->OnCloseEvent = [this](TPipelineNodeEditorView *view) {
        ++closed;
        view->Close();
    };
    QTest::mouseClick(editor->CancelButton(), Qt::LeftButton);
    ASSERT_EQ(closed, 1);
    QApplication::processEvents();
    EXPECT_FALSE(zplatform::SettingsStore::keyExists(zplatform::SettingsRoot::CurrentUser, strayKey));
}

TEST_F(AggregationPipelineNodeEditorTest, AChangedPipelineAsksBeforeDiscardingAndSavesUnderAFreeName)
{
    ASSERT_NO_FATAL_FAILURE(openNewPipeline());
    ASSERT_NO_FATAL_FAILURE(
        importStages("db.orders.aggregate([{$match: {status: 'open'}}, {$project: {customer: 1, _id: 0}}])"));
    EXPECT_EQ(editor->CancelButton()->text(), QStringLiteral("Discard"));

    // Discard asks; Cancel keeps the editor and its stages.
    editor->btCancelClick();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.front().startsWith(QStringLiteral("Are you sure to discard the changes?"))) << seen.front().toStdString();
    EXPECT_EQ(closed, 0);

    // A name the data source has is asked again with what was typed; a
    // free one saves the node.
    void *file = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormPrepareNewJoinTreeAggregationPipeline(service, dataSource, database, file));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeAggregationPipelineNode(service, dataSource,
                                                                             editor->PipelineForm()->FCSFormHandle,
                                                                             file, QStringLiteral("Taken")));
    seen.clear();
    answers = {{mrOk, QStringLiteral("Taken")}, {mrOk, QStringLiteral("Open orders")}};
    editor->ApplyChanges();
    ASSERT_TRUE(waitUntil([&] { return closed == 1; }));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[1].endsWith(QStringLiteral("|Taken"))) << seen[1].toStdString();
    EXPECT_EQ(nodeCount(), 2);
}

// The run options set on the Options node go into the node with the
// stages: reopening the node shows Allow Disk Use still ticked, and the
// designer's script carries it again.
TEST_F(AggregationPipelineNodeEditorTest, AllowDiskUseIsKeptInTheNodeAndComesBackWhenItIsReopened)
{
    ASSERT_NO_FATAL_FAILURE(openNewPipeline());
    ASSERT_NO_FATAL_FAILURE(importStages("db.orders.aggregate([{$match: {status: 'open'}}])"));
    const auto optionsCheckBox = [this] {
        return standin::allowDiskUseOfOptionsNode(editor->PipelineForm()->PipelineDesignFrame());
    };
    QCheckBox *allowDiskUse = optionsCheckBox();
    ASSERT_NE(allowDiskUse, nullptr);
    QTest::mouseClick(allowDiskUse, Qt::LeftButton, {}, QPoint(4, allowDiskUse->height() / 2));
    ASSERT_TRUE(allowDiskUse->isChecked());
    answers = {{mrOk, QStringLiteral("On disk")}};
    QTest::mouseClick(editor->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closed == 1; }));
    const std::vector<void *> nodes = ztest::KorTreeAccess{facade}.list(dataSource, 45);
    ASSERT_EQ(nodes.size(), 1u);
    delete editor.data();
    QApplication::processEvents();

    ASSERT_NO_FATAL_FAILURE(reopenNode(nodes[0], QStringLiteral("On disk")));
    void *form = editor->PipelineForm()->FCSFormHandle;
    EXPECT_EQ(facade.aggregationPipelineFormGetStagesCount(form), 1);
    EXPECT_TRUE(facade.aggregationPipelineFormObtainMQL(form).contains(QStringLiteral("allowDiskUse")));
    allowDiskUse = optionsCheckBox();
    ASSERT_NE(allowDiskUse, nullptr);
    EXPECT_TRUE(allowDiskUse->isChecked());
}

// The run options a node keeps come from its file and may hold anything:
// whatever they hold, the node opens again with its stages and the option
// off, and what follows the options in them adds nothing to the pipeline.
TEST_F(AggregationPipelineNodeEditorTest, HostileRunOptionsOpenTheNodeWithItsStagesAndTheOptionOff)
{
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    const struct {
        const char *what;
        std::string options;
    } cases[] = {
        {"malformed", "{\"allowDiskUse\": "},
        {"an array", "[true]"},
        {"a text", "\"allowDiskUse\""},
        {"allowDiskUse a text", "{\"allowDiskUse\": \"yes\"}"},
        {"allowDiskUse a number", "{\"allowDiskUse\": 1}"},
        {"an unknown option", "{\"bypass\": true}"},
        {"a second document after it", "{\"allowDiskUse\": true}, {\"$out\": \"x\"}"},
        {"a closing of the call", "{\"allowDiskUse\": true}); db.orders.drop("},
        {"a megabyte text", "{\"allowDiskUse\": true, \"note\": \"" + std::string(1 << 20, 'a') + "\"}"},
        {"10,000-deep nesting", "{\"allowDiskUse\": " + deep + "}"},
    };
    ASSERT_NO_FATAL_FAILURE(openNewPipeline());
    ASSERT_NO_FATAL_FAILURE(importStages("db.orders.aggregate([{$match: {status: 'open'}}])"));
    answers = {{mrOk, QStringLiteral("Kept")}};
    QTest::mouseClick(editor->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closed == 1; }));
    const std::vector<void *> nodes = ztest::KorTreeAccess{facade}.list(dataSource, 45);
    ASSERT_EQ(nodes.size(), 1u);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        delete editor.data();
        QApplication::processEvents();
        ztest::KorTreeAccess{facade}.writeString(nodes[0], 27, c.options);
        coreErrors().clear();
        ASSERT_NO_FATAL_FAILURE(reopenNode(nodes[0], QStringLiteral("Kept")));
        ASSERT_EQ(coreErrors().size(), 1u);
        EXPECT_NE(coreErrors()[0].find("left off"), std::string::npos) << coreErrors()[0].substr(0, 300);
        void *form = editor->PipelineForm()->FCSFormHandle;
        EXPECT_EQ(facade.aggregationPipelineFormGetStagesCount(form), 1);
        const QString script = facade.aggregationPipelineFormObtainMQL(form);
        EXPECT_TRUE(script.contains(QStringLiteral("$match"))) << script.left(200).toStdString();
        EXPECT_FALSE(script.contains(QStringLiteral("allowDiskUse"))) << script.left(200).toStdString();
        QCheckBox *allowDiskUse = standin::allowDiskUseOfOptionsNode(editor->PipelineForm()->PipelineDesignFrame());
        ASSERT_NE(allowDiskUse, nullptr);
        EXPECT_FALSE(allowDiskUse->isChecked());
    }
}

// The node is saved with "Save Pipeline" only: the embedded window has no
// menu bar, so no File > Save As that would write a pipeline file the node
// never reads while its path still says "Untitled", and Save As's key
// starts nothing.
TEST_F(AggregationPipelineNodeEditorTest, TheEmbeddedWindowOffersNoSaveOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(openNewPipeline());
    TAggregationPipelineMONGODBForm *window = editor->PipelineForm();
    ASSERT_NE(window->ActionMainMenuBar, nullptr);
    EXPECT_FALSE(window->ActionMainMenuBar->isVisibleTo(editor));
    EXPECT_FALSE(window->acSave->isVisible());
    EXPECT_FALSE(window->acSaveAs->isVisible());
    window->activateWindow();
    window->PipelineDesignFrame()->setFocus();
    QTest::keyClick(window->PipelineDesignFrame(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_FALSE(window->ThreadOpened());
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(editor->PathLabel()->text().endsWith(QStringLiteral(" / Untitled")));
}

// The format routine the core library calls: the data source's text of the
// script written into the buffer, whole or cut to capacity - 1 bytes on a
// character boundary, and never a byte past capacity; an empty script or a
// closed window leave the buffer untouched.
TEST_F(AggregationPipelineNodeEditorTest, TheFormatRoutineWritesNoMoreThanTheBufferHolds)
{
    ASSERT_NO_FATAL_FAILURE(openNewPipeline());
    const std::int64_t formID = editor->PipelineForm()->FormID();
    const std::string untouched = "(untouched)";
    const struct {
        const char *script;
        std::int64_t formID;
        std::int64_t capacity;
        std::string expected;
    } cases[] = {
        {"", formID, 32, untouched},
        {nullptr, formID, 32, untouched},
        {R"([{"$limit": 2}])", formID, 32, R"([{"$limit": 2}])"},
        {R"([{"$limit": 2}])", formID, 6, R"([{"$l)"},
        {"[\"\xC3\xA5\xC3\xA5\"]", formID, 5, "[\"\xC3\xA5"},
        {"[\"\xC3\xA5\xC3\xA5\"]", formID, 4, "[\""},
        {R"([{"$limit": 2}])", formID + 100000, 32, untouched},
    };
    for (const auto &c : cases) {
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        std::memcpy(buffer, untouched.c_str(), untouched.size() + 1);
        aggregationPipelineFormatScriptCallback(editor.data(), c.formID, c.script, buffer, c.capacity);
        const std::string what = std::string(c.script ? c.script : "(nil)") + " in " + std::to_string(c.capacity);
        EXPECT_EQ(std::string(buffer), c.expected) << what;
        const std::size_t written = std::max<std::size_t>(untouched.size() + 1, std::size_t(c.capacity));
        EXPECT_EQ(std::string(buffer + written, sizeof buffer - written), std::string(sizeof buffer - written, '#'))
            << what;
    }
}

// The workspace's parameters sit beside the pipeline: listed when the
// editor opens, joined by one made while it is open, and a double-click's
// placeholder goes into the stage script.
TEST_F(AggregationPipelineNodeEditorTest, TheWorkspaceParametersAreListedBesideThePipeline)
{
    ASSERT_NO_FATAL_FAILURE(openNewPipeline());
    ASSERT_EQ(editor->ParametersPanel(), editor->ParameterTree()->parentWidget());
    QTreeWidget *tree = editor->ParameterTree()->VTree();
    ASSERT_TRUE(waitUntil([&] { return tree->topLevelItemCount() == 1; })) << "the sample has the parameter Year";
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Year"));
    EXPECT_FALSE(editor->ParameterTree()->isHidden());
    EXPECT_TRUE(!editor->ParameterEmptyPanel() || editor->ParameterEmptyPanel()->isHidden());

    TEEMemo *script = editor->PipelineForm()->PipelineDesignFrame()->ScriptEditorMemo();
    script->SetText("");
    tree->setCurrentItem(tree->topLevelItem(0));
    editor->ParameterTree()->InsertSelected();
    const QString placeholder = TChartsParameterTreeFrame::NodeObject(tree->topLevelItem(0)).DragValue;
    EXPECT_FALSE(placeholder.isEmpty());
    EXPECT_EQ(GetEEMemoText(script), placeholder);

    // The stage filter editor tells what a parameter stands for, as the data
    // source does.
    const QString identifier = facade.chartsWorkspaceFormObtainParameterIdentifier(service, QStringLiteral("Year"));
    const QString hint = editor->PipelineForm()->PipelineDesignFrame()->FilterBuilder()->ObtainHintEvent(identifier, false);
    EXPECT_FALSE(hint.isEmpty());
    EXPECT_EQ(hint, facade.chartsWorkspaceFormObtainFilterHint(service, dataSource, identifier, false));

    // As the parameter dialog does on OK.
    void *copy = facade.chartsWorkspaceFormAddParameter(service);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateParameter(service, copy, nullptr, false));
    EXPECT_TRUE(waitUntil([&] { return tree->topLevelItemCount() == 2; }));
}

// The window's snippet panel is the editor's snippet frame for the host's
// pane, inserting into the stage script, and goes with the editor wherever
// the host put it; the stage script completes the workspace's parameters.
TEST_F(AggregationPipelineNodeEditorTest, TheSnippetPanelAndTheParameterWordsServeTheStageScript)
{
    ASSERT_NO_FATAL_FAILURE(openNewPipeline());
    auto *script = dynamic_cast<TEEAutoCompleteMemo *>(editor->PipelineForm()->PipelineDesignFrame()->ScriptEditorMemo());
    ASSERT_NE(script, nullptr);
    auto *snippets = dynamic_cast<TSnippetManagerFrame *>(editor->SnippetFrame());
    ASSERT_NE(snippets, nullptr);
    EXPECT_EQ(snippets->SnippetMemo(), script);

    const bool useCompletion = std::exchange(ZelmoraOptions.UseCodeCompletion, true);
    script->SetUseAutoComplete(true);
    script->SetText(QByteArray("Ye"));
    script->SetCurrentPosition(2);
    QStringList offered;
    ASSERT_TRUE(waitUntil([&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier);
        QCoreApplication::sendEvent(script->EditingWindow(), &press);
        offered.clear();
        if (script->IsAutoCompleteWindowShowing())
            for (int i = 0; i < script->AutoCompleteBox()->Count(); ++i)
                offered << QString::fromUtf8(script->AutoCompleteBox()->EntryAt(i).displayString);
        return offered.contains(QStringLiteral("Year"));
    })) << offered.join(QLatin1Char(',')).toStdString();
    ZelmoraOptions.UseCodeCompletion = useCompletion;

    QWidget pane;
    snippets->setParent(&pane);
    QPointer<QWidget> kept = snippets;
    delete editor.data();
    QApplication::processEvents();
    EXPECT_FALSE(kept) << "the snippet panel went with the editor";
}

// The source tree's "New Data Source Aggregation Pipeline..." on a MongoDB
// database opens the pipeline editor for it, as the tree's pipeline item does.
TEST_F(AggregationPipelineNodeEditorTest, TheSourceTreeCommandOpensANewPipelineForTheChosenDatabase)
{
    QPointer<TChartsDataSourceDesignForm> form;
    ASSERT_NO_FATAL_FAILURE(openDesignerOnShop(form));

    QAction *command = form->Actions()->Action("acNewAggregationPipeline");
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    ASSERT_TRUE(waitUntil([&] { return form->NodeEditorHost()->isAggregationPipelineEditorOpen(); }));
    auto *opened = dynamic_cast<TAggregationPipelineNodeEditor *>(form->NodeEditorHost()->AggregationPipelineForm());
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(waitUntil([&] { return opened->PathLabel()->text() == QStringLiteral("stand-in / shop / Untitled"); }));
    delete form.data();
    QApplication::processEvents();
    threads->WaitThreadsTerminate();
}

// Opening a stage's script editor with the Text button, in the pipeline
// editor of the data-source designer, brings up the designer's Snippet page
// that holds the pipeline's snippets.
TEST_F(AggregationPipelineNodeEditorTest, TheTextButtonOfAStageBringsUpTheDesignersSnippetPage)
{
    QPointer<TChartsDataSourceDesignForm> form;
    ASSERT_NO_FATAL_FAILURE(openDesignerOnShop(form));
    form->Actions()->Action("acNewAggregationPipeline")->trigger();
    ASSERT_TRUE(waitUntil([&] { return form->NodeEditorHost()->isAggregationPipelineEditorOpen(); }));
    editor = dynamic_cast<TAggregationPipelineNodeEditor *>(form->NodeEditorHost()->AggregationPipelineForm());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitUntil([&] { return form->NodeEditorHost()->SnippetFrame() != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(importStages("db.orders.aggregate([{$match: {status: 'open'}}])"));

    TAggregationPipelineDesignFrame *frame = editor->PipelineForm()->PipelineDesignFrame();
    QTest::mouseClick(frame->Diagram(), Qt::LeftButton, {}, frame->Diagram()->NodeRect(0).center());
    ASSERT_TRUE(waitUntil([&] { return frame->CurrentSelectedStage() == 0 && frame->TextButton()->isVisible(); }));
    TInfoPageControlFrame *pages = form->InfoPageControl();
    ASSERT_NE(pages->ActivePage(), form->SnippetPane());

    QTest::mouseClick(frame->TextButton(), Qt::LeftButton);
    EXPECT_TRUE(frame->ScriptEditorMemo()->isVisible());
    EXPECT_EQ(pages->ActivePage(), form->SnippetPane());
    EXPECT_TRUE(form->SnippetPane()->isAncestorOf(form->NodeEditorHost()->SnippetFrame()));
    delete form.data();
    QApplication::processEvents();
    threads->WaitThreadsTerminate();
}

// The node is run by the designer's preview and kept in the data source:
// the hosted window's tool bar offers neither Run nor Explain, nor on its
// Script Preview page the export of the pipeline as a script, nor the
// export of a result on any page.
TEST_F(AggregationPipelineNodeEditorTest, TheEmbeddedWindowOffersNoRunExplainOrScriptExport)
{
    ASSERT_NO_FATAL_FAILURE(openNewPipeline());
    TAggregationPipelineMONGODBForm *window = editor->PipelineForm();
    QToolBar *bar = window->ToolBar();
    const auto shown = [&](QAction *action) {
        QWidget *button = bar->widgetForAction(action);
        return button && button->isVisibleTo(editor);
    };
    QTabBar *tabs = window->PageControl()->tabBar();
    for (int page = 0; page < tabs->count(); ++page) {
        if (!tabs->isTabVisible(page))
            continue;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        ASSERT_EQ(window->PageControl()->currentIndex(), page);
        // The bar lays its buttons out when events are next handled.
        QApplication::processEvents();
        SCOPED_TRACE(tabs->tabText(page).toStdString());
        EXPECT_FALSE(shown(window->acRun));
        EXPECT_FALSE(shown(window->acExplain));
        EXPECT_FALSE(shown(window->acExportQuery));
        EXPECT_FALSE(shown(window->acExportOneResult));
    }
}

// Return in the hosted window, where the focused control lets it go by,
// presses Save once there is something to save, as it does in the rest of
// the editor.
TEST_F(AggregationPipelineNodeEditorTest, ReturnInsideTheHostedWindowPressesSaveOnceChanged)
{
    ASSERT_NO_FATAL_FAILURE(openNewPipeline());
    TAggregationPipelineDesignFrame *frame = editor->PipelineForm()->PipelineDesignFrame();
    QTest::keyClick(frame->Diagram(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(seen.isEmpty()) << "nothing to save yet";
    ASSERT_NO_FATAL_FAILURE(importStages("db.orders.aggregate([{$match: {status: 'open'}}])"));
    ASSERT_NE(standin::allowDiskUseOfOptionsNode(frame), nullptr);
    QLineEdit *optionEdit = frame->OptionsPanel()->findChild<QLineEdit *>();
    ASSERT_NE(optionEdit, nullptr);
    const struct {
        const char *where;
        QWidget *widget;
    } cases[] = {{"a line edit of the Options panel", optionEdit}, {"the stage diagram", frame->Diagram()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        seen.clear();
        c.widget->setFocus();
        QTest::keyClick(c.widget, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !seen.isEmpty(); }));
        EXPECT_TRUE(seen.front().startsWith(QStringLiteral("Enter aggregation pipeline name"))) << seen.front().toStdString();
        // The name dialog cancelled: the editor stays, changed.
        EXPECT_EQ(closed, 0);
        EXPECT_TRUE(editor->ApplyButton()->isVisible());
    }
}

// The path line, the tool bar and the hosted window sit on the window
// colour (dark grey in the dark theme), the line over the button row is
// light grey (mid grey), and the two buttons stand 8 px apart at the right.
TEST_F(AggregationPipelineNodeEditorTest, TheEditorsAreasTakeTheirThemesColoursAndTheButtonsTheirPlaces)
{
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    const struct {
        TZelmoraTheme theme;
        QColor area, separator, bottom;
    } cases[] = {
        {themeWindows, QApplication::palette().color(QPalette::Base), QColor(227, 227, 227), QColor()},
        {themeDark, QColor(40, 40, 40), QColor(80, 80, 80), QColor(64, 64, 64)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.theme == themeDark ? "dark" : "light");
        ZelmoraOptions.ZelmoraTheme = c.theme;
        delete editor.data();
        ASSERT_NO_FATAL_FAILURE(openNewPipeline());
        QApplication::processEvents();
        const QImage shot = editor->grab().toImage();
        const auto pixel = [&](QWidget *w, QPoint at) {
            return shot.pixelColor(w->mapTo(editor, at) * shot.devicePixelRatio()).rgb();
        };
        auto *top = editor->findChild<QWidget *>(QStringLiteral("plTop"));
        auto *separator = editor->findChild<QWidget *>(QStringLiteral("plSeparator"));
        auto *bottom = editor->findChild<QWidget *>(QStringLiteral("plBottom"));
        ASSERT_TRUE(top && separator && bottom);
        QToolBar *bar = editor->PipelineForm()->ToolBar();
        EXPECT_EQ(pixel(top, QPoint(top->width() - 3, top->height() / 2)), c.area.rgb());
        EXPECT_EQ(pixel(bar, QPoint(bar->width() - 3, bar->height() / 2)), c.area.rgb());
        EXPECT_EQ(separator->height(), 1);
        EXPECT_EQ(pixel(separator, QPoint(separator->width() / 2, 0)), c.separator.rgb());
        if (c.bottom.isValid())
            EXPECT_EQ(pixel(bottom, QPoint(2, 2)), c.bottom.rgb());
        EXPECT_EQ(top->height(), 41);
        EXPECT_EQ(editor->PathLabel()->pos(), QPoint(12, 13));
        EXPECT_GE(editor->PathLabel()->width(), editor->PathLabel()->sizeHint().width()) << "the whole path shows";
        EXPECT_EQ(bottom->height(), 40);
        // Save shows once changed; then both buttons stand in the row.
        ASSERT_NO_FATAL_FAILURE(importStages("db.orders.aggregate([{$match: {status: 'open'}}])"));
        for (const auto &[button, fromRight] :
             {std::pair{editor->ApplyButton(), 216}, std::pair{editor->CancelButton(), 108}}) {
            const QRect at(button->mapTo(editor, QPoint(0, 0)), button->size());
            EXPECT_EQ(at.size(), QSize(100, 25)) << button->text().toStdString();
            EXPECT_EQ(editor->width() - at.left(), fromRight) << button->text().toStdString();
            EXPECT_EQ(at.top() - bottom->mapTo(editor, QPoint(0, 0)).y(), 8) << button->text().toStdString();
        }
        answers = {};
        editor->DiscardChanges();
    }
    ZelmoraOptions.ZelmoraTheme = saved;
}

// In the dark theme the editor's own controls are dark too: the path reads
// light on the path line, the buttons and the parameter list have dark
// faces; in the light theme the path is dark on light.
TEST_F(AggregationPipelineNodeEditorTest, TheEditorsOwnControlsFollowTheTheme)
{
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    const auto lightness = [](const QImage &image, bool most) {
        int found = most ? 0 : 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int l = image.pixelColor(x, y).lightness();
                found = most ? qMax(found, l) : qMin(found, l);
            }
        return found;
    };
    for (const TZelmoraTheme theme : {themeDark, themeWindows}) {
        const bool dark = theme == themeDark;
        SCOPED_TRACE(dark ? "dark" : "light");
        ZelmoraOptions.ZelmoraTheme = theme;
        delete editor.data();
        ASSERT_NO_FATAL_FAILURE(openNewPipeline());
        QApplication::processEvents();
        auto *tree = editor->ParameterTree()->findChild<QTreeView *>();
        ASSERT_NE(tree, nullptr);
        const QImage path = editor->PathLabel()->grab().toImage();
        const QImage cancel = editor->CancelButton()->grab().toImage();
        const QImage parameters = tree->viewport()->grab().toImage();
        const QColor listFace = parameters.pixelColor(parameters.width() - 3, parameters.height() - 3);
        const QColor buttonFace = cancel.pixelColor(4, cancel.height() / 2);
        if (dark) {
            EXPECT_GT(lightness(path, true), 180) << "the path's text is light";
            EXPECT_LT(buttonFace.lightness(), 110) << buttonFace.name().toStdString();
            EXPECT_LT(listFace.lightness(), 110) << listFace.name().toStdString();
        } else {
            EXPECT_LT(lightness(path, false), 80) << "the path's text is dark";
            EXPECT_GT(buttonFace.lightness(), 150) << buttonFace.name().toStdString();
            EXPECT_GT(listFace.lightness(), 150) << listFace.name().toStdString();
        }
    }
    ZelmoraOptions.ZelmoraTheme = saved;
}


// Typing a time limit into the Options stage slowly, a digit at a time, each
// digit reaching the pipeline before the next: the box keeps the focus and
// the whole number, and Return then presses Save. The same for a click on
// Allow Disk Use followed by Return.
TEST_F(AggregationPipelineNodeEditorTest, TheOptionsKeepTheFocusWhileTypedInAndReturnPressesSave)
{
    ASSERT_NO_FATAL_FAILURE(openNewPipeline());
    ASSERT_NO_FATAL_FAILURE(importStages("db.orders.aggregate([{$match: {status: 'open'}}])"));
    TAggregationPipelineDesignFrame *frame = editor->PipelineForm()->PipelineDesignFrame();
    QApplication::setActiveWindow(editor);
    // What a key press reaches: the focused control, else the window.
    const auto press = [&](Qt::Key key) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : editor->window(), key);
    };
    const auto optionsMaxTime = [&] {
        return editor->PipelineForm()->PipelineDesignFrame()->OptionsPanel()->findChild<QLineEdit *>();
    };
    ASSERT_NE(standin::allowDiskUseOfOptionsNode(frame), nullptr);
    QLineEdit *maxTime = optionsMaxTime();
    ASSERT_NE(maxTime, nullptr);
    QTest::mouseClick(maxTime, Qt::LeftButton);
    ASSERT_TRUE(maxTime->hasFocus());
    for (const Qt::Key digit : {Qt::Key_2, Qt::Key_5, Qt::Key_0}) {
        press(digit);
        // The typed text reaches the pipeline after the change interval.
        QTest::qWait(400);
    }
    EXPECT_EQ(optionsMaxTime()->text(), QStringLiteral("250"));
    EXPECT_TRUE(optionsMaxTime()->hasFocus());
    seen.clear();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !seen.isEmpty(); }));
    EXPECT_TRUE(seen.front().startsWith(QStringLiteral("Enter aggregation pipeline name"))) << seen.front().toStdString();

    QCheckBox *allowDiskUse = standin::allowDiskUseOfOptionsNode(frame);
    ASSERT_NE(allowDiskUse, nullptr);
    QTest::mouseClick(allowDiskUse, Qt::LeftButton, {}, QPoint(4, allowDiskUse->height() / 2));
    QTest::qWait(400);
    seen.clear();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(closed, 0);
}

// On a clean editor the first digit typed into Max Time and Return pressed
// at once, with no pause for the change interval: Return takes the digit
// and presses Save, which asks a new node for its name and saves an
// existing node straight away with the digit in it.
TEST_F(AggregationPipelineNodeEditorTest, ReturnStraightAfterTheFirstTypedChangeTakesItAndPressesSave)
{
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing node" : "new node");
        delete editor.data();
        QApplication::processEvents();
        closed = 0;
        seen.clear();
        answers = {};
        void *node = nullptr;
        if (existing) {
            ASSERT_NO_FATAL_FAILURE(openNewPipeline());
            ASSERT_NO_FATAL_FAILURE(importStages("db.orders.aggregate([{$match: {status: 'open'}}])"));
            answers = {{mrOk, QStringLiteral("Quick %1").arg(nodeCount())}};
            QTest::mouseClick(editor->ApplyButton(), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return closed == 1; }));
            const std::vector<void *> nodes = ztest::KorTreeAccess{facade}.list(dataSource, 45);
            ASSERT_FALSE(nodes.empty());
            node = nodes.back();
            delete editor.data();
            QApplication::processEvents();
            closed = 0;
            seen.clear();
            ASSERT_NO_FATAL_FAILURE(reopenNode(node, QStringLiteral("Quick")));
            editor->OnCloseEvent = [this](TPipelineNodeEditorView *) { ++closed; };
        } else {
            ASSERT_NO_FATAL_FAILURE(openNewPipeline());
        }
        ASSERT_FALSE(editor->ApplyButton()->isVisible()) << "the editor starts clean";
        QApplication::setActiveWindow(editor);
        TAggregationPipelineDesignFrame *frame = editor->PipelineForm()->PipelineDesignFrame();
        ASSERT_NE(standin::allowDiskUseOfOptionsNode(frame), nullptr) << "the Options stage is shown";
        ASSERT_FALSE(editor->ApplyButton()->isVisible()) << "showing the Options stage changes nothing";
        QLineEdit *maxTime = frame->OptionsPanel()->findChild<QLineEdit *>();
        ASSERT_NE(maxTime, nullptr);
        QTest::mouseClick(maxTime, Qt::LeftButton);
        ASSERT_TRUE(maxTime->hasFocus());
        QTest::keyClick(maxTime, Qt::Key_End);
        QTest::keyClick(maxTime, Qt::Key_9);
        QTest::keyClick(maxTime, Qt::Key_Return);
        if (!existing) {
            ASSERT_TRUE(waitUntil([&] { return !seen.isEmpty(); })) << "Return asks for the new node's name";
            EXPECT_EQ(seen.size(), 1);
            EXPECT_TRUE(seen.front().startsWith(QStringLiteral("Enter aggregation pipeline name")))
                << seen.front().toStdString();
            EXPECT_EQ(closed, 0);
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return closed == 1; })) << "Return saves the existing node";
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
        delete editor.data();
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(reopenNode(node, QStringLiteral("Quick")));
        EXPECT_TRUE(facade.aggregationPipelineFormObtainMQL(editor->PipelineForm()->FCSFormHandle)
                        .contains(QStringLiteral("\"maxTimeMS\": 9")))
            << facade.aggregationPipelineFormObtainMQL(editor->PipelineForm()->FCSFormHandle).toStdString();
    }
}
