/*
 * Replaces a file in one step by filling a temporary sibling and renaming it over the target. Both
 * forms of writeAtomically run through the producer form, which sends each piece through one
 * FileSink and then sets permissions, flushes, closes and renames, in that order. The first
 * failure fixes the reason in why, skips the rename and removes the temporary file. The only state
 * shared between saves is the one-shot test limit in failAfter.
 */
#include "AtomicFile.h"

#include "UserFolders.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace korlib::files {

namespace fs = std::filesystem;

namespace {

constexpr const char *SavingMark = ".saving-";
constexpr std::size_t SavingSuffixLength = 6; // the XXXXXX of mkstemp

std::atomic<std::int64_t> failAfter{-1};

fs::path folderOf(const fs::path &target)
{
    // A bare name such as a.txt has no parent path, and an empty path cannot be opened as a
    // folder.
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// The folder's entry for the renamed file reaches the disk.
void syncFolder(const fs::path &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The folders missing above a file are made for the owner only; a private
// file's own folder is narrowed to its owner too, and no folder above it.
bool makeFileFolder(const fs::path &folder, Privacy privacy)
{
    if (!zabi::makeUserFolders(folder.string()))
        return false;
    if (privacy == Privacy::Private)
        ::chmod(folder.c_str(), zabi::UserFolderMode); // narrowing a folder of someone else's simply fails
    return true;
}

} // namespace

bool makeFolders(const fs::path &folder, std::error_code &error)
{
    error.clear();
    if (zabi::makeUserFolders(folder.string()))
        return true;
    // An errno of 0 would make an error_code that reads as success, so ENOTDIR stands in for it.
    error = std::error_code(errno ? errno : ENOTDIR, std::generic_category());
    return false;
}

namespace {

// Writes the pieces to file; the failure a test asked for counts the bytes
// of all the pieces.
class FileSink {
public:
    // The exchange takes the test limit and disarms it at once, so it affects this sink and no
    // later one.
    explicit FileSink(int file) : m_file(file), m_limit(failAfter.exchange(-1)) {}

    bool write(std::string_view bytes, std::string &why)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            std::size_t chunk = bytes.size() - done;
            if (m_limit >= 0) {
                if (m_written >= m_limit) {
                    why = "the disk reported an error while writing";
                    return false;
                }
                // With a limit of 10 and pieces of 6 and 8 bytes, the second piece is cut to 4,
                // and the next round fails with exactly 10 bytes written.
                chunk = std::min<std::size_t>(chunk, std::size_t(m_limit - m_written));
            }
            const ssize_t wrote = ::write(m_file, bytes.data() + done, chunk);
            if (wrote < 0) {
                // A signal arrived before any byte was taken, so the same chunk is tried again.
                if (errno == EINTR)
                    continue;
                why = std::strerror(errno);
                return false;
            }
            // A write may take fewer bytes than asked; done tracks this piece, m_written the whole
            // file.
            done += std::size_t(wrote);
            m_written += wrote;
        }
        return true;
    }

private:
    const int m_file;
    const std::int64_t m_limit;
    std::int64_t m_written = 0;
};

} // namespace

void failNextWriteAfter(std::int64_t bytes) { failAfter.store(bytes); }

bool writeAtomically(const std::string &path, std::string_view bytes, Privacy privacy, std::string &why)
{
    return writeAtomically(
        path, [bytes](const ByteSink &sink) { return sink(bytes); }, privacy, why);
}

bool writeAtomically(const std::string &path, const std::function<bool(const ByteSink &)> &produce,
                     Privacy privacy, std::string &why)
{
    const fs::path target(path);
    const fs::path folder = folderOf(target);
    if (!makeFileFolder(folder, privacy)) {
        why = std::strerror(errno);
        return false;
    }
    removeStaleSavingFiles(path);
    // The temporary file shares the target's folder because rename cannot cross file systems.
    // mkstemp puts the chosen letters into this string, which the later rename and unlink rely on.
    std::string temporary = (folder / ("." + target.filename().string() + SavingMark + "XXXXXX")).string();
    const int file = ::mkstemp(temporary.data());
    if (file < 0) {
        why = std::strerror(errno);
        return false;
    }
    FileSink out(file);
    bool ok = produce([&](std::string_view bytes) { return out.write(bytes, why); });
    if (!ok && why.empty())
        why = "its contents could not be made";
    if (ok) {
        // A private file is the owner's alone; another keeps the old file's
        // permissions (a new one gets the usual 0644).
        struct stat old {};
        // The mask drops the file type bits, so a mode of 0100640 gives 0640. Setting the mode
        // explicitly is needed because mkstemp creates the file as 0600.
        const bool narrowed = privacy == Privacy::Private ? zabi::keepForOwnerOnly(file)
                                                          : ::fchmod(file, ::stat(path.c_str(), &old) == 0
                                                                               ? (old.st_mode & 07777)
                                                                               : 0644) == 0;
        // The flush must come before the rename, or a power cut could leave the new name on
        // incomplete contents.
        if (!narrowed || ::fsync(file) != 0) {
            ok = false;
            why = std::strerror(errno);
        }
    }
    // The file is closed after a failure too, but a close error is reported only if nothing failed
    // earlier.
    if (::close(file) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

int removeStaleSavingFiles(const std::string &path, std::chrono::seconds olderThan)
{
    const fs::path target(path);
    const std::string prefix = "." + target.filename().string() + SavingMark;
    std::error_code error;
    fs::directory_iterator entries(folderOf(target), error);
    if (error)
        return 0;
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    for (const fs::directory_entry &entry : entries) {
        const std::string name = entry.path().filename().string();
        // The exact length keeps out longer names that merely begin with the same prefix.
        if (name.size() != prefix.size() + SavingSuffixLength || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::error_code ignored;
        // is_regular_file follows links, so symbolic links are ruled out separately.
        if (!entry.is_regular_file(ignored) || entry.is_symlink(ignored))
            continue;
        const auto written = entry.last_write_time(ignored);
        // With the default age, a file 59 seconds old stays and one of 60 goes; an unreadable time
        // also keeps the file.
        if (ignored || now - written < olderThan)
            continue;
        if (fs::remove(entry.path(), ignored))
            ++removed;
    }
    return removed;
}

} // namespace korlib::files
