#include "ConnectionLinkRequests.h"

#include "KorInterface.h"
#include "connform/ConnectionLinks.h"
#include "forms/FormMessages.h"
#include "notify/NotificationHub.h"
#include "variants/VariantStore.h"

#include <algorithm>
#include <cctype>
#include <string_view>

using namespace libkorInterface;

namespace korlib::connchooser {

namespace {

constexpr std::string_view ConnectionLinkPrefix = "zelmora://connection?";

struct SystemKey {
    std::string_view key;
    TCCConnType connType;
};
// The system names the program's links use.
constexpr SystemKey SystemKeys[] = {
    {"mysql", ccMYSQL},      {"mariadb", ccMARIADB}, {"postgresql", ccPGSQL}, {"oracle", ccORA},
    {"sqlserver", ccMSSQL},  {"sqlite", ccSQLITE},   {"mongodb", ccMONGODB},  {"redis", ccREDIS},
    {"odbc", ccODBC},        {"snowflake", ccSNOWFLAKE}, {"dameng", ccDAMENG},
};

std::string lowered(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return result;
}

// The decoded value of one query item; nothing when absent or broken.
std::optional<std::string> queryValue(std::string_view query, std::string_view name)
{
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view item = query.substr(0, end);
        const std::size_t equals = item.find('=');
        if (equals != std::string_view::npos && lowered(item.substr(0, equals)) == name) {
            std::string decoded;
            if (!connform::percentDecode(std::string(item.substr(equals + 1)), decoded))
                return std::nullopt;
            return decoded;
        }
        if (end == std::string_view::npos)
            break;
        query.remove_prefix(end + 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<ConnectionLinkRequest> parseConnectionLink(const std::string &uri)
{
    const std::string head = lowered(std::string_view(uri).substr(0, ConnectionLinkPrefix.size()));
    if (head == ConnectionLinkPrefix) {
        const std::string_view query = std::string_view(uri).substr(ConnectionLinkPrefix.size());
        const std::optional<std::string> system = queryValue(query, "type");
        if (!system)
            return std::nullopt;
        const auto found = std::find_if(std::begin(SystemKeys), std::end(SystemKeys),
                                        [&](const SystemKey &row) { return row.key == lowered(*system); });
        if (found == std::end(SystemKeys))
            return std::nullopt;
        ConnectionLinkRequest request{found->connType, 0, true};
        if (const std::optional<std::string> provider = queryValue(query, "provider")) {
            try {
                std::size_t used = 0;
                request.serviceProvider = std::stoi(*provider, &used);
                if (used != provider->size() || request.serviceProvider < 0)
                    return std::nullopt;
            } catch (...) {
                return std::nullopt;
            }
        }
        return request;
    }
    const std::string scheme = lowered(std::string_view(uri).substr(0, uri.find("://")));
    if (uri.find("://") != std::string::npos && (scheme == "mongodb" || scheme == "mongodb+srv"))
        return ConnectionLinkRequest{ccMONGODB, 0, false};
    return std::nullopt;
}

bool handleLink(const void *context, const std::string &uri, const std::string &, void *userInfo)
{
    const std::optional<ConnectionLinkRequest> request = parseConnectionLink(uri);
    if (!request) {
        forms::showError("This link does not describe a connection that can be made here.");
        return false;
    }
    void *subject = variants::asWeakPointer(variants::mapGet(userInfo, "subject"));
    void *info = variants::mapCreate();
    variants::mapSet(info, "connType", variants::createInt(std::int32_t(request->connType)));
    variants::mapSet(info, "serviceProvider", variants::createInt(request->serviceProvider));
    variants::mapSet(info, "uri", variants::createString(uri));
    variants::mapSet(info, "isZelmoraURI", variants::createBool(request->isZelmoraURI));
    NotificationHub::post(context, "RequestOpenConnectionForm", subject, info);
    variants::mapDelete(info);
    return true;
}

} // namespace korlib::connchooser
