/*
 * Tracks the live objects and carries their questions to the program and to the diagrams' owners.
 * A handle from outside goes through liveObject, and the typed lookups narrow the result by kind
 * and role. Control sizes, windows and keys are not stored but asked each time, the callback
 * writing its answer to the address passed as wParam. Drawing and paging go through the owner's
 * record, with fallbacks where an entry is nil.
 */
#include "MeruObjects.h"

#include <QPainter>
#include <QRectF>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace meruimpl {

namespace {

// Built on first use, so it is ready however early an object is registered.
std::unordered_set<Object *> &registry()
{
    static std::unordered_set<Object *> objects;
    return objects;
}

// Objects are made and freed wherever their owner works (libtarn frees a
// workspace's diagrams on whichever thread lets the workspace go) while the
// windows look theirs up on the main thread: one lock guards the registry.
std::mutex &registryLock()
{
    static std::mutex lock;
    return lock;
}

TVFProgramCallback programCallback = nullptr;

} // namespace

std::string defaultFontFamily;
std::int32_t defaultFontSize = 0;

void Object::ask(std::int32_t message, std::uint64_t wParam, std::int64_t lParam) const
{
    if (callback)
        callback(userData, message, wParam, lParam);
}

// True while either the whole context or this diagram has an open update. The cast only matches
// the map's key type, and find adds no entry for a diagram that has none.
bool Context::updating(const Diagram *diagram) const
{
    if (updateDepth > 0)
        return true;
    const auto found = diagramUpdates.find(const_cast<Diagram *>(diagram));
    return found != diagramUpdates.end() && found->second > 0;
}

// The bars are children of the window, which may have deleted them already; QPointer is null then,
// and deleting null does nothing.
Control::~Control()
{
    delete horizontalBar.data();
    delete verticalBar.data();
}

QSize Control::viewSize() const
{
    TVFControlSize size;
    ask(vfMessageGetControlSize, reinterpret_cast<std::uint64_t>(&size));
    return QSize(std::max(0, size.width), std::max(0, size.height));
}

QWidget *Control::window() const
{
    void *handle = nullptr;
    ask(vfMessageGetWin32Handle, reinterpret_cast<std::uint64_t>(&handle));
    return static_cast<QWidget *>(handle);
}

std::uint32_t Control::keyMask() const
{
    std::uint32_t mask = 0;
    ask(vfMessageGetKeyMask, reinterpret_cast<std::uint64_t>(&mask));
    return mask;
}

QSizeF Diagram::extent() const
{
    TVFControlSize size;
    if (cls.getSize)
        cls.getSize(owner, &size);
    return QSizeF(std::max(0, size.width), std::max(0, size.height));
}

// Takes the larger value on each axis: an extent of 800 by 600 with a running size of 700 by 2000
// gives 800 by 2000.
QSizeF Diagram::runningExtent() const
{
    const QSizeF page = extent();
    if (!cls.getRunningSize)
        return page;
    TVFControlSize size;
    cls.getRunningSize(owner, &size);
    return page.expandedTo(QSizeF(std::max(0, size.width), std::max(0, size.height)));
}

// The owner may leave pen, clip or transform changed, so the painter's state is restored after the
// call.
void Diagram::draw(QPainter &painter, const QRectF &area, double scale) const
{
    if (!cls.draw)
        return;
    const TVFControlRect vfArea = toVFRect(area);
    painter.save();
    cls.draw(owner, &painter, &vfArea, scale);
    painter.restore();
}

namespace {

// Pages cut from the extent row by row when the diagram does not page itself.
struct Tiling {
    int columns = 1;
    int rows = 1;
};

// An extent of 1000 by 500 on pages of 800 by 600 needs 2 columns and 1 row. An empty extent still
// takes one page, and an empty page size avoids the division and gives one.
Tiling tiling(const QSizeF &extent, const QSizeF &page)
{
    Tiling t;
    if (page.width() > 0 && page.height() > 0) {
        t.columns = std::max(1, int(std::ceil(extent.width() / page.width())));
        t.rows = std::max(1, int(std::ceil(extent.height() / page.height())));
    }
    return t;
}

} // namespace

// Sizes are cut to whole units, not rounded, so the owner is never told of more room than there
// is: 793.6 becomes 793. Its own count may be 0, while tiling gives at least 1.
std::int32_t Diagram::pageCount(const QSizeF &page) const
{
    if (cls.pageCount) {
        const TVFControlSize size = [&] {
            TVFControlSize s;
            s.width = int(page.width());
            s.height = int(page.height());
            return s;
        }();
        return std::max(0, cls.pageCount(owner, &size));
    }
    const Tiling t = tiling(extent(), page);
    return t.columns * t.rows;
}

void Diagram::drawPage(QPainter &painter, std::int32_t index, const QSizeF &page) const
{
    painter.save();
    if (cls.drawPage) {
        TVFControlSize size;
        size.width = int(page.width());
        size.height = int(page.height());
        cls.drawPage(owner, &painter, index, &size);
    } else {
        const Tiling t = tiling(extent(), page);
        // With 2 columns and pages of 800 by 600, index 3 is column 1 of row 1, so its area starts
        // at (800, 600).
        const QRectF area(QPointF((index % t.columns) * page.width(), (index / t.columns) * page.height()), page);
        // The clip is set in page coordinates, so it has to come before the translation that moves
        // the area to the page's corner.
        painter.setClipRect(QRectF(QPointF(0, 0), page));
        painter.translate(-area.topLeft());
        draw(painter, area, 1.0);
    }
    painter.restore();
}

void registerObject(Object *object)
{
    const std::lock_guard guard(registryLock());
    registry().insert(object);
}

void unregisterObject(Object *object)
{
    const std::lock_guard guard(registryLock());
    registry().erase(object);
}

// The pointer is only compared until it is found in the set, so a stale handle is never read
// through. The lock is released on return; keeping the object alive from there is up to the
// caller.
Object *liveObject(void *handle)
{
    if (!handle)
        return nullptr;
    auto *object = static_cast<Object *>(handle);
    const std::lock_guard guard(registryLock());
    return registry().count(object) ? object : nullptr;
}

Context *liveContext(void *handle)
{
    Object *object = liveObject(handle);
    return object && object->kind == Object::ContextKind ? static_cast<Context *>(object) : nullptr;
}

Control *liveControl(void *handle)
{
    Object *object = liveObject(handle);
    return object && object->kind == Object::ControlKind ? static_cast<Control *>(object) : nullptr;
}

Control *liveView(void *handle)
{
    Control *control = liveControl(handle);
    return control && control->role == Control::ViewRole ? control : nullptr;
}

Control *livePrinter(void *handle)
{
    Control *control = liveControl(handle);
    return control && control->role == Control::PrinterRole ? control : nullptr;
}

Diagram *liveDiagram(void *handle)
{
    Object *object = liveObject(handle);
    return object && object->kind == Object::DiagramKind ? static_cast<Diagram *>(object) : nullptr;
}

// Returns a copy so that callers can work without the lock. It is not recursive, and looking up a
// handle while holding it would block.
std::vector<Control *> liveControls()
{
    std::vector<Control *> controls;
    const std::lock_guard guard(registryLock());
    for (Object *object : registry())
        if (object->kind == Object::ControlKind)
            controls.push_back(static_cast<Control *>(object));
    return controls;
}

void setProgramCallback(TVFProgramCallback callback) { programCallback = callback; }

void callProgram(const char *name, void *data)
{
    if (programCallback)
        programCallback(name, data);
}

bool onMainThread()
{
    if (!programCallback)
        return true;
    // The answer starts at 1, so a program that does not know this request counts as being on the
    // main thread.
    ZBool answer = 1;
    programCallback("vfAssertIsMainThread", &answer);
    return answer != 0;
}

QString localize(const char *text)
{
    auto *request = new TVFLocalizeStringRequest;
    request->text = text;
    std::memset(request->buffer, 0, sizeof request->buffer);
    callProgram("vfLocalizeString", request);
    // The program fills the buffer; the last byte is forced to zero so that a full one still ends.
    // An empty buffer means no translation, and the text itself is used.
    request->buffer[sizeof request->buffer - 1] = 0;
    const QString result = request->buffer[0] ? QString::fromUtf8(request->buffer) : QString::fromUtf8(text);
    delete request;
    return result;
}

QString localize(const char *text, const QString &value)
{
    // The value is put in after the placeholder is found, so a "%s" of its
    // own stays as it is.
    QString made = localize(text);
    const qsizetype at = made.indexOf(QLatin1String("%s"));
    return at < 0 ? made : made.replace(at, 2, value);
}

void reportError(const Object *object, const QString &text)
{
    if (!object)
        return;
    // The bytes belong to this local, so the callback can read them only until it returns.
    const QByteArray utf8 = text.toUtf8();
    object->ask(vfMessageNotifyError, reinterpret_cast<std::uint64_t>(utf8.constData()));
}

// Does nothing for printers or while an update is open. The program is told first, then the
// window, if there is one, is asked to repaint.
void repaint(Control *control)
{
    if (!control || control->role != Control::ViewRole)
        return;
    if (control->context && control->context->updating(control->diagram))
        return;
    control->ask(vfMessageNotifyRepaint);
    if (QWidget *window = control->window())
        window->update();
}

void repaintDiagram(const Diagram *diagram)
{
    for (Control *control : liveControls())
        if (control->diagram == diagram)
            repaint(control);
}

char *handOutText(const std::string &text)
{
    char *copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
TVFControlPoint toVFPoint(const QPointF &p)
{
    TVFControlPoint point;
    point.x = int(std::lround(p.x()));
    point.y = int(std::lround(p.y()));
    return point;
}

// The size is rounded by itself, not from the far edge: a left of 0.4 with a width of 10.4 gives 0
// and 10, although the right edge at 10.8 would round to 11.
TVFControlRect toVFRect(const QRectF &r)
{
    TVFControlRect rect;
    rect.origin = toVFPoint(r.topLeft());
    rect.size.width = int(std::lround(r.width()));
    rect.size.height = int(std::lround(r.height()));
    return rect;
}

QRectF toRectF(const TVFControlRect &r)
{
    return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

} // namespace meruimpl
