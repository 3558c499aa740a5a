// The entries on a page's selected objects: align, distribute, restack,
// remove, the selection read back, and copy and paste through the
// "zelmora_dashboard" clipboard format.
#include "TarnExports.h"

#include "Dashboard.h"
#include "PageObjects.h"
#include "Workspace.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <functional>
#include <set>

using namespace tarnimpl;

namespace {

// The clipboard format of copied dashboard objects.
const QString ClipboardFormat = QStringLiteral("zelmora_dashboard");

PageDiagram *arrangedPageOf(void *dashboard, void *diagram) { return pageOf(liveDashboard(dashboard), diagram); }

struct Placed {
    void *object;
    QRectF bounds;
};

std::vector<Placed> selectedWithBounds(const PageDiagram &page)
{
    std::vector<Placed> placed;
    for (void *object : page.selection()) {
        ZDrawRect r{};
        if (zdraw_api_objectObtainBounds(object, &r))
            placed.push_back({object, QRectF(r.x, r.y, r.width, r.height)});
    }
    return placed;
}

void setBounds(const PageDiagram &page, const Placed &item)
{
    const ZDrawRect r{item.bounds.x(), item.bounds.y(), item.bounds.width(), item.bounds.height()};
    zdraw_api_objectSetBounds(page.page(), item.object, &r);
}

// Moves every selected object so that `edge` of it matches the same edge of
// the selection's bounding box. Needs two objects: one is aligned already.
void align(void *dashboard, void *diagram, const std::function<QPointF(const QRectF &box, const QRectF &item)> &edge)
{
    PageDiagram *page = arrangedPageOf(dashboard, diagram);
    if (!page)
        return;
    std::vector<Placed> placed = selectedWithBounds(*page);
    if (placed.size() < 2)
        return;
    const ChangeBatch batch(&page->dashboard());
    QRectF box;
    for (const Placed &item : placed)
        box = box.isNull() ? item.bounds : box.united(item.bounds);
    for (Placed &item : placed) {
        item.bounds.moveTopLeft(edge(box, item.bounds));
        setBounds(*page, item);
    }
    page->refresh();
}

// Spreads the selected objects so that the gaps between them are equal,
// the first and the last along the axis staying where they are. Needs three.
void distribute(void *dashboard, void *diagram, bool horizontally)
{
    PageDiagram *page = arrangedPageOf(dashboard, diagram);
    if (!page)
        return;
    std::vector<Placed> placed = selectedWithBounds(*page);
    if (placed.size() < 3)
        return;
    const ChangeBatch batch(&page->dashboard());
    const auto start = [&](const QRectF &r) { return horizontally ? r.left() : r.top(); };
    const auto length = [&](const QRectF &r) { return horizontally ? r.width() : r.height(); };
    std::stable_sort(placed.begin(), placed.end(),
                     [&](const Placed &a, const Placed &b) { return start(a.bounds) < start(b.bounds); });
    double span = 0;
    double occupied = 0;
    for (const Placed &item : placed) {
        span = std::max(span, start(item.bounds) + length(item.bounds));
        occupied += length(item.bounds);
    }
    span -= start(placed.front().bounds);
    const double gap = (span - occupied) / double(placed.size() - 1);
    double at = start(placed.front().bounds);
    for (Placed &item : placed) {
        if (horizontally)
            item.bounds.moveLeft(at);
        else
            item.bounds.moveTop(at);
        at += length(item.bounds) + gap;
        setBounds(*page, item);
    }
    page->refresh();
}

// How far pasted objects must move to be seen: onto the paper when they
// came from a larger page, and then off any object that was on the page
// before and lies exactly where one of them lies (a copy pasted at its
// original's place would hide it), by steps of the grid down and right, or
// up and left where the paper ends. No move when nothing is in the way.
QPointF clearOfOriginals(const PageDiagram &page, const std::set<void *> &originals, const std::vector<Placed> &pasted)
{
    if (pasted.empty())
        return {};
    std::vector<QPointF> corners;
    for (void *object : originals) {
        ZDrawRect r{};
        if (zdraw_api_objectObtainBounds(object, &r))
            corners.emplace_back(r.x, r.y);
    }
    QRectF box;
    for (const Placed &item : pasted)
        box = box.isNull() ? item.bounds : box.united(item.bounds);
    const auto coincides = [&](const QPointF &shift) {
        for (const Placed &item : pasted)
            for (const QPointF &corner : corners)
                if ((item.bounds.topLeft() + shift - corner).manhattanLength() < 0.5)
                    return true;
        return false;
    };
    const QRectF paper(QPointF(0, 0), QSizeF(page.size()));
    const double step = PageDiagram::GridStep;
    // Onto the paper; the top-left corner wins for a block larger than it.
    const auto onto = [](double low, double high, double paperHigh) {
        if (low < 0)
            return -low;
        return high > paperHigh ? std::max(paperHigh - high, -low) : 0.0;
    };
    QPointF shift(onto(box.left(), box.right(), paper.right()), onto(box.top(), box.bottom(), paper.bottom()));
    QPointF direction(step, step);
    if (!paper.contains(box.translated(shift + direction)))
        direction = -direction;
    for (int tries = 0; tries < 64 && coincides(shift); ++tries) {
        if (!paper.contains(box.translated(shift + direction)))
            break;
        shift += direction;
    }
    return shift;
}

} // namespace

extern "C" void dv_alignSelectedDashboardObjectsToLeft(void *dashboard, void *diagram)
{
    align(dashboard, diagram, [](const QRectF &box, const QRectF &r) { return QPointF(box.left(), r.top()); });
}

extern "C" void dv_alignSelectedDashboardObjectsToRight(void *dashboard, void *diagram)
{
    align(dashboard, diagram,
          [](const QRectF &box, const QRectF &r) { return QPointF(box.right() - r.width(), r.top()); });
}

extern "C" void dv_alignSelectedDashboardObjectsToTop(void *dashboard, void *diagram)
{
    align(dashboard, diagram, [](const QRectF &box, const QRectF &r) { return QPointF(r.left(), box.top()); });
}

extern "C" void dv_alignSelectedDashboardObjectsToBottom(void *dashboard, void *diagram)
{
    align(dashboard, diagram,
          [](const QRectF &box, const QRectF &r) { return QPointF(r.left(), box.bottom() - r.height()); });
}

// "Align Middle": the objects' middles on one horizontal line.
extern "C" void dv_alignSelectedDashboardObjectsToHorizontalCenter(void *dashboard, void *diagram)
{
    align(dashboard, diagram, [](const QRectF &box, const QRectF &r) {
        return QPointF(r.left(), box.center().y() - r.height() / 2);
    });
}

// "Align Center": the objects' centres on one vertical line.
extern "C" void dv_alignSelectedDashboardObjectsToVerticalCenter(void *dashboard, void *diagram)
{
    align(dashboard, diagram, [](const QRectF &box, const QRectF &r) {
        return QPointF(box.center().x() - r.width() / 2, r.top());
    });
}

extern "C" void dv_distributeHorizontally(void *dashboard, void *diagram) { distribute(dashboard, diagram, true); }

extern "C" void dv_distributeVertically(void *dashboard, void *diagram) { distribute(dashboard, diagram, false); }

extern "C" void dv_bringSelectedDashboardObjectsToFront(void *dashboard, void *diagram)
{
    if (PageDiagram *page = arrangedPageOf(dashboard, diagram); page && zdraw_api_bringSelectedObjectsTo(page->page(), 1))
        page->refresh();
}

extern "C" void dv_bringSelectedDashboardObjectsToBack(void *dashboard, void *diagram)
{
    if (PageDiagram *page = arrangedPageOf(dashboard, diagram); page && zdraw_api_bringSelectedObjectsTo(page->page(), 0))
        page->refresh();
}

extern "C" void dv_removeSelectedDashboardObjectsFromDiagram(void *dashboard, void *diagram)
{
    if (PageDiagram *page = arrangedPageOf(dashboard, diagram)) {
        const ChangeBatch batch(&page->dashboard());
        // Locked objects stay.
        zdraw_deleteSelectedObjects(page->page(), 0);
        page->refresh();
    }
}

extern "C" void dv_removeDashboardObjectFromDiagram(void *dashboard, void *diagram, void *object)
{
    PageDiagram *page = arrangedPageOf(dashboard, diagram);
    if (page && zdraw_api_objectObtainPage(object) == page->page() && zdraw_api_deleteObject(page->page(), object))
        page->refresh();
}

extern "C" std::int32_t dv_getNumberOfSelectedDashboardObjectForDiagram(void *dashboard, void *diagram)
{
    const PageDiagram *page = arrangedPageOf(dashboard, diagram);
    return page ? zdraw_api_obtainSelectedCount(page->page()) : 0;
}

extern "C" void *dv_getSelectedDashboardObjectAtIndexFromDiagram(void *dashboard, void *diagram, std::int32_t index)
{
    const PageDiagram *page = arrangedPageOf(dashboard, diagram);
    return page ? zdraw_api_obtainSelectedObject(page->page(), index) : nullptr;
}

// The core object a selected object stands for: a placed chart's chart.
extern "C" void *dv_getRepresentedObjectFromSelectedDashboardObjectAtIndexFromDiagram(void *dashboard, void *diagram,
                                                                                       std::int32_t index)
{
    const PageDiagram *page = arrangedPageOf(dashboard, diagram);
    void *object = page ? zdraw_api_obtainSelectedObject(page->page(), index) : nullptr;
    if (!object || zdraw_objectObtainObjectType(object) != ZDrawKindChart)
        return nullptr;
    return readPayload(object).chart;
}

extern "C" void dv_dashboardPageDiagramCopySelectedObjects(void *diagram)
{
    const PageDiagram *page = livePageDiagram(diagram);
    if (!page || zdraw_api_obtainSelectedCount(page->page()) == 0)
        return;
    char *raw = nullptr;
    if (!zdraw_api_selectedObjectsToJson(page->page(), &raw) || !raw)
        return;
    const QByteArray json(raw);
    zdraw_freeString(raw);
    // The plain text of a copy: the texts of the copied labels, one a line.
    QStringList lines;
    for (void *object : page->selection())
        if (zdraw_objectObtainObjectType(object) == ZDrawKindLabel)
            lines.append(readPayload(object).text.value_or(QString()));
    const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8();
    const Dashboard &dashboard = page->dashboard();
    if (dashboard.workspace.services.dashboardEvent) {
        // The program puts it on the clipboard when libkor tells it.
        TDVKorDashboardEvent event = dashboard.event(dvKorEventObjectsCopied, diagram);
        event.json = json.constData();
        event.text = text.constData();
        dashboard.tell(event);
        return;
    }
    if (!QGuiApplication::clipboard())
        return;
    auto *data = new QMimeData;
    data->setData(ClipboardFormat, json);
    if (!text.isEmpty())
        data->setText(QString::fromUtf8(text));
    QGuiApplication::clipboard()->setMimeData(data);
}

extern "C" ZBool dv_pasteDashboardObjectsToDiagram(void *dashboard, void *diagram, const void *bytes,
                                                   std::int32_t count, ZBool flag)
{
    Dashboard *d = liveDashboard(dashboard);
    PageDiagram *page = pageOf(d, diagram);
    if (!page || !bytes || count <= 0)
        return 0;
    // The bytes come from the clipboard: libzdrawing checks them whole and
    // refuses them without touching the page.
    const QByteArray json(static_cast<const char *>(bytes), count);
    const ChangeBatch batch(d);
    std::set<void *> before;
    for (std::int32_t i = 0; i < topLevelCount(page->page()); ++i)
        before.insert(topLevelObject(page->page(), i));
    if (zdraw_api_pasteObjectsJson(page->page(), nullptr, -1, json.constData(), count) < 0)
        return 0;
    if (!flag || !d->pointer) {
        std::vector<Placed> pasted;
        for (std::int32_t i = 0; i < topLevelCount(page->page()); ++i) {
            void *object = topLevelObject(page->page(), i);
            ZDrawRect r{};
            if (!before.count(object) && zdraw_api_objectObtainBounds(object, &r))
                pasted.push_back({object, QRectF(r.x, r.y, r.width, r.height)});
        }
        if (const QPointF shift = clearOfOriginals(*page, before, pasted); !shift.isNull())
            for (Placed &item : pasted) {
                item.bounds.translate(shift);
                setBounds(*page, item);
            }
    } else {
        // At the pointer: the pasted objects keep their layout, its corner
        // going where the pointer was.
        std::vector<Placed> placed = selectedWithBounds(*page);
        QRectF box;
        for (const Placed &item : placed)
            box = box.isNull() ? item.bounds : box.united(item.bounds);
        const QPointF shift = *d->pointer - box.topLeft();
        for (Placed &item : placed) {
            if (zdraw_api_objectObtainParent(item.object))
                continue; // moves with its parent
            item.bounds.translate(shift);
            setBounds(*page, item);
        }
    }
    page->refresh();
    return 1;
}
