// Counts the runs of a grid search handler as they end, for a test that
// waits on them; the reaction the handler had before still follows.
#pragma once

#include "SearchBar2HandlerForDataEdit.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

// Adds one to count at each event of the handler of one of the kinds;
// answers the reaction it had, for the test to put back before count goes.
inline TSearchBarEvent CountSearchBarEvents(TSearchBar2HandlerForDataEdit *handler, int &count,
                                            std::initializer_list<TSearchBarEventType> kinds = {stSearchEnd})
{
    const TSearchBarEvent before = handler->OnSearchBarEvent;
    handler->OnSearchBarEvent = [&count, before, counted = std::vector<TSearchBarEventType>(kinds)](
                                    TSearchBarEventType type) {
        if (std::find(counted.begin(), counted.end(), type) != counted.end())
            ++count;
        if (before)
            before(type);
    };
    return before;
}
