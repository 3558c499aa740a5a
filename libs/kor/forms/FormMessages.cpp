#include "FormMessages.h"

#include "callbacks/Callbacks.h"

namespace korlib::forms {

void showError(const std::string &text)
{
    if (const KorPopErrorFn popError = registeredCallbacks().popError)
        popError(nullptr, 0, text.c_str());
}

} // namespace korlib::forms
