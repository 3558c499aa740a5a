#include "ImportModel.h"

#include "KorInterface.h"
#include "forms/FormTypes.h"
#include "store/ObjectKinds.h"

namespace korlib::importer {

using namespace korimport;
using K = PropertyKind;

std::string textOf(const KorObject &object, std::int32_t property)
{
    return valueOf<StoredText>(object, property).bytes;
}

void setText(KorObject &object, std::int32_t property, const std::string &value)
{
    setValueOf(object, property, StoredText{value, false});
}

void *handleOf(const KorObject &object, std::int32_t property)
{
    void *handle = valueOf<HandleRef>(object, property).handle;
    // A handle is read back only while its object lives.
    return handle && ObjectStore::instance().findLocked(handle) ? handle : nullptr;
}

void setHandle(KorObject &object, std::int32_t property, void *handle)
{
    setValueOf(object, property, HandleRef{handle});
}

std::vector<std::string> textsOf(const KorObject &object, std::int32_t property)
{
    std::vector<std::string> texts;
    for (const StoredText &text : valueOf<std::vector<StoredText>>(object, property))
        texts.push_back(text.bytes);
    return texts;
}

void setTexts(KorObject &object, std::int32_t property, const std::vector<std::string> &values)
{
    std::vector<StoredText> texts;
    for (const std::string &value : values)
        texts.push_back({value, false});
    setValueOf(object, property, std::move(texts));
}

ObjectElements *listOf(KorObject &object, std::int32_t property)
{
    StoredValue *value = object.properties().change(property);
    return value ? std::get_if<ObjectElements>(value) : nullptr;
}

namespace {

std::vector<PropertyDefinition> numbered(std::initializer_list<std::pair<std::int32_t, K>> rows)
{
    std::vector<PropertyDefinition> definitions;
    for (const auto &[number, kind] : rows)
        definitions.push_back({number, kind});
    return definitions;
}

std::vector<PropertyDefinition> importProperties()
{
    using namespace ImportProp;
    std::vector<PropertyDefinition> definitions;
    const auto add = [&](std::int32_t from, std::int32_t to, K kind) {
        for (std::int32_t number = from; number <= to; ++number)
            definitions.push_back({number, kind});
    };
    add(CloudInstanceName, SchemaName, K::Text);
    add(Profile, Profile, K::Handle);
    add(ImportType, ImportType, K::Int32);
    add(SourceFiles, SourceFileBookmarks, K::TextList);
    add(ImportSources, ImportSources, K::ObjectList);
    add(CurrentSource, CurrentCustomFormatField, K::Handle);
    add(Encoding, Encoding, K::UInt32);
    add(AccessSystemDBFile, AccessLogonPassword, K::Text);
    add(TableMappings, TableMappings, K::ObjectList);
    add(FieldSeparationType, FieldDelimiter, K::Int32);
    add(FieldDelimiterSymbol, TextQualifier, K::Text);
    add(BreakLines, BreakLines, K::Int32List);
    add(SampleTextData, SampleTextData, K::TextList);
    add(PossibleJsonTags, PossibleJsonTags, K::ObjectList);
    add(JsonTagIdentifierObj, JsonTagIdentifierObj, K::Handle);
    add(PossibleXMLTags, PossibleXMLTags, K::TextList);
    add(XMLTagIdentifier, XMLTagIdentifier, K::Text);
    add(IncludeTagAttributesAsTableField, IncludeTagAttributesAsTableField, K::Bool);
    add(FieldNameRow, LastDataRow, K::UInt32);
    add(DateOrder, DateOrder, K::Int32);
    add(DateDelimiter, YearDelimiter, K::Text);
    add(UseYearDelimiter, UseYearDelimiter, K::Bool);
    add(TimeDelimiter, DecimalSymbol, K::Text);
    add(DateTimeOrder, BinaryDataEncoding, K::Int32);
    add(ThousandSeparator, ThousandSeparator, K::Text);
    add(FourDigitYears, FourDigitYears, K::Bool);
    add(ImportProp::ImportMode, ImportProp::ImportMode, K::Int32);
    add(RunMultipleQueriesInEachExecution, UseMultipleQueriesEachExecutionMaxStatementSize, K::Bool);
    add(MultipleQueriesEachExecutionMaxStatementSize, MultipleQueriesEachExecutionMaxStatementSize, K::UInt64);
    add(UseEmptyStringAsNull, ImportDeletedRecords, K::Bool);
    add(MaxQueryCount, MaxQueryCount, K::UInt32);
    add(IsDetectDataTypes, IsDetectDataTypes, K::Bool);
    add(BatchReadBufferSize, BatchReadBufferSize, K::UInt32);
    add(WriteLogToFile, IsChartsWorkspaceImportFile, K::Bool);
    add(Extension, Filter, K::Text);
    add(FieldMappings, FieldMappings, K::Int32);
    add(ConditionalQuery, ConditionalQuery, K::Text);
    return definitions;
}

// What a new import starts with: UTF-8 text of comma-separated records with
// a header line, dates written year first.
void completeImport(KorObject &import)
{
    using namespace ImportProp;
    auto locker = writing();
    setValueOf<std::int32_t>(import, ImportType, libkorInterface::ImportTypeCSV);
    setValueOf<std::uint32_t>(import, Encoding, 65001);
    setValueOf<std::int32_t>(import, FieldSeparationType, SeparationDelimited);
    setValueOf<std::int32_t>(import, RecordDelimiter, RecordCRLF);
    setValueOf<std::int32_t>(import, FieldDelimiter, FieldComma);
    setText(import, FieldDelimiterSymbol, ",");
    setText(import, TextQualifier, "\"");
    setValueOf<std::uint32_t>(import, FieldNameRow, 1);
    setValueOf<std::uint32_t>(import, FirstDataRow, 2);
    setValueOf<std::int32_t>(import, DateOrder, libkorInterface::DateOrderYMD);
    setText(import, DateDelimiter, "-");
    setText(import, TimeDelimiter, ":");
    setText(import, DecimalSymbol, ".");
    setValueOf<bool>(import, FourDigitYears, true);
    setValueOf<std::int32_t>(import, ImportProp::ImportMode, ModeAppend);
    setValueOf<std::uint32_t>(import, MaxQueryCount, 1000);
    setValueOf<bool>(import, IsDetectDataTypes, true);
    setValueOf<std::uint32_t>(import, BatchReadBufferSize, 1000);
    setValueOf<bool>(import, WriteLogToFile, true);
}

void completeForm(KorObject &form)
{
    std::shared_ptr<KorObject> import = ObjectStore::create(libkorInterface::Import, &form);
    std::shared_ptr<KorObject> progress = ObjectStore::create(libkorInterface::ImportProgressInfo, &form);
    auto locker = writing();
    setHandle(form, FormProp::Import, import.get());
    setHandle(form, FormProp::ProgressInfo, progress.get());
    if (ObjectElements *owned = listOf(form, FormOwnedObjects)) {
        owned->push_back(std::move(import));
        owned->push_back(std::move(progress));
    }
}

void completeSource(KorObject &source)
{
    std::shared_ptr<KorObject> formatting = ObjectStore::create(libkorInterface::ImportSourceDataFormatting, &source);
    auto locker = writing();
    if (ObjectElements *owned = listOf(source, SourceProp::Formattings))
        owned->push_back(std::move(formatting));
}

} // namespace

void describeImportKinds()
{
    using namespace libkorInterface;
    std::vector<PropertyDefinition> form = forms::formObjectProperties();
    for (std::int32_t number = FormProp::Import; number <= FormProp::CustomFieldFormatPropertyScrollBox; ++number)
        form.push_back({number, K::Handle});
    for (std::int32_t number = FormProp::IsSupportImportType; number <= FormProp::IsSupportSimpleProgressLog; ++number)
        form.push_back({number, K::Bool});
    form.push_back({FormOwnedObjects, K::ObjectList});
    kinds::define(ImportWizardForm, ObjectKind{std::move(form), {}, completeForm});
    kinds::define(Import, ObjectKind{importProperties(), {}, completeImport});

    using namespace SourceProp;
    kinds::define(ImportSource, ObjectKind{numbered({{Path, K::Text},
                                                    {Formattings, K::ObjectList},
                                                    {Tables, K::ObjectList},
                                                    {Queries, K::ObjectList},
                                                    {SourceProp::FilePreview, K::Text},
                                                    {FileType, K::Int32},
                                                    {ErrorText, K::Text},
                                                    {Credential, K::Text},
                                                    {LocalCopy, K::Text}}),
                                           {},
                                           completeSource});
    kinds::define(ImportSourceQuery, ObjectKind{numbered({{QueryProp::Name, K::Text}, {QueryProp::Query, K::Text}}), {}});
    kinds::define(ImportSourceTable, ObjectKind{numbered({{0, K::Text}}), {}});
    {
        using namespace SourceFormattingProp;
        kinds::define(ImportSourceDataFormatting,
                      ObjectKind{numbered({{Encoding, K::UInt32},
                                           {FieldSeparation, K::Int32},
                                           {RecordDelimiter, K::Int32},
                                           {BreakLines, K::Int32List},
                                           {SampleTextData, K::TextList},
                                           {PossibleJsonTags, K::ObjectList},
                                           {JsonTagIdentifier, K::Handle},
                                           {PossibleXMLTags, K::TextList},
                                           {XMLTagIdentifier, K::Text},
                                           {IncludeTagAttributes, K::Bool},
                                           {DetectedFieldDelimiter, K::Text},
                                           {FieldDataFormatting, K::Handle}}),
                                 {}});
    }
    kinds::define(ImportJsonTagIdentifier, ObjectKind{numbered({{JsonTagProp::Tag, K::Text},
                                                                {JsonTagProp::Text, K::Text},
                                                                {JsonTagProp::Third, K::UInt32},
                                                                {JsonTagProp::Fourth, K::Int32}}),
                                                      {}});
    {
        using namespace ProgressProp;
        std::vector<PropertyDefinition> progress;
        for (std::int32_t number = ProgressProp::Tables; number <= WorkDone; ++number)
            progress.push_back({number, K::UInt64});
        progress.push_back({Messages, K::TextList});
        progress.push_back({Succeeded, K::Bool});
        progress.push_back({Skipped, K::UInt64});
        kinds::define(ImportProgressInfo, ObjectKind{std::move(progress), {}});
    }
    {
        using namespace TableMappingProp;
        kinds::define(ImportTableMapping,
                      ObjectKind{numbered({{DisplayName, K::Text},
                                           {SourceFile, K::Text},
                                           {SourceCatalog, K::Text},
                                           {SourceSchema, K::Text},
                                           {SourceTableName, K::Text},
                                           {SourceTable, K::Handle},
                                           {TargetTableName, K::Text},
                                           {TargetTable, K::Handle},
                                           {IsUserDefinedQuery, K::Bool},
                                           {IsSelected, K::Bool},
                                           {IsNewTable, K::Bool},
                                           {ConditionalQuery, K::Text},
                                           {UserDefinedQuery, K::Text},
                                           {FieldMappings, K::ObjectList},
                                           {PreviewDataset, K::Handle},
                                           {TableMappingProp::FilePreview, K::Text},
                                           {TableMappingProp::ImportSource, K::Handle},
                                           {TableMappingProp::SourceFormatting, K::Handle},
                                           {TableMappingProp::GroupID, K::Int32},
                                           {TableMappingProp::DetectedDataType, K::Int32}}),
                                 {}});
    }
    {
        using namespace FieldMappingProp;
        kinds::define(ImportFieldMapping, ObjectKind{numbered({{SourceFieldName, K::Text},
                                                               {SourceField, K::Int32},
                                                               {TargetFieldName, K::Text},
                                                               {TargetField, K::Handle},
                                                               {IsSelected, K::Bool},
                                                               {IsKey, K::Bool},
                                                               {FieldType, K::Text},
                                                               {FieldLength, K::Int32},
                                                               {FieldScale, K::Int32},
                                                               {FieldIsNullable, K::Bool},
                                                               {FieldAutoIncrement, K::Bool},
                                                               {CustomFormatting, K::Handle},
                                                               {ImportDataType, K::Int32},
                                                               {FieldMappingOwnedFormatting, K::ObjectList}}),
                                                     {}});
    }
    {
        using namespace FieldFormattingProp;
        kinds::define(ImportFieldDataFormatting, ObjectKind{numbered({{DateOrder, K::Int32},
                                                                      {DateDelimiter, K::Text},
                                                                      {YearDelimiter, K::Text},
                                                                      {UseYearDelimiter, K::Bool},
                                                                      {TimeDelimiter, K::Text},
                                                                      {DecimalSymbol, K::Text},
                                                                      {DateTimeOrder, K::Int32},
                                                                      {BinaryDataEncoding, K::Int32}}),
                                                            {}});
    }
}

} // namespace korlib::importer
