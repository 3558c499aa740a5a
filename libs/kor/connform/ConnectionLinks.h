// Connection settings as links that can be copied and shared.
//
// The program's own link reads
//   zelmora://connection?type=<system>&name=<connection name>&host=...
// with one percent-encoded query item per setting that the profile has a
// value for (host, port, user, database, file, ...). A link never carries a
// secret: passwords, passphrases and key passwords stay out of it.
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

namespace korlib::forms {
class FormService;
}

namespace korlib::connform {

// profile: one of the working copy's settings objects, or nil for the
// active one. Empty when there is nothing to link.
std::string exportToZelmoraURI(forms::FormService &service, void *profile);
std::string exportToURI(forms::FormService &service, void *profile);
bool importFromZelmoraURI(forms::FormService &service, void *profile, const std::string &uri);
bool importFromURI(forms::FormService &service, void *profile, const std::string &uri);

// Percent-encoding of a link's query values (RFC 3986 unreserved characters
// stay as they are); decoding answers false for a broken escape.
std::string percentEncode(const std::string &text);
bool percentDecode(const std::string &text, std::string &decoded);

} // namespace korlib::connform
