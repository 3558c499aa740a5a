/*
 * Reads a comma text into its items in one pass from left to right, and writes items back so that
 * reading the result gives the same list. Splitting moves one position through the text, an item
 * and its separator per turn. Joining quotes an item only where splitting would otherwise cut,
 * lose or change it.
 */
#include "CommaText.h"

namespace korlib::forms {

namespace {

bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

} // namespace

std::vector<std::string> splitCommaText(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t at = 0;
    const std::size_t size = text.size();
    while (at < size && isBlank(text[at]))
        ++at;
    while (at < size) {
        std::string item;
        if (text[at] == '"') {
            ++at;
            // An opening quote with no closing one takes the rest of the text, commas and blanks
            // included.
            while (at < size) {
                if (text[at] == '"') {
                    if (at + 1 < size && text[at + 1] == '"') {
                        item += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                item += text[at++];
            }
        } else {
            while (at < size && text[at] != ',' && !isBlank(text[at]))
                item += text[at++];
        }
        // Pushed even when empty: in "a,,b" the second turn starts at a comma, so three items come
        // out.
        items.push_back(std::move(item));
        while (at < size && isBlank(text[at]))
            ++at;
        if (at < size && text[at] == ',') {
            ++at;
            while (at < size && isBlank(text[at]))
                ++at;
            if (at == size)
                items.emplace_back(); // a comma at the very end
        }
    }
    return items;
}

std::string joinCommaText(const std::vector<std::string> &items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += ',';
        const std::string &item = items[i];
        // An empty item needs its quotes, else a list of one empty item would read back as no
        // items.
        bool quote = item.empty();
        for (const char c : item)
            if (isBlank(c) || c == ',' || c == '"')
                quote = true;
        if (!quote) {
            text += item;
            continue;
        }
        appendDoubleQuoted(text, item);
    }
    return text;
}

void appendDoubleQuoted(std::string &text, std::string_view item)
{
    text += '"';
    for (const char c : item) {
        if (c == '"')
            text += '"';
        text += c;
    }
    text += '"';
}

} // namespace korlib::forms
