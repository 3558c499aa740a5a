/*
 * Fetches an http or https address into a temporary file, so that a remote source can be read by
 * path like a local one. The address is checked first, then the whole body is held in memory under
 * a size cap, and only a 2xx answer is written to disk. Each download gets a folder of its own. On
 * success the copy stays until removeDownloadedSource is given the returned path, which takes away
 * file and folder.
 */
#include "UrlSource.h"

#include "SourceText.h"
#include "UserFolders.h"
#include "aicenter/HttpRequest.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace korlib::importer {

namespace {

// The longest a download may take.
constexpr long DownloadSeconds = 300;

std::string lowered(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The part after "http://" or "https://"; nullopt for any other scheme.
std::optional<std::string> afterScheme(const std::string &url)
{
    const std::string lower = lowered(url);
    for (const char *scheme : {"http://", "https://"})
        if (lower.rfind(scheme, 0) == 0)
            return url.substr(std::string(scheme).size());
    return std::nullopt;
}

} // namespace

bool looksLikeUrl(const std::string &text)
{
    const std::size_t colon = text.find("://");
    if (colon == std::string::npos || colon == 0)
        return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (!std::isalpha(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

std::string urlFileName(const std::string &url)
{
    const std::optional<std::string> rest = afterScheme(url);
    std::string path = rest ? *rest : url;
    path = path.substr(0, path.find_first_of("?#"));
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos)
        return {};
    path = path.substr(slash);
    return path.substr(path.rfind('/') + 1);
}

std::optional<std::string> downloadUrlSource(const void *context, const std::string &url, std::string &error)
{
    const std::optional<std::string> rest = afterScheme(url);
    if (!rest) {
        error = "Only http and https addresses can be imported.";
        return std::nullopt;
    }
    const std::string host = rest->substr(0, rest->find_first_of("/?#"));
    if (host.empty()) {
        error = "Type the address of the file after \"" + url + "\".";
        return std::nullopt;
    }
    aicenter::HttpRequestSpec request;
    request.url = url;
    request.timeoutSeconds = DownloadSeconds;
    request.maxBodyBytes = std::size_t(MaxSourceFileBytes);
    const aicenter::HttpResult result =
        aicenter::performHttpRequest(request, aicenter::networkSettingsOf(context));
    // Tested before transferred, so a body over the cap gets the message about its size.
    if (result.tooLarge) {
        error = "\"" + url + "\" is larger than the " + std::to_string(MaxSourceFileBytes / (1024 * 1024)) +
                " MB a source may have.";
        return std::nullopt;
    }
    if (!result.transferred) {
        error = "\"" + url + "\" cannot be fetched: " + result.error;
        return std::nullopt;
    }
    // A completed transfer may carry an error page, which must not be imported as data.
    if (result.status < 200 || result.status > 299) {
        error = "\"" + url + "\" cannot be fetched: the server answered " + std::to_string(result.status) + ".";
        return std::nullopt;
    }
    // A private folder (mode 0700) keeps the copy from other users; the file
    // keeps the address's name, so its kind is seen as in the address.
    std::error_code ignored;
    std::string pattern = (std::filesystem::temp_directory_path(ignored) / "zelmora-import-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the folder's real name.
    if (!mkdtemp(pattern.data())) {
        error = "No temporary folder can be made for \"" + url + "\".";
        return std::nullopt;
    }
    std::string name = urlFileName(url);
    // "." and ".." would name a folder instead of a file in it.
    if (name.empty() || name == "." || name == "..")
        name = "download";
    const std::string path = (std::filesystem::path(pattern) / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    zabi::keepForOwnerOnly(path);
    out.write(result.body.data(), std::streamsize(result.body.size()));
    out.close();
    // Tested after close, which flushes, so a failed open, write or flush all end here.
    if (!out) {
        removeDownloadedSource(path);
        error = "The copy of \"" + url + "\" cannot be written.";
        return std::nullopt;
    }
    return path;
}

void removeDownloadedSource(const std::string &path)
{
    if (path.empty())
        return;
    std::error_code ignored;
    const std::filesystem::path file(path);
    // The file goes first because remove takes only an empty folder.
    std::filesystem::remove(file, ignored);
    // Only the private folder made for the copy is taken away.
    if (file.parent_path().filename().string().rfind("zelmora-import-", 0) == 0)
        std::filesystem::remove(file.parent_path(), ignored);
}

} // namespace korlib::importer
