// What the charts library keeps in a page object's payload, and the
// libzdrawing rows it calls besides its programming interface.
#pragma once

#include "ZAbi.h"
#include "ZDrawingApi.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

#define ZNAMED(position, result, name, params) extern "C" result name params;
#include "ZDrawingEntries.inc"
#undef ZNAMED

namespace tarnimpl {

struct Workspace;

// The payload of an object: a small JSON object with one member, "chartId"
// (the chart's identifier, which stays the same from one session to the
// next, see Workspace::chartIdentifier), "text" or "image" (a path).
struct ObjectPayload {
    void *chart = nullptr; // the chart the identifier names in this workspace, or nil
    std::optional<QString> text;
    std::optional<QString> image;
};

// Empty when the chart has no identifier.
QByteArray chartPayload(const Workspace &workspace, void *chart);
QByteArray textPayload(const QString &text);
QByteArray imagePayload(const QString &path);
// Empty members for an object without a payload or with one this library
// did not write.
ObjectPayload readPayload(void *object);

// The top-level objects of a page, bottom first.
std::int32_t topLevelCount(void *page);
void *topLevelObject(void *page, std::int32_t index);
// An object's bounds in page units; empty for a handle that is no object.
QRectF objectBounds(void *object);

// Gives every chart object of the page, in groups too, that has no name of
// its own the name of its chart, so that the page's object list calls the
// charts as the workspace does; with renamedChart, also the objects of that
// chart that were called by its old name. A name the user gave stays.
void nameChartObjects(const Workspace &workspace, void *page, void *renamedChart = nullptr,
                      const QString &oldName = QString());

} // namespace tarnimpl
