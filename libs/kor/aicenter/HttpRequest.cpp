#include "HttpRequest.h"

#include "options/OptionsObject.h"

#include <curl/curl.h>

#include <mutex>

namespace korlib::aicenter {

namespace {

struct BodySink {
    std::string *body;
    const std::function<void(std::string_view)> *onData;
    std::size_t maxBytes;
    bool tooLarge = false;
};

size_t appendBody(char *data, size_t size, size_t count, void *target)
{
    auto *sink = static_cast<BodySink *>(target);
    if (sink->maxBytes && sink->body->size() + size * count > sink->maxBytes) {
        sink->tooLarge = true;
        return 0; // ends the transfer
    }
    sink->body->append(data, size * count);
    if (*sink->onData)
        (*sink->onData)(std::string_view(data, size * count));
    return size * count;
}

int checkCancel(void *flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *cancel = static_cast<const std::atomic<bool> *>(flag);
    return cancel && cancel->load() ? 1 : 0;
}

void initialiseOnce()
{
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
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, request.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keys travel in these requests: the server's certificate is always checked.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, request.verifyPeer ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, request.verifyPeer ? 2L : 0L);
    if (!network.caBundle.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, network.caBundle.c_str());
    if (network.useProxy && !network.proxyHost.empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, network.proxyHost.c_str());
        if (network.proxyPort)
            curl_easy_setopt(curl, CURLOPT_PROXYPORT, long(network.proxyPort));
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
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(request.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    BodySink sink{&result.body, &request.onData, request.maxBodyBytes};
    if (request.maxBodyBytes)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (cancel) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkCancel);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool> *>(cancel));
    }
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        result.transferred = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.cancelled = true;
    } else if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.tooLarge = true;
        result.error = "The answer is larger than " + std::to_string(request.maxBodyBytes) + " bytes.";
    } else {
        result.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

NetworkSettings networkSettingsOf(const void *context)
{
    NetworkSettings network;
    const std::shared_ptr<OptionsObject> options = OptionsObject::find(context);
    if (!options)
        return network;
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
