#include "WorkspaceKindTable.h"

#include "KorInterface.h"
#include "WorkspaceKinds.h"

#include <unordered_map>

namespace korlib::workspace {

using namespace libkorInterface;
using K = PropertyKind;

namespace {

std::vector<KindRow> makeRows()
{
    const PropertyRow extra{ExtraProperty, K::Text, nullptr};
    std::vector<KindRow> rows;

    rows.push_back({ChartsWorkspaceForm, nullptr,
                     {{FormProp::Charts, K::Handle}, {FormProp::HeldCharts, K::ObjectList}}});

    rows.push_back({libkorInterface::Charts, nullptr,
                     {{ChartsProp::DataSources, K::ObjectList, nullptr, ChartsDataSource},
                      {ChartsProp::ChartList, K::ObjectList, nullptr, ChartsChart},
                      {ChartsProp::Dashboards, K::ObjectList, nullptr, ChartsDashboard},
                      {ChartsProp::Parameters, K::ObjectList, nullptr, ChartsParameter},
                      {ChartsProp::UnknownObjects, K::ObjectList},
                      {ChartsProp::Id, K::Text, "id"},
                      {ChartsProp::ChartTheme, K::Text, "chartTheme"},
                      {ChartsProp::FormatVersion, K::Int32},
                      {ChartsProp::ParameterCollection, K::Handle},
                      {ChartsProp::HeldParameterCollection, K::ObjectList},
                      extra}});

    rows.push_back({ChartsDataSource, "dataSource",
                     {{DataSourceProp::Name, K::Text, "name"},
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
                      {DataSourceProp::Nodes, K::ObjectList, "nodes", ChartsDataSourceJoinTreeNode},
                      {DataSourceProp::CustomFields, K::ObjectList, "customFields"},
                      {DataSourceProp::HeldCriteria, K::ObjectList, "criteria"},
                      {DataSourceProp::ObjectVersion, K::Int32, "formatVersion"},
                      {DataSourceProp::TotalRows, K::Int64},
                      extra}});

    rows.push_back({ChartsDataSourceJoinTreeNode, nullptr,
                     {{NodeProp::NodeType, K::Int32, "type"},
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
                      extra}});

    rows.push_back({ChartsDataSourceJoin, nullptr,
                     {{JoinProp::LeftObjectDisplayName, K::Text, "left"},
                      {JoinProp::RightObjectDisplayName, K::Text, "right"},
                      {JoinProp::JoinType, K::Int32, "type"},
                      {JoinProp::Conditions, K::ObjectList, "conditions", ChartsDataSourceJoinCondition},
                      extra}});

    rows.push_back({ChartsDataSourceJoinCondition, nullptr,
                     {{JoinConditionProp::LeftTableName, K::Text, "leftTable"},
                      {JoinConditionProp::LeftFieldName, K::Text, "leftField"},
                      {JoinConditionProp::LeftCustomCondition, K::Text, "leftCustom"},
                      {JoinConditionProp::CompareOperator, K::Text, "operator"},
                      {JoinConditionProp::RightTableName, K::Text, "rightTable"},
                      {JoinConditionProp::RightFieldName, K::Text, "rightField"},
                      {JoinConditionProp::RightCustomCondition, K::Text, "rightCustom"},
                      extra}});

    // Also the fields of a chart's wells: 5 aggregation, 11 value operation
    // (charts/ChartModel.h); their range travels in Extra as "rangeInfo".
    rows.push_back({ChartsChartField, nullptr,
                     {{FieldProp::Name, K::Text, "name"},
                      {FieldProp::DisplayName, K::Text, "displayName"},
                      {FieldProp::TableName, K::Text},
                      {FieldProp::FieldUUID, K::Text, "fieldId"},
                      {5, K::Int32, "aggregate"},
                      {FieldProp::FieldType, K::Int32, "type"},
                      {FieldProp::DatasetType, K::Int32},
                      {9, K::Bool},
                      {10, K::Handle},
                      {11, K::Int32, "valueOperation"},
                      {12, K::Bool},
                      {13, K::Text},
                      extra}});

    const PropertyRow after{CustomProp::AppendAfter, K::Text, "after"};
    rows.push_back({ChartsDataSourceCustomConcatField, "concatenated",
                     {{ConcatProp::Body, K::Text, "body"},
                      {ConcatProp::SetNullIfAllEmpty, K::Bool, "nullIfAllEmpty"},
                      {3, K::Text, "id"},
                      {4, K::Text, "name"},
                      {6, K::Bool},
                      {7, K::Text},
                      {ConcatProp::Preview, K::Text},
                      {ConcatProp::ErrorForPreview, K::Text},
                      after,
                      extra}});
    rows.push_back({ChartsDataSourceCustomMappedField, "mapped",
                     {{MappedProp::SrcField, K::Text, "source"},
                      {MappedProp::Rules, K::ObjectList, "rules", ChartsDataSourceCustomMappedFieldRule},
                      {MappedProp::CaseSensitive, K::Bool, "caseSensitive"},
                      {MappedProp::UseCustomDefault, K::Bool, "useDefault"},
                      {MappedProp::CustomDefault, K::Text, "default"},
                      {MappedProp::IsCustomDefaultNull, K::Bool, "defaultIsNull"},
                      {6, K::Text, "id"},
                      {7, K::Text, "name"},
                      {9, K::Bool},
                      {10, K::Text},
                      after,
                      extra}});
    rows.push_back({ChartsDataSourceCustomMappedFieldRule, nullptr,
                     {{MappedRuleProp::Method, K::Int32, "method"},
                      {MappedRuleProp::SourceValues, K::TextList, "values"},
                      {MappedRuleProp::IncludeLower, K::Bool, "includeLower"},
                      {MappedRuleProp::IncludeUpper, K::Bool, "includeUpper"},
                      {MappedRuleProp::MappedValue, K::Text, "mapped"},
                      extra}});
    rows.push_back({ChartsDataSourceCustomChangeTypeField, "changedType",
                     {{ChangeTypeProp::SrcField, K::Text, "source"},
                      {ChangeTypeProp::SrcFieldType, K::Int32, "sourceType"},
                      {ChangeTypeProp::DataFormat, K::Handle},
                      {3, K::Text, "id"},
                      {4, K::Text, "name"},
                      {ChangeTypeProp::FieldType, K::Int32, "type"},
                      {6, K::Bool},
                      {7, K::Text},
                      {ChangeTypeProp::Previews, K::TextList},
                      {ChangeTypeProp::HeldDataFormat, K::ObjectList, "format", ChartsFieldDataFormat},
                      after,
                      extra}});
    rows.push_back({ChartsFieldDataFormat, nullptr,
                     {{FieldDataFormatProp::DateOrder, K::Int32, "dateOrder"},
                      {FieldDataFormatProp::DateTimeOrder, K::Int32, "dateTimeOrder"},
                      {FieldDataFormatProp::DateDelimiter, K::Text, "dateDelimiter"},
                      {FieldDataFormatProp::TimeDelimiter, K::Text, "timeDelimiter"},
                      {FieldDataFormatProp::DecimalSymbol, K::Text, "decimalSymbol"},
                      {FieldDataFormatProp::ThousandSeparator, K::Text, "thousandSeparator"},
                      extra}});
    rows.push_back({ChartsDataSourceCustomSortedField, "sorted",
                     {{SortedProp::SrcField, K::Text, "source"},
                      {1, K::Text, "id"},
                      {2, K::Text, "name"},
                      {SortedProp::IsSortByField, K::Bool, "sortByField"},
                      {SortedProp::SortByField, K::Text, "sortBy"},
                      {SortedProp::SortedValues, K::TextList, "values"},
                      {7, K::Bool},
                      {8, K::Text},
                      {SortedProp::SrcError, K::Text},
                      {SortedProp::SortByError, K::Text},
                      after,
                      extra}});
    rows.push_back({ChartsDataSourceCustomCalculatedField, "calculated",
                     {{CalculatedProp::Body, K::Text, "formula"},
                      {1, K::Text, "id"},
                      {2, K::Text, "name"},
                      {4, K::Bool},
                      {5, K::Text},
                      {CalculatedProp::Preview, K::Text},
                      {CalculatedProp::ErrorForPreview, K::Text},
                      {CalculatedProp::AvailableFunctions, K::ObjectList},
                      after,
                      extra}});
    rows.push_back({ChartsDataSourceCustomCalculatedFieldFunction, nullptr,
                     {{FunctionProp::Name, K::Text},
                      {FunctionProp::Placeholders, K::ObjectList},
                      {FunctionProp::ParamString, K::Text},
                      {FunctionProp::FullName, K::Text},
                      {FunctionProp::Description, K::Text},
                      {FunctionProp::Example, K::Text},
                      {FunctionProp::FunctionType, K::Text},
                      {FunctionProp::IsStarred, K::Bool}}});

    rows.push_back({ChartsChart, "chart",
                     {{ChartProp::Name, K::Text, "name"},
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
                      extra}});
    rows.push_back({ChartsChartFieldsInfo, nullptr,
                     {{MetricProp::Name, K::Text, "name"},
                      {MetricProp::Fields, K::ObjectList, "fields", ChartsChartField},
                      extra}});
    rows.push_back({ChartsChartFieldRangeInfo, nullptr,
                     {{RangeInfoProp::IsCustom, K::Bool},
                      {RangeInfoProp::BinSize, K::Text},
                      {RangeInfoProp::StopValues, K::TextList}}});

    rows.push_back({ChartsDashboard, "dashboard",
                     {{DashboardProp::Name, K::Text, "name"},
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
                      {DashboardProp::HeldIntervalRefreshConfig, K::ObjectList, "intervalRefresh",
                       ChartsIntervalRefreshConfig},
                      {DashboardProp::ObjectVersion, K::Int32, "formatVersion"},
                      extra}});
    // What the presentation window reads of its presentation.
    rows.push_back({ChartsPresentationDashboard, nullptr, {{DashboardProp::ShortCutVariant, K::VariantRef}}});
    rows.push_back({ChartsIntervalRefreshConfig, nullptr,
                     {{IntervalRefreshProp::IntervalType, K::Int32, "type"},
                      {IntervalRefreshProp::CustomValue, K::Int64, "customValue"},
                      {IntervalRefreshProp::CustomUnit, K::Int32, "customUnit"},
                      extra}});
    rows.push_back({DashboardPageType, nullptr,
                     {{PageProp::Name, K::Text, "name"},
                      {PageProp::Id, K::Text, "id"},
                      {PageProp::Objects, K::ObjectList, "objects", DashboardObjectType},
                      extra}});
    rows.push_back({DashboardObjectType, nullptr,
                     {{PageObjectProp::Kind, K::Text, "kind"},
                      {PageObjectProp::Id, K::Text, "id"},
                      {PageObjectProp::ChartUUID, K::Text, "chart"},
                      {PageObjectProp::Left, K::Int32, "left"},
                      {PageObjectProp::Top, K::Int32, "top"},
                      {PageObjectProp::Width, K::Int32, "width"},
                      {PageObjectProp::Height, K::Int32, "height"},
                      {PageObjectProp::ZOrder, K::Int32, "z"},
                      {PageObjectProp::SourceChart, K::Handle},
                      extra}});

    rows.push_back({ChartsParameter, "parameter",
                     {{ParameterProp::Name, K::Text, "name"},
                      {ParameterProp::SupportLevels, K::Int32, "supportLevels"},
                      {ParameterProp::DataType, K::Int32, "dataType"},
                      {ParameterProp::CurrentValue, K::Text, "value"},
                      {ParameterProp::DisplayCurrentValue, K::Text, "displayValue"},
                      {ParameterProp::AllowedValueType, K::Int32, "allowedValueType"},
                      {ParameterProp::Remarks, K::Text, "remarks"},
                      {ParameterProp::Id, K::Text, "id"},
                      {ParameterProp::ObjectVersion, K::Int32, "formatVersion"},
                      extra}});

    rows.push_back({ChartsUnknownObject, nullptr,
                     {{UnknownProp::ObjectName, K::Text},
                      {UnknownProp::ObjectTypeDisplayName, K::Text},
                      {UnknownProp::Json, K::Text}}});

    rows.push_back({ChartsDataStructureSetting, nullptr,
                     {{SettingProp::Holder, K::Handle},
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
                      extra}});
    rows.push_back({ChartsDataStructureField, nullptr,
                     {{SettingFieldProp::FieldName, K::Text, "name"},
                      {SettingFieldProp::Enabled, K::Bool, "enabled"},
                      {SettingFieldProp::OriginalFieldValueType, K::Int32, "originalValueType"},
                      {SettingFieldProp::FieldValueType, K::Int32, "valueType"},
                      {SettingFieldProp::ActionSetting, K::Handle},
                      {SettingFieldProp::Description, K::Text},
                      {SettingFieldProp::ChartsFieldType, K::Int32, "type"},
                      {SettingFieldProp::Action, K::Int32, "action"},
                      {SettingFieldProp::HeldActionSetting, K::ObjectList},
                      {SettingFieldProp::Added, K::Bool, "added"},
                      extra}});
    rows.push_back({ChartsDataStructureFieldActionSetting, nullptr,
                     {{SettingActionProp::ActionType, K::Int32}}});
    return rows;
}

} // namespace

const std::vector<KindRow> &kindRows()
{
    static const std::vector<KindRow> rows = makeRows();
    return rows;
}

const KindRow *kindRowOf(std::uint32_t type)
{
    // Asked for every object a file holds: the rows by type, laid out once
    // (the first row of a type counts).
    static const std::unordered_map<std::uint32_t, const KindRow *> byType = [] {
        std::unordered_map<std::uint32_t, const KindRow *> rows;
        for (const KindRow &row : kindRows())
            rows.emplace(row.type, &row);
        return rows;
    }();
    const auto found = byType.find(type);
    return found == byType.end() ? nullptr : found->second;
}

const KindRow *kindRowNamed(std::string_view kindName)
{
    for (const KindRow &row : kindRows()) {
        if (row.kindName && kindName == row.kindName)
            return &row;
    }
    return nullptr;
}

} // namespace korlib::workspace
