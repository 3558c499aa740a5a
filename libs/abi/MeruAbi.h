// Types shared by the program and libmeru, the diagram library: the records
// that cross its entries, the messages it exchanges with the objects that
// wrap its contexts and controls, and the plug-in record through which a
// diagram's owner (the program, the charts library, the data-profiling
// library) lets libmeru show, drive and print that diagram.
//
// Conventions of every entry (MeruEntries.inc):
// - Handles (contexts, controls, diagrams, property accessors) are opaque
//   pointers. An entry given a handle it did not make, or one already freed,
//   does nothing and answers its failure value (0, false, nil).
// - Texts are zero-terminated UTF-8. A text the library hands out is freed
//   with vf_freeString.
// - Booleans are one byte (ZBool).
// - Every call is made on the program's main thread; the library checks it
//   with the program-wide callback's "vfAssertIsMainThread" where it creates
//   objects.
//
// The screen side. A control is the library's half of a window: the program
// owns the window (a QWidget) and hands its events to
// vf_controlHandleMessage as window messages (VFWM_*, below); the library
// paints with the QPainter the program passes, keeps zoom, scroll position
// and pointer state, and asks back through the control's callback for what
// only the window knows (its size, its handle, the keys down) or tells it
// what changed (cursor, zoom, context menu, input prompt). The window handle
// the program gives out (vfMessageGetWin32Handle) is its QWidget; the library
// repaints by calling update() on it, which is why both sides must link the
// same Qt.
//
// The diagram side. A diagram is made with vf_diagramCreate from a
// TVFDiagramClass record: the owner supplies its size, drawing, hit-testing,
// input and paging; the library does the zoom, scrolling, panning, cursor,
// context-menu and printing around it. Another library reaches these entries
// by dlopen("libmeru.so", RTLD_NOLOAD) and dlsym once the program has loaded
// libmeru.
#pragma once

#include "ZAbi.h"

#include <cstddef>
#include <cstdint>

extern "C" {

// ---------------------------------------------------------------- geometry

// The first field of every geometry record. A record the program makes
// carries internal = true; the library ignores the flag.
struct TVFControlGeometryInternal {
    ZBool value = 1;
    operator bool() const { return value != 0; }
};

struct TVFControlPoint {
    TVFControlGeometryInternal internal;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct TVFControlSize {
    TVFControlGeometryInternal internal;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct TVFControlRect {
    TVFControlGeometryInternal internal;
    TVFControlPoint origin;
    TVFControlSize size;
};

// R, G, B 0 to 255 (larger values are masked to 8 bits by readers), A 0 to 1.
struct TVFColor {
    std::int32_t R = 0;
    std::int32_t G = 0;
    std::int32_t B = 0;
    double A = 1.0;
};

// Distances from the four sides, in diagram units.
struct TVFRectEdge {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// How a diagram's text is drawn. fontFamily is empty for the default font
// (vf_setDefaultFont).
struct TVFTextOption {
    double fontSize = 0; // points; 0: the default size
    std::int32_t fontWeight = 400;
    ZBool italic = 0;
    ZBool underline = 0;
    ZBool wordWrap = 0;
    TVFColor color;
};

// Small enumerations of the property kinds, passed as 32-bit integers; their
// values belong to the diagram that reads them.
using TVFAlign = std::int32_t;
using TVFPosition = std::int32_t;
using TVFHintPosition = std::int32_t;
using TVFArrangement = std::int32_t;
using TVFSymbolStyle = std::int32_t;

// ------------------------------------------------------------- messages

// The messages of a context's or control's callback. The program answers
// GetControlSize, GetDisplaySize, GetWin32Handle, GetKeyMask,
// NotifyCursorChanged, NotifyScaleChanged, NotifyRightClickMenu,
// NotifyActiveDiagramChanged, GetPrintConfig, NotifyStartPrint and
// NotifyInput; the library sends the others for whoever wants them.
enum TVFMessage : std::int32_t {
    vfMessageGetControlSize = 0,       // wParam: TVFControlSize* to fill
    vfMessageGetDisplaySize = 1,       // wParam: TVFControlSize* to fill
    vfMessageGetScaleFactor = 2,       // wParam: double* to fill
    vfMessageNotifyDirtyRect = 3,      // wParam: const TVFControlRect* (control space)
    vfMessageNotifyRepaint = 4,        //
    vfMessageNotifyResetScroller = 5,  //
    vfMessageGetWin32Handle = 6,       // wParam: void** to fill with the window
    vfMessageGetMousePosition = 7,     // wParam: TVFControlPoint* to fill
    vfMessageGetKeyMask = 8,           // wParam: uint32_t* to fill (vfKeyMask*)
    vfMessageNotifyCursorChanged = 9,  // lParam: the cursor type (vfCursor*)
    vfMessageNotifyScaleChanged = 10,  // lParam: 0
    vfMessageNotifyRightClickMenu = 11, // wParam: const TVFDiagramRightClickParam*
    vfMessageNotifyActiveDiagramChanged = 12, // wParam: the control, lParam: the diagram
    vfMessageNotifyObjectDisposal = 13, // wParam: the handle going away
    vfMessageGetPrintConfig = 14,       // wParam: TVFPrintConfig* to fill
    vfMessageNotifyStartPrint = 15,     // wParam: the printer, lParam: const TVFPrintInfo*
    vfMessageNotifyError = 16,          // wParam: const char* (UTF-8) error text
    vfMessageNotifyInput = 17,          // wParam: const TVFInputRequest*
};

// The program-wide callback (vf_registerCallback): a request by name with
// one pointer of data. Names: "vfAssertIsMainThread" (data: ZBool* to
// fill), "vfCreatePrinterControl" (data: a context, to which the program adds
// a printer control), "vfLocalizeString" (data: TVFLocalizeStringRequest*).
using TVFProgramCallback = void (*)(const char *name, void *data);

// The callback of a context or control, with the user data it was
// registered with.
using TVFObjectCallback = void (*)(void *userData, std::int32_t message, std::uint64_t wParam,
                                   std::int64_t lParam);

// The data of "vfLocalizeString": the English text, and the buffer, starting
// at byte 8, for its zero-terminated translation. Left unchanged when the
// program has no translation hook.
enum : std::int32_t { VFLocalizeBufferSize = 4096 };
struct TVFLocalizeStringRequest {
    const char *text;
    char buffer[VFLocalizeBufferSize];
};

// Cursor types of vfMessageNotifyCursorChanged; a diagram may use higher
// numbers of its own, which the program maps or shows as the default.
enum : std::int32_t {
    vfCursorDefault = 0,
    vfCursorIBeam = 1,
    vfCursorCross = 2,
    vfCursorHandPoint = 3,
};

// Bits of vfMessageGetKeyMask (bit 1 is never set).
enum : std::uint32_t {
    vfKeyMaskShift = 2,
    vfKeyMaskCtrl = 4,
    vfKeyMaskAlt = 8,
    vfKeyMaskLeftButton = 16,
    vfKeyMaskRightButton = 32,
    vfKeyMaskMiddleButton = 64,
};

// What a right click asks the program to show a menu for. clientContextType
// and clientContext come from the diagram (TVFDiagramClass::rightClick);
// popupPoint is in control space.
struct TVFDiagramRightClickParam {
    std::int32_t clientContextType = 0;
    void *clientContext = nullptr;
    void *sourceTriggerEvent = nullptr;
    TVFControlPoint popupPoint;
};

// ------------------------------------------------------------- input prompt

// The record of vfMessageNotifyInput (112 bytes). The program replies with
// vf_controlReceiveInputValue (one value) to vf_controlReceiveInputValue4
// (four), passing both request words back unchanged.
struct TVFInputRequest {
    std::uint64_t requestWord1;
    std::uint64_t requestWord2;
    const char *title;        // or nil
    const char *message;      // or nil
    std::int32_t fieldCount;  // 1 to 4 are used
    std::int32_t reserved0;
    const char *labels[4];
    const char *defaultValues[4];
    std::int32_t focusIndex;
    std::int32_t reserved1;
};
static_assert(sizeof(TVFInputRequest) == 112);
static_assert(offsetof(TVFInputRequest, fieldCount) == 32);
static_assert(offsetof(TVFInputRequest, labels) == 40);
static_assert(offsetof(TVFInputRequest, defaultValues) == 72);
static_assert(offsetof(TVFInputRequest, focusIndex) == 104);

// ------------------------------------------------------------- printing

enum TVFPaperOrientation : std::int32_t { vfPortrait = 0, vfLandscape = 1 };

// What vfMessageNotifyStartPrint carries: the diagram and its page count.
struct TVFPrintInfo {
    void *diagram;
    std::int32_t totalNumOfPage;
    std::int32_t paperOrientation; // TVFPaperOrientation
};

// What the printer control fills for vfMessageGetPrintConfig.
// deviceContext is the QPainter open on the print job's current page.
struct TVFPrintConfig {
    std::int32_t dpi;           // horizontal logical pixels per inch
    std::int32_t reserved0;
    void *deviceContext;        // QPainter*
    std::int32_t pageWidth;     // printable area, device pixels
    std::int32_t pageHeight;
    double leftMargin;          // millimetres
    double rightMargin;
    double topMargin;
    double bottomMargin;
    std::int32_t currentPage;   // 1-based; 0 when the program does not count
    std::int32_t reserved1;
};
static_assert(offsetof(TVFPrintConfig, deviceContext) == 8);
static_assert(offsetof(TVFPrintConfig, pageWidth) == 16);
static_assert(offsetof(TVFPrintConfig, leftMargin) == 24);
static_assert(offsetof(TVFPrintConfig, currentPage) == 56);

// ------------------------------------------------------------- window messages

// The events a window hands to vf_controlHandleMessage, numbered as Windows
// numbers its window messages. vf_controlHandleMessage answers 0 when the
// library consumed the event, anything else when the window should handle it.
enum : std::uint32_t {
    VFWM_SIZE = 0x0005,        // lParam: vfPackPoint(width, height)
    VFWM_SETFOCUS = 0x0007,
    VFWM_KILLFOCUS = 0x0008,
    VFWM_PAINT = 0x000F,       // wParam: the window's QPainter*; lParam: const TVFControlRect* or 0
    VFWM_SETCURSOR = 0x0020,
    VFWM_GETDLGCODE = 0x0087,
    VFWM_KEYDOWN = 0x0100,     // wParam: virtual-key code (VFVK_*), lParam: 0
    VFWM_KEYUP = 0x0101,
    VFWM_CHAR = 0x0102,        // wParam: Unicode code point
    VFWM_MOUSEMOVE = 0x0200,   // wParam: VFMK_* buttons and keys, lParam: vfPackPoint(x, y)
    VFWM_LBUTTONDOWN = 0x0201,
    VFWM_LBUTTONUP = 0x0202,
    VFWM_LBUTTONDBLCLK = 0x0203,
    VFWM_RBUTTONDOWN = 0x0204,
    VFWM_RBUTTONUP = 0x0205,
    VFWM_MBUTTONDOWN = 0x0207,
    VFWM_MBUTTONUP = 0x0208,
    // wParam: VFMK_* in the low word, the signed wheel delta (120 a notch) in
    // the high word; lParam: vfPackPoint of the pointer in control space.
    VFWM_MOUSEWHEEL = 0x020A,
    VFWM_MOUSEHWHEEL = 0x020E,
    VFWM_MOUSELEAVE = 0x02A3,
};

// Mouse-message key and button flags.
enum : std::uint32_t {
    VFMK_LBUTTON = 0x0001,
    VFMK_RBUTTON = 0x0002,
    VFMK_SHIFT = 0x0004,
    VFMK_CONTROL = 0x0008,
    VFMK_MBUTTON = 0x0010,
    VFMK_ALT = 0x0020, // Windows has no such bit; the Alt key state rides here
};

// The virtual-key codes the library acts on.
enum : std::uint32_t {
    VFVK_ESCAPE = 0x1B,
    VFVK_PRIOR = 0x21,
    VFVK_NEXT = 0x22,
    VFVK_END = 0x23,
    VFVK_HOME = 0x24,
    VFVK_LEFT = 0x25,
    VFVK_UP = 0x26,
    VFVK_RIGHT = 0x27,
    VFVK_DOWN = 0x28,
    VFVK_DELETE = 0x2E,
    VFVK_0 = 0x30,
    VFVK_ADD = 0x6B,
    VFVK_SUBTRACT = 0x6D,
    VFVK_OEM_PLUS = 0xBB,
    VFVK_OEM_MINUS = 0xBD,
};

// A point (or size) in one lParam: x in the low 16 bits, y in the next 16,
// both signed.
inline std::int64_t vfPackPoint(std::int32_t x, std::int32_t y)
{
    return static_cast<std::int64_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(x))) |
                                     (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16));
}
inline std::int32_t vfPointX(std::int64_t lParam) { return static_cast<std::int16_t>(lParam & 0xFFFF); }
inline std::int32_t vfPointY(std::int64_t lParam) { return static_cast<std::int16_t>((lParam >> 16) & 0xFFFF); }

// ------------------------------------------------------------- diagrams

// What the library offers a diagram's owner, handed over once by attach.
struct TVFDiagramHost {
    std::uint32_t size; // sizeof(TVFDiagramHost)
    // Repaints every control showing the diagram (after the owner changed
    // what it draws or its size).
    void (*invalidate)(void *diagram);
    // Asks the program for one to four values through the control's
    // vfMessageNotifyInput; the answer comes to TVFDiagramClass::inputReceived.
    void (*requestInput)(void *control, const TVFInputRequest *request);
    // Whether a mode of vf_diagramActivateDiagramMode is on.
    ZBool (*hasDiagramMode)(void *diagram, std::int32_t mode);
    // Whether a use case of vf_controlActivateUseCase is on for a control.
    ZBool (*hasUseCase)(void *control, std::int32_t useCase);
    // The font of vf_setDefaultFont: its family (UTF-8, zero-terminated,
    // cut to capacity) and its point size (0 when none was set).
    std::int32_t (*defaultFont)(char *family, std::int32_t capacity);
};

// Kinds of TVFDiagramClass::mouse.
enum : std::int32_t {
    vfMousePress = 0,
    vfMouseMove = 1,
    vfMouseRelease = 2,
    vfMouseDoubleClick = 3,
};

// Kinds of TVFDiagramClass::externalDrag.
enum : std::int32_t {
    vfDragBegin = 0,
    vfDragMove = 1,
    vfDragDrop = 2,
    vfDragEnd = 3,
};

// The plug-in record of one kind of diagram. Points and sizes are in diagram
// space: pixels at zoom 1 and scaling factor 1. Every member but size,
// getSize and draw may be nil. owner is the pointer given to vf_diagramCreate;
// control is the library control the event came through.
struct TVFDiagramClass {
    std::uint32_t size; // sizeof(TVFDiagramClass)
    // Called once from vf_diagramCreate with the new diagram and the host's
    // services, before the diagram is used.
    void (*attach)(void *owner, void *diagram, const TVFDiagramHost *host);
    // The diagram's extent.
    void (*getSize)(void *owner, TVFControlSize *size);
    // Draws what lies inside area on painter (a QPainter*), which is already
    // translated and scaled so that diagram coordinates are used; scale is
    // device pixels per diagram unit.
    void (*draw)(void *owner, void *painter, const TVFControlRect *area, double scale);
    // The diagram's object under a point, or nil; writes the cursor type to
    // show there.
    void *(*hitTest)(void *owner, const TVFControlPoint *point, std::int32_t *cursor);
    // Pointer input; answers true when the diagram took the event (a press it
    // takes keeps the following moves and the release; one it refuses starts
    // panning). keyMask holds vfKeyMask* bits.
    ZBool (*mouse)(void *owner, void *control, std::int32_t kind, std::int32_t button,
                   const TVFControlPoint *point, std::uint32_t keyMask);
    // A key press (VFVK_* or another virtual-key code); true when taken.
    ZBool (*key)(void *owner, void *control, std::uint32_t virtualKey, std::uint32_t keyMask);
    // Fills what a right click at point refers to.
    void (*rightClick)(void *owner, void *control, const TVFControlPoint *point,
                       TVFDiagramRightClickParam *param);
    // The program's answer to requestInput, values in field order.
    void (*inputReceived)(void *owner, void *control, std::uint64_t requestWord1, std::uint64_t requestWord2,
                          std::int32_t count, const char *const *values);
    // An external drag over a view (vfDrag*); point is nil for begin and end.
    void (*externalDrag)(void *owner, void *control, std::int32_t kind, const TVFControlPoint *point);
    // Paging. pageCount answers how many pages the diagram needs for a page
    // of this size; drawPage draws page index (0-based) on painter, set up so
    // that the page's rectangle is (0, 0, page). When pageCount is nil the
    // library cuts the extent into pages row by row and draws them with draw.
    std::int32_t (*pageCount)(void *owner, const TVFControlSize *page);
    void (*drawPage)(void *owner, void *painter, std::int32_t pageIndex, const TVFControlSize *page);
    // TVFPaperOrientation the diagram prints in.
    std::int32_t orientation;
    // Called once when the diagram is freed.
    void (*dispose)(void *owner);
    // The extent the diagram runs to when it is longer than its extent (a
    // table with more rows than one extent holds), or nil for none: a view
    // that fits the whole diagram fits the extent into its window and lets
    // the rest below be scrolled to.
    void (*getRunningSize)(void *owner, TVFControlSize *size);
    // A wheel turn over point (delta in 120ths of a notch, positive away
    // from the user), or nil: true when the diagram took it (a part of it
    // that scrolls on its own), else the view scrolls.
    ZBool (*wheel)(void *owner, void *control, const TVFControlPoint *point, std::int32_t delta,
                   std::uint32_t keyMask);
};

} // extern "C"
