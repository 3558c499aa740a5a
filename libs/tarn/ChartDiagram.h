// The diagram of one chart of a workspace: a libmeru diagram that draws the
// chart's last result through the renderer, and the pictures made from it.
#pragma once

#include "TarnAbi.h"
#include "render/ChartTable.h"

#include <QSize>
#include <QString>

#include <mutex>

class QPainter;
class QRectF;

namespace tarnimpl {

struct Workspace;

class ChartDiagram {
public:
    // The extent of a chart diagram, in diagram units.
    static constexpr int DefaultWidth = 800;
    static constexpr int DefaultHeight = 500;

    // Makes the libmeru diagram in the workspace's context; diagram() is nil
    // when libmeru refused it.
    ChartDiagram(Workspace &workspace, void *chart);
    ~ChartDiagram();
    ChartDiagram(const ChartDiagram &) = delete;
    ChartDiagram &operator=(const ChartDiagram &) = delete;

    void *diagram() const { return m_diagram; }
    void *chart() const { return m_chart; }
    Workspace &workspace() const { return m_workspace; }

    // Takes a new result; false (nothing changes) for a malformed record.
    // Results arrive on the core library's data thread while views paint on
    // the main thread: the table and the look change and are read under the
    // diagram's lock, and painting works on a copy.
    bool setResult(const TDVChartResult *result);
    bool hasResult() const;
    tarn::ChartTable table() const;
    // The chart's look with the workspace's theme applied.
    tarn::ChartStyle style() const;

    // Repaints every view showing the diagram.
    void refresh() const;
    void paint(QPainter &painter, const QRectF &rect) const;
    // The same for a tile too small for all the rows of a table: drawn from
    // the row firstRow (kept within the rows).
    void paint(QPainter &painter, const QRectF &rect, int firstRow) const;
    // How far a table in a place of that size scrolls: the last row that
    // can come first; 0 for a table whose rows all fit, and for any other
    // chart.
    int lastFirstRow(const QSizeF &size) const;
    // The height the chart runs to at the default width: DefaultHeight, or
    // more for a table with more rows than that shows.
    int runningHeight() const;
    // PNG, JPG or JPEG, SVG or PDF by format ("png", "jpg", "svg", "pdf"),
    // else by the path's extension; written whole or not at all. False for
    // another kind or a failed write. A scratch picture (the object lists'
    // thumbnails, made again whenever they are missing) is put in place
    // without waiting for the disk: it is written on the window's thread,
    // where a flush to a busy disk stalls every window for its length.
    enum class Keep { Durable, Scratch };
    bool writePicture(const QString &path, const QSize &size, const QString &format = QString(),
                      Keep keep = Keep::Durable) const;

private:
    static void attach(void *owner, void *diagram, const TVFDiagramHost *host);
    static void getSize(void *owner, TVFControlSize *size);
    static void getRunningSize(void *owner, TVFControlSize *size);
    static void draw(void *owner, void *painter, const TVFControlRect *area, double scale);
    static void dispose(void *owner);
    static void rightClick(void *owner, void *control, const TVFControlPoint *point,
                           TVFDiagramRightClickParam *param);

    Workspace &m_workspace;
    void *m_chart = nullptr;
    void *m_diagram = nullptr;
    const TVFDiagramHost *m_host = nullptr;
    mutable std::mutex m_lock;
    tarn::ChartTable m_table;
    tarn::ChartStyle m_style;
    bool m_hasResult = false;
};

// The chart diagram behind a libmeru diagram handle, or nil.
ChartDiagram *liveChartDiagram(void *diagram);

} // namespace tarnimpl
