// The sort state of a list view's column and the cycle of a header clicked
// again: none, ascending, descending, none. Shared by the start screen and
// the workspace window's object list.
#pragma once

enum TSortOrder { sortOrderNone, sortOrderAscending, sortOrderDescending };

inline TSortOrder NextSortOrder(TSortOrder order)
{
    switch (order) {
    case sortOrderNone:
        return sortOrderAscending;
    case sortOrderAscending:
        return sortOrderDescending;
    case sortOrderDescending:
        return sortOrderNone;
    }
    return sortOrderNone;
}
