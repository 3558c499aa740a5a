// The connection editor's page grid: every page puts its captions at 8 and
// its fields at 180 from the page's left edge, rows start 16 below the
// page's top, and each field has the width of its kind (a text or an
// editable list 428, a drop-down list 200, a port 49, a number 74; inside a
// group box the fields stand at 172 and texts are 416 wide, on the HTTP
// tunnel's inner pages 412). A caption wider than its column pushes the
// fields right rather than being cut, and the texts give up that room so
// the page keeps its width. Main thread only; nothing here fails.
#pragma once

#include <functional>

class QFormLayout;
class QWidget;

namespace ConnectionPageGrid {

inline constexpr int CaptionLeft = 8;
inline constexpr int FieldLeft = 180;
inline constexpr int BoxFieldLeft = 172;
inline constexpr int RowsTop = 16;
inline constexpr int LongWidth = 428;
inline constexpr int BoxLongWidth = 416;
inline constexpr int InnerPageLongWidth = 412;
inline constexpr int ShortWidth = 200;
inline constexpr int PortWidth = 49;
inline constexpr int NumberWidth = 74;
// The "..." button beside a field.
inline constexpr int ButtonSize = 21;
inline constexpr int ButtonGap = 3;
inline constexpr int RowPitch = 28;

// A 96-dpi length in the window's pixels.
using TScale = std::function<int(int)>;

enum class TFieldKind { Other, Long, Short, Port, Number };

// Marks a field whose kind its class does not tell: a port or a number.
void MarkField(QWidget *AField, TFieldKind AKind);
TFieldKind FieldKind(const QWidget *AField);

// Puts the caption column of AForm at CaptionLeft and its fields at
// AFieldLeft; rows start at RowsTop.
void PlaceColumns(QFormLayout *AForm, int AFieldLeft, const TScale &AScale);

// Gives each field of AForm the width of its kind, a text ALongWidth; a
// field beside its "..." button is found inside the row's holder, and the
// holder keeps its row's height.
void SizeFields(QFormLayout *AForm, int ALongWidth, const TScale &AScale);

// The width of a field of its kind; 0 for a field the grid leaves alone.
int FieldWidth(const QWidget *AField, int ALongWidth, const TScale &AScale);

} // namespace ConnectionPageGrid
