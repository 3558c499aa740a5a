// How form services tell the user why something failed: through the error
// routine that the program registered with its callbacks (nothing when it
// registered none). Never called with a lock of libkor held.
#pragma once

#include <string>

namespace korlib::forms {

void showError(const std::string &text);

} // namespace korlib::forms
