/*
 * Looks up the program's registered callback anew for each message and hands it the text that
 * uiText gives; with no callback registered at that moment, the message is dropped without a sign.
 */
#include "FormMessages.h"

#include "callbacks/Callbacks.h"

namespace korlib::forms {

namespace {

void popError(const std::string &shown)
{
    if (const KorPopErrorFn pop = registeredCallbacks().popError)
        pop(nullptr, 0, shown.c_str());
}

} // namespace

void showMessage(const std::string &text)
{
    if (const KorPopMessageFn pop = registeredCallbacks().popMessage)
        pop(nullptr, uiText(text).c_str());
}

void showError(const std::string &text) { popError(uiText(text)); }

void showError(std::string_view english, std::initializer_list<std::string_view> values)
{
    popError(uiText(english, values));
}

} // namespace korlib::forms
