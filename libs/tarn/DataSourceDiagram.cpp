/*
 * Shows a data source's join tree as a libmeru diagram that can be clicked. One diagram is kept
 * per pair of workspace and data source, in a process-wide table keyed by diagram handle, and it
 * is made on first request. A refresh asks the workspace's service for the tree, copies it into
 * nodes through a callback, works out every box and tag position, and then asks the host to
 * repaint. Painting, sizing and hit testing all read those stored positions, so nodes must be laid
 * out before any of them is of use. Clicks are turned into object handles and passed back to the
 * workspace's services, which open the editor.
 */
#include "DataSourceDiagram.h"

#include "TarnExports.h"
#include "Workspace.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QThread>

#include <algorithm>
#include <map>
#include <utility>

namespace tarnimpl {

namespace {

// Diagram handle -> diagram. Never destroyed, like the workspace registry.
std::map<void *, DataSourceDiagram *> &dataSourceDiagrams()
{
    static auto *const all = new std::map<void *, DataSourceDiagram *>;
    return *all;
}

// False also while no application object exists, so nothing is made or freed before Qt is up.
bool onMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

struct Colours {
    QColor background, box, boxBorder, text, caption, line, tag, tagText;
};

Colours colours(bool dark)
{
    if (dark)
        return {QColor(40, 40, 40),    QColor(58, 58, 58),    QColor(110, 110, 110), QColor(230, 230, 230),
                QColor(160, 160, 160), QColor(140, 140, 140), QColor(70, 96, 140),   QColor(240, 240, 240)};
    return {QColor(255, 255, 255), QColor(246, 248, 250), QColor(170, 176, 186), QColor(30, 30, 30),
            QColor(110, 110, 110), QColor(130, 136, 146), QColor(220, 232, 250), QColor(30, 60, 110)};
}

} // namespace

// The entry table is copied into the object because the destructor needs it to free the diagram,
// possibly after the workspace has gone. The handle stays nil until obtain() has created the
// diagram.
DataSourceDiagram::DataSourceDiagram(void *context, void *dataSource, const meru::Entries &vf)
    : m_context(context), m_dataSource(dataSource), m_vf(vf)
{
}

DataSourceDiagram::~DataSourceDiagram()
{
    if (!m_diagram)
        return;
    void *diagram = m_diagram;
    dataSourceDiagrams().erase(diagram);
    // Must be cleared before diagramFree: dispose() takes a set handle to mean that libmeru began
    // the freeing, and would delete this object a second time.
    m_diagram = nullptr;
    m_vf.diagramFree(diagram); // its dispose finds nothing left to do
}

void *DataSourceDiagram::obtain(void *context, void *dataSource)
{
    // Diagrams of workspaces that have gone are freed first: the workspace
    // does not know them.
    std::vector<DataSourceDiagram *> orphans;
    // Orphans are collected first and deleted afterwards, since each destructor erases its entry
    // from the map this loop walks.
    for (const auto &[handle, diagram] : dataSourceDiagrams()) {
        if (!liveWorkspace(diagram->m_context))
            orphans.push_back(diagram);
    }
    // Off the main thread the orphans stay in the table until a later call on the main thread
    // clears them.
    if (!orphans.empty() && onMainThread()) {
        for (DataSourceDiagram *diagram : orphans)
            delete diagram;
    }
    Workspace *workspace = liveWorkspace(context);
    if (!workspace || !dataSource)
        return nullptr;
    // This search comes before the thread check, so a diagram that already exists is returned on
    // any thread; only making one needs the main thread.
    for (const auto &[handle, diagram] : dataSourceDiagrams()) {
        if (diagram->m_context == context && diagram->m_dataSource == dataSource)
            return handle;
    }
    if (!onMainThread())
        return nullptr;
    // One callback table serves all the diagrams. It is static so that its address stays valid
    // after this call; the instance itself travels as the owner argument.
    static const TVFDiagramClass cls = [] {
        TVFDiagramClass c{};
        c.size = sizeof(TVFDiagramClass);
        c.attach = &DataSourceDiagram::attach;
        c.getSize = &DataSourceDiagram::getSize;
        c.draw = &DataSourceDiagram::draw;
        c.hitTest = &DataSourceDiagram::hitTest;
        c.mouse = &DataSourceDiagram::mouse;
        c.rightClick = &DataSourceDiagram::rightClick;
        c.orientation = vfLandscape;
        c.dispose = &DataSourceDiagram::dispose;
        return c;
    }();
    auto *made = new DataSourceDiagram(context, dataSource, workspace->vf);
    made->m_diagram = workspace->vf.diagramCreate(&cls, made);
    if (!made->m_diagram) {
        // The handle is still nil, so the destructor returns early and frees nothing in libmeru.
        delete made;
        return nullptr;
    }
    dataSourceDiagrams()[made->m_diagram] = made;
    workspace->vf.contextAddDiagram(context, made->m_diagram);
    made->refresh();
    return made->m_diagram;
}

DataSourceDiagram *DataSourceDiagram::live(void *diagram)
{
    if (!diagram)
        return nullptr;
    // The handle is only compared as a key, never dereferenced, so an unknown one simply gives
    // nil.
    const auto found = dataSourceDiagrams().find(diagram);
    return found == dataSourceDiagrams().end() ? nullptr : found->second;
}

void DataSourceDiagram::refresh()
{
    // Emptied before the service is asked: if the workspace is gone or the service never calls
    // back, the diagram ends up empty instead of showing an old tree.
    m_nodes.clear();
    const Workspace *workspace = liveWorkspace(m_context);
    if (workspace && workspace->services.dataSourceJoinTree)
        workspace->services.dataSourceJoinTree(workspace->services.userData, m_dataSource, this, &receive);
    // Runs right after the service returns, so the callback has to deliver the tree during that
    // call; nodes arriving later would have no positions.
    layOut();
    if (m_host && m_host->invalidate && m_diagram)
        m_host->invalidate(m_diagram);
}

void DataSourceDiagram::receive(void *receiver, const TDVJoinTree *tree)
{
    // A record smaller than the structure known here is dropped whole, because its last fields
    // could not be read. A larger one is accepted.
    if (receiver && tree && tree->size >= sizeof(TDVJoinTree))
        static_cast<DataSourceDiagram *>(receiver)->take(*tree);
}

void DataSourceDiagram::take(const TDVJoinTree &tree)
{
    // Nodes keep the order of the records, since parent indexes refer to positions in this list.
    // Texts are copied; the node and join pointers are kept only as handles.
    m_nodes.clear();
    for (std::int32_t i = 0; i < tree.nodeCount && tree.nodes; ++i) {
        const TDVJoinTreeNode &record = tree.nodes[i];
        Node node;
        node.node = record.node;
        node.name = QString::fromUtf8(record.displayName ? record.displayName : "");
        node.nodeType = record.nodeType;
        // A parent must come first; anything else hangs from nothing.
        node.parent = record.parentIndex >= 0 && record.parentIndex < i ? record.parentIndex : -1;
        // A root never carries a join, even if its record names one, so it gets no tag and no
        // click target.
        node.join = node.parent < 0 ? nullptr : record.join;
        node.joinType = record.joinType;
        node.conditionCount = record.conditionCount;
        node.conditions = QString::fromUtf8(record.conditions ? record.conditions : "");
        m_nodes.push_back(std::move(node));
    }
}

// Columns by depth; rows in depth-first order, so that a subtree keeps
// together and a parent sits on the row of its first child.
void DataSourceDiagram::layOut()
{
    const std::size_t count = m_nodes.size();
    std::vector<std::vector<std::size_t>> children(count);
    std::vector<std::size_t> roots;
    for (std::size_t i = 0; i < count; ++i) {
        if (m_nodes[i].parent < 0)
            roots.push_back(i);
        else
            children[std::size_t(m_nodes[i].parent)].push_back(i);
    }
    int row = 0;
    // Places a node, then its children one column to the right. Columns are 270 apart and rows 72.
    // Take root A with children B and C, where B has a child D: A is at (30, 30), B at (300, 30),
    // D at (570, 30), and C at (300, 102). The recursion ends because a parent always precedes its
    // children in the list.
    const auto place = [&](auto &&self, std::size_t index, int depth) -> void {
        const double x = Margin + depth * (BoxWidth + ColumnGap);
        const double y = Margin + row * (BoxHeight + RowGap);
        Node &node = m_nodes[index];
        node.box = QRectF(x, y, BoxWidth, BoxHeight);
        // The tag is 52 by 20, centred in the gap left of the box and on the box's middle line.
        // For a box at (300, 102) the gap runs from 210 to 300, and the tag starts at (229, 116).
        node.joinTag = node.parent < 0 ? QRectF()
                                       : QRectF(x - ColumnGap / 2 - 26, y + BoxHeight / 2 - 10, 52, 20);
        // Only a leaf uses up a row. A parent shares its first child's row, and the counter runs
        // on across roots, so separate trees stack without overlapping.
        if (children[index].empty())
            ++row;
        for (std::size_t child : children[index])
            self(self, child, depth + 1);
    };
    for (std::size_t root : roots)
        place(place, root, 0);
}

QSizeF DataSourceDiagram::extent() const
{
    // The least size, used for an empty or small tree: a single node would need only 240 by 108.
    double width = 400;
    double height = 240;
    for (const Node &node : m_nodes) {
        width = std::max(width, node.box.right() + Margin);
        height = std::max(height, node.box.bottom() + Margin);
    }
    return {width, height};
}

void *DataSourceDiagram::joinAt(const QPointF &point) const
{
    for (const Node &node : m_nodes) {
        if (node.join && node.joinTag.contains(point))
            return node.join;
    }
    return nullptr;
}

void *DataSourceDiagram::objectAt(const QPointF &point) const
{
    // Tags lie wholly in the gaps between columns, so a point is never in both a tag and a box.
    if (void *join = joinAt(point))
        return join;
    for (const Node &node : m_nodes) {
        if (node.box.contains(point))
            return node.node;
    }
    return nullptr;
}

QString DataSourceDiagram::kindCaption(std::int32_t nodeType)
{
    switch (nodeType) {
    case 1: return QStringLiteral("Query");
    case 3: return QStringLiteral("Table");
    case 4: return QStringLiteral("View");
    case 5: return QStringLiteral("Materialized View");
    case 6: return QStringLiteral("Union");
    case 7: return QStringLiteral("File");
    case 8: return QStringLiteral("Aggregation Pipeline");
    // A kind not listed leaves the caption line blank.
    default: return QString();
    }
}

QString DataSourceDiagram::joinCaption(std::int32_t joinType)
{
    switch (joinType) {
    case 1: return QStringLiteral("Inner");
    case 2: return QStringLiteral("Left");
    case 3: return QStringLiteral("Right");
    case 4: return QStringLiteral("Full");
    // Unlike node kinds, an unlisted join type still gets a text, so a tag is never blank.
    default: return QStringLiteral("None");
    }
}

void DataSourceDiagram::paint(QPainter &painter) const
{
    const bool dark = applicationTheme == DVChartThemeStyleDark;
    const Colours c = colours(dark);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QSizeF size = extent();
    painter.fillRect(QRectF(QPointF(0, 0), size), c.background);

    // Lines first, under the boxes and tags. A join without conditions is
    // dashed: it has yet to be told how the two nodes meet.
    for (const Node &node : m_nodes) {
        if (node.parent < 0)
            continue;
        const QRectF &from = m_nodes[std::size_t(node.parent)].box;
        // The line bends in the middle of the gap, at the same x as the tag's centre, so the tag
        // later covers the bend. For a first child both ends share one height and the line is
        // straight.
        const double midX = node.box.left() - ColumnGap / 2;
        QPainterPath path(QPointF(from.right(), from.center().y()));
        path.lineTo(midX, from.center().y());
        path.lineTo(midX, node.box.center().y());
        path.lineTo(node.box.left(), node.box.center().y());
        QPen pen(c.line, 1.5, node.conditionCount > 0 ? Qt::SolidLine : Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }

    QFont nameFont = painter.font();
    nameFont.setPointSizeF(9.5);
    nameFont.setBold(true);
    QFont smallFont = nameFont;
    smallFont.setBold(false);
    smallFont.setPointSizeF(8);
    for (const Node &node : m_nodes) {
        painter.setPen(QPen(c.boxBorder, 1));
        painter.setBrush(c.box);
        painter.drawRoundedRect(node.box, 4, 4);
        // Leaves 160 by 38 inside the box, split into two lines of 19: the name, shortened with an
        // ellipsis when too wide, and the kind below it.
        const QRectF inner = node.box.adjusted(10, 5, -10, -5);
        painter.setPen(c.text);
        painter.setFont(nameFont);
        const QString name = QFontMetricsF(nameFont).elidedText(node.name, Qt::ElideRight, inner.width());
        painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), inner.height() / 2),
                         Qt::AlignLeft | Qt::AlignVCenter, name);
        painter.setPen(c.caption);
        painter.setFont(smallFont);
        painter.drawText(QRectF(inner.left(), inner.center().y(), inner.width(), inner.height() / 2),
                         Qt::AlignLeft | Qt::AlignVCenter, kindCaption(node.nodeType));
        if (node.join) {
            painter.setPen(QPen(c.line, 1));
            painter.setBrush(c.tag);
            painter.drawRoundedRect(node.joinTag, 10, 10);
            painter.setPen(c.tagText);
            // Uses the small font still set from the caption above.
            painter.drawText(node.joinTag, Qt::AlignCenter, joinCaption(node.joinType));
        }
    }
    painter.restore();
}

void DataSourceDiagram::attach(void *owner, void *, const TVFDiagramHost *host)
{
    // The host is kept by pointer; until it is set, refresh() updates the nodes without asking for
    // a repaint.
    static_cast<DataSourceDiagram *>(owner)->m_host = host;
}

void DataSourceDiagram::getSize(void *owner, TVFControlSize *size)
{
    if (!size)
        return;
    const QSizeF extent = static_cast<DataSourceDiagram *>(owner)->extent();
    // The cast loses nothing, as every position and margin is a whole number.
    size->width = std::int32_t(extent.width());
    size->height = std::int32_t(extent.height());
}

void DataSourceDiagram::draw(void *owner, void *painter, const TVFControlRect *, double)
{
    // The painter arrives untyped and must be a QPainter. Area and scale are ignored; the whole
    // diagram is drawn each time.
    if (painter)
        static_cast<DataSourceDiagram *>(owner)->paint(*static_cast<QPainter *>(painter));
}

void *DataSourceDiagram::hitTest(void *owner, const TVFControlPoint *point, std::int32_t *cursor)
{
    void *object = point ? static_cast<DataSourceDiagram *>(owner)->objectAt(QPointF(point->x, point->y)) : nullptr;
    if (cursor)
        *cursor = object ? vfCursorHandPoint : vfCursorDefault;
    return object;
}

void DataSourceDiagram::edit(void *object) const
{
    // The workspace is looked up on each call because the diagram can outlive it; the request is
    // then dropped.
    const Workspace *workspace = liveWorkspace(m_context);
    if (object && workspace && workspace->services.dataSourceEditObject)
        workspace->services.dataSourceEditObject(workspace->services.userData, m_dataSource, object);
}

ZBool DataSourceDiagram::mouse(void *owner, void *, std::int32_t kind, std::int32_t button,
                               const TVFControlPoint *point, std::uint32_t)
{
    // Returns 1 when the diagram takes the event and 0 when it leaves it to the view. The pressed
    // join links a press to its release.
    auto *self = static_cast<DataSourceDiagram *>(owner);
    if (!point || button != 1)
        return 0;
    const QPointF at(point->x, point->y);
    switch (kind) {
    case vfMousePress:
        // A press on a tag is the diagram's; anywhere else it pans the view.
        self->m_pressedJoin = self->joinAt(at);
        return self->m_pressedJoin ? 1 : 0;
    case vfMouseRelease: {
        // Cleared before the editor is asked for, so the press is over whatever that call does. A
        // press on one tag released on another opens nothing, yet the release is still taken
        // because its press was.
        void *pressed = std::exchange(self->m_pressedJoin, nullptr);
        // A press that left its tag before the release is no click.
        if (pressed && self->joinAt(at) == pressed)
            self->edit(pressed);
        return pressed ? 1 : 0;
    }
    case vfMouseDoubleClick: {
        // The tag's own click has asked already.
        if (self->joinAt(at))
            return 1;
        void *node = self->objectAt(at);
        self->edit(node);
        return node ? 1 : 0;
    }
    default:
        // Other events, such as moves, are taken while a tag is held down, so they do not reach
        // the view as part of a pan.
        return self->m_pressedJoin ? 1 : 0;
    }
}

void DataSourceDiagram::rightClick(void *owner, void *, const TVFControlPoint *point, TVFDiagramRightClickParam *param)
{
    if (!param)
        return;
    param->clientContextType = 0;
    param->clientContext =
        point ? static_cast<DataSourceDiagram *>(owner)->objectAt(QPointF(point->x, point->y)) : nullptr;
}

void DataSourceDiagram::dispose(void *owner)
{
    // libmeru freed the diagram: forget it. A diagram freed by its own
    // destructor is already forgotten.
    auto *self = static_cast<DataSourceDiagram *>(owner);
    if (!self->m_diagram)
        return;
    dataSourceDiagrams().erase(self->m_diagram);
    // With the handle nil, the destructor run by the delete below returns early and does not free
    // the diagram again. The owner pointer is invalid once this returns.
    self->m_diagram = nullptr;
    self->m_host = nullptr;
    delete self;
}

} // namespace tarnimpl

using tarnimpl::DataSourceDiagram;

extern "C" void *dv_korDataSourceObtainDiagram(void *workspace, void *dataSource)
{
    return DataSourceDiagram::obtain(workspace, dataSource);
}

extern "C" void dv_dataSourceDiagramRefresh(void *diagram)
{
    // A handle that is not in the table is ignored.
    if (DataSourceDiagram *found = DataSourceDiagram::live(diagram))
        found->refresh();
}
