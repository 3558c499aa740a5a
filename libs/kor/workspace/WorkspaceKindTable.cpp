/*
 * Describes, object type by object type, which numbered properties an object has, what kind of
 * value each holds, which text key it goes by and, for some lists, which type its elements have.
 * The constant property tables are tied to type numbers and optional kind names in kindTable,
 * which makeRows copies into one vector when kindRows is first called. The two lookups, by type
 * number and by kind name, hand out pointers into that vector, so it has to stay unchanged once
 * built. Both give nullptr for a kind they don't find, and the first row wins when a type or name
 * occurs twice.
 */
#include "WorkspaceKindTable.h"

#include "KorInterface.h"
#include "WorkspaceKinds.h"

#include <iterator>
#include <span>
#include <unordered_map>

namespace korlib::workspace {

using namespace libkorInterface;
using K = PropertyKind;

namespace {

// The rows that many kinds share.
constexpr PropertyRow extraRow{ExtraProperty, K::Text, nullptr};
// Shared by the five custom field kinds (concatenated, mapped, changedType, sorted, calculated).
// Since one number serves all five, it must not collide with a number that any of their own tables
// uses.
constexpr PropertyRow appendAfterRow{CustomProp::AppendAfter, K::Text, "after"};

// A handle and a held list stand side by side here, a pairing that recurs in the tables below
// (Join and HeldJoin, DataFormat and HeldDataFormat). Where such a pair has a text key, the held
// list carries it; no Handle row in these tables has one.
constexpr PropertyRow chartsWorkspaceFormProperties[] = {
    {FormProp::Charts, K::Handle},
    {FormProp::HeldCharts, K::ObjectList},
};

// The nullptr in the first four rows fills the key's place so that the element type can follow as
// the fourth member: these lists have a known element type but no key here. UnknownObjects gives
// neither.
constexpr PropertyRow chartsProperties[] = {
    {ChartsProp::DataSources, K::ObjectList, nullptr, ChartsDataSource},
    {ChartsProp::ChartList, K::ObjectList, nullptr, ChartsChart},
    {ChartsProp::Dashboards, K::ObjectList, nullptr, ChartsDashboard},
    {ChartsProp::Parameters, K::ObjectList, nullptr, ChartsParameter},
    {ChartsProp::UnknownObjects, K::ObjectList},
    {ChartsProp::Id, K::Text, "id"},
    {ChartsProp::ChartTheme, K::Text, "chartTheme"},
    {ChartsProp::FormatVersion, K::Int32},
    {ChartsProp::ParameterCollection, K::Handle},
    {ChartsProp::HeldParameterCollection, K::ObjectList},
    extraRow,
};

// Rows without a key sit next to related rows that have one: criteria and pendingCriteria are
// keyed, AppliedCriteria is not. The connection lists have no key here because
// WorkspaceFileShared.h holds theirs, such as "connections" and "linkedConnectionSettings"; only
// the linked names are keyed in this table. customFields names no element type, since custom
// fields come in several types, each with a kind name in kindTable.
constexpr PropertyRow chartsDataSourceProperties[] = {
    {DataSourceProp::Name, K::Text, "name"},
    {DataSourceProp::CreateTime, K::Int64, "created"},
    {DataSourceProp::ModifyTime, K::Int64, "modified"},
    {DataSourceProp::Filters, K::Handle},
    {DataSourceProp::Sorts, K::Handle},
    {DataSourceProp::Projections, K::Handle},
    {DataSourceProp::IsArchiveMode, K::Bool, "archiveMode"},
    {DataSourceProp::PreviewPage, K::Int64, "previewPage"},
    {DataSourceProp::PreviewLimit, K::Int64, "previewLimit"},
    {DataSourceProp::PreviewUseLimit, K::Bool, "previewUseLimit"},
    {DataSourceProp::FetchedRows, K::UInt64},
    {DataSourceProp::FetchedRowsInOperation, K::UInt64},
    {DataSourceProp::RefreshErrorMsg, K::Text, "lastError"},
    {DataSourceProp::RefreshErrorURL, K::Text},
    {DataSourceProp::UsingObjects, K::TextList},
    {DataSourceProp::UsedByObjects, K::TextList},
    {DataSourceProp::Remarks, K::Text, "remarks"},
    {DataSourceProp::PreviewInfo, K::Handle},
    {DataSourceProp::IsEditingEmbeddedForm, K::Bool},
    {DataSourceProp::PropertyControl, K::Interface},
    {DataSourceProp::SampleMode, K::Int32, "sampleMode"},
    {DataSourceProp::SampleUnit, K::Int32, "sampleUnit"},
    {DataSourceProp::SampleSize, K::Int64, "sampleSize"},
    {DataSourceProp::SampleRate, K::Double, "sampleRate"},
    {DataSourceProp::Id, K::Text, "id"},
    {DataSourceProp::LastUpdateTime, K::Int64, "lastUpdate"},
    // Connections are written by the file code itself.
    {DataSourceProp::WorkspaceServers, K::ObjectList},
    {DataSourceProp::LinkedServerNames, K::TextList, "linkedConnections"},
    {DataSourceProp::DanglingServers, K::ObjectList},
    {DataSourceProp::LinkedServerSettings, K::ObjectList},
    {DataSourceProp::Nodes, K::ObjectList, "nodes", ChartsDataSourceJoinTreeNode},
    {DataSourceProp::CustomFields, K::ObjectList, "customFields"},
    {DataSourceProp::HeldCriteria, K::ObjectList, "criteria"},
    {DataSourceProp::ObjectVersion, K::Int32, "formatVersion"},
    {DataSourceProp::TotalRows, K::Int64},
    {DataSourceProp::AppliedCriteria, K::ObjectList},
    {DataSourceProp::CriteriaPending, K::Bool},
    {DataSourceProp::PendingCriteria, K::ObjectList, "pendingCriteria"},
    extraRow,
};

// Nodes refer to each other by text: a node has its own "id" and its parent's id under "parent",
// and no list of children, so the data source's flat "nodes" list is enough to describe the tree.
// The keys don't follow the property names: DisplayName goes by "name", while ObjectName goes by
// "object".
constexpr PropertyRow chartsDataSourceJoinTreeNodeProperties[] = {
    {NodeProp::NodeType, K::Int32, "type"},
    {NodeProp::Join, K::Handle},
    {NodeProp::ServerConnType, K::Int32, "connType"},
    {NodeProp::CatalogName, K::Text, "catalog"},
    {NodeProp::SchemaName, K::Text, "schema"},
    {NodeProp::DisplayName, K::Text, "name"},
    {NodeProp::ObjectName, K::Text, "object"},
    {NodeProp::DatasetUUID, K::Text, "id"},
    {NodeProp::HeldJoin, K::ObjectList, "join", ChartsDataSourceJoin},
    {NodeProp::ParentUUID, K::Text, "parent"},
    {NodeProp::ServerName, K::Text, "connection"},
    {NodeProp::Sql, K::Text, "sql"},
    {NodeProp::Fields, K::ObjectList, "fields", ChartsChartField},
    {NodeProp::Setting, K::ObjectList, "dataStructure", ChartsDataStructureSetting},
    {NodeProp::RunOptions, K::Text, "runOptions"},
    extraRow,
};

// The two sides are given by display name, not by node id, so a join's text depends on the names
// the nodes show. The join type is a number, whereas the operator of each condition is text.
constexpr PropertyRow chartsDataSourceJoinProperties[] = {
    {JoinProp::LeftObjectDisplayName, K::Text, "left"},
    {JoinProp::RightObjectDisplayName, K::Text, "right"},
    {JoinProp::JoinType, K::Int32, "type"},
    {JoinProp::Conditions, K::ObjectList, "conditions", ChartsDataSourceJoinCondition},
    extraRow,
};

// Each side has three separate texts: table, field and custom condition. Left and right rows
// mirror each other, so a property added to one side usually needs its twin on the other.
constexpr PropertyRow chartsDataSourceJoinConditionProperties[] = {
    {JoinConditionProp::LeftTableName, K::Text, "leftTable"},
    {JoinConditionProp::LeftFieldName, K::Text, "leftField"},
    {JoinConditionProp::LeftCustomCondition, K::Text, "leftCustom"},
    {JoinConditionProp::CompareOperator, K::Text, "operator"},
    {JoinConditionProp::RightTableName, K::Text, "rightTable"},
    {JoinConditionProp::RightFieldName, K::Text, "rightField"},
    {JoinConditionProp::RightCustomCondition, K::Text, "rightCustom"},
    extraRow,
};

// Also the fields of a chart's wells: 5 aggregation, 11 value operation
// (charts/ChartModel.h); their range travels in Extra as "rangeInfo".
constexpr PropertyRow chartsChartFieldProperties[] = {
    {FieldProp::Name, K::Text, "name"},
    {FieldProp::DisplayName, K::Text, "displayName"},
    {FieldProp::TableName, K::Text},
    {FieldProp::FieldUUID, K::Text, "fieldId"},
    {5, K::Int32, "aggregate"},
    {FieldProp::FieldType, K::Int32, "type"},
    {FieldProp::DatasetType, K::Int32},
    {FieldProp::NumberTexts, K::Bool, "numberTexts"},
    {9, K::Bool},
    {FieldProp::RangeInfo, K::Handle},
    {11, K::Int32, "valueOperation"},
    {12, K::Bool},
    {13, K::Text},
    {FieldProp::HeldRangeInfo, K::ObjectList, nullptr, ChartsChartFieldRangeInfo},
    extraRow,
};

// The id and name of a custom field sit at different numbers in each kind: 3 and 4 here, 6 and 7
// for a mapped field, 1 and 2 for a sorted one. Code that has only the number must therefore know
// the object's type first; the keys "id" and "name" are the same for all five kinds. The preview
// and its error have no key.
constexpr PropertyRow chartsDataSourceCustomConcatFieldProperties[] = {
    {ConcatProp::Body, K::Text, "body"},
    {ConcatProp::SetNullIfAllEmpty, K::Bool, "nullIfAllEmpty"},
    {3, K::Text, "id"},
    {4, K::Text, "name"},
    {6, K::Bool},
    {7, K::Text},
    {ConcatProp::Preview, K::Text},
    {ConcatProp::ErrorForPreview, K::Text},
    appendAfterRow,
    extraRow,
};

// The default takes three rows: whether one is used, its text, and whether it is null. The
// separate null flag lets a null default be told from an empty text. Numbers 6 and 7 are id and
// name here, though in a concatenated field the same numbers are an unkeyed Bool and Text.
constexpr PropertyRow chartsDataSourceCustomMappedFieldProperties[] = {
    {MappedProp::SrcField, K::Text, "source"},
    {MappedProp::Rules, K::ObjectList, "rules", ChartsDataSourceCustomMappedFieldRule},
    {MappedProp::CaseSensitive, K::Bool, "caseSensitive"},
    {MappedProp::UseCustomDefault, K::Bool, "useDefault"},
    {MappedProp::CustomDefault, K::Text, "default"},
    {MappedProp::IsCustomDefaultNull, K::Bool, "defaultIsNull"},
    {6, K::Text, "id"},
    {7, K::Text, "name"},
    {9, K::Bool},
    {10, K::Text},
    appendAfterRow,
    extraRow,
};

// The source values are a list of texts, so one rule can hold several values, and the two include
// flags are kept apart so that each end can be inclusive or not on its own.
constexpr PropertyRow chartsDataSourceCustomMappedFieldRuleProperties[] = {
    {MappedRuleProp::Method, K::Int32, "method"},
    {MappedRuleProp::SourceValues, K::TextList, "values"},
    {MappedRuleProp::IncludeLower, K::Bool, "includeLower"},
    {MappedRuleProp::IncludeUpper, K::Bool, "includeUpper"},
    {MappedRuleProp::MappedValue, K::Text, "mapped"},
    extraRow,
};

// Two types are kept, that of the source field under "sourceType" and that of the result under
// "type". The format is keyed on the held list, not on the handle, and the previews have no key.
constexpr PropertyRow chartsDataSourceCustomChangeTypeFieldProperties[] = {
    {ChangeTypeProp::SrcField, K::Text, "source"},
    {ChangeTypeProp::SrcFieldType, K::Int32, "sourceType"},
    {ChangeTypeProp::DataFormat, K::Handle},
    {3, K::Text, "id"},
    {4, K::Text, "name"},
    {ChangeTypeProp::FieldType, K::Int32, "type"},
    {6, K::Bool},
    {7, K::Text},
    {ChangeTypeProp::Previews, K::TextList},
    {ChangeTypeProp::HeldDataFormat, K::ObjectList, "format", ChartsFieldDataFormat},
    appendAfterRow,
    extraRow,
};

// Elements of the "format" list of a changed-type field. The orders are numbers while the
// delimiters and symbols are texts, so a separator may be longer than one character or empty.
constexpr PropertyRow chartsFieldDataFormatProperties[] = {
    {FieldDataFormatProp::DateOrder, K::Int32, "dateOrder"},
    {FieldDataFormatProp::DateTimeOrder, K::Int32, "dateTimeOrder"},
    {FieldDataFormatProp::DateDelimiter, K::Text, "dateDelimiter"},
    {FieldDataFormatProp::TimeDelimiter, K::Text, "timeDelimiter"},
    {FieldDataFormatProp::DecimalSymbol, K::Text, "decimalSymbol"},
    {FieldDataFormatProp::ThousandSeparator, K::Text, "thousandSeparator"},
    extraRow,
};

// Both ways of sorting have their own key, "sortBy" for another field and "values" for a listed
// order, with "sortByField" as the switch between them. The two error texts have no key.
constexpr PropertyRow chartsDataSourceCustomSortedFieldProperties[] = {
    {SortedProp::SrcField, K::Text, "source"},
    {1, K::Text, "id"},
    {2, K::Text, "name"},
    {SortedProp::IsSortByField, K::Bool, "sortByField"},
    {SortedProp::SortByField, K::Text, "sortBy"},
    {SortedProp::SortedValues, K::TextList, "values"},
    {7, K::Bool},
    {8, K::Text},
    {SortedProp::SrcError, K::Text},
    {SortedProp::SortByError, K::Text},
    appendAfterRow,
    extraRow,
};

// The text of the calculation is keyed "formula", where a concatenated field uses "body" for its
// Body. The preview, its error and the list of available functions have no key.
constexpr PropertyRow chartsDataSourceCustomCalculatedFieldProperties[] = {
    {CalculatedProp::Body, K::Text, "formula"},
    {1, K::Text, "id"},
    {2, K::Text, "name"},
    {4, K::Bool},
    {5, K::Text},
    {CalculatedProp::Preview, K::Text},
    {CalculatedProp::ErrorForPreview, K::Text},
    {CalculatedProp::AvailableFunctions, K::ObjectList},
    appendAfterRow,
    extraRow,
};

// None of these rows has a key, and extraRow is left out too, so this kind has no Extra property
// in its table.
constexpr PropertyRow chartsDataSourceCustomCalculatedFieldFunctionProperties[] = {
    {FunctionProp::Name, K::Text},
    {FunctionProp::Placeholders, K::ObjectList},
    {FunctionProp::ParamString, K::Text},
    {FunctionProp::FullName, K::Text},
    {FunctionProp::Description, K::Text},
    {FunctionProp::Example, K::Text},
    {FunctionProp::FunctionType, K::Text},
    {FunctionProp::IsStarred, K::Bool},
};

// The data source appears twice: as a handle without a key and as an id text keyed "dataSource",
// so the link is described by id. "wells" and "setAside" share one element type, and a change to
// that type's table affects both lists.
constexpr PropertyRow chartsChartProperties[] = {
    {ChartProp::Name, K::Text, "name"},
    {ChartProp::DataSource, K::Handle},
    {ChartProp::ChartType, K::Int32, "chartType"},
    {ChartProp::CreateTime, K::Int64, "created"},
    {ChartProp::ModifyTime, K::Int64, "modified"},
    {ChartProp::HavingFilters, K::Handle},
    {ChartProp::Filters, K::Handle},
    {ChartProp::Sorts, K::Handle},
    {ChartProp::FieldMinValue, K::Text},
    {ChartProp::FieldMaxValue, K::Text},
    {ChartProp::Remarks, K::Text, "remarks"},
    {ChartProp::UsingObjects, K::TextList},
    {ChartProp::UsedByObjects, K::TextList},
    {ChartProp::PropertyControl, K::Interface},
    {ChartProp::DashboardForPresent, K::Handle},
    {ChartProp::Title, K::Text, "title"},
    {ChartProp::ValueLabels, K::Bool, "valueLabels"},
    {ChartProp::HideLegend, K::Bool, "hideLegend"},
    {ChartProp::HideGridLines, K::Bool, "hideGridLines"},
    {ChartProp::ShowXAxisTitle, K::Bool, "showXAxisTitle"},
    {ChartProp::XAxisTitle, K::Text, "xAxisTitle"},
    {ChartProp::ShowYAxisTitle, K::Bool, "showYAxisTitle"},
    {ChartProp::YAxisTitle, K::Text, "yAxisTitle"},
    {ChartProp::Id, K::Text, "id"},
    {ChartProp::DataSourceUUID, K::Text, "dataSource"},
    {ChartProp::Metrics, K::ObjectList, "wells", ChartsChartFieldsInfo},
    {ChartProp::ColorTemplate, K::UInt32, "colorTemplate"},
    {ChartProp::ColorValues, K::Int32List, "colors"},
    {ChartProp::HeldCriteria, K::ObjectList, "criteria"},
    {ChartProp::ObjectVersion, K::Int32, "formatVersion"},
    {ChartProp::SetAside, K::ObjectList, "setAside", ChartsChartFieldsInfo},
    extraRow,
};

// The fields inside use the same ChartsChartField table as the fields of a data source's nodes, so
// a row changed there for charts changes for data sources as well.
constexpr PropertyRow chartsChartFieldsInfoProperties[] = {
    {MetricProp::Name, K::Text, "name"},
    {MetricProp::Fields, K::ObjectList, "fields", ChartsChartField},
    {MetricProp::FromType, K::Int32, "fromType"},
    {MetricProp::FromWell, K::Int32, "fromWell"},
    extraRow,
};

// No row has a key: the range of a field travels in that field's Extra text instead, as the note
// on chartsChartFieldProperties says.
constexpr PropertyRow chartsChartFieldRangeInfoProperties[] = {
    {RangeInfoProp::IsCustom, K::Bool},
    {RangeInfoProp::BinSize, K::Text},
    {RangeInfoProp::StopValues, K::TextList},
};

// Objects of three Interface rows and the usage lists have no key; what is keyed is the name,
// times, remarks, id, pages and refresh interval. ChartsPresentationDashboard is a type of its own
// with a separate table, although it draws its number from the same DashboardProp set.
constexpr PropertyRow chartsDashboardProperties[] = {
    {DashboardProp::Name, K::Text, "name"},
    {DashboardProp::CreateTime, K::Int64, "created"},
    {DashboardProp::ModifyTime, K::Int64, "modified"},
    {DashboardProp::CurrentDiagram, K::Interface},
    {DashboardProp::DVDashboard, K::Interface},
    {DashboardProp::LastRefreshTime, K::Int64},
    {DashboardProp::PropertyControl, K::Interface}, // --- P5 ---
    {DashboardProp::Remarks, K::Text, "remarks"},
    {DashboardProp::UsingObjects, K::TextList},
    {DashboardProp::UsedByObjects, K::TextList},
    {DashboardProp::IntervalRefreshConfig, K::Handle},
    {DashboardProp::Id, K::Text, "id"},
    {DashboardProp::Pages, K::ObjectList, "pages", DashboardPageType},
    {DashboardProp::HeldIntervalRefreshConfig, K::ObjectList, "intervalRefresh", ChartsIntervalRefreshConfig},
    {DashboardProp::ObjectVersion, K::Int32, "formatVersion"},
    extraRow,
};

// What the presentation window reads of its presentation.
constexpr PropertyRow chartsPresentationDashboardProperties[] = {
    {DashboardProp::ShortCutVariant, K::VariantRef},
};

// The custom amount is an Int64 but its unit is an Int32; the kinds have to match how the values
// are stored on the object.
constexpr PropertyRow chartsIntervalRefreshConfigProperties[] = {
    {IntervalRefreshProp::IntervalType, K::Int32, "type"},
    {IntervalRefreshProp::CustomValue, K::Int64, "customValue"},
    {IntervalRefreshProp::CustomUnit, K::Int32, "customUnit"},
    extraRow,
};

// Middle level of the nesting: a dashboard's "pages" hold these, and their "objects" hold
// DashboardObjectType elements.
constexpr PropertyRow dashboardPageTypeProperties[] = {
    {PageProp::Name, K::Text, "name"},
    {PageProp::Id, K::Text, "id"},
    {PageProp::Objects, K::ObjectList, "objects", DashboardObjectType},
    extraRow,
};

// The chart shown is keyed by its id text under "chart", while the SourceChart handle has no key.
// Position, size and stacking order are all Int32, so fractions can't be held.
constexpr PropertyRow dashboardObjectTypeProperties[] = {
    {PageObjectProp::Kind, K::Text, "kind"},
    {PageObjectProp::Id, K::Text, "id"},
    {PageObjectProp::ChartUUID, K::Text, "chart"},
    {PageObjectProp::Left, K::Int32, "left"},
    {PageObjectProp::Top, K::Int32, "top"},
    {PageObjectProp::Width, K::Int32, "width"},
    {PageObjectProp::Height, K::Int32, "height"},
    {PageObjectProp::ZOrder, K::Int32, "z"},
    {PageObjectProp::SourceChart, K::Handle},
    extraRow,
};

// The current value and its display form are texts whatever the "dataType" number says, so a
// reader of the value has to take the two together.
constexpr PropertyRow chartsParameterProperties[] = {
    {ParameterProp::Name, K::Text, "name"},
    {ParameterProp::SupportLevels, K::Int32, "supportLevels"},
    {ParameterProp::DataType, K::Int32, "dataType"},
    {ParameterProp::CurrentValue, K::Text, "value"},
    {ParameterProp::DisplayCurrentValue, K::Text, "displayValue"},
    {ParameterProp::AllowedValueType, K::Int32, "allowedValueType"},
    {ParameterProp::Remarks, K::Text, "remarks"},
    {ParameterProp::Id, K::Text, "id"},
    {ParameterProp::ObjectVersion, K::Int32, "formatVersion"},
    extraRow,
};

// Three texts without keys: the object's name, its type's display name and its JSON, which is held
// as one text, not broken into properties.
constexpr PropertyRow chartsUnknownObjectProperties[] = {
    {UnknownProp::ObjectName, K::Text},
    {UnknownProp::ObjectTypeDisplayName, K::Text},
    {UnknownProp::Json, K::Text},
};

// Filters appear as a handle without a key and as the held list keyed "filters", which names no
// element type. "originalFields" and "removedFields" are lists of bare names, unlike "fields",
// whose elements are objects with their own table.
constexpr PropertyRow chartsDataStructureSettingProperties[] = {
    {SettingProp::Holder, K::Handle},
    {SettingProp::TableName, K::Text, "table"},
    {SettingProp::Filters, K::Handle},
    {SettingProp::Fields, K::ObjectList, "fields", ChartsDataStructureField},
    {SettingProp::PreviewDataset, K::Handle},
    {SettingProp::OriginalFieldNames, K::TextList, "originalFields"},
    {SettingProp::NodeUUID, K::Text},
    {SettingProp::Database, K::Text, "database"},
    {SettingProp::RemovedFields, K::TextList, "removedFields"},
    {SettingProp::Server, K::Handle},
    {SettingProp::ShownPreview, K::Handle},
    {SettingProp::HeldFilters, K::ObjectList, "filters"},
    extraRow,
};

// "originalValueType" and "valueType" are kept side by side, so a changed value type can be told
// from the one before it; "type" is a third, separate number. The action is keyed as a number, but
// its setting has no key.
constexpr PropertyRow chartsDataStructureFieldProperties[] = {
    {SettingFieldProp::FieldName, K::Text, "name"},
    {SettingFieldProp::Enabled, K::Bool, "enabled"},
    {SettingFieldProp::OriginalFieldValueType, K::Int32, "originalValueType"},
    {SettingFieldProp::FieldValueType, K::Int32, "valueType"},
    {SettingFieldProp::ActionSetting, K::Handle},
    {SettingFieldProp::Description, K::Text},
    {SettingFieldProp::ChartsFieldType, K::Int32, "type"},
    {SettingFieldProp::Action, K::Int32, "action"},
    {SettingFieldProp::HeldActionSetting, K::ObjectList},
    {SettingFieldProp::Added, K::Bool, "added"},
    extraRow,
};

constexpr PropertyRow chartsDataStructureFieldActionSettingProperties[] = {
    {SettingActionProp::ActionType, K::Int32},
};
// One entry per object type, in the order of kindRows() (the first row of a
// type counts).
struct KindEntry {
    // The number that kindRowOf looks up.
    std::uint32_t type;
    // Null for kinds that have no name; kindRowNamed skips those.
    const char *kindName;
    // A view, not a copy: it points at one of the constant arrays above, which live as long as the
    // program. This lets kindTable itself be constexpr.
    std::span<const PropertyRow> properties;
};

// The compiler can't check that a type stands next to its own property array, so a new entry needs
// that pairing checked by eye. A property table that isn't listed here is not reached by any
// lookup.
constexpr KindEntry kindTable[] = {
    {ChartsWorkspaceForm, nullptr, chartsWorkspaceFormProperties},
    {libkorInterface::Charts, nullptr, chartsProperties},
    {ChartsDataSource, "dataSource", chartsDataSourceProperties},
    {ChartsDataSourceJoinTreeNode, nullptr, chartsDataSourceJoinTreeNodeProperties},
    {ChartsDataSourceJoin, nullptr, chartsDataSourceJoinProperties},
    {ChartsDataSourceJoinCondition, nullptr, chartsDataSourceJoinConditionProperties},
    {ChartsChartField, nullptr, chartsChartFieldProperties},
    {ChartsDataSourceCustomConcatField, "concatenated", chartsDataSourceCustomConcatFieldProperties},
    {ChartsDataSourceCustomMappedField, "mapped", chartsDataSourceCustomMappedFieldProperties},
    {ChartsDataSourceCustomMappedFieldRule, nullptr, chartsDataSourceCustomMappedFieldRuleProperties},
    {ChartsDataSourceCustomChangeTypeField, "changedType", chartsDataSourceCustomChangeTypeFieldProperties},
    {ChartsFieldDataFormat, nullptr, chartsFieldDataFormatProperties},
    {ChartsDataSourceCustomSortedField, "sorted", chartsDataSourceCustomSortedFieldProperties},
    {ChartsDataSourceCustomCalculatedField, "calculated", chartsDataSourceCustomCalculatedFieldProperties},
    {ChartsDataSourceCustomCalculatedFieldFunction, nullptr, chartsDataSourceCustomCalculatedFieldFunctionProperties},
    {ChartsChart, "chart", chartsChartProperties},
    {ChartsChartFieldsInfo, nullptr, chartsChartFieldsInfoProperties},
    {ChartsChartFieldRangeInfo, nullptr, chartsChartFieldRangeInfoProperties},
    {ChartsDashboard, "dashboard", chartsDashboardProperties},
    {ChartsPresentationDashboard, nullptr, chartsPresentationDashboardProperties},
    {ChartsIntervalRefreshConfig, nullptr, chartsIntervalRefreshConfigProperties},
    {DashboardPageType, nullptr, dashboardPageTypeProperties},
    {DashboardObjectType, nullptr, dashboardObjectTypeProperties},
    {ChartsParameter, "parameter", chartsParameterProperties},
    {ChartsUnknownObject, nullptr, chartsUnknownObjectProperties},
    {ChartsDataStructureSetting, nullptr, chartsDataStructureSettingProperties},
    {ChartsDataStructureField, nullptr, chartsDataStructureFieldProperties},
    {ChartsDataStructureFieldActionSetting, nullptr, chartsDataStructureFieldActionSettingProperties},
};

// Turns the constant views into rows that own their property lists, by copying each span's
// elements from begin to end. Called once, from the static in kindRows.
std::vector<KindRow> makeRows()
{
    std::vector<KindRow> rows;
    // The final size is known, so the vector gets its storage in one step.
    rows.reserve(std::size(kindTable));
    for (const KindEntry &entry : kindTable)
        rows.push_back({entry.type, entry.kindName, {entry.properties.begin(), entry.properties.end()}});
    return rows;
}

} // namespace

// Returns the same vector on each call, in the order of kindTable. Callers may keep pointers to
// its rows, as kindRowOf does, because it is const and its elements don't move.
const std::vector<KindRow> &kindRows()
{
    // Built on the first call; the language makes this initialization happen once even when
    // several threads arrive together.
    static const std::vector<KindRow> rows = makeRows();
    return rows;
}

// Gives nullptr for a type without a row, so the result must be checked before use. The pointer
// belongs to the table and must not be deleted.
const KindRow *kindRowOf(std::uint32_t type)
{
    // Asked for every object a file holds: the rows by type, laid out once
    // (the first row of a type counts).
    static const std::unordered_map<std::uint32_t, const KindRow *> byType = [] {
        // Holds pointers into the kindRows vector. Because that vector is finished before this map
        // is, static destruction takes the map down first.
        std::unordered_map<std::uint32_t, const KindRow *> rows;
        // The loop variable has to be a reference: with a copy, the stored address would be that
        // of a local that is gone after each step. emplace leaves an existing entry alone, so of
        // two rows with one type the earlier stays.
        for (const KindRow &row : kindRows())
            rows.emplace(row.type, &row);
        return rows;
    }();
    const auto found = byType.find(type);
    return found == byType.end() ? nullptr : found->second;
}

// Walks the rows in table order and compares whole names, case included. For "mapped" it skips the
// unnamed rows, passes "dataSource" and "concatenated", and returns the row of
// ChartsDataSourceCustomMappedField; "Mapped" would give nullptr.
const KindRow *kindRowNamed(std::string_view kindName)
{
    for (const KindRow &row : kindRows()) {
        // The null test must come first, since comparing a string_view with a null character
        // pointer is undefined.
        if (row.kindName && kindName == row.kindName)
            return &row;
    }
    return nullptr;
}

} // namespace korlib::workspace
