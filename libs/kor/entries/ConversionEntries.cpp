// Display names of database types, brands, modelling methods and versions,
// and the check of a relative date.
#include "KorEntryDecls.h"

#include "filters/DynamicDates.h"
#include "store/KorText.h"
#include "text/ProductNames.h"

#include <string>

namespace t = korlib::text;

namespace {

void handOut(char **out, const std::string &text)
{
    if (out)
        *out = korlib::handOutText(text);
}

} // namespace

extern "C" void kor_dbTypeNameFromCMConnType(void *, std::uint32_t connType, char **name)
{
    handOut(name, t::databaseTypeName(connType));
}

extern "C" void kor_modelingMethodNameFromEnum(void *, std::int32_t modelingMethod, char **name)
{
    handOut(name, t::modelingMethodName(modelingMethod));
}

extern "C" void kor_databaseBrandNameFromEnum(void *, std::uint32_t connType, std::int32_t serviceProvider,
                                              char **name)
{
    handOut(name, t::databaseBrandName(connType, serviceProvider));
}

extern "C" void kor_versionNumToProductVersionStr(void *, std::uint32_t connType, std::int32_t versionNum,
                                                  char **text)
{
    handOut(text, t::productVersionText(connType, 0, versionNum));
}

// No system here carries its edition in the version number, so the text is
// the product and version alone.
extern "C" void kor_versionNumToProductVersionStr_Edition(void *, std::uint32_t connType, std::int32_t versionNum,
                                                          char **text)
{
    handOut(text, t::productVersionText(connType, 0, versionNum));
}

extern "C" void kor_serviceProviderVersionNumToProductVersionStr(void *, std::uint32_t connType,
                                                                 std::int32_t serviceProvider,
                                                                 std::int32_t versionNum, char **text)
{
    handOut(text, t::productVersionText(connType, serviceProvider, versionNum));
}

extern "C" void kor_serviceProviderVersionNumToProductStr(void *, std::uint32_t connType, std::int32_t serviceProvider,
                                                          std::int32_t, char **text)
{
    handOut(text, t::productName(connType, serviceProvider));
}

extern "C" void kor_serviceProviderVersionNumToVersionStr(void *, std::uint32_t connType, std::int32_t,
                                                          std::int32_t versionNum, char **text)
{
    handOut(text, t::versionText(connType, versionNum));
}

extern "C" ZBool kor_validateDynamicDateTime(void *, std::uint32_t dynamicDateTime, const char *dynamicDateTimeValue,
                                             std::uint32_t dynamicDateTimeUnit)
{
    return korlib::filters::dynamicDateTimeSpan(dynamicDateTime, dynamicDateTimeValue ? dynamicDateTimeValue : "",
                                                dynamicDateTimeUnit, korlib::filters::localNow())
        .has_value();
}
