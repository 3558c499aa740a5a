/*
 * Supplies the choices that the connection settings offer, such as character sets, listing methods
 * and client versions, as lists of a name and a value. A single lookup maps an option number to
 * its list. Most lists are constant tables; the cipher names and client versions come from the
 * drivers and are built on the first request, then kept. What is handed out is a span over that
 * static storage, so callers own nothing and the rows stay valid while the program runs.
 */
#include "ConnectionOptionLists.h"

#include "KorInterface.h"
#include "drivers/MongoDriver.h"
#include "drivers/SqliteCipher.h"

#include <mysql.h>

#include <string>
#include <vector>

namespace korlib {

namespace {

using namespace libkorInterface;

// The option numbers that the lookup at the end answers. They are case labels there, so two with
// the same value would not compile. MySQL and MariaDB have numbers of their own even where they
// share a list.
constexpr std::uint32_t MiscClientDriverVersion_MYSQL = 47;
constexpr std::uint32_t MiscConnectionCharacterSet_MYSQL = 49;
constexpr std::uint32_t MiscConnectionDatabaseListingMethod_MYSQL = 50;
constexpr std::uint32_t MiscConnectionLowerCaseTableNames_MYSQL = 51;
constexpr std::uint32_t MiscConnectionSupportNDB_MYSQL = 52;
constexpr std::uint32_t MiscConnectionViewListingMethod_MYSQL = 53;
constexpr std::uint32_t MiscClientDriverVersion_MARIADB = 109;
constexpr std::uint32_t MiscConnectionCharacterSet_MARIADB = 111;
constexpr std::uint32_t MiscClientDriverVersion_MONGODB = 164;
constexpr std::uint32_t MiscDriverEncoding_PGSQL = 230;
constexpr std::uint32_t MiscHostTypePreference_PGSQL = 242;
constexpr std::uint32_t MiscCharsetID_ORA = 306;
constexpr std::uint32_t MiscCipherName_SQLITE = 410;
constexpr std::uint32_t MiscConnectionRole_SNOWFLAKE = 539;
constexpr std::uint32_t MiscConfigMethod_SNOWFLAKE = 543;
constexpr std::uint32_t MiscConfigMethod_DAMENG = 577;

// The cipher library's file formats by name; the setting stores the name.
const std::vector<OptionItem> &cipherNames_SQLITE()
{
    static const std::vector<OptionItem> names = [] {
        std::vector<OptionItem> items;
        // The value of each row is its position: size() is taken before the row is added, so the
        // first format gets 0, the second 1. Reordering the cipher library's formats therefore
        // changes the values but not the names.
        for (const drivers::CipherFormat &format : drivers::cipherFormats())
            items.push_back({format.name, std::intptr_t(items.size())});
        return items;
    }();
    return names;
}

// The character sets a MySQL or MariaDB client can ask for; the setting
// stores the name, the value is the server's number of the set.
constexpr OptionItem characterSets_MYSQL[] = {
    {"big5", 1},     {"dec8", 3},      {"cp850", 4},    {"hp8", 6},       {"koi8r", 7},    {"latin1", 8},
    {"latin2", 9},   {"swe7", 10},     {"ascii", 11},   {"ujis", 12},     {"sjis", 13},    {"hebrew", 16},
    {"tis620", 18},  {"euckr", 19},    {"koi8u", 22},   {"gb2312", 24},   {"greek", 25},   {"cp1250", 26},
    {"gbk", 28},     {"latin5", 30},   {"armscii8", 32}, {"utf8", 33},    {"ucs2", 35},    {"cp866", 36},
    {"keybcs2", 37}, {"macce", 38},    {"macroman", 39}, {"cp852", 40},   {"latin7", 41},  {"utf8mb4", 45},
    {"cp1251", 51},  {"utf16", 54},    {"utf16le", 56}, {"cp1256", 57},   {"cp1257", 59},  {"utf32", 60},
    {"binary", 63},  {"geostd8", 92},  {"cp932", 95},   {"eucjpms", 97},  {"gb18030", 248},
};

// The values are interface constants, not row positions, so rows can be reordered without changing
// what a choice means.
constexpr OptionItem databaseListingMethods_MYSQL[] = {
    {"Default", ServerDatabaseListingMethodDefault_MYSQL},
    {"SHOW DATABASES", ServerDatabaseListingMethodShowDatabasesStatement_MYSQL},
    {"information_schema", ServerDatabaseListingMethodInformationSchema_MYSQL},
};

// Built like the database listing methods, but with constants of its own; the two sets are not
// interchangeable even though the labels look alike.
constexpr OptionItem viewListingMethods_MYSQL[] = {
    {"Default", ServerViewListingMethodDefault_MYSQL},
    {"SHOW FULL TABLES", ServerViewListingMethodShowFullTablesStatement_MYSQL},
    {"information_schema", ServerViewListingMethodInformationSchema_MYSQL},
};

// The three settings of the server's lower_case_table_names variable. Name and value are the same
// number, so nothing has to be translated.
constexpr OptionItem lowerCaseTableNames_MYSQL[] = {{"0", 0}, {"1", 1}, {"2", 2}};

// A plain switch shown as a list: 0 is off and 1 is on.
constexpr OptionItem supportNDB_MYSQL[] = {{"No", 0}, {"Yes", 1}};

// PostgreSQL's client encodings; the setting stores the name.
constexpr OptionItem driverEncodings_PGSQL[] = {
    {"BIG5", 1},        {"EUC_CN", 2},     {"EUC_JIS_2004", 3}, {"EUC_JP", 4},     {"EUC_KR", 5},
    {"EUC_TW", 6},      {"GB18030", 7},    {"GBK", 8},          {"ISO_8859_5", 9}, {"ISO_8859_6", 10},
    {"ISO_8859_7", 11}, {"ISO_8859_8", 12}, {"JOHAB", 13},      {"KOI8R", 14},     {"KOI8U", 15},
    {"LATIN1", 16},     {"LATIN2", 17},    {"LATIN3", 18},      {"LATIN4", 19},    {"LATIN5", 20},
    {"LATIN6", 21},     {"LATIN7", 22},    {"LATIN8", 23},      {"LATIN9", 24},    {"LATIN10", 25},
    {"MULE_INTERNAL", 26}, {"SJIS", 27},   {"SHIFT_JIS_2004", 28}, {"SQL_ASCII", 29}, {"UHC", 30},
    {"UTF8", 31},       {"WIN866", 32},    {"WIN874", 33},      {"WIN1250", 34},   {"WIN1251", 35},
    {"WIN1252", 36},    {"WIN1253", 37},   {"WIN1254", 38},     {"WIN1255", 39},   {"WIN1256", 40},
    {"WIN1257", 41},    {"WIN1258", 42},
};

// "Default" and "Any" are separate choices with separate constants, so they must not be merged
// into one row.
constexpr OptionItem hostTypePreferences_PGSQL[] = {
    {"Default", HostTypePreferenceDefault_PGSQL},
    {"Any", HostTypePreferenceAny_PGSQL},
    {"Read-write", HostTypePreferenceReadWrite_PGSQL},
    {"Read-only", HostTypePreferenceReadOnly_PGSQL},
    {"Primary", HostTypePreferencePrimary_PGSQL},
    {"Standby", HostTypePreferenceStandby_PGSQL},
    {"Prefer standby", HostTypePreferencePreferStandby_PGSQL},
};

// Oracle's character sets by their numbers, which the setting stores.
constexpr OptionItem charsets_ORA[] = {
    {"US7ASCII", 1},       {"WE8ISO8859P1", 31},  {"EE8ISO8859P2", 32}, {"CL8ISO8859P5", 35},
    {"WE8ISO8859P15", 46}, {"EE8MSWIN1250", 170}, {"CL8MSWIN1251", 171}, {"WE8MSWIN1252", 178},
    {"JA16EUC", 830},      {"JA16SJIS", 832},     {"KO16MSWIN949", 846}, {"ZHS16GBK", 852},
    {"ZHT16BIG5", 865},    {"ZHT16MSWIN950", 867}, {"UTF8", 871},        {"AL32UTF8", 873},
    {"AL16UTF16", 2000},
};

// The constants are the general ODBC ones, which the Dameng list below uses too, so a method has
// the same value in both systems.
constexpr OptionItem configMethods_SNOWFLAKE[] = {
    {"Default", ConfigMethodDefault_ODBC},
    {"Data Source Name (DSN)", ConfigMethodDSN_ODBC},
    {"Native Single Sign-On", ConfigMethodSSOUseNative_ODBC},
    {"Browser Single Sign-On", ConfigMethodSSOUseBrowser_ODBC},
};

// Offers the first two ODBC methods, without the single sign-on choices of the Snowflake list.
constexpr OptionItem configMethods_DAMENG[] = {
    {"Default", ConfigMethodDefault_ODBC},
    {"Data Source Name (DSN)", ConfigMethodDSN_ODBC},
};

// Snowflake's built-in system roles. The values are just row numbers from 0.
constexpr OptionItem roles_SNOWFLAKE[] = {
    {"ACCOUNTADMIN", 0}, {"SECURITYADMIN", 1}, {"USERADMIN", 2}, {"SYSADMIN", 3}, {"PUBLIC", 4},
};

// The one client library linked here; its version is the value stored.
std::span<const OptionItem> clientDriverVersions_MARIADB()
{
    // Must be declared before items, which keeps a pointer into this string. Both are static and
    // constant, so the pointer stays good after the function returns; a local string would leave
    // the row pointing at freed memory.
    static const std::string text = std::string("MariaDB Connector/C ") + mysql_get_client_info();
    static const OptionItem items[] = {{text.c_str(), std::intptr_t(mysql_get_client_version())}};
    return items;
}

// Same arrangement as for MariaDB: the driver's version text is kept in a static string so that
// the single row can point into it.
std::span<const OptionItem> clientDriverVersions_MONGODB()
{
    static const std::string text = drivers::MongoDriver::clientVersionText();
    static const OptionItem items[] = {{text.c_str(), std::intptr_t(drivers::MongoDriver::clientVersion())}};
    return items;
}

} // namespace

// The result is nullopt for a number without a list here, which a caller can tell apart from a
// list that has no rows. Nothing is copied; the span refers to the tables above.
std::optional<std::span<const OptionItem>> connectionOptionList(std::uint32_t miscEnum)
{
    switch (miscEnum) {
    case MiscClientDriverVersion_MYSQL:
    // One client library serves both systems, so both numbers lead to the same single row.
    case MiscClientDriverVersion_MARIADB:
        return clientDriverVersions_MARIADB();
    case MiscConnectionCharacterSet_MYSQL:
    // MariaDB shares MySQL's character set table, so a change to a row there shows up in both
    // editors.
    case MiscConnectionCharacterSet_MARIADB:
        return std::span<const OptionItem>(characterSets_MYSQL);
    case MiscConnectionDatabaseListingMethod_MYSQL:
        return std::span<const OptionItem>(databaseListingMethods_MYSQL);
    case MiscConnectionLowerCaseTableNames_MYSQL:
        return std::span<const OptionItem>(lowerCaseTableNames_MYSQL);
    case MiscConnectionSupportNDB_MYSQL:
        return std::span<const OptionItem>(supportNDB_MYSQL);
    case MiscConnectionViewListingMethod_MYSQL:
        return std::span<const OptionItem>(viewListingMethods_MYSQL);
    case MiscDriverEncoding_PGSQL:
        return std::span<const OptionItem>(driverEncodings_PGSQL);
    case MiscHostTypePreference_PGSQL:
        return std::span<const OptionItem>(hostTypePreferences_PGSQL);
    case MiscCharsetID_ORA:
        return std::span<const OptionItem>(charsets_ORA);
    case MiscCipherName_SQLITE:
        // The only list held in a vector. The first request builds it, and C++ guarantees that
        // this happens once even when several threads ask together.
        return std::span<const OptionItem>(cipherNames_SQLITE());
    case MiscClientDriverVersion_MONGODB:
        return clientDriverVersions_MONGODB();
    case MiscConfigMethod_SNOWFLAKE:
        return std::span<const OptionItem>(configMethods_SNOWFLAKE);
    case MiscConnectionRole_SNOWFLAKE:
        return std::span<const OptionItem>(roles_SNOWFLAKE);
    case MiscConfigMethod_DAMENG:
        return std::span<const OptionItem>(configMethods_DAMENG);
    default:
        return std::nullopt;
    }
}

} // namespace korlib
