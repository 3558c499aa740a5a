// Controls, views and printers: the library's half of a window or a print
// job.
#include "MeruObjects.h"
#include "ViewEngine.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace meruimpl;

namespace {

// Makes the control only on the main thread and registers it before handing it out, since the live
// lookups refuse an unregistered pointer. The caller holds it until freeControl.
Control *createControl(Control::Role role)
{
    if (!onMainThread())
        return nullptr;
    auto *control = new Control(role);
    registerObject(control);
    return control;
}

// Callers pass the result of liveView or livePrinter, so a null, stale or wrong-role handle
// arrives here as null. A second free of the same handle therefore does nothing.
void freeControl(Control *control)
{
    if (!control)
        return;
    // The context is kept in a local, so the notice still reaches it whatever the removal does to
    // control->context. Both steps come while the control is registered and allocated.
    if (Context *context = control->context) {
        vf_contextRemoveControl(context, control);
        context->ask(vfMessageNotifyObjectDisposal, reinterpret_cast<std::uint64_t>(control));
    }
    // Out of the registry before the memory goes, so later lookups of the handle fail instead of
    // reaching a deleted object.
    unregisterObject(control);
    delete control;
}

// The four ReceiveInputValue entries meet here: their values become one array with a count, so the
// three-value entry gives the owner a count of 3.
void receiveInput(void *control, std::uint64_t word1, std::uint64_t word2, std::initializer_list<const char *> values)
{
    Control *c = liveView(control);
    if (!c || !c->diagram || !c->diagram->cls.inputReceived)
        return;
    // The array lasts until this function returns; an owner that needs it later has to copy it.
    const std::vector<const char *> list(values);
    c->diagram->cls.inputReceived(c->diagram->owner, c, word1, word2, std::int32_t(list.size()), list.data());
}

} // namespace

void *vf_controlGetContext(void *control)
{
    Control *c = liveControl(control);
    return c ? c->context : nullptr;
}

void *vf_controlGetActiveDiagram(void *control)
{
    Control *c = liveControl(control);
    return c ? c->diagram : nullptr;
}

// Both corners are mapped and the size follows from them. The input is copied into r first, so
// rect and result may be the same record.
void vf_controlSpaceToDiagramSpaceRect(void *control, const TVFControlRect *rect, TVFControlRect *result)
{
    Control *c = liveControl(control);
    if (!c || !rect || !result)
        return;
    const QRectF r = toRectF(*rect);
    *result = toVFRect(QRectF(toDiagram(c, r.topLeft()), toDiagram(c, r.bottomRight())));
}

void vf_controlSpaceToDiagramSpacePoint(void *control, const TVFControlPoint *point, TVFControlPoint *result)
{
    Control *c = liveControl(control);
    if (c && point && result)
        *result = toVFPoint(toDiagram(c, toPointF(*point)));
}

// A size has no position, so the scroll plays no part. With zoom 2 and scaling factor 1.5 the
// scale is 3, and a width of 100 becomes 33.
void vf_controlSpaceToDiagramSpaceSize(void *control, const TVFControlSize *size, TVFControlSize *result)
{
    Control *c = liveControl(control);
    if (!c || !size || !result)
        return;
    const double scale = c->deviceScale();
    result->width = int(std::lround(size->width / scale));
    result->height = int(std::lround(size->height / scale));
}

void vf_controlDiagramSpaceToControlSpaceRect(void *control, const TVFControlRect *rect, TVFControlRect *result)
{
    Control *c = liveControl(control);
    if (!c || !rect || !result)
        return;
    const QRectF r = toRectF(*rect);
    *result = toVFRect(QRectF(toControl(c, r.topLeft()), toControl(c, r.bottomRight())));
}

void vf_controlDiagramSpaceToControlSpacePoint(void *control, const TVFControlPoint *point, TVFControlPoint *result)
{
    Control *c = liveControl(control);
    if (c && point && result)
        *result = toVFPoint(toControl(c, toPointF(*point)));
}

// The reverse of the size mapping above, but rounding is not undone: at scale 3, 100 became 33,
// and 33 comes back as 99.
void vf_controlDiagramSpaceToControlSpaceSize(void *control, const TVFControlSize *size, TVFControlSize *result)
{
    Control *c = liveControl(control);
    if (!c || !size || !result)
        return;
    const double scale = c->deviceScale();
    result->width = int(std::lround(size->width * scale));
    result->height = int(std::lround(size->height * scale));
}

// Scrolls by the smallest distance that brings the rectangle into view, each axis on its own, and
// not at all when both distances are zero.
void vf_controlScrollToVisible(void *control, const TVFControlRect *diagramRect)
{
    Control *c = liveView(control);
    if (!c || !diagramRect)
        return;
    // The origin is mapped as a position, while the size is only multiplied by the scale.
    const QRectF target(toControl(c, toPointF(diagramRect->origin)),
                        QSizeF(diagramRect->size.width, diagramRect->size.height) * c->deviceScale());
    // What the scroll bars cover is not in view.
    const QSize size = visibleViewSize(c);
    QPointF delta;
    // In a view 400 wide, a target from 350 to 450 gives 50 and one starting at -30 gives -30. A
    // target wider than the view cannot fit, so its left edge is lined up; this has to be tested
    // before the right edge.
    if (target.left() < 0 || target.width() > size.width())
        delta.setX(target.left());
    else if (target.right() > size.width())
        delta.setX(target.right() - size.width());
    if (target.top() < 0 || target.height() > size.height())
        delta.setY(target.top());
    else if (target.bottom() > size.height())
        delta.setY(target.bottom() - size.height());
    if (delta.isNull())
        return;
    scrollViewBy(c, delta);
}

void vf_controlGetControlSize(void *control, TVFControlSize *size)
{
    Control *c = liveControl(control);
    if (!c || !size)
        return;
    const QSize s = c->viewSize();
    size->width = s.width();
    size->height = s.height();
}

void vf_controlGetControlRect(void *control, TVFControlRect *rect)
{
    Control *c = liveControl(control);
    if (!c || !rect)
        return;
    *rect = toVFRect(QRectF(QPointF(0, 0), QSizeF(c->viewSize())));
}

void vf_controlGetDiagramRectInControlSpace(void *control, TVFControlRect *rect)
{
    Control *c = liveControl(control);
    if (!c || !rect)
        return;
    const QSizeF extent = c->diagram ? c->diagram->extent() : QSizeF();
    *rect = toVFRect(QRectF(toControl(c, QPointF(0, 0)), extent * c->deviceScale()));
}

// Written as !(factor > 0) so that NaN is refused along with zero and negatives. An unchanged
// factor returns without a repaint.
void vf_controlSetScalingFactor(void *control, double factor)
{
    Control *c = liveControl(control);
    if (!c || !(factor > 0) || factor == c->scalingFactor)
        return;
    // The same part of the diagram stays in the top-left corner.
    const QPointF corner = toDiagram(c, QPointF(0, 0));
    // The corner had to be taken before this assignment, because the mapping uses the current
    // scale.
    c->scalingFactor = factor;
    // With zoom 1 and a new factor of 2, a corner at diagram point (100, 40) gives a scroll of
    // (200, 80).
    c->scroll = corner * c->deviceScale();
    // A smaller scale shortens the content, so the kept corner may ask for more scroll than is
    // left.
    clampScroll(c);
    repaint(c);
}

// The setter refuses 0, so an answer of 0 means the handle is not a live control.
double vf_controlGetScalingFactor(void *control)
{
    Control *c = liveControl(control);
    return c ? c->scalingFactor : 0.0;
}

void vf_controlSetHasContextMenu(void *control, ZBool hasContextMenu)
{
    if (Control *c = liveControl(control))
        c->hasContextMenu = hasContextMenu != 0;
}

// Replaces the whole set, where activating adds to it: set 3 then activate 5 leaves {3, 5}, and
// set 7 then leaves {7}. Being a set, it does not count, so one deactivation undoes repeated
// activations.
void vf_controlSetUseCase(void *control, std::int32_t useCase)
{
    if (Control *c = liveControl(control)) {
        c->useCases = {useCase};
        repaint(c);
    }
}

void vf_controlActivateUseCase(void *control, std::int32_t useCase)
{
    if (Control *c = liveControl(control)) {
        c->useCases.insert(useCase);
        repaint(c);
    }
}

void vf_controlDeactivateUseCase(void *control, std::int32_t useCase)
{
    if (Control *c = liveControl(control)) {
        c->useCases.erase(useCase);
        repaint(c);
    }
}

void vf_controlResetUseCases(void *control)
{
    if (Control *c = liveControl(control)) {
        c->useCases.clear();
        repaint(c);
    }
}

// The routine and its userData are replaced together. Sizes, window, keys and print settings are
// all asked through it, and a null callback turns those questions into no-ops.
void vf_controlRegisterCallback(void *control, void *userData, TVFObjectCallback callback)
{
    if (Control *c = liveControl(control)) {
        c->userData = userData;
        c->callback = callback;
    }
}

void vf_controlReceiveInputValue(void *control, std::uint64_t requestWord1, const char *value1,
                                 std::uint64_t requestWord2)
{
    receiveInput(control, requestWord1, requestWord2, {value1});
}

void vf_controlReceiveInputValue2(void *control, std::uint64_t requestWord1, const char *value1, const char *value2,
                                  std::uint64_t requestWord2)
{
    receiveInput(control, requestWord1, requestWord2, {value1, value2});
}

void vf_controlReceiveInputValue3(void *control, std::uint64_t requestWord1, const char *value1, const char *value2,
                                  const char *value3, std::uint64_t requestWord2)
{
    receiveInput(control, requestWord1, requestWord2, {value1, value2, value3});
}

void vf_controlReceiveInputValue4(void *control, std::uint64_t requestWord1, const char *value1, const char *value2,
                                  const char *value3, const char *value4, std::uint64_t requestWord2)
{
    receiveInput(control, requestWord1, requestWord2, {value1, value2, value3, value4});
}

// For a printer or a handle that is no longer live the answer is 1, with no message handled.
std::int64_t vf_controlHandleMessage(void *control, void *window, std::uint32_t message, std::uint64_t wParam,
                                     std::int64_t lParam)
{
    Control *c = liveView(control);
    return c ? handleWindowMessage(c, window, message, wParam, lParam) : 1;
}

void *vf_viewCreate() { return createControl(Control::ViewRole); }

// Looking the handle up by role means a printer passed here is left alone, and likewise a view
// passed to vf_printerFree.
void vf_viewFree(void *view) { freeControl(liveView(view)); }

// Steps the zoom about the middle of the view, whereas reset and vf_viewSetZoomRatio pass the
// top-left corner. Dividing by 2.0 keeps the half pixel: a width of 401 gives 200.5.
void vf_viewZoomIn(void *view)
{
    if (Control *c = liveView(view)) {
        const QSize size = c->viewSize();
        setZoom(c, nextZoomStep(c->zoom, true), QPointF(size.width() / 2.0, size.height() / 2.0));
    }
}

void vf_viewZoomOut(void *view)
{
    if (Control *c = liveView(view)) {
        const QSize size = c->viewSize();
        setZoom(c, nextZoomStep(c->zoom, false), QPointF(size.width() / 2.0, size.height() / 2.0));
    }
}

void vf_viewZoomReset(void *view)
{
    if (Control *c = liveView(view))
        setZoom(c, ResetZoom, QPointF(0, 0));
}

void vf_viewSetZoomRatio(void *view, double ratio)
{
    if (Control *c = liveView(view))
        setZoom(c, ratio, QPointF(0, 0));
}

// The zoom alone, without the scaling factor: with zoom 2 and factor 1.5 this gives 2 although the
// content is shown at 3.
double vf_viewGetZoomRatio(void *view)
{
    Control *c = liveView(view);
    return c ? c->zoom : 0.0;
}

// Opens a drag that vf_viewEndExternalDrag must close; updates outside the pair are ignored. A
// second begin is not passed on, and the flag is set before the owner is called so that a nested
// begin returns at once.
void vf_viewBeginExternalDrag(void *view)
{
    Control *c = liveView(view);
    if (!c || c->externalDrag)
        return;
    c->externalDrag = true;
    if (const Diagram *d = c->diagram; d && d->cls.externalDrag)
        d->cls.externalDrag(d->owner, c, vfDragBegin, nullptr);
}

void vf_viewEndExternalDrag(void *view)
{
    Control *c = liveView(view);
    if (!c || !c->externalDrag)
        return;
    c->externalDrag = false;
    if (const Diagram *d = c->diagram; d && d->cls.externalDrag)
        d->cls.externalDrag(d->owner, c, vfDragEnd, nullptr);
}

// A drop does not close the drag: the flag stays set until vf_viewEndExternalDrag.
void vf_viewUpdateExternalDrag(void *view, const TVFControlPoint *point, ZBool isDrop)
{
    Control *c = liveView(view);
    if (!c || !c->externalDrag || !point)
        return;
    const Diagram *d = c->diagram;
    if (!d || !d->cls.externalDrag)
        return;
    // (-1, -1) without a drop: the drag left the view.
    if (point->x == -1 && point->y == -1 && !isDrop) {
        d->cls.externalDrag(d->owner, c, vfDragMove, nullptr);
        return;
    }
    // A drop at (-1, -1) comes here too and is mapped like any other point. The owner gets the
    // address of a local, good only during the call.
    const TVFControlPoint p = toVFPoint(toDiagram(c, toPointF(*point)));
    d->cls.externalDrag(d->owner, c, isDrop ? vfDragDrop : vfDragMove, &p);
}

void *vf_printerCreate() { return createControl(Control::PrinterRole); }

void vf_printerFree(void *printer) { freeControl(livePrinter(printer)); }

// Draws one page. A result of 0 means failure; whether pages remain is told only through
// hasMorePages, which is cleared first so that early returns leave it at 0.
ZBool vf_printerPrintNext(void *printer, void *diagram, ZBool *hasMorePages)
{
    if (hasMorePages)
        *hasMorePages = 0;
    Control *p = livePrinter(printer);
    Diagram *d = liveDiagram(diagram);
    if (!p || !d)
        return 0;
    TVFPrintConfig config{};
    p->ask(vfMessageGetPrintConfig, reinterpret_cast<std::uint64_t>(&config));
    auto *painter = static_cast<QPainter *>(config.deviceContext);
    // The program must already have begun its painter; it is neither begun nor ended here.
    if (!painter || !painter->isActive() || config.pageWidth <= 0 || config.pageHeight <= 0) {
        // The cast gives both branches a common type, as Context and Control pointers do not
        // convert to each other.
        reportError(p->context ? static_cast<Object *>(p->context) : p, localize("The printer is not ready."));
        return 0;
    }
    // Pages are laid out in units of 1/96 inch. At 600 dpi a unit is 6.25 dots, so a page 5000
    // dots wide is 800 units wide.
    const double dotsPerUnit = config.dpi > 0 ? config.dpi / 96.0 : 1.0;
    const QSizeF page(config.pageWidth / dotsPerUnit, config.pageHeight / dotsPerUnit);
    const std::int32_t count = d->pageCount(page);
    // The program counts pages from 1, so its page 3 is index 2. With 0 or less the printer's own
    // nextPage decides.
    const std::int32_t index = config.currentPage > 0 ? config.currentPage - 1 : p->nextPage;
    // Being past the last page is no failure: nothing is drawn and hasMorePages stays 0.
    if (index >= count)
        return 1;
    // The same painter may serve the next page, so the scale must be undone or it would multiply
    // from page to page.
    painter->save();
    painter->scale(dotsPerUnit, dotsPerUnit);
    d->drawPage(*painter, index, page);
    painter->restore();
    p->nextPage = index + 1;
    if (hasMorePages)
        *hasMorePages = index + 1 < count;
    return 1;
}

// Prints the pages in order, starting a new device page between them but not after the last: three
// pages take two newPage calls. A diagram of no pages succeeds without drawing.
ZBool vf_printerPrint(void *printer, void *diagram)
{
    Control *p = livePrinter(printer);
    if (!p || !liveDiagram(diagram))
        return 0;
    // A page number left by an earlier print would otherwise start this one midway.
    p->nextPage = 0;
    ZBool more = 1;
    while (more) {
        if (!vf_printerPrintNext(printer, diagram, &more))
            return 0;
        if (!more)
            break;
        // The program's painter is open on a paged device; the next page
        // begins there.
        TVFPrintConfig config{};
        p->ask(vfMessageGetPrintConfig, reinterpret_cast<std::uint64_t>(&config));
        auto *painter = static_cast<QPainter *>(config.deviceContext);
        auto *device = painter ? dynamic_cast<QPagedPaintDevice *>(painter->device()) : nullptr;
        // A program that numbers pages itself would have this loop draw the same page again, so
        // more than one page is refused then. Pages already drawn stay on the device.
        if (!device || config.currentPage > 0 || !device->newPage())
            return 0;
    }
    return 1;
}
