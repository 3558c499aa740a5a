// The objects behind libmeru's handles: contexts, controls (views and
// printers) and diagrams, the registry of live handles, and the ways back to
// the program (the program-wide callback and each object's own callback).
#pragma once

#include "MeruAbi.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <map>
#include <set>
#include <string>
#include <vector>

#define ZNAMED(position, result, name, params) ZABI_EXPORT result name params;
#include "MeruEntries.inc"
#undef ZNAMED

class QPainter;
class QWidget;

namespace meruimpl {

// Named values of an object, one single value and one vector per name and
// kind; values are kept as their bytes (texts as UTF-8).
struct StoredValue {
    int kind = -1;
    std::string bytes;
    bool operator==(const StoredValue &) const = default;
};

struct PropertyStore {
    std::map<std::string, StoredValue> singles;
    std::map<std::string, std::pair<int, std::vector<std::string>>> vectors;
    std::map<std::string, StoredValue> marked;
};

struct Context;
struct Control;
struct Diagram;

struct Object {
    enum Kind { ContextKind, ControlKind, DiagramKind };
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    PropertyStore properties;
    void *userData = nullptr;
    TVFObjectCallback callback = nullptr;
    // Sends a message to the object's callback; nothing without one.
    void ask(std::int32_t message, std::uint64_t wParam = 0, std::int64_t lParam = 0) const;
};

struct Context : Object {
    Context() : Object(ContextKind) {}
    std::vector<Control *> controls;
    std::vector<Diagram *> diagrams;
    Diagram *activeDiagram = nullptr;
    int updateDepth = 0;
    std::map<Diagram *, int> diagramUpdates;
    bool updating(const Diagram *diagram) const;
};

struct Control : Object {
    enum Role { ViewRole, PrinterRole };
    explicit Control(Role r) : Object(ControlKind), role(r) {}
    Role role;
    Context *context = nullptr;
    Diagram *diagram = nullptr;
    double scalingFactor = 1.0;
    double zoom = 1.0;
    QPointF scroll; // device pixels of the control's top-left corner in the content
    std::set<std::int32_t> useCases;
    bool hasContextMenu = false;
    enum Drag { NoDrag, Panning, DiagramDrag } drag = NoDrag;
    QPointF lastPoint;
    bool externalDrag = false;
    std::int32_t cursor = vfCursorDefault;
    std::int32_t nextPage = 0; // printers: the page printNext prints when the program does not count
    // A view's scroll bars, children of its window, made when first needed.
    QPointer<QWidget> horizontalBar;
    QPointer<QWidget> verticalBar;
    ~Control() override;

    double deviceScale() const { return zoom * scalingFactor; }
    // What the window reports; 0 by 0 before it has a parent.
    QSize viewSize() const;
    // The window (its QWidget), or nil while it has none.
    QWidget *window() const;
    std::uint32_t keyMask() const;
};

struct Diagram : Object {
    Diagram() : Object(DiagramKind) {}
    TVFDiagramClass cls{};
    void *owner = nullptr;
    Context *context = nullptr;
    std::set<std::int32_t> modes;

    QSizeF extent() const;
    // The extent, or the longer one the diagram runs to (getRunningSize).
    QSizeF runningExtent() const;
    void draw(QPainter &painter, const QRectF &area, double scale) const;
    std::int32_t pageCount(const QSizeF &page) const;
    void drawPage(QPainter &painter, std::int32_t index, const QSizeF &page) const;
};

// The registry: an object counts as a handle from its creation to its free.
void registerObject(Object *object);
void unregisterObject(Object *object);
Object *liveObject(void *handle);
Context *liveContext(void *handle);
Control *liveControl(void *handle);
Control *liveView(void *handle);
Control *livePrinter(void *handle);
Diagram *liveDiagram(void *handle);
std::vector<Control *> liveControls();

// The program-wide callback.
void setProgramCallback(TVFProgramCallback callback);
void callProgram(const char *name, void *data);
// What "vfAssertIsMainThread" answers; true while no callback is registered.
bool onMainThread();
// An English text of the library in the user's language.
QString localize(const char *text);
// The same for a text naming one thing: its "%s" filled with value.
QString localize(const char *text, const QString &value);
// Tells the object's callback (a context's, else the control's) of an error.
void reportError(const Object *object, const QString &text);

// The default font of vf_setDefaultFont.
extern std::string defaultFontFamily;
extern std::int32_t defaultFontSize;

// The services handed to a diagram's owner.
const TVFDiagramHost *diagramHost();

// Repaints a control (unless its context is being updated) or every control
// showing a diagram.
void repaint(Control *control);
void repaintDiagram(const Diagram *diagram);

// Texts handed out, freed with vf_freeString.
char *handOutText(const std::string &text);

inline QPointF toPointF(const TVFControlPoint &p) { return QPointF(p.x, p.y); }
TVFControlPoint toVFPoint(const QPointF &p);
TVFControlRect toVFRect(const QRectF &r);
QRectF toRectF(const TVFControlRect &r);

} // namespace meruimpl
