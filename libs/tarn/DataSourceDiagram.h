// The diagram of a data source's join tree: one box per node, one line per
// join from a node to its parent, with a tag naming the join's kind. The
// tree is libkor's; the diagram reads it through the workspace's services
// whenever it is refreshed and keeps only a copy for drawing and for telling
// which core object lies under the pointer.
#pragma once

#include "MeruLink.h"
#include "TarnAbi.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

namespace tarnimpl {

class DataSourceDiagram {
public:
    struct Node {
        void *node = nullptr;
        void *join = nullptr;
        QString name;
        std::int32_t nodeType = 0;
        std::int32_t parent = -1;
        std::int32_t joinType = 0;
        std::int32_t conditionCount = 0;
        QString conditions;
        QRectF box;    // diagram space
        QRectF joinTag; // empty for the base node
    };

    static constexpr double BoxWidth = 180;
    static constexpr double BoxHeight = 48;
    static constexpr double Margin = 30;
    static constexpr double ColumnGap = 90;
    static constexpr double RowGap = 24;

    // The diagram of dataSource in the workspace whose handle (a libmeru
    // context) is context; made on first ask, on the main thread only. Nil
    // for an unknown workspace, a nil data source, or off the main thread
    // before it exists.
    static void *obtain(void *context, void *dataSource);
    // The live diagram behind a libmeru diagram handle, or nil.
    static DataSourceDiagram *live(void *diagram);

    ~DataSourceDiagram();
    DataSourceDiagram(const DataSourceDiagram &) = delete;
    DataSourceDiagram &operator=(const DataSourceDiagram &) = delete;

    // Reads the join tree again and repaints the views; the tree is emptied
    // when libkor no longer knows the data source.
    void refresh();
    const std::vector<Node> &nodes() const { return m_nodes; }
    QSizeF extent() const;
    // The core handle of the join tag or node box at point, or nil.
    void *objectAt(const QPointF &point) const;
    // The join whose tag lies at point, or nil.
    void *joinAt(const QPointF &point) const;
    // Asks libkor for the editor of a join or node of the data source.
    void edit(void *object) const;
    void paint(QPainter &painter) const;

    // The text under a node's name for its kind.
    static QString kindCaption(std::int32_t nodeType);
    // The text of a join tag for its kind.
    static QString joinCaption(std::int32_t joinType);

private:
    DataSourceDiagram(void *context, void *dataSource, const meru::Entries &vf);
    void layOut();
    void take(const TDVJoinTree &tree);

    static void attach(void *owner, void *diagram, const TVFDiagramHost *host);
    static void getSize(void *owner, TVFControlSize *size);
    static void draw(void *owner, void *painter, const TVFControlRect *area, double scale);
    static void *hitTest(void *owner, const TVFControlPoint *point, std::int32_t *cursor);
    // A click on a join's tag asks for the join's editor, a double click on
    // a node's box for the node's.
    static ZBool mouse(void *owner, void *control, std::int32_t kind, std::int32_t button,
                       const TVFControlPoint *point, std::uint32_t keyMask);
    static void rightClick(void *owner, void *control, const TVFControlPoint *point,
                           TVFDiagramRightClickParam *param);
    static void dispose(void *owner);
    static void receive(void *receiver, const TDVJoinTree *tree);

    void *m_context = nullptr;
    void *m_dataSource = nullptr;
    void *m_diagram = nullptr;
    meru::Entries m_vf;
    const TVFDiagramHost *m_host = nullptr;
    std::vector<Node> m_nodes;
    void *m_pressedJoin = nullptr; // the join whose tag the left button went down on
};

} // namespace tarnimpl
