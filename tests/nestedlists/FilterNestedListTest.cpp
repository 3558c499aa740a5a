// The filter list: the rows a tree gives in each mode, loading and saving,
// the field a new condition takes, the editing operations on the
// selection, and the right-click menu with its clipboard (a group copied
// with some of its rows gives one filter, foreign text pastes nothing, all
// filters copied paste whole). Its keys are typed into the windows that
// hold it.
#include "BaseForm.h"
#include "FilterTestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>

#include <optional>

namespace filtertest {
namespace {


// Fixture with one list on a base form. Load builds the tree from specs, and RowKinds and Tree
// turn the display rows and the data tree into short strings, so that a test can state a whole
// shape in one line.
class ListTest : public FilterTest {
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        host.resize(700, 400);
        list = new TFilterNestedList(&host);
        list->resize(700, 400);
    }

    void Load(const std::vector<Spec> &specs, TFilterMode mode = fmNormalFilter)
    {
        // Set before LoadListData, because the rows built there depend on the mode.
        list->FilterMode = mode;
        list->CMFiltersHandle = NewFilterList(specs);
        list->LoadListData();
    }

    // "E", "O", "C", "B" and "R" per display row.
    QString RowKinds() const
    {
        // Indexed by the row type's value, so the order must follow TFilterRowType. The array
        // covers the values 0 to 4; a further row type needs a letter here, or the lookup reads
        // past the end.
        static const char kinds[] = {'E', 'O', 'C', 'B', 'R'};
        QString text;
        for (TNestedListRow *row : list->DisplayRows())
            text += QLatin1Char(kinds[static_cast<TFilterNestedListRow *>(row)->RowType()]);
        return text;
    }

    // Field names in tree order, groups in parentheses, "!" for disabled.
    static QString Tree(TFilterNestedListDataNode *node)
    {
        // Describes the children and not the node itself, going down into groups: a followed by a
        // group of b and c gives "a (b c)", and an emptied group gives "()".
        QStringList parts;
        for (int i = 0; i < node->ChildNodesCount(); ++i) {
            TFilterNestedListDataNode *child = node->ChildAt(i);
            QString part = child->FilterCriteria == FilterCriteria::Group ? QLatin1Char('(') + Tree(child) + ')'
                                                                          : child->FieldName;
            // The mark follows the closing parenthesis of a group, so a disabled group of a reads
            // "(a)!".
            if (!child->Enable())
                part += QLatin1Char('!');
            parts.append(part);
        }
        return parts.join(QLatin1Char(' '));
    }
    QString Tree() const { return Tree(list->FilterRootNode()); }

    // First match in display order, or null. The name is compared with its case, so "Amount" does
    // not find "amount".
    TNestedListRow *RowOf(const QString &field, TFilterRowType type = frtExpression) const
    {
        for (TNestedListRow *row : list->DisplayRows()) {
            auto *filterRow = static_cast<TFilterNestedListRow *>(row);
            if (filterRow->FilterNode()->FieldName == field && filterRow->RowType() == type)
                return row;
        }
        return nullptr;
    }
    TNestedListRow *GroupRow(int index) const
    {
        int seen = 0;
        for (TNestedListRow *row : list->DisplayRows())
            if (static_cast<TFilterNestedListRow *>(row)->RowType() == frtOpenBracket && seen++ == index)
                return row;
        return nullptr;
    }

    // Pictures come from the base form that holds a control.
    TBaseForm host;
    TFilterNestedList *list = nullptr; // owned by host
};

// One tree, the mode it is shown in and the letters RowKinds should give. The name becomes part of
// the test's name, where GoogleTest takes only letters, digits and underscores and wants no
// duplicates.
struct RowCase {
    const char *name;
    std::vector<Spec> specs;
    TFilterMode mode;
    const char *rows;
};

class RowSequence : public ListTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowSequence, FollowsTheTreeAndTheMode)
{
    Load(GetParam().specs, GetParam().mode);
    EXPECT_EQ(RowKinds(), QString::fromLatin1(GetParam().rows));
    // Brackets and add rows count as items too: "OEEC" is 4 items for 2 conditions.
    EXPECT_EQ(list->FilterItemCount(), list->DisplayRows().size());
}

// The nested case reads from outside in: open, a, open, b, close, close gives "OEOECC". An empty
// group has an add row B between its brackets in fmChartsDataFilter but none in
// fmChartsDisplayFilter, and a list without conditions gives the single R.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RowSequence,
    ::testing::Values(RowCase{"Empty", {}, fmNormalFilter, "R"},
                      RowCase{"Flat", {Cond("a", 1), Cond("b", 1)}, fmNormalFilter, "EE"},
                      RowCase{"Group", {Group({Cond("a", 1), Cond("b", 1)})}, fmNormalFilter, "OEEC"},
                      RowCase{"EmptyGroup", {Group({}), Cond("c", 1)}, fmChartsDataFilter, "OBCE"},
                      RowCase{"EmptyGroupInDisplayMode", {Group({})}, fmChartsDisplayFilter, "OC"},
                      RowCase{"Nested", {Group({Cond("a", 1), Group({Cond("b", 1)})})}, fmNormalFilter,
                              "OEOECC"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ListTest, AnEmptyFilterShowsOneAddRowWithItsHint)
{
    Load({});
    // The add row is an item but no condition: the count is 1 while IsEmpty stays true, and
    // building it is no edit.
    ASSERT_EQ(list->FilterItemCount(), 1);
    EXPECT_TRUE(list->IsEmpty());
    auto *row = static_cast<TFilterNestedListRow *>(list->DisplayRows().first());
    EXPECT_TRUE(row->EmptyHintsLabel()->isVisibleTo(row));
    EXPECT_TRUE(row->AddImageShown());
    EXPECT_FALSE(row->AddImage()->pixmap().isNull());
    EXPECT_FALSE(list->NestedListChanged());
}

// The conditions already there, whether the list knows its fields, and the field and criterion
// expected for the new condition.
struct FieldChoiceCase {
    const char *name;
    std::vector<Spec> existing;
    bool withFields;
    const char *field;
    qint32 criteria;
};

class FieldChoice : public ListTest, public ::testing::WithParamInterface<FieldChoiceCase> {};

TEST_P(FieldChoice, ANewConditionTakesTheFirstFieldWithoutAnEnabledCondition)
{
    Load(GetParam().existing);
    // Two text fields around a number, so the criterion shows that the field's type is looked at:
    // 7 goes with the text field a, 1 with the number b. Without fields the new condition has an
    // empty name.
    if (GetParam().withFields) {
        list->FieldNameList().AddObject(QStringLiteral("a"), DatasetFieldTypeString);
        list->FieldNameList().AddObject(QStringLiteral("b"), DatasetFieldTypeInt);
        list->FieldNameList().AddObject(QStringLiteral("c"), DatasetFieldTypeString);
    }
    list->AddNewFilterNode(list->FilterRootNode(), false, -1);
    TFilterNestedListDataNode *root = list->FilterRootNode();
    // Added to the root with -1 as its place, the new condition is the last child.
    TFilterNestedListDataNode *added = root->ChildAt(root->ChildNodesCount() - 1);
    EXPECT_EQ(added->FieldName, QString::fromLatin1(GetParam().field));
    EXPECT_EQ(added->FilterCriteria, GetParam().criteria);
    EXPECT_TRUE(list->NestedListChanged());
    // The new condition is the sole selection. It is compared through the row's data node, since
    // the node is what the test holds.
    ASSERT_EQ(list->SelectedRowIndexes().size(), 1);
    EXPECT_EQ(list->DisplayRows()[list->SelectedRowIndexes().first()]->DataNode(), added);
}

// In FirstFree a is taken, so b is next. With all three taken the choice falls back to the first,
// a. In DisabledDoesNotCount the one condition on b is switched off, so b still counts as free.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldChoice,
    ::testing::Values(FieldChoiceCase{"FirstFree", {Cond("a", 7)}, true, "b", 1},
                      FieldChoiceCase{"AllTakenGivesTheFirst", {Cond("a", 7), Cond("b", 1), Cond("c", 7)}, true,
                                      "a", 7},
                      FieldChoiceCase{"DisabledDoesNotCount",
                                      {Cond("a", 7), [] {
                                           Spec s = Cond("b", 1);
                                           s.Enable = false;
                                           return s;
                                       }()},
                                      true, "b", 1},
                      FieldChoiceCase{"NoFields", {}, false, "", 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ListTest, DeletingAFieldsConditionsIsCaseSensitiveAndKeepsEmptyGroups)
{
    Load({Cond("Amount", 1), Group({Cond("Amount", 1)}), Group({Cond("amount", 1), Cond("Amount", 3)})});
    // Three of the four conditions go: the one at the top, the one in the first group, which stays
    // as "()", and the second one of the last group. "amount" differs in case and stays.
    list->DeleteNodesWithFieldName(QStringLiteral("Amount"));
    EXPECT_EQ(Tree(), QStringLiteral("() (amount)"));
    EXPECT_TRUE(list->NestedListChanged());
    EXPECT_FALSE(list->SelectedRowIndexes().isEmpty());
}

TEST_F(ListTest, GroupingSelectedSiblingsPutsThemInANewGroupInPlace)
{
    Load({Cond("a", 1), Cond("b", 1), Cond("c", 1)});
    // Given as c and then b, yet the group reads "b c": the order comes from the tree and not from
    // the selection. The group stands where b stood, behind a.
    list->SelectRows({RowOf(QStringLiteral("c")), RowOf(QStringLiteral("b"))});
    list->GroupSelectedWithBracket();
    EXPECT_EQ(Tree(), QStringLiteral("a (b c)"));
    EXPECT_EQ(list->SelectedRowIndexes().size(), 2);
}

TEST_F(ListTest, SavingWritesOnlyAfterAnEdit)
{
    Load({Cond("a", 1)});
    const QStringList before = DescribeList(list->CMFiltersHandle);
    {
        // Adds a filter to the core list directly, so the two differ without an edit in the rows.
        // A save that wrote anyway would bring the count back from 2 to 1.
        TCMFilters filters;
        filters.FCCHandle = list->CMFiltersHandle;
        TCMAccessBracket bracket(filters, TCMAccessBracket::ReadWrite);
        filters.addNewFilter();
    }
    list->SaveListData();
    EXPECT_EQ(DescribeList(list->CMFiltersHandle).size(), 2); // untouched

    void *other = NewFilterList({Cond("x", 1), Cond("y", 1)});
    // Takes the rows from another list while CMFiltersHandle stays, which counts as an edit. The
    // save then writes x and y into the list's own handle, and the state is clean again.
    list->LoadListDataWithHandle(other);
    EXPECT_TRUE(list->NestedListChanged());
    list->SaveListData();
    EXPECT_FALSE(list->NestedListChanged());
    EXPECT_EQ(DescribeList(list->CMFiltersHandle), DescribeList(other));
    Q_UNUSED(before);
}

TEST_F(ListTest, AppliedFieldsAreThoseOfTopLevelConditions)
{
    Load({Cond("a", 1), Group({Cond("b", 1)})});
    // The condition on a stands at the top and counts as applied; the one on b sits in a group and
    // does not.
    EXPECT_TRUE(list->IsFieldFilteredAndApplied(QStringLiteral("a")));
    EXPECT_FALSE(list->IsFieldFilteredAndApplied(QStringLiteral("b")));
    // Gathers the fields that IsFieldFiltered answers from. It goes into groups as well, so b is
    // found now.
    list->CollectFilteredFields();
    EXPECT_TRUE(list->IsFieldFiltered(QStringLiteral("b")));
}

TEST_F(ListTest, DisablingAnEmptyListMakesNewConditionsStartDisabled)
{
    Load({});
    // There is no condition to switch off, so the list has to remember the state for the condition
    // added next.
    list->DisableAll();
    list->AddNewFilterNode(list->FilterRootNode(), false, -1);
    EXPECT_FALSE(list->FilterRootNode()->ChildAt(0)->Enable());
}

TEST_F(ListTest, AnEmptiedGroupShowsItsAddRowOnlyWhereBracketsAreAllowed)
{
    for (TFilterMode mode : {fmNormalFilter, fmChartsDisplayFilter}) {
        Load({Group({Cond("a", 1)})}, mode);
        list->SelectRow(RowOf(QStringLiteral("a")));
        // Removing the group's last condition leaves the group standing. The normal mode then puts
        // an add row between the brackets, the display filter leaves them empty.
        list->DeleteSelectedNodes(true);
        EXPECT_EQ(RowKinds(), QString::fromLatin1(mode == fmNormalFilter ? "OBC" : "OC"));
    }
}

TEST_F(ListTest, WarningsNeedListsOfOneLength)
{
    Load({Cond("a", 1), Cond("b", 1)});
    // One field, one message and one flag: the lengths agree, so a gets its warning.
    list->UpdateFieldWarnings({QStringLiteral("a")}, {QStringLiteral("gone")}, {true});
    auto *a = static_cast<TFilterNestedListDataNode *>(RowOf(QStringLiteral("a"))->DataNode());
    EXPECT_TRUE(a->HasWarning());
    EXPECT_EQ(a->WarningMessage(), QStringLiteral("gone"));
    // Two fields and two flags but a single message, so the call is ignored as a whole: the
    // warning on a stays although its flag here is false.
    list->UpdateFieldWarnings({QStringLiteral("a"), QStringLiteral("b")}, {QString()}, {false, false});
    EXPECT_TRUE(a->HasWarning());
}


// ---- The right-click menu and the clipboard


class FilterMenuTest : public ListTest {
protected:
    // A further list on the same host, which owns it, for copying from one list and pasting into
    // another. It has no core list until Load gives it one.
    TFilterNestedList *make()
    {
        auto *other = new TFilterNestedList(&host);
        other->resize(700, 400);
        return other;
    }
    // Hides the Load of ListTest, so tests of this class name the target even when it is the
    // fixture's own list.
    void Load(TFilterNestedList *target, const std::vector<Spec> &specs, TFilterMode mode = fmNormalFilter)
    {
        target->FilterMode = mode;
        target->CMFiltersHandle = NewFilterList(specs);
        target->LoadListData();
    }
    // An empty field name matches a row of the type whatever its field, which suits brackets.
    // Gives the first match or null.
    TNestedListRow *Row(TFilterNestedList *target, TFilterRowType type, const QString &field = {}) const
    {
        for (TNestedListRow *row : target->DisplayRows()) {
            auto *filterRow = static_cast<TFilterNestedListRow *>(row);
            if (filterRow->RowType() == type && (field.isEmpty() || filterRow->FilterNode()->FieldName == field))
                return row;
        }
        return nullptr;
    }
    // Opens the menu over row (nil: below the rows) and reads its captions.
    QStringList Menu(TNestedListRow *row)
    {
        // The popup takes its point by pointer. The optional keeps the point alive for the call
        // and tells "no point" from a point at the origin.
        std::optional<QPoint> point;
        if (row)
            point = row->geometry().center();
        list->RightClickMenuPopup(list->RightClickMenu(), point ? &*point : nullptr);
        QStringList texts;
        for (QAction *action : list->RightClickMenu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    QStringList Saved(TFilterNestedList *target)
    {
        // SaveListData writes after an edit and not otherwise, so the list is marked as changed
        // first.
        target->NotifyNestedListChanged();
        target->SaveListData();
        return DescribeList(target->CMFiltersHandle);
    }
};

// Two entries at the top level, a group of a and b and then c, which gives the menu test a closing
// bracket as well as a condition outside of groups.
const std::vector<Spec> GroupAndCondition = {
    Group({Cond("a", FilterCriteria::Equal, "1"), Cond("b", FilterCriteria::Equal, "2")}),
    Cond("c", FilterCriteria::Equal, "3")};


TEST_F(FilterMenuTest, MenuFollowsTheClickedRowSelectionModeAndDatabase)
{
    struct Case {
        const char *name;
        TFilterMode mode;
        TCCConnType connType;
        TFilterRowType clicked; // frtRootAdd: below the rows
        QStringList texts;
    };
    // The part shared by the four menus, between the entries for the row and those for the
    // clipboard.
    const QStringList tail = {"-", "Enable All", "Disable All", "-"};
    // What differs: without a clicked row there is no "Copy"; a bracket is deleted alone or with
    // its conditions; the MongoDB condition has "Group with Bracket" but no "Toggle Negator"; the
    // display filter has the negator but neither "Add" nor "Insert" nor grouping.
    const Case cases[] = {
        {"below the rows", fmNormalFilter, ccSQLITE, frtRootAdd,
         QStringList{"Add", "Clear"} + tail + QStringList{"Copy All Filters", "Paste"}},
        {"a closing bracket", fmNormalFilter, ccSQLITE, frtCloseBracket,
         QStringList{"Add", "Delete Bracket", "Delete Bracket and Conditions", "Clear", "-", "Group with Bracket",
                     "Toggle Negator"} +
             tail + QStringList{"Copy", "Copy All Filters", "Paste"}},
        {"a condition of MongoDB", fmNormalFilter, ccMONGODB, frtExpression,
         QStringList{"Add", "Insert", "Delete", "Clear", "-", "Group with Bracket", "-", "Move Up\tCtrl+Up",
                     "Move Down\tCtrl+Down"} +
             tail + QStringList{"Copy", "Copy All Filters", "Paste"}},
        {"a top-level condition of a display filter", fmChartsDisplayFilter, ccSQLITE, frtExpression,
         QStringList{"Delete", "Clear", "-", "Toggle Negator"} + tail +
             QStringList{"Copy", "Copy All Filters", "Paste"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list->ConnType = c.connType;
        // The display filter gets a lone condition, the other cases the group that the closing
        // bracket is taken from.
        Load(list, c.mode == fmChartsDisplayFilter ? std::vector<Spec>{Cond("c", FilterCriteria::Equal, "3")}
                                                   : GroupAndCondition,
             c.mode);
        TNestedListRow *row = c.clicked == frtRootAdd ? nullptr : Row(list, c.clicked, c.clicked == frtExpression ? "c" : "");
        if (c.clicked != frtRootAdd)
            ASSERT_NE(row, nullptr);
        // Selected before the menu opens, since the entries follow the selection as well as the
        // clicked row.
        if (row)
            list->SelectRow(row);
        EXPECT_EQ(Menu(row), c.texts);
    }
}

TEST_F(FilterMenuTest, CopyingAGroupWithTwoOfItsRowsGivesOneFilter)
{
    Load(list, GroupAndCondition);
    // The bracket stands for the whole group, so a and b are selected twice over. Copying row by
    // row would give three filters; the paste below must add one, from 1 to 2.
    list->SelectRows({Row(list, frtOpenBracket), Row(list, frtExpression, "a"), Row(list, frtExpression, "b")});
    list->CopySelectedFilters();
    const QString copied = QGuiApplication::clipboard()->text();
    ASSERT_FALSE(copied.isEmpty());

    TFilterNestedList *chart = make();
    Load(chart, {Cond("z", FilterCriteria::Equal, "9")});
    chart->PasteFilters();
    const QStringList got = Saved(chart);
    ASSERT_EQ(got.size(), 2) << got.join('\n').toStdString();
    EXPECT_TRUE(got[0].startsWith("z ")) << "the filters there stay first";
    EXPECT_TRUE(got[1].contains("(a ") && got[1].contains("; b ")) << got[1].toStdString();
    // The selection moves to the last display row, the end of what was pasted.
    EXPECT_EQ(chart->SelectedRowIndexes(), QList<int>{int(chart->DisplayRows().size()) - 1})
        << "the last row is selected";

    QGuiApplication::clipboard()->setText("just some text");
    TFilterNestedList *other = make();
    Load(other, {Cond("z", FilterCriteria::Equal, "9")});
    other->PasteFilters();
    EXPECT_FALSE(other->NestedListChanged()) << "foreign text pastes nothing";
    EXPECT_EQ(other->FilterRootNode()->ChildNodesCount(), 1);
}

TEST_F(FilterMenuTest, AllFiltersCopiedPasteWholeIntoAnotherList)
{
    Load(list, GroupAndCondition);
    // Described after a save, just as the pasted list is below, so the two texts can be compared
    // as they are.
    const QStringList got = Saved(list);
    ASSERT_EQ(got.size(), 2) << got.join('\n').toStdString();
    list->CopyAllFilters();
    TFilterNestedList *empty = make();
    Load(empty, {});
    // The target is empty, so the result must equal the source in full, with the group, its two
    // conditions and the order.
    empty->PasteFilters();
    EXPECT_EQ(Saved(empty), got);
}

} // namespace
} // namespace filtertest
