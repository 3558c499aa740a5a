/*
 * Reads each entry whole into memory, builds its header field by field in a zeroed block and
 * writes both to a ".part" file beside the target, which gets the final name only after the close
 * has succeeded.
 */
#include "TarArchive.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace korlib::aicenter {

namespace {

// Fills a field with zero-padded octal digits and a closing zero byte: 0644 in a width of 8
// becomes "0000644".
void putOctal(char *field, size_t width, unsigned long long value)
{
    std::snprintf(field, width, "%0*llo", int(width - 1), value);
}

} // namespace

bool writeTarArchive(const std::string &path, const std::vector<TarEntry> &entries, std::string &error)
{
    const std::string temporary = path + ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "The file " + path + " cannot be written.";
        return false;
    }
    for (const TarEntry &entry : entries) {
        std::ifstream in(entry.sourcePath, std::ios::binary);
        if (!in)
            continue; // a log that went away meanwhile is left out
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::array<char, 512> header{};
        std::strncpy(header.data(), entry.nameInArchive.c_str(), 99);
        putOctal(header.data() + 100, 8, 0644);
        putOctal(header.data() + 108, 8, 0);
        putOctal(header.data() + 116, 8, 0);
        putOctal(header.data() + 124, 12, content.size());
        putOctal(header.data() + 136, 12, static_cast<unsigned long long>(std::time(nullptr)));
        // The checksum is defined over the header with its own eight bytes as spaces, so they are
        // set before the sum.
        std::memset(header.data() + 148, ' ', 8);
        header[156] = '0';
        std::memcpy(header.data() + 257, "ustar", 6);
        std::memcpy(header.data() + 263, "00", 2);
        unsigned sum = 0;
        for (char c : header)
            sum += static_cast<unsigned char>(c);
        std::snprintf(header.data() + 148, 8, "%06o", sum);
        // The six digits end with a zero byte at 154; the space after it completes the field.
        header[155] = ' ';
        out.write(header.data(), header.size());
        out.write(content.data(), std::streamsize(content.size()));
        // Content of 700 bytes gets 324 bytes of padding; the outer modulo gives 0, not 512, for
        // exactly 1024.
        const size_t padding = (512 - content.size() % 512) % 512;
        out.write(std::string(padding, '\0').data(), std::streamsize(padding));
    }
    out.write(std::string(1024, '\0').data(), 1024);
    // Closing flushes the buffer, so a full disk may show only here.
    out.close();
    if (!out) {
        std::filesystem::remove(temporary);
        error = "The file " + path + " cannot be written.";
        return false;
    }
    std::error_code code;
    std::filesystem::rename(temporary, path, code);
    if (code) {
        std::filesystem::remove(temporary);
        error = "The file " + path + " cannot be written: " + code.message();
        return false;
    }
    return true;
}

} // namespace korlib::aicenter
