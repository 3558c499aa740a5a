// What a view does with its window's events: painting at its zoom and scroll
// position, panning, zooming, the cursor, the context menu and the keys.
#pragma once

#include "MeruObjects.h"

#include <QColor>

namespace meruimpl {

// The zoom limits and the ratio after a reset.
inline constexpr double MinimumZoom = 0.1;
inline constexpr double MaximumZoom = 8.0;
inline constexpr double ResetZoom = 1.0;

// The use cases of a view (vf_controlActivateUseCase) that change what it
// does. A view fitting the whole diagram shows all of it, scaled to its
// window and centred, whatever its size; it neither scrolls nor zooms. A
// view-only view takes no pointer or key input: such events go on to the
// program's window.
inline constexpr std::int32_t UseCaseFitWholeDiagram = 3;
inline constexpr std::int32_t UseCaseViewOnly = 33;
// The Boolean property a diagram holds true while a view-only view draws it.
inline constexpr const char *ViewOnlyDrawingProperty = "m_viewOnlyDrawing";

// One event of the window; 0 when the view consumed it.
std::int64_t handleWindowMessage(Control *view, void *window, std::uint32_t message, std::uint64_t wParam,
                                 std::int64_t lParam);

// Paints what the view shows on painter: the background over size, then the
// diagram at the view's zoom and scroll position.
void paintView(const Control *view, QPainter &painter, const QSize &size, const QColor &background);

// Sets the zoom, keeping the diagram point under anchor (control space) in
// place; tells the program when the ratio changed.
void setZoom(Control *view, double ratio, const QPointF &anchor);
double nextZoomStep(double ratio, bool up);

// Keeps the scroll position inside the content; for a view fitting the
// whole diagram, sets its zoom and position to do so.
void clampScroll(Control *view);
// Scrolls by a delta in control pixels, kept inside the content; the scroll
// bars follow and the view repaints.
void scrollViewBy(Control *view, const QPointF &delta);
// The part of the view's window the diagram shows in: its size less the
// scroll bars that show.
QSize visibleViewSize(const Control *view);

// Control space to diagram space and back.
QPointF toDiagram(const Control *control, const QPointF &point);
QPointF toControl(const Control *control, const QPointF &point);

} // namespace meruimpl
