/*
 * Keeps the pages of a dashboard, each a libmeru diagram tied to a libzdrawing page, and reports
 * their changes to the program. Drawing runs from libmeru's callback through paint to the objects
 * and their children. Changes run the other way: libzdrawing's sink finds the page, the page
 * repaints and passes the change bits to its Dashboard, which gathers them and sends events once
 * no ChangeBatch is open. Two registries map handles to live objects, and entries leave them
 * before the objects behind them are torn down.
 */
#include "Dashboard.h"

#include "ChartDiagram.h"
#include "MeruLink.h"
#include "PageMenus.h"
#include "PageObjects.h"
#include "render/ShapePainting.h"
#include "Workspace.h"

#include <QImage>
#include <QPainter>

#include <cmath>

#include <algorithm>
#include <map>

namespace tarnimpl {

namespace {

std::map<void *, Dashboard *> &dashboards()
{
    // Not destroyed at exit, so a dashboard that goes late can still take itself out.
    static auto *const all = new std::map<void *, Dashboard *>;
    return *all;
}

std::map<void *, PageDiagram *> &pageDiagrams()
{
    static auto *const all = new std::map<void *, PageDiagram *>;
    return *all;
}

const TVFDiagramClass *pageClass(void (*attach)(void *, void *, const TVFDiagramHost *),
                                 void (*getSize)(void *, TVFControlSize *),
                                 void (*draw)(void *, void *, const TVFControlRect *, double),
                                 void (*dispose)(void *),
                                 void *(*hitTest)(void *, const TVFControlPoint *, std::int32_t *),
                                 ZBool (*mouse)(void *, void *, std::int32_t, std::int32_t, const TVFControlPoint *,
                                                std::uint32_t),
                                 void (*rightClick)(void *, void *, const TVFControlPoint *,
                                                    TVFDiagramRightClickParam *),
                                 void (*externalDrag)(void *, void *, std::int32_t, const TVFControlPoint *),
                                 ZBool (*key)(void *, void *, std::uint32_t, std::uint32_t),
                                 ZBool (*wheel)(void *, void *, const TVFControlPoint *, std::int32_t, std::uint32_t))
{
    // Filled once, on the first call; each page shares this record, and the owner pointer given to
    // diagramCreate tells the callbacks which page is meant.
    static TVFDiagramClass cls = [&] {
        TVFDiagramClass c{};
        c.size = sizeof(TVFDiagramClass);
        c.attach = attach;
        c.getSize = getSize;
        c.draw = draw;
        c.hitTest = hitTest;
        c.mouse = mouse;
        c.rightClick = rightClick;
        c.externalDrag = externalDrag;
        c.key = key;
        c.wheel = wheel;
        c.orientation = vfLandscape;
        c.dispose = dispose;
        return c;
    }();
    return &cls;
}

// The sub-kind that picks a shape's outline: line or arrow, the triangle's
// style, the person drawn.
std::int32_t shapeSubKind(void *object, std::int32_t kind)
{
    switch (kind) {
    case ZDrawKindConnector: return zdraw_objectConnectorObtainConnectorType(object);
    case ZDrawKindTriangle: return zdraw_obtainTriangleStyle(object);
    case ZDrawKindUserShape: return zdraw_obtainUserShapeStyle(object);
    default: return 0;
    }
}

void paintObject(const Workspace &workspace, QPainter &painter, void *page, void *object,
                 const std::map<void *, int> &firstRows)
{
    // Returns before the children are reached, so hiding a container hides what is in it.
    if (!zdraw_objectObtainIsVisible(object))
        return;
    const QRectF rect = objectBounds(object);
    const std::int32_t kind = zdraw_objectObtainObjectType(object);
    const bool dark = workspace.darkCharts();
    const QColor ink = dark ? QColor(230, 230, 230) : QColor(40, 40, 40);
    painter.save();
    switch (kind) {
    case ZDrawKindChart: {
        const ObjectPayload payload = readPayload(object);
        const auto found = workspace.charts.find(payload.chart);
        if (found != workspace.charts.end()) {
            const auto scrolled = firstRows.find(object);
            // Each chart object has its own first row, so two objects showing the same chart can
            // be scrolled apart; one with no entry starts at row 0.
            found->second->paint(painter, rect, scrolled == firstRows.end() ? 0 : scrolled->second);
        } else {
            // A chart whose diagram is not made yet draws as one without data.
            painter.setPen(QPen(ink, 1, Qt::DashLine));
            painter.drawRect(rect);
        }
        break;
    }
    case ZDrawKindLabel: {
        const ObjectPayload payload = readPayload(object);
        painter.setPen(ink);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, payload.text.value_or(QString()));
        break;
    }
    case ZDrawKindImage: {
        const ObjectPayload payload = readPayload(object);
        const QImage image(payload.image.value_or(QString()));
        if (!image.isNull())
            painter.drawImage(rect, image);
        else
            painter.drawRect(rect);
        break;
    }
    case ZDrawKindContainer:
    case ZDrawKindTileLayer:
    case ZDrawKindGroup:
        break;
    default:
        tarn::paintShape(painter, rect, kind, shapeSubKind(object, kind), ink);
        break;
    }
    // Undoes pens and brushes set for this object before its children draw. Children come after
    // their parent, so they lie on top of it, and the painter is not shifted for them: their
    // bounds are used as they are.
    painter.restore();
    const std::int32_t children = zdraw_obtainObjectListCount(page, object);
    for (std::int32_t i = 0; i < children; ++i)
        paintObject(workspace, painter, page, zdraw_obtainObjectListObject(page, object, i), firstRows);
}

} // namespace

PageDiagram::PageDiagram(Dashboard &dashboard) : m_dashboard(dashboard)
{
    Workspace &workspace = dashboard.workspace;
    void *diagram = workspace.vf.diagramCreate(
        pageClass(&attach, &getSize, &draw, &dispose, &hitTestObject, &mouse, &rightClick, &externalDrag, &key, &wheel),
        this);
    if (!diagram)
        return;
    // The drawing page needs the diagram, so that is made first. When the page fails, the diagram
    // is freed and m_diagram stays null, which insertPage takes as failure.
    m_page = zdraw_api_createPage(diagram);
    if (!m_page) {
        workspace.vf.diagramFree(diagram);
        return;
    }
    // Sized before the page enters the registry: a change reported from here finds no page in
    // pageOfDrawing and causes no event.
    zdraw_api_pageSetSize(m_page, DefaultWidth, DefaultHeight);
    m_diagram = diagram;
    pageDiagrams()[m_diagram] = this;
    workspace.vf.contextAddDiagram(workspace.context, m_diagram);
}

PageDiagram::~PageDiagram()
{
    dropMenu(this);
    // Out of the map first: what libzdrawing reports while the page goes is
    // no change of a page that stays.
    pageDiagrams().erase(m_diagram);
    if (m_page)
        zdraw_api_deletePage(m_page);
    // Null after a failed construction or after dispose, when libmeru has already freed the
    // diagram.
    if (!m_diagram)
        return;
    void *diagram = m_diagram;
    Workspace &workspace = m_dashboard.workspace;
    workspace.vf.contextRemoveDiagram(workspace.context, diagram);
    workspace.vf.diagramFree(diagram);
}

QSize PageDiagram::size() const
{
    double width = 0;
    double height = 0;
    if (!m_page || !zdraw_api_pageObtainSize(m_page, &width, &height))
        return {};
    return QSize(int(width), int(height));
}

bool PageDiagram::copyFrom(const PageDiagram &other)
{
    char *json = nullptr;
    if (!m_page || !zdraw_api_pageToJson(other.m_page, &json) || !json)
        return false;
    // Copied into a QByteArray so that libzdrawing's string can be given back at once, before the
    // load, whatever the load returns.
    const QByteArray text(json);
    zdraw_freeString(json);
    // What an edit or gesture under way holds goes with the old objects.
    m_editing = nullptr;
    m_editControl = nullptr;
    m_dragging = false;
    m_resizing = nullptr;
    return zdraw_api_pageLoadJson(m_page, text.constData(), std::int32_t(text.size())) != 0;
}

std::int32_t PageDiagram::objectCount() const { return m_page ? topLevelCount(m_page) : 0; }

void *PageDiagram::place(std::int32_t kind, QRectF bounds, const QByteArray &payload, std::int32_t subKind)
{
    if (!m_page)
        return nullptr;
    const QSize paper = size();
    // Size is cut to the paper before the position is clamped; otherwise the upper limit could
    // fall below 0, which std::clamp does not allow. On paper 1000 wide, an object 300 wide at
    // left 900 moves to 700, and one 1200 wide becomes 1000 wide at left 0.
    bounds.setWidth(std::min<qreal>(bounds.width(), paper.width()));
    bounds.setHeight(std::min<qreal>(bounds.height(), paper.height()));
    bounds.moveLeft(std::clamp<qreal>(bounds.left(), 0, paper.width() - bounds.width()));
    bounds.moveTop(std::clamp<qreal>(bounds.top(), 0, paper.height() - bounds.height()));
    const ZDrawRect rect{bounds.x(), bounds.y(), bounds.width(), bounds.height()};
    // A payload is set only once the object exists; a refused object comes back as null and the
    // payload is dropped.
    void *object = zdraw_api_createObject(m_page, nullptr, -1, kind, subKind, &rect);
    if (object && !payload.isEmpty())
        zdraw_api_objectSetPayload(m_page, object, payload.constData());
    return object;
}

void PageDiagram::select(const std::vector<void *> &objects)
{
    if (!m_page)
        return;
    // Cleared first, so the given objects replace the old selection; an empty list just clears it.
    zdraw_unselectAllObjects(m_page);
    for (void *object : objects) {
        ZBool on = 1;
        zdraw_objectSetSelected(m_page, object, &on);
    }
}

std::vector<void *> PageDiagram::selection() const
{
    std::vector<void *> objects;
    const std::int32_t count = m_page ? zdraw_api_obtainSelectedCount(m_page) : 0;
    for (std::int32_t i = 0; i < count; ++i)
        objects.push_back(zdraw_api_obtainSelectedObject(m_page, i));
    return objects;
}

void PageDiagram::refresh() const
{
    if (m_host && m_host->invalidate && m_diagram)
        m_host->invalidate(m_diagram);
}

void PageDiagram::paint(QPainter &painter, bool decorations) const
{
    const QSize paper = size();
    const Workspace &workspace = m_dashboard.workspace;
    const bool dark = workspace.darkCharts();
    painter.fillRect(QRectF(0, 0, paper.width(), paper.height()), dark ? QColor(32, 32, 36) : QColor(Qt::white));
    if (decorations && workspace.view.showGridLine) {
        painter.save();
        // Width 0 is Qt's cosmetic pen: the line stays one pixel wide however far the view is
        // zoomed.
        painter.setPen(QPen(dark ? QColor(60, 60, 66) : QColor(232, 232, 236), 0));
        // Starts one step in and stops before the far side, so no grid line falls on the paper's
        // edge.
        for (double x = GridStep; x < paper.width(); x += GridStep)
            painter.drawLine(QPointF(x, 0), QPointF(x, paper.height()));
        for (double y = GridStep; y < paper.height(); y += GridStep)
            painter.drawLine(QPointF(0, y), QPointF(paper.width(), y));
        painter.restore();
    }
    const std::int32_t count = objectCount();
    for (std::int32_t i = 0; i < count; ++i)
        paintObject(workspace, painter, m_page, topLevelObject(m_page, i), m_firstRows);
    if (!decorations)
        return;
    painter.save();
    const QColor accent(0, 120, 215);
    // Drawn after all objects, so the frames stay visible even where another object covers the
    // selected one.
    for (void *object : selection()) {
        const QRectF bounds = objectBounds(object);
        painter.setPen(QPen(accent, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bounds);
        painter.setBrush(accent);
        // The handle is centred on the bottom right corner: half of it lies outside the object.
        painter.drawRect(QRectF(bounds.bottomRight() - QPointF(HandleSize / 2, HandleSize / 2),
                                QSizeF(HandleSize, HandleSize)));
        // Where a move or resize under way puts the object.
        const QRectF outline = outlineOf(object);
        // The two differ only while a move or resize is under way; the dashed frame then shows the
        // new place while the solid one keeps the old.
        if (outline != bounds) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(accent, 0, Qt::DashLine));
            painter.drawRect(outline);
        }
    }
    painter.restore();
}

QImage PageDiagram::snapshot(const QSize &size) const
{
    const QSize paper = this->size();
    if (size.isEmpty() || paper.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each axis has its own scale, so the page fills the image even when the shapes differ. Paper
    // of 1600 by 900 in an image of 320 by 200 is scaled by 0.2 across and about 0.222 down. The
    // empty check above keeps the divisors from being 0.
    painter.scale(double(size.width()) / paper.width(), double(size.height()) / paper.height());
    paint(painter);
    painter.end();
    return image;
}

void PageDiagram::attach(void *owner, void *, const TVFDiagramHost *host)
{
    static_cast<PageDiagram *>(owner)->m_host = host;
}

void PageDiagram::getSize(void *owner, TVFControlSize *size)
{
    if (!size)
        return;
    // The paper, grown to take in objects placed beyond its right or bottom
    // edge, so that a view can scroll to them.
    const auto *page = static_cast<PageDiagram *>(owner);
    // Starts as the paper, so the result is not smaller than it. With paper 800 wide and an object
    // ending at 950.5, the width becomes 951; objects beyond the left or top edge add nothing, as
    // just right and bottom are used.
    QRectF extent(QPointF(0, 0), QSizeF(page->size()));
    const std::int32_t count = page->objectCount();
    for (std::int32_t i = 0; i < count; ++i)
        if (void *object = topLevelObject(page->m_page, i))
            extent |= objectBounds(object);
    size->width = int(std::ceil(std::max(0.0, extent.right())));
    size->height = int(std::ceil(std::max(0.0, extent.bottom())));
}

void PageDiagram::draw(void *owner, void *painter, const TVFControlRect *, double)
{
    auto *self = static_cast<PageDiagram *>(owner);
    if (!painter)
        return;
    // A thumbnail of the page shows no selection: libmeru says when a view
    // that only shows the page is drawing it.
    bool viewOnly = false;
    const meru::Entries &vf = self->m_dashboard.workspace.vf;
    // Both entries are optional in the libmeru table. Without them, or without an accessor, the
    // page counts as an ordinary view and shows its selection.
    if (vf.getPropertyAccessor && vf.propertyAccessorObtainBool) {
        ZBool flag = 0;
        if (void *accessor = vf.getPropertyAccessor(self->m_diagram))
            viewOnly = vf.propertyAccessorObtainBool(accessor, "m_viewOnlyDrawing", &flag) && flag;
    }
    self->paint(*static_cast<QPainter *>(painter),
                !self->m_presentation && !self->m_dashboard.presenting && !viewOnly);
}

void PageDiagram::drawingChanged(std::uint32_t changes, void *object)
{
    // A change made away from the canvas (the program's object list, say)
    // shows at once, and a focus request scrolls the canvas to the object.
    refresh();
    const meru::Entries &vf = m_dashboard.workspace.vf;
    // Scrolls only when this page is the one on the canvas; a focus request for another page would
    // move the wrong view.
    if ((changes & ZDrawChangeFocus) && object && m_dashboard.canvasControl && m_dashboard.currentPage() == this &&
        vf.controlScrollToVisible) {
        const QRectF bounds = objectBounds(object);
        TVFControlRect rect{};
        rect.origin.x = int(std::floor(bounds.left()));
        rect.origin.y = int(std::floor(bounds.top()));
        rect.size.width = int(std::ceil(bounds.width()));
        rect.size.height = int(std::ceil(bounds.height()));
        vf.controlScrollToVisible(m_dashboard.canvasControl, &rect);
    }
    // Focus is dealt with above and taken out here. If it was the only bit, noteChange gets 0 and
    // does nothing.
    m_dashboard.noteChange(m_diagram, changes & ~std::uint32_t(ZDrawChangeFocus));
}

void PageDiagram::dispose(void *owner)
{
    // libmeru freed the diagram (with its context, say): forget it, the page
    // goes with it.
    auto *self = static_cast<PageDiagram *>(owner);
    dropMenu(self);
    // The handle is the key, so this comes before m_diagram is cleared. Taking the page out first
    // also means that changes reported while it is deleted reach no one. The nulls then keep the
    // destructor from freeing anything twice.
    pageDiagrams().erase(self->m_diagram);
    if (self->m_page)
        zdraw_api_deletePage(self->m_page);
    self->m_page = nullptr;
    self->m_diagram = nullptr;
    self->m_host = nullptr;
}

Dashboard::Dashboard(Workspace &owner, void *core) : workspace(owner), coreDashboard(core)
{
    // The address of the object is its handle. A new dashboard gets its first page right away; if
    // that page cannot be made, the list stays empty.
    dashboards()[this] = this;
    insertPage(0);
}

Dashboard::~Dashboard()
{
    dashboards().erase(this);
    // Cleared here, while the other members still exist, because the pages use the dashboard's
    // workspace as they go.
    pages.clear();
}

PageDiagram *Dashboard::pageAt(std::int32_t index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return pages[std::size_t(index)].get();
}

std::int32_t Dashboard::indexOf(const void *diagram) const
{
    // A page whose diagram libmeru has disposed of holds null, so a null argument must not be
    // allowed to match it.
    if (!diagram)
        return -1;
    for (std::int32_t i = 0; i < count(); ++i)
        if (pages[std::size_t(i)]->diagram() == diagram)
            return i;
    return -1;
}

PageDiagram *Dashboard::insertPage(std::int32_t index)
{
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > count())
        return nullptr;
    // Looked up before the insertion, which may shift what the current index points at. The new
    // page takes the size of this one, or keeps the default when there is none.
    const PageDiagram *model = currentPage();
    auto page = std::make_unique<PageDiagram>(*this);
    if (!page->diagram())
        return nullptr;
    if (model && !model->size().isEmpty())
        zdraw_api_pageSetSize(page->page(), model->size().width(), model->size().height());
    PageDiagram *made = page.get();
    pages.insert(pages.begin() + index, std::move(page));
    return made;
}

namespace {

// A change of the page list, beside libzdrawing's bits.
constexpr std::uint32_t PagesChanged = 0x10000;

// Reports for a drawing page that is not registered, such as one being made or deleted, are
// dropped here.
void drawingChanged(void *, void *drawingPage, std::uint32_t changes, void *object)
{
    if (PageDiagram *page = pageOfDrawing(drawingPage))
        page->drawingChanged(changes, object);
}

} // namespace

TDVKorDashboardEvent Dashboard::event(std::int32_t kind, void *page) const
{
    TDVKorDashboardEvent e{};
    e.size = sizeof(TDVKorDashboardEvent);
    e.kind = kind;
    e.coreDashboard = coreDashboard;
    // The record wants a non-const handle; this is the same pointer liveDashboard looks up.
    e.dashboard = const_cast<Dashboard *>(this);
    e.page = page;
    return e;
}

void Dashboard::tell(const TDVKorDashboardEvent &e) const
{
    const TDVKorServices &services = workspace.services;
    // Nothing is told while a dashboard is loading, nor when the program gave no event callback.
    if (!loading && services.dashboardEvent)
        services.dashboardEvent(services.userData, &e);
}

void Dashboard::noteChange(void *page, std::uint32_t changes)
{
    if (loading || !changes)
        return;
    // Bits add up over a batch, while the page is the last one named. A change of the page list
    // names none and leaves the earlier page in place.
    pending |= changes;
    if (page)
        pendingPage = page;
    if (batchDepth == 0)
        flush();
}

void Dashboard::notePagesChanged() { noteChange(nullptr, PagesChanged); }

void Dashboard::flush()
{
    // Taken and cleared before anything is told: a listener that changes the dashboard again
    // starts a new set, instead of having its change wiped or the old one sent twice.
    const std::uint32_t changes = pending;
    void *page = pendingPage;
    pending = 0;
    pendingPage = nullptr;
    if (changes & PagesChanged) {
        // The whole list is read again, with the page to show.
        const PageDiagram *shown = currentPage();
        tell(event(dvKorEventPagesChanged, shown ? shown->diagram() : nullptr));
        return;
    }
    // Also catches null and a page that left the list during the batch, so the program is not told
    // of a page it cannot find.
    if (indexOf(page) < 0)
        return;
    // A change of the objects outranks one of their geometry, and selection is told separately.
    // Objects, geometry and selection together give two events: ObjectsChanged, then
    // SelectionChanged.
    if (changes & ZDrawChangeObjects)
        tell(event(dvKorEventObjectsChanged, page));
    else if (changes & ZDrawChangeGeometry)
        tell(event(dvKorEventObjectsEdited, page));
    if (changes & ZDrawChangeSelection)
        tell(event(dvKorEventSelectionChanged, page));
}

void Dashboard::tellPageShown()
{
    if (const PageDiagram *shown = currentPage())
        tell(event(dvKorEventPageShown, shown->diagram()));
}

// Holds events back for as long as it lives, so that many edits give one round of events. Batches
// nest: with two open the depth is 2, and only the end of the outer one, bringing it to 0,
// flushes. A null dashboard is accepted and does nothing; any other must outlive the batch.
ChangeBatch::ChangeBatch(Dashboard *dashboard) : m_dashboard(dashboard)
{
    if (m_dashboard)
        ++m_dashboard->batchDepth;
}

ChangeBatch::~ChangeBatch()
{
    if (m_dashboard && --m_dashboard->batchDepth == 0 && m_dashboard->pending)
        m_dashboard->flush();
}

// Must have run before edits can reach the pages, as drawingChanged is the way libzdrawing's
// reports come in. The sink is not tied to one page; the drawing page in each report picks it.
void installChangeSink() { zdraw_api_setChangeSink(&drawingChanged, nullptr); }

Dashboard *liveDashboard(void *handle)
{
    if (!handle)
        return nullptr;
    const auto found = dashboards().find(handle);
    return found == dashboards().end() ? nullptr : found->second;
}

PageDiagram *livePageDiagram(void *diagram)
{
    if (!diagram)
        return nullptr;
    const auto found = pageDiagrams().find(diagram);
    return found == pageDiagrams().end() ? nullptr : found->second;
}

PageDiagram *pageOfDrawing(void *drawingPage)
{
    if (!drawingPage)
        return nullptr;
    // The registry is keyed by diagram, not by drawing page, so this walks through all pages of
    // all dashboards.
    for (const auto &[diagram, page] : pageDiagrams())
        if (page->page() == drawingPage)
            return page;
    return nullptr;
}

PageDiagram *pageOf(Dashboard *dashboard, void *diagram)
{
    PageDiagram *page = livePageDiagram(diagram);
    // A live page of another dashboard gives null too, so a caller cannot act on it through the
    // wrong dashboard.
    return dashboard && page && &page->dashboard() == dashboard ? page : nullptr;
}

} // namespace tarnimpl
