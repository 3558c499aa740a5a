#pragma once

// A flag as every entry answers it.

#include "ZAbi.h"

namespace korlib {

inline ZBool flag(bool value) { return value ? 1 : 0; }

} // namespace korlib
