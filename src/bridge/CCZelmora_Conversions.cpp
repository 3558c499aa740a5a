// Display names of database types, brands, modelling methods and versions,
// and the check of a relative date.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace libkorInterface;
using ccmarshal::result;

QString TCCZelmora::dbTypeNameFromCMConnType(TCCConnType ConnType)
{
    return ccmarshal::text(kor::dbTypeNameFromCMConnType, FCCHandle, std::uint32_t(ConnType), result);
}

QString TCCZelmora::modelingMethodNameFromEnum(qint32 modelingMethod)
{
    return ccmarshal::text(kor::modelingMethodNameFromEnum, FCCHandle, modelingMethod, result);
}

QString TCCZelmora::databaseBrandNameFromEnum(TCCConnType ConnType, qint32 ServiceProvider)
{
    return ccmarshal::text(kor::databaseBrandNameFromEnum, FCCHandle, std::uint32_t(ConnType), ServiceProvider,
                           result);
}

QString TCCZelmora::versionNumToProductVersionStr(TCCConnType ConnType, qint32 VersionNum)
{
    return ccmarshal::text(kor::versionNumToProductVersionStr, FCCHandle, std::uint32_t(ConnType), VersionNum,
                           result);
}

QString TCCZelmora::versionNumToProductVersionStr_Edition(TCCConnType ConnType, qint32 VersionNum)
{
    return ccmarshal::text(kor::versionNumToProductVersionStr_Edition, FCCHandle, std::uint32_t(ConnType),
                           VersionNum, result);
}

QString TCCZelmora::serviceProviderVersionNumToProductVersionStr(TCCConnType ConnType, qint32 ServiceProvider,
                                                                 qint32 VersionNum)
{
    return ccmarshal::text(kor::serviceProviderVersionNumToProductVersionStr, FCCHandle, std::uint32_t(ConnType),
                           ServiceProvider, VersionNum, result);
}

QString TCCZelmora::serviceProviderVersionNumToProductStr(TCCConnType ConnType, qint32 ServiceProvider,
                                                          qint32 VersionNum)
{
    return ccmarshal::text(kor::serviceProviderVersionNumToProductStr, FCCHandle, std::uint32_t(ConnType),
                           ServiceProvider, VersionNum, result);
}

QString TCCZelmora::serviceProviderVersionNumToVersionStr(TCCConnType ConnType, qint32 ServiceProvider,
                                                          qint32 VersionNum)
{
    return ccmarshal::text(kor::serviceProviderVersionNumToVersionStr, FCCHandle, std::uint32_t(ConnType),
                           ServiceProvider, VersionNum, result);
}

bool TCCZelmora::validateDynamicDateTime(TCMFilterDynamicDateTime dynamicDateTime, const QString &dynamicDateTimeValue,
                                         TCMFilterDynamicDateTimeUnit dynamicDateTimeUnit)
{
    return ccmarshal::callBool(kor::validateDynamicDateTime, FCCHandle, std::uint32_t(dynamicDateTime),
                               ccmarshal::TextIn(dynamicDateTimeValue), std::uint32_t(dynamicDateTimeUnit));
}
