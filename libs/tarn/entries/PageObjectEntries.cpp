// The entries that put objects on a dashboard page: charts of the core
// dashboard (added or dropped), labels from pasted text, and pictures from
// image files. What is added becomes the page's selection.
#include "TarnExports.h"

#include "ChartDiagram.h"
#include "Dashboard.h"
#include "PageObjects.h"
#include "Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace tarnimpl;

namespace {

// Where objects go when nothing says otherwise, and how far each further
// object of one call is set off from the one before.
constexpr double Margin = 20;
constexpr double Cascade = 30;
// A chart's place on a page, at most this share of the paper.
constexpr double ChartShare = 0.5;

struct Target {
    Dashboard *dashboard = nullptr;
    PageDiagram *page = nullptr;
    explicit operator bool() const { return page != nullptr; }
};

Target targetOf(void *dashboard, void *diagram)
{
    Dashboard *d = liveDashboard(dashboard);
    return Target{d, pageOf(d, diagram)};
}

QSizeF chartSize(const PageDiagram &page)
{
    const QSize paper = page.size();
    const double scale = std::min({1.0, paper.width() * ChartShare / ChartDiagram::DefaultWidth,
                                   paper.height() * ChartShare / ChartDiagram::DefaultHeight});
    return QSizeF(ChartDiagram::DefaultWidth * scale, ChartDiagram::DefaultHeight * scale);
}

// Where a chart of size goes when nothing says where: the first place, in
// reading order on a grid of chart-sized cells, that overlaps nothing on the
// page; on a page with no such place, set off from the top-left margin by
// the number of objects already there, so that it lies over none exactly.
QPointF freePlace(const PageDiagram &page, const QSizeF &size)
{
    std::vector<QRectF> taken;
    for (std::int32_t i = 0; i < topLevelCount(page.page()); ++i)
        taken.push_back(objectBounds(topLevelObject(page.page(), i)));
    const QSize paper = page.size();
    for (double y = Margin; y + size.height() <= paper.height(); y += size.height() + Margin) {
        for (double x = Margin; x + size.width() <= paper.width(); x += size.width() + Margin) {
            const QRectF cell(QPointF(x, y), size);
            if (std::none_of(taken.begin(), taken.end(), [&](const QRectF &r) { return r.intersects(cell); }))
                return cell.topLeft();
        }
    }
    const double step = Cascade * double(taken.size());
    return QPointF(Margin + std::fmod(step, std::max(Cascade, paper.width() - size.width() - Margin)),
                   Margin + std::fmod(step, std::max(Cascade, paper.height() - size.height() - Margin)));
}

// Places the charts of the list from `origin` on, each set off from the last;
// without an origin each goes to a free place of the page.
void placeCharts(const Target &target, void *coreDashboard, void *charts, std::optional<QPointF> origin)
{
    if (!target || coreDashboard != target.dashboard->coreDashboard)
        return;
    Workspace &workspace = target.dashboard->workspace;
    const ChangeBatch batch(target.dashboard);
    std::vector<void *> placed;
    const QSizeF size = chartSize(*target.page);
    for (void *chart : workspace.items(charts)) {
        if (!chart)
            continue;
        // The placed chart draws the chart's own diagram, made here if need be.
        if (!dv_korChartObtainDiagram(workspace.context, chart))
            continue;
        const QByteArray payload = chartPayload(workspace, chart);
        if (payload.isEmpty())
            continue; // no chart of the workspace
        const QPointF at = origin ? *origin + QPointF(Cascade, Cascade) * double(placed.size())
                                  : freePlace(*target.page, size);
        if (void *object = target.page->place(ZDrawKindChart, QRectF(at, size), payload))
            placed.push_back(object);
    }
    if (placed.empty())
        return;
    nameChartObjects(workspace, target.page->page());
    target.page->select(placed);
    target.page->refresh();
}

// Where a paste goes: at the pointer (the last drop point, else the middle
// of the page) or at the page's top-left margin.
QPointF pasteOrigin(const Target &target, bool atPointer, const QSizeF &size)
{
    if (!atPointer)
        return QPointF(Margin, Margin);
    if (target.dashboard->pointer)
        return *target.dashboard->pointer;
    const QSize paper = target.page->size();
    return QPointF((paper.width() - size.width()) / 2, (paper.height() - size.height()) / 2);
}

// The picture files of a list, or nothing when one of them is not a readable
// image.
std::optional<std::vector<std::pair<QString, QSize>>> readableImages(Workspace &workspace, void *paths)
{
    std::vector<std::pair<QString, QSize>> images;
    for (void *item : workspace.items(paths)) {
        if (!item)
            return std::nullopt;
        const QString path = QString::fromUtf8(static_cast<const char *>(item));
        QImageReader reader(path);
        const QSize size = reader.size();
        if (!reader.canRead() || size.isEmpty())
            return std::nullopt;
        images.emplace_back(path, size);
    }
    return images;
}

bool placeImages(const Target &target, const std::vector<std::pair<QString, QSize>> &images, bool atPointer)
{
    const ChangeBatch batch(target.dashboard);
    std::vector<void *> placed;
    for (const auto &[path, size] : images) {
        const QSizeF extent(size);
        const QPointF at = pasteOrigin(target, atPointer, extent) + QPointF(Cascade, Cascade) * double(placed.size());
        if (void *object = target.page->place(ZDrawKindImage, QRectF(at, extent),
                                              imagePayload(QFileInfo(path).absoluteFilePath())))
            placed.push_back(object);
    }
    if (placed.empty())
        return false;
    target.page->select(placed);
    target.page->refresh();
    return true;
}

} // namespace

extern "C" void dv_addChartIntoDashboard(void *dashboard, void *diagram, void *coreDashboard, void *charts)
{
    placeCharts(targetOf(dashboard, diagram), coreDashboard, charts, std::nullopt);
}

extern "C" void dv_dropChartIntoDashboard(void *dashboard, void *diagram, const TVFControlPoint *point,
                                          void *coreDashboard, void *charts)
{
    const Target target = targetOf(dashboard, diagram);
    if (!target || !point)
        return;
    // The program hands the point in its view's space; where libmeru saw the
    // drag on the page wins when it did.
    const QPointF at = target.page->dragPoint().value_or(QPointF(point->x, point->y));
    target.dashboard->pointer = at;
    placeCharts(target, coreDashboard, charts, at);
}

extern "C" void dv_dashboardPageDiagramSetDraggingChartsChartPtrs(void *diagram, void *charts)
{
    PageDiagram *page = livePageDiagram(diagram);
    if (!page)
        return;
    std::vector<void *> dragged;
    for (void *chart : page->dashboard().workspace.items(charts))
        if (chart)
            dragged.push_back(chart);
    page->setDraggingCharts(std::move(dragged));
}

extern "C" ZBool dv_pasteTextToDiagram(void *dashboard, void *diagram, const char *text, ZBool flag)
{
    const Target target = targetOf(dashboard, diagram);
    if (!target || !text || !*text)
        return 0;
    const QString content = QString::fromUtf8(text);
    // A label as wide as its longest line, at the default font's rough size.
    qsizetype longest = 1;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        longest = std::max(longest, line.size());
    const QSizeF size(std::min<double>(double(longest) * 8 + 16, target.page->size().width()),
                      double(lines.size()) * 18 + 8);
    const ChangeBatch batch(target.dashboard);
    void *object = target.page->place(ZDrawKindLabel, QRectF(pasteOrigin(target, flag != 0, size), size),
                                      textPayload(content));
    if (!object)
        return 0;
    target.page->select({object});
    target.page->refresh();
    return 1;
}

extern "C" void dv_createImageIntoDiagram(void *dashboard, void *diagram, void *paths)
{
    const Target target = targetOf(dashboard, diagram);
    if (!target)
        return;
    // Each readable picture is placed; a file that is not one is left out.
    std::vector<std::pair<QString, QSize>> images;
    Workspace &workspace = target.dashboard->workspace;
    for (void *item : workspace.items(paths)) {
        if (!item)
            continue;
        QImageReader reader(QString::fromUtf8(static_cast<const char *>(item)));
        const QSize size = reader.size();
        if (reader.canRead() && !size.isEmpty())
            images.emplace_back(reader.fileName(), size);
    }
    placeImages(target, images, false);
}

extern "C" ZBool dv_pasteImagesToDiagram(void *dashboard, void *diagram, void *paths, ZBool flag)
{
    const Target target = targetOf(dashboard, diagram);
    if (!target)
        return 0;
    const auto images = readableImages(target.dashboard->workspace, paths);
    if (!images || images->empty())
        return 0;
    return placeImages(target, *images, flag != 0) ? 1 : 0;
}

extern "C" ZBool dv_obtainPasteImagePath(void *dashboard, void *diagram, const char *extension, char **path)
{
    if (path)
        *path = nullptr;
    if (!targetOf(dashboard, diagram) || !extension || !path)
        return 0;
    const QString suffix = QString::fromUtf8(extension).remove(0, extension[0] == '.' ? 1 : 0);
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    if (!plain.match(suffix).hasMatch())
        return 0;
    // A new empty file of the program's own that the pasted picture is written to.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("zelmora-paste-XXXXXX.") + suffix));
    file.setAutoRemove(false);
    if (!file.open())
        return 0;
    *path = handOutText(file.fileName().toStdString());
    return 1;
}

namespace {

// The dashboard interface numbers chart types apart from the core library:
// 0 is no type, then the bars, the line, the two combinations, the two
// areas, and the rest in the core's order.
std::int32_t dashboardChartTypeCode(tarn::ChartType type)
{
    const auto core = std::int32_t(type);
    switch (type) {
    case tarn::ChartType::Area:
    case tarn::ChartType::StackedArea: return core + 3;
    case tarn::ChartType::BarAndLine:
    case tarn::ChartType::StackedBarAndLine: return core - 1;
    default: return core + 1;
    }
}

} // namespace

extern "C" std::int32_t dv_obtainChartType(void *object)
{
    if (zdraw_objectObtainObjectType(object) != ZDrawKindChart)
        return -1;
    const PageDiagram *page = pageOfDrawing(zdraw_api_objectObtainPage(object));
    if (!page)
        return -1;
    // The chart's type is what its last result said; -1 before any.
    const Workspace &workspace = page->dashboard().workspace;
    const auto found = workspace.charts.find(readPayload(object).chart);
    if (found == workspace.charts.end() || !found->second->hasResult())
        return -1;
    return dashboardChartTypeCode(found->second->style().type);
}

extern "C" void dv_korChartRenamed(void *workspace, void *chart, const char *oldName)
{
    Workspace *w = liveWorkspace(workspace);
    if (!w || !chart || !oldName)
        return;
    const QString old = QString::fromUtf8(oldName);
    for (const auto &[core, dashboard] : w->dashboards)
        for (const auto &page : dashboard->pages)
            nameChartObjects(*w, page->page(), chart, old);
}
