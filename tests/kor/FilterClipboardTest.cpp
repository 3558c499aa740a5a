// Filter and sort lists through the clipboard text of libkor: a copy pasted
// into an empty list of the same kind gives the same items (a filter tree
// with its groups, a sort list in order), a paste adds to what is there, and
// any other text is refused without touching the list.
#include "libkor.h"

#include "KorAbi.h"
#include "KorInterface.h"
#include "RuntimeLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace libkorInterface;

// The tests build sort and filter lists in a library context, turn them into clipboard text with
// copy, feed that text to paste and compare the lists through dump, which writes a list and its
// children as one string. Reads and writes go through an access scope that is opened on an object
// and ended again. Strings handed out by the library pass through take, which copies and frees
// them. Lists made by instance are kept in made and freed in TearDown, before the context they
// belong to.
std::string take(char *text)
{
    // A null pointer becomes "<nil>", so a test can tell it from an empty string. The copy has to
    // be made before the text is freed on the next line.
    std::string value = text ? text : "<nil>";
    kor::stringFree(text);
    return value;
}

class FilterClipboardTest : public ::testing::Test {
protected:
    // The library is loaded once for the whole suite, while each test gets a context of its own.
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        // Stops the test before the first kor call if the library did not load.
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        context = kor::contextCreate(KorInterfaceVersion);
    }
    void TearDown() override
    {
        // The lists are freed while the context still exists, because freeing them needs it.
        for (void *instance : made)
            kor::freeFilterSortInstance(context, instance);
        kor::contextDestroy(context);
    }

    // Makes an empty list of the given type and records it for TearDown, so a test does not free
    // it. Items inserted later are not recorded; they are reached through their list.
    void *instance(TCMObjectType type)
    {
        void *list = kor::createInstanceForLoadingExistingFilterSort(context, type);
        EXPECT_NE(list, nullptr);
        made.push_back(list);
        return list;
    }

    // Adds a new item to the numbered list of owner. The write scope is on the owner and ends
    // before the item is returned, so the caller opens a scope of its own on the item to fill it.
    void *insert(void *owner, std::int32_t list, TCMObjectType type)
    {
        void *scope = kor::beginReadWriteAccess(context, owner);
        void *item = kor::objectInsertNewObject(context, scope, list, type, -1);
        kor::endAccess(context, scope);
        return item;
    }

    // Adds a filter and fills it in. The owner is either the filter list or another filter, with
    // the list number to match, and the returned filter can serve as owner in turn: that is how
    // the tests nest groups.
    void *condition(void *owner, std::int32_t list, const char *field, std::int32_t criteria, const char *value,
                    bool negate = false)
    {
        void *filter = insert(owner, list, Filter);
        void *scope = kor::beginReadWriteAccess(context, filter);
        kor::objectWriteString(scope, FilterPropertyFieldName, field, -1);
        kor::objectWriteInt(scope, FilterPropertyCriteria, criteria, -1);
        kor::objectWriteString(scope, FilterPropertyValue1, value, -1);
        kor::objectWriteInt(scope, FilterPropertyOperator, std::int32_t(foOr), -1);
        kor::objectWriteBool(scope, FilterPropertyNegate, negate, -1);
        kor::endAccess(context, scope);
        return filter;
    }

    // The counterpart of condition for sort lists. Nothing is returned, as sort items are not
    // nested here.
    void sort(void *sorts, const char *field, TCMTableColumnSortType type, bool enable, const char *subInfo = "")
    {
        void *item = insert(sorts, SortsPropertySorts, Sort);
        void *scope = kor::beginReadWriteAccess(context, item);
        kor::objectWriteString(scope, SortPropertyFieldName, field, -1);
        kor::objectWriteInt(scope, SortPropertySortType, std::int32_t(type), -1);
        kor::objectWriteBool(scope, SortPropertyEnable, enable, -1);
        kor::objectWriteString(scope, SortPropertySubInfo, subInfo, -1);
        kor::endAccess(context, scope);
    }

    // Everything a list holds, as one text to compare.
    // (Sort and filter lists share the list number 0, so the caller says
    // which it is.)
    std::string dump(void *object, std::int32_t list, bool isSorts = false)
    {
        // The item pointers are collected first and the list's scope is ended before an item is
        // opened, so no scope of a parent stays open during the recursion.
        void *scope = kor::beginReadAccess(context, object);
        std::vector<void *> items(std::size_t(kor::objectReadListCount(scope, list)));
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i] = kor::objectReadObject(scope, list, std::int32_t(i));
        kor::endAccess(context, scope);
        std::string out = "[";
        for (void *item : items) {
            void *itemScope = kor::beginReadAccess(context, item);
            // Sort and filter items have different properties, so the wrong flag would read the
            // wrong ones.
            if (isSorts) {
                char *field = nullptr;
                char *subInfo = nullptr;
                kor::objectReadString(itemScope, SortPropertyFieldName, -1, &field);
                kor::objectReadString(itemScope, SortPropertySubInfo, -1, &subInfo);
                out += take(field) + "/" + std::to_string(kor::objectReadInt(itemScope, SortPropertySortType, -1)) +
                       "/" + std::to_string(kor::objectReadBool(itemScope, SortPropertyEnable, -1)) + "/" +
                       take(subInfo) + ";";
                kor::endAccess(context, itemScope);
            } else {
                // An item reads field/criteria/value/operator/negate/enable, then its children in
                // brackets and a semicolon. The enable flag is compared as well, although
                // condition does not set it.
                char *field = nullptr;
                char *value = nullptr;
                kor::objectReadString(itemScope, FilterPropertyFieldName, -1, &field);
                kor::objectReadString(itemScope, FilterPropertyValue1, -1, &value);
                out += take(field) + "/" + std::to_string(kor::objectReadInt(itemScope, FilterPropertyCriteria, -1)) +
                       "/" + take(value) + "/" +
                       std::to_string(kor::objectReadInt(itemScope, FilterPropertyOperator, -1)) + "/" +
                       std::to_string(kor::objectReadBool(itemScope, FilterPropertyNegate, -1)) + "/" +
                       std::to_string(kor::objectReadBool(itemScope, FilterPropertyEnable, -1));
                kor::endAccess(context, itemScope);
                // The recursion ends at a filter without children, which adds "[]". The brackets
                // also make the depth part of the text, so a child that moved to another level
                // changes the result.
                out += dump(item, FilterPropertyChildFilters, false) + ";";
            }
        }
        return out + "]";
    }

    std::string copy(void *list)
    {
        // Starts as null, so a call that hands out no text shows up as "<nil>".
        char *text = nullptr;
        kor::copyAsClipboardStringFromExistingFilterSort(context, list, &text);
        return take(text);
    }

    bool paste(const std::string &text, void *list)
    {
        // Any result other than zero counts as a paste that was taken.
        return kor::pasteClipboardStringToExistingFilterSort(context, text.c_str(), list) != 0;
    }

    void *context = nullptr;
    std::vector<void *> made;
};

TEST_F(FilterClipboardTest, SortListRoundTripsInOrderAndPasteAppends)
{
    void *sorts = instance(Sorts);
    sort(sorts, "name", cstAscending, true);
    // Quotes, a letter outside ASCII and a line break have to survive the text form, and the
    // switched-off flag must not come back as on.
    sort(sorts, "\"quoted\" näme", cstDescending, false, "sub\ninfo");
    sort(sorts, "id", cstDescending, true);
    const std::string expected = dump(sorts, SortsPropertySorts, true);
    const std::string text = copy(sorts);

    void *target = instance(Sorts);
    ASSERT_TRUE(paste(text, target));
    EXPECT_EQ(dump(target, SortsPropertySorts, true), expected);

    // A second paste adds the same items after the ones already there.
    ASSERT_TRUE(paste(text, target));
    // Joins two dumps into one by dropping the closing bracket of the first and the opening one of
    // the second: "[a;b;]" becomes "[a;b;" and "a;b;]", together "[a;b;a;b;]".
    EXPECT_EQ(dump(target, SortsPropertySorts, true),
              expected.substr(0, expected.size() - 1) + expected.substr(1));
    // The source is untouched by copying.
    EXPECT_EQ(dump(sorts, SortsPropertySorts, true), expected);
}

TEST_F(FilterClipboardTest, FilterTreeRoundTripsWithGroups)
{
    void *filters = instance(Filters);
    condition(filters, FiltersPropertyFilters, "city", FilterCriteriaIs, "Zürich");
    // A group is a filter with an empty field name and children of its own. This one is negated,
    // so the flag is checked on a group too.
    void *group = condition(filters, FiltersPropertyFilters, "", FilterCriteriaEqual, "", true);
    condition(group, FilterPropertyChildFilters, "qty", FilterCriteriaGreaterThan, "10");
    // A group inside a group, which puts the "note" condition on the third level.
    void *inner = condition(group, FilterPropertyChildFilters, "", FilterCriteriaEqual, "");
    condition(inner, FilterPropertyChildFilters, "note", FilterCriteriaContains, "a \"b\" c");
    const std::string expected = dump(filters, FiltersPropertyFilters);
    // Makes sure that dump went down to the deepest condition. Without it, two dumps that both
    // left out the children would compare as equal and prove nothing about groups.
    ASSERT_NE(expected.find("note"), std::string::npos);

    void *target = instance(Filters);
    ASSERT_TRUE(paste(copy(filters), target));
    EXPECT_EQ(dump(target, FiltersPropertyFilters), expected);
}

TEST_F(FilterClipboardTest, ForeignOrDamagedTextChangesNothing)
{
    void *sortSource = instance(Sorts);
    sort(sortSource, "name", cstAscending, true);
    const std::string sortText = copy(sortSource);
    void *filterSource = instance(Filters);
    condition(filterSource, FiltersPropertyFilters, "city", FilterCriteriaIs, "Bern");
    const std::string filterText = copy(filterSource);

    // Replaces the first match only. A missing match fails the test, so a change in the text
    // format cannot turn a damaged case into an undamaged one unnoticed.
    auto replaced = [](std::string text, const std::string &from, const std::string &to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Where only the second of two sort items is damaged, nothing of the
    // text may be taken, not even the sound first item.
    std::string twoSorts;
    {
        void *two = instance(Sorts);
        sort(two, "first", cstAscending, true);
        sort(two, "second", cstDescending, true);
        twoSorts = copy(two);
    }
    // The offset of the name itself, just behind its opening quote. The cases below cut the text
    // here.
    const std::size_t second = twoSorts.find("second");
    ASSERT_NE(second, std::string::npos);

    struct Case {
        const char *name;
        std::string text;
        bool intoFilters;
    };
    // Two rows splice a property in after the second item's name: second + 7 skips the six letters
    // and the closing quote, and the inserted piece brings its own quote, giving "second", "99":
    // true and then the rest of the item. The text stays well formed, so it is the property that
    // must be refused. SortsIntoFilters and FiltersIntoSorts use undamaged text and differ only in
    // the kind of list they are pasted into.
    const Case cases[] = {
        {"Empty", "", false},
        {"PlainText", "name ASC", false},
        {"OtherJson", "{\"items\": []}", false},
        {"Truncated", sortText.substr(0, sortText.size() / 2), false},
        {"SortsIntoFilters", sortText, true},
        {"FiltersIntoSorts", filterText, false},
        {"NewerVersion", replaced(sortText, "\": 1", "\": 2"), false},
        {"TextWhereNumberBelongs", replaced(twoSorts, "\"second\"", "7"), false},
        {"UnknownProperty",
         twoSorts.substr(0, second) + "second\", \"99\": true" + twoSorts.substr(second + 7), false},
        {"ChildListInSort",
         twoSorts.substr(0, second) + "second\", \"13\": []" + twoSorts.substr(second + 7), false},
        {"FilterItemInSorts", replaced(twoSorts, std::to_string(int(Sort)), std::to_string(int(Filter))), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The target gets one item before the paste, so the comparison would show an item lost as
        // well as one added.
        void *target = instance(c.intoFilters ? Filters : Sorts);
        if (c.intoFilters)
            condition(target, FiltersPropertyFilters, "kept", FilterCriteriaIs, "x");
        else
            sort(target, "kept", cstDescending, true);
        const std::int32_t list = c.intoFilters ? FiltersPropertyFilters : SortsPropertySorts;
        // The last argument is the inverse of intoFilters, because dump asks whether the list
        // holds sorts.
        const std::string before = dump(target, list, !c.intoFilters);
        EXPECT_FALSE(paste(c.text, target));
        EXPECT_EQ(dump(target, list, !c.intoFilters), before);
    }
}

TEST_F(FilterClipboardTest, NoListNoText)
{
    int notAList = 0;
    // The text is empty and not null, as take would have turned null into "<nil>".
    EXPECT_EQ(copy(&notAList), "");
    void *sorts = instance(Sorts);
    sort(sorts, "name", cstAscending, true);
    // The text comes from a real sort list, so the refusal can only be due to the target.
    EXPECT_FALSE(paste(copy(sorts), &notAList));
}

} // namespace
