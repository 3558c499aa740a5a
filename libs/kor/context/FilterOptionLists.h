// The option lists of the filter editors that need no connection: the
// conditions, the kinds and units of relative dates and the ready-made
// relative dates of the editors' menus.
#pragma once

#include "OptionLists.h"

namespace korlib {

// The items of the filter option list of kind miscEnum (a TCMMiscInfo
// ordinal), or nothing when miscEnum is no such list.
std::optional<std::span<const OptionItem>> filterOptionList(std::uint32_t miscEnum);

} // namespace korlib
