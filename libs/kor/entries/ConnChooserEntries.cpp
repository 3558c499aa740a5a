// The kinds of connection offered when a connection is made, and the links
// that ask for one.
#include "KorEntryDecls.h"

#include "connchooser/ConnectionLinkRequests.h"
#include "connchooser/ObjectLinks.h"
#include "forms/FormMessages.h"
#include "connchooser/SupportedConnections.h"
#include "store/Context.h"
#include "store/KorText.h"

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

extern "C" char *kor_generateURI(void *context, void *object, const char *forAction, ZBool showHostInfo,
                                 ZBool showPassword, const char *scheme)
{
    if (!korlib::Context::find(context))
        return nullptr;
    const std::string link = korlib::connchooser::generateLink(object, forAction ? forAction : "", showHostInfo != 0,
                                                               showPassword != 0, scheme ? scheme : "");
    return link.empty() ? nullptr : korlib::handOutText(link);
}

extern "C" ZBool kor_handleURI(void *context, const char *uri, void *, const char *errorCode,
                               const char *errorMessage, void *userInfo)
{
    if (!korlib::Context::find(context) || !uri)
        return 0;
    if (errorCode && *errorCode) {
        korlib::forms::showError(errorMessage && *errorMessage ? errorMessage : "The link could not be read.");
        return 0;
    }
    return korlib::connchooser::handleLink(context, uri, "", userInfo) ? 1 : 0;
}

extern "C" ZBool kor_isSupportZelmoraURI(void *context, void *object)
{
    return korlib::Context::find(context) && korlib::connchooser::canLink(object) ? 1 : 0;
}

extern "C" void kor_setHandleURIUIAction(void *context, void *uiActionCallback)
{
    if (korlib::Context::find(context))
        korlib::connchooser::setUIAction(context, reinterpret_cast<KorHandleURIUIActionFn>(uiActionCallback));
}

extern "C" void kor_obtainURIServerDisplayProperties(void *context, void *selectedServer, void *uriServer,
                                                     void *provideURIInfo, void *keys, void *selectedValues,
                                                     void *uriValues)
{
    if (!korlib::Context::find(context) || !keys || !selectedValues || !uriValues)
        return;
    for (const auto &row : korlib::connchooser::linkSettingsSideBySide(selectedServer,
                                                                     uriServer ? uriServer : provideURIInfo)) {
        kor_stringVectorAdd(keys, row.key.c_str());
        kor_stringVectorAdd(selectedValues, row.first.c_str());
        kor_stringVectorAdd(uriValues, row.second.c_str());
    }
}
