/*
 * Draws one chart as a libmeru diagram and writes pictures of it. libmeru calls back through a
 * shared class record, with the ChartDiagram as owner. setResult stores a new table and style
 * under m_lock and asks the host to repaint; painting, measuring and picture writing then work on
 * copies. A second, process-wide lock guards the registry that turns a diagram handle back into
 * its object.
 */
#include "ChartDiagram.h"

#include "ChartResult.h"
#include "Workspace.h"
#include "render/ChartRenderer.h"

#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cmath>
#include <cstdio>
#include <map>

namespace tarnimpl {

namespace {

std::map<void *, ChartDiagram *> &diagrams()
{
    // Allocated once and not destroyed, so a chart that goes during program exit still finds the
    // registry.
    static auto *const all = new std::map<void *, ChartDiagram *>;
    return *all;
}

// The registry is changed wherever a workspace makes or frees a chart's
// diagram, which may be another thread than the one that looks one up.
std::mutex &diagramsLock()
{
    static auto *const lock = new std::mutex;
    return *lock;
}

// The callbacks are private to ChartDiagram, so they come in as arguments. The record is static
// and filled on the first call; later calls get the same address and their arguments are ignored.
const TVFDiagramClass *chartClass(void (*attach)(void *, void *, const TVFDiagramHost *),
                                  void (*getSize)(void *, TVFControlSize *),
                                  void (*draw)(void *, void *, const TVFControlRect *, double),
                                  void (*dispose)(void *),
                                  void (*rightClick)(void *, void *, const TVFControlPoint *,
                                                     TVFDiagramRightClickParam *),
                                  void (*getRunningSize)(void *, TVFControlSize *))
{
    static TVFDiagramClass cls = [&] {
        TVFDiagramClass c{};
        c.size = sizeof(TVFDiagramClass);
        c.attach = attach;
        c.getSize = getSize;
        c.draw = draw;
        c.orientation = vfLandscape;
        c.dispose = dispose;
        c.rightClick = rightClick;
        c.getRunningSize = getRunningSize;
        return c;
    }();
    return &cls;
}

} // namespace

ChartDiagram::ChartDiagram(Workspace &workspace, void *chart) : m_workspace(workspace), m_chart(chart)
{
    m_diagram = workspace.vf.diagramCreate(chartClass(&attach, &getSize, &draw, &dispose, &rightClick, &getRunningSize), this);
    if (!m_diagram)
        return;
    {
        const std::lock_guard guard(diagramsLock());
        diagrams()[m_diagram] = this;
    }
    workspace.vf.contextAddDiagram(workspace.context, m_diagram);
}

ChartDiagram::~ChartDiagram()
{
    // Null when libmeru refused the diagram or dispose has already run; there is nothing left to
    // remove or free then.
    if (!m_diagram)
        return;
    void *diagram = m_diagram;
    {
        const std::lock_guard guard(diagramsLock());
        diagrams().erase(diagram);
    }
    m_workspace.vf.contextRemoveDiagram(m_workspace.context, diagram);
    m_workspace.vf.diagramFree(diagram);
}

bool ChartDiagram::setResult(const TDVChartResult *result)
{
    tarn::ChartTable table;
    tarn::ChartStyle look;
    {
        // Starts from the present style, so settings the record does not carry survive a new
        // result. The record is read without holding the lock.
        const std::lock_guard guard(m_lock);
        look = m_style;
    }
    if (!readChartResult(result, table, look))
        return false;
    {
        const std::lock_guard guard(m_lock);
        m_table = std::move(table);
        m_style = std::move(look);
        m_hasResult = true;
    }
    // Called after the lock is released: a host that repaints at once comes back through table()
    // and style(), and one thread cannot take m_lock twice.
    refresh();
    return true;
}

bool ChartDiagram::hasResult() const
{
    const std::lock_guard guard(m_lock);
    return m_hasResult;
}

tarn::ChartTable ChartDiagram::table() const
{
    const std::lock_guard guard(m_lock);
    return m_table;
}

tarn::ChartStyle ChartDiagram::style() const
{
    tarn::ChartStyle look;
    {
        const std::lock_guard guard(m_lock);
        look = m_style;
    }
    // Set on the copy at each call, so a switch between dark and light needs a repaint, not a new
    // result.
    look.theme = m_workspace.darkCharts() ? tarn::ChartTheme::Dark : tarn::ChartTheme::Light;
    return look;
}

void ChartDiagram::refresh() const
{
    if (m_host && m_host->invalidate && m_diagram)
        m_host->invalidate(m_diagram);
}

void ChartDiagram::paint(QPainter &painter, const QRectF &rect) const
{
    // Before the first result the chart draws as one without data.
    tarn::renderChart(painter, rect, table(), style());
}

void ChartDiagram::paint(QPainter &painter, const QRectF &rect, int firstRow) const
{
    tarn::ChartStyle from = style();
    from.firstRow = firstRow;
    tarn::renderChart(painter, rect, table(), from);
}

int ChartDiagram::lastFirstRow(const QSizeF &size) const
{
    const tarn::ChartTable &rows = table();
    // With 30 rows of which 12 fit, the answer is 18; with 8 rows all shown it is 0.
    return std::max(0, int(rows.rows.size()) - tarn::chartRowsShown(rows, style(), size));
}

int ChartDiagram::runningHeight() const
{
    const double height =
        tarn::chartRunningHeight(table(), style(), QSizeF(DefaultWidth, DefaultHeight));
    // A measured height of 742.3 becomes 743, so the last row is not cut; 310 gives 500.
    return std::max(DefaultHeight, int(std::ceil(height)));
}

bool ChartDiagram::writePicture(const QString &path, const QSize &size, const QString &format, Keep keep) const
{
    if (path.isEmpty() || size.width() <= 0 || size.height() <= 0)
        return false;
    // The extension is lowered first, but format is compared as it stands, so callers pass it in
    // lower case.
    const QString suffix = format.isEmpty() ? QFileInfo(path).suffix().toLower() : format;
    const auto writeInto = [&](QIODevice &file) {
        if (suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
            const QImage image = tarn::renderChartImage(table(), style(), size);
            return !image.isNull() && image.save(&file, suffix == QLatin1String("png") ? "PNG" : "JPG");
        }
        if (suffix == QLatin1String("svg"))
            return tarn::writeChartSvg(file, table(), style(), size);
        if (suffix == QLatin1String("pdf"))
            return tarn::writeChartPdf(file, table(), style(), size);
        return false;
    };
    if (keep == Keep::Scratch) {
        // Beside the target, so the rename stays on one file system and a
        // reader sees the old picture or the new one, never half of it.
        QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
        // The flush empties Qt's buffer before the rename. On any failure up to the rename
        // auto-remove is still on, so the temporary file goes and the target stays as it was.
        if (!file.open() || !writeInto(file) || !file.flush())
            return false;
        file.close();
        if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
            return false;
        file.setAutoRemove(false);
        return true;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!writeInto(file)) {
        // After this the half-written picture cannot be committed, and a file already at path
        // keeps its content.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void ChartDiagram::attach(void *owner, void *, const TVFDiagramHost *host)
{
    static_cast<ChartDiagram *>(owner)->m_host = host;
}

void ChartDiagram::getSize(void *, TVFControlSize *size)
{
    if (!size)
        return;
    size->width = DefaultWidth;
    size->height = DefaultHeight;
}

void ChartDiagram::getRunningSize(void *owner, TVFControlSize *size)
{
    if (!size)
        return;
    size->width = DefaultWidth;
    size->height = static_cast<ChartDiagram *>(owner)->runningHeight();
}

void ChartDiagram::draw(void *owner, void *painter, const TVFControlRect *, double)
{
    if (!painter)
        return;
    auto *self = static_cast<ChartDiagram *>(owner);
    // Uses the height getRunningSize reports, so a long table continues below the default 500
    // units.
    self->paint(*static_cast<QPainter *>(painter), QRectF(0, 0, DefaultWidth, self->runningHeight()));
}

void ChartDiagram::dispose(void *owner)
{
    // libmeru frees the diagram itself (with its context, say): forget it.
    auto *self = static_cast<ChartDiagram *>(owner);
    {
        const std::lock_guard guard(diagramsLock());
        // The handle is the key, so the erase comes before m_diagram is cleared. With both
        // pointers null, refresh and the destructor leave the freed diagram alone.
        diagrams().erase(self->m_diagram);
    }
    self->m_diagram = nullptr;
    self->m_host = nullptr;
}

ChartDiagram *liveChartDiagram(void *diagram)
{
    if (!diagram)
        return nullptr;
    // The handle is compared, not followed, so one that is no longer registered gives null.
    const std::lock_guard guard(diagramsLock());
    const auto found = diagrams().find(diagram);
    return found == diagrams().end() ? nullptr : found->second;
}

// The core library lists the chart's menu; the program shows it.
void ChartDiagram::rightClick(void *owner, void *, const TVFControlPoint *, TVFDiagramRightClickParam *param)
{
    auto *self = static_cast<ChartDiagram *>(owner);
    const TDVKorServices &services = self->m_workspace.services;
    if (!param || !services.chartRightClickMenu)
        return;
    if (void *menu = services.chartRightClickMenu(services.userData, self->m_chart)) {
        param->clientContextType = 1;
        param->clientContext = menu;
    }
}

} // namespace tarnimpl
