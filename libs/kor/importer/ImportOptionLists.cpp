/*
 * Answers the import wizard's option lists by number and works out the open dialog's default
 * extension and filter from one of the same tables. Lists with fixed texts are constant arrays;
 * the code pages and field types are made at first ask in function-local statics, which C++
 * initialises once even when several threads ask together. The spans handed out view this static
 * storage, so callers may keep them without owning anything. The field type names stand in one map
 * by system, read both for the numbered lists and by fieldTypesOf, so the two agree.
 */
#include "ImportOptionLists.h"

#include "KorImportProperties.h"
#include "KorInterface.h"
#include "SourceText.h"

#include <iterator>
#include <map>

namespace korlib::importer {

using namespace libkorInterface;

namespace {

constexpr OptionItem binaryEncodings[] = {{"Base64", 0}, {"Hex", 1}};

constexpr OptionItem dateOrders[] = {
    {"MDY", DateOrderMDY}, {"DMY", DateOrderDMY}, {"YMD", DateOrderYMD},
    {"YDM", DateOrderYDM}, {"DYM", DateOrderDYM}, {"MYD", DateOrderMYD},
};
// Stops the build when the enumeration gains an order that this table does not list. Only the
// counts are compared, so the pairing of text and value has to be kept right by hand.
static_assert(std::size(dateOrders) == TCMDateOrderCount);

constexpr OptionItem dateTimeOrders[] = {
    {"Date Time", DateTimeOrderDateTime},
    {"Time Date", DateTimeOrderTimeDate},
    {"Date Time Timezone", DateTimeOrderDateTimeTimezone},
    {"Time Date Timezone", DateTimeOrderTimeDateTimezone},
    {"Time Timezone Date", DateTimeOrderTimeTimezoneDate},
};
static_assert(std::size(dateTimeOrders) == TCMDateTimeOrderCount);

// The last item takes the symbol the user types beside the list.
constexpr OptionItem fieldDelimiters[] = {
    {"Tab", korimport::FieldTab},     {"Semicolon ( ; )", korimport::FieldSemicolon},
    {"Comma ( , )", korimport::FieldComma}, {"Space", korimport::FieldSpace},
    {"Pipe ( | )", korimport::FieldPipe}, {"Other symbol", korimport::FieldOther},
};

constexpr OptionItem importModes[] = {
    {"Append: add records to the destination table", korimport::ModeAppend},
    {"Update: update records in the destination with matching records from source", korimport::ModeUpdate},
    {"Append/Update: if a record exists in the destination, update it; otherwise, add it",
     korimport::ModeAppendUpdate},
    {"Append without update: if a record exists in the destination, skip it; otherwise, add it",
     korimport::ModeAppendNoUpdate},
    {"Delete: delete records in the destination that match records in the source", korimport::ModeDelete},
    {"Copy: delete all records in the destination, repopulate from the source", korimport::ModeCopy},
};

constexpr OptionItem recordDelimiters[] = {
    {"CRLF", korimport::RecordCRLF}, {"CR", korimport::RecordCR}, {"LF", korimport::RecordLF}};

// ODBC is no file and has no filter.
// The first line is untagged (-1) and serves every type: the wizard offers
// it after a type's own line. 0 cannot mark it, being dBase's own tag.
constexpr OptionItem typeFilters[] = {
    {"All files (*.*)|*.*", -1},
    {"dBase files (*.dbf)|*.dbf", ImportTypeDBase},
    {"Text files (*.txt;*.tsv;*.tab)|*.txt;*.tsv;*.tab", ImportTypeText},
    {"CSV files (*.csv)|*.csv", ImportTypeCSV},
    {"Excel files (*.xls;*.xlsx)|*.xls;*.xlsx", ImportTypeExcel},
    {"XML files (*.xml)|*.xml", ImportTypeXML},
    {"JSON files (*.json)|*.json", ImportTypeJSON},
    {"MS Access databases (*.mdb;*.accdb)|*.mdb;*.accdb", ImportTypeMSAccessDatabase},
    {"Paradox files (*.db)|*.db", ImportTypeParadox},
    {"Parquet files (*.parquet)|*.parquet", ImportTypeParquet},
};

// TCMMiscInfo 628 to 637, in order, and the system each serves.
constexpr std::pair<std::uint32_t, TCCConnType> fieldTypeLists[] = {
    {628, ccUnknown}, {629, ccMARIADB}, {630, ccMONGODB},   {631, ccMSSQL}, {632, ccMYSQL},
    {633, ccORA},     {634, ccPGSQL},   {635, ccSQLITE},    {636, ccSNOWFLAKE}, {637, ccDAMENG},
};

// Every system named in fieldTypeLists needs a row here, since fieldTypeList fetches it with at(),
// which throws when the key is absent. The order within a row matters as well: an item's value in
// the numbered lists is its position in the row.
const std::map<TCCConnType, std::vector<std::string>> &fieldTypeNames()
{
    static const std::map<TCCConnType, std::vector<std::string>> names = {
        // The charts workspace keeps imported data in SQLite.
        {ccUnknown, {"INTEGER", "REAL", "TEXT", "DATE", "DATETIME", "TIME", "BLOB"}},
        {ccSQLITE, {"INTEGER", "REAL", "NUMERIC", "TEXT", "DATE", "DATETIME", "TIME", "BLOB", "BOOLEAN", "VARCHAR"}},
        {ccMYSQL, {"int", "bigint", "smallint", "tinyint", "decimal", "double", "float", "varchar", "char", "text",
                   "longtext", "date", "datetime", "timestamp", "time", "year", "blob", "longblob", "json", "bit"}},
        {ccMARIADB, {"int", "bigint", "smallint", "tinyint", "decimal", "double", "float", "varchar", "char", "text",
                     "longtext", "date", "datetime", "timestamp", "time", "year", "blob", "longblob", "json", "bit"}},
        {ccPGSQL, {"int4", "int8", "int2", "numeric", "float8", "float4", "varchar", "bpchar", "text", "date",
                   "timestamp", "timestamptz", "time", "bool", "bytea", "json", "jsonb", "uuid"}},
        {ccORA, {"NUMBER", "FLOAT", "BINARY_DOUBLE", "VARCHAR2", "NVARCHAR2", "CHAR", "CLOB", "NCLOB", "DATE",
                 "TIMESTAMP", "BLOB", "RAW"}},
        {ccMSSQL, {"int", "bigint", "smallint", "tinyint", "decimal", "float", "real", "varchar", "nvarchar", "char",
                   "nchar", "text", "ntext", "date", "datetime", "datetime2", "time", "bit", "varbinary",
                   "uniqueidentifier"}},
        {ccMONGODB, {"String", "Int32", "Int64", "Double", "Decimal128", "Boolean", "Date", "ObjectId", "Binary"}},
        {ccSNOWFLAKE, {"NUMBER", "FLOAT", "VARCHAR", "CHAR", "TEXT", "BOOLEAN", "DATE", "TIMESTAMP_NTZ",
                       "TIMESTAMP_TZ", "TIME", "BINARY", "VARIANT"}},
        {ccDAMENG, {"INT", "BIGINT", "SMALLINT", "DECIMAL", "DOUBLE", "VARCHAR", "CHAR", "TEXT", "CLOB", "DATE",
                    "TIMESTAMP", "TIME", "BLOB", "BIT"}},
    };
    return names;
}

// Lists whose texts are made once, at first ask, and kept for the process.
struct MadeList {
    std::vector<std::string> texts;
    // Each item points at the characters of a string in texts, so texts must not grow or change
    // once the items are made, and the items of a copy would still point into the original. Moving
    // is fine: a moved vector hands over its storage with the strings in place.
    std::vector<OptionItem> items;
};

const MadeList &encodingList()
{
    static const MadeList list = [] {
        MadeList made;
        for (const CodePageItem &item : readableCodePages())
            made.texts.push_back(item.name);
        // A second pass, because texts may move its strings while it grows, and a short string can
        // hold its characters inside itself, so a pointer taken during the first pass could be
        // left behind. Position i in texts matches position i in readableCodePages(), which pairs
        // each name with its code page.
        for (std::size_t i = 0; i < made.texts.size(); ++i)
            made.items.push_back({made.texts[i].c_str(), std::intptr_t(readableCodePages()[i].codePage)});
        return made;
    }();
    return list;
}

const MadeList &fieldTypeList(std::uint32_t miscEnum)
{
    static const std::map<std::uint32_t, MadeList> lists = [] {
        std::map<std::uint32_t, MadeList> made;
        for (const auto &[list, connType] : fieldTypeLists) {
            // Fills the map's own element, which stays where it is when further lists are added,
            // so the pointers taken below remain good.
            MadeList &one = made[list];
            one.texts = fieldTypeNames().at(connType);
            // The value is the position in the row: in list 632 (MySQL), int gets 0, bigint 1 and
            // smallint 2.
            for (std::size_t i = 0; i < one.texts.size(); ++i)
                one.items.push_back({one.texts[i].c_str(), std::intptr_t(i)});
        }
        return made;
    }();
    // Throws std::out_of_range for a number that fieldTypeLists lacks; importOptionList checks the
    // range before it calls.
    return lists.at(miscEnum);
}

} // namespace

// ccUnknown does have a row, the one for the charts workspace, but is turned away here and gets
// the MySQL types, as does a system the table lacks. The charts row is reached through list 628
// instead.
const std::vector<std::string> &fieldTypesOf(std::uint32_t connType)
{
    const auto &names = fieldTypeNames();
    const auto found = names.find(TCCConnType(connType));
    return found != names.end() && connType != ccUnknown ? found->second : names.at(ccMYSQL);
}

std::optional<std::span<const OptionItem>> importOptionList(std::uint32_t miscEnum)
{
    switch (miscEnum) {
    case MiscImportBinaryDataEncoding: return std::span<const OptionItem>(binaryEncodings);
    case MiscImportDateOrder: return std::span<const OptionItem>(dateOrders);
    case MiscImportDateTimeOrder: return std::span<const OptionItem>(dateTimeOrders);
    case MiscImportEncoding: return std::span<const OptionItem>(encodingList().items);
    case MiscImportFieldDelimiter: return std::span<const OptionItem>(fieldDelimiters);
    case MiscImportMode: return std::span<const OptionItem>(importModes);
    case MiscImportRecordDelimiter: return std::span<const OptionItem>(recordDelimiters);
    case MiscImportTypeFilter: return std::span<const OptionItem>(typeFilters);
    default:
        // Testing a range relies on each number from 628 to 637 standing in fieldTypeLists.
        // Widening the range without adding a row there would make fieldTypeList throw.
        if (miscEnum >= MiscImportFieldType_CHARTS && miscEnum <= MiscImportFieldType_DAMENG)
            return std::span<const OptionItem>(fieldTypeList(miscEnum).items);
        return std::nullopt;
    }
}

// Finds the line tagged with the type and cuts the extension out of its pattern. For
// ImportTypeText the part after the bar is *.txt;*.tsv;*.tab, cut at the first semicolon to *.txt,
// and what follows the last dot gives txt. The filter is that whole line, a bar, and the first
// line of the table, which therefore has to remain the one for every file.
TypeFileKind fileKindOf(std::int32_t importType)
{
    for (const OptionItem &item : typeFilters) {
        if (item.value != importType)
            continue;
        const std::string line = item.text;
        const std::size_t bar = line.find('|');
        std::string pattern = bar == std::string::npos ? std::string() : line.substr(bar + 1);
        // Without a semicolon find returns npos and substr keeps the whole pattern, as with *.csv.
        pattern = pattern.substr(0, pattern.find(';'));
        const std::size_t dot = pattern.rfind('.');
        return {dot == std::string::npos ? std::string() : pattern.substr(dot + 1),
                line + "|" + typeFilters[0].text};
    }
    return {};
}

} // namespace korlib::importer
