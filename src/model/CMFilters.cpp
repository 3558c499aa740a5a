/*
 * Forwards edits of the top-level filter list and of a group's children to the inherited
 * object-list calls, where index -1 appends and Filter is the kind created.
 */
#include "CMFilters.h"

using namespace libkorInterface;

void *TCMFilters::addNewFilter() { return insertNewObject(FiltersPropertyFilters, Filter, -1); }

void *TCMFilters::insertNewFilter(qint32 index) { return insertNewObject(FiltersPropertyFilters, Filter, index); }

void TCMFilters::removeFilter(void *pFilter) { removeObject(FiltersPropertyFilters, pFilter, true); }

void TCMFilters::removeAllFilters() { removeAllObjects(FiltersPropertyFilters, true); }

void *TCMFilter::addNewChildFilter() { return insertNewObject(FilterPropertyChildFilters, Filter, -1); }
