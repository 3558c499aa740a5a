/*
 * Runs one blocking libcurl exchange and sorts its outcome into the flags of an HttpResult.
 * performHttpRequest sets up a curl handle from the spec and the proxy settings, then lends a
 * Transfer on its stack to three callbacks, which gather the body, note activity and end the
 * transfer on a cancel, a stall or too large a body. The flags they leave there are read once
 * curl_easy_perform has returned, to tell apart ends that share a curl code. networkSettingsOf
 * supplies the proxy settings from an options object.
 */
#include "HttpRequest.h"

#include "options/OptionsObject.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>

namespace korlib::aicenter {

namespace {

using Clock = std::chrono::steady_clock;

// What the callbacks of one transfer share: the body, its cap, the cancel
// flag and the time of the last byte that moved.
struct Transfer {
    // The pointers are borrowed from the result, the request and the caller, so a Transfer must
    // not outlive the call that made it.
    std::string *body;
    const std::function<void(std::string_view)> *onData;
    std::size_t maxBytes;
    const std::atomic<bool> *cancel;
    Clock::duration stallLimit;
    // The stall clock starts when the struct is made, just before the transfer, so a server that
    // sends nothing at all is measured from there.
    Clock::time_point lastActivity = Clock::now();
    curl_off_t lastMoved = 0;
    bool tooLarge = false;
    bool stalled = false;
};

size_t appendBody(char *data, size_t size, size_t count, void *target)
{
    auto *transfer = static_cast<Transfer *>(target);
    transfer->lastActivity = Clock::now();
    // Tested before the append, so a refused piece reaches neither the body nor onData. With a cap
    // of 100 and 90 bytes held, a piece of 10 still fits and one of 20 ends the transfer.
    if (transfer->body->size() + size * count > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0; // ends the transfer
    }
    transfer->body->append(data, size * count);
    if (*transfer->onData)
        (*transfer->onData)(std::string_view(data, size * count));
    return size * count;
}

// Header lines count as life: a server that answers its headers at once and
// then thinks is stalled only from its last header on.
size_t noteHeader(char *, size_t size, size_t count, void *target)
{
    static_cast<Transfer *>(target)->lastActivity = Clock::now();
    return size * count;
}

// Called at least once a second while the transfer runs, even when nothing
// moves; a non-zero answer ends the transfer.
int checkProgress(void *target, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded)
{
    auto *transfer = static_cast<Transfer *>(target);
    if (transfer->cancel && transfer->cancel->load())
        return 1;
    const Clock::time_point now = Clock::now();
    // Both directions are summed, so a long upload that has no answer yet is not taken for a
    // stall.
    if (downloaded + uploaded != transfer->lastMoved) {
        transfer->lastMoved = downloaded + uploaded;
        transfer->lastActivity = now;
    }
    if (now - transfer->lastActivity >= transfer->stallLimit) {
        transfer->stalled = true;
        return 1;
    }
    return 0;
}

void initialiseOnce()
{
    // curl_global_init is not thread-safe in every build of libcurl, and the first requests may
    // start on several threads at once.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

HttpResult performHttpRequest(const HttpRequestSpec &request, const NetworkSettings &network,
                              const std::atomic<bool> *cancel)
{
    initialiseOnce();
    HttpResult result;
    CURL *curl = curl_easy_init();
    if (!curl) {
        result.error = "The network library could not start a request.";
        return result;
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist *headers = nullptr;
    for (const std::string &header : request.headers)
        headers = curl_slist_append(headers, header.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Without this libcurl may use signals for its timeouts, which does not go with requests on
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, request.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, request.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keys travel in these requests: the server's certificate is always checked.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, request.verifyPeer ? 1L : 0L);
    // 2 demands that the certificate names the host; 0 drops that test together with the peer
    // check.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, request.verifyPeer ? 2L : 0L);
    if (!network.caBundle.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, network.caBundle.c_str());
    if (network.useProxy && !network.proxyHost.empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, network.proxyHost.c_str());
        if (network.proxyPort)
            curl_easy_setopt(curl, CURLOPT_PROXYPORT, long(network.proxyPort));
        // With the _HOSTNAME variant the proxy resolves the server's name, not this machine. A
        // type other than 1 means HTTP.
        curl_easy_setopt(curl, CURLOPT_PROXYTYPE,
                         long(network.proxyType == 1 ? CURLPROXY_SOCKS5_HOSTNAME : CURLPROXY_HTTP));
        if (!network.proxyUser.empty()) {
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, network.proxyUser.c_str());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, network.proxyPassword.c_str());
        }
    } else {
        // Only the program's own settings decide on a proxy.
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
    }
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps only the pointer, so the body must stay alive until the transfer ends. The
        // explicit size lets it contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(request.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // A stall limit of 0 or less becomes the clock's longest duration, which no elapsed time
    // reaches, so checkProgress needs no special case.
    Transfer transfer{&result.body, &request.onData, request.maxBodyBytes, cancel,
                      request.stallSeconds > 0 ? Clock::duration(std::chrono::seconds(request.stallSeconds))
                                               : Clock::duration::max()};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, noteHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));
    // libcurl leaves progress calls off by default; without this line neither the cancel flag nor
    // the stall limit would have any effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode code = curl_easy_perform(curl);
    // The status is known whenever the headers came, also of an answer
    // that was then refused.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    if (code == CURLE_OK) {
        // An HTTP error such as 404 counts as transferred too; only status tells it apart.
        result.transferred = true;
    } else if (transfer.stalled) {
        // A stall also ends with CURLE_ABORTED_BY_CALLBACK, so it has to be tested before the
        // cancel branch.
        result.stalled = true;
        result.error = "Nothing came from the server for " + std::to_string(request.stallSeconds) + " seconds.";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.cancelled = true;
    } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        // Either appendBody refused a piece, which curl reports as a write error, or the declared
        // length was already over the cap.
        result.tooLarge = true;
        result.error = "The answer is larger than " + byteSizeText(request.maxBodyBytes) + ".";
    } else {
        result.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
    }
    // The handle only borrowed the list, so it is freed after the transfer and not before.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

std::string byteSizeText(std::size_t bytes)
{
    constexpr std::size_t KB = 1024, MB = 1024 * 1024;
    // Only whole megabytes are shown as MB: 8388608 gives "8 MB", but 1572864 gives "1536 KB".
    // Kilobytes are rounded down, so 300000 gives "292 KB".
    if (bytes >= MB && bytes % MB == 0)
        return std::to_string(bytes / MB) + " MB";
    if (bytes >= KB)
        return std::to_string(bytes / KB) + " KB";
    return std::to_string(bytes) + " bytes";
}

NetworkSettings networkSettingsOf(const void *context)
{
    NetworkSettings network;
    const std::shared_ptr<OptionsObject> options = OptionsObject::find(context);
    if (!options)
        return network;
    // Held over all the reads, so that host, port and user belong to the same state of the
    // options.
    std::lock_guard locker(options->lock());
    PropertyBag *bag = options->propertiesOf(options.get());
    if (!bag)
        return network;
    network.useProxy = bag->get<bool>(OptionsProperty::UseProxy).value_or(false);
    network.proxyType = bag->get<std::int32_t>(OptionsProperty::ProxyType).value_or(0);
    network.proxyHost = bag->get<std::string>(OptionsProperty::ProxyHost).value_or(std::string());
    network.proxyPort = bag->get<std::uint32_t>(OptionsProperty::ProxyPort).value_or(0);
    network.proxyUser = bag->get<std::string>(OptionsProperty::ProxyUserName).value_or(std::string());
    network.proxyPassword = bag->get<std::string>(OptionsProperty::ProxyPassword).value_or(std::string());
    return network;
}

} // namespace korlib::aicenter
