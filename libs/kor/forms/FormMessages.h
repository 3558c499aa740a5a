// How form services tell the user why something failed: through the error
// routine (or, for what is no failure, the message routine) that the program registered with its callbacks (nothing when it
// registered none). Never called with a lock of libkor held. Texts are
// shown in the program's language: the program translates a fixed English
// message; a server's own words, which it has no translation of, pass as
// they are.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace korlib::forms {

void showError(const std::string &text);
// A message that names or counts something: english with its "%s" and "%d"
// filled in turn by values once it is translated.
void showError(std::string_view english, std::initializer_list<std::string_view> values);
// An information for the user that reports no failure (what happened when
// the user ended something himself); through the message routine.
void showMessage(const std::string &text);

} // namespace korlib::forms
