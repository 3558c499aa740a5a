/*
 * Draws the sources of a query as boxes and its joins as lines in a diagram hosted by libmeru, and
 * turns mouse, key and menu input into callbacks to the pane. The drawer does not edit the model:
 * a click or drag calls out through the callback table, and boxes, ticks and lines change when the
 * drawer is told so through addObject, updateObject, removeObject or setSelectedFields. Positions
 * are the exception: dragging sets them directly, and they are kept per statement and exchanged as
 * JSON. Lines are derived from the joins and rebuilt as a whole, so a pointer to one is
 * short-lived.
 */
#include "DiagramDrawer.h"

#include "DiagramModel.h"
#include "Engine.h"

#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace wyse {

namespace {

constexpr double BoxWidth = 180;
constexpr double HeaderHeight = 24;
constexpr double RowHeight = 18;
constexpr double TickSize = 11;
constexpr double Gap = 48;
constexpr double EditButtonSize = 16;
// A picture of the program's larger than this is not read.
constexpr std::int64_t MaxPictureBytes = 1 << 20;

// The drawers that exist now, by which live and dispose tell a usable address from a dead one. The
// set is never deleted, so a drawer destroyed while the program exits still finds it.
std::set<DiagramDrawer *> &drawers()
{
    static auto *const all = new std::set<DiagramDrawer *>;
    return *all;
}

std::string lower(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, and a plain char above 127 can
    // be negative, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The few libmeru entries the drawer uses, from the copy the program loaded.
struct Meru {
    void *(*diagramCreate)(const TVFDiagramClass *, void *) = nullptr;
    void (*diagramFree)(void *) = nullptr;
    void (*contextAddDiagram)(void *, void *) = nullptr;
    void (*contextSetActiveDiagram)(void *, void *, void *) = nullptr;
    void (*toControlPoint)(void *, const TVFControlPoint *, TVFControlPoint *) = nullptr;
    void *(*contextCreate)() = nullptr;
};

bool meru(Meru &out)
{
    // RTLD_NOLOAD finds a library that is already loaded and does not load one. The call still
    // takes a reference, which dlclose below gives back; the entries stay valid as long as the
    // program keeps the library loaded.
    void *module = dlopen("libmeru.so", RTLD_NOW | RTLD_NOLOAD);
    if (!module)
        return false;
    Meru found;
    found.diagramCreate = reinterpret_cast<decltype(found.diagramCreate)>(dlsym(module, "vf_diagramCreate"));
    found.diagramFree = reinterpret_cast<decltype(found.diagramFree)>(dlsym(module, "vf_diagramFree"));
    found.contextAddDiagram =
        reinterpret_cast<decltype(found.contextAddDiagram)>(dlsym(module, "vf_contextAddDiagram"));
    found.contextSetActiveDiagram =
        reinterpret_cast<decltype(found.contextSetActiveDiagram)>(dlsym(module, "vf_contextSetActiveDiagram"));
    found.toControlPoint = reinterpret_cast<decltype(found.toControlPoint)>(
        dlsym(module, "vf_controlDiagramSpaceToControlSpacePoint"));
    found.contextCreate = reinterpret_cast<decltype(found.contextCreate)>(dlsym(module, "vf_contextCreate"));
    dlclose(module);
    out = found;
    // Only these two entries are required. The others may be null even on true, so callers test
    // them before use.
    return found.diagramCreate && found.contextAddDiagram;
}

// A callback that is not set is skipped, and output arguments keep the values they had.
// rebuildLines relies on that for its fallbacks.
template <class F, class... A> void call(void *entry, A... args)
{
    if (entry)
        reinterpret_cast<F>(entry)(args...);
}

std::int32_t itemKindOf(const Source *source, const Component *candidate)
{
    if (source->kind == QBKindSubquerySource)
        return 3;
    if (source->kind != QBKindObjectSource)
        return 4;
    // Without a candidate an object source counts as 0, the same as one whose type is neither VIEW
    // nor MATERIALIZED_VIEW. Kind 3 above is the one editButtonRect and editSQL look for.
    if (candidate && candidate->kind == Candidate::KindCandidate) {
        const std::int32_t type = static_cast<const Candidate *>(candidate)->type;
        if (type == IdentifierTypeVIEW)
            return 1;
        if (type == IdentifierTypeMATERIALIZED_VIEW)
            return 2;
    }
    return 0;
}

} // namespace

// libmeru's plug-in record: every member hands over to the drawer.
struct DrawerDiagramClass {
    // owner is the drawer that makeDiagram handed to diagramCreate; it comes back as the first
    // argument of each entry.
    static void attach(void *owner, void *, const TVFDiagramHost *host)
    {
        static_cast<DiagramDrawer *>(owner)->m_host = host;
    }
    static void getSize(void *owner, TVFControlSize *size)
    {
        // Rounded up, so a fractional right or bottom edge is not cut off.
        const QRectF extent = static_cast<DiagramDrawer *>(owner)->extent();
        size->width = std::int32_t(std::ceil(extent.right()));
        size->height = std::int32_t(std::ceil(extent.bottom()));
    }
    static void draw(void *owner, void *painter, const TVFControlRect *, double)
    {
        if (painter)
            static_cast<DiagramDrawer *>(owner)->paint(*static_cast<QPainter *>(painter));
    }
    static void *hitTest(void *owner, const TVFControlPoint *point, std::int32_t *cursor)
    {
        auto *self = static_cast<DiagramDrawer *>(owner);
        DiagramObject *object = point ? self->objectAt(QPointF(point->x, point->y)) : nullptr;
        if (cursor)
            *cursor = object ? vfCursorHandPoint : vfCursorDefault;
        return object;
    }
    static ZBool mouse(void *owner, void *, std::int32_t kind, std::int32_t button, const TVFControlPoint *point,
                       std::uint32_t keyMask)
    {
        return point && static_cast<DiagramDrawer *>(owner)->mouse(kind, button, QPointF(point->x, point->y), keyMask)
                   ? 1
                   : 0;
    }
    static ZBool key(void *owner, void *, std::uint32_t virtualKey, std::uint32_t)
    {
        constexpr std::uint32_t DeleteKey = 0x2E;
        if (virtualKey != DeleteKey)
            return 0;
        static_cast<DiagramDrawer *>(owner)->removeSelection();
        return 1;
    }
    static void rightClick(void *owner, void *, const TVFControlPoint *point, TVFDiagramRightClickParam *param)
    {
        if (param && point)
            static_cast<DiagramDrawer *>(owner)->rightClick(QPointF(point->x, point->y), param);
    }
    static void dispose(void *owner)
    {
        // libmeru freed the diagram with its context.
        auto *self = static_cast<DiagramDrawer *>(owner);
        // owner may be a drawer in the middle of its destructor, which leaves the set before it
        // frees the diagram. The lookup compares addresses only, and the members are written just
        // for a drawer still registered.
        if (drawers().count(self)) {
            self->m_diagram = nullptr;
            self->m_host = nullptr;
        }
    }
};

DiagramDrawer::DiagramDrawer(void *uiHandle) : m_ui(uiHandle) { drawers().insert(this); }

DiagramDrawer::~DiagramDrawer()
{
    // The order matters. The drawer leaves the set first, so a dispose that comes out of
    // diagramFree does not write to it; the diagram goes next, so nothing can ask for a painting
    // while the lines and boxes are deleted. Sources and joins are not deleted, as they belong to
    // the model.
    drawers().erase(this);
    Meru vf;
    if (m_diagram && meru(vf) && vf.diagramFree)
        vf.diagramFree(m_diagram);
    for (DiagramLine *line : m_lines)
        delete line;
    for (DiagramItem *item : m_items)
        delete item;
}

DiagramDrawer *DiagramDrawer::live(void *handle)
{
    // The handle is only compared with the registered addresses, so a stale one gives null without
    // being read.
    auto *drawer = static_cast<DiagramDrawer *>(handle);
    return handle && drawers().count(drawer) ? drawer : nullptr;
}

void DiagramDrawer::makeDiagram()
{
    // Does nothing until there is a context and nothing once a diagram exists, so setContext and
    // setView may come in either order. If the view came first, the diagram is made active here;
    // if the context came first, setView does it.
    Meru vf;
    if (m_diagram || !m_context || !meru(vf))
        return;
    // Static, so the address handed to libmeru stays valid after this call. Entries not set here
    // stay zero.
    static const TVFDiagramClass cls = [] {
        TVFDiagramClass c{};
        c.size = sizeof(TVFDiagramClass);
        c.attach = &DrawerDiagramClass::attach;
        c.getSize = &DrawerDiagramClass::getSize;
        c.draw = &DrawerDiagramClass::draw;
        c.hitTest = &DrawerDiagramClass::hitTest;
        c.mouse = &DrawerDiagramClass::mouse;
        c.key = &DrawerDiagramClass::key;
        c.rightClick = &DrawerDiagramClass::rightClick;
        c.orientation = vfLandscape;
        c.dispose = &DrawerDiagramClass::dispose;
        return c;
    }();
    m_diagram = vf.diagramCreate(&cls, this);
    if (!m_diagram)
        return;
    vf.contextAddDiagram(m_context, m_diagram);
    if (m_view && vf.contextSetActiveDiagram)
        vf.contextSetActiveDiagram(m_context, m_view, m_diagram);
}

void DiagramDrawer::setContext(void *context)
{
    m_context = context;
    makeDiagram();
}

void DiagramDrawer::setView(void *view)
{
    m_view = view;
    Meru vf;
    if (m_diagram && m_context && m_view && meru(vf) && vf.contextSetActiveDiagram)
        vf.contextSetActiveDiagram(m_context, m_view, m_diagram);
    else
        makeDiagram();
}

void DiagramDrawer::setCallbacks(void *const *callbacks)
{
    // The table must have QBDrawerCallbackCount entries; a null table clears all callbacks, which
    // turns the calls into no-ops.
    for (int i = 0; i < QBDrawerCallbackCount; ++i)
        m_callbacks[i] = callbacks ? callbacks[i] : nullptr;
}

void DiagramDrawer::invalidate()
{
    // m_host is set by attach and cleared by dispose, so changes made while there is no diagram
    // are kept but not announced.
    if (m_host && m_host->invalidate && m_diagram)
        m_host->invalidate(m_diagram);
}

void DiagramDrawer::reportHint()
{
    // Calls out only when the drawer goes from empty to filled or back; m_hintState remembers the
    // last report.
    const int empty = m_items.empty() ? 1 : 0;
    if (empty == m_hintState)
        return;
    m_hintState = empty;
    call<TQBDrawerHintVisibility>(callback(QBDrawerChangeHintVisibility), m_ui, ZBool(empty));
}

DiagramItem *DiagramDrawer::itemOf(const Component *source) const
{
    for (DiagramItem *item : m_items)
        if (item->source == source)
            return item;
    return nullptr;
}

bool DiagramDrawer::owns(const DiagramObject *object) const
{
    // Compares addresses only, so it can be asked about a pointer kept in a menu whose box or line
    // has been deleted since. The edit and add actions ask it before they read the object.
    return std::find(m_items.begin(), m_items.end(), object) != m_items.end() ||
           std::find(m_lines.begin(), m_lines.end(), object) != m_lines.end();
}

void DiagramDrawer::loadFields(DiagramItem *item)
{
    // The stored pointer is used only while its instance ID is alive, so a freed candidate is not
    // read. Otherwise an object source falls back on its own live candidate, while other sources
    // go without.
    Component *candidate = item->candidate && IsInstanceAlive(item->candidateID) ? item->candidate : nullptr;
    if (!candidate && item->source->kind == QBKindObjectSource)
        candidate = static_cast<ObjectSource *>(item->source)->liveCandidate();
    item->itemKind = itemKindOf(item->source, candidate);
    if (!candidate || candidate->kind != Candidate::KindCandidate)
        return;
    auto *parent = static_cast<Candidate *>(candidate);
    // While the children are not loaded, the box keeps the names it had. A subquery's candidate is
    // let through without the childrenLoaded flag.
    if (!parent->childrenLoaded && parent->type != IdentifierTypeSUBQUERY)
        return;
    item->fields.clear();
    for (Component *child : parent->children)
        item->fields.push_back(static_cast<Candidate *>(child)->name);
}

QPointF DiagramDrawer::freePlace() const
{
    return freePlace(std::vector<const DiagramItem *>(m_items.begin(), m_items.end()));
}

QPointF DiagramDrawer::freePlace(const std::vector<const DiagramItem *> &beside) const
{
    // The place is right of the rightmost box, with the gap between, at y 20. A single box at x 20
    // ends at 200, so the next place is (248, 20).
    double right = 0;
    for (const DiagramItem *item : beside)
        right = std::max(right, boxRect(item).right());
    return QPointF(beside.empty() ? 20 : right + Gap, 20);
}

void DiagramDrawer::addObject(Component *component, std::int32_t x, std::int32_t y)
{
    if (!component)
        return;
    if (DiagramItem *drawn = itemOf(component)) {
        // A box already placed by the model's change goes where it was put.
        if (x >= 0 && y >= 0) {
            drawn->position = QPointF(x, y);
            invalidate();
        }
        return;
    }
    if (std::find(m_joins.begin(), m_joins.end(), component) != m_joins.end())
        return;
    if (component->kind == QBKindJoin) {
        if (std::find(m_joins.begin(), m_joins.end(), component) == m_joins.end())
            m_joins.push_back(static_cast<Join *>(component));
        rebuildLines();
        invalidate();
        return;
    }
    if (component->kind != QBKindObjectSource && component->kind != QBKindSubquerySource &&
        component->kind != QBKindAnyExpressionSource)
        return;
    auto *item = new DiagramItem;
    item->source = static_cast<Source *>(component);
    // A negative x or y asks for a free place. This runs before the push, so the new box does not
    // count itself.
    item->position = x < 0 || y < 0 ? freePlace() : QPointF(x, y);
    // Has to be in m_items before updateObject, which finds the box through itemOf to fill in its
    // title and fields.
    m_items.push_back(item);
    updateObject(component);
    reportHint();
}

void DiagramDrawer::updateObject(Component *component)
{
    // A component without a box, such as a changed join, only has the lines rebuilt.
    if (DiagramItem *item = itemOf(component)) {
        Source *source = item->source;
        item->alias = source->alias;
        item->objectName.clear();
        if (source->kind == QBKindObjectSource)
            item->objectName = static_cast<ObjectSource *>(source)->objectName;
        else if (source->kind == QBKindSubquerySource)
            item->objectName = "(subquery)";
        else
            item->objectName = static_cast<AnyExpressionSource *>(source)->expression;
        // Alias o of object orders gives o (orders). A subquery or an expression with an alias
        // shows the alias alone, and a subquery without one shows (subquery).
        item->title = item->alias.empty() ? item->objectName
                      : item->objectName.empty() || source->kind != QBKindObjectSource
                          ? item->alias
                          : item->alias + " (" + item->objectName + ")";
        loadFields(item);
    }
    rebuildLines();
    invalidate();
}

void DiagramDrawer::removeObject(Component *component)
{
    // The component is compared by address and not read, since it may be freed already.
    // rebuildLines is not called here for the like reason: it reads every remaining join.
    const auto join = std::find(m_joins.begin(), m_joins.end(), component);
    if (join != m_joins.end())
        m_joins.erase(join);
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [component](DiagramItem *item) { return item->source == component; });
    // Only the lines of what goes are dropped: the model may already have
    // freed other objects still drawn, which the caller removes next.
    DiagramItem *item = it != m_items.end() ? *it : nullptr;
    for (auto line = m_lines.begin(); line != m_lines.end();) {
        if ((*line)->join == component || (item && ((*line)->left == item || (*line)->right == item))) {
            m_selected.erase(*line);
            delete *line;
            line = m_lines.erase(line);
        } else {
            ++line;
        }
    }
    if (it != m_items.end()) {
        m_selected.erase(*it);
        // A link drag that began in this box ends with it; paint and the mouse release would
        // otherwise use a deleted box.
        if (m_linkItem == *it) {
            m_linkItem = nullptr;
            m_drag = Drag::None;
        }
        delete *it;
        m_items.erase(it);
    }
    reportHint();
    invalidate();
}

void DiagramDrawer::clear()
{
    // The selection is dropped without callbacks. m_layers stays, so places saved by saveLayer can
    // be restored once the boxes are added again.
    m_selected.clear();
    m_drag = Drag::None;
    m_linkItem = nullptr;
    for (DiagramLine *line : m_lines)
        delete line;
    m_lines.clear();
    for (DiagramItem *item : m_items)
        delete item;
    m_items.clear();
    m_joins.clear();
    m_menu = {};
    reportHint();
    invalidate();
}

ComponentVector DiagramDrawer::components() const
{
    ComponentVector all;
    for (DiagramItem *item : m_items)
        all.push_back(item->source);
    for (Join *join : m_joins)
        all.push_back(join);
    return all;
}

void DiagramDrawer::refreshCandidate(Component *candidate)
{
    if (!candidate || candidate->kind != Candidate::KindCandidate)
        return;
    auto *c = static_cast<Candidate *>(candidate);
    for (DiagramItem *item : m_items) {
        // Three ways to match: the source is the candidate's reference, the candidate was set on
        // the box and is still alive, or the object source gives it as its live candidate.
        const bool mine = item->source == c->reference ||
                          (item->candidate == candidate && IsInstanceAlive(item->candidateID)) ||
                          (item->source->kind == QBKindObjectSource &&
                           static_cast<ObjectSource *>(item->source)->liveCandidate() == candidate);
        if (!mine)
            continue;
        if (c->type == IdentifierTypeSUBQUERY) {
            // A subquery's columns arrive as a candidate made for the
            // occasion and freed at once: the names are copied.
            item->fields.clear();
            for (Component *child : c->children)
                item->fields.push_back(static_cast<Candidate *>(child)->name);
        } else {
            loadFields(item);
        }
    }
    rebuildLines();
    invalidate();
}

void DiagramDrawer::setObjectCandidate(Component *source, Component *candidate)
{
    if (DiagramItem *item = itemOf(source)) {
        item->candidate = candidate;
        // The ID is kept beside the pointer so that loadFields can later find out whether the
        // candidate still exists without reading it.
        item->candidateID = candidate ? candidate->instanceID : 0;
        loadFields(item);
        invalidate();
    }
}

void DiagramDrawer::setSelectedFields(Component *source, const StringVector &fields)
{
    if (DiagramItem *item = itemOf(source)) {
        // This is the one place where ticks change. Names are stored in lower case because paint
        // and mouse look them up that way, so Name and NAME share a tick.
        item->ticked.clear();
        for (const std::string &field : fields)
            item->ticked.insert(lower(field));
        invalidate();
    }
}

void DiagramDrawer::setTableRelationMode(bool table)
{
    m_tableMode = table;
    rebuildLines();
    invalidate();
}

void DiagramDrawer::rebuildLines()
{
    // A selected line loses its selection with every rebuild, without a callback, because the new
    // line is another object.
    for (DiagramLine *line : m_lines) {
        m_selected.erase(line);
        delete line;
    }
    m_lines.clear();
    ComponentVector sources;
    for (DiagramItem *item : m_items)
        sources.push_back(item->source);
    for (Join *join : m_joins) {
        // A comma join is a plain list of sources: no line.
        if (join->joinType == JoinTypeCOMMA_SEPERATED)
            continue;
        // Here each condition that links two fields gets its own line. In table mode, and for a
        // join in using mode, the code further down makes one line for the whole join, with no
        // condition and no field names.
        if (!m_tableMode && !join->isUsingMode) {
            // The pane says which box each field of the conditions belongs
            // to, and which of two boxes stands on the join's left.
            FieldParentMap parents;
            parents.sources = sources;
            call<TQBDrawerJoinFieldParents>(callback(QBDrawerFindJoinFieldParents), m_ui, static_cast<void *>(join),
                                            static_cast<void *>(&parents));
            for (Condition *condition : JoinConditions(*join)) {
                FieldLink link;
                if (!LinkOf(condition, parents, link))
                    continue;
                ComponentVector pair{link.leftSource, link.rightSource};
                ComponentVector leftSide;
                ComponentVector rightSide;
                call<TQBDrawerItemSides>(callback(QBDrawerCheckItemSides), m_ui, static_cast<void *>(join),
                                         static_cast<void *>(&pair), static_cast<void *>(&leftSide),
                                         static_cast<void *>(&rightSide));
                // Swapped only on a clear answer, one source on each side with the link's right
                // one on the left. A link b, a then becomes a, b, and the fields move with their
                // sources. Without the callback both lists stay empty and the link keeps its
                // order.
                if (leftSide.size() == 1 && rightSide.size() == 1 && leftSide.front() == link.rightSource) {
                    std::swap(link.leftSource, link.rightSource);
                    std::swap(link.leftField, link.rightField);
                }
                auto *line = new DiagramLine;
                line->join = join;
                line->condition = condition;
                line->left = itemOf(link.leftSource);
                line->right = itemOf(link.rightSource);
                line->leftField = link.leftField;
                line->rightField = link.rightField;
                m_lines.push_back(line);
            }
            continue;
        }
        void *left = nullptr;
        void *right = nullptr;
        ComponentVector warnings;
        call<TQBDrawerJoinDisplayInfo>(callback(QBDrawerFindJoinDisplayInfo), m_ui, static_cast<void *>(join), &left,
                                       &right, static_cast<void *>(&warnings));
        // With boxes A, B, C in that order and C as the joined item, the fallback links B and C.
        // If the joined item is the first box or is not drawn, left stays null and no line is
        // made.
        if (!left && join->right) {
            // Without an answer: the joined item and the first item before it.
            right = join->right;
            const auto at = std::find(sources.begin(), sources.end(), right);
            if (at != sources.begin() && at != sources.end())
                left = *(at - 1);
        }
        DiagramItem *l = itemOf(static_cast<Component *>(left));
        DiagramItem *r = itemOf(static_cast<Component *>(right));
        if (!l || !r)
            continue;
        auto *line = new DiagramLine;
        line->join = join;
        line->left = l;
        line->right = r;
        m_lines.push_back(line);
    }
}

void DiagramDrawer::updateLayout()
{
    // Boxes keep their places; only the extent and the picture follow.
    invalidate();
}

// ---- geometry ------------------------------------------------------------------------------------------------

QRectF DiagramDrawer::boxRect(const DiagramItem *item) const
{
    // A box without fields still has room for one row: 24 + 18 + 4 = 46. Three fields give 24 + 54
    // + 4 = 82.
    return QRectF(item->position, QSizeF(BoxWidth, HeaderHeight + RowHeight * std::max<std::size_t>(1, item->fields.size()) + 4));
}

QRectF DiagramDrawer::fieldRect(const DiagramItem *item, std::size_t index) const
{
    const QRectF box = boxRect(item);
    // Rows start 2 below the header: in a box with its top at 20, row 1 begins at 20 + 24 + 2 + 18
    // = 64. Painting, hit tests and line ends all go through this rectangle, so they stay in step.
    return QRectF(box.left(), box.top() + HeaderHeight + 2 + RowHeight * double(index), box.width(), RowHeight);
}

QRectF DiagramDrawer::tickRect(const DiagramItem *item, std::size_t index) const
{
    const QRectF row = fieldRect(item, index);
    return QRectF(row.left() + 6, row.center().y() - TickSize / 2, TickSize, TickSize);
}

QRectF DiagramDrawer::editButtonRect(const DiagramItem *item) const
{
    // An empty rectangle means there is no button: it contains no point, so a click cannot hit it,
    // and paint tests for it before drawing.
    if (item->itemKind != 3 || m_subqueryEdit.isNull())
        return QRectF();
    const QRectF box = boxRect(item);
    return QRectF(box.right() - EditButtonSize - 6, box.top() + (HeaderHeight - EditButtonSize) / 2, EditButtonSize,
                  EditButtonSize);
}

void DiagramDrawer::loadPictures(TQBImageResourceLoader loader)
{
    // The old picture goes first, so without a loader, or with data that does not decode, the edit
    // buttons disappear.
    m_subqueryEdit = QImage();
    if (!loader)
        return;
    void *data = nullptr;
    const std::int64_t size = loader("ResID_BtnSubqueryEdit", &data);
    // The block is ours from here on, whatever it holds.
    if (data && size > 0 && size <= MaxPictureBytes)
        m_subqueryEdit = QImage::fromData(static_cast<const uchar *>(data), int(size), "PNG");
    // free accepts null, so a loader that set no block needs no case of its own. The image is
    // decoded by now and does not refer to the block.
    std::free(data);
    invalidate();
}

int DiagramDrawer::fieldAt(const DiagramItem *item, const QPointF &point) const
{
    // The result is -1 over the header and the narrow strips around the rows; callers test for it
    // before they use it as an index.
    for (std::size_t i = 0; i < item->fields.size(); ++i)
        if (fieldRect(item, i).contains(point))
            return int(i);
    return -1;
}

QRectF DiagramDrawer::extent() const
{
    // Starts at the origin with at least 400 by 200, and keeps 40 free to the right of and below
    // each box.
    QRectF all(0, 0, 400, 200);
    for (const DiagramItem *item : m_items)
        all = all.united(boxRect(item).adjusted(0, 0, 40, 40));
    return all;
}

QPointF DiagramDrawer::lineEnd(const DiagramItem *item, const std::string &field, const QPointF &towards) const
{
    const QRectF box = boxRect(item);
    // A field that is not listed ends at the header, and an empty name, as on a line for a whole
    // join, at the middle of the box. For a box at (20, 20) with three fields, field 1 has its
    // centre at y 73; towards a point right of the box's centre, x 110, the line leaves at (200,
    // 73).
    double y = box.top() + HeaderHeight / 2;
    for (std::size_t i = 0; i < item->fields.size(); ++i)
        if (NamesEqual(item->fields[i], field)) {
            y = fieldRect(item, i).center().y();
            break;
        }
    if (field.empty())
        y = box.center().y();
    return QPointF(towards.x() < box.center().x() ? box.left() : box.right(), y);
}

DiagramObject *DiagramDrawer::objectAt(const QPointF &point) const
{
    // Boxes are painted in list order, so the search runs backwards to meet the topmost first.
    // Lines come after the boxes, which cover them.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (boxRect(*it).contains(point))
            return *it;
    for (DiagramLine *line : m_lines) {
        const QPointF a = lineEnd(line->left, line->leftField, boxRect(line->right).center());
        const QPointF b = lineEnd(line->right, line->rightField, boxRect(line->left).center());
        // Finds the nearest point on the straight segment from a to b; t is the share of the way,
        // held between the ends, and 0 when both ends coincide, which avoids dividing by zero.
        // From (0, 0) to (100, 0), the point (50, 3) gives t 0.5 and distance 3, a hit; (110, 0)
        // gives t 1 and distance 10, a miss.
        const QPointF d = b - a;
        const double length2 = QPointF::dotProduct(d, d);
        const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(point - a, d) / length2, 0.0, 1.0) : 0.0;
        const QPointF nearest = a + d * t;
        if (QLineF(nearest, point).length() <= 4)
            return line;
    }
    return nullptr;
}

void DiagramDrawer::paint(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const QColor text(0x42, 0x42, 0x42), border(0xA0, 0xA8, 0xB4), header(0xE4, 0xEC, 0xF6),
        chosen(0x2F, 0x7B, 0xD8), line(0x6A, 0x7A, 0x8C);
    // Lines are painted first so that the boxes cover them. The const_cast is there because
    // m_selected holds non-const pointers; the lookup changes nothing.
    for (const DiagramLine *l : m_lines) {
        const QPointF a = lineEnd(l->left, l->leftField, boxRect(l->right).center());
        const QPointF b = lineEnd(l->right, l->rightField, boxRect(l->left).center());
        const bool on = m_selected.count(const_cast<DiagramLine *>(l)) > 0;
        painter.setPen(QPen(on ? chosen : line, on ? 2.5 : 1.5));
        QPainterPath path(a);
        // The control points lie level with the ends, inwards by a third of the horizontal
        // distance but at least 30. From x 200 to x 500 the bend is 100, which puts them at 300
        // and 400.
        const double bend = std::max(30.0, std::abs(b.x() - a.x()) / 3);
        path.cubicTo(a + QPointF(a.x() <= b.x() ? bend : -bend, 0), b + QPointF(a.x() <= b.x() ? -bend : bend, 0), b);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.setBrush(on ? chosen : line);
        painter.drawEllipse(a, 3, 3);
        painter.drawEllipse(b, 3, 3);
    }
    const QFontMetricsF metrics(font);
    for (const DiagramItem *item : m_items) {
        const QRectF box = boxRect(item);
        const bool on = m_selected.count(const_cast<DiagramItem *>(item)) > 0;
        painter.setPen(QPen(on ? chosen : border, on ? 2 : 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, 3, 3);
        painter.setBrush(header);
        painter.setPen(Qt::NoPen);
        painter.drawRect(QRectF(box.left() + 1, box.top() + 1, box.width() - 2, HeaderHeight - 1));
        painter.setPen(text);
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        const QRectF button = editButtonRect(item);
        // A margin of 8 on either side leaves 164 for the title; the edit button takes 16 and a
        // space of 4, which leaves 144.
        const double titleWidth = box.width() - 16 - (button.isEmpty() ? 0 : button.width() + 4);
        painter.drawText(QRectF(box.left() + 8, box.top(), titleWidth, HeaderHeight), Qt::AlignVCenter,
                         metrics.elidedText(QString::fromStdString(item->title), Qt::ElideRight, titleWidth));
        if (!button.isEmpty())
            painter.drawImage(button, m_subqueryEdit);
        painter.setFont(font);
        for (std::size_t i = 0; i < item->fields.size(); ++i) {
            const QRectF row = fieldRect(item, i);
            const QRectF tick = tickRect(item, i);
            painter.setPen(border);
            painter.setBrush(Qt::white);
            painter.drawRect(tick);
            if (item->ticked.count(lower(item->fields[i]))) {
                painter.setPen(QPen(chosen, 2));
                QPainterPath mark(QPointF(tick.left() + 2, tick.center().y()));
                mark.lineTo(tick.left() + 4.5, tick.bottom() - 2);
                mark.lineTo(tick.right() - 2, tick.top() + 2);
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(mark);
            }
            painter.setPen(text);
            painter.drawText(QRectF(tick.right() + 6, row.top(), row.right() - tick.right() - 12, row.height()),
                             Qt::AlignVCenter, QString::fromStdString(item->fields[i]));
        }
    }
    // The pointer also serves as the target for lineEnd, so the dashed line changes sides when the
    // pointer crosses the middle of the box.
    if (m_drag == Drag::Link && m_linkItem) {
        painter.setPen(QPen(chosen, 1.5, Qt::DashLine));
        painter.drawLine(lineEnd(m_linkItem, m_linkField, m_dragPoint), m_dragPoint);
    }
    painter.restore();
}

// ---- input ---------------------------------------------------------------------------------------------------

std::vector<DiagramObject *> DiagramDrawer::selection() const
{
    // Built as a copy, boxes before lines, so callers may change m_selected while they go through
    // it, as clearSelection does.
    std::vector<DiagramObject *> all;
    for (DiagramItem *item : m_items)
        if (m_selected.count(item))
            all.push_back(item);
    for (DiagramLine *line : m_lines)
        if (m_selected.count(line))
            all.push_back(line);
    return all;
}

void DiagramDrawer::select(DiagramObject *object, bool selected)
{
    // Nothing is reported when the object is already in the wanted state, so repeated calls do not
    // repeat the callback.
    if (!object || (m_selected.count(object) > 0) == selected)
        return;
    if (selected)
        m_selected.insert(object);
    else
        m_selected.erase(object);
    // A line is reported as its condition, or as its join when it stands for the whole join and
    // has no condition.
    Component *component = nullptr;
    if (object->objectKind == 0)
        component = static_cast<DiagramItem *>(object)->source;
    else
        component = static_cast<DiagramLine *>(object)->condition
                        ? static_cast<Component *>(static_cast<DiagramLine *>(object)->condition)
                        : static_cast<DiagramLine *>(object)->join;
    call<TQBDrawerObjectSelection>(callback(QBDrawerChangeObjectSelection), m_ui, static_cast<void *>(component),
                                   ZBool(selected));
}

void DiagramDrawer::clearSelection()
{
    for (DiagramObject *object : selection())
        select(object, false);
}

bool DiagramDrawer::mouse(std::int32_t kind, std::int32_t button, const QPointF &point, std::uint32_t keyMask)
{
    // Moves pass with any button value; the other events need button 1.
    if (button != 1 && kind != vfMouseMove)
        return false;
    DiagramObject *object = objectAt(point);
    switch (kind) {
    case vfMousePress: {
        if (!object) {
            clearSelection();
            invalidate();
            return false; // the view pans
        }
        // A press on something already selected keeps the whole selection, so several boxes can be
        // dragged together. Ctrl or Shift adds to the selection instead of replacing it.
        if (!(keyMask & (vfKeyMaskCtrl | vfKeyMaskShift)) && !m_selected.count(object))
            clearSelection();
        select(object, true);
        m_dragStart = m_dragPoint = point;
        if (object->objectKind == 0) {
            auto *item = static_cast<DiagramItem *>(object);
            const int field = fieldAt(item, point);
            if (editButtonRect(item).contains(point)) {
                // The drag state is settled before editSQL calls out, so the callback does not run
                // in the middle of a drag.
                m_drag = Drag::None;
                invalidate();
                editSQL(item);
                return true;
            }
            // The sensitive area reaches 3 beyond the tick on each side, 17 wide for a tick of 11.
            // The click only asks for the opposite state; the tick itself follows when
            // setSelectedFields is called.
            if (field >= 0 && tickRect(item, std::size_t(field)).adjusted(-3, -3, 3, 3).contains(point)) {
                const std::string &name = item->fields[std::size_t(field)];
                const bool ticked = item->ticked.count(lower(name)) > 0;
                call<TQBDrawerFieldSelection>(callback(QBDrawerChangeFieldSelection), m_ui,
                                              static_cast<void *>(item->source), name.c_str(), ZBool(!ticked));
                m_drag = Drag::None;
            } else if (field >= 0) {
                m_drag = Drag::Link;
                m_linkItem = item;
                m_linkField = item->fields[std::size_t(field)];
            } else {
                m_drag = Drag::Move;
            }
        }
        invalidate();
        return true;
    }
    case vfMouseMove: {
        if (m_drag == Drag::None)
            return false;
        if (m_drag == Drag::Move) {
            // Measured from the last event, not from the press, because m_dragPoint moves along.
            // Each box is held at 0 on its own: one at x 5 moved by -8 stops at 0.
            const QPointF delta = point - m_dragPoint;
            for (DiagramObject *selected : selection())
                if (selected->objectKind == 0) {
                    auto *item = static_cast<DiagramItem *>(selected);
                    item->position += delta;
                    item->position.setX(std::max(0.0, item->position.x()));
                    item->position.setY(std::max(0.0, item->position.y()));
                }
        }
        m_dragPoint = point;
        invalidate();
        return true;
    }
    case vfMouseRelease: {
        // The drag is over before any callback runs; the local copy keeps its kind for the test
        // below and for the answer, which is true only if a drag was going on.
        const Drag drag = std::exchange(m_drag, Drag::None);
        if (drag == Drag::Link && m_linkItem && object && object->objectKind == 0 && object != m_linkItem) {
            auto *target = static_cast<DiagramItem *>(object);
            const int field = fieldAt(target, point);
            if (field >= 0) {
                // The callback may lead to boxes being removed, so the link is forgotten first and
                // the name of the starting field is passed from a local copy.
                DiagramItem *from = m_linkItem;
                const std::string fromField = m_linkField;
                m_linkItem = nullptr;
                call<TQBDrawerJoinLink>(callback(QBDrawerMakeJoinLink), m_ui, static_cast<void *>(from->source),
                                        fromField.c_str(), static_cast<void *>(target->source),
                                        target->fields[std::size_t(field)].c_str());
            }
        }
        m_linkItem = nullptr;
        invalidate();
        return drag != Drag::None;
    }
    case vfMouseDoubleClick:
        if (!object)
            return false;
        if (object->objectKind == 1) {
            editJoin(object, true);
        } else {
            auto *item = static_cast<DiagramItem *>(object);
            // A field or the edit button does not open the subquery, but a double click anywhere
            // on a box still counts as handled.
            if (item->source->kind == QBKindSubquerySource && fieldAt(item, point) < 0 &&
                !editButtonRect(item).contains(point))
                call<TQBDrawerComponent>(callback(QBDrawerJumpIntoSubquery), m_ui, static_cast<void *>(item->source));
        }
        return true;
    default:
        return false;
    }
}

void DiagramDrawer::rightClick(const QPointF &point, TVFDiagramRightClickParam *param)
{
    DiagramObject *object = objectAt(point);
    // A right click on an unselected object selects it alone. On a selected one, or on empty
    // ground, the selection stays, and the menu gets all of it.
    if (object && !m_selected.count(object)) {
        clearSelection();
        select(object, true);
        invalidate();
    }
    m_menu = {};
    m_menu.clicked = object;
    for (DiagramObject *selected : selection())
        m_menu.selected.push_back(selected);
    if (object && object->objectKind == 0) {
        auto *item = static_cast<DiagramItem *>(object);
        const int field = fieldAt(item, point);
        if (field >= 0) {
            m_menu.hasField = true;
            m_menu.fieldName = item->fields[std::size_t(field)];
        }
    }
    param->clientContextType = 1;
    // Only the address is handed over, so the menu's data is a member; it holds until the next
    // right click or clear replaces it.
    param->clientContext = &m_menu;
}

QPointF DiagramDrawer::toView(const QPointF &point) const
{
    // Without a view, or without the conversion entry, the point comes back unchanged. The
    // conversion works on whole numbers, so fractions are cut off.
    Meru vf;
    if (!m_view || !meru(vf) || !vf.toControlPoint)
        return point;
    TVFControlPoint in;
    in.x = std::int32_t(point.x());
    in.y = std::int32_t(point.y());
    TVFControlPoint out;
    vf.toControlPoint(m_view, &in, &out);
    return QPointF(out.x, out.y);
}

// ---- actions -------------------------------------------------------------------------------------------------

void DiagramDrawer::removeSelection()
{
    ComponentVector sources;
    ComponentVector pairs;
    for (DiagramObject *object : selection()) {
        if (object->objectKind == 0) {
            sources.push_back(static_cast<DiagramItem *>(object)->source);
        } else {
            auto *line = static_cast<DiagramLine *>(object);
            // The list is flat, a join followed by its condition, so two lines give four entries.
            // The condition is null where the line stands for a whole join.
            pairs.push_back(line->join);
            pairs.push_back(line->condition);
        }
    }
    // The two lists hold model components, not boxes or lines, so they do not depend on what the
    // callbacks remove from the diagram. The boxes go only when removeObject is called for them.
    m_selected.clear();
    // The lines go first: removing a source may free its join.
    if (!pairs.empty())
        call<TQBDrawerComponents>(callback(QBDrawerRemoveJoins), m_ui, static_cast<void *>(&pairs));
    if (!sources.empty())
        call<TQBDrawerComponents>(callback(QBDrawerRemoveComponents), m_ui, static_cast<void *>(&sources));
}

void DiagramDrawer::refreshSelection()
{
    ComponentVector sources;
    for (DiagramObject *object : selection())
        if (object->objectKind == 0)
            sources.push_back(static_cast<DiagramItem *>(object)->source);
    if (!sources.empty())
        call<TQBDrawerComponents>(callback(QBDrawerRefreshItemFields), m_ui, static_cast<void *>(&sources));
}

void DiagramDrawer::editAlias(DiagramObject *object)
{
    if (!owns(object) || object->objectKind != 0)
        return;
    auto *item = static_cast<DiagramItem *>(object);
    const QRectF box = boxRect(item);
    // The rectangle handed over covers the header only, with its corner converted to view
    // coordinates; editSQL passes the full height of the box instead.
    const QPointF at = toView(box.topLeft());
    call<TQBDrawerEditRect>(callback(QBDrawerEditComponentAlias), m_ui, static_cast<void *>(item->source),
                            std::int32_t(at.x()), std::int32_t(at.y()), std::int32_t(box.width()),
                            std::int32_t(HeaderHeight));
}

void DiagramDrawer::editSQL(DiagramObject *object)
{
    if (!owns(object) || object->objectKind != 0 || static_cast<DiagramItem *>(object)->itemKind != 3)
        return;
    auto *item = static_cast<DiagramItem *>(object);
    const QRectF box = boxRect(item);
    const QPointF at = toView(box.topLeft());
    call<TQBDrawerEditRect>(callback(QBDrawerEditSubquery), m_ui, static_cast<void *>(item->source),
                            std::int32_t(at.x()), std::int32_t(at.y()), std::int32_t(box.width()),
                            std::int32_t(box.height()));
}

void DiagramDrawer::editJoin(DiagramObject *object, bool inDetail)
{
    if (!owns(object) || object->objectKind != 1)
        return;
    auto *line = static_cast<DiagramLine *>(object);
    const QPointF a = lineEnd(line->left, line->leftField, boxRect(line->right).center());
    const QPointF b = lineEnd(line->right, line->rightField, boxRect(line->left).center());
    // The curve that paint draws is symmetric, so the midpoint of its two ends lies on it.
    const QPointF at = toView((a + b) / 2);
    call<TQBDrawerEditJoin>(callback(QBDrawerEditJoin), m_ui, static_cast<void *>(line->join),
                            static_cast<void *>(line->condition), std::int32_t(at.x()), std::int32_t(at.y()),
                            ZBool(inDetail));
}

void DiagramDrawer::addWhereComparison(DiagramObject *object, const std::string &field, std::int32_t op)
{
    // This call and the two after it pass the field on by name. They check that the box is still
    // drawn, not that it still lists the field.
    if (owns(object) && object->objectKind == 0)
        call<TQBDrawerFieldNumber>(callback(QBDrawerAddWhereComparison), m_ui,
                                   static_cast<void *>(static_cast<DiagramItem *>(object)->source), field.c_str(), op);
}

void DiagramDrawer::addGroupByField(DiagramObject *object, const std::string &field)
{
    if (owns(object) && object->objectKind == 0)
        call<TQBDrawerField>(callback(QBDrawerAddGroupByField), m_ui,
                             static_cast<void *>(static_cast<DiagramItem *>(object)->source), field.c_str());
}

void DiagramDrawer::addOrderByField(DiagramObject *object, const std::string &field, std::int32_t direction)
{
    if (owns(object) && object->objectKind == 0)
        call<TQBDrawerFieldNumber>(callback(QBDrawerAddOrderByField), m_ui,
                                   static_cast<void *>(static_cast<DiagramItem *>(object)->source), field.c_str(),
                                   direction);
}

// ---- layouts -------------------------------------------------------------------------------------------------

std::string DiagramDrawer::keyOf(const DiagramItem *item) const
{
    // A box is known by its alias, else its object's name, and its rank
    // among boxes of the same name.
    const std::string name = lower(item->alias.empty() ? item->objectName : item->alias);
    int rank = 0;
    // Two boxes named Orders become orders#0 and orders#1 in the order of m_items, so saved places
    // fit again only if such boxes are added in the same order.
    for (const DiagramItem *other : m_items) {
        if (other == item)
            break;
        if (lower(other->alias.empty() ? other->objectName : other->alias) == name)
            ++rank;
    }
    return name + "#" + std::to_string(rank);
}

void DiagramDrawer::saveLayer(Statement *statement)
{
    if (!statement)
        return;
    // Places are added or overwritten, and those of boxes no longer drawn stay. This has to run
    // before clear, since it reads m_items. The statement serves as a map key and is not read.
    LayerLayout &layout = m_layers[statement];
    for (const DiagramItem *item : m_items)
        layout[keyOf(item)] = item->position;
}

void DiagramDrawer::restoreLayer(Statement *statement)
{
    // Moves only boxes that are drawn already, so it belongs after the addObject calls. A
    // statement with no saved places leaves everything as it is.
    const auto found = m_layers.find(statement);
    if (found == m_layers.end())
        return;
    std::vector<DiagramItem *> restored;
    std::vector<DiagramItem *> placed;
    for (DiagramItem *item : m_items) {
        const auto place = found->second.find(keyOf(item));
        if (place != found->second.end()) {
            item->position = place->second;
            restored.push_back(item);
        } else {
            placed.push_back(item);
        }
    }
    // Stored places come from other windows and other statements: a box put
    // on one already settled moves beside them, stored boxes first settled.
    std::vector<const DiagramItem *> settled;
    // A new box at (20, 20) over a stored one at the same place moves to x 20 + 180 + 48 = 248.
    // Two stored boxes can cover each other as well; the later one in m_items gives way.
    for (const std::vector<DiagramItem *> *group : {&restored, &placed})
        for (DiagramItem *item : *group) {
            const bool covers = std::any_of(settled.begin(), settled.end(), [&](const DiagramItem *other) {
                return boxRect(other).intersects(boxRect(item));
            });
            if (covers)
                item->position = freePlace(settled);
            settled.push_back(item);
        }
    invalidate();
}

std::string DiagramDrawer::layoutJson(const std::map<std::string, Statement *> &statements) const
{
    QJsonObject layers;
    // Statements are written under the names passed in, since their addresses mean nothing in
    // another run. One without saved places is left out.
    for (const auto &[name, statement] : statements) {
        const auto found = m_layers.find(statement);
        if (found == m_layers.end())
            continue;
        QJsonObject boxes;
        // Places are rounded to whole numbers: (20.4, 19.6) is written as 20 and 20.
        for (const auto &[key, place] : found->second)
            boxes.insert(QString::fromStdString(key), QJsonArray{int(std::lround(place.x())), int(std::lround(place.y()))});
        layers.insert(QString::fromStdString(name), boxes);
    }
    QJsonObject root;
    root.insert(QStringLiteral("version"), 1);
    root.insert(QStringLiteral("layers"), layers);
    return QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString();
}

void DiagramDrawer::loadLayoutJson(const std::map<std::string, Statement *> &statements, const std::string &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    if (!document.isObject())
        return; // an unreadable layout leaves the boxes where they are
    // A missing or wrongly typed value turns into an empty object, so the loops below find nothing
    // and no error is raised.
    const QJsonObject layers = document.object().value(QStringLiteral("layers")).toObject();
    for (auto layer = layers.begin(); layer != layers.end(); ++layer) {
        const auto statement = statements.find(layer.key().toStdString());
        if (statement == statements.end() || !statement->second)
            continue;
        // This fills m_layers only; no box moves until restoreLayer runs for the statement. Loaded
        // places are merged with those already there and win where the keys are equal.
        LayerLayout &layout = m_layers[statement->second];
        const QJsonObject boxes = layer.value().toObject();
        for (auto box = boxes.begin(); box != boxes.end(); ++box) {
            const QJsonArray place = box.value().toArray();
            // An entry that is not a pair is skipped; an element of a pair that is not a number
            // reads as 0.
            if (place.size() == 2)
                layout[box.key().toStdString()] = QPointF(place[0].toDouble(), place[1].toDouble());
        }
    }
}

} // namespace wyse
