// Connection settings as links that can be copied and shared.
//
// The program's own link reads
//   zelmora://connection?type=<system>&v=1&name=<connection name>&host=...
// with one percent-encoded query item per setting that the profile has a
// value for (host, port, user, database, file, initial queries, ...). "v"
// is the version of the format; a link without it is of version 1. A link
// never carries a secret: passwords, passphrases and key passwords stay out
// of it; at most it holds "password=<PASSWORD>", a place for the receiver
// to put a password in, which is never taken from a link.
//
// MongoDB connections can also be written as the database's own connection
// string, mongodb://[user@]host[:port][/][?authSource=...&replicaSet=...]
// (mongodb+srv:// for an SRV record). A password in a string taken in is
// stored encrypted and kept; one is never written out.
//
// Taking a link in changes the given profile of the working copy (and the
// connection's name, for the program's link) and answers false, after
// telling the user why, when the link is not one for this connection's
// system. Any thread.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korlib::forms {
class FormService;
}

namespace korlib::connform {

inline constexpr int LinkVersion = 1;
inline constexpr const char *PasswordPlaceholder = "<PASSWORD>";

// profile: one of the working copy's settings objects, or nil for the
// active one. Empty when there is nothing to link.
std::string exportToZelmoraURI(forms::FormService &service, void *profile);
std::string exportToURI(forms::FormService &service, void *profile);
bool importFromZelmoraURI(forms::FormService &service, void *profile, const std::string &uri);
bool importFromURI(forms::FormService &service, void *profile, const std::string &uri);

// The link of a saved connection (its active settings); without hosts and
// ports unless showHostInfo, with the password placeholder when
// showPassword. Empty for anything that is not a live connection.
std::string serverLink(void *server, bool showHostInfo, bool showPassword);

// Percent-encoding of a link's query values (RFC 3986 unreserved characters
// stay as they are); decoding answers false for a broken escape.
std::string percentEncode(const std::string &text);
bool percentDecode(const std::string &text, std::string &decoded);
// The decoded key and value of each item of a link's query (the text after
// "?"), in order; none, with ok false, when an escape is broken.
std::vector<std::pair<std::string, std::string>> queryItems(std::string_view query, bool &ok);

} // namespace korlib::connform
