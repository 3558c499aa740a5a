// Display names of database types, brands, modelling methods, versions and
// jump actions, the check and sample value of a relative date, and whether
// a kind of object has a property.
#include "KorEntryDecls.h"

#include "filters/DynamicDates.h"
#include "recents/JumpLists.h"
#include "store/Context.h"
#include "store/KorText.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"
#include "text/ProductNames.h"
#include "tree/TreeKinds.h"

#include <optional>
#include <string>

namespace t = korlib::text;

extern "C" void kor_dbTypeNameFromCMConnType(void *, std::uint32_t connType, char **name)
{
    korlib::handOutTo(name, t::databaseTypeName(connType));
}

extern "C" void kor_modelingMethodNameFromEnum(void *, std::int32_t modelingMethod, char **name)
{
    korlib::handOutTo(name, t::modelingMethodName(modelingMethod));
}

extern "C" void kor_databaseBrandNameFromEnum(void *, std::uint32_t connType, std::int32_t serviceProvider,
                                              char **name)
{
    korlib::handOutTo(name, t::databaseBrandName(connType, serviceProvider));
}

extern "C" void kor_versionNumToProductVersionStr(void *, std::uint32_t connType, std::int32_t versionNum,
                                                  char **text)
{
    korlib::handOutTo(text, t::productVersionText(connType, 0, versionNum));
}

// No system here carries its edition in the version number, so the text is
// the product and version alone.
extern "C" void kor_versionNumToProductVersionStr_Edition(void *, std::uint32_t connType, std::int32_t versionNum,
                                                          char **text)
{
    korlib::handOutTo(text, t::productVersionText(connType, 0, versionNum));
}

extern "C" void kor_serviceProviderVersionNumToProductVersionStr(void *, std::uint32_t connType,
                                                                 std::int32_t serviceProvider,
                                                                 std::int32_t versionNum, char **text)
{
    korlib::handOutTo(text, t::productVersionText(connType, serviceProvider, versionNum));
}

extern "C" void kor_serviceProviderVersionNumToProductStr(void *, std::uint32_t connType, std::int32_t serviceProvider,
                                                          std::int32_t, char **text)
{
    korlib::handOutTo(text, t::productName(connType, serviceProvider));
}

extern "C" void kor_serviceProviderVersionNumToVersionStr(void *, std::uint32_t connType, std::int32_t,
                                                          std::int32_t versionNum, char **text)
{
    korlib::handOutTo(text, t::versionText(connType, versionNum));
}

extern "C" ZBool kor_validateDynamicDateTime(void *, std::uint32_t dynamicDateTime, const char *dynamicDateTimeValue,
                                             std::uint32_t dynamicDateTimeUnit)
{
    return korlib::filters::dynamicDateTimeSpan(dynamicDateTime, dynamicDateTimeValue ? dynamicDateTimeValue : "",
                                                dynamicDateTimeUnit, korlib::filters::localNow())
        .has_value();
}

extern "C" void kor_translateCCJumpActionName(void *, std::uint32_t objectType, std::uint32_t formType,
                                              std::uint32_t jumpType, char **name)
{
    const std::string text = korlib::jumplists::actionName(objectType, formType, jumpType);
    if (name)
        *name = text.empty() ? nullptr : korlib::handOutText(text);
}

extern "C" void kor_obtainFilterDynamicDateTimeSampleValue(void *, std::uint32_t fieldType,
                                                           std::uint32_t dynamicDateTime,
                                                           const char *dynamicDateTimeValue,
                                                           std::uint32_t dynamicDateTimeUnit, char **sampleValue)
{
    if (!sampleValue)
        return;
    const std::optional<std::string> sample =
        korlib::filters::dynamicDateTimeSample(fieldType, dynamicDateTime,
                                               dynamicDateTimeValue ? dynamicDateTimeValue : "", dynamicDateTimeUnit,
                                               korlib::filters::localNow());
    *sampleValue = sample ? korlib::handOutText(*sample) : nullptr;
}

extern "C" ZBool kor_obtainPropertyIsSupported(void *context, void *object, std::int32_t objectType,
                                               std::int32_t propertyEnum)
{
    if (!korlib::Context::find(context) || objectType < 0 || (object && !korlib::tree::typeOf(object)))
        return 0;
    // The kinds of the object tree are described on first use; ask after.
    korlib::dbtree::ensureKinds();
    return korlib::kinds::hasProperty(std::uint32_t(objectType), propertyEnum) ? 1 : 0;
}
