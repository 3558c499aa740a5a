// The typed wrappers over the core library's filter, sort and projection
// lists: list growth, insertion places and property round trips.
#include "CMProjections.h"
#include "CMSorts.h"
#include "FilterTestSupport.h"

namespace filtertest {
namespace {

using ObjectsTest = FilterTest;

TEST_F(ObjectsTest, AddingToAListOfThreeGivesAFourthFilter)
{
    void *list = NewFilterList({Cond("a", 1), Cond("b", 1), Cond("c", 1)});
    TCMFilters filters;
    filters.FCCHandle = list;
    TCMAccessBracket bracket(filters, TCMAccessBracket::ReadWrite);
    void *added = filters.addNewFilter();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(filters.FiltersCount(), 4u);
    // The new filter goes to the end: in a list of four it has index 3, and index 4, one past the
    // end, gives null.
    EXPECT_EQ(filters.GetFilter(3), added);
    EXPECT_EQ(filters.GetFilter(4), nullptr);
    // Filters are removed by handle, sorts further down by index.
    filters.removeFilter(filters.GetFilter(0));
    EXPECT_EQ(filters.FiltersCount(), 3u);
    filters.removeAllFilters();
    EXPECT_EQ(filters.FiltersCount(), 0u);
}

TEST_F(ObjectsTest, AConditionHasNoChildFilters)
{
    void *list = NewFilterList({Cond("a", 1)});
    TCMFilters filters;
    filters.FCCHandle = list;
    TCMAccessBracket bracket(filters, TCMAccessBracket::Read);
    TCMFilter filter;
    filter.FCCHandle = filters.GetFilter(0);
    // The condition has its own bracket within the list's. Locals are destroyed in reverse order,
    // so the inner one closes first.
    TCMAccessBracket inner(filter, TCMAccessBracket::Read);
    EXPECT_EQ(filter.ChildFiltersCount(), 0u);
    EXPECT_EQ(filter.GetChildFilter(0), nullptr);
}

TEST_F(ObjectsTest, SortsInsertAtTheEndOrInFrontAndKeepTheirOrder)
{
    TCMSorts sorts;
    sorts.FCCHandle = NewList(Sorts);
    TCMAccessBracket bracket(sorts, TCMAccessBracket::ReadWrite);
    // -1 appends and 0 puts in front, so three calls give the order front, first, second, and the
    // handles got earlier still name the same items.
    void *first = sorts.insertSort(-1);
    void *second = sorts.insertSort(-1);
    void *front = sorts.insertSort(0);
    ASSERT_EQ(sorts.SortsCount(), 3u);
    EXPECT_EQ(sorts.GetSort(0), front);
    EXPECT_EQ(sorts.GetSort(1), first);
    EXPECT_EQ(sorts.GetSort(2), second);

    TCMSort sort;
    sort.FCCHandle = second;
    {
        TCMAccessBracket inner(sort, TCMAccessBracket::ReadWrite);
        sort.SetSortType(cstDescending);
        sort.setFieldName(QStringLiteral("price"));
        sort.setSubInfo(QStringLiteral("x"));
        // Nothing has set this, so a new sort starts enabled.
        EXPECT_TRUE(sort.Enable());
    }
    {
        // Written in one bracket and read in another, which shows that the values outlast the
        // access that set them.
        TCMAccessBracket inner(sort, TCMAccessBracket::Read);
        EXPECT_EQ(sort.GetSortType(), cstDescending);
        // Pins the number too: renumbering the enum would pass the round trip above but fail here.
        EXPECT_EQ(int(sort.GetSortType()), 2);
        EXPECT_EQ(sort.FieldName(), QStringLiteral("price"));
    }
    // Takes front away, and first moves up to index 0.
    sorts.removeSortAtIndex(0);
    EXPECT_EQ(sorts.GetSort(0), first);
    sorts.removeAllSort();
    EXPECT_EQ(sorts.SortsCount(), 0u);
}

TEST_F(ObjectsTest, ProjectionsKeepTheirTypeAndItems)
{
    TCMProjections projections;
    projections.FCCHandle = NewList(Projections);
    TCMAccessBracket bracket(projections, TCMAccessBracket::ReadWrite);
    projections.SetProjectionType(ProjectionTypeExclude);
    projections.setExcludeUnderScoreID(true);
    void *item = projections.insertProjection(-1);
    TCMProjection projection;
    projection.FCCHandle = item;
    {
        // The block ends the write access to the item before it is opened again for reading, while
        // the bracket of the whole list stays open.
        TCMAccessBracket inner(projection, TCMAccessBracket::ReadWrite);
        projection.setFieldName(QStringLiteral("_id"));
        projection.setIsCustom(true);
    }
    EXPECT_EQ(projections.GetProjectionType(), ProjectionTypeExclude);
    EXPECT_TRUE(projections.ExcludeUnderScoreID());
    EXPECT_EQ(projections.ProjectionsCount(), 1u);
    TCMAccessBracket inner(projection, TCMAccessBracket::Read);
    EXPECT_EQ(projection.FieldName(), QStringLiteral("_id"));
    EXPECT_TRUE(projection.IsCustom());
    // Never set above: like a sort, a new projection starts enabled.
    EXPECT_TRUE(projection.Enable());
}

} // namespace
} // namespace filtertest
