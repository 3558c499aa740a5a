// The common clause list of the SELECT, GROUP BY and ORDER BY clauses: it
// turns the layout of a column clause into field, expression and placeholder
// rows, marks the columns the engine reports as invalid and derives the
// list's error state. The concrete lists make the rows and say what their
// clicks do.
#pragma once

#include "QBNestedListRows.h"

class QMenu;
class TQBColumnSelectionFrame;

class TQBColumnSelectionNestedList : public TQBNestedList {
public:
    TQBColumnSelectionNestedList(QWidget *AOwner, void *QBEngineHandle);

    virtual TQBNestedListDummyRow *CreateDummyRow() = 0;
    virtual TQBNestedListFieldRow *CreateFieldRow() = 0;
    virtual TQBNestedListAnyExpressionRow *CreateAnyExpressionRow() = 0;

    void BuildDataNodes() override;
    void RefreshState() override;
    // Field and expression rows of this list only: rows do not move between clauses.
    bool AcceptsDragSource(QObject *Source) const override;
    void DrawDataNode(TNestedListDataNode *DataNode) override;
    void RefreshInvalidReasonMap() override;
    void ReloadAfterPopup() override;

    void HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet) override;
    void HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer) override;

protected:
    // The clause elements whose change reloads the rows, and those that
    // also refresh the invalid-item marks.
    virtual QList<qint32> ReloadingElements() const = 0;
    virtual QList<qint32> InvalidatingElements() const = 0;
    // The row's current alias, empty for the placeholder.
    static QString RowAlias(const TNestedListRow *Row);
    static quint8 RowOrder(const TNestedListRow *Row);
    // The column popup, owned by the clicked row or the list.
    TQBColumnSelectionFrame *NewColumnPopupFrame(QWidget *Owner, void *DefaultComponent);
    // The "Insert" and "Remove" items; Insert runs InsertAction.
    void RebuildRightClickMenu(const std::function<void()> &InsertAction);
    void FreeVector(void *Vector);
};

class TQBColumnSelectionNestedListFrame : public TQBNestedListFrame {
    Q_OBJECT
public:
    using TQBNestedListFrame::TQBNestedListFrame;
};
