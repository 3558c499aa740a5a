// The settings objects of the options dialog's connectivity test: one per
// test, made and freed by the program, holding the proxy and certificate
// settings the dialog shows as numbered properties (the proxy password only
// as the program cipher's text). A settings object belongs to the context it
// was made for and goes with it.
//
// Any thread. An unknown or freed handle is answered as "none".
#pragma once

#include "HttpRequest.h"

#include <cstdint>
#include <optional>

namespace korlib::aicenter {

namespace ConnectivitySettingsProperty {
enum : std::int32_t {
    UseProxy = 0,
    ProxyType = 1,
    ProxyHost = 2,
    ProxyPort = 3,
    ProxyUserName = 4,
    ProxyPassword = 5,
    VerifyCA = 6,
};
}

// A new settings object of a live context, holding the context's saved proxy
// settings until the caller changes them; nil for anything else.
void *createConnectivitySettings(const void *context);
// Lets go of a settings object of context; nothing for any other handle.
void freeConnectivitySettings(const void *context, void *settings);
// The network settings a settings object of context holds, the password in
// the clear; nothing for a handle that is not one. Certificate checking is
// not among them: it stays on.
std::optional<NetworkSettings> connectivityNetworkSettings(const void *context, void *settings);

} // namespace korlib::aicenter
