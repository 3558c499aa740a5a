// Links carried out by the core library.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

bool TCCZelmora::handleURIForFeatures(const QString &URI, const QStringList *Features, void *UserInfo)
{
    const QString features = Features ? Features->join(QLatin1Char('\n')) : QString();
    return ccmarshal::callBool(kor::handleURIForFeatures, FCCHandle, ccmarshal::TextIn(URI),
                               ccmarshal::TextIn(features), UserInfo);
}

bool TCCZelmora::handleURI(const QString &URI, void *FilterFunc, const QString &ErrorCode, const QString &ErrorMessage,
                           void *UserInfo)
{
    return ccmarshal::callBool(kor::handleURI, FCCHandle, ccmarshal::TextIn(URI), FilterFunc,
                               ccmarshal::TextIn(ErrorCode), ccmarshal::TextIn(ErrorMessage), UserInfo);
}

QString TCCZelmora::generateURI(void *Info, const QString &ForAction, bool ShowHostInfo, bool ShowPassword,
                                const QString &Scheme)
{
    return ccmarshal::adoptText(ccmarshal::call(kor::generateURI, FCCHandle, Info, ccmarshal::TextIn(ForAction),
                                                ZBool(ShowHostInfo), ZBool(ShowPassword), ccmarshal::TextIn(Scheme)));
}

bool TCCZelmora::isSupportZelmoraURI(void *Info)
{
    return ccmarshal::callBool(kor::isSupportZelmoraURI, FCCHandle, Info);
}
