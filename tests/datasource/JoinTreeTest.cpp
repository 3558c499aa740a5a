// The join tree of the data-source designer against the real core library,
// charts library and diagram library with the sample workspace: tables
// dropped on the diagram, the joins the core library makes for them, the
// diagram menu, removing and adding back, the live/archive mode, and
// nothing added while a query editor is open.
#include "ChartsDataSourceDesignForm.h"
#include "../common/TreeClicks.h"

#include "JoinDiagramTestSupport.h"

#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CMObject.h"
#include "CONotificationCenter.h"
#include "DarkThemeControls.h"
#include "DialogServices.h"
#include "ChartsWorkspaceDesignForm.h"
#include "DataSourceDesignActions.h"
#include "DataSourcePreview.h"
#include "ChartsInfoStatus.h"
#include "JoinDiagram.h"
#include "JoinTree.h"
#include "MessageDialog.h"
#include "NodeEditorHost.h"
#include "NotificationBar.h"
#include "VFView.h"
#include "WDialogForm.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libmeru.h"
#include "libtarn.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace libkorInterface;

namespace {

using designertest::waitUntil;
using jointreetest::readTree;
using jointreetest::TReadNode;

// The expected menus are built up front and each row names one of them. JoinTreeMenuFor gets plain
// values here, so these rows need neither an open designer nor the sample workspace.
TEST(JoinTreeMenu, EntriesFollowTheObjectAndTheNodeKind)
{
    using S = TJoinTreeMenuState;
    // A default state stands for "no menu". The states below switch on only what they name, so
    // they rely on every other flag starting off.
    S none;
    S removeAllOnly;
    removeAllOnly.Popup = removeAllOnly.RemoveAll = true;
    S join;
    join.Popup = join.RemoveJoin = join.RemoveAll = true;
    S node;
    node.Popup = node.RemoveNode = node.RemoveAll = node.N2 = node.Rename = node.N3 = node.Reveal = true;
    // Copied from the node menu, so a flag added there is expected of editable nodes too.
    S editable = node;
    editable.EditNode = editable.N1 = true;
    const auto T = ChartsDataSourceJoinTreeNode;
    const struct {
        const char *what;
        bool hasObject;
        TCMObjectType type;
        TCMChartsDataSourceJoinTreeNodeType nodeType;
        // The connection decides for tables and views: the MySQL table and the MongoDB collection
        // rows differ in nothing else, yet only the second expects EditNode. A materialized view
        // stays without it even on MongoDB.
        TCCConnType conn;
        // The count tells the two empty-space rows apart: 0 gives no menu, 1 gives Remove All
        // alone. The node rows pass 0 and still expect RemoveAll, so a clicked node must not
        // depend on it.
        quint32 count;
        S expected;
    } cases[] = {
        {"empty space, empty tree", false, TCMObjectType(0), ChartsDataSourceJoinTreeNodeTypeUnknown, ccUnknown, 0, none},
        {"empty space, one node", false, TCMObjectType(0), ChartsDataSourceJoinTreeNodeTypeUnknown, ccUnknown, 1,
         removeAllOnly},
        {"join", true, ChartsDataSourceJoin, ChartsDataSourceJoinTreeNodeTypeUnknown, ccSQLITE, 2, join},
        {"another object", true, Table_SQLITE, ChartsDataSourceJoinTreeNodeTypeUnknown, ccSQLITE, 2, none},
        {"query node", true, T, ChartsDataSourceJoinTreeNodeTypeQuery, ccMYSQL, 0, editable},
        {"pipeline node", true, T, ChartsDataSourceJoinTreeNodeTypeAggregationPipeline, ccMONGODB, 0, editable},
        {"MySQL table", true, T, ChartsDataSourceJoinTreeNodeTypeTable, ccMYSQL, 0, node},
        {"MongoDB collection", true, T, ChartsDataSourceJoinTreeNodeTypeTable, ccMONGODB, 0, editable},
        {"MongoDB view", true, T, ChartsDataSourceJoinTreeNodeTypeView, ccMONGODB, 0, editable},
        {"SQLite view", true, T, ChartsDataSourceJoinTreeNodeTypeView, ccSQLITE, 0, node},
        {"materialized view, even of MongoDB", true, T, ChartsDataSourceJoinTreeNodeTypeMView, ccMONGODB, 0, node},
        {"root", true, T, ChartsDataSourceJoinTreeNodeTypeRoot, ccMONGODB, 0, node},
        {"file", true, T, ChartsDataSourceJoinTreeNodeTypeFile, ccSQLITE, 0, node},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's text
    // says which one failed.
    for (const auto &c : cases)
        EXPECT_EQ(JoinTreeMenuFor(c.hasObject, c.type, c.nodeType, c.conn, c.count), c.expected) << c.what;
}

TEST(JoinTreeNodeName, AnEmptyOrTakenNameIsRefusedWithItsReason)
{
    const QStringList existing{QStringLiteral("orders"), QStringLiteral("customers")};
    // The lookup is exact, so "orders " with its trailing blank counts as free, while the node's
    // own "orders" counts as taken because the list holds it.
    const auto available = [&](const QString &name) { return !existing.contains(name); };
    const QString empty = QStringLiteral("The name cannot be empty.");
    const struct {
        const char *name;
        const char *refusal;
    } cases[] = {
        {"buyers", ""},
        {"orders", ""}, // the node's own name
        {"", "The name cannot be empty."},
        {"   ", "The name cannot be empty."},
        {"customers", "The name \"customers\" is already used in this data source."},
        {"orders ", ""}, // another name than the node's
    };
    // The quotes around the name make blanks visible in a failure, where "   " and the empty name
    // would otherwise look alike.
    for (const auto &c : cases)
        EXPECT_EQ(JoinTreeNodeNameRefusal(QString::fromLatin1(c.name), QStringLiteral("orders"), available),
                  QString::fromLatin1(c.refusal))
            << '"' << c.name << '"';
}

// The cases share the open designer, its data source and the change counter from the base class,
// and add the sample connection's schema, which the query editor cases need.
class JoinTreeTest : public jointreetest::JoinDiagramTest {
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper only leaves that helper. The wrapper passes the
        // failure on, so set-up stops here instead of going on without a designer.
        ASSERT_NO_FATAL_FAILURE(openSalesOrdersDesigner());
        schema = openSchema(serverNode(QStringLiteral("Zelmora Sample")));
        ASSERT_NE(schema, nullptr);
        // Every case starts from an empty tree.
        ASSERT_TRUE(clearTree());
    }
};

// The order of the drop matters: the first name becomes the base node and the second is joined to
// it. The pair orders and customers is tried both ways round to show that the key is found from
// either side.
TEST_F(JoinTreeTest, ASecondTableJoinsOnTheForeignKeysThatLinkItElseEmpty)
{
    const struct {
        const char *first;
        const char *second;
        qint32 joinType;
        // The base node's column stands on the left whichever table holds the key: orders first
        // gives "orders.customer_id = customers.customer_id", customers first gives the two sides
        // swapped.
        QStringList conditions;
    } cases[] = {
        // The new table refers to the base node.
        {"orders", "customers", ChartsDataSourceJoinTypeInner, {"orders.customer_id = customers.customer_id"}},
        // The base node refers to the new table.
        {"customers", "orders", ChartsDataSourceJoinTypeInner, {"customers.customer_id = orders.customer_id"}},
        {"products", "order_lines", ChartsDataSourceJoinTypeInner, {"products.product_id = order_lines.product_id"}},
        // No key links them: the join is there, without conditions.
        {"customers", "products", ChartsDataSourceJoinTypeLeft, {}},
    };
    for (const auto &c : cases) {
        // Adds the pair to the message of each failure in this pass, since the assertions below
        // look the same for all pairs.
        SCOPED_TRACE(QStringLiteral("%1, then %2").arg(c.first, c.second).toStdString());
        ASSERT_TRUE(dropAndWait({c.first, c.second}));
        const QList<TReadNode> nodes = readTree(dataSource);
        // Fatal, because the lines below index both nodes.
        ASSERT_EQ(nodes.size(), 2);
        EXPECT_EQ(nodes[0].Name, QString::fromLatin1(c.first));
        EXPECT_TRUE(nodes[0].Parent.isEmpty()) << "the first table is the base node";
        EXPECT_EQ(nodes[1].Name, QString::fromLatin1(c.second));
        EXPECT_EQ(nodes[1].Parent, QString::fromLatin1(c.first));
        EXPECT_EQ(nodes[1].JoinType, c.joinType);
        EXPECT_EQ(nodes[1].Conditions, c.conditions);
        // The cases run in one designer, so the tree is emptied here. Otherwise the next pair
        // would join the tables left by this one.
        ASSERT_TRUE(clearTree());
    }
}

// A join that cannot be made leaves the preview without rows: a bar in its
// place says which join needs a condition, and rows shown again take the
// bar away.
TEST_F(JoinTreeTest, AJoinWithoutAConditionSaysSoInThePlaceOfThePreviewUntilRowsComeBack)
{
    ASSERT_TRUE(dropAndWait({"customers"}));
    // Rows from the single table come first, so that the bar seen later can be put down to the
    // second table and not to a preview that never worked.
    ASSERT_TRUE(waitUntil([&] { return form->Preview()->Dataset() != nullptr; }));
    EXPECT_FALSE(form->IsPreviewMessageShown());

    // Customers is still in the tree, so products joins it, and no key links the two.
    ASSERT_TRUE(dropAndWait({"products"}));
    const QString needed = QStringLiteral("The join of \"customers\" and \"products\" needs a condition");
    // The preview is read in the background, so the bar and its text are waited for together. The
    // text streamed on failure is what the bar held when the wait ran out.
    ASSERT_TRUE(waitUntil([&] {
        return form->IsPreviewMessageShown() && form->PreviewMessageBar()->Message().contains(needed);
    })) << form->PreviewMessageBar()->Message().toStdString();
    // The widget's own visibility also depends on its parents, so this catches a bar that is
    // switched on inside a hidden panel.
    EXPECT_TRUE(form->PreviewMessageBar()->isVisible()) << "shown on screen";

    // The right click chooses the node that acRemoveNode then works on, so it has to come before
    // the trigger.
    rightClick(nodeAt(1, 0));
    // The counter is read before the trigger. Read afterwards, it could already include the
    // change, and the wait for one more would run out.
    const int before = treeChanges;
    form->JoinTree()->acRemoveNode->trigger();
    ASSERT_TRUE(waitForChanges(before, 1));
    // Taking the node away is not relied on to read the rows again: where the panel exists, its
    // refresh button asks for them.
    if (TChartsInfoStatusPanel *panel = form->Preview()->InfoStatusPanel())
        panel->RefreshButton()->click();
    EXPECT_TRUE(waitUntil([&] { return form->Preview()->Dataset() != nullptr && !form->IsPreviewMessageShown(); }));
}

// The bar's error belongs to the tables it was read from: once "Remove All"
// takes them from the diagram it goes too, without a table added again.
TEST_F(JoinTreeTest, TheReadErrorGoesWhenTheLastTableLeavesTheDiagram)
{
    // These two have no key between them, which is what produces the error this case needs.
    ASSERT_TRUE(dropAndWait({"customers", "products"}));
    ASSERT_TRUE(waitUntil([&] { return form->IsPreviewMessageShown(); }));

    // This spot lies clear of both nodes, so the click lands on empty space, and the menu must
    // offer RemoveAll there before it is triggered.
    ASSERT_TRUE(rightClick(nodeAt(0, 4)).RemoveAll);
    const int before = treeChanges;
    form->JoinTree()->acRemoveAll->trigger();
    ASSERT_TRUE(waitForChanges(before, 1));
    EXPECT_TRUE(waitUntil([&] { return !form->IsPreviewMessageShown(); }))
        << form->PreviewMessageBar()->Message().toStdString();
    // The designer's notification bar is asked separately from the bar in the preview's place, so
    // the error may not linger there either.
    EXPECT_FALSE(form->IsNotificationBarErrorShown());
}

TEST_F(JoinTreeTest, AThirdTableJoinsTheNodeItsKeyNames)
{
    // order_lines refers to both orders and products: it joins the first
    // node of the tree that one of its keys names.
    ASSERT_TRUE(dropAndWait({"orders", "products"}));
    // Dropped on its own, so that both candidate parents are already in the tree when its keys are
    // looked up.
    ASSERT_TRUE(dropAndWait({"order_lines"}));
    const QList<TReadNode> nodes = readTree(dataSource);
    ASSERT_EQ(nodes.size(), 3);
    EXPECT_EQ(nodes[2].Parent, QStringLiteral("orders"));
    // Comparing the whole list also shows that the key to products adds no second condition.
    EXPECT_EQ(nodes[2].Conditions, QStringList{QStringLiteral("orders.order_id = order_lines.order_id")});
}

TEST_F(JoinTreeTest, TheDiagramMenuFollowsWhatWasRightClicked)
{
    EXPECT_FALSE(rightClick(nodeAt(0, 0)).Popup) << "an empty tree has no menu";
    ASSERT_TRUE(dropAndWait({"orders", "customers"}));
    const QList<TReadNode> nodes = readTree(dataSource);
    ASSERT_EQ(nodes.size(), 2);

    // A table of an SQLite connection cannot be edited.
    const TJoinTreeMenuState onNode = rightClick(nodeAt(1, 0));
    // The handle is compared, not the name, so the click must have found the very node that the
    // core library holds.
    EXPECT_EQ(form->JoinTree()->RightClickedDiagramObject(), nodes[1].Handle);
    EXPECT_EQ(form->JoinTree()->CurrentNodeDisplayName(), QStringLiteral("customers"));
    EXPECT_TRUE(onNode.Popup && onNode.RemoveNode && onNode.RemoveAll && onNode.Rename && onNode.Reveal);
    EXPECT_FALSE(onNode.EditNode || onNode.RemoveJoin);
    // The action itself must follow the computed state, because the action is what the menu shows.
    EXPECT_FALSE(form->JoinTree()->acEditNode->isVisible());
    EXPECT_TRUE(form->JoinTree()->acRemoveNode->isVisible());

    const TJoinTreeMenuState onJoin = rightClick(joinAt(1, 0));
    // The join is read from the joined node's entry: nodes[1] carries the link to its parent, and
    // the base node has none to click.
    EXPECT_EQ(form->JoinTree()->RightClickedDiagramObject(), nodes[1].Join);
    EXPECT_TRUE(onJoin.RemoveJoin && onJoin.RemoveAll);
    EXPECT_FALSE(onJoin.RemoveNode || onJoin.Rename || onJoin.EditNode);
    EXPECT_TRUE(form->JoinTree()->CurrentNodeDisplayName().isEmpty());

    const TJoinTreeMenuState onSpace = rightClick(nodeAt(0, 4));
    // No object is under the mouse, yet RemoveAll is offered because the tree still has nodes.
    EXPECT_EQ(form->JoinTree()->RightClickedDiagramObject(), nullptr);
    EXPECT_TRUE(onSpace.Popup && onSpace.RemoveAll);
    EXPECT_FALSE(onSpace.RemoveNode || onSpace.RemoveJoin || onSpace.Rename);
}

TEST_F(JoinTreeTest, RemovedNodesAndJoinsComeBackWhenAddedAgain)
{
    ASSERT_TRUE(dropAndWait({"orders", "customers"}));

    // Remove the join: the node stays, joined without conditions.
    rightClick(joinAt(1, 0));
    int before = treeChanges;
    form->JoinTree()->acRemoveJoin->trigger();
    ASSERT_TRUE(waitForChanges(before, 1));
    EXPECT_EQ(nodeCount(), 2u);
    EXPECT_TRUE(readTree(dataSource).value(1).Conditions.isEmpty());
    // A join that was removed has type None, unlike the Left join without conditions that two
    // unlinked tables get when they are dropped.
    EXPECT_EQ(readTree(dataSource).value(1).JoinType, qint32(ChartsDataSourceJoinTypeNone));

    // Remove the node: the diagram no longer shows it.
    rightClick(nodeAt(1, 0));
    before = treeChanges;
    form->JoinTree()->acRemoveNode->trigger();
    ASSERT_TRUE(waitForChanges(before, 1));
    EXPECT_EQ(nodeCount(), 1u);
    // The same spot is clicked again: with the node gone from the diagram it counts as empty
    // space, so RemoveNode is not offered.
    EXPECT_FALSE(rightClick(nodeAt(1, 0)).RemoveNode);

    // Added again, it joins on its key once more and is shown again.
    ASSERT_TRUE(dropAndWait({"customers"}));
    EXPECT_TRUE(rightClick(nodeAt(1, 0)).RemoveNode);
    const QList<TReadNode> nodes = readTree(dataSource);
    ASSERT_EQ(nodes.size(), 2);
    EXPECT_EQ(nodes[1].Conditions, QStringList{QStringLiteral("orders.customer_id = customers.customer_id")});

    // Remove All empties the tree, and the refresh button follows.
    rightClick(nodeAt(0, 4));
    before = treeChanges;
    form->JoinTree()->acRemoveAll->trigger();
    ASSERT_TRUE(waitForChanges(before, 1));
    EXPECT_EQ(nodeCount(), 0u);
    EXPECT_FALSE(rightClick(nodeAt(0, 4)).Popup);
    if (TChartsInfoStatusPanel *panel = form->Preview() ? form->Preview()->InfoStatusPanel() : nullptr) {
        // With no table left there is nothing to refresh. The check is skipped where the preview
        // has no such panel.
        EXPECT_FALSE(panel->RefreshButton()->isEnabled());
    }
}

TEST_F(JoinTreeTest, NothingIsAddedWhileAQueryEditorIsOpen)
{
    // Opens the editor on a new query for the schema. The query has no node in the tree yet, which
    // is why the count at the end can be zero.
    form->NodeEditorHost()->AddQueryInDiagram(&schema->Data);
    ASSERT_TRUE(waitUntil([&] { return form->NodeEditorHost()->isQueryEditorOpen(); }));

    // Three ways of adding are tried in turn: the drag, the direct call with a table's data, and
    // the command on the tree's current item.
    EXPECT_FALSE(drop({"orders"})) << "the diagram refuses the drag";
    form->AddTreeItemToDiagram(&table("orders")->Data);
    form->SourceTree()->setCurrentItem(table("customers"));
    form->Actions()->Action("acAddToDataSourceDiagram")->trigger();
    // The open editor's parser runs until the editor goes, so the editor is
    // closed before waiting for any add the refused commands might have begun.
    QApplication::processEvents();
    bool cancelled = false;
    // The flag is set when closing is called off, which would leave the editor open and make the
    // waits below meaningless.
    form->NodeEditorHost()->CloseEmbeddedQueryView(cancelled);
    ASSERT_FALSE(cancelled) << "an untouched new query closes without asking";
    ASSERT_FALSE(form->NodeEditorHost()->isQueryEditorOpen());
    // The closed editor is freed once control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Any add that had slipped through would finish here, and its events are handled next, so the
    // count below cannot be read too early.
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
    EXPECT_EQ(nodeCount(), 0u);
}

// The source tree's "New Data Source Query..." on a schema opens the query
// editor for that schema, as the tree's query item does.
TEST_F(JoinTreeTest, TheSourceTreeCommandOpensANewQueryForTheChosenSchema)
{
    // The command takes its schema from the tree, so the item is right-clicked before the action
    // is looked at.
    treeclicks::RightClickItem(form->SourceTree(), schema);
    QAction *command = form->Actions()->Action("acNewQuery");
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    ASSERT_TRUE(waitUntil([&] { return form->NodeEditorHost()->isQueryEditorOpen(); }));
    EXPECT_EQ(form->NodeEditorHost()->QueryView()->HolderHandle(), schema->Data.CCSchema);
    EXPECT_EQ(nodeCount(), 0u) << "the node comes when the query is saved";
}

TEST_F(JoinTreeTest, TheModeStripSwitchesBetweenLiveAndArchive)
{
    // Reads the flag from the core library's object under a read bracket, not from the buttons, so
    // the waits below prove that the click reached the data source.
    const auto archived = [&] {
        TCMObject source;
        source.FCCHandle = dataSource;
        TCMAccessBracket bracket(source, TCMAccessBracket::Read);
        return source.GetBoolProp(6);
    };
    TDataSourceModeStrip *strip = form->JoinDiagram()->ModeStrip();
    QAction *refresh = form->Actions()->Action("acRefreshData");
    strip->ArchiveButton()->click();
    // Both are awaited together, because the stored mode and the action's text need not change at
    // the same moment.
    ASSERT_TRUE(waitUntil([&] { return archived() && refresh->text() == QStringLiteral("Refresh Archived Data"); }));
    EXPECT_TRUE(strip->ArchiveButton()->isChecked());
    if (TChartsInfoStatusPanel *panel = form->Preview() ? form->Preview()->InfoStatusPanel() : nullptr) {
        EXPECT_EQ(panel->ApplyButton()->text(), QStringLiteral("Apply and Refresh Archived Data"));
    }

    // Switching back is checked as well, since a text that only ever changed towards the archive
    // would pass the first half.
    strip->LiveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !archived() && refresh->text() == QStringLiteral("Refresh Data"); }));
    EXPECT_TRUE(strip->LiveButton()->isChecked());
    if (TChartsInfoStatusPanel *panel = form->Preview() ? form->Preview()->InfoStatusPanel() : nullptr) {
        EXPECT_EQ(panel->ApplyButton()->text(), QStringLiteral("Apply and Refresh Data"));
    }
}

// The answers typed into the "Rename" box in turn (Cancel once they are
// used up), the boxes' texts as they opened, and the warnings shown.
struct RenameAnswers {
    QStringList typed;
    QStringList asked;
    QStringList warnings;
    // The hooks found in place are kept so that the destructor can put them back.
    ModalDialogHook previousModal;
    zplatform::MessageDialogHook previousMessage;

    RenameAnswers()
    {
        // Both hooks capture this object, so it must stay where it was built and outlive every box
        // the test opens.
        previousModal = SetModalDialogHook([this](QDialog &dialog) {
            auto *box = qobject_cast<TWDialogForm *>(&dialog);
            if (!box)
                return int(mrCancel);
            // Recorded before the answer is typed, so the entry shows what the box opened with, as
            // in "Rename|customers".
            asked << box->windowTitle() + QLatin1Char('|') + box->edUserInput->text();
            if (typed.isEmpty())
                return int(mrCancel);
            box->edUserInput->setText(typed.takeFirst());
            return int(mrOk);
        });
        // Records the warning and answers at once, so no message box waits for a user.
        previousMessage = zplatform::SetMessageDialogHook([this](zplatform::MessageType, const QString &text, unsigned) {
            warnings << text;
            return 1;
        });
    }
    ~RenameAnswers()
    {
        SetModalDialogHook(previousModal);
        zplatform::SetMessageDialogHook(previousMessage);
    }
};

TEST_F(JoinTreeTest, RenameTakesAFreeNameRefusesTakenAndEmptyOnesAndUndoGivesTheOldOneBack)
{
    ASSERT_TRUE(dropAndWait({"orders", "customers"}));
    const auto secondName = [&] { return readTree(dataSource).value(1).Name; };
    RenameAnswers answers;
    // The answers run from a name the other node has, through an empty one, to a free one, so the
    // box must open three times for a single rename.
    answers.typed = QStringList{QStringLiteral("orders"), QString(), QStringLiteral("buyers")};
    rightClick(nodeAt(1, 0));
    const int before = treeChanges;
    form->JoinTree()->acRename->trigger();
    // The two refused names must leave the tree alone: one change is awaited, and it belongs to
    // "buyers".
    ASSERT_TRUE(waitForChanges(before, 1));
    EXPECT_EQ(secondName(), QStringLiteral("buyers"));
    EXPECT_EQ(answers.asked, (QStringList{QStringLiteral("Rename|customers"), QStringLiteral("Rename|orders"),
                                          QStringLiteral("Rename|")}))
        << "a refused name is asked again with what was typed";
    EXPECT_EQ(answers.warnings,
              (QStringList{QStringLiteral("The name \"orders\" is already used in this data source."),
                           QStringLiteral("The name cannot be empty.")}));
    EXPECT_EQ(readTree(dataSource).value(1).Conditions,
              QStringList{QStringLiteral("orders.customer_id = buyers.customer_id")})
        << "the join follows the new name";

    // Cancel keeps the name.
    rightClick(nodeAt(1, 0));
    // The typed answers are used up by now, so the next box is cancelled. Only the record of what
    // was asked needs clearing.
    answers.asked.clear();
    form->JoinTree()->acRename->trigger();
    // A cancelled rename gives no change to wait for. Letting threads and events run out gives a
    // wrong rename the time to show itself.
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
    EXPECT_EQ(answers.asked, QStringList{QStringLiteral("Rename|buyers")});
    EXPECT_EQ(secondName(), QStringLiteral("buyers"));

    // One undo must bring "customers" back, so neither the refused names nor the cancelled box may
    // have left a step of their own.
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_TRUE(waitUntil([&] { return secondName() == QStringLiteral("customers"); }));
}

TEST_F(JoinTreeTest, RevealLoadsTheSourceTreeDownToTheNodesTable)
{
    ASSERT_TRUE(dropAndWait({"orders", "customers"}));
    // A designer opened afresh has not listed the connection's levels.
    delete form.data();
    // Work begun by the deleted designer ends before the next one opens on the same data source,
    // whose joined tables are kept in the core library and not in the form.
    threads->WaitThreadsTerminate();
    ASSERT_NO_FATAL_FAILURE(openDesigner(dataSource));
    TSourceTreeNode *server = serverNode(QStringLiteral("Zelmora Sample"));
    ASSERT_NE(server, nullptr);
    // A precondition: were the levels already listed, the reveal would find the table without
    // loading anything and the case would prove nothing.
    ASSERT_FALSE(server->Data.FetchedChild);

    rightClick(nodeAt(1, 0));
    form->JoinTree()->acRevealInNavigationPane->trigger();
    // The levels load one after another, so the wait is for a selected table and not just for any
    // selection.
    ASSERT_TRUE(waitUntil([&] {
        auto *selected = static_cast<TSourceTreeNode *>(form->SourceTree()->currentItem());
        return selected && selected->Data.ItemType == itTable;
    }));
    auto *selected = static_cast<TSourceTreeNode *>(form->SourceTree()->currentItem());
    EXPECT_EQ(selected->Data.Name, QStringLiteral("customers"));
    EXPECT_EQ(static_cast<TSourceTreeNode *>(selected->parent())->Data.Name, QStringLiteral("main"));
    // The pending request must be cleared once it is served.
    EXPECT_FALSE(form->RevealNodeInfo().NeedReveal);
}

} // namespace
