// The FROM clause list: tables and views, free SQL sources, subqueries,
// bracket groups of sources and, between two sources, the join that
// connects them with its type and its ON or USING condition. Every click
// opens its popup (the source, join-type, join-source, alias and SQL
// editors); every change is one engine edit, and a click on a subquery
// steps into its layer.
#pragma once

#include "QBSourceSelectionNestedList.h"

class TQBJoinSourceSelectionFrame;
class TQBJoinTypeListFrame;

class TQBSQLFromNestedList : public TQBSourceSelectionNestedList {
public:
    TQBSQLFromNestedList(QWidget *AOwner, void *QBEngineHandle);

    qint32 ObtainClauseKind() const override { return QBClauseFROM; }
    void BindLayout() override;
    void DeleteRowAtIndex(int Index) override;
    void DeleteRowsAtIndexes(const QList<int> &Indexes) override;
    void HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift) override;
    void HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet) override;
    void HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer) override;
    void ReloadAfterPopup() override;
    void RightClickMenuPopup() override;

    TQBNestedListDummyRow *CreateDummyRow() override;
    TQBNestedListObjectRow *CreateObjectRow() override;
    TQBNestedListAnyExpressionRow *CreateAnyExpressionRow() override;
    TQBNestedListJoinRow *CreateJoinRow() override;
    TQBNestedListSubqueryRow *CreateSubqueryRow() override;
    TQBNestedListOpenBracketRow *CreateOpenBracketRow() override;
    TQBNestedListCloseBracketRow *CreateCloseBracketRow() override;

    // The edits of the list.
    void InsertSourceAfterRow(void *Component, int Index);
    void InsertSourceBeforeRow(void *Component, int Index);
    void InsertJoinedSourceAfterRow(void *Component, quint8 JoinType, const QString &CustomJoinString, int Index);
    void InsertJoinedSourceBeforeRow(void *Component, quint8 JoinType, const QString &CustomJoinString, int Index);
    void ReplaceRowSource(TNestedListRow *Row, void *Component);
    void UpdateRowAlias(TNestedListRow *Row, const QString &NewAlias);
    void UpdateRowJoinValue(TNestedListRow *Row, quint8 NewJoinType, const QString &NewCustomJoinString);
    void UpdateRowUsingCondition(TNestedListRow *Row, const QString &UsingCondition);
    void ResetRowJoinCondition(TNestedListRow *Row);
    void ConvertRowJoinCondition(TNestedListRow *Row, bool ToUsing);
    void RemoveRowJoin(TNestedListRow *Row);
    void UpdateRowSubquerySQL(TNestedListRow *Row, const QString &Text);
    static QString ObtainUsingConditionText(void *JoinComponent);
    // Steps into the subquery of the row; the engine reports the new layer.
    void EnterSubquery(TNestedListRow *Row);

    // The row events.
    void SourceValueClick(TNestedListRow *Row, QWidget *Label);
    void AliasValueClick(TNestedListRow *Row, QWidget *Label);
    void JoinValueClick(TNestedListRow *Row, QWidget *Label);
    void JoinConditionValueClick(TNestedListRow *Row, QWidget *Label);
    void AddSourceClick(TNestedListRow *Row, QWidget *Button);
    void AddBracketClick(TNestedListRow *Row, QWidget *Button);
    void DeleteButtonClick();

    // The menu actions on the selection.
    void InsertAction();
    void InsertBracketAction();
    void RemoveAction();
    void EditSQLAction();
    void ConvertToSubqueryAction();
    void ConvertJoinConditionAction();

private:
    TQBJoinTypeListFrame *NewJoinTypeFrame(TNestedListRow *Row, quint8 JoinType, const QString &CustomJoinString) const;
    TQBJoinSourceSelectionFrame *NewJoinSourceFrame(TNestedListRow *Row) const;
    // Whether row Index is the first row inside a bracket group (or the
    // first row at all): sources go there without a join.
    bool StartsSourceList(int Index) const;
    void InsertJoined(void *Component, quint8 JoinType, const QString &CustomJoinString, int Index, bool Before);
    void ModifySource(const std::function<bool()> &Modifier);
    void DeleteFirstSelected();
    void RememberSubquery(void *Component);
    TNestedListRow *FirstSelectedRow() const;
    QPoint MenuPoint() const;
};

class TQBSQLFromNestedListFrame : public TQBSourceSelectionNestedListFrame {
    Q_OBJECT
public:
    TQBSQLFromNestedListFrame(QWidget *AOwner, void *QBEngineHandle);
};
