// Writes files into one ustar archive (POSIX tar): a 512-byte header per
// file, the content padded to 512 bytes, two empty blocks at the end. The
// archive is written to a temporary file and renamed, so a failed export
// never leaves half an archive under the chosen name.
#pragma once

#include <string>
#include <vector>

namespace korlib::aicenter {

struct TarEntry {
    std::string nameInArchive; // at most 100 bytes, "/" separated
    std::string sourcePath;
};

bool writeTarArchive(const std::string &path, const std::vector<TarEntry> &entries, std::string &error);

} // namespace korlib::aicenter
