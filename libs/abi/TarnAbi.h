// Types shared by the program, libkor and libtarn, the charts library: the
// enumerations its entries take as 32-bit integers, the edit-information
// record of its workspace callback, and the plain records through which
// libkor hands it a workspace's services and a chart's result table.
//
// A charts workspace handle is also a libmeru context handle: libtarn makes
// it with vf_contextCreate, so the program's diagram views join it like any
// other context, and every diagram libtarn makes (data-source, chart and
// dashboard-page diagrams) is a libmeru diagram of that context.
#pragma once

#include "MeruAbi.h"
#include "ZAbi.h"

#include <cstddef>
#include <cstdint>

extern "C" {

// TDVChartThemeStyle
enum : std::int32_t {
    DVChartThemeStyleDefault = 0,
    DVChartThemeStyleLight = 1,
    DVChartThemeStyleDark = 2,
};

// TDVDashboardSwitchPageAction
enum : std::int32_t {
    dvDashboardSwitchPageActionFirst = 0,
    dvDashboardSwitchPageActionLast = 1,
    dvDashboardSwitchPageActionNext = 2,
    dvDashboardSwitchPageActionPrevious = 3,
    dvDashboardSwitchPageActionExit = 4,
    dvDashboardSwitchPageActionGoToPage = 5,
};

// TDVDashboardObjectListSortBy
enum : std::int32_t {
    dvDashboardObjectListSortByZOrder = 0,
    dvDashboardObjectListSortByName = 1,
    dvDashboardObjectListSortByType = 2,
};

// TVFTextAlign
enum : std::int32_t {
    vfTextAlignLeft = 0,
    vfTextAlignCenter = 1,
    vfTextAlignRight = 2,
};

// An in-place text edit the library asks the program for (112 bytes). The
// texts belong to the library and live until the callback returns.
struct TDVEditObjectPropertyInfo {
    const char *text;
    TVFControlRect rect;
    const char *fontName;
    std::int32_t fontSize;
    ZBool fontIsBold;
    ZBool fontIsItalic;
    TVFColor fontColor;
    TVFColor backgroundColor;
    std::int32_t textAlign;
    ZBool shouldSelectFullText;
};
static_assert(sizeof(TVFControlRect) == 28);
static_assert(sizeof(TVFColor) == 24);
static_assert(sizeof(TDVEditObjectPropertyInfo) == 112);
static_assert(offsetof(TDVEditObjectPropertyInfo, text) == 0);
static_assert(offsetof(TDVEditObjectPropertyInfo, rect) == 8);
static_assert(offsetof(TDVEditObjectPropertyInfo, rect) + offsetof(TVFControlRect, origin) == 12);
static_assert(offsetof(TDVEditObjectPropertyInfo, rect) + offsetof(TVFControlRect, origin) +
                  offsetof(TVFControlPoint, x) == 16);
static_assert(offsetof(TDVEditObjectPropertyInfo, rect) + offsetof(TVFControlRect, origin) +
                  offsetof(TVFControlPoint, y) == 20);
static_assert(offsetof(TDVEditObjectPropertyInfo, rect) + offsetof(TVFControlRect, size) == 24);
static_assert(offsetof(TDVEditObjectPropertyInfo, rect) + offsetof(TVFControlRect, size) +
                  offsetof(TVFControlSize, width) == 28);
static_assert(offsetof(TDVEditObjectPropertyInfo, rect) + offsetof(TVFControlRect, size) +
                  offsetof(TVFControlSize, height) == 32);
static_assert(offsetof(TDVEditObjectPropertyInfo, fontName) == 40);
static_assert(offsetof(TDVEditObjectPropertyInfo, fontSize) == 48);
static_assert(offsetof(TDVEditObjectPropertyInfo, fontIsBold) == 52);
static_assert(offsetof(TDVEditObjectPropertyInfo, fontIsItalic) == 53);
static_assert(offsetof(TDVEditObjectPropertyInfo, fontColor) == 56);
static_assert(offsetof(TDVEditObjectPropertyInfo, fontColor) + offsetof(TVFColor, G) == 60);
static_assert(offsetof(TDVEditObjectPropertyInfo, fontColor) + offsetof(TVFColor, B) == 64);
static_assert(offsetof(TDVEditObjectPropertyInfo, fontColor) + offsetof(TVFColor, A) == 72);
static_assert(offsetof(TDVEditObjectPropertyInfo, backgroundColor) == 80);
static_assert(offsetof(TDVEditObjectPropertyInfo, textAlign) == 104);
static_assert(offsetof(TDVEditObjectPropertyInfo, shouldSelectFullText) == 108);

// The event kinds of a workspace's callback (dv_workspaceRegisterCallback).
enum : std::int32_t {
    // data: const TDVEditObjectPropertyInfo*; extra: 0
    dvWorkspaceEventEditObjectProperty = 0,
    // data, extra: 0
    dvWorkspaceEventEndEditObjectProperty = 1,
    // data: the ended TDVDiagramMode in the low 32 bits; extra: a
    // const TVFControlPoint* in diagram space, or 0
    dvWorkspaceEventDiagramModeEnd = 2,
    // data: const char* (UTF-8), the link; extra: 0
    dvWorkspaceEventOpenURL = 3,
};

// Called on the thread that made the change, which is the program's main
// thread for every event above.
using TDVWorkspaceCallback = void (*)(void *userData, std::int32_t eventKind, std::uint64_t data,
                                      std::uint64_t extra);

// ---------------------------------------------------------------- libkor side

// What the library tells libkor about a dashboard (TDVKorServices
// .dashboardEvent), on the thread of the change, which is the program's main
// thread. libkor keeps the dashboard's pages in the workspace document and
// posts the program's notifications from these.
enum : std::int32_t {
    // Pages added, removed, duplicated or moved; page: the page to show.
    dvKorEventPagesChanged = 0,
    // page: the page the dashboard shows now (its current diagram).
    dvKorEventPageShown = 1,
    // Objects of page added, removed, restacked, renamed, locked, shown,
    // hidden or spotlighted.
    dvKorEventObjectsChanged = 2,
    // Bounds or content of objects of page.
    dvKorEventObjectsEdited = 3,
    dvKorEventSelectionChanged = 4,
    // The selected objects of page were copied: json (the
    // "zelmora_dashboard" clipboard content) and text (their plain text).
    dvKorEventObjectsCopied = 5,
    // The user asked to paste into page; flag: at the pointer (the request
    // came from the right-click menu).
    dvKorEventPasteRequested = 6,
    // The user asked for another page: action (TDVDashboardSwitchPageAction),
    // useCase (32: the presentation's view), pageIndex (go to page).
    dvKorEventSwitchPageRequested = 7,
};

struct TDVKorDashboardEvent {
    std::uint32_t size; // sizeof(TDVKorDashboardEvent)
    std::int32_t kind;
    void *coreDashboard;
    void *dashboard; // D
    void *page;      // P, or nil
    std::int32_t action;
    std::int32_t useCase;
    std::int32_t pageIndex;
    ZBool flag;
    const char *json; // the library's, valid during the call
    const char *text;
};

// A view of a presentation (TDVKorDashboardEvent.useCase).
inline constexpr std::int32_t dvUseCasePresentation = 32;

struct TDVJoinTree; // FJ: a data source's join tree, below

// What libkor lends a workspace it creates (dv_korWorkspaceCreate). The
// pointer lists are libkor's CorePointerList handles; the library reads the
// lists the program hands it through these two. Any member may be nil; a
// shorter record (an older caller) lacks the members after its size.
struct TDVKorServices {
    std::uint32_t size; // sizeof(TDVKorServices)
    std::int32_t (*pointerListCount)(void *list);
    void *(*pointerListItem)(void *list, std::int32_t index);
    // Given back on the calls below.
    void *userData;
    void (*dashboardEvent)(void *userData, const TDVKorDashboardEvent *event);
    // A chart's identifier, which stays the same across sessions: written
    // into buffer (zero-terminated, cut to size) and its full length
    // answered; -1 for a handle that is no chart of the workspace.
    std::int32_t (*chartIdentifier)(void *userData, void *chart, char *buffer, std::int32_t size);
    // The chart with an identifier, or nil.
    void *(*chartWithIdentifier)(void *userData, const char *identifier);
    // Reads a data source's join tree: calls receive once, before it
    // returns, with the tree (TDVJoinTree, valid during that call only).
    // False, without calling receive, for a handle that is no data source
    // of the workspace.
    ZBool (*dataSourceJoinTree)(void *userData, void *dataSource, void *receiver,
                                void (*receive)(void *receiver, const TDVJoinTree *tree));
    // The workspace document's chart theme (TDVChartThemeStyle): the
    // document keeps it, so that a saved workspace reopens with its theme.
    std::int32_t (*chartTheme)(void *userData);
    void (*setChartTheme)(void *userData, std::int32_t style);
    // The user asked in a data source's diagram for the editor of object: a
    // join (a click on its tag) or a node (a double click on its box). False
    // for an object that is no join or node of the data source.
    ZBool (*dataSourceEditObject)(void *userData, void *dataSource, void *object);
    // The core library's right-click menu of a chart (a handle
    // of its menu context, which the library keeps until the next one), or
    // nil for a handle that is no chart of the workspace.
    void *(*chartRightClickMenu)(void *userData, void *chart);
    // A chart's name, as chartIdentifier writes the identifier: what a chart
    // placed on a page is called in the page's object list.
    std::int32_t (*chartName)(void *userData, void *chart, char *buffer, std::int32_t size);
};

// One node of a data source's join tree, in tree order (a node comes after
// its parent). node and join are the core library's handles; the diagram
// reports them as the objects under the pointer.
struct TDVJoinTreeNode {
    void *node;
    void *join;               // the join to the parent; nil for the base node
    const char *displayName;
    std::int32_t nodeType;    // TCMChartsDataSourceJoinTreeNodeType
    std::int32_t parentIndex; // index of the parent node; -1 for the base node
    std::int32_t joinType;    // TCMChartsDataSourceJoinType
    std::int32_t conditionCount;
    const char *conditions;   // the join's conditions as text, one a line
};

struct TDVJoinTree {
    std::uint32_t size; // sizeof(TDVJoinTree)
    std::int32_t nodeCount;
    const TDVJoinTreeNode *nodes;
};

// A chart's result table as plain values: columns, then rowCount rows of
// columnCount cells each, row by row.
enum : std::int32_t {
    // TDVChartColumn.role
    dvColumnDimension = 0,
    dvColumnSeries = 1,
    dvColumnMeasure = 2,
    dvColumnSecondaryMeasure = 3,
    dvColumnTarget = 4,
};
enum : std::int32_t {
    // TDVChartColumn.type and TDVChartCell.kind (cells also use dvCellNull)
    dvCellNull = -1,
    dvCellNumber = 0,
    dvCellText = 1,
    dvCellDateTime = 2, // text holds an ISO 8601 date or date-time
};

struct TDVChartColumn {
    const char *name;
    std::int32_t role;
    std::int32_t type;
};

struct TDVChartCell {
    std::int32_t kind;
    std::int32_t reserved;
    double number;     // dvCellNumber
    const char *text;  // dvCellText, dvCellDateTime
};

struct TDVChartResult {
    std::uint32_t size;          // sizeof(TDVChartResult)
    std::int32_t chartType;      // 0 to 22
    std::int32_t colorTemplate;  // 1 to 8
    ZBool stacked;
    ZBool horizontal;
    ZBool valueLabels;
    ZBool legend;
    const char *title;           // or nil
    std::int32_t columnCount;
    std::int32_t rowCount;
    const TDVChartColumn *columns;
    const TDVChartCell *cells;   // rowCount * columnCount
    // The chart's own series colours (0xTTRRGGBB, TT the transparency,
    // ChartPalettes.h), one per series in drawing order, used before the
    // palette's; none when nil.
    std::int32_t seriesColorCount;
    const std::int32_t *seriesColors;
    // The value axis's grid lines left out; records without this field
    // draw them.
    ZBool hideGridLines;
    // Titles of the horizontal and the vertical axis (or nil); records
    // without these fields draw none.
    const char *xAxisTitle;
    const char *yAxisTitle;
};

} // extern "C"
