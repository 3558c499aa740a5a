// The option lists that list objects of a connection's tree: its databases,
// schemas, tables, views and materialized views, each item the object's name
// with its handle. The lists are read from the tree, which is brought in line
// with the database's catalogue first when it was never listed or the caller
// asks for a fresh list.
#pragma once

#include "drivers/Driver.h"

#include <string>
#include <utility>
#include <vector>

namespace korlib::context {

using OptionObjects = std::vector<std::pair<std::string, void *>>;

// The list of group (a TCMMiscInfoGroup ordinal) under object with its
// parameter record (nil for the defaults). A group this does not give
// fails with a message that says so.
drivers::Status treeOptionList(const void *context, void *object, std::uint32_t group, const void *params,
                               bool refresh, OptionObjects &items);

} // namespace korlib::context
