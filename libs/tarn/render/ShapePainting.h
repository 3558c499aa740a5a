// The drawing shapes of a dashboard page (lines, arrows, rectangles,
// triangles, devices, people) as simple vector outlines. Each shape fills
// the bounds it is given and stays inside them; the painter's state is left
// as it was. Main thread or any thread that owns the painter; nothing fails.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

#include <cstdint>

namespace tarn {

// Paints the shape of the object kind and sub-kind (ZDrawKind and its
// sub-kinds) into bounds with ink. Returns false for a kind that is no
// drawing shape (labels, images, charts, containers); nothing is painted then.
bool paintShape(QPainter &painter, const QRectF &bounds, std::int32_t kind, std::int32_t subKind, const QColor &ink);

} // namespace tarn
