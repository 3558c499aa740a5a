// The diagram drawer: the query's FROM clause as boxes (one per source, with
// its fields and a tick on each field the SELECT list uses) and lines (one
// per field-to-field condition, or one per join in table-relation mode),
// drawn through libmeru into the view the program hands over. The drawer
// keeps only the picture: every change it wants goes to the program through
// its callback table, and the program tells it what changed. It keeps each
// layer's box positions, also as JSON. Main thread only; without libmeru in
// the process it draws nothing.
#pragma once

#include "QueryModel.h"

#include "MeruAbi.h"
#include "WyseAbi.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <map>
#include <set>
#include <string>
#include <vector>

class QPainter;

namespace wyse {

inline constexpr std::int32_t KindDiagramObject = 110;

struct DiagramObject : Component {
    explicit DiagramObject(std::int32_t objectKind) : Component(KindDiagramObject), objectKind(objectKind) {}
    const std::int32_t objectKind; // 0 a box, 1 a line
};

struct DiagramItem : DiagramObject {
    DiagramItem() : DiagramObject(0) {}
    Source *source = nullptr;
    // Read from the model when the box is added or updated, so that painting
    // never reads the model.
    std::string title;
    std::string alias;
    std::string objectName;
    std::int32_t itemKind = 0; // 0 table, 1 view, 2 materialized view, 3 subquery, 4 expression
    QPointF position;
    StringVector fields;
    std::set<std::string> ticked; // lower case
    Component *candidate = nullptr; // set by the program, else the source's own
    std::int32_t candidateID = 0;
};

struct DiagramLine : DiagramObject {
    DiagramLine() : DiagramObject(1) {}
    Join *join = nullptr;
    Condition *condition = nullptr; // nil for a table line
    DiagramItem *left = nullptr;
    DiagramItem *right = nullptr;
    std::string leftField;
    std::string rightField;
};

// What a right click hands to the program's menu.
struct DiagramMenuContext {
    DiagramObject *clicked = nullptr;
    ComponentVector selected;
    std::string fieldName;
    bool hasField = false;
};

// Positions of one layer, by box key.
using LayerLayout = std::map<std::string, QPointF>;

class DiagramDrawer {
public:
    explicit DiagramDrawer(void *uiHandle);
    ~DiagramDrawer();

    static DiagramDrawer *live(void *handle);

    void setContext(void *context);
    void setView(void *view);
    void setCallbacks(void *const *callbacks);
    // Takes the program's pictures through its loader: the edit button of a
    // subquery box, drawn in the box's title and opening its SQL editor.
    // Without a loader, or without that picture, a subquery box has no button.
    void loadPictures(TQBImageResourceLoader loader);
    void setTableRelationMode(bool table);
    bool tableRelationMode() const { return m_tableMode; }

    void addObject(Component *component, std::int32_t x, std::int32_t y);
    void removeObject(Component *component);
    void updateObject(Component *component);
    void clear();
    ComponentVector components() const;
    void refreshCandidate(Component *candidate);
    void setObjectCandidate(Component *source, Component *candidate);
    void setSelectedFields(Component *source, const StringVector &fields);
    void updateLayout();

    void saveLayer(Statement *statement);
    void restoreLayer(Statement *statement);
    std::string layoutJson(const std::map<std::string, Statement *> &statements) const;
    void loadLayoutJson(const std::map<std::string, Statement *> &statements, const std::string &json);

    void removeSelection();
    void refreshSelection();
    void editAlias(DiagramObject *object);
    void editSQL(DiagramObject *object);
    void editJoin(DiagramObject *object, bool inDetail);
    void addWhereComparison(DiagramObject *object, const std::string &field, std::int32_t op);
    void addGroupByField(DiagramObject *object, const std::string &field);
    void addOrderByField(DiagramObject *object, const std::string &field, std::int32_t direction);
    bool owns(const DiagramObject *object) const;

    // The box keys of the items, in order (for tests).
    DiagramItem *itemOf(const Component *source) const;
    const std::vector<DiagramLine *> &lines() const { return m_lines; }
    const std::vector<DiagramItem *> &items() const { return m_items; }

    // Pointer input in diagram space, as libmeru hands it over.
    bool mouse(std::int32_t kind, std::int32_t button, const QPointF &point, std::uint32_t keyMask);
    void rightClick(const QPointF &point, TVFDiagramRightClickParam *param);
    DiagramObject *objectAt(const QPointF &point) const;
    void paint(QPainter &painter) const;
    QRectF extent() const;

    void *callback(std::int32_t index) const
    {
        return index >= 0 && index < QBDrawerCallbackCount ? m_callbacks[index] : nullptr;
    }
    void *uiHandle() const { return m_ui; }

private:
    friend struct DrawerDiagramClass;
    QRectF boxRect(const DiagramItem *item) const;
    QRectF fieldRect(const DiagramItem *item, std::size_t index) const;
    QRectF tickRect(const DiagramItem *item, std::size_t index) const;
    // The edit button in a subquery box's title; empty for other boxes and
    // without the picture.
    QRectF editButtonRect(const DiagramItem *item) const;
    // The field of a box under a point, or -1.
    int fieldAt(const DiagramItem *item, const QPointF &point) const;
    QPointF lineEnd(const DiagramItem *item, const std::string &field, const QPointF &towards) const;
    void rebuildLines();
    void loadFields(DiagramItem *item);
    void reportHint();
    void invalidate();
    void select(DiagramObject *object, bool selected);
    void clearSelection();
    std::vector<DiagramObject *> selection() const;
    std::string keyOf(const DiagramItem *item) const;
    // Right of every box, or of the boxes given.
    QPointF freePlace() const;
    QPointF freePlace(const std::vector<const DiagramItem *> &beside) const;
    void makeDiagram();
    QPointF toView(const QPointF &point) const;

    void *m_ui;
    void *m_callbacks[QBDrawerCallbackCount] = {};
    void *m_context = nullptr;
    void *m_view = nullptr;
    void *m_diagram = nullptr;
    const TVFDiagramHost *m_host = nullptr;
    bool m_tableMode = false;
    std::vector<DiagramItem *> m_items;
    std::vector<Join *> m_joins;
    std::vector<DiagramLine *> m_lines;
    std::set<DiagramObject *> m_selected;
    int m_hintState = -1;
    std::map<Statement *, LayerLayout> m_layers;
    DiagramMenuContext m_menu;
    QImage m_subqueryEdit;

    enum class Drag { None, Move, Link } m_drag = Drag::None;
    QPointF m_dragStart;
    QPointF m_dragPoint;
    DiagramItem *m_linkItem = nullptr;
    std::string m_linkField;
};

} // namespace wyse
