// The dashboards of a workspace. A dashboard is a list of pages; each page is
// a libmeru diagram of the workspace's context whose objects live in a
// libzdrawing page keyed by that diagram handle, so the program's object
// list reaches the same page through the diagram it already holds.
#pragma once

#include "TarnAbi.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QPainter;

namespace tarnimpl {

struct Workspace;
struct Dashboard;

class PageDiagram {
public:
    // A new page's paper, in diagram units.
    static constexpr int DefaultWidth = 1920;
    static constexpr int DefaultHeight = 1080;

    // Makes the libmeru diagram and its libzdrawing page; diagram() is nil
    // when either was refused.
    explicit PageDiagram(Dashboard &dashboard);
    ~PageDiagram();
    PageDiagram(const PageDiagram &) = delete;
    PageDiagram &operator=(const PageDiagram &) = delete;

    void *diagram() const { return m_diagram; }
    void *page() const { return m_page; }
    Dashboard &dashboard() const { return m_dashboard; }
    QSize size() const;

    // Takes the other page's paper and objects (a copy through JSON), in place
    // of its own; an edit or gesture under way is dropped.
    bool copyFrom(const PageDiagram &other);
    // The objects at the page's top level.
    std::int32_t objectCount() const;
    // A new object on top of the page's top level with the library's payload;
    // nil when libzdrawing refused it. Bounds are kept inside the paper.
    void *place(std::int32_t kind, QRectF bounds, const QByteArray &payload, std::int32_t subKind = 0);
    // Makes exactly these objects the selection.
    void select(const std::vector<void *> &objects);
    // The selected objects, in tree order.
    std::vector<void *> selection() const;

    void refresh() const;
    // The paper and every visible object, bottom first, in page units. With
    // decorations (a page being edited): the grid when it is shown, the
    // selection and the outline of a move or resize under way.
    void paint(QPainter &painter, bool decorations = false) const;
    // The page drawn whole into an image of `size`.
    QImage snapshot(const QSize &size) const;

    // Tool modes: 0 selection, 32 add label, 34 to 50 shapes, 52 tile layer
    // (33, add image, is the program's file prompt and places nothing here).
    bool setMode(std::int32_t mode);
    std::int32_t mode() const { return m_mode; }
    bool presentationMode() const { return m_presentation; }
    void setPresentationMode(bool on) { m_presentation = on; }

    // The in-place text edit of a label: begun by a double click or by
    // placing a label, answered by the program's editor.
    bool isEditing() const { return m_editing != nullptr; }
    void beginEdit(void *control, void *label, bool selectAll);
    // The editor's box for a text, in the control's space.
    bool editRect(const char *text, TVFControlRect &rect) const;
    QSize textSize(const char *text) const;
    void endEdit(const char *text); // nil text: cancel

    // Charts being dragged over the view from the program's chart list, and
    // where the drag was last seen in page units (libmeru reports it).
    void setDraggingCharts(std::vector<void *> charts);
    const std::vector<void *> &draggingCharts() const { return m_draggingCharts; }
    std::optional<QPointF> dragPoint() const { return m_dragPoint; }

    // libzdrawing changed the page (object: the one concerned, or nil): the
    // views are repainted and the change told to libkor through the dashboard.
    void drawingChanged(std::uint32_t changes, void *object);

    // The grid of the page, in page units: snapping and the arrow keys go
    // by it when snapping is on, by one unit otherwise.
    static constexpr double GridStep = 20;
    // How near the bottom-right corner of a selected object a press starts
    // a resize, and the least size a resize leaves.
    static constexpr double HandleSize = 8;

private:
    static ZBool key(void *owner, void *control, std::uint32_t virtualKey, std::uint32_t keyMask);
    // A wheel turn over a table whose rows do not all fit its tile scrolls
    // the rows, until they reach their end; the view scrolls otherwise.
    static ZBool wheel(void *owner, void *control, const TVFControlPoint *point, std::int32_t delta,
                       std::uint32_t keyMask);
    bool keyDown(void *control, std::uint32_t virtualKey, std::uint32_t keyMask);
    // Where the move or resize under way would put an object (its bounds as
    // they are when nothing is under way).
    QRectF outlineOf(void *object) const;
    void finishGesture();
    double snapped(double value) const;
    static void externalDrag(void *owner, void *control, std::int32_t kind, const TVFControlPoint *point);
    static void *hitTestObject(void *owner, const TVFControlPoint *point, std::int32_t *cursor);
    static ZBool mouse(void *owner, void *control, std::int32_t kind, std::int32_t button,
                       const TVFControlPoint *point, std::uint32_t keyMask);
    static void rightClick(void *owner, void *control, const TVFControlPoint *point,
                           TVFDiagramRightClickParam *param);
    void *objectAt(const QPointF &point) const;
    // The cursor kind over a point of the page (object: the one under it).
    std::int32_t cursorKindAt(const QPointF &point, void *object) const;
    // The selected, unlocked object whose resize corner is at the point.
    void *resizeHandleAt(const QPointF &point) const;
    bool press(void *control, const QPointF &point, std::uint32_t keyMask);
    static void attach(void *owner, void *diagram, const TVFDiagramHost *host);
    static void getSize(void *owner, TVFControlSize *size);
    static void draw(void *owner, void *painter, const TVFControlRect *area, double scale);
    static void dispose(void *owner);

    Dashboard &m_dashboard;
    void *m_diagram = nullptr;
    void *m_page = nullptr;
    const TVFDiagramHost *m_host = nullptr;
    std::int32_t m_mode = 0;
    bool m_presentation = false;
    void *m_editing = nullptr;     // the label being edited
    void *m_editControl = nullptr; // the view it is edited in
    // A move of the selection, or a resize of one object, under way: drawn
    // as outlines and applied once, when the button goes up.
    bool m_dragging = false;
    void *m_resizing = nullptr;
    QPointF m_dragFrom;
    QPointF m_dragTo;
    std::vector<void *> m_draggingCharts;
    std::optional<QPointF> m_dragPoint;
    // The row each scrolled table tile shows first, by object.
    std::map<void *, int> m_firstRows;
};

// The context type of a right-click on a page: the program builds the
// canvas menu only for this type, with the context as the menu context.
inline constexpr std::int32_t MenuContextType = 0;

struct Dashboard {
    Workspace &workspace;
    void *coreDashboard = nullptr;
    std::vector<std::unique_ptr<PageDiagram>> pages;
    std::int32_t current = 0;   // the page shown
    // Where pasting "at the pointer" puts things: the last drop point, in
    // page units; the middle of the page before any drop.
    std::optional<QPointF> pointer;
    bool fitPage = false;       // zoom follows the window
    bool autoFitting = false;   // a fit is being applied
    void *canvasControl = nullptr; // the view that shows the current page
    bool presenting = false;
    void *presentControl = nullptr;
    void *presentedPage = nullptr; // diagram handle
    // The page tiles' views and the page each previews.
    std::vector<std::pair<void *, void *>> previews;
    // What libzdrawing reported while a batch was open, told to libkor as
    // one event when the outermost batch closes (ChangeBatch); nothing is
    // told while the pages are being loaded.
    std::int32_t batchDepth = 0;
    std::uint32_t pending = 0;
    void *pendingPage = nullptr;
    bool loading = false;

    // Starts with one page.
    Dashboard(Workspace &owner, void *core);
    ~Dashboard();
    Dashboard(const Dashboard &) = delete;
    Dashboard &operator=(const Dashboard &) = delete;

    std::int32_t count() const { return std::int32_t(pages.size()); }
    PageDiagram *pageAt(std::int32_t index) const;
    // The place of a page diagram handle, or -1.
    std::int32_t indexOf(const void *diagram) const;
    PageDiagram *currentPage() const { return pageAt(current); }
    // A new empty page at index (0 to count) with the current page's paper;
    // nil when refused.
    PageDiagram *insertPage(std::int32_t index);

    // An event for libkor about this dashboard and a page diagram (or nil).
    TDVKorDashboardEvent event(std::int32_t kind, void *page) const;
    void tell(const TDVKorDashboardEvent &event) const;
    // Records a change of a page's objects, or of the page list; told at once
    // outside a batch.
    void noteChange(void *page, std::uint32_t changes);
    void notePagesChanged();
    void flush();
    // The page shown changed (not by a page-list change): libkor keeps it.
    void tellPageShown();
};

// Gathers the changes of one operation into one event for libkor.
class ChangeBatch {
public:
    explicit ChangeBatch(Dashboard *dashboard);
    ~ChangeBatch();
    ChangeBatch(const ChangeBatch &) = delete;
    ChangeBatch &operator=(const ChangeBatch &) = delete;

private:
    Dashboard *m_dashboard;
};

// Routes libzdrawing's changes to the pages (once per process).
void installChangeSink();

// The dashboard behind a handle, or nil.
Dashboard *liveDashboard(void *handle);
// The page behind a page diagram handle, or nil.
PageDiagram *livePageDiagram(void *diagram);
// The page that holds a libzdrawing page handle, or nil.
PageDiagram *pageOfDrawing(void *drawingPage);
// The page of a dashboard: nil unless the diagram is one of its pages.
PageDiagram *pageOf(Dashboard *dashboard, void *diagram);

} // namespace tarnimpl
