// The objects of an open charts workspace and their numbered properties.
//
// A workspace is a tree of objects of the store under its charts container:
// data sources (with their source connections, join-tree nodes, joins,
// custom fields and criteria lists), charts, dashboards, parameters and the
// objects of kinds this version does not know. The numbers that the
// program's wrappers read are the interface's; the others are ours and stay
// inside libkor and the file.
//
// Every kind described here keeps property Extra: the members of its object
// in the file that this version does not read, as JSON text, so that saving
// writes them back unchanged.
#pragma once

#include "KorInterface.h"
#include "store/ObjectStore.h"

#include <cstdint>
#include <string_view>

namespace korlib::workspace {

// The file format this version writes. An object stamped with a later
// version is read but reported as only partly understood.
inline constexpr std::int32_t FormatVersion = 1;

inline constexpr std::int32_t ExtraProperty = 250;

// The form object of a charts workspace form service.
namespace FormProp {
enum : std::int32_t { Charts = 0, HeldCharts = 1 };
}

// The charts container: the workspace itself.
namespace ChartsProp {
enum : std::int32_t {
    DataSources = 0,
    ChartList = 1,
    Dashboards = 2,
    Parameters = 3,
    UnknownObjects = 4,
    Id = 5,
    ChartTheme = 6,
    FormatVersion = 7,
    ParameterCollection = 8, // handle of the object in HeldParameterCollection
    HeldParameterCollection = 9,
    Extra = ExtraProperty,
};
}

namespace DataSourceProp {
enum : std::int32_t {
    Name = 0,
    CreateTime = 1, // Unix seconds, UTC
    ModifyTime = 2,
    Filters = 3, // handles of the lists in HeldCriteria
    Sorts = 4,
    Projections = 5,
    IsArchiveMode = 6,
    PreviewPage = 7, // 1-based
    PreviewLimit = 8,
    PreviewUseLimit = 9,
    FetchedRows = 10,
    FetchedRowsInOperation = 11,
    RefreshErrorMsg = 12,
    RefreshErrorURL = 13,
    UsingObjects = 14, // names of what it uses (Relations.h)
    UsedByObjects = 15, // names of what uses it
    Remarks = 16,
    PreviewInfo = 17,
    IsEditingEmbeddedForm = 18,
    PropertyControl = 19, // root of the property panel (interface pointer, never saved)
    SampleMode = 20,
    SampleUnit = 21,
    SampleSize = 22,
    SampleRate = 23,
    Id = 40,
    LastUpdateTime = 41, // Unix seconds, UTC; 0 never loaded
    WorkspaceServers = 42, // connections kept in the workspace
    LinkedServerNames = 43, // connections of the project, by name
    DanglingServers = 44, // stand-ins for linked names the project lacks
    Nodes = 45,
    CustomFields = 46,
    HeldCriteria = 47, // the Filters, Sorts and Projections lists
    ObjectVersion = 48,
    TotalRows = 49, // rows of the whole result at the last refresh
    // What the file keeps of each linked connection's settings, without its
    // secrets: enough to tell the user what the connection was once the
    // project no longer has it.
    LinkedServerSettings = 50,
    // While edits of the lists in HeldCriteria wait to be applied: the lists
    // as last applied, which the rows and the charts read, and the mark that
    // edits wait. The file keeps the applied lists as "criteria" and the
    // edited ones as "pendingCriteria", read back into PendingCriteria.
    AppliedCriteria = 51,
    CriteriaPending = 52,
    PendingCriteria = 53,
    Extra = ExtraProperty,
};
}

// A node of a data source's join tree.
namespace NodeProp {
enum : std::int32_t {
    NodeType = 2, // TCMChartsDataSourceJoinTreeNodeType
    Join = 3,     // handle of the join to the parent, held in HeldJoin
    ServerConnType = 8,
    CatalogName = 9,
    SchemaName = 10,
    DisplayName = 11,
    ObjectName = 12,
    DatasetUUID = 13, // the node's identity
    HeldJoin = 20,
    ParentUUID = 22, // empty for the base node
    ServerName = 23, // the source connection, by name
    Sql = 24,        // query nodes
    Fields = 25,     // ChartsChartField objects: the node's columns
    Setting = 26,    // data-structure setting, held
    RunOptions = 27, // pipeline nodes: the run options as a JSON document, empty for none
    Extra = ExtraProperty,
};
}

// The node of dataSource behind the handle node, or nil (the caller holds
// the store's lock).
KorObject *nodeOf(const KorObject &dataSource, const void *node);

namespace JoinProp {
enum : std::int32_t {
    LeftObjectDisplayName = 1,
    RightObjectDisplayName = 2,
    JoinType = 3, // TCMChartsDataSourceJoinType
    Conditions = 4,
    Extra = ExtraProperty,
};
}

namespace JoinConditionProp {
enum : std::int32_t {
    LeftTableName = 0,
    LeftFieldName = 1,
    LeftCustomCondition = 2,
    CompareOperator = 3,
    RightTableName = 4,
    RightFieldName = 5,
    RightCustomCondition = 6,
    Extra = ExtraProperty,
};
}

// A field of a data source (a node's column), as the field lists give it.
namespace FieldProp {
enum : std::int32_t {
    Name = 0,
    DisplayName = 1, // full display name: "<node>.<column>"
    TableName = 2,
    FieldUUID = 3,
    FieldType = 6,   // TCMChartsFieldType
    DatasetType = 7, // TCMChartsDataSourceDatasetType
    // A number column kept as its texts (the import's DECIMAL_TEXT in
    // SQLite): its comparisons and sorts take its values as numbers.
    NumberTexts = 8,
    // A field of a chart's well: the handle of its range info while it has
    // a range (nil otherwise), and the list that holds that object, made
    // with the field.
    RangeInfo = 10,
    HeldRangeInfo = 14,
    Extra = ExtraProperty,
};
}

// The custom fields. Each kind keeps its identity, display name, broken
// flag and error under numbers of its own (CustomFieldLayout).
namespace ConcatProp {
enum : std::int32_t { Body = 1, SetNullIfAllEmpty = 2, Preview = 8, ErrorForPreview = 9 };
}
namespace MappedProp {
enum : std::int32_t {
    SrcField = 0,
    Rules = 1,
    CaseSensitive = 2,
    UseCustomDefault = 3,
    CustomDefault = 4,
    IsCustomDefaultNull = 5,
};
}
namespace MappedRuleProp {
enum : std::int32_t { Method = 1, SourceValues = 2, IncludeLower = 3, IncludeUpper = 4, MappedValue = 5 };
}
namespace ChangeTypeProp {
enum : std::int32_t { SrcField = 0, SrcFieldType = 1, DataFormat = 2, FieldType = 5, Previews = 8, HeldDataFormat = 21 };
}
namespace SortedProp {
enum : std::int32_t { SrcField = 0, IsSortByField = 4, SortByField = 5, SortedValues = 6, SrcError = 9, SortByError = 10 };
}
namespace CalculatedProp {
enum : std::int32_t { Body = 0, Preview = 6, ErrorForPreview = 7, AvailableFunctions = 8 };
}
// Our own numbers, the same on every custom kind.
namespace CustomProp {
enum : std::int32_t { AppendAfter = 20, Extra = ExtraProperty };
}
namespace FunctionProp {
enum : std::int32_t { Name = 1, Placeholders = 26, ParamString = 27, FullName = 28, Description = 29, Example = 32, FunctionType = 33, IsStarred = 34 };
}

struct CustomFieldLayout {
    std::int32_t uuid = -1;
    std::int32_t displayName = -1;
    std::int32_t isBroken = -1;
    std::int32_t errorMsg = -1;
};
// The layout of a custom-field type; all -1 for any other type.
CustomFieldLayout customFieldLayout(std::uint32_t type);
bool isCustomFieldType(std::uint32_t type);
namespace FieldDataFormatProp {
enum : std::int32_t {
    DateOrder = 0,
    DateTimeOrder = 1,
    DateDelimiter = 2,
    TimeDelimiter = 3,
    DecimalSymbol = 4,
    ThousandSeparator = 5,
};
}

namespace ChartProp {
enum : std::int32_t {
    Name = 0,
    DataSource = 3, // handle, from DataSourceUUID
    ChartType = 7,  // 0 to 22 (charts/ChartWells.h)
    CreateTime = 8,
    ModifyTime = 9,
    HavingFilters = 10, // handles of the lists in HeldCriteria: display filters,
    Filters = 11,       // data filters
    Sorts = 12,         // and sorts
    FieldMinValue = 13, // ISO or number text of the last minimum asked for
    FieldMaxValue = 14,
    Remarks = 15,
    UsingObjects = 16,  // names of what it uses (Relations.h)
    UsedByObjects = 17, // names of what uses it
    PropertyControl = 18, // root of the property panel (interface pointer, never saved)
    DashboardForPresent = 19, // the chart's own dashboard to present it alone (never saved)
    Title = 20,           // the title drawn above the chart; empty for none
    ValueLabels = 21,     // values written on bars, points and slices
    HideLegend = 22,      // the legend left out even where the chart would draw one
    HideGridLines = 23,   // the value axis drawn without its grid lines
    ShowXAxisTitle = 24,  // the horizontal axis's title drawn
    XAxisTitle = 25,
    ShowYAxisTitle = 26,  // the vertical axis's title drawn
    YAxisTitle = 27,
    Id = 40,
    DataSourceUUID = 41,
    Metrics = 42,       // ChartsChartFieldsInfo objects, one per well of the chart type
    ColorTemplate = 43, // TCMChartsColorSeriesTemplate
    ColorValues = 44,   // Int32List of 0xTTRRGGBB colours (TT the transparency), one per series
    HeldCriteria = 47,  // the Filters, HavingFilters and Sorts lists, in that order
    ObjectVersion = 48,
    // ChartsChartFieldsInfo objects holding the fields that a change of type
    // found no room for, each with the well they came from, until a later
    // type has room for them again
    SetAside = 49,
    Extra = ExtraProperty,
};
}
// A well (metric) of a chart: its name as the well table gives it, and its
// fields, ChartsChartField objects (charts/ChartModel.h). Set aside, it also
// names the chart type and the index of the well its fields stood in.
namespace MetricProp {
enum : std::int32_t { Name = 0, Fields = 1, FromType = 2, FromWell = 3, Extra = ExtraProperty };
}
// The working copy of a field's range.
namespace RangeInfoProp {
enum : std::int32_t { IsCustom = 0, BinSize = 1, StopValues = 2 };
}

namespace DashboardProp {
enum : std::int32_t {
    Name = 0,
    CreateTime = 1,
    ModifyTime = 2,
    CurrentDiagram = 4, // the page the charts library shows (interface pointer, never saved)
    DVDashboard = 5, // the charts library's dashboard (interface pointer, never saved)
    LastRefreshTime = 9, // Unix seconds of the last data refresh, 0 before the first (never saved)
    PropertyControl = 13, // --- P5 --- root of the property panel (interface pointer, never saved)
    Remarks = 11,
    UsingObjects = 6, // names of what it uses (Relations.h)
    UsedByObjects = 7, // names of what uses it
    IntervalRefreshConfig = 14, // handle of the object in HeldIntervalRefreshConfig
    ShortCutVariant = 15, // a presentation's keyboard-shortcut sheet (variant reference, never saved)
    Id = 40,
    Pages = 41, // DashboardPage objects
    HeldIntervalRefreshConfig = 42,
    ObjectVersion = 48,
    Extra = ExtraProperty,
};
}

// How often a dashboard's data is refreshed (TCMChartsIntervalRefreshType;
// the custom value counts TCMChartsIntervalRefreshTimeUnit units).
namespace IntervalRefreshProp {
enum : std::int32_t { IntervalType = 0, CustomValue = 1, CustomUnit = 2 };
}

// A page of a dashboard and the objects on it, kept in z-order (the first
// lies at the bottom). The charts library's drawing of the page (every
// object, with its look) travels in Extra as "drawing"; Objects lists the
// charts it places.
namespace PageProp {
enum : std::int32_t { Name = 0, Id = 1, Objects = 2, Extra = ExtraProperty };
}
namespace PageObjectProp {
enum : std::int32_t {
    Kind = 0, // "chart", "text", "image" ...
    Id = 1,
    SourceChart = 21, // handle, from ChartUUID
    ChartUUID = 2,
    Left = 3,
    Top = 4,
    Width = 5,
    Height = 6,
    ZOrder = 7,
    Extra = ExtraProperty,
};
}

namespace ParameterProp {
enum : std::int32_t {
    Name = 0,
    SupportLevels = 1,
    DataType = 2, // TCMChartsFieldType
    CurrentValue = 3,
    DisplayCurrentValue = 4,
    AllowedValueType = 5,
    Remarks = 9,
    Id = 40,
    ObjectVersion = 48,
    Extra = ExtraProperty,
};
}

// An object of a kind this version does not know: its name and kind as the
// file gives them, and the whole object as JSON text.
namespace UnknownProp {
enum : std::int32_t { ObjectName = 0, ObjectTypeDisplayName = 1, Json = 2 };
}

// A data-structure setting: how the fields of one source become fields.
// The setting a node keeps is saved with it; a working copy also holds the
// connection and database it reads and the preview of its rows.
namespace SettingProp {
enum : std::int32_t {
    Holder = 0,
    TableName = 1,
    Filters = 2,
    Fields = 3,
    PreviewDataset = 5,
    OriginalFieldNames = 6,
    NodeUUID = 20,
    Database = 21,
    RemovedFields = 22, // paths taken out by the user
    Server = 23,        // the connection object, for a working copy
    ShownPreview = 24,  // the preview before the last, which a window may still show
    HeldFilters = 25,   // the Filters list behind Filters
};
}
namespace SettingFieldProp {
enum : std::int32_t {
    FieldName = 0,
    Enabled = 1,
    OriginalFieldValueType = 2,
    FieldValueType = 3,
    ActionSetting = 4, // handle of the object in HeldActionSetting
    Description = 5,
    ChartsFieldType = 6,
    Action = 20, // TCMChartsDataStructureFieldActionType, as saved
    HeldActionSetting = 21,
    Added = 22, // typed in by the user
};
}
namespace SettingActionProp {
enum : std::int32_t { ActionType = 0 };
}

// A dashboard's pages have no type of their own in the interface; they are
// kept as objects of this type, which the program is never given. The
// objects on a page are dashboard charts (or other kinds, by Kind).
inline constexpr std::uint32_t DashboardPageType = libkorInterface::ChartsSnapshotDashboard;
inline constexpr std::uint32_t DashboardObjectType = libkorInterface::ChartsDashboardChart;

// Describes the kinds above and the charts workspace form type. Idempotent;
// runs once when libkor loads and again wherever a test may have described
// a type otherwise.
void ensureKinds();

} // namespace korlib::workspace
