/*
 * Runs one blocking GET per call, either into a string or into a file. Both ways build their
 * handle in startRequest, add a sink that libcurl feeds piece by piece, and turn libcurl's result
 * code into a TransferOutcome. An HTTP error status still counts as Done, so callers must look at
 * httpStatus as well. The sinks live on the stack of the calling function, which is enough because
 * the transfer ends before that function returns.
 */
#include "UpdateTransfer.h"

#include <curl/curl.h>

#include <cstdio>
#include <mutex>

namespace patchy_internal {

namespace {

void initialiseOnce()
{
    // Transfers may start on several threads, and call_once makes the later ones wait until the
    // global setup is finished.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TextSink {
    std::string *body;
    std::size_t maxBytes;
};

size_t appendText(char *data, size_t size, size_t count, void *target)
{
    auto *sink = static_cast<TextSink *>(target);
    // The cap is tested before appending, so body never exceeds maxBytes: with a cap of 1000 and
    // 900 bytes held, a piece of 200 is refused whole.
    if (sink->body->size() + size * count > sink->maxBytes)
        return 0; // stops the transfer
    sink->body->append(data, size * count);
    return size * count;
}

struct FileSink {
    std::FILE *file;
    std::uint64_t written;
    std::uint64_t maxBytes;
    // Tells a failed disk write from a refused oversize piece; both return 0 and look the same to
    // libcurl.
    bool failed;
};

size_t appendFile(char *data, size_t size, size_t count, void *target)
{
    auto *sink = static_cast<FileSink *>(target);
    if (sink->written + size * count > sink->maxBytes)
        return 0;
    if (std::fwrite(data, 1, size * count, sink->file) != size * count) {
        sink->failed = true;
        return 0;
    }
    sink->written += size * count;
    return size * count;
}

int reportProgress(void *target, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    // The total is 0 while the server has not told the size; the fraction then keeps its last
    // value.
    if (total > 0)
        static_cast<std::atomic<double> *>(target)->store(double(now) / double(total));
    return 0;
}

CURL *startRequest(const std::string &address, const TransferSettings &settings)
{
    initialiseOnce();
    CURL *curl = curl_easy_init();
    if (!curl)
        return nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    // Gives up when less than one byte per second arrives for 60 seconds, so a stalled download
    // ends while a slow one may go on.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, settings.verifyCA ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, settings.verifyCA ? 2L : 0L);
    if (settings.useProxy && !settings.proxyHost.empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, settings.proxyHost.c_str());
        // Port 0 leaves the choice to the host text or libcurl's default.
        if (settings.proxyPort)
            curl_easy_setopt(curl, CURLOPT_PROXYPORT, long(settings.proxyPort));
        // The HOSTNAME variant lets the proxy resolve the server's name, so no local lookup is
        // needed.
        curl_easy_setopt(curl, CURLOPT_PROXYTYPE, long(settings.socks5 ? CURLPROXY_SOCKS5_HOSTNAME : CURLPROXY_HTTP));
    } else {
        // Only the program's own settings decide on a proxy.
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
    }
    return curl;
}

TransferOutcome outcomeOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK: return TransferOutcome::Done;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT: return TransferOutcome::ConnectFailed;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return TransferOutcome::StartFailed;
    default: return TransferOutcome::TransferFailed;
    }
}

} // namespace

TransferResult GetText(const std::string &address, const TransferSettings &settings, std::size_t maxBytes)
{
    TransferResult result;
    CURL *curl = startRequest(address, settings);
    if (!curl)
        return result;
    TextSink sink{&result.body, maxBytes};
    // Limits the whole request to 60 seconds. GetFile sets no such limit, since a large package
    // may rightly take longer.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendText);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    result.outcome = outcomeOf(curl_easy_perform(curl));
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    curl_easy_cleanup(curl);
    return result;
}

TransferResult GetFile(const std::string &address, const TransferSettings &settings, const std::string &path,
                       std::atomic<double> &progress, std::uint64_t maxBytes)
{
    TransferResult result;
    CURL *curl = startRequest(address, settings);
    if (!curl)
        return result;
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        curl_easy_cleanup(curl);
        result.outcome = TransferOutcome::FileFailed;
        return result;
    }
    FileSink sink{file, 0, maxBytes, false};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // libcurl calls the progress function only when NOPROGRESS is switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 0L);
    result.outcome = outcomeOf(curl_easy_perform(curl));
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    curl_easy_cleanup(curl);
    // fclose comes first in the condition so that the file is closed in every case; it also writes
    // out buffered bytes, so a full disk may show only here.
    if (std::fclose(file) != 0 || sink.failed)
        result.outcome = TransferOutcome::FileFailed;
    return result;
}

} // namespace patchy_internal
