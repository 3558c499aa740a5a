// The dataset type of a join tree node, shared by the join tree and the
// field operations of a data source.
#pragma once

#include <cstdint>

namespace korlib::workspace::ops {

std::int32_t datasetTypeOf(std::int32_t nodeType);

} // namespace korlib::workspace::ops
