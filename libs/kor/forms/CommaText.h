// Comma texts: a list of items as one text. Commas separate items, and so do
// blanks (codes up to 32) outside double quotes; double quotes group, and a
// doubled quote inside them stands for one. Blanks around a separator belong
// to no item; a comma at the very end gives a last, empty item. Writing
// quotes an item that is empty or holds a blank, a comma or a quote.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korlib::forms {

std::vector<std::string> splitCommaText(std::string_view text);
std::string joinCommaText(const std::vector<std::string> &items);
// Appends item in double quotes, each quote inside it written twice.
void appendDoubleQuoted(std::string &text, std::string_view item);

} // namespace korlib::forms
