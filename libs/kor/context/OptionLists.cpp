/*
 * Answers a request for an option list by its number, using data that needs no server.
 * fixedOptionList first tries the lists defined here, then passes the number on to the connection,
 * import and filter lists in turn, and the first one that knows it supplies the result. Nearly all
 * the lists here are constant arrays; the join operators are built on first use from the
 * workspace's own table. Results are spans over static storage, so callers neither free nor copy
 * them, and the arrays must not become local variables.
 */
#include "OptionLists.h"
#include "FilterOptionLists.h"
#include "ConnectionOptionLists.h"

#include "KorInterface.h"
#include "importer/ImportOptionLists.h"
#include "workspace/JoinConditions.h"

#include <iterator>
#include <vector>

namespace korlib {

namespace {

using namespace libkorInterface;

// TCMMiscInfo names only some of its kinds; these are the ordinals of the
// kinds answered here.
constexpr std::uint32_t MiscAuthMechanism_MONGODB = 163;
// These constants serve as case labels in fixedOptionList, where two equal numbers would not
// compile. A clash with a number used by the connection, import or filter lists is not detected,
// and the list tried first would win.
constexpr std::uint32_t MiscConnMethod_MONGODB = 174;
constexpr std::uint32_t MiscReadPreference_MONGODB = 198;
constexpr std::uint32_t MiscAuthenticationType_MSSQL = 433;
constexpr std::uint32_t MiscAuthenticationMode_REDIS = 513;
constexpr std::uint32_t MiscConnectionRole_REDIS = 515;
constexpr std::uint32_t MiscConnectionType_REDIS = 516;
constexpr std::uint32_t MiscImportType = 640;
constexpr std::uint32_t MiscChartsDataSourceCustomChangeTypeFieldFieldType = 643;

// The types a type-changed field converts to, each item's value its
// TCMChartsFieldType: the ones the data sources' statements can cast to.
constexpr OptionItem changeTypeFieldTypes[] = {
    {"Text", ChartsFieldTypeString},
    {"Integer", ChartsFieldTypeInt64},
    {"Decimal", ChartsFieldTypeDouble},
    {"Date", ChartsFieldTypeDate},
    {"Time", ChartsFieldTypeTime},
    {"Date Time", ChartsFieldTypeDateTime},
};

// Every import type is offered, in the order of TCMImportType, under the
// names the import windows show for it.
constexpr OptionItem importTypes[] = {
    {"DBase file", ImportTypeDBase},
    {"Text file", ImportTypeText},
    {"CSV file", ImportTypeCSV},
    {"Excel file", ImportTypeExcel},
    {"XML file", ImportTypeXML},
    {"JSON file", ImportTypeJSON},
    {"MS Access database", ImportTypeMSAccessDatabase},
    {"ODBC", ImportTypeODBC},
    {"Paradox file", ImportTypeParadox},
    {"Parquet file", ImportTypeParquet},
};
// Ties the array to the enumeration's size, so an import type added there cannot be forgotten
// here. The order is not checked and has to be kept by hand.
static_assert(std::size(importTypes) == TCMImportTypeCount);

// The connection editor reads the user name and password rows of SQL Server
// from the position of the chosen entry, so the order is that of
// TCMAuthType_MSSQL. Kerberos is not offered: a stored Kerberos choice is
// shown as Windows authentication.
constexpr OptionItem authenticationTypes_MSSQL[] = {
    {"SQL Server Authentication", AuthTypeDefault_MSSQL},
    {"Windows Authentication", AuthTypeWindows_MSSQL},
    {"Active Directory - Password", AuthTypeActiveDirectoryPassword_MSSQL},
    {"Active Directory - Integrated", AuthTypeActiveDirectoryIntegrated_MSSQL},
    {"Active Directory - Interactive", AuthTypeActiveDirectoryInteractive_MSSQL},
    {"Active Directory - Managed Identity", AuthTypeActiveDirectoryMsi_MSSQL},
    {"Active Directory - Service Principal", AuthTypeActiveDirectoryServicePrincipal_MSSQL},
};
// The array has seven entries and the enumeration must count eight, the one left out being
// Kerberos. Offering Kerberos as well would mean dropping the minus one.
static_assert(std::size(authenticationTypes_MSSQL) == TCMAuthType_MSSQLCount - 1);

constexpr OptionItem authMechanisms_MONGODB[] = {
    {"None", AuthMechanismNone_MONGODB},
    {"Password", AuthMechanismPassword_MONGODB},
    {"Kerberos", AuthMechanismKerberos_MONGODB},
    {"LDAP", AuthMechanismLDAP_MONGODB},
    {"X.509", AuthMechanismX509_MONGODB},
};
// With five texts here, a sixth mechanism in the enumeration fails the build until it is given an
// item.
static_assert(std::size(authMechanisms_MONGODB) == TCMAuthMechanism_MONGODBCount);

constexpr OptionItem connMethods_MONGODB[] = {
    {"Standalone", ConnMethodStandalone_MONGODB},
    {"Shard Cluster", ConnMethodShardCluster_MONGODB},
    {"Replica Set", ConnMethodReplicaSet_MONGODB},
};
static_assert(std::size(connMethods_MONGODB) == TCMConnMethod_MONGODBCount);

constexpr OptionItem readPreferences_MONGODB[] = {
    {"Primary", ReadPreferencePrimary_MONGODB},
    {"Primary Preferred", ReadPreferencePrimaryPreferred_MONGODB},
    {"Secondary", ReadPreferenceSecondary_MONGODB},
    {"Secondary Preferred", ReadPreferenceSecondaryPreferred_MONGODB},
    {"Nearest", ReadPreferenceNearest_MONGODB},
};
static_assert(std::size(readPreferences_MONGODB) == TCMReadPreference_MONGODBCount);

constexpr OptionItem authenticationModes_REDIS[] = {
    {"None", ServerAuthenticationModeNone_REDIS},
    {"Password", ServerAuthenticationModePassword_REDIS},
    {"Username and Password", ServerAuthenticationModeUsernamePassword_REDIS},
};
static_assert(std::size(authenticationModes_REDIS) == TCMServerAuthenticationMode_REDISCount);

constexpr OptionItem connectionRoles_REDIS[] = {
    {"Master", ConnectionRoleMaster_REDIS},
    {"Replica", ConnectionRoleReplica_REDIS},
};
// clusterNodeList attaches these same two role ordinals to the nodes it lists, so a role has one
// numbering in both places.
static_assert(std::size(connectionRoles_REDIS) == TCMConnectionRole_REDISCount);

constexpr OptionItem connectionTypes_REDIS[] = {
    {"Standalone", ConnectionTypeStandalone_REDIS},
    {"Cluster", ConnectionTypeCluster_REDIS},
    {"Sentinel", ConnectionTypeSentinel_REDIS},
};
static_assert(std::size(connectionTypes_REDIS) == TCMConnectionType_REDISCount);

// Each item carries its enumerator explicitly, so the value stored does not depend on the wording
// of the text. A label can be reworded without touching stored choices.
constexpr OptionItem intervalRefreshTypes[] = {
    {"Off", ChartsIntervalRefreshTypeNone},
    {"Every 1 Minute", ChartsIntervalRefreshTypeMin1},
    {"Every 5 Minutes", ChartsIntervalRefreshTypeMins5},
    {"Every 15 Minutes", ChartsIntervalRefreshTypeMins15},
    {"Every 30 Minutes", ChartsIntervalRefreshTypeMins30},
    {"Every 1 Hour", ChartsIntervalRefreshTypeHour1},
    {"Custom", ChartsIntervalRefreshTypeCustom},
};
static_assert(std::size(intervalRefreshTypes) == TCMChartsIntervalRefreshTypeCount);

// The units run from largest to smallest for the reader. A choice should be read from the item's
// value and not from its row, because the assertion below checks only the number of items.
constexpr OptionItem intervalRefreshTimeUnits[] = {
    {"Hours", ChartsIntervalRefreshTimeUnitHour},
    {"Minutes", ChartsIntervalRefreshTimeUnitMinute},
    {"Seconds", ChartsIntervalRefreshTimeUnitSecond},
};
static_assert(std::size(intervalRefreshTimeUnits) == TCMChartsIntervalRefreshTimeUnitCount);

constexpr OptionItem foreignKeyChecksTypes[] = {
    {"Default", ForeignKeyChecksTypeDefault},
    {"Disable", ForeignKeyChecksTypeDisable},
    {"Enable", ForeignKeyChecksTypeEnable},
};

// A Redshift role drop: 0 cascades to the dependants, 1 refuses when there are any.
constexpr OptionItem redshiftRoleDropTypes[] = {
    {"Cascade", 0},
    {"Restrict", 1},
};

// The operators of join conditions; an item's value is its position.
std::span<const OptionItem> joinCompareOperators()
{
    // Built once on the first request and then shared by all callers. The items point at the texts
    // in JoinCompareOperators without copying them, so that table has to outlive the list.
    static const std::vector<OptionItem> items = [] {
        std::vector<OptionItem> made;
        // The index becomes the value, so the first operator has value 0 and the third has value
        // 2. Inserting an operator in the middle of the table would shift the value of each one
        // after it and change what an already stored number means.
        for (std::size_t i = 0; i < workspace::JoinCompareOperators.size(); ++i)
            made.push_back({workspace::JoinCompareOperators[i], std::intptr_t(i)});
        return made;
    }();
    // The vector converts to a span over its elements, which is valid only because items is
    // static.
    return items;
}

} // namespace

// Does no work beyond the lookup: an array is wrapped in a span and returned. A new list needs its
// array above and a case here, and without the case the request falls through to the other
// modules.
std::optional<std::span<const OptionItem>> fixedOptionList(std::uint32_t miscEnum)
{
    switch (miscEnum) {
    case MiscChartsDataSourceJoinConditionCompareOperator:
        return joinCompareOperators();
    case MiscChartsIntervalRefreshType:
        return std::span<const OptionItem>(intervalRefreshTypes);
    case MiscChartsIntervalRefreshTimeUnit:
        return std::span<const OptionItem>(intervalRefreshTimeUnits);
    case MiscImportType:
        return std::span<const OptionItem>(importTypes);
    case MiscForeignKeyChecksType:
        return std::span<const OptionItem>(foreignKeyChecksTypes);
    case MiscRedshiftRoleDropType_PGSQL:
        return std::span<const OptionItem>(redshiftRoleDropTypes);
    case MiscChartsDataSourceCustomChangeTypeFieldFieldType:
        return std::span<const OptionItem>(changeTypeFieldTypes);
    case MiscAuthenticationType_MSSQL:
        return std::span<const OptionItem>(authenticationTypes_MSSQL);
    case MiscAuthMechanism_MONGODB:
        return std::span<const OptionItem>(authMechanisms_MONGODB);
    case MiscConnMethod_MONGODB:
        return std::span<const OptionItem>(connMethods_MONGODB);
    case MiscReadPreference_MONGODB:
        return std::span<const OptionItem>(readPreferences_MONGODB);
    case MiscAuthenticationMode_REDIS:
        return std::span<const OptionItem>(authenticationModes_REDIS);
    case MiscConnectionRole_REDIS:
        return std::span<const OptionItem>(connectionRoles_REDIS);
    case MiscConnectionType_REDIS:
        return std::span<const OptionItem>(connectionTypes_REDIS);
    default:
        // The order of these attempts decides who answers if two modules ever claim the same
        // number. Kind 14, for instance, matches no case above; if neither the connection nor the
        // import lists claim it, filterOptionList returns the filter conditions. The test is
        // whether the optional holds a span, so a list that is known but empty still ends the
        // search.
        if (auto list = connectionOptionList(miscEnum))
            return list;
        if (auto list = importer::importOptionList(miscEnum))
            return list;
        // The last module's answer is returned as it is, so its nullopt becomes the result for a
        // kind that nobody knows.
        return filterOptionList(miscEnum);
    }
}

} // namespace korlib
