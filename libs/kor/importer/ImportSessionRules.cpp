// The support flags of the wizard's form record and the validation of the
// import settings, table mappings and field mappings.
#include "ImportSession.h"

#include "ImportOptionLists.h"
#include "ImportSessionState.h"
#include "RowWriter.h"
#include "SourceText.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace korlib::importer {

using namespace libkorInterface;
using namespace korimport;

namespace {

// Text and CSV sources share the encoding, record delimiter and delimiter settings, so both count
// as text here. Fixed-width support is tested against ImportTypeText alone instead.
bool isText(std::int32_t type) { return type == ImportTypeText || type == ImportTypeCSV; }

// Folds case one byte at a time, for comparing field names and type names. Characters of several
// UTF-8 bytes are not folded as characters. The lambda takes unsigned char because std::tolower is
// undefined for the negative values a plain char can hold.
std::string lowerText(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A copy of the field mapping settings that validation needs, readable after the store's lock is
// released. It is filled by position in selectedTables, so swapping the two bools here would
// silently exchange selection and key.
struct MappedField {
    std::string target, type;
    bool selected = false, key = false;
};
// One selected table mapping. The pointer is only a handle for later calls and keeps nothing
// alive. validateFieldMapping unpacks this struct by position, so its member order matters.
struct MappedTable {
    void *mapping = nullptr;
    std::string name;
    std::vector<MappedField> fields;
};

// The selected table mappings of the import with every field of each;
// nullopt when the import is gone.
std::optional<std::vector<MappedTable>> selectedTables(void *importHandle)
{
    // The lock covers only the copying. Callers get plain values and can then report errors or
    // look at the target without holding it.
    auto locker = reading();
    KorObject *import = objectAt(importHandle);
    if (!import)
        return std::nullopt;
    std::vector<MappedTable> tables;
    for (const auto &mapping : *listOf(*import, ImportProp::TableMappings)) {
        // An unselected mapping is left out entirely, so its missing keys or bad field names
        // cannot hold up the import.
        if (!valueOf<bool>(*mapping, TableMappingProp::IsSelected))
            continue;
        // This reference is good only until the next emplace_back, which may move the vector's
        // elements; it is used within this pass alone.
        MappedTable &table = tables.emplace_back();
        table.mapping = mapping.get();
        table.name = textOf(*mapping, TableMappingProp::TargetTableName);
        for (const auto &field : *listOf(*mapping, TableMappingProp::FieldMappings))
            table.fields.push_back({textOf(*field, FieldMappingProp::TargetFieldName),
                                    textOf(*field, FieldMappingProp::FieldType),
                                    valueOf<bool>(*field, FieldMappingProp::IsSelected),
                                    valueOf<bool>(*field, FieldMappingProp::IsKey)});
    }
    return tables;
}

} // namespace

// Works from one snapshot of the settings and derives each flag from the import type, the
// separation and the kind of target. For example, ImportTypeText with fixed width turns content
// breaking on and the field delimiter and text qualifier off, while the record delimiter stays on.
void ImportSession::verifySupport()
{
    const Settings s = settings();
    const std::int32_t type = s.importType;
    const bool text = isText(type);
    const bool fixed = text && s.separation == SeparationFixedWidth;
    const bool container = type == ImportTypeExcel || type == ImportTypeMSAccessDatabase || type == ImportTypeODBC;
    const bool tagged = type == ImportTypeXML || type == ImportTypeJSON;
    // The date, time, decimal symbol and binary encoding settings are offered for text, tagged
    // files and workbooks, but not for dBase, Access or ODBC sources.
    const bool formats = text || tagged || type == ImportTypeExcel;
    // Asked before the writing lock below is taken, because keyedModesOffered takes a reading lock
    // of its own.
    const bool keyed = keyedModesOffered();
    // Only the modes built here are offered: appending, copying (emptying
    // the table first), and, where tables exist to be found, updating,
    // appending or updating, and deleting by key fields.
    const std::pair<std::int32_t, bool> flags[] = {
        {FormProp::IsSupportImportType, true},
        {FormProp::IsSupportImportFrom, true},
        {FormProp::IsSupportEncoding, text || tagged || type == ImportTypeDBase},
        {FormProp::IsSupportTableSelection, container},
        {FormProp::IsSupportTableQuery, type == ImportTypeODBC},
        {FormProp::IsSupportDatabaseSecurity, type == ImportTypeMSAccessDatabase},
        {FormProp::IsSupportDelimited, text},
        {FormProp::IsSupportRecordDelimiter, text},
        {FormProp::IsSupportFieldDelimiter, text && !fixed},
        {FormProp::IsSupportFieldDelimiterSymbol, text && !fixed},
        {FormProp::IsSupportTextQualifier, text && !fixed},
        {FormProp::IsSupportFixedWidth, type == ImportTypeText},
        {FormProp::IsSupportContentBreaking, fixed},
        {FormProp::IsSupportTagIdentifier, tagged},
        {FormProp::IsSupportIncludeTagAttributesAsTableField, type == ImportTypeXML},
        {FormProp::IsSupportFieldNameRow, text || type == ImportTypeExcel},
        {FormProp::IsSupportFirstDataRow, text || type == ImportTypeExcel},
        {FormProp::IsSupportLastDataRow, text || type == ImportTypeExcel},
        {FormProp::IsSupportDateOrder, formats},
        {FormProp::IsSupportDateDelimiter, formats},
        {FormProp::IsSupportYearDelimiter, formats},
        {FormProp::IsSupportTimeDelimiter, formats},
        {FormProp::IsSupportDecimalSymbol, formats},
        {FormProp::IsSupportDateTimeOrder, formats},
        {FormProp::IsSupportBinaryDataEncoding, formats},
        {FormProp::IsSupportTableMapping, true},
        {FormProp::IsSupportFieldMapping, true},
        {FormProp::IsSupportConditionalQuery, type == ImportTypeODBC},
        {FormProp::IsSupportImportModeAppend, true},
        {FormProp::IsSupportImportModeUpdate, keyed},
        {FormProp::IsSupportImportModeAppendUpdate, keyed},
        {FormProp::IsSupportImportModeAppendNoUpdate, false},
        {FormProp::IsSupportImportModeDelete, keyed},
        {FormProp::IsSupportImportModeCopy, true},
        {FormProp::IsSupportRunMultipleQueriesInEachExecution, false},
        {FormProp::IsSupportUseEmptyStringAsNull, text},
        {FormProp::IsSupportIgnoreForeignKeyConstraint, false},
        {FormProp::IsSupportContinueOnError, true},
        {FormProp::IsSupportIncludeUniqueIndexAndForeignKey, false},
        {FormProp::IsSupportCreateAutoIncrementFields, false},
        {FormProp::IsSupportImportDeletedRecords, false},
        {FormProp::IsSupportFileLinking, false},
        {FormProp::IsSupportUpdateImportMode, true},
        {FormProp::IsSupportShowPreview, true},
        {FormProp::IsSupportSimpleProgressLog, false},
    };
    auto locker = writing();
    // Every listed flag is written, the false ones too, so nothing lingers from the previous
    // import type. A form property that is not in the list keeps its old value.
    for (const auto &[property, value] : flags)
        setValueOf<bool>(*m_form, property, value);
}

// Answers for a single source by its own file type where the setting concerns how that source is
// read, and otherwise falls back to the form's flag. A Parquet source thus gets no field delimiter
// even while the form's flag for it is on.
bool ImportSession::sourceSupports(void *source, std::int32_t formProperty)
{
    // Stays -1 when the source is not found. The default case below does not look at it.
    std::int32_t type = -1;
    {
        auto locker = reading();
        if (KorObject *object = objectAt(source))
            type = valueOf<std::int32_t>(*object, SourceProp::FileType);
    }
    switch (formProperty) {
    case FormProp::IsSupportTableQuery:
    case FormProp::IsSupportConditionalQuery:
    case FormProp::IsSupportTableSelection:
        return type == ImportTypeODBC || type == ImportTypeMSAccessDatabase;
    // The settings of how a source's file is read go by the source's own
    // type: a typed file (Parquet, dBase, a workbook) or a database has no
    // line ends or delimiters to choose.
    case FormProp::IsSupportEncoding:
        return isText(type) || type == ImportTypeXML || type == ImportTypeJSON;
    case FormProp::IsSupportDelimited:
    case FormProp::IsSupportRecordDelimiter:
    case FormProp::IsSupportFieldDelimiter:
    case FormProp::IsSupportFieldDelimiterSymbol:
    case FormProp::IsSupportTextQualifier:
        return isText(type);
    case FormProp::IsSupportFixedWidth:
        return type == ImportTypeText;
    case FormProp::IsSupportTagIdentifier:
        return type == ImportTypeXML || type == ImportTypeJSON;
    default: {
        auto locker = reading();
        // This is the flag as verifySupport last wrote it, so verifySupport must have run since
        // the settings changed.
        return valueOf<bool>(*m_form, formProperty);
    }
    }
}

// Checks the one setting named by importProperty, reporting the first problem found. Settings and
// sources are copied first, so files are opened without the store's lock. Properties with no case
// here pass.
bool ImportSession::validateImport(std::int32_t importProperty)
{
    const Settings s = settings();
    std::vector<std::string> paths;
    std::vector<std::int32_t> types;
    {
        auto locker = reading();
        KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
        if (!import)
            return false;
        for (const auto &source : *listOf(*import, ImportProp::ImportSources)) {
            // paths and types must grow together, since the checks below use one index for both.
            paths.push_back(readPathOf(*source));
            types.push_back(valueOf<std::int32_t>(*source, SourceProp::FileType));
        }
    }
    // Reports and answers false in one expression, so a check can end in a single return or sit in
    // one arm of a conditional.
    const auto fail = [this](const std::string &message) {
        reportError(message);
        return false;
    };
    switch (importProperty) {
    case ImportProp::SourceFiles:
    case ImportProp::ImportSources: {
        if (paths.empty())
            return fail("Add at least one source to import.");
        for (std::size_t i = 0; i < paths.size(); ++i) {
            // An ODBC source is a connection string, so there is no file to test for reading.
            if (types[i] == ImportTypeODBC)
                continue;
            std::string error;
            if (!sourceFileReadable(paths[i], error))
                return fail(error);
        }
        return true;
    }
    case ImportProp::Encoding:
        return canReadCodePage(s.codePage) ? true : fail("The encoding " + std::to_string(s.codePage) + " cannot be read.");
    case ImportProp::FieldDelimiterSymbol:
    case ImportProp::FieldDelimiter:
        // A delimiter of 0 means none is chosen, which matters only for delimited text.
        if (isText(s.importType) && s.separation == SeparationDelimited && s.fieldDelimiter == 0)
            return fail("Choose the field delimiter.");
        // The test for 0 keeps an unset delimiter and an unset qualifier from counting as a clash.
        if (s.fieldDelimiter != 0 && s.fieldDelimiter == s.qualifier)
            return fail("The field delimiter and the text qualifier must differ.");
        return true;
    case ImportProp::BreakLines:
        if (s.separation == SeparationFixedWidth && s.breaks.empty())
            return fail("Set at least one field break.");
        return true;
    case ImportProp::FieldNameRow:
    case ImportProp::FirstDataRow:
    case ImportProp::LastDataRow:
        // Rows count from 1. A field name row or last data row of 0 is unset and skips its check.
        // With names in row 1, a first data row of 1 fails and 2 passes; first and last data row
        // both 5 is a valid one-row import.
        if (s.firstDataRow == 0)
            return fail("The first data row must be 1 or more.");
        if (s.fieldNameRow && s.firstDataRow <= s.fieldNameRow)
            return fail("The first data row must come after the field name row.");
        if (s.lastDataRow && s.lastDataRow < s.firstDataRow)
            return fail("The last data row must not come before the first data row.");
        return true;
    case ImportProp::ImportMode:
        // Append and Copy pass for any target; a keyed mode also needs a target that offers it.
        // Update on a workspace's file is therefore refused, with the message that lists only
        // Append and Copy.
        if (s.mode != ModeAppend && s.mode != ModeCopy && !(keyedMode(s.mode) && keyedModesOffered()))
            return fail("This import mode is not available here; choose " +
                        std::string(keyedModesOffered() ? "Append, Update, Append/Update, Delete or Copy."
                                                        : "Append or Copy."));
        // An offered mode can still fail here, when a selected table lacks usable key fields.
        // Append and Copy pass straight through.
        return validateKeys(s.mode);
    case ImportProp::JsonTagIdentifierObj:
    case ImportProp::XMLTagIdentifier:
        // The tag must mark records in every source it applies to.
        for (std::size_t i = 0; i < paths.size(); ++i) {
            // The tag setting belongs to the import's type, so in a JSON import an XML source is
            // skipped, and the reverse.
            if (types[i] != s.importType || (types[i] != ImportTypeJSON && types[i] != ImportTypeXML))
                continue;
            std::string error;
            // The table is opened only to learn whether the tag works; the result is dropped and
            // the error text is passed on.
            if (!openRecordTable(paths[i], types[i], {}, s.recordSettings(), error))
                return fail(error);
        }
        return true;
    case ImportProp::DecimalSymbol:
        // With a comma for both, 3,14 would split into two fields. Fixed-width text is cut by
        // position, so the clash does not matter there.
        return s.decimalSymbol == s.fieldDelimiter && s.separation == SeparationDelimited
                   ? fail("The decimal symbol and the field delimiter must differ.")
                   : true;
    default:
        return true;
    }
}

bool ImportSession::keyedModesOffered() const
{
    // The import of a workspace's file goes into a database made for it, so
    // it has no rows to find.
    void *holder = targetHolder();
    auto locker = reading();
    const KorObject *object = objectAt(holder);
    // A target that is not found counts as offering keyed modes; only a ChartsFileServer holder
    // rules them out.
    return !object || object->type() != ChartsFileServer;
}

// Passes each selected table's fields to keyedModeProblem, together with the columns the target
// table already has. An empty answer means the table is fine; the first problem is reported and
// ends the check.
bool ImportSession::validateKeys(std::int32_t mode)
{
    if (!keyedMode(mode))
        return true;
    const std::optional<std::vector<MappedTable>> tables = selectedTables(importObject());
    if (!tables)
        return false;
    for (const MappedTable &table : *tables) {
        std::vector<KeyedField> fields;
        // Only selected fields are passed on, so a key mark on an unselected field does not count.
        for (const MappedField &field : table.fields)
            if (field.selected)
                fields.push_back({field.target, field.key});
        const std::string problem =
            keyedModeProblem(mode, table.name, fields, existingTargetColumns(table.mapping), targetConnType());
        if (!problem.empty()) {
            reportError(problem);
            return false;
        }
    }
    return true;
}

// Looks at the table mappings as a whole: the selection check needs at least one selected, the
// name check needs a name on each selected one.
bool ImportSession::validateTableMapping(std::int32_t property)
{
    std::vector<std::pair<std::string, bool>> targets; // name, selected
    {
        auto locker = reading();
        KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
        if (!import)
            return false;
        for (const auto &mapping : *listOf(*import, ImportProp::TableMappings))
            targets.emplace_back(textOf(*mapping, TableMappingProp::TargetTableName),
                                 valueOf<bool>(*mapping, TableMappingProp::IsSelected));
    }
    switch (property) {
    case TableMappingProp::IsSelected:
        // none_of is true for an empty list, so an import without table mappings fails here as
        // well.
        if (std::none_of(targets.begin(), targets.end(), [](const auto &t) { return t.second; })) {
            reportError("Choose at least one table to import.");
            return false;
        }
        return true;
    case TableMappingProp::TargetTableName:
        for (const auto &[name, selected] : targets) {
            // Finding no character other than space and tab covers both an empty name and a blank
            // one. Unselected tables may stay nameless.
            if (selected && name.find_first_not_of(" \t") == std::string::npos) {
                reportError("Give every selected table a target table name.");
                return false;
            }
        }
        return true;
    default:
        return true;
    }
}

// Checks one property across the selected fields of the selected tables and stops at the first
// problem. Other properties pass.
bool ImportSession::validateFieldMapping(std::int32_t property)
{
    const std::optional<std::vector<MappedTable>> tables = selectedTables(importObject());
    if (!tables)
        return false;
    // The names bind to MappedTable's members in declaration order, so table is the target table's
    // name here.
    for (const auto &[mapping, table, fields] : *tables) {
        // Started afresh for each table: two tables may both have a field id, but one table may
        // not have it twice.
        std::set<std::string> seen;
        bool any = false;
        for (const MappedField &field : fields) {
            if (!field.selected)
                continue;
            any = true;
            if (property == FieldMappingProp::TargetFieldName) {
                if (field.target.find_first_not_of(" \t") == std::string::npos) {
                    reportError("Every selected field of \"" + table + "\" needs a target field name.");
                    return false;
                }
                // insert gives false in second when the name is already there. Names are compared
                // in lower case, so ID after id is reported as a repeat, whatever the target's own
                // rules on case.
                if (!seen.insert(lowerText(field.target)).second) {
                    reportError("The target field \"" + field.target + "\" of \"" + table + "\" is named twice.");
                    return false;
                }
            }
            // An empty type is accepted here; only a type that is filled in must pass
            // plainTypeName.
            if (property == FieldMappingProp::FieldType && !field.type.empty() && !plainTypeName(field.type)) {
                reportError("\"" + field.type + "\" is not a field type.");
                return false;
            }
        }
        // A table that has no field mappings at all passes; the message is for one whose fields
        // are all unselected.
        if (property == FieldMappingProp::IsSelected && !any && !fields.empty()) {
            reportError("Choose at least one field of \"" + table + "\" to import.");
            return false;
        }
    }
    return true;
}

void ImportSession::propertyChanged(std::int32_t importProperty)
{
    // The separation decides which delimiter settings apply.
    if (importProperty == ImportProp::FieldSeparationType || importProperty == ImportProp::ImportType)
        verifySupport();
}

// Gives the length and scale to start from when a field type is chosen. VARCHAR, where the
// connection type lists it, gives 255 and 0, numeric gives 18 and 4, and a listed type without a
// case below gives 0 and 0.
bool ImportSession::fieldTypeDefaults(std::uint32_t connType, const std::string &fieldType, std::int32_t &length,
                                      std::int32_t &scale)
{
    const std::vector<std::string> &types = fieldTypesOf(connType);
    const std::string type = lowerText(fieldType);
    const bool known = std::any_of(types.begin(), types.end(), [&](const std::string &t) { return lowerText(t) == type; });
    // Returns before length and scale are touched, so the caller's values survive an unknown type.
    if (!known)
        return false;
    length = 0;
    scale = 0;
    if (type == "varchar" || type == "nvarchar" || type == "varchar2" || type == "nvarchar2")
        length = 255;
    else if (type == "char" || type == "nchar" || type == "bpchar")
        length = 1;
    else if (type == "decimal" || type == "numeric" || type == "number")
        length = 18, scale = 4;
    return true;
}

// Builds the sample from 31 December 2024, 13:45:30. Day 31 and hour 13 cannot be mistaken for a
// month, so the chosen order is plain to see.
std::string ImportSession::formattedDateTimeExample(std::int32_t dateTimeOrder, std::int32_t dateOrder,
                                                    const std::string &dateDelimiter, bool useYearDelimiter,
                                                    const std::string &yearDelimiter, const std::string &timeDelimiter)
{
    // dateOrder is an index into this array, so the entries must keep their places. A value
    // outside 0 to 5 falls back to YMD.
    static const char *orders[] = {"MDY", "DMY", "YMD", "YDM", "DYM", "MYD"};
    const char *order = dateOrder >= 0 && dateOrder < 6 ? orders[dateOrder] : orders[2];
    std::string date;
    for (int i = 0; i < 3; ++i) {
        const char part = order[i];
        date += part == 'Y' ? "2024" : part == 'M' ? "12" : "31";
        // The delimiter goes after each part but the last, and the year delimiter only directly
        // after the year. With - and a year delimiter of /, YMD gives 2024/12-31, while DMY gives
        // 31-12-2024 because nothing follows the year.
        if (i < 2)
            date += part == 'Y' && useYearDelimiter ? yearDelimiter : dateDelimiter;
    }
    const std::string time = "13" + timeDelimiter + "45" + timeDelimiter + "30";
    // The time zone is a fixed +00:00 for show. An order without a case of its own gives the date
    // and then the time.
    switch (dateTimeOrder) {
    case DateTimeOrderTimeDate: return time + " " + date;
    case DateTimeOrderDateTimeTimezone: return date + " " + time + " +00:00";
    case DateTimeOrderTimeDateTimezone: return time + " " + date + " +00:00";
    case DateTimeOrderTimeTimezoneDate: return time + " +00:00 " + date;
    default: return date + " " + time;
    }
}

} // namespace korlib::importer
