// Links that ask for a new connection. A link that describes a connection
// (the program's own "zelmora://connection?type=...", or a MongoDB connection
// string) does not make one: it asks the window named in the caller's
// user information to open the connection editor filled in from the link,
// where the user checks it and decides whether to save.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korlib::connchooser {

struct ConnectionLinkRequest {
    std::uint32_t connType = 0;        // a TCCConnType ordinal
    std::int32_t serviceProvider = 0;
    bool isZelmoraURI = true;          // false for the database's own string
};

// What the link asks for; nothing for a link that describes no connection
// of a known system.
std::optional<ConnectionLinkRequest> parseConnectionLink(const std::string &uri);

// Handles a link: a connection link posts "RequestOpenConnectionForm" with
// the weak pointer under "subject" of userInfo as subject and a map of
// "connType", "serviceProvider", "uri" and "isZelmoraURI" as user
// information, and answers true. Anything else tells the user why and
// answers false. features (one name a line) widens what is accepted; no
// feature is known yet.
bool handleLink(const void *context, const std::string &uri, const std::string &features, void *userInfo);

} // namespace korlib::connchooser
