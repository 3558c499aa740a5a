#include "StringEncryption.h"

#include "callbacks/Callbacks.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace korlib {

std::optional<std::string> encryptString(std::string_view plain)
{
    const KorTextToBufferFn encryptText = registeredCallbacks().encryptStr;
    if (!encryptText)
        return std::nullopt;
    const std::string text(plain.substr(0, plain.find('\0')));
    // The routine writes two hexadecimal digits per byte and a closing zero.
    const std::size_t capacity = text.size() * 2 + 1;
    if (capacity > std::size_t(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    std::string buffer(capacity, '\0');
    encryptText(text.c_str(), buffer.data(), static_cast<std::int32_t>(capacity));
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

} // namespace korlib
