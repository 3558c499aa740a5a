// The data viewer's tree view over the core library's tree of one row: the
// row's columns and the documents and arrays in its cells as branches, node
// paths, and one row tree at a time.
#include "DataEditFrameFixture.h"

#include "DatasetTreeView.h"


namespace {

// Adds nothing to the base fixture; it gives the tree view's tests a suite name of their own.
class DatasetTreeViewTest : public DataEditFrameTest {};

TEST_F(DatasetTreeViewTest, NestedDocumentsAndArraysBecomeBranchesReachableByPath)
{
    // The cells are listed row by row: nine cells under three columns make three rows. Row 2, the
    // one shown below, is Ann with an array and a document; the other two rows have null in those
    // columns.
    void *set = resultSet(ccMONGODB,
                          {{"name", DatasetFieldTypeString, 40, 1},
                           {"tags", DatasetFieldTypeString, 100, 1},
                           {"address", DatasetFieldTypeString, 100, 1}},
                          {"Bo", nullptr, nullptr, "Cy", nullptr, nullptr, "Ann", R"(["x","y"])",
                           R"({"city":"Oslo","zip":150})"});
    TDatasetTreeViewFrame tree(nullptr);
    tree.PrepareShow(set, 2, true);
    ASSERT_EQ(tree.List()->Root()->ChildNodesCount(), 3);
    // A path joins the keys with dots, and an array element goes by its index: "tags.1" is the
    // second element of ["x","y"], which is "y".
    ASSERT_TRUE(tree.SelectDataRowByNodePath(QStringLiteral("tags.1")));
    EXPECT_EQ(tree.SelectedDataNode()->Value(), QStringLiteral("y"));
    EXPECT_EQ(tree.SelectedNodePath(), QStringLiteral("tags.1"));
    ASSERT_TRUE(tree.SelectDataRowByNodePath(QStringLiteral("address.zip")));
    EXPECT_EQ(tree.SelectedDataNode()->Value(), QStringLiteral("150"));
    // The number keeps its type from the JSON text although Value answers it as the string "150".
    EXPECT_EQ(tree.SelectedDataNode()->ValueTypeString(), QStringLiteral("Int64"));
    EXPECT_FALSE(tree.SelectDataRowByNodePath(QStringLiteral("address.street")));
}

TEST_F(DatasetTreeViewTest, TheTreeShowsADocumentsFieldsInTheirOwnOrder)
{
    // Neither the columns nor the keys inside the document are in alphabetical order, so a tree
    // that sorted them would fail here.
    void *set = resultSet(ccMONGODB,
                          {{"zeta", DatasetFieldTypeString, 10, 1},
                           {"alpha", DatasetFieldTypeString, 100, 1},
                           {"mid", DatasetFieldTypeString, 10, 1}},
                          {"1", R"({"z":2.50,"a":[3]})", "m"});
    TDatasetTreeViewFrame tree(nullptr);
    tree.PrepareShow(set, 0, true);
    auto *row = tree.List()->Root();
    QStringList keys;
    for (int i = 0; i < row->ChildNodesCount(); ++i)
        keys << row->Child(i)->Key();
    EXPECT_EQ(keys, (QStringList{"zeta", "alpha", "mid"}));
    auto *alpha = row->Child(1);
    ASSERT_EQ(alpha->ChildNodesCount(), 2);
    EXPECT_EQ(alpha->Child(0)->Key(), "z");
    EXPECT_EQ(alpha->Child(0)->ValueTypeString(), "Double");
    EXPECT_EQ(alpha->Child(1)->ValueType(), DatasetValueTypeArray);
    EXPECT_EQ(row->Child(2)->Value(), "m");
}

TEST_F(DatasetTreeViewTest, ARowWithNoTreeLeavesTheViewEmpty)
{
    void *set = resultSet(ccSQLITE, {{"a", DatasetFieldTypeString, 10, 1}}, {"1"});
    TDatasetTreeViewFrame tree(nullptr);
    tree.PrepareShow(set, 0, false);
    EXPECT_EQ(tree.List()->Root()->ChildNodesCount(), 1);
    // The result has a single row. Asking for row 5 must also drop the nodes of row 0 that were
    // showing until now.
    tree.PrepareShow(set, 5, false); // no such row
    EXPECT_EQ(tree.List()->Root()->ChildNodesCount(), 0);
    EXPECT_EQ(tree.RowTree(), nullptr);
    EXPECT_FALSE(tree.SelectDataRowByNodePath(QString()));
    tree.PrepareShow(nullptr, 0, false);
    EXPECT_EQ(tree.List()->Root()->ChildNodesCount(), 0);
}

TEST_F(DatasetTreeViewTest, AnEditedValueReachesTheRowWhenTheTreeIsSaved)
{
    void *set = resultSet(ccSQLITE, {{"a", DatasetFieldTypeString, 10, 1}, {"doc", DatasetFieldTypeString, 100, 1}},
                          {"1", R"({"k":"v"})"});
    TDatasetTreeViewFrame tree(nullptr);
    tree.PrepareShow(set, 0, false);
    auto *doc = tree.List()->Root()->Child(1);
    ASSERT_EQ(doc->ChildNodesCount(), 1);
    doc->Child(0)->SetValue(QStringLiteral("w"));
    // The value was set on the node directly, so the list is told of the change before the save.
    tree.List()->DoTreeViewChange();
    ASSERT_TRUE(tree.SaveTreeViewData());
    EXPECT_FALSE(tree.Modified());
    // The tree is built again from the row, so the "w" found below comes from the result set and
    // not from the edited node.
    tree.PrepareShow(set, 0, false);
    EXPECT_EQ(tree.List()->Root()->Child(1)->Child(0)->Value(), QStringLiteral("w"));
}

TEST_F(DatasetTreeViewTest, ChangesTheRowRefusesAreToldWhenTheTreeMovesOn)
{
    void *set = resultSet(ccSQLITE, {{"a", DatasetFieldTypeString, 10, 1}, {"doc", DatasetFieldTypeString, 100, 1}},
                          {"1", R"({"k":"v"})", "2", R"({"k":"x"})"});
    QStringList told;
    // The hook answers in place of the message box, which would otherwise wait for a user. The
    // previous hook is returned and is put back at the end.
    const auto saved = zplatform::SetMessageDialogHook([&](zplatform::MessageType, const QString &text, unsigned) {
        told << text;
        return int(zplatform::mrOk);
    });
    TDatasetTreeViewFrame tree(nullptr);
    struct Case {
        const char *name;
        const char *key; // the new key of the row's first field
        int told;
    };
    // The first case writes the key the field already has, so the row accepts the change and
    // nothing is told. In the second case no column is called "renamed", and one message is
    // expected.
    for (const Case &c : {Case{"a key the data has a field for", "a", 0},
                          Case{"a key that names no field", "renamed", 1}}) {
        SCOPED_TRACE(c.name);
        told.clear();
        // In the second round this call also moves on from row 1, which was not edited, so it adds
        // no message to the list just cleared.
        tree.PrepareShow(set, 0, false);
        tree.List()->Root()->Child(0)->SetKey(QString::fromLatin1(c.key));
        tree.List()->Root()->Child(0)->SetValue(QStringLiteral("9"));
        tree.List()->DoTreeViewChange();
        tree.PrepareShow(set, 1, false); // moving on saves the row first
        EXPECT_EQ(told.size(), c.told) << told.join(QLatin1Char('\n')).toStdString();
        // The message counts records from 1: row 0 is "record 1".
        if (c.told)
            EXPECT_TRUE(told.first().contains(QStringLiteral("record 1"))) << told.first().toStdString();
    }
    zplatform::SetMessageDialogHook(saved);
}

// What reaches the core library's tree entries, in order.
std::vector<std::pair<char, void *>> treeCalls;
// The library's own entry points, kept so that the recorders can pass each call on and the test
// can put them back.
kor::constructDatasetTreeFromRow_t realConstruct = nullptr;
kor::freeDatasetTree_t realFree = nullptr;

void *recordingConstruct(void *context, void *dataset, std::int32_t row)
{
    // The tree is built first because its handle is what gets recorded. The free below is recorded
    // before it is passed on; afterwards the handle is compared as a value and not used.
    void *tree = realConstruct(context, dataset, row);
    treeCalls.emplace_back('+', tree);
    return tree;
}

void recordingFree(void *context, void *tree)
{
    treeCalls.emplace_back('-', tree);
    realFree(context, tree);
}

TEST_F(DatasetTreeViewTest, EachRowTreeIsFreedBeforeTheNextIsBuiltAndTheLastWithTheView)
{
    void *set = resultSet(ccSQLITE, {{"a", DatasetFieldTypeString, 10, 1}}, {"1", "2"});
    realConstruct = kor::constructDatasetTreeFromRow;
    realFree = kor::freeDatasetTree;
    // The entries are function pointers shared by the process. They are swapped before the view is
    // made, so its first tree is recorded too.
    kor::constructDatasetTreeFromRow = recordingConstruct;
    kor::freeDatasetTree = recordingFree;
    treeCalls.clear();
    {
        // The view lives in a block of its own, so the free made by its destructor is recorded
        // before the calls are counted.
        TDatasetTreeViewFrame tree(nullptr);
        tree.PrepareShow(set, 0, true);
        // The trace is: row 0 builds (+), row 1 frees and builds (-+), Clear frees (-), row 0
        // builds again (+), and the destructor frees (-). Together that is "+-+-+-".
        tree.PrepareShow(set, 1, true);
        tree.Clear();
        tree.PrepareShow(set, 0, true);
    }
    // Put back before the first ASSERT, which leaves the test when it fails and would leave the
    // recorders in place.
    kor::constructDatasetTreeFromRow = realConstruct;
    kor::freeDatasetTree = realFree;
    // The lines below index six entries directly, so a different count has to end the test here.
    ASSERT_EQ(treeCalls.size(), 6u);
    const std::string order{treeCalls[0].first, treeCalls[1].first, treeCalls[2].first,
                            treeCalls[3].first, treeCalls[4].first, treeCalls[5].first};
    EXPECT_EQ(order, "+-+-+-");
    for (std::size_t i = 0; i < treeCalls.size(); i += 2) {
        EXPECT_NE(treeCalls[i].second, nullptr);
        EXPECT_EQ(treeCalls[i + 1].second, treeCalls[i].second); // the tree built is the one freed
    }
}

} // namespace
