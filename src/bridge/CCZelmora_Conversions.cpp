// Display names of database types, brands, modelling methods, versions and
// jump actions, the check and sample value of a relative date, and whether
// a kind of object has a property.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace libkorInterface;
using ccmarshal::result;

// Looks up names and checks in the kor library, one call per method with FCCHandle first and
// nothing remembered between calls. Enum parameters are cast to std::uint32_t on the way out,
// while values that already arrive as qint32 go over unchanged. Once cast, the enums all have one
// type, so the argument order has to be kept by hand.
QString TCCZelmora::dbTypeNameFromCMConnType(TCCConnType ConnType)
{
    return ccmarshal::text(kor::dbTypeNameFromCMConnType, FCCHandle, std::uint32_t(ConnType), result);
}

QString TCCZelmora::modelingMethodNameFromEnum(qint32 modelingMethod)
{
    return ccmarshal::text(kor::modelingMethodNameFromEnum, FCCHandle, modelingMethod, result);
}

// The brand is looked up from the pair of values, so ServiceProvider has to belong to the same
// connection as ConnType.
QString TCCZelmora::databaseBrandNameFromEnum(TCCConnType ConnType, qint32 ServiceProvider)
{
    return ccmarshal::text(kor::databaseBrandNameFromEnum, FCCHandle, std::uint32_t(ConnType), ServiceProvider,
                           result);
}

// Works from the connection type alone; where the service provider matters too,
// serviceProviderVersionNumToProductVersionStr takes it as well.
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

// This and the two methods after it take the same three inputs and differ in the library function
// they ask. ServiceProvider and VersionNum are both qint32, so exchanging them compiles without a
// warning.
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

// The value is text, not a number, and sits between its kind and its unit. The TextIn temporary
// lives until callBool has returned.
bool TCCZelmora::validateDynamicDateTime(TCMFilterDynamicDateTime dynamicDateTime, const QString &dynamicDateTimeValue,
                                         TCMFilterDynamicDateTimeUnit dynamicDateTimeUnit)
{
    return ccmarshal::callBool(kor::validateDynamicDateTime, FCCHandle, std::uint32_t(dynamicDateTime),
                               ccmarshal::TextIn(dynamicDateTimeValue), std::uint32_t(dynamicDateTimeUnit));
}

// Takes the same three date arguments as validateDynamicDateTime, preceded by the field type the
// sample is for. It is the one method here that goes through guardedText instead of text.
QString TCCZelmora::obtainFilterDynamicDateTimeSampleValue(TCMDatasetFieldType fieldType,
                                                        TCMFilterDynamicDateTime dynamicDateTime,
                                                        const QString &dynamicDateTimeValue,
                                                        TCMFilterDynamicDateTimeUnit dynamicDateTimeUnit)
{
    return ccmarshal::guardedText(kor::obtainFilterDynamicDateTimeSampleValue, FCCHandle, std::uint32_t(fieldType),
                                  std::uint32_t(dynamicDateTime), ccmarshal::TextIn(dynamicDateTimeValue),
                                  std::uint32_t(dynamicDateTimeUnit), result);
}

// Goes through byteText, so the caller gets the name as a QByteArray and not as a QString.
QByteArray TCCZelmora::translateCCJumpActionName(TCMObjectType ObjectType, TCMFormType FormType, TCMJumpType JumpType)
{
    return ccmarshal::byteText(kor::translateCCJumpActionName, FCCHandle, std::uint32_t(ObjectType),
                               std::uint32_t(FormType), std::uint32_t(JumpType), result);
}

// objectType and propertyEnum are plain numbers here, so the compiler does not check that they
// come from the right enums or stand in the right order.
bool TCCZelmora::obtainPropertyIsSupported(void *hCMBase, qint32 objectType, qint32 propertyEnum)
{
    return ccmarshal::callBool(kor::obtainPropertyIsSupported, FCCHandle, hCMBase, objectType, propertyEnum);
}
