#include "StringEncryption.h"

#include "callbacks/Callbacks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace korlib {

namespace {
constexpr std::size_t KeyMarkRoom = 16;
}

std::optional<std::string> encryptString(std::string_view plain)
{
    const KorTextToBufferFn encryptText = registeredCallbacks().encryptStr;
    if (!encryptText)
        return std::nullopt;
    const std::string text(plain.substr(0, plain.find('\0')));
    // The routine writes two hexadecimal digits per byte, a short mark of
    // the key it used, and a closing zero.
    const std::size_t capacity = text.size() * 2 + KeyMarkRoom + 1;
    if (capacity > std::size_t(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    std::string buffer(capacity, '\0');
    encryptText(text.c_str(), buffer.data(), static_cast<std::int32_t>(capacity));
    buffer.resize(std::strlen(buffer.c_str()));
    // No cipher for a text that has one: the program refused to encrypt it
    // (its key cannot be had), and the value stored before is kept.
    if (buffer.empty() && !text.empty())
        return std::nullopt;
    return buffer;
}

namespace {

bool isUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80             ? 1
                                   : (lead >> 5) == 0x6     ? 2
                                   : (lead >> 4) == 0xE     ? 3
                                   : (lead >> 3) == 0x1E    ? 4
                                                            : 0;
        if (length == 0 || (length == 2 && lead < 0xC2) || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

} // namespace

bool isCipherText(std::string_view text) { return text.size() <= MaxSecretBytes * 2 + KeyMarkRoom; }

std::optional<std::string> decryptString(std::string_view cipher)
{
    const KorTextToBufferFn decryptText = registeredCallbacks().decryptStr;
    if (!decryptText)
        return std::nullopt;
    const std::string text(cipher.substr(0, cipher.find('\0')));
    // An empty secret kept on purpose has an empty text.
    if (text.empty())
        return std::string();
    if (!isCipherText(text))
        return std::nullopt;
    // The plain text is never longer than the cipher's hexadecimal text.
    std::string buffer(text.size() + 1, '\0');
    decryptText(text.c_str(), buffer.data(), static_cast<std::int32_t>(buffer.size()));
    buffer.resize(std::strlen(buffer.c_str()));
    if (buffer.empty() || !isUtf8(buffer)) {
        std::fill(buffer.begin(), buffer.end(), '\0');
        return std::nullopt;
    }
    return buffer;
}

std::optional<std::string> reencryptString(std::string_view cipher)
{
    std::optional<std::string> plain = decryptString(cipher);
    if (!plain)
        return std::nullopt;
    std::optional<std::string> again = encryptString(*plain);
    std::fill(plain->begin(), plain->end(), '\0');
    return again;
}

} // namespace korlib
