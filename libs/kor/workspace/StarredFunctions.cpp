/*
 * Keeps a list of names in a text file with no copy in memory: load, set and clear each read the
 * file anew under one process-wide lock. A change goes from loadLocked through parse to an edited
 * list, which save writes out whole. New names go to the end, so the file keeps the order of
 * starring.
 */
#include "StarredFunctions.h"

#include "files/AtomicFile.h"
#include "store/LocalProjectFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace korlib::workspace::starred {

namespace {

namespace fs = std::filesystem;

constexpr const char *FileName = "StarredFunctions.txt";

// One change at a time, so that two stars set at once both stay.
std::mutex &fileLock()
{
    static std::mutex lock;
    return lock;
}

std::string filePath() { return (fs::path(localfile::settingsFolder()) / FileName).string(); }

// The caller holds fileLock(), which is not recursive; set and clear therefore call this and not
// load.
std::vector<std::string> loadLocked()
{
    std::ifstream in(filePath(), std::ios::binary);
    if (!in)
        return {};
    std::string text(MaxFileBytes, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer ends the read early, so the text is cut to the bytes that
    // came; otherwise zero bytes would trail it.
    text.resize(std::size_t(std::max<std::streamsize>(in.gcount(), 0)));
    return parse(text);
}

bool save(const std::vector<std::string> &names, std::string &error)
{
    std::string text;
    for (const std::string &name : names)
        text += name + "\n";
    std::error_code made;
    files::makeFolders(fs::path(localfile::settingsFolder()), made);
    std::string why;
    if (files::writeAtomically(filePath(), text, files::Privacy::Private, why))
        return true;
    error = "The starred functions could not be saved: " + why + ".";
    return false;
}

} // namespace

std::vector<std::string> parse(std::string_view text)
{
    if (text.size() > MaxFileBytes)
        text = text.substr(0, MaxFileBytes);
    std::vector<std::string> names;
    while (!text.empty() && names.size() < MaxNames) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Taken off before the check below, since '\r' is under 0x20 and would rule out the lines
        // of a CRLF file: "Sum\r\nAvg" gives Sum and Avg.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A line with a control character or beyond the length is no name.
        const bool plain = std::none_of(line.begin(), line.end(),
                                        [](char ch) { return static_cast<unsigned char>(ch) < 0x20; });
        if (line.empty() || line.size() > MaxNameBytes || !plain)
            continue;
        if (std::find(names.begin(), names.end(), line) == names.end())
            names.emplace_back(line);
    }
    return names;
}

std::vector<std::string> load()
{
    std::lock_guard locker(fileLock());
    return loadLocked();
}

bool set(const std::string &name, bool star, std::string &error)
{
    std::lock_guard locker(fileLock());
    std::vector<std::string> names = loadLocked();
    const auto at = std::find(names.begin(), names.end(), name);
    // Already as asked: nothing is written. Past this point at is a real position whenever star is
    // false, so the erase is valid.
    if ((at != names.end()) == star)
        return true;
    if (star)
        names.push_back(name);
    else
        names.erase(at);
    return save(names, error);
}

bool clear(std::string &error)
{
    std::lock_guard locker(fileLock());
    if (loadLocked().empty())
        return true;
    return save({}, error);
}

} // namespace korlib::workspace::starred
