/*
 * Reads and writes small files under a size cap and moves an oversized one out of the way.
 * readRegularFile does the reading and reports an outcome; readKeptFile turns that into bytes or
 * nothing, and on TooLarge renames the file and has the user told. writeKeptFile applies the same
 * cap before it touches the disk, so it does not write what readKeptFile would refuse for its
 * size. Calls share one piece of state, the set of paths already told about, which has its own
 * mutex.
 */
#include "KeptFiles.h"

#include "callbacks/Callbacks.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace korlib::files {

namespace {

namespace fs = std::filesystem;

std::string megabytesOf(std::uint64_t bytes) { return std::to_string(bytes / (1024 * 1024)); }

// The paths told about already in this run: a file that stays where it is
// (in a folder the user may not write) is told once, not at every read.
bool firstTimeFor(const std::string &path)
{
    static std::mutex lock;
    static std::set<std::string> told;
    const std::lock_guard guard(lock);
    return told.insert(path).second;
}

void tell(std::string_view english, std::initializer_list<std::string_view> values)
{
    tellErrorLater(uiText(english, values));
}

// A free name beside path for a file set aside: "<name>.too-large-<when>.json".
std::string asideName(const fs::path &path)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &local);
    const fs::path stem = path.parent_path() / (path.stem().string() + ".too-large-" + when);
    // The extension is joined on as text because replace_extension would take ".too-large-..." for
    // the extension and drop it. "recents.json" becomes "recents.too-large-20240510-103000.json".
    fs::path aside = stem.string() + path.extension().string();
    std::error_code ignored;
    // A rename replaces a file already at its target, so a taken name is passed over for "-2",
    // "-3" and so on. symlink_status does not follow links, so a dangling link counts as taken
    // too.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ignored)) && n < 1000; ++n)
        aside = stem.string() + "-" + std::to_string(n) + path.extension().string();
    return aside.string();
}

} // namespace

FileRead readRegularFile(const std::string &path, std::uint64_t cap)
{
    // The outcome starts as Failed, so the returns after a failing fstat or read leave it as it
    // is.
    FileRead read;
    // Without blocking: opening a FIFO for reading would otherwise wait for
    // a writer that never comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is no folder, so nothing can stand at the path,
        // just as with ENOENT.
        read.outcome = errno == ENOENT || errno == ENOTDIR ? FileReadOutcome::Missing : FileReadOutcome::Failed;
        return read;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return read;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        read.outcome = FileReadOutcome::NotAFile;
        return read;
    }
    if (std::uint64_t(info.st_size) > cap) {
        ::close(fd);
        read.outcome = FileReadOutcome::TooLarge;
        return read;
    }
    // No further than the cap, should the file grow meanwhile.
    read.bytes.resize(std::size_t(info.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        // The buffer starts one byte longer than the reported size: a file of 10 bytes gets 11,
        // and the read into the spare byte returns 0 without any growing. If that byte is filled,
        // the file has grown, and the buffer goes to 11 * 2 + 4096 = 4118 bytes, limited to cap +
        // 1. Filling byte cap + 1 proves the file too large.
        if (got == read.bytes.size()) {
            if (got > cap)
                break;
            read.bytes.resize(std::min<std::uint64_t>(cap + 1, got * 2 + 4096));
        }
        const ssize_t n = ::read(fd, read.bytes.data() + got, read.bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            // A part of the file must not pass for the whole, so what was read so far is dropped.
            read.bytes.clear();
            return read;
        }
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    ::close(fd);
    if (got > cap) {
        read.bytes.clear();
        read.outcome = FileReadOutcome::TooLarge;
        return read;
    }
    read.bytes.resize(got);
    read.outcome = FileReadOutcome::Read;
    return read;
}

std::optional<std::string> readKeptFile(const std::string &path)
{
    FileRead read = readRegularFile(path, MaxKeptFileBytes);
    switch (read.outcome) {
    case FileReadOutcome::Read:
        return std::move(read.bytes);
    case FileReadOutcome::Missing:
    case FileReadOutcome::NotAFile:
    case FileReadOutcome::Failed:
        return std::nullopt;
    case FileReadOutcome::TooLarge:
        break;
    }
    const std::string aside = asideName(path);
    std::error_code failed;
    // A file moved away is no longer at path, so the next read finds it missing and tells nothing.
    // Only a failed rename leaves it to be met again, hence firstTimeFor in that branch alone.
    fs::rename(path, aside, failed);
    if (!failed)
        tell("The file \"%s\" is larger than %s MB and cannot be read. It was set aside as \"%s\", and what it "
             "held is not in use.",
             {path, megabytesOf(MaxKeptFileBytes), aside});
    else if (firstTimeFor(path))
        tell("The file \"%s\" is larger than %s MB and cannot be read; what it holds is not in use.",
             {path, megabytesOf(MaxKeptFileBytes)});
    return std::nullopt;
}

std::string keptFileTooLarge(const std::string &path, std::uint64_t bytes)
{
    if (bytes <= MaxKeptFileBytes)
        return {};
    return "\"" + path + "\" would be larger than " + megabytesOf(MaxKeptFileBytes) +
           " MB, more than can be read back, and was not written";
}

bool writeKeptFile(const std::string &path, std::string_view bytes, std::string &error)
{
    // Checked before any folder is made, so a refused write leaves the disk as it was.
    if (const std::string tooLarge = keptFileTooLarge(path, bytes.size()); !tooLarge.empty()) {
        error = tooLarge + ".";
        return false;
    }
    std::error_code ignored;
    makeFolders(fs::path(path).parent_path(), ignored);
    std::string why;
    if (writeAtomically(path, bytes, Privacy::Private, why))
        return true;
    error = "\"" + path + "\" could not be written: " + why + ".";
    return false;
}

} // namespace korlib::files
