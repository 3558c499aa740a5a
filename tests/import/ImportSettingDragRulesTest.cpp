// What a drag on the data-mapping tree would do, over one tree: a.csv with
// three targets (the first two sharing a table), b.csv with one, and a.csv
// again with one, all expanded. And one drop carried out by libkor.
#include "ImportSettingDragRules.h"
#include "ImportWizardTestSupport.h"

#include "ImportWizardFrame.h"

#include <QTreeWidget>

namespace {

using namespace importtest;
using namespace importwizardtest;

// Tests the drag rules in two ways: a table of cases asks the pure decision function what a drop
// would do on a fixed tree, and one test applies such a decision to a live wizard and reads the
// mappings back. A place is a pair of group index and target index, with -1 as the target when the
// group itself is meant. The decision changes nothing by itself; only the apply step alters the
// mappings. This sample tree is built anew for each case, so the cases do not influence one
// another.
TSettingTreeShape sampleTree()
{
    TSettingTreeShape tree;
    tree.groups = {{QStringLiteral("/d/a.csv"), {1, 1, 2}, true},
                   {QStringLiteral("/d/b.csv"), {3}, true},
                   {QStringLiteral("/d/a.csv"), {4}, true}};
    return tree;
}

// The expected outcome of one drag. A mergeGroup of -1 means no merge, and lineAt with under says
// beside which item the insertion line is drawn and on which side.
struct DragCase {
    const char *what;
    TSettingTreePlace dragged, hovered;
    TSettingDragDropType type;
    bool accepted;
    int mergeGroup;
    bool drawLine;
    TSettingTreePlace lineAt;
    bool under;
};

class SettingDragRulesTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(SettingDragRulesTest, TheDropDoesWhatTheRulesSay)
{
    const DragCase &c = GetParam();
    const TSettingDrop drop = DecideSettingDrop(sampleTree(), c.dragged, c.hovered);
    EXPECT_EQ(drop.type, c.type) << c.what;
    EXPECT_EQ(drop.accepted, c.accepted) << c.what;
    EXPECT_EQ(drop.mergeGroup, c.mergeGroup) << c.what;
    EXPECT_EQ(drop.drawLine, c.drawLine) << c.what;
    // Without a line its place and side carry no meaning, so they are compared only when one is
    // drawn.
    if (c.drawLine) {
        EXPECT_EQ(drop.lineAt, c.lineAt) << c.what;
        EXPECT_EQ(drop.under, c.under) << c.what;
    }
}

// The default place stands for the empty space below the last item.
constexpr TSettingTreePlace Space{};

// The file decides whether a merge is possible: from {0, 0} onto {2, -1} both groups are a.csv, so
// the drop merges into group 2, while group 1 is b.csv and refuses. Targets 0 and 1 share table 1,
// so dragging between them only reorders, with the line under the hovered item going down and
// above it going up. Moving a whole group draws the line at a group's edge: going down, under the
// last target {2, 0}; going up, above the group itself, {0, -1}, even if one of its targets is
// hovered.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingDragRulesTest,
    ::testing::Values(
        DragCase{"nothing drops onto a target of another file", {0, 0}, {1, 0}, childTochild, false, -1, false, {}, false},
        DragCase{"nothing drops onto the group of another file", {0, 0}, {1, -1}, childToParent, false, -1, false, {},
                 false},
        DragCase{"onto another group of the same file: a merge", {0, 0}, {2, -1}, childToParent, true, 2, false, {},
                 false},
        DragCase{"onto a target of another group of the file: a merge", {0, 0}, {2, 0}, childTochild, true, 2, false,
                 {}, false},
        DragCase{"down within its table: a move after", {0, 0}, {0, 1}, childTochild, true, -1, true, {0, 1}, true},
        DragCase{"up within its table: a move before", {0, 1}, {0, 0}, childTochild, true, -1, true, {0, 0}, false},
        DragCase{"onto its own group: nothing", {0, 0}, {0, -1}, noDragDrop, false, -1, false, {}, false},
        DragCase{"the only target of a group offers no extract", {1, 0}, Space, noDragDrop, false, -1, false, {}, false},
        DragCase{"a target of a fuller group is separated below the last item", {0, 0}, Space, childToNull, true, -1,
                 true, {2, 0}, true},
        DragCase{"the last group below the last item: nothing", {2, -1}, Space, noDragDrop, false, -1, false, {},
                 false},
        DragCase{"another group goes to the end", {0, -1}, Space, parentToNull, true, -1, true, {2, 0}, true},
        DragCase{"a group onto its own target does nothing", {0, -1}, {0, 1}, noDragDrop, false, -1, false, {}, false},
        DragCase{"a group onto itself does nothing", {0, -1}, {0, -1}, parentToParent, false, -1, false, {}, false},
        DragCase{"a group onto a later group goes after its last target", {0, -1}, {2, -1}, parentToParent, true, -1,
                 true, {2, 0}, true},
        DragCase{"a group onto a target of an earlier group goes before it", {2, -1}, {0, 1}, parentToChild, true, -1,
                 true, {0, -1}, false}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST_F(ImportWizardFrameTest, AMergeDroppedOnTheTreeGivesTheTargetTheGroupsTable)
{
    const QString first = writeSource(QStringLiteral("one.csv"), "a,b\n1,2\n");
    addSource(first);
    addSource(writeSource(QStringLiteral("two.csv"), "c\n3\n"));
    // Adding the same path again gives a separate group with its own target, which is what makes a
    // merge within one file possible.
    addSource(first);
    attach();
    next();
    ASSERT_EQ(frame->CurrentStep(), isDataMapping) << boxes.join('\n').toStdString();
    ASSERT_EQ(frame->vtObjects->topLevelItemCount(), 3) << "the file shows once for each run";
    QTreeWidgetItem *moved = frame->vtObjects->topLevelItem(2)->child(0);
    frame->vtObjects->setCurrentItem(moved);
    ASSERT_TRUE(waitIdle());
    const TSettingDrop drop =
        DecideSettingDrop(frame->SettingTreeShape(), frame->SettingTreePlaceOf(moved), {0, -1});
    ASSERT_TRUE(drop.accepted);
    // The decision and the item's place both describe the tree as it is before the drop, so the
    // place is worked out here and not afterwards.
    frame->ApplySettingDrop(drop, frame->SettingTreePlaceOf(moved));
    ASSERT_TRUE(waitIdle());
    const std::vector<void *> all = mappings();
    ASSERT_EQ(all.size(), 3u);
    // After the merge the moved mapping shares both the group number and the table name of the
    // first one; either alone would leave the two only half joined.
    EXPECT_EQ(readInt(all[2], TableMappingProp::GroupID), readInt(all[0], TableMappingProp::GroupID));
    EXPECT_EQ(readString(all[2], TableMappingProp::TargetTableName),
              readString(all[0], TableMappingProp::TargetTableName));
    // The selection is asked for again from the tree instead of using the item pointer taken
    // before the drop.
    ASSERT_NE(frame->vtObjects->currentItem(), nullptr);
    EXPECT_EQ(frame->vtObjects->currentItem()->text(0).toStdString(),
              readString(all[0], TableMappingProp::TargetTableName))
        << "the moved target stays chosen under its new table's name";
    // A drop onto the other file is refused.
    EXPECT_FALSE(DecideSettingDrop(frame->SettingTreeShape(), {2, 0}, {1, 0}).accepted);
}

} // namespace
