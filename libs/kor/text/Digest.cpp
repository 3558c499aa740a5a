/*
 * Hashes a text byte by byte and prints the result at a fixed width.
 */
#include "Digest.h"

#include <cstdint>
#include <cstdio>

namespace korlib::text {

std::string stableDigest(std::string_view text)
{
    // FNV-1a, 64 bits.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // Unsigned, so bytes from 0x80 hash alike whether char is signed or not.
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

} // namespace korlib::text
