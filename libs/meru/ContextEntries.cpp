// Contexts: the controls and diagrams that belong together, the diagram each
// view shows, batched updates, saving the objects' properties, and printing
// or exporting a diagram.
#include "MeruFile.h"
#include "MeruObjects.h"
#include "ViewEngine.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace meruimpl;

namespace {

template <class T> void eraseFrom(std::vector<T *> &list, T *item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

Diagram *diagramOrActive(Context *context, void *diagram)
{
    if (diagram)
        return liveDiagram(diagram);
    return context ? context->activeDiagram : nullptr;
}

// The whole diagram at a scale, on a white ground.
QImage renderDiagram(const Diagram *diagram, double scale)
{
    const QSizeF extent = diagram->extent();
    const QSize size(std::max(1, int(std::ceil(extent.width() * scale))),
                     std::max(1, int(std::ceil(extent.height() * scale))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    diagram->draw(painter, QRectF(QPointF(0, 0), extent), scale);
    return image;
}

ZBool saveImage(void *context, void *diagram, const char *path, double scale, const char *format)
{
    Context *c = liveContext(context);
    Diagram *d = diagramOrActive(c, diagram);
    if (!c || !d || !path || !*path)
        return 0;
    if (!(scale > 0))
        scale = 1.0;
    const QImage image = renderDiagram(d, scale);
    QSaveFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, format) || !file.commit()) {
        reportError(c, localize("Could not write the file %s.", QString::fromUtf8(path)));
        return 0;
    }
    return 1;
}

} // namespace

void *vf_contextCreate()
{
    if (!onMainThread())
        return nullptr;
    auto *context = new Context;
    registerObject(context);
    return context;
}

void vf_contextFree(void *context)
{
    Context *c = liveContext(context);
    if (!c)
        return;
    for (Control *control : c->controls) {
        control->context = nullptr;
        control->diagram = nullptr;
        repaint(control);
    }
    for (Diagram *diagram : c->diagrams)
        diagram->context = nullptr;
    unregisterObject(c);
    delete c;
}

void vf_contextRegisterCallback(void *context, void *userData, TVFObjectCallback callback)
{
    if (Context *c = liveContext(context)) {
        c->userData = userData;
        c->callback = callback;
    }
}

void vf_contextAddControl(void *context, void *control)
{
    Context *c = liveContext(context);
    Control *k = liveControl(control);
    if (!c || !k || k->context == c)
        return;
    if (k->context)
        vf_contextRemoveControl(k->context, k);
    c->controls.push_back(k);
    k->context = c;
}

void vf_contextRemoveControl(void *context, void *control)
{
    Context *c = liveContext(context);
    Control *k = liveControl(control);
    if (!c || !k || k->context != c)
        return;
    eraseFrom(c->controls, k);
    k->context = nullptr;
    k->diagram = nullptr;
    k->drag = Control::NoDrag;
    repaint(k);
}

void vf_contextAddDiagram(void *context, void *diagram)
{
    Context *c = liveContext(context);
    Diagram *d = liveDiagram(diagram);
    if (!c || !d || d->context == c)
        return;
    if (d->context)
        vf_contextRemoveDiagram(d->context, d);
    c->diagrams.push_back(d);
    d->context = c;
}

void vf_contextRemoveDiagram(void *context, void *diagram)
{
    Context *c = liveContext(context);
    Diagram *d = liveDiagram(diagram);
    if (!c || !d || d->context != c)
        return;
    eraseFrom(c->diagrams, d);
    c->diagramUpdates.erase(d);
    d->context = nullptr;
    if (c->activeDiagram == d)
        c->activeDiagram = nullptr;
    for (Control *control : c->controls) {
        if (control->diagram == d) {
            control->diagram = nullptr;
            control->drag = Control::NoDrag;
            repaint(control);
        }
    }
    c->ask(vfMessageNotifyObjectDisposal, reinterpret_cast<std::uint64_t>(d));
}

void *vf_contextGetActiveDiagram(void *context)
{
    Context *c = liveContext(context);
    return c ? c->activeDiagram : nullptr;
}

void vf_contextSetActiveDiagram(void *context, void *control, void *diagram)
{
    Context *c = liveContext(context);
    if (!c)
        return;
    Diagram *d = liveDiagram(diagram);
    if (d && d->context != c)
        vf_contextAddDiagram(c, d); // a diagram of another library joins the context it is shown in
    Control *k = liveControl(control);
    if (k && k->context != c)
        vf_contextAddControl(c, k);
    if (k) {
        k->diagram = d;
        k->scroll = QPointF();
        k->drag = Control::NoDrag;
        clampScroll(k);
        repaint(k);
    }
    c->activeDiagram = d;
    c->ask(vfMessageNotifyActiveDiagramChanged, reinterpret_cast<std::uint64_t>(k),
           reinterpret_cast<std::int64_t>(d));
}

void vf_contextBeginUpdate(void *context)
{
    if (Context *c = liveContext(context))
        ++c->updateDepth;
}

void vf_contextBeginUpdateDiagram(void *context, void *diagram)
{
    Context *c = liveContext(context);
    Diagram *d = liveDiagram(diagram);
    if (c && d)
        ++c->diagramUpdates[d];
}

void vf_contextEndUpdate(void *context)
{
    Context *c = liveContext(context);
    if (!c || c->updateDepth == 0)
        return;
    if (--c->updateDepth == 0)
        for (Control *control : c->controls)
            repaint(control);
}

void vf_contextEndUpdateDiagram(void *context, void *diagram)
{
    Context *c = liveContext(context);
    Diagram *d = liveDiagram(diagram);
    if (!c || !d)
        return;
    auto found = c->diagramUpdates.find(d);
    if (found == c->diagramUpdates.end())
        return;
    if (--found->second <= 0) {
        c->diagramUpdates.erase(found);
        repaintDiagram(d);
    }
}

ZBool vf_contextIsUpdating(void *context)
{
    Context *c = liveContext(context);
    return c && c->updateDepth > 0;
}

ZBool vf_contextIsUpdatingDiagram(void *context, void *diagram)
{
    Context *c = liveContext(context);
    Diagram *d = liveDiagram(diagram);
    return c && d && c->updating(d);
}

ZBool vf_contextSave(void *context, const char *path)
{
    Context *c = liveContext(context);
    if (!c || !path || !*path)
        return 0;
    std::vector<const PropertyStore *> diagrams;
    for (const Diagram *diagram : c->diagrams)
        diagrams.push_back(&diagram->properties);
    QSaveFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(contextFileText(c->properties, diagrams)) < 0 ||
        !file.commit()) {
        reportError(c, localize("Could not write the file %s.", QString::fromUtf8(path)));
        return 0;
    }
    return 1;
}

ZBool vf_contextLoad(void *context, const char *path)
{
    Context *c = liveContext(context);
    if (!c || !path || !*path)
        return 0;
    QFile file(QString::fromUtf8(path));
    PropertyStore own;
    std::vector<PropertyStore> diagrams;
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaximumContextFileBytes ||
        !readContextFile(file.readAll(), c->diagrams.size(), own, diagrams)) {
        reportError(c, localize("Could not read the file %s.", QString::fromUtf8(path)));
        return 0;
    }
    // The marks of changes made since stay with the objects.
    const auto take = [](PropertyStore &into, PropertyStore &read) {
        into.singles = std::move(read.singles);
        into.vectors = std::move(read.vectors);
    };
    take(c->properties, own);
    for (std::size_t i = 0; i < c->diagrams.size() && i < diagrams.size(); ++i) {
        take(c->diagrams[i]->properties, diagrams[i]);
        repaintDiagram(c->diagrams[i]);
    }
    return 1;
}

ZBool vf_contextPrint(void *context, void *diagram)
{
    Context *c = liveContext(context);
    Diagram *d = diagramOrActive(c, diagram);
    if (!c || !d)
        return 0;
    // The program adds a printer control of its own to the context.
    const std::vector<Control *> before = c->controls;
    callProgram("vfCreatePrinterControl", c);
    Control *printer = nullptr;
    for (Control *control : c->controls)
        if (control->role == Control::PrinterRole &&
            std::find(before.begin(), before.end(), control) == before.end())
            printer = control;
    if (!printer) {
        reportError(c, localize("No printer is available."));
        return 0;
    }
    TVFPrintConfig config{};
    printer->ask(vfMessageGetPrintConfig, reinterpret_cast<std::uint64_t>(&config));
    const double unitsPerDot = config.dpi > 0 ? 96.0 / config.dpi : 1.0;
    const QSizeF page(config.pageWidth * unitsPerDot, config.pageHeight * unitsPerDot);
    TVFPrintInfo info{d, std::max(1, d->pageCount(page)), d->cls.orientation};
    printer->nextPage = 0;
    printer->ask(vfMessageNotifyStartPrint, reinterpret_cast<std::uint64_t>(printer),
                 reinterpret_cast<std::int64_t>(&info));
    // The job is over when the program returns; the printer served this one.
    vf_printerFree(printer);
    return 1;
}

ZBool vf_contextPrintPNG(void *context, void *diagram, const char *path, double scale)
{
    return saveImage(context, diagram, path, scale, "PNG");
}

ZBool vf_contextPrintJPG(void *context, void *diagram, const char *path, double scale)
{
    return saveImage(context, diagram, path, scale, "JPG");
}

ZBool vf_contextPrintSVG(void *context, void *diagram, const char *path)
{
    Context *c = liveContext(context);
    Diagram *d = diagramOrActive(c, diagram);
    if (!c || !d || !path || !*path)
        return 0;
    const QSizeF extent = d->extent();
    QSvgGenerator generator;
    generator.setFileName(QString::fromUtf8(path));
    generator.setSize(extent.toSize());
    generator.setViewBox(QRectF(QPointF(0, 0), extent));
    QPainter painter;
    if (!painter.begin(&generator)) {
        reportError(c, localize("Could not write the file %s.", QString::fromUtf8(path)));
        return 0;
    }
    d->draw(painter, QRectF(QPointF(0, 0), extent), 1.0);
    painter.end();
    if (!QFile::exists(QString::fromUtf8(path))) {
        reportError(c, localize("Could not write the file %s.", QString::fromUtf8(path)));
        return 0;
    }
    return 1;
}

ZBool vf_contextPrintSnapshot(void *context, void *control, const char *path)
{
    Context *c = liveContext(context);
    Control *k = liveView(control);
    if (!c || !k || k->context != c || !path || !*path)
        return 0;
    const QSize size = k->viewSize();
    if (size.isEmpty())
        return 0;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        paintView(k, painter, size, Qt::white);
    }
    QSaveFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        reportError(c, localize("Could not write the file %s.", QString::fromUtf8(path)));
        return 0;
    }
    return 1;
}
