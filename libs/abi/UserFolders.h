// The folders the program makes for the user's own files (settings, lists,
// caches, logs, documents): every folder missing on the way is made for its
// owner's eyes only (0700), whatever the umask of the process, since one of
// them may come to hold secrets; the files it keeps there are 0600
// (keepForOwnerOnly). Folders that are there already are left as
// they are. Shared by the program and the in-house libraries; POSIX calls
// only, no exceptions.
#pragma once

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace zabi {

inline constexpr mode_t UserFolderMode = 0700;
// Every file the program keeps for the user (settings, lists, caches, logs,
// copies) is its owner's alone, whatever the umask.
inline constexpr mode_t UserFileMode = 0600;

// Narrows a file the program keeps for the user, open as fd, to its owner
// alone; true when it is so.
inline bool keepForOwnerOnly(int fd) { return ::fchmod(fd, UserFileMode) == 0; }
// The same for a file named by its path (one a library makes, as SQLite).
inline bool keepForOwnerOnly(const std::string &path) { return ::chmod(path.c_str(), UserFileMode) == 0; }

// Makes folder and every folder missing above it; true when folder is a
// folder afterwards.
inline bool makeUserFolders(const std::string &folder)
{
    struct stat info {};
    if (folder.empty())
        return false;
    if (::stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    for (std::string::size_type at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string part = at == std::string::npos ? path : path.substr(0, at);
        if (::mkdir(part.c_str(), UserFolderMode) == 0)
            ::chmod(part.c_str(), UserFolderMode); // a umask that takes the owner's own rights away
        else if (errno != EEXIST)
            return false;
        if (at == std::string::npos)
            break;
    }
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace zabi
