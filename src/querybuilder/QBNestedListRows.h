// The rows of the column clauses and their data nodes: a field row for a
// field column (a source's field or a wildcard, optionally aggregated), an
// expression row for a free SQL expression, and the placeholder row that ends
// a clause. The rows do not know what a click does: the list that makes a
// row sets its events.
#pragma once

#include "QBNestedList.h"

class TQBNestedListDummyDataNode : public TQBNestedListDataNode {
public:
    QString Remark() const { return FRemark; }
    void SetRemark(const QString &AValue) { FRemark = AValue; }

private:
    QString FRemark;
};

class TQBNestedListFieldDataNode : public TQBNestedListDataNode {
public:
    void FetchProperties() override;
    QString FieldName() const { return FFieldName; }
    QString FieldAlias() const { return FFieldAlias; }
    QString ObjectName() const { return FObjectName; }
    QString ObjectAlias() const { return FObjectAlias; }
    QString SchemaName() const { return FSchemaName; }
    bool IsWildcard() const { return FIsWildcard; }
    QString AggregateFunc() const { return FAggregateFunc; }
    quint8 Order() const { return FOrder; }
    void *ParentRefComponentHandle() const { return FParentRefComponentHandle; }

private:
    QString FFieldName, FFieldAlias, FObjectName, FObjectAlias, FSchemaName;
    bool FIsWildcard = false;
    QString FAggregateFunc;
    quint8 FOrder = OrderDirectionDEFAULT;
    void *FParentRefComponentHandle = nullptr;
};

class TQBNestedListAnyExpressionDataNode : public TQBNestedListDataNode {
public:
    void FetchProperties() override;
    QString Alias() const { return FAlias; }
    QString Expression() const { return FExpression; }
    quint8 Order() const { return FOrder; }

private:
    QString FAlias, FExpression;
    quint8 FOrder = OrderDirectionDEFAULT;
};

// The order direction kept in a column's extra data; the default without.
quint8 ObtainColumnOrder(void *Component);
// Gives a row's image button its picture once (a text without one).
void ShowRowPicture(QWidget *Row, QWidget *Image, const char *Name);

class TQBNestedListDummyRow : public TQBNestedListRow {
public:
    explicit TQBNestedListDummyRow(QWidget *AOwner);
    bool ShowAddButton = false;
    bool ShowAddBracketButton = false;
    void SetOnAddButtonClick(std::function<void(QObject *)> AEvent) { FAddImage->OnClick = std::move(AEvent); }
    void SetOnAddBracketButtonClick(std::function<void(QObject *)> AEvent)
    {
        FAddBracketImage->OnClick = std::move(AEvent);
    }
    TQBRowLabel *AddImage() const { return FAddImage; }
    TQBRowLabel *AddBracketImage() const { return FAddBracketImage; }
    QLabel *RemarkLabel() const { return FRemarkLabel; }
    void UpdateTexts() override;
    void UpdateButtons() override;
    void UpdateLayout() override;

private:
    TQBRowLabel *FAddImage;
    TQBRowLabel *FAddBracketImage;
    TQBRowLabel *FRemarkLabel;
};

// What the field and expression rows share: the alias and order labels, the
// add image and the delete button that shows while the pointer is over the
// row.
class TQBNestedListColumnRow : public TQBNestedListRow {
public:
    explicit TQBNestedListColumnRow(QWidget *AOwner);
    bool ShowAliasLabel = false;
    bool ShowOrderLabel = false;
    void SetOnAliasValueClick(std::function<void(QObject *)> AEvent) { FAliasValueLabel->OnClick = std::move(AEvent); }
    void SetOnOrderValueClick(std::function<void(QObject *)> AEvent) { FOrderValueLabel->OnClick = std::move(AEvent); }
    void SetOnAddButtonClick(std::function<void(QObject *)> AEvent) { FAddImage->OnClick = std::move(AEvent); }
    void SetOnDeleteButtonClick(std::function<void(QObject *)> AEvent) { FDeletePanel->SetOnDeleteClick(std::move(AEvent)); }
    TQBRowLabel *AliasValueLabel() const { return FAliasValueLabel; }
    TQBRowLabel *OrderValueLabel() const { return FOrderValueLabel; }
    TQBRowLabel *AddImage() const { return FAddImage; }
    TQBRowLabel *DeleteImage() const { return FDeletePanel->DeleteImage(); }
    TQBNestedListRowDeletePanel *DeletePanel() const { return FDeletePanel; }

protected:
    void UpdateAliasAndOrder(const QString &Alias, quint8 Order, bool AliasVisible);
    void PlaceTail(int X);
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

    TQBRowLabel *FAliasValueLabel;
    TQBRowLabel *FOrderValueLabel;
    TQBRowLabel *FAddImage;
    TQBNestedListRowDeletePanel *FDeletePanel;
};

class TQBNestedListFieldRow : public TQBNestedListColumnRow {
public:
    explicit TQBNestedListFieldRow(QWidget *AOwner);
    void SetOnFieldValueClick(std::function<void(QObject *)> AEvent) { FFieldValueLabel->OnClick = std::move(AEvent); }
    TQBRowLabel *FieldValueLabel() const { return FFieldValueLabel; }
    void UpdateTexts() override;
    void UpdateButtons() override;
    void UpdateLayout() override;

private:
    TQBRowLabel *FFieldValueLabel;
};

class TQBNestedListAnyExpressionRow : public TQBNestedListColumnRow {
public:
    explicit TQBNestedListAnyExpressionRow(QWidget *AOwner);
    bool ShowAddButton = false;
    bool ShowAddBracketButton = false;
    void SetOnExpressionValueClick(std::function<void(QObject *)> AEvent)
    {
        FExpressionValueLabel->OnClick = std::move(AEvent);
    }
    TQBRowLabel *ExpressionValueLabel() const { return FExpressionValueLabel; }
    void UpdateTexts() override;
    void UpdateButtons() override;
    void UpdateLayout() override;

private:
    TQBRowLabel *FExpressionLabel;
    TQBRowLabel *FExpressionValueLabel;
};
