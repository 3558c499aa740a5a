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
