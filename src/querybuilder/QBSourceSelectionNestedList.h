// The base of the FROM list: it turns the FROM clause of the edited layer
// into rows (tables and views, joins, subqueries, free SQL sources, bracket
// groups and the placeholder), decides which rows are in error and offers
// grouping of rows in brackets. What a click opens is the FROM list's.
//
// Subqueries the user has just made are kept apart until the list is shown
// again, refreshed or the layer changes: they show no invalid mark and never
// put the list into the error state.
#pragma once

#include "QBNestedListRows.h"
#include "QBNestedListSourceRows.h"

#include <QSet>

class TQBSourceSelectionNestedList : public TQBNestedList {
public:
    TQBSourceSelectionNestedList(QWidget *AOwner, void *QBEngineHandle);

    virtual TQBNestedListDummyRow *CreateDummyRow() = 0;
    virtual TQBNestedListObjectRow *CreateObjectRow() = 0;
    virtual TQBNestedListAnyExpressionRow *CreateAnyExpressionRow() = 0;
    virtual TQBNestedListJoinRow *CreateJoinRow() = 0;
    virtual TQBNestedListSubqueryRow *CreateSubqueryRow() = 0;
    virtual TQBNestedListOpenBracketRow *CreateOpenBracketRow() = 0;
    virtual TQBNestedListCloseBracketRow *CreateCloseBracketRow() = 0;

    void BuildDataNodes() override;
    void DrawDataNode(TNestedListDataNode *DataNode) override;
    void RefreshState() override;
    void RefreshInvalidReasonMap() override;
    void PrepareShow() override;
    void ForceRefreshState() override;
    void HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer) override;
    bool IsNewSubquery(void *Component) const { return FNewSubqueryDictionary.contains(Component); }

protected:
    QSet<void *> FNewSubqueryDictionary;
};

class TQBSourceSelectionNestedListFrame : public TQBNestedListFrame {
    Q_OBJECT
public:
    TQBSourceSelectionNestedListFrame(QWidget *AOwner, void *QBEngineHandle);
};
