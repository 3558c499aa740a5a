// The kinds of connection offered when a connection is made, and the links
// that ask for one.
#include "KorEntryDecls.h"

#include "connchooser/ConnectionLinkRequests.h"
#include "connchooser/SupportedConnections.h"
#include "store/Context.h"

extern "C" ZBool kor_connectionIsSupported(void *context, std::uint32_t connType, std::int32_t serviceProvider,
                                           std::uint32_t connUseCase)
{
    return korlib::Context::find(context) &&
                   korlib::connchooser::isConnectionSupported(connType, serviceProvider, connUseCase)
               ? 1
               : 0;
}

extern "C" ZBool kor_handleURIForFeatures(void *context, const char *uri, const char *features, void *userInfo)
{
    if (!korlib::Context::find(context) || !uri)
        return 0;
    return korlib::connchooser::handleLink(context, uri, features ? features : "", userInfo) ? 1 : 0;
}
