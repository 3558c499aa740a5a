// The table viewer over a MongoDB collection: which collection a tree
// object is, and one page of its documents with the count they page over.
// A collection has no SQL: its order is a sort document built from the
// viewer's sort terms, and the viewer's SQL filters do not apply to it.
#pragma once

#include "drivers/Driver.h"
#include "filters/FilterScript.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korlib::tableview {

// The collection (its database as the schema) of a collection, time series
// or view object of the object tree; nullopt for any other object.
std::optional<drivers::ObjectRef> collectionRefOf(void *object);

// The documents of one page (page counts from 1; limit 0 reads them all)
// of collection in the order of sorts, and in total how many there are.
// The page is clamped to the pages there are.
drivers::QueryResult readCollectionPage(drivers::DriverConnection &connection, const drivers::ObjectRef &collection,
                                        const std::vector<filters::SortScriptTerm> &sorts, std::int32_t &page,
                                        std::int32_t limit, std::int64_t &total);

} // namespace korlib::tableview
