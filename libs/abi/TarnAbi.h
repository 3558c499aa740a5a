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

// What libkor lends a workspace it creates (dv_korWorkspaceCreate). The
// pointer lists are libkor's CorePointerList handles; the library reads the
// lists the program hands it through these two. Any member may be nil.
struct TDVKorServices {
    std::uint32_t size; // sizeof(TDVKorServices)
    std::int32_t (*pointerListCount)(void *list);
    void *(*pointerListItem)(void *list, std::int32_t index);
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
};

} // extern "C"
