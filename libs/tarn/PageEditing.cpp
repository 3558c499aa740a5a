// Editing a dashboard page with the pointer: selecting and moving objects,
// the tool modes that place labels, shapes and tile layers, the in-place
// text edit of a label, and links opened from a presented page. The program
// hears of these through the workspace's callback, on the main thread where
// libmeru hands over the pointer.
#include "Dashboard.h"

#include "ChartDiagram.h"

#include "PageMenus.h"
#include "PageObjects.h"
#include "TarnExports.h"
#include "Workspace.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QUrl>

#include <cmath>
#include <string>

namespace tarnimpl {

namespace {

constexpr std::int32_t ModeSelection = 0;
constexpr std::int32_t ModeAddLabel = 32;
constexpr std::int32_t ModeAddImage = 33;
constexpr std::int32_t ModeTileLayer = 52;

// The cursor kinds the view is told of, beyond the stock ones: an object
// that can be moved, one being moved, the resize handle, and the tools.
constexpr std::int32_t CursorMovable = 32;
constexpr std::int32_t CursorMoving = 33;
constexpr std::int32_t CursorResize = 37;
constexpr std::int32_t CursorAddImage = 64;
constexpr std::int32_t CursorAddLabel = 65;
constexpr std::int32_t CursorAddTileLayer = 66;

// What a shape tool places: kind and sub-kind.
struct ShapeTool {
    std::int32_t kind;
    std::int32_t subKind;
};

// Doubles as the list of valid shape modes: setMode refuses what has no entry here, such as 51,
// and press takes the tool branch for what has one. The label and image modes are not shapes and
// give nullopt, so callers test for them separately.
std::optional<ShapeTool> shapeOf(std::int32_t mode)
{
    switch (mode) {
    case 34: return ShapeTool{ZDrawKindConnector, ZDrawConnectorLine};
    case 35: return ShapeTool{ZDrawKindConnector, ZDrawConnectorArrow};
    case 36: return ShapeTool{ZDrawKindRectangle, 0};
    case 37: return ShapeTool{ZDrawKindEllipse, 0};
    case 38: return ShapeTool{ZDrawKindDatabase, 0};
    case 39: return ShapeTool{ZDrawKindCloud, 0};
    case 40: return ShapeTool{ZDrawKindTrigger, 0};
    case 41: return ShapeTool{ZDrawKindServer, 0};
    case 42: return ShapeTool{ZDrawKindDesktop, 0};
    case 43: return ShapeTool{ZDrawKindLaptop, 0};
    case 44: return ShapeTool{ZDrawKindMobile, 0};
    case 45: return ShapeTool{ZDrawKindUserShape, ZDrawUserShapeMan};
    case 46: return ShapeTool{ZDrawKindUserShape, ZDrawUserShapeWoman};
    case 47: return ShapeTool{ZDrawKindUserShape, ZDrawUserShapeUser};
    case 48: return ShapeTool{ZDrawKindTriangle, ZDrawTriangleIsosceles};
    case 49: return ShapeTool{ZDrawKindTriangle, ZDrawTriangleRight};
    case 50: return ShapeTool{ZDrawKindRightArrow, 0};
    case ModeTileLayer: return ShapeTool{ZDrawKindTileLayer, ZDrawTileLayoutHorizontal};
    default: return std::nullopt;
    }
}

// The sizes of what a tool places, in page units.
const QSizeF LabelSize(200, 40);
const QSizeF ShapeSize(160, 100);
const QSizeF TileLayerSize(640, 360);

// The labels' font.
constexpr int LabelFontSize = 12;

// The one source of the label font: textSize measures with it and beginEdit names its family to
// the program, so the measured box fits what the editor shows.
QFont labelFont()
{
    QFont font = QGuiApplication::font();
    font.setPointSize(LabelFontSize);
    return font;
}

// Position and size are rounded separately, so the right or bottom edge can land one unit off its
// own rounding: x 10.4 with width 20.4 gives 10 and 20, an edge at 30, though 30.8 would round to
// 31.
TVFControlRect toControlRect(const QRectF &r)
{
    TVFControlRect rect{};
    rect.origin.x = std::int32_t(std::lround(r.x()));
    rect.origin.y = std::int32_t(std::lround(r.y()));
    rect.size.width = std::int32_t(std::lround(r.width()));
    rect.size.height = std::int32_t(std::lround(r.height()));
    return rect;
}

// Strict parsing turns down malformed text instead of repairing it, and the scheme has to be
// present: a bare host name is not a link. QUrl reports schemes in lower case, so the comparison
// need not care how the label spells them.
bool isLink(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https") ||
                             url.scheme() == QLatin1String("mailto"));
}

} // namespace

// An unknown mode is refused before anything changes, so the current mode and a drag under way
// survive a bad call.
bool PageDiagram::setMode(std::int32_t mode)
{
    if (mode != ModeSelection && mode != ModeAddLabel && mode != ModeAddImage && !shapeOf(mode))
        return false;
    m_mode = mode;
    m_dragging = false;
    return true;
}

// Indexes run from back to front, hence the walk from the end. The test is the bounding rectangle,
// so the empty corner of an ellipse still counts as the ellipse. Hidden objects are passed over
// and let the one beneath be hit; children of a top-level object are not returned themselves.
void *PageDiagram::objectAt(const QPointF &point) const
{
    // The topmost visible object of the top level under the point.
    for (std::int32_t i = objectCount() - 1; i >= 0; --i) {
        void *object = topLevelObject(m_page, i);
        if (zdraw_objectObtainIsVisible(object) && objectBounds(object).contains(point))
            return object;
    }
    return nullptr;
}

// The cursor is given a value before the first return, so the caller reads a defined kind even
// when there is no point. Both pointers may be null.
void *PageDiagram::hitTestObject(void *owner, const TVFControlPoint *point, std::int32_t *cursor)
{
    if (cursor)
        *cursor = vfCursorDefault;
    if (!point)
        return nullptr;
    const auto *self = static_cast<PageDiagram *>(owner);
    const QPointF at(point->x, point->y);
    void *object = self->objectAt(at);
    if (cursor)
        *cursor = self->cursorKindAt(at, object);
    return object;
}

// The order of the checks is the precedence: presenting beats a tool, a tool beats a running
// gesture, and a gesture beats what lies under the pointer.
std::int32_t PageDiagram::cursorKindAt(const QPointF &at, void *object) const
{
    if (m_presentation || m_dashboard.presenting)
        return vfCursorDefault;
    // A tool shows what a click would place.
    switch (m_mode) {
    case ModeSelection: break;
    case ModeAddLabel: return CursorAddLabel;
    case ModeAddImage: return CursorAddImage;
    case ModeTileLayer: return CursorAddTileLayer;
    default:
        // Line and arrow, then the shapes 36 to 50, each with its own cursor.
        if (m_mode >= 34 && m_mode <= 50) {
            // Indexed by mode minus 34, one entry for each of the 17 modes from 34 to 50. The
            // values do not run in step with the modes, so they cannot be computed: mode 36 reads
            // index 2 and gives 74, mode 47 reads index 13 and gives 78. A new mode in this range
            // needs its entry at the matching place.
            static constexpr std::int32_t shapeCursors[] = {69, 70, 74, 75, 76, 77, 79, 80, 81,
                                                            82, 83, 84, 85, 78, 86, 87, 88};
            return shapeCursors[m_mode - 34];
        }
        return vfCursorDefault;
    }
    // Tested before m_dragging, because press sets both for a resize and the moving cursor would
    // win otherwise.
    if (m_resizing)
        return CursorResize;
    if (m_dragging)
        return CursorMoving;
    if (resizeHandleAt(at))
        return CursorResize;
    return object && !zdraw_objectObtainIsLocked(object) ? CursorMovable : vfCursorDefault;
}

// The handle is a square around the bottom-right corner that reaches HandleSize to each side, so
// part of it lies outside the object. Where handles overlap, the first object in selection order
// wins. Locked objects offer no handle.
void *PageDiagram::resizeHandleAt(const QPointF &at) const
{
    for (void *selected : selection()) {
        const QRectF bounds = objectBounds(selected);
        if (std::abs(at.x() - bounds.right()) <= HandleSize && std::abs(at.y() - bounds.bottom()) <= HandleSize &&
            !zdraw_objectObtainIsLocked(selected))
            return selected;
    }
    return nullptr;
}

// Rounds to the nearest grid line when snapping is on. With a GridStep of 10, for example, 14
// would become 10 and 15 would become 20.
double PageDiagram::snapped(double value) const
{
    return m_dashboard.workspace.view.snapToGrid ? std::round(value / GridStep) * GridStep : value;
}

// Gives the bounds an object would have if the button went up now, without changing the object.
// finishGesture applies the same result, so the final bounds match the outline.
QRectF PageDiagram::outlineOf(void *object) const
{
    const QRectF bounds = objectBounds(object);
    // The minimum is applied after snapping, so the outline keeps at least HandleSize each way and
    // cannot turn inside out: with the left edge at 100 and the pointer at 60, the right edge
    // stays at 100 plus HandleSize.
    if (m_resizing == object) {
        // The top-left corner stays; the bottom-right one follows the pointer.
        const double right = std::max(snapped(m_dragTo.x()), bounds.left() + HandleSize);
        const double bottom = std::max(snapped(m_dragTo.y()), bounds.top() + HandleSize);
        return QRectF(bounds.topLeft(), QPointF(right, bottom));
    }
    // While one object is resized the rest of the selection stays put, and a child keeps its
    // bounds because it moves with its parent. The test for an unmoved pointer matters with
    // snapping on: without it a plain click would pull an off-grid object onto the grid.
    if (!m_dragging || m_resizing || zdraw_api_objectObtainParent(object) || m_dragTo == m_dragFrom)
        return bounds;
    const QPointF shift = m_dragTo - m_dragFrom;
    // Only the top-left corner is snapped and the size is kept. Each object snaps on its own, so
    // the distances between several moved objects can change slightly.
    return QRectF(QPointF(snapped(bounds.left() + shift.x()), snapped(bounds.top() + shift.y())), bounds.size());
}

// Turns the outlines of a finished drag or resize into real bounds. The outlines are collected
// first, while m_dragging and m_resizing still describe the gesture; once those are cleared,
// outlineOf returns the old bounds and nothing would move.
void PageDiagram::finishGesture()
{
    std::vector<std::pair<void *, QRectF>> moves;
    for (void *object : selection()) {
        const QRectF outline = outlineOf(object);
        if (outline != objectBounds(object))
            moves.emplace_back(object, outline);
    }
    m_dragging = false;
    m_resizing = nullptr;
    {
        // The inner block ends the batch before the refresh below.
        const ChangeBatch batch(&m_dashboard);
        for (const auto &[object, outline] : moves) {
            const ZDrawRect r{outline.x(), outline.y(), outline.width(), outline.height()};
            zdraw_api_objectSetBounds(m_page, object, &r);
        }
    }
    refresh();
}

// Returns 1 when the page has used the event and 0 when it is left to the view. Only button 1
// takes part. A press may start a drag, and moves and the release count only while m_dragging is
// set.
ZBool PageDiagram::mouse(void *owner, void *control, std::int32_t kind, std::int32_t button,
                         const TVFControlPoint *point, std::uint32_t keyMask)
{
    auto *self = static_cast<PageDiagram *>(owner);
    if (!point || button != 1 || !self->m_page)
        return 0;
    const QPointF at(point->x, point->y);
    switch (kind) {
    case vfMousePress: return self->press(control, at, keyMask) ? 1 : 0;
    case vfMouseMove:
        // Only the outlines follow the pointer; the objects move when the
        // button goes up.
        if (self->m_dragging) {
            self->m_dragTo = at;
            self->refresh();
        }
        return self->m_dragging ? 1 : 0;
    case vfMouseRelease: {
        // Read beforehand, because finishGesture clears the flag and the answer must still say
        // that this release ended a drag.
        const bool was = self->m_dragging;
        if (was) {
            // The release may come at a point no move reported, so the last position is taken from
            // it.
            self->m_dragTo = at;
            self->finishGesture();
        }
        return was ? 1 : 0;
    }
    case vfMouseDoubleClick: {
        void *object = self->objectAt(at);
        if (self->m_presentation || self->m_dashboard.presenting || !object ||
            zdraw_objectObtainObjectType(object) != ZDrawKindLabel)
            return 0;
        self->beginEdit(control, object, true);
        return 1;
    }
    default: return 0;
    }
}

// Scrolls the rows of a chart under the pointer. Each return of 0 leaves the turn to the view:
// with Ctrl held, over anything but a chart, when the chart is not found, and when its rows cannot
// move further.
ZBool PageDiagram::wheel(void *owner, void *, const TVFControlPoint *point, std::int32_t delta, std::uint32_t keyMask)
{
    auto *self = static_cast<PageDiagram *>(owner);
    if (!point || !self->m_page || delta == 0 || (keyMask & vfKeyMaskCtrl))
        return 0;
    void *object = self->objectAt(QPointF(point->x, point->y));
    if (!object || zdraw_objectObtainObjectType(object) != ZDrawKindChart)
        return 0;
    const Workspace &workspace = self->m_dashboard.workspace;
    const auto chart = workspace.charts.find(readPayload(object).chart);
    if (chart == workspace.charts.end())
        return 0;
    // Depends on the object's current size; zero or less means there is no other first row to
    // scroll to.
    const int last = chart->second->lastFirstRow(objectBounds(object).size());
    if (last <= 0)
        return 0;
    // Three rows a notch, as lists scroll; a finer turn moves one.
    const int rows = delta * 3 / 120 != 0 ? delta * 3 / 120 : delta > 0 ? 1 : -1;
    // The stored row can lie past the end once a chart has grown taller or lost rows, so it is
    // clamped before the step is taken. A positive delta moves towards the first row: with 9
    // stored, last at 5 and a delta of 120, was is 5, rows is 3 and the new first row is 2. A
    // delta of 30 divides to 0 and moves one row.
    int &first = self->m_firstRows[object];
    const int was = std::clamp(first, 0, last);
    first = std::clamp(was - rows, 0, last);
    if (first == was)
        return 0; // at its end: the page scrolls on
    self->refresh();
    return 1;
}

// An empty list means the drag is over, so the remembered point goes with it.
void PageDiagram::setDraggingCharts(std::vector<void *> charts)
{
    m_draggingCharts = std::move(charts);
    if (m_draggingCharts.empty())
        m_dragPoint.reset();
}

// Begin clears the point, move and drop record it, and end clears both the charts and the point. A
// drop leaves the list in place, so charts and point are still there together until the end
// arrives.
void PageDiagram::externalDrag(void *owner, void *, std::int32_t kind, const TVFControlPoint *point)
{
    auto *self = static_cast<PageDiagram *>(owner);
    if (kind == vfDragBegin)
        self->m_dragPoint.reset();
    else if ((kind == vfDragMove || kind == vfDragDrop) && point)
        self->m_dragPoint = QPointF(point->x, point->y);
    else if (kind == vfDragEnd)
        self->setDraggingCharts({});
}

// A click on empty ground or on an object already selected leaves the selection alone, so a menu
// for several objects can be opened on one of them.
void PageDiagram::rightClick(void *owner, void *, const TVFControlPoint *point, TVFDiagramRightClickParam *param)
{
    auto *self = static_cast<PageDiagram *>(owner);
    if (!param || !point || !self->m_page || self->m_presentation || self->m_dashboard.presenting)
        return;
    // A paste from this menu goes where the menu was opened.
    self->m_dashboard.pointer = QPointF(point->x, point->y);
    // The menu acts on the selection; an object clicked outside it becomes it.
    const ChangeBatch batch(&self->m_dashboard);
    void *object = self->objectAt(QPointF(point->x, point->y));
    if (object && !zdraw_objectObtainSelected(object)) {
        self->select({object});
        self->refresh();
    }
    param->clientContextType = MenuContextType;
    // Must follow the selection change, since makeMenu enables its entries by the number selected
    // at that moment. The menu stays owned by the menu store; the pointer holds until this page's
    // next menu is made or dropMenu is called.
    param->clientContext = makeMenu(*self, object, false);
}

// Returns true when the page keeps the press. The cases are tried in order: a link while
// presenting, a placing tool, a resize handle, then the object under the pointer. Only the last
// two can start a drag.
bool PageDiagram::press(void *control, const QPointF &at, std::uint32_t keyMask)
{
    Workspace &workspace = m_dashboard.workspace;
    if (m_presentation || m_dashboard.presenting) {
        // A presented page is not edited; a label holding a link opens it.
        void *object = objectAt(at);
        if (!object || zdraw_objectObtainObjectType(object) != ZDrawKindLabel)
            return false;
        const QString text = readPayload(object).text.value_or(QString()).trimmed();
        if (!isLink(text))
            return false;
        // The event carries a bare pointer into this array, which dies on return, so the receiver
        // has to read or copy the link during the call.
        const QByteArray link = text.toUtf8();
        workspace.raise(dvWorkspaceEventOpenURL, std::uint64_t(reinterpret_cast<std::uintptr_t>(link.constData())));
        return true;
    }
    // Ends the edit with the stored text, which deletes a label that is still empty. Doing it
    // before the hit tests below keeps them from finding a label that is about to go.
    if (isEditing())
        endEdit(nullptr);
    const ChangeBatch batch(&m_dashboard);
    // Copied because m_mode is reset before the event that names the finished mode.
    const std::int32_t mode = m_mode;
    if (mode == ModeAddLabel || shapeOf(mode)) {
        void *placed = nullptr;
        if (mode == ModeAddLabel) {
            // The pointer marks the top-left corner: a click at (100, 50) gives a label from 100
            // to 300 across and from 50 to 90 down.
            placed = place(ZDrawKindLabel, QRectF(at, LabelSize), textPayload(QString()));
        } else {
            const ShapeTool tool = *shapeOf(mode);
            placed = place(tool.kind, QRectF(at, mode == ModeTileLayer ? TileLayerSize : ShapeSize), QByteArray(),
                           tool.subKind);
        }
        if (placed)
            select({placed});
        refresh();
        // The tool has done its work: the page is back in selection mode.
        m_mode = ModeSelection;
        const TVFControlPoint point{{}, std::int32_t(std::lround(at.x())), std::int32_t(std::lround(at.y()))};
        // Raised whether or not anything was placed, as the mode has ended either way. The point
        // is a local, valid for the length of the call.
        workspace.raise(dvWorkspaceEventDiagramModeEnd, std::uint64_t(std::uint32_t(mode)),
                        std::uint64_t(reinterpret_cast<std::uintptr_t>(&point)));
        // A new label starts empty and opens for typing at once; endEdit removes it if no text
        // arrives.
        if (placed && mode == ModeAddLabel)
            beginEdit(control, placed, true);
        return true;
    }
    // The handle of a selected object resizes it.
    if (void *selected = resizeHandleAt(at)) {
        m_resizing = selected;
        // Set for a resize too, since mouse follows moves and the release by this flag alone.
        m_dragging = true;
        m_dragFrom = at;
        m_dragTo = at;
        return true;
    }
    void *object = objectAt(at);
    if (!object) {
        zdraw_unselectAllObjects(m_page);
        refresh();
        return false; // the view pans
    }
    // Ctrl toggles one object and leaves the others. Without it, pressing an object already
    // selected changes nothing, so that a group can be dragged by any of its members.
    if (keyMask & vfKeyMaskCtrl) {
        ZBool on = zdraw_objectObtainSelected(object) ? 0 : 1;
        zdraw_objectSetSelected(m_page, object, &on);
    } else if (!zdraw_objectObtainSelected(object)) {
        select({object});
    }
    // Read back after the change: a Ctrl press that has just deselected the object must not start
    // a drag.
    m_dragging = zdraw_objectObtainSelected(object) != 0;
    m_resizing = nullptr;
    m_dragFrom = at;
    m_dragTo = at;
    refresh();
    return true;
}

ZBool PageDiagram::key(void *owner, void *control, std::uint32_t virtualKey, std::uint32_t keyMask)
{
    return static_cast<PageDiagram *>(owner)->keyDown(control, virtualKey, keyMask) ? 1 : 0;
}

// False hands the key back to the caller. While presenting, the navigation keys become page
// requests and the editing keys are refused; otherwise the keys act on the selection.
bool PageDiagram::keyDown(void *control, std::uint32_t virtualKey, std::uint32_t keyMask)
{
    constexpr std::uint32_t KeyA = 0x41;
    constexpr std::uint32_t KeyC = 0x43;
    constexpr std::uint32_t KeyV = 0x56;
    constexpr std::uint32_t KeySpace = 0x20;
    if (!m_page)
        return false;
    const bool ctrl = keyMask & vfKeyMaskCtrl;
    if (m_presentation || m_dashboard.presenting) {
        // A presentation walks its pages; the program switches them.
        std::int32_t action = -1;
        switch (virtualKey) {
        case VFVK_NEXT: case VFVK_RIGHT: case VFVK_DOWN: case KeySpace: action = dvDashboardSwitchPageActionNext; break;
        case VFVK_PRIOR: case VFVK_LEFT: case VFVK_UP: action = dvDashboardSwitchPageActionPrevious; break;
        case VFVK_HOME: action = dvDashboardSwitchPageActionFirst; break;
        case VFVK_END: action = dvDashboardSwitchPageActionLast; break;
        case VFVK_ESCAPE: action = dvDashboardSwitchPageActionExit; break;
        default: return false;
        }
        TDVKorDashboardEvent event = m_dashboard.event(dvKorEventSwitchPageRequested, m_diagram);
        event.action = action;
        // Only the control that shows the running presentation reports the presentation use case;
        // the same page in another view reports 0.
        event.useCase = m_dashboard.presenting && control == m_dashboard.presentControl ? dvUseCasePresentation : 0;
        event.pageIndex = m_dashboard.indexOf(m_diagram);
        m_dashboard.tell(event);
        return true;
    }
    // During a text edit the keys belong to the editor, and during a drag a move or delete would
    // change the objects the gesture is working on.
    if (isEditing() || m_dragging)
        return false;
    const std::vector<void *> selected = selection();
    const ChangeBatch batch(&m_dashboard);
    switch (virtualKey) {
    case VFVK_LEFT:
    case VFVK_RIGHT:
    case VFVK_UP:
    case VFVK_DOWN: {
        if (selected.empty())
            return false; // the view scrolls
        // One grid step, since with snapping on a smaller one could round back to where the object
        // was.
        const double step = m_dashboard.workspace.view.snapToGrid ? GridStep : 1;
        const QPointF shift = virtualKey == VFVK_LEFT    ? QPointF(-step, 0)
                              : virtualKey == VFVK_RIGHT ? QPointF(step, 0)
                              : virtualKey == VFVK_UP    ? QPointF(0, -step)
                                                         : QPointF(0, step);
        for (void *object : selected) {
            if (zdraw_api_objectObtainParent(object))
                continue; // moves with its parent
            const QRectF bounds = objectBounds(object);
            QPointF to = bounds.topLeft() + shift;
            // Both axes are snapped, so an off-grid object is aligned by its first step. With a
            // GridStep of 10, an object at (13, 7) would go right to (23, 7) and settle at (20,
            // 10).
            if (m_dashboard.workspace.view.snapToGrid)
                to = QPointF(snapped(to.x()), snapped(to.y()));
            const ZDrawRect r{to.x(), to.y(), bounds.width(), bounds.height()};
            zdraw_api_objectSetBounds(m_page, object, &r); // a locked object stays
        }
        refresh();
        return true;
    }
    case VFVK_DELETE:
        if (selected.empty())
            return false;
        zdraw_deleteSelectedObjects(m_page, 0); // locked objects stay
        refresh();
        return true;
    case VFVK_ESCAPE:
        if (selected.empty())
            return false;
        zdraw_unselectAllObjects(m_page);
        refresh();
        return true;
    case KeyA:
        if (!ctrl)
            return false;
        zdraw_selectAllObjects(m_page);
        refresh();
        return true;
    case KeyC:
        if (!ctrl || selected.empty())
            return false;
        dv_dashboardPageDiagramCopySelectedObjects(m_diagram);
        return true;
    case KeyV: {
        // Without a listener nobody could supply the content, so the key is passed on.
        if (!ctrl || !m_dashboard.workspace.services.dashboardEvent)
            return false;
        // The program reads the clipboard and hands the content back.
        TDVKorDashboardEvent event = m_dashboard.event(dvKorEventPasteRequested, m_diagram);
        // Zero marks a paste from the keyboard; the menu's Paste sends 1.
        event.flag = 0;
        m_dashboard.tell(event);
        return true;
    }
    default: return false;
    }
}

// Hands the program what it needs to show its own text editor over the label. m_editing and
// m_editControl must be set before editRect, which gives no box without the one and no view
// coordinates without the other.
void PageDiagram::beginEdit(void *control, void *label, bool selectAll)
{
    m_editing = label;
    m_editControl = control;
    const std::string text = readPayload(label).text.value_or(QString()).toStdString();
    const std::string family = labelFont().family().toStdString();
    const bool dark = m_dashboard.workspace.darkCharts();
    TDVEditObjectPropertyInfo info{};
    info.text = text.c_str();
    editRect(text.c_str(), info.rect);
    info.fontName = family.c_str();
    info.fontSize = LabelFontSize;
    info.fontIsBold = 0;
    info.fontIsItalic = 0;
    info.fontColor = dark ? TVFColor{230, 230, 230, 1.0} : TVFColor{40, 40, 40, 1.0};
    info.backgroundColor = dark ? TVFColor{32, 32, 36, 1.0} : TVFColor{255, 255, 255, 1.0};
    info.textAlign = vfTextAlignLeft;
    info.shouldSelectFullText = selectAll ? 1 : 0;
    // info and the strings it points to are locals, so the program has to copy what it wants to
    // keep before the call returns.
    m_dashboard.workspace.raise(dvWorkspaceEventEditObjectProperty,
                                std::uint64_t(reinterpret_cast<std::uintptr_t>(&info)));
}

// The huge rectangle leaves the text unconstrained, so only its own line breaks make it taller.
// Empty or null text still measures one average character by one line, which leaves room for a
// caret, and the 8 and 4 are added as a margin.
QSize PageDiagram::textSize(const char *text) const
{
    const QFontMetrics metrics(labelFont());
    const QString content = QString::fromUtf8(text ? text : "");
    const QRect box = metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, content);
    return QSize(std::max(box.width(), metrics.averageCharWidth()) + 8,
                 std::max(box.height(), metrics.height()) + 4);
}

// Returns false and leaves rect alone when no edit is running. The label itself is not resized
// here; that waits for endEdit.
bool PageDiagram::editRect(const char *text, TVFControlRect &rect) const
{
    if (!m_editing)
        return false;
    // The label's box, grown to hold the text, where the view shows it.
    QRectF box = objectBounds(m_editing);
    const QSize needed = textSize(text);
    box.setWidth(std::max<qreal>(box.width(), needed.width()));
    box.setHeight(std::max<qreal>(box.height(), needed.height()));
    rect = toControlRect(box);
    const meru::Entries &vf = m_dashboard.workspace.vf;
    if (m_editControl && vf.diagramToControlRect) {
        TVFControlRect inControl{};
        vf.diagramToControlRect(m_editControl, &rect, &inControl);
        // An answer with neither width nor height is not used; the box then stays in page units,
        // as it does when libmeru lacks the entry.
        if (inControl.size.width > 0 || inControl.size.height > 0)
            rect = inControl;
    }
    return true;
}

// Null text means the edit ends without a new text and the stored one stays. Empty text, given or
// stored, deletes the label.
void PageDiagram::endEdit(const char *text)
{
    void *label = m_editing;
    if (!label)
        return;
    // Cleared before the label is changed and the event raised, so a nested call finds no edit and
    // returns at once.
    m_editing = nullptr;
    m_editControl = nullptr;
    const ChangeBatch batch(&m_dashboard);
    const QString old = readPayload(label).text.value_or(QString());
    const QString now = text ? QString::fromUtf8(text) : old;
    if (now.isEmpty()) {
        // A label that never got a text does not stay.
        zdraw_api_deleteObject(m_page, label);
    } else if (now != old) {
        zdraw_api_objectSetPayload(m_page, label, textPayload(now).constData());
        // text cannot be null here, because null makes now equal to old. The box grows to fit and
        // does not shrink: a 200 by 40 label whose text needs 260 by 20 becomes 260 by 40.
        const QSize needed = textSize(text);
        QRectF box = objectBounds(label);
        box.setWidth(std::max<qreal>(box.width(), needed.width()));
        box.setHeight(std::max<qreal>(box.height(), needed.height()));
        const ZDrawRect r{box.x(), box.y(), box.width(), box.height()};
        zdraw_api_objectSetBounds(m_page, label, &r);
    }
    refresh();
    // Raised for every edit that was running, also when the text is unchanged or the label was
    // deleted, so the program can close its editor.
    m_dashboard.workspace.raise(dvWorkspaceEventEndEditObjectProperty);
}

} // namespace tarnimpl
