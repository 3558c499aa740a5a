// Links, display names and shared conversions.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

bool TCCZelmora::needToRedirectURI(QString &URI)
{
    return ccmarshal::callBool(kor::needToRedirectURI, FCCHandle, ccmarshal::InOutText(URI));
}
