// A new random (version 4) GUID as text.
#pragma once

#include <string>

namespace korlib {

std::string newGuid(bool withHyphen, bool upperCase);

} // namespace korlib
