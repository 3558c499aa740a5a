// The ON condition of one join, edited as a condition list of its own: the
// WHERE list's rows, menus and popups bound to the join's condition chain,
// in a popup with Move Up and Move Down under it. Every change goes to the
// engine at once; the popup stays open while one of its own editors is.
#pragma once

#include "QBPopupFrame.h"
#include "QBSQLWhereNestedList.h"

class QToolButton;

class TQBJoinConditionNestedList : public TQBSQLWhereNestedList {
public:
    TQBJoinConditionNestedList(QWidget *AOwner, void *QBEngineHandle, void *JoinComponentHandle);
    ~TQBJoinConditionNestedList() override;

    void *JoinComponentHandle() const { return FJoinComponentHandle; }
    qint32 ObtainClauseKind() const override { return QBClauseFROM; }
    void BindLayout() override;
    void RefreshInvalidReasonMap() override;
    // The sources the condition's values may name; the list keeps its own
    // copy, nil for all of the layer's.
    void *RelatedSourceComponentsVector() const { return FRelatedSourceComponentsVector; }
    void SetRelatedSourceComponentsVector(void *AValue);

protected:
    TQBColumnSelectionFrame *NewColumnFrame(TNestedListRow *Row, void *DefaultComponent) override;

private:
    void *FJoinComponentHandle;
    void *FRelatedSourceComponentsVector = nullptr;
};

class TQBJoinConditionFrame : public TQBPopupFrame {
    Q_OBJECT
public:
    TQBJoinConditionFrame(QWidget *AOwner, void *QBEngineHandle, void *JoinComponentHandle);

    TQBJoinConditionNestedList *JoinConditionList() const { return FJoinConditionNestedList; }
    void SetRelatedSourceComponentsVector(void *AValue)
    {
        FJoinConditionNestedList->SetRelatedSourceComponentsVector(AValue);
    }
    bool GetCanClose() const override;
    void PrepareShow() override;
    void HandleShow(QObject *Sender) override;
    void HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBJoinConditionNestedList *FJoinConditionNestedList;
    QWidget *FPanelBottom;
    QToolButton *FbtUp;
    QToolButton *FbtDown;
};
