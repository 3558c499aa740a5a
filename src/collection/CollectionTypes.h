// The small types that the collection frame, its controls and its drag and
// drop share: styles, orientations, drag options, the item-address records,
// drop effects, key codes and the scaling rule.
//
// Lengths are written in 96-DPI design units. Qt already lays widgets out in
// device-independent pixels, so a scale of 100 % is the normal case; the
// scaling rule S(n) is kept so that sizes follow a change of scale exactly as
// the frame's fields say (ChangeScale).
#pragma once

#include "NestedList.h" // TShiftState, TMouseButton

#include <QList>
#include <QPoint>
#include <QtGlobal>

#include <functional>

class QObject;
class QKeyEvent;
class QMouseEvent;

enum TZelmoraCollectionFrameStyle : quint8 { cfDefault, cfMetric, cfSort };
enum TZelmoraCollectionFrameOrientation : quint8 { cfHorizontal, cfVertical };

enum TCFDragDropOption : quint8 {
    cfSingleDragDrop,
    cfMultiDragDrop,
    cfInternalCrossDragDrop,
    cfDragDropInwards,
    cfDragDropOutwards,
    cfDragDropOnItem,
    cfAlwaysShowDraggableCursor,
};
// One byte: bit n is the n-th option.
using TCFDragDropOptions = quint8;
constexpr TCFDragDropOptions cfOption(TCFDragDropOption AOption) { return TCFDragDropOptions(1u << AOption); }
constexpr bool HasOption(TCFDragDropOptions AOptions, TCFDragDropOption AOption)
{
    return (AOptions & cfOption(AOption)) != 0;
}
template <class... T>
constexpr TCFDragDropOptions cfOptions(T... AOptions)
{
    return TCFDragDropOptions((0u | ... | (1u << AOptions)));
}

// The effects a drag offers or a target accepts.
enum TDragType : quint8 { dtCopy, dtMove, dtLink };
using TDragTypes = quint8;
constexpr TDragTypes dtSet(TDragType AType) { return TDragTypes(1u << AType); }

// Drop effects as a drop target reports them.
inline constexpr qint32 DROPEFFECT_NONE = 0;
inline constexpr qint32 DROPEFFECT_COPY = 1;
inline constexpr qint32 DROPEFFECT_MOVE = 2;
inline constexpr qint32 DROPEFFECT_LINK = 4;
inline constexpr qint32 DROPEFFECT_SCROLL = qint32(0x80000000u);

// One item of a frame: view and item, both 0-based. In the frame's selection
// lists an ItemIndex of -1 stands for the last item of the view.
struct STCollectionItemIndex {
    int ViewIndex = 0;
    int ItemIndex = 0;
    bool operator==(const STCollectionItemIndex &) const = default;
};
using TCollectionItemIndexList = QList<STCollectionItemIndex>;

// One dragged item: where it came from, where it is over now, and whether a
// drop would insert before CurrentIndex rather than land on that item.
struct STDragCollectionItemInfo {
    int OldListIndex = -1;
    int OldIndex = -1;
    int CurrentListIndex = -1;
    int CurrentIndex = -1;
    bool IsInsert = false;
    void Init() { *this = STDragCollectionItemInfo(); }
};
using PDragCollectionItemInfo = STDragCollectionItemInfo *;

using TDragDropTargetEnter = std::function<void(QObject *Sender, TShiftState ShiftState, QPoint Point, qint32 &Effect)>;
using TDragDropTargetOver = TDragDropTargetEnter;
using TDragDropTargetLeave = std::function<void(QObject *Sender)>;
using TDragDropTargetDrop = TDragDropTargetEnter;
using TDragDropTargetDragStart = std::function<void()>;
using TDragDropTargetDragEnd = std::function<void()>;

// What the frame keeps per registered outside drop target: the target's own
// events and effects while a drag of the frame runs, the values it takes
// during such a drag, and the start and end notifications.
struct STDropTargetInfo {
    bool IsRemoveAction = false;
    TDragDropTargetEnter OnEnterEvent;
    TDragDropTargetOver OnOverEvent;
    TDragDropTargetLeave OnLeaveEvent;
    TDragTypes DragTypes = 0;
    TDragDropTargetEnter OnCustomEnterEvent;
    TDragDropTargetOver OnCustomOverEvent;
    TDragDropTargetLeave OnCustomLeaveEvent;
    TDragTypes CustomDragTypes = 0;
    TDragDropTargetDragStart OnDragStartEvent;
    TDragDropTargetDragEnd OnDragEndEvent;
    void Init() { *this = STDropTargetInfo(); }
};

// n scaled by a percentage, rounded as MulDiv rounds.
int MulDiv(int ANumber, int ANumerator, int ADenominator);
inline int ScaleByPercent(int AValue, int APercent) { return MulDiv(AValue, APercent, 100); }

// Key codes the frame reacts to.
inline constexpr quint16 VK_TAB = 9;
inline constexpr quint16 VK_SHIFT = 16;
inline constexpr quint16 VK_CONTROL = 17;
inline constexpr quint16 VK_ESCAPE = 27;
inline constexpr quint16 VK_SPACE = 32;
inline constexpr quint16 VK_PRIOR = 33;
inline constexpr quint16 VK_NEXT = 34;
inline constexpr quint16 VK_END = 35;
inline constexpr quint16 VK_HOME = 36;
inline constexpr quint16 VK_LEFT = 37;
inline constexpr quint16 VK_UP = 38;
inline constexpr quint16 VK_RIGHT = 39;
inline constexpr quint16 VK_DOWN = 40;
inline constexpr quint16 VK_DELETE = 46;
inline constexpr quint16 VK_A = 65;
inline constexpr quint16 VK_C = 67;
inline constexpr quint16 VK_V = 86;
inline constexpr quint16 VK_APPS = 93;

// Scroll codes of a scroll message.
inline constexpr int SB_LINELEFT = 0;
inline constexpr int SB_LINERIGHT = 1;
inline constexpr int SB_RIGHT = 7;

// The virtual key of a Qt key; 0 for keys the frame does not know.
quint16 VirtualKeyOfQtKey(int AQtKey);
// The shift state of a key or mouse event (buttons held, modifiers, and
// ssDouble for a double click).
TShiftState ShiftStateOf(const QKeyEvent *AEvent);
TShiftState ShiftStateOf(const QMouseEvent *AEvent);

// Whether a key is held down now, as the application saw its key presses
// and releases.
bool IsKeyDown(quint16 AVirtualKey);
// Starts following the keys; the frame calls it when it is created.
void StartKeyStateTracking();
