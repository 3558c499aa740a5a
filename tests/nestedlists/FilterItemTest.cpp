// The filter item between core filters and data nodes: shapes survive the
// round trip, and numbers travel invariant in the core library and in the
// user's form in the editor.
#include "FilterTestSupport.h"

namespace filtertest {
namespace {

using ItemTest = FilterTest;

// These tests move filters between the core library, TFilterItem and the editor's data nodes, and
// compare what arrives with what was sent. Parameterised cases cover the shapes of filter lists
// and the two forms of numbers: one stored, one shown to the user. Access brackets surround the
// reads and writes of core lists. The last tests cover the node alone: its relative date text, and
// how enabling spreads through a tree.
struct ShapeCase {
    const char *name;
    std::vector<Spec> specs;
};

class ItemRoundTrip : public FilterTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ItemRoundTrip, CoreToItemToNodeAndBackKeepsShapeOrderAndFields)
{
    void *source = NewFilterList(GetParam().specs);
    void *target = NewList(Filters);
    TCMFilters from;
    from.FCCHandle = source;
    TCMFilters to;
    to.FCCHandle = target;
    // Both brackets stay open for the whole loop, which reads from one list while it adds to the
    // other.
    TCMAccessBracket readBracket(from, TCMAccessBracket::Read);
    TCMAccessBracket writeBracket(to, TCMAccessBracket::ReadWrite);
    // Each top-level filter passes through fresh objects at every step, so a field dropped by one
    // step cannot survive as a leftover of an earlier one. Nested filters travel inside their
    // group.
    for (quint32 i = 0; i < from.FiltersCount(); ++i) {
        TFilterItem loaded;
        loaded.LoadFromHandle(from.GetFilter(qint32(i)));
        TFilterNestedListDataNode node;
        loaded.LoadToDataNode(&node);
        TFilterItem back;
        back.LoadFromDataNode(&node);
        back.SaveToHandle(to.addNewFilter());
    }
    EXPECT_EQ(DescribeList(target), DescribeList(source));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ItemRoundTrip,
    ::testing::Values(
        ShapeCase{"Flat",
                  {Cond("name", FilterCriteria::Is, "Bob", DatasetFieldTypeString, foOr),
                   [] {
                       // This condition has a second value, is negated and is disabled, so the
                       // loss of any of these on the way shows in the description.
                       Spec s = Cond("qty", 19, "1", DatasetFieldTypeInt);
                       s.Value2 = "9";
                       s.Negate = true;
                       s.Enable = false;
                       return s;
                   }()}},
        ShapeCase{"Nested",
                  {Group({Cond("a", 1, "x", DatasetFieldTypeString, foOr), Group({Cond("b", 8, "y")}, true, true)}),
                   Cond("c", 15)}},
        ShapeCase{"EmptyGroup", {Group({}, false), Cond("d", 16)}}),
    [](const auto &info) { return std::string(info.param.name); });

struct NumberCase {
    const char *name;
    qint32 criteria;
    TCMDatasetFieldType fieldType;
    TCMFilterValueType valueType;
    QString stored1, stored2;   // in the core library
    QString shown1, shown2;     // in the editor
    // Kept apart from stored1 because a list comes back with other spacing: "1000,2000" is saved
    // as "1000, 2000".
    QString saved1;             // back in the core library
};

class NumberValues : public FilterTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberValues, AreShownInTheUsersFormAndSavedInvariant)
{
    const NumberCase &c = GetParam();
    // The options are set before the item is loaded, as loading already turns the stored number
    // into the shown text.
    SetNumberTextOptions({false, true});
    Spec spec = Cond("f", c.criteria, c.stored1, c.fieldType);
    spec.Value2 = c.stored2;
    spec.ValueType = c.valueType;
    void *source = NewFilterList({spec});
    TFilterItem item;
    {
        // The block closes the read bracket before the target list is opened; the item keeps the
        // values it has loaded.
        TCMFilters list;
        list.FCCHandle = source;
        TCMAccessBracket bracket(list, TCMAccessBracket::Read);
        item.LoadFromHandle(list.GetFilter(0));
    }
    EXPECT_EQ(item.Value1, c.shown1);
    EXPECT_EQ(item.Value2, c.shown2);

    void *target = NewList(Filters);
    TCMFilters list;
    list.FCCHandle = target;
    TCMAccessBracket bracket(list, TCMAccessBracket::ReadWrite);
    item.SaveToHandle(list.addNewFilter());
    TCMFilter saved;
    saved.FCCHandle = list.GetFilter(0);
    // The saved filter is read through a wrapper and a bracket of its own, besides the bracket of
    // the list that holds it.
    TCMAccessBracket inner(saved, TCMAccessBracket::Read);
    EXPECT_EQ(saved.Value1(), c.saved1);
    // The second value must come back exactly as stored: "2500.5" is shown as "2,500.5" and saved
    // as "2500.5" again.
    EXPECT_EQ(saved.Value2(), c.stored2);
}

// In a list each number is quoted, so that the commas between thousands differ from those between
// items: '1,000', '2,000'. With the default field type the value type decides: 10000 becomes
// 10,000 as a number and stays 10000 as text. A string field stays as it is even with the number
// value type, and so does a custom expression, although it contains 1000,2000.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberValues,
    ::testing::Values(
        NumberCase{"IntegerList", 24, DatasetFieldTypeInt, fvtString, "1000,2000", "", "'1,000', '2,000'", "",
                   "1000, 2000"},
        NumberCase{"Range", 19, DatasetFieldTypeInt64, fvtString, "-1234567", "2500.5", "-1,234,567", "2,500.5",
                   "-1234567"},
        NumberCase{"DefaultFieldReadAsNumber", 1, DatasetFieldTypeDefault, fvtNumber, "10000", "", "10,000", "",
                   "10000"},
        NumberCase{"DefaultFieldReadAsText", 1, DatasetFieldTypeDefault, fvtString, "10000", "", "10000", "",
                   "10000"},
        NumberCase{"TextField", 1, DatasetFieldTypeString, fvtNumber, "10000", "", "10000", "", "10000"},
        NumberCase{"CustomExpressionUntouched", 102, DatasetFieldTypeInt, fvtString, "qty > 1000,2000", "",
                   "qty > 1000,2000", "", "qty > 1000,2000"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ItemTest, ANodeGetsItsRelativeDateTextAndNoDisplayTextsGoBack)
{
    TFilterItem item;
    item.FilterCriteria = FilterCriteria::DynamicDateTime;
    item.DynamicDateTime = DynamicDateTimePast;
    item.DynamicDateTimeUnit = DynamicDateTimeUnitDay;
    item.Value1 = QStringLiteral("5");
    TFilterNestedListDataNode node;
    item.LoadToDataNode(&node);
    // The text is put together from the direction, the value and the unit.
    EXPECT_EQ(node.DynamicDateTimeDisplay, QStringLiteral("Past 5 Days"));
    // A display text that contradicts the criterion: the item loaded back must take the criterion
    // itself and ignore this text.
    node.FilterCriteriaString = QStringLiteral("equals");
    TFilterItem back;
    back.LoadFromDataNode(&node);
    EXPECT_EQ(back.FilterCriteria, FilterCriteria::DynamicDateTime);
    EXPECT_EQ(back.Value1, QStringLiteral("5"));
}

TEST(FilterDataNode, EnableReachesTheWholeSubtreeAndAncestorsDecide)
{
    TFilterNestedListDataNode root;
    auto *outer = new TFilterNestedListDataNode;
    auto *inner = new TFilterNestedListDataNode;
    auto *leaf = new TFilterNestedListDataNode;
    root.AddChildNode(outer);
    outer->AddChildNode(inner);
    inner->AddChildNode(leaf);
    leaf->SetEnable(false);
    outer->SetEnable(false);
    EXPECT_FALSE(inner->Enable());
    EXPECT_FALSE(leaf->Enable());
    // The leaf was switched off on its own before, yet enabling the outer node switches it on: a
    // node does not remember its earlier state.
    outer->SetEnable(true);
    EXPECT_TRUE(leaf->Enable());
    outer->SetEnable(false);
    // Enabling goes down the tree, not up. The outer node stays off, so the leaf still has a
    // disabled ancestor.
    inner->SetEnable(true);
    EXPECT_FALSE(leaf->IsAncestorNodeEnable());
    QList<TFilterNestedListDataNode *> visited;
    root.Traverse([&](TFilterNestedListDataNode *n) { visited.append(n); });
    // The walk starts with the node it is called on and visits each parent before its children.
    EXPECT_EQ(visited, (QList<TFilterNestedListDataNode *>{&root, outer, inner, leaf}));
    // An empty callback must be accepted and do nothing.
    root.Traverse({});
}

} // namespace
} // namespace filtertest
