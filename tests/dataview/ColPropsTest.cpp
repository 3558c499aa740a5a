/*
 * Exercises TColPropList, a list of column properties keyed by name: it keeps its entries in name
 * order and finds them whatever the case, until sorting is switched off and the entries are put in
 * the order of their ColIndex.
 */
#include "ColProps.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TColProp> prop(int colIndex)
{
    auto p = std::make_unique<TColProp>();
    p->ColIndex = colIndex;
    return p;
}

TEST(ColPropList, NamesAreSortedAndFoundWithoutRegardToCase)
{
    TColPropList list;
    list.Add("beta", prop(0));
    list.Add("Alpha", prop(1));
    TColProp *first = list.Add("gamma", prop(2));
    EXPECT_EQ(list.Add("GAMMA", prop(9)), first) << "a second entry of a name is not added";
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Name(0), "Alpha");
    EXPECT_EQ(list.Name(2), "gamma");
    EXPECT_EQ(list.Find("ALPHA")->ColIndex, 1);
    EXPECT_EQ(list.Find("delta"), nullptr);
}

TEST(ColPropList, ColumnIndexOrderHoldsUntilSortedAgain)
{
    TColPropList list;
    list.Add("a", prop(2));
    // An index of -1 sorts ahead of 0 and 2, which gives b, c, a.
    list.Add("b", prop(-1));
    list.Add("c", prop(0));
    list.SetSorted(false);
    list.SortByColIndex();
    EXPECT_EQ(list.Name(0), "b");
    EXPECT_EQ(list.Name(1), "c");
    EXPECT_EQ(list.Name(2), "a");
    list.SetSorted(true);
    EXPECT_EQ(list.Name(0), "a");
}

} // namespace
