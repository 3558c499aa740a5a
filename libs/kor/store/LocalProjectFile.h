// The local project ("My Connections") on disk: the user's own connections
// outlive the program.
//
// The file is "LocalConnections.json" in the user's settings folder: the
// folder that ZELMORA_SETTINGS_DIR names, else "Zelmora Plotforge/registry"
// under the user's configuration folder (XDG_CONFIG_HOME, else ~/.config).
// It is a form-profile document (forms/FormProfiles.h) whose object holds
//   property 1: the connections, each with its settings profiles, tunnels
//               and SSL options (catalogue objects fetched from a server
//               are left out: they are fetched again);
//   property 2: per connection, its facts (type, provider, server version);
//   property 3: the handles inside each connection (active and default
//               settings, the settings' sub-objects), as paths, since a
//               file cannot hold an address.
// Secrets are in the store as the program cipher's text and stay so in the
// file. The embedded default connection is never written: it is made anew.
//
// Writing goes to a temporary file that is renamed over the old one, so a
// failed write leaves the previous file whole.
#pragma once

#include "store/ObjectStore.h"

#include <memory>
#include <optional>
#include <string>

namespace korlib::localfile {

// The local project of context once it has been made; nil before, and for
// anything but a live context.
KorObject *localProjectIfMade(const void *context);

// The user's settings folder for the current environment (see above).
std::string settingsFolder();

// The file's path for the current environment.
std::string filePath();

// Adds the connections of the file (if any) to project, the local project
// of context that was just made. A file that cannot be read is left alone
// and never overwritten by this call.
void load(const void *context, KorObject &project);

// Writes the connections of context's local project; false with the reason
// in error. Nothing is written for a context without a local project.
bool save(const void *context, std::string &error);

// One connection as a document of the file's format holding it alone,
// without any of its secrets: what a cloud project keeps of it. nullopt
// when it changed while it was copied.
std::optional<std::string> connectionText(void *server);

// The connection that such a text holds, made below project but not yet in
// its list; nullptr for a text that holds none.
std::shared_ptr<KorObject> connectionFromText(const void *context, const std::string &text, KorObject &project);

} // namespace korlib::localfile
