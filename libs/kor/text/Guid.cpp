/*
 * Fills 16 bytes from a random engine, fixes the version and variant bits and prints them as
 * hexadecimal.
 */
#include "Guid.h"

#include <cstdint>
#include <random>

namespace korlib {

std::string newGuid(bool withHyphen, bool upperCase)
{
    // One engine per thread, seeded at the thread's first call, so concurrent callers need no
    // lock.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 8) {
        const std::uint64_t r = engine();
        for (int k = 0; k < 8; ++k)
            bytes[i + k] = static_cast<unsigned char>(r >> (8 * k));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // the RFC variant
    const char *digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Hyphens before these bytes give groups of 8-4-4-4-12 digits.
        if (withHyphen && (i == 4 || i == 6 || i == 8 || i == 10))
            out += '-';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
    }
    return out;
}

} // namespace korlib
