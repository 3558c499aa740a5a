// The program's links of objects that can be opened elsewhere: a saved
// connection (zelmora://connection?..., see connform/ConnectionLinks.h) and
// a workspace file:
//   zelmora://workspace?v=1&name=<file name>&path=<file>[&host=<computer>]
// The path names the file on the computer that "host" names; a link shared
// without hosts leaves "host" out.
#pragma once

#include <string>
#include <vector>

namespace korlib::connchooser {

// Whether object (a connection, a workspace file, or a recent or start-up
// item of a workspace file) can be written as a link.
bool canLink(void *object);

// The link of object; empty for an object that has none or a scheme other
// than "zelmora". forAction is kept for links that name an action; none
// does yet. showPassword adds only a placeholder, never a secret.
std::string generateLink(void *object, const std::string &forAction, bool showHostInfo, bool showPassword,
                         const std::string &scheme);

// The workspace file that object stands for; empty when it stands for none.
std::string workspacePathOf(void *object);

// Two connections side by side: one row per setting that the link of
// either carries (the link's version left out), keys in the order the first
// link names them, then the second's new ones; a value is "" where a
// connection has none. No rows when either is not a live connection.
struct DisplayRow {
    std::string key;
    std::string first;
    std::string second;
};
std::vector<DisplayRow> linkSettingsSideBySide(void *first, void *second);

} // namespace korlib::connchooser
