// The programming interface of libzdrawing for the charts library: pages,
// objects, bounds, serialisation and the change sink. These are exports of
// libzdrawing beside the 27 rows of ZDrawingEntries.inc, which the program
// binds; the program itself never calls the functions below.
//
// Handles are addresses that stay valid until their page or object is
// deleted. A stale or foreign handle never crashes: readers answer their
// failure value (nil, 0, false, -1 where 0 is a valid answer) and writers
// answer false. No C++ exception leaves the library. Texts are
// zero-terminated UTF-8; a text handed out through `char **` goes back
// through zdraw_freeString. Everything runs on one thread at a time (the
// program's main thread); the library serialises its own calls besides.
#pragma once

#include "ZAbi.h"

#include <cstdint>

// Object kinds, the answer of zdraw_objectObtainObjectType. The numbers not
// listed here are not used by this library.
enum ZDrawKind : std::int32_t {
    ZDrawKindNone = 0, // nil or stale handle
    ZDrawKindLabel = 1,
    ZDrawKindImage = 2,
    ZDrawKindConnector = 3, // sub-kind: ZDrawConnectorType
    ZDrawKindRectangle = 4,
    ZDrawKindEllipse = 5,
    ZDrawKindDatabase = 6,
    ZDrawKindCloud = 7,
    ZDrawKindTrigger = 8,
    ZDrawKindTriangle = 9, // sub-kind: ZDrawTriangleStyle
    ZDrawKindServer = 10,
    ZDrawKindDesktop = 11,
    ZDrawKindLaptop = 12,
    ZDrawKindMobile = 13,
    ZDrawKindRightArrow = 15,
    ZDrawKindUserShape = 19, // sub-kind: ZDrawUserShapeStyle
    ZDrawKindContainer = 20, // holds objects
    ZDrawKindTileLayer = 21, // holds objects; sub-kind: ZDrawTileLayerLayout
    ZDrawKindGroup = 22,     // holds objects
    ZDrawKindChart = 23,     // a placed chart
};

// Sub-kinds. Every other kind has sub-kind 0.
enum ZDrawConnectorType : std::int32_t { ZDrawConnectorLine = 0, ZDrawConnectorArrow = 1 };
enum ZDrawTriangleStyle : std::int32_t { ZDrawTriangleIsosceles = 0, ZDrawTriangleRight = 1 };
enum ZDrawUserShapeStyle : std::int32_t { ZDrawUserShapeMan = 0, ZDrawUserShapeWoman = 1, ZDrawUserShapeUser = 2 };
enum ZDrawTileLayerLayout : std::int32_t {
    ZDrawTileLayoutHorizontal = 0,
    ZDrawTileLayoutVertical = 1,
    ZDrawTileLayoutGrid = 2,
};

// Page coordinates; width and height are never negative.
struct ZDrawRect {
    double x;
    double y;
    double width;
    double height;
};

// ---- Change sink ----------------------------------------------------------

// What one change touched (bits of `changes`).
enum : std::uint32_t {
    ZDrawChangeObjects = 1,   // objects added, removed, restacked, renamed, locked, shown, hidden, spotlighted
    ZDrawChangeSelection = 2, // the page's selection
    ZDrawChangeFocus = 4,     // the canvas is asked to bring `object` into view
    ZDrawChangeGeometry = 8,  // bounds, payload or page size
};

// Called once for every call that changed something, after the change and
// outside the library's lock (the sink may call back in). `object` is the one
// object concerned, or nil when the change concerns several or the page.
using ZDrawChangeSink = void (*)(void *userData, void *page, std::uint32_t changes, void *object);

// One sink for the whole library; nil removes it.
ZABI_EXPORT void zdraw_api_setChangeSink(ZDrawChangeSink sink, void *userData);

// ---- Pages ----------------------------------------------------------------

// A new empty page (size 0 x 0). `diagram` is an optional key, normally the
// charts library's page diagram handle: every entry that takes a page accepts
// the key in place of the page handle. Nil when the key is already used.
ZABI_EXPORT void *zdraw_api_createPage(const void *diagram);
// The page with this handle or key, or nil.
ZABI_EXPORT void *zdraw_api_findPage(const void *pageOrDiagram);
// Deletes the page and every object on it; their handles become stale.
ZABI_EXPORT ZBool zdraw_api_deletePage(void *page);
ZABI_EXPORT ZBool zdraw_api_pageSetSize(void *page, double width, double height);
ZABI_EXPORT ZBool zdraw_api_pageObtainSize(void *page, double *width, double *height);

// ---- Objects --------------------------------------------------------------

// A new object of `kind` and `subKind` inside `parent` (nil: the page's top
// level; else a container, tile layer or group that is not locked), placed in
// z-order before the child at `index` (-1 or the child count: on top; a
// larger index is refused). It gets a name of its kind that is free on the
// page ("Rectangle 3"), is visible, unlocked and unselected. Nil when any
// argument is refused.
ZABI_EXPORT void *zdraw_api_createObject(void *page, void *parent, std::int32_t index, std::int32_t kind,
                                         std::int32_t subKind, const ZDrawRect *bounds);
// Removes the object with everything inside it, locked or not.
ZABI_EXPORT ZBool zdraw_api_deleteObject(void *page, void *object);
// The page handle (never the key) of a live object, or nil.
ZABI_EXPORT void *zdraw_api_objectObtainPage(void *object);
// The parent object, or nil at the page's top level.
ZABI_EXPORT void *zdraw_api_objectObtainParent(void *object);
// The place among its siblings (0 = bottom), or -1.
ZABI_EXPORT std::int32_t zdraw_api_objectObtainIndex(void *object);
// The sub-kind whatever the kind, or -1.
ZABI_EXPORT std::int32_t zdraw_api_objectObtainSubKind(void *object);
// Refused for a locked object (or one inside a locked object) and for a
// negative or non-finite size.
ZABI_EXPORT ZBool zdraw_api_objectSetBounds(void *page, void *object, const ZDrawRect *bounds);
ZABI_EXPORT ZBool zdraw_api_objectObtainBounds(void *object, ZDrawRect *bounds);
ZABI_EXPORT ZBool zdraw_api_objectSetVisible(void *page, void *object, ZBool visible);
// A page has at most one spotlighted object: spotlighting one clears the
// others.
ZABI_EXPORT ZBool zdraw_api_objectSetSpotlighted(void *page, void *object, ZBool spotlighted);
// The charts library's own data of the object (text, picture path, chart
// reference...), kept and serialised as an opaque UTF-8 text.
ZABI_EXPORT ZBool zdraw_api_objectSetPayload(void *page, void *object, const char *payload);
ZABI_EXPORT ZBool zdraw_api_objectObtainPayload(void *object, char **payload);

// ---- Selection and arrange -------------------------------------------------

// The selected objects of the page in tree order (depth first, bottom first).
ZABI_EXPORT std::int32_t zdraw_api_obtainSelectedCount(void *page);
ZABI_EXPORT void *zdraw_api_obtainSelectedObject(void *page, std::int32_t index);
// Moves every selected object to the top (front) or bottom of its own
// parent, keeping their order among themselves.
ZABI_EXPORT ZBool zdraw_api_bringSelectedObjectsTo(void *page, ZBool front);

// ---- Serialisation ---------------------------------------------------------
//
// JSON texts. A page: {"format": "zdrawing-page", "version": 1, "width",
// "height", "objects": [...]}; a copied selection: {"format":
// "zdrawing-objects", "version": 1, "objects": [...]}. An object: "kind",
// "subKind", "name", "displayName", "bounds" [x, y, width, height], "locked",
// "visible", "spotlighted", "payload", and "children" for the kinds that hold
// objects. Selection is not kept. Input is checked whole before anything
// changes: malformed input is refused and leaves the page as it was.

ZABI_EXPORT ZBool zdraw_api_pageToJson(void *page, char **json);
// Replaces the page's size and objects; every old object handle goes stale.
ZABI_EXPORT ZBool zdraw_api_pageLoadJson(void *page, const char *json, std::int32_t length);
// The selected objects with everything inside them, for the clipboard.
ZABI_EXPORT ZBool zdraw_api_selectedObjectsToJson(void *page, char **json);
// Inserts copied objects into `parent` before the child at `index` as
// zdraw_api_createObject does; a name already used on the page is replaced by
// a free one of the kind. The pasted objects become the selection. Answers
// the number of objects pasted at the top of the fragment, -1 when refused.
ZABI_EXPORT std::int32_t zdraw_api_pasteObjectsJson(void *page, void *parent, std::int32_t index, const char *json,
                                                    std::int32_t length);
