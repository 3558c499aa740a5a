// Links that ask for a new connection or a workspace. A link that describes
// a connection (the program's own "zelmora://connection?type=...", or a
// MongoDB connection string) does not make one: it asks the window named in
// the caller's user information to open the connection editor filled in
// from the link, where the user checks it and decides whether to save.
#pragma once

#include "KorCallbacks.h"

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

// Handles a link handed in from outside, never acting on it unasked:
// - a connection link asks the user, showing its host and initial queries,
//   and on yes posts "RequestOpenConnectionForm" with the weak pointer under
//   "subject" of userInfo (nil when there is none) as subject and a map of
//   "connType", "serviceProvider", "uri" (without any secret the link held)
//   and "isZelmoraURI" as user information: the editor opens filled in and
//   nothing is saved until the user saves;
// - a workspace link asks, then asks the program to open the file;
// - anything else, and a link of an unknown version, tells the user why.
// False when nothing was opened. features (names, one a line) widens what
// is accepted: "onpremserver" lets an on-premises server link through,
// which this version answers with a clear error.
bool handleLink(const void *context, const std::string &uri, const std::string &features, void *userInfo);

// The routine told, after handleLink carried out a link for context, what
// it did: "OpenConnectionForm" or "OpenWorkspace", with the link as handled
// (without any secret it held) and the caller's userInfo. One per context;
// nil takes it away; it goes with its context.
void setUIAction(const void *context, KorHandleURIUIActionFn routine);

} // namespace korlib::connchooser
