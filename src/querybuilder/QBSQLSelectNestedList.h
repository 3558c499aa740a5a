// The SELECT clause list: one row per column of the layer being edited, plus
// the placeholder row. "+" appends a column, a click on a field or
// expression replaces it (keeping its alias), a click on the alias renames
// it, and rows are removed and reordered through the engine.
#pragma once

#include "QBColumnSelectionNestedList.h"

class TQBSQLSelectNestedList : public TQBColumnSelectionNestedList {
public:
    TQBSQLSelectNestedList(QWidget *AOwner, void *QBEngineHandle);

    qint32 ObtainClauseKind() const override { return QBClauseSELECT; }
    void BindLayout() override;
    TQBNestedListDummyRow *CreateDummyRow() override;
    TQBNestedListFieldRow *CreateFieldRow() override;
    TQBNestedListAnyExpressionRow *CreateAnyExpressionRow() override;
    void RightClickMenuPopup() override;

    void AddColumn(QWidget *ClickedControl);
    void InsertColumn();
    void ReplaceColumn(TNestedListRow *Row, QWidget *ClickedControl);
    void EditAlias(TNestedListRow *Row, QWidget *ClickedControl);
    void UpdateRowAlias(TNestedListRow *Row, const QString &NewAlias);
    // The OK steps of the popups, with the component the popup gave.
    void CommitAddColumn(void *Component);
    void CommitInsertColumn(void *Component, int Index);
    void CommitReplaceColumn(TNestedListRow *Row, void *Component);

protected:
    QList<qint32> ReloadingElements() const override { return {QBClauseSELECT, QBClauseFROM}; }
    QList<qint32> InvalidatingElements() const override { return {QBClauseFROM}; }
};

class TQBSQLSelectNestedListFrame : public TQBColumnSelectionNestedListFrame {
    Q_OBJECT
public:
    TQBSQLSelectNestedListFrame(QWidget *AOwner, void *QBEngineHandle);
};
