// The designer's hosting of its node editors over the sample workspace:
// which body shows, the side pages, and above all that an editor holding
// unsaved text is never replaced without the question.
#include "NodeEditorTestSupport.h"

#include "NarrowSplitterProbe.h"
#include "InfoPageControlFrame.h"

#include "JoinDiagram.h"
#include "VFView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSplitter>

#include <algorithm>

using namespace nodeeditortest;

class NodeEditorHostTest : public NodeEditorTest {
protected:
    QWidget *panel(const char *name) { return designer->findChild<QWidget *>(QString::fromLatin1(name)); }
};

TEST_F(NodeEditorHostTest, AQueryEditorReplacesTheGeneralBodyUntilItCloses)
{
    openDesigner();
    EXPECT_FALSE(designer->isQueryEditorOpen());
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);

    EXPECT_TRUE(designer->isQueryEditorOpen());
    EXPECT_FALSE(panel("plQuery")->isHidden());
    EXPECT_TRUE(panel("plGeneral")->isHidden());
    EXPECT_EQ(view->parentWidget(), panel("plQuery"));
    // The editor's snippet frame and parameter list move to the right pane.
    EXPECT_EQ(host->SnippetFrame()->parentWidget(), panel("plSnippet"));
    EXPECT_EQ(host->ParameterPanel()->parentWidget(), panel("plParameter"));
    // What they leave behind takes no room beside the text.
    EXPECT_TRUE(view->findChild<QWidget *>(QStringLiteral("plSide"))->isHidden());
    EXPECT_FALSE(designer->SnippetPane()->TabImage->isHidden());
    EXPECT_FALSE(designer->ParameterPane()->TabImage->isHidden());
    EXPECT_EQ(view->HolderHandle(), schema->Data.CCSchema);

    QPointer<TChartsDataSourceQueryForm> watched(view);
    view->DiscardChanges();
    EXPECT_FALSE(designer->isQueryEditorOpen());
    EXPECT_TRUE(panel("plQuery")->isHidden());
    EXPECT_FALSE(panel("plGeneral")->isHidden());
    EXPECT_TRUE(designer->SnippetPane()->TabImage->isHidden());
    EXPECT_TRUE(designer->ParameterPane()->TabImage->isHidden());
    settleEditor();
    EXPECT_TRUE(watched.isNull()); // freed, with the panes it lent out
    EXPECT_EQ(panel("plParameters"), nullptr);
}

// With the diagram library too: the join diagram's view is placed.
class NodeEditorHostDiagramTest : public NodeEditorHostTest {
protected:
    static void SetUpTestSuite()
    {
        LoadLibmeru();
        RegisterLibmeruCallback();
        LoadLibtarn();
        designertest::pinLibrary(LibmeruHandle());
        designertest::pinLibrary(LibtarnHandle());
        NodeEditorHostTest::SetUpTestSuite();
    }
};

// The item "New Data Source Query" dragged from the source tree onto the
// diagram opens a new query editor on its schema, as its double-click does.
TEST_F(NodeEditorHostDiagramTest, TheNewQueryItemDraggedOntoTheDiagramOpensANewQueryEditor)
{
    openDesigner();
    designer->show();
    designer->SourceTreeDoubleClicked(schema);
    ASSERT_TRUE(waitUntil([&] { return schema->Data.FetchedChild && !designer->IsNodeAnimating(schema); }));
    TSourceTreeNode *item = nullptr;
    for (int i = 0; i < schema->childCount() && !item; ++i)
        if (auto *child = static_cast<TSourceTreeNode *>(schema->child(i)); child->Data.ItemType == itQuery)
            item = child;
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->flags().testFlag(Qt::ItemIsDragEnabled));
    auto *tree = qobject_cast<TSourceTreeWidget *>(designer->SourceTree());
    ASSERT_NE(tree, nullptr);

    // What the tree hands to the drag, dropped where the user lets go.
    const std::unique_ptr<QMimeData> data(tree->mimeData({item}));
    ASSERT_NE(data, nullptr);
    TVFView *view = designer->JoinDiagram()->View();
    ASSERT_NE(view, nullptr);
    const QPoint at(40, 40);
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &dropped);
    EXPECT_TRUE(dropped.isAccepted());

    ASSERT_TRUE(waitUntil([&] { return host->QueryView() && !host->QueryView()->IsLoading(); }));
    EXPECT_EQ(host->QueryView()->HolderHandle(), schema->Data.CCSchema);
    EXPECT_TRUE(host->QueryView()->laQueryPath->text().endsWith(QStringLiteral("main / Untitled")))
        << host->QueryView()->laQueryPath->text().toStdString();

    // While the editor is open the diagram takes no drag.
    QDragEnterEvent again(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &again);
    EXPECT_FALSE(again.isAccepted());
}

TEST_F(NodeEditorHostTest, TheHandleUnderTheDiagramIsANarrowContinuationOfIt)
{
    openDesigner();
    auto *grid = designer->findChild<QSplitter *>(QStringLiteral("spGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(narrowPainterOf(grid->handle(1)), nullptr);
}

TEST_F(NodeEditorHostTest, TheParameterPageOfAnOpenQueryShowsItsListAtFullHeight)
{
    openDesigner();
    designer->show();
    TInfoPageControlFrame *pages = designer->InfoPageControl();
    pages->setActivePage(designer->UsedByInfoPane());
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    settleEditor(50);
    for (TInfoPage *page : {designer->SnippetPane(), designer->ParameterPane()}) {
        pages->setActivePage(page);
        EXPECT_EQ(pages->ActivePage(), page);
        EXPECT_TRUE(page->WinControl->isVisible());
        settleEditor(20);
        EXPECT_GT(page->WinControl->height(), 100) << page->Caption.toStdString();
    }
    EXPECT_TRUE(host->ParameterPanel()->isVisible());
    EXPECT_GT(host->ParameterPanel()->height(), 100);

    // Closing the editor takes both pages away; the active one gives way
    // to the first page.
    view->DiscardChanges();
    settleEditor(50);
    EXPECT_TRUE(designer->ParameterPane()->TabImage->isHidden());
    EXPECT_EQ(pages->ActivePage(), designer->GeneralInfoPane());
}

TEST_F(NodeEditorHostTest, AnEditorWithoutChangesIsReplacedWithoutAQuestion)
{
    openDesigner();
    TChartsDataSourceQueryForm *first = openNewQuery();
    ASSERT_NE(first, nullptr);
    QPointer<TChartsDataSourceQueryForm> watched(first);
    TChartsDataSourceQueryForm *second = openNewQuery();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(dialogs.isEmpty());
    settleEditor();
    EXPECT_TRUE(watched.isNull());
}

// What each answer to "Do you want to apply changes?" does when another
// query is opened over unsaved text.
struct SwitchCase {
    const char *name;
    int answer;
    bool saved;    // the text became a query node
    bool replaced; // a fresh editor opened afterwards
};

class NodeEditorSwitchTest : public NodeEditorHostTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(NodeEditorSwitchTest, OpeningAnotherQueryOverUnsavedTextAsks)
{
    const SwitchCase &c = GetParam();
    openDesigner();
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    edit(view, QStringLiteral("SELECT customer_id FROM customers"));

    answerWith(c.answer);
    if (c.answer == mrYes)
        answerWith(mrOk, QStringLiteral("Kept Query")); // the name of the new node
    host->AddQueryInDiagram(&schema->Data);
    ASSERT_GE(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].message, QStringLiteral("Do you want to apply changes?"));
    EXPECT_EQ(dialogs[0].yes, QStringLiteral("Apply"));
    EXPECT_EQ(dialogs[0].no, QStringLiteral("Discard"));

    if (c.replaced) {
        ASSERT_TRUE(waitUntil([&] { return host->QueryView() && host->QueryView() != view; }));
        ASSERT_TRUE(waitUntil([&] { return !host->QueryView()->IsLoading(); }));
        EXPECT_TRUE(host->QueryView()->QueryText().isEmpty());
        EXPECT_FALSE(host->NeedNewObjectAfterEmbeddedViewClose());
    } else {
        settleEditor();
        EXPECT_EQ(host->QueryView(), view);
        EXPECT_EQ(view->QueryText(), QStringLiteral("SELECT customer_id FROM customers"));
    }
    EXPECT_EQ(nodeNames(dataSource).contains(QStringLiteral("Kept Query")), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Answers, NodeEditorSwitchTest,
                         ::testing::Values(SwitchCase{"Apply", mrYes, true, true},
                                           SwitchCase{"Discard", mrNo, false, true},
                                           SwitchCase{"Cancel", mrCancel, false, false}),
                         [](const ::testing::TestParamInfo<SwitchCase> &info) { return std::string(info.param.name); });

TEST_F(NodeEditorHostTest, TextLeftUnsavedByACancelledNamePromptStillAsks)
{
    openDesigner();
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    edit(view, QStringLiteral("SELECT 1 AS one"));
    answerWith(mrCancel); // the name prompt
    view->ApplyChanges();
    // The core library now says nobody edits, but the text is not saved.
    ASSERT_TRUE(waitUntil([&] { return !isEditingEmbeddedForm(); }));

    answerWith(mrCancel);
    host->AddQueryInDiagram(&schema->Data);
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[1].message, QStringLiteral("Do you want to apply changes?"));
    EXPECT_EQ(host->QueryView(), view);
    EXPECT_EQ(view->QueryText(), QStringLiteral("SELECT 1 AS one"));
}

TEST_F(NodeEditorHostTest, TextTypedJustBeforeSwitchingStillAsks)
{
    openDesigner();
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    // No time for the core library to hear of the edit.
    view->SetQueryText(QStringLiteral("SELECT 2"));
    answerWith(mrCancel);
    host->AddQueryInDiagram(&schema->Data);
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_EQ(host->QueryView(), view);
}

TEST_F(NodeEditorHostTest, OpeningAnExistingQueryNodeOverUnsavedTextAsksFirst)
{
    openDesigner(QStringLiteral("Monthly Sales"));
    void *node = nodeAt(dataSource, 0);
    ASSERT_NE(node, nullptr);
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    edit(view, QStringLiteral("SELECT 3"));

    answerWith(mrCancel);
    host->EditQueryNode(node);
    settleEditor();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(host->QueryView(), view);
    EXPECT_EQ(view->QueryText(), QStringLiteral("SELECT 3"));

    // Discard: once the editor has closed, the node opens.
    answerWith(mrNo);
    host->EditQueryNode(node);
    ASSERT_TRUE(waitUntil([&] { return host->QueryView() && host->QueryView() != view; }));
    ASSERT_TRUE(waitUntil([&] { return !host->QueryView()->IsLoading(); }));
    EXPECT_EQ(host->QueryView()->JoinTreeQueryNodeHandle(), node);
    EXPECT_EQ(host->QueryView()->QueryName(), QStringLiteral("Monthly Sales Query"));
}

TEST_F(NodeEditorHostTest, AFailedPipelinePreparationLeavesTheGeneralBody)
{
    openDesigner();
    TVTItemNodeObjectEx item = schema->Data;
    item.ItemType = itAggregationPipeline;
    host->AddOrEditAggregationPipelineInDiagram(&item, nullptr);
    EXPECT_NE(QApplication::overrideCursor(), nullptr); // busy while the core library prepares
    ASSERT_TRUE(waitUntil([&] { return QApplication::overrideCursor() == nullptr; }));
    EXPECT_FALSE(host->isAggregationPipelineEditorOpen());
    EXPECT_FALSE(panel("plGeneral")->isHidden());
    EXPECT_TRUE(panel("plAggregationPipeline")->isHidden());
}

TEST_F(NodeEditorHostTest, NothingOpensWithoutAHolder)
{
    openDesigner();
    TVTItemNodeObjectEx empty;
    host->AddQueryInDiagram(&empty);
    host->AddOrEditAggregationPipelineInDiagram(&empty, nullptr);
    EXPECT_FALSE(host->isEmbeddedEditorOpen());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
