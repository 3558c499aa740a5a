// The rows of the condition lists: a condition row reads left to right as an
// optional NOT, the left value, the compare operator, the right value (not
// for the operators that take none) and the AND or OR that joins it to the
// next condition; the field-condition row is the same without the AND/OR.
// The bracket rows show a group's "(" (optionally after NOT) and its ")"
// (optionally before AND/OR). Each data node reads its part of the chain out
// of the engine; the rows only display it and report clicks, which the list
// that makes a row binds.
#pragma once

#include "QBNestedListRows.h"

class TQBNestedListConditionDataNode : public TQBNestedListDataNode {
public:
    void SetDBType(qint32 AValue) { FDBType = AValue; }
    void SetDBVersion(qint32 AValue) { FDBVersion = AValue; }
    void SetCurrentSchema(const QString &AValue) { FCurrentSchema = AValue; }
    bool IsNegated() const { return FIsNegated; }
    void *LeftValueComponentHandle() const { return FLeftValueComponentHandle; }
    QString LeftValueString() const { return FLeftValueString; }
    void *RightValueComponentHandle() const { return FRightValueComponentHandle; }
    QString RightValueString() const { return FRightValueString; }
    qint32 CompareOperator() const { return FCompareOperator; }
    qint32 LogicalOperator() const { return FLogicalOperator; }
    bool HasLogicalOperator() const { return FHasLogicalOperator; }
    qint32 LeftValueInvalidReason() const { return FLeftValueInvalidReason; }
    void SetLeftValueInvalidReason(qint32 AValue) { FLeftValueInvalidReason = AValue; }
    qint32 RightValueInvalidReason() const { return FRightValueInvalidReason; }
    void SetRightValueInvalidReason(qint32 AValue) { FRightValueInvalidReason = AValue; }
    bool ShowInvalidReason() const { return FShowInvalidReason; }
    void SetShowInvalidReason(bool AValue) { FShowInvalidReason = AValue; }

    void FetchProperties() override;

private:
    qint32 FDBType = 0;
    qint32 FDBVersion = 0;
    QString FCurrentSchema;
    bool FIsNegated = false;
    void *FLeftValueComponentHandle = nullptr;
    QString FLeftValueString;
    void *FRightValueComponentHandle = nullptr;
    QString FRightValueString;
    qint32 FCompareOperator = -1;
    qint32 FLogicalOperator = -1;
    bool FHasLogicalOperator = false;
    qint32 FLeftValueInvalidReason = -1;
    qint32 FRightValueInvalidReason = -1;
    bool FShowInvalidReason = true;
};

class TQBNestedListOpenBracketDataNode : public TQBNestedListDataNode {
public:
    bool IsNegated() const { return FIsNegated; }
    void FetchProperties() override;

private:
    bool FIsNegated = false;
};

class TQBNestedListCloseBracketDataNode : public TQBNestedListDataNode {
public:
    qint32 LogicalOperator() const { return FLogicalOperator; }
    bool HasLogicalOperator() const { return FHasLogicalOperator; }
    void FetchProperties() override;

private:
    qint32 FLogicalOperator = -1;
    bool FHasLogicalOperator = false;
};

// What the condition and bracket rows share: the delete button that shows
// while the pointer is over the row, and the add and add-bracket images.
class TQBNestedListConditionRowBase : public TQBNestedListRow {
public:
    explicit TQBNestedListConditionRowBase(QWidget *AOwner, bool WithImages);
    ~TQBNestedListConditionRowBase() override;
    void SetOnAddButtonClick(std::function<void(QObject *)> AEvent);
    void SetOnAddBracketButtonClick(std::function<void(QObject *)> AEvent);
    void SetOnDeleteButtonClick(std::function<void(QObject *)> AEvent)
    {
        FDeletePanel->SetOnDeleteClick(std::move(AEvent));
    }
    TQBRowLabel *AddImage() const { return FAddImage; }
    TQBRowLabel *AddBracketImage() const { return FAddBracketImage; }
    TQBNestedListRowDeletePanel *DeletePanel() const { return FDeletePanel; }
    void UpdateButtons() override;

protected:
    // The images after the labels, then the delete panel at the right end.
    void PlaceTail(int X);
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    virtual bool LeaveNeedsFocus() const { return true; }

    TQBRowLabel *FAddImage = nullptr;
    TQBRowLabel *FAddBracketImage = nullptr;
    TQBNestedListRowDeletePanel *FDeletePanel;
};

class TQBNestedListConditionRow : public TQBNestedListConditionRowBase {
public:
    explicit TQBNestedListConditionRow(QWidget *AOwner);
    void SetOnNegatorClick(std::function<void(QObject *)> AEvent) { FNegatorLabel->OnClick = std::move(AEvent); }
    void SetOnLeftValueClick(std::function<void(QObject *)> AEvent) { FLeftValueLabel->OnClick = std::move(AEvent); }
    void SetOnRightValueClick(std::function<void(QObject *)> AEvent) { FRightValueLabel->OnClick = std::move(AEvent); }
    void SetOnCompareOperatorClick(std::function<void(QObject *)> AEvent)
    {
        FCompareOperatorLabel->OnClick = std::move(AEvent);
    }
    void SetOnLogicalOperatorClick(std::function<void(QObject *)> AEvent)
    {
        FLogicalOperatorLabel->OnClick = std::move(AEvent);
    }
    TQBRowLabel *NegatorLabel() const { return FNegatorLabel; }
    TQBRowLabel *LeftValueLabel() const { return FLeftValueLabel; }
    TQBRowLabel *RightValueLabel() const { return FRightValueLabel; }
    TQBRowLabel *CompareOperatorLabel() const { return FCompareOperatorLabel; }
    TQBRowLabel *LogicalOperatorLabel() const { return FLogicalOperatorLabel; }

    void UpdateTexts() override;
    void UpdateLayout() override;

protected:
    TQBRowLabel *FNegatorLabel;
    TQBRowLabel *FLeftValueLabel;
    TQBRowLabel *FRightValueLabel;
    TQBRowLabel *FCompareOperatorLabel;
    TQBRowLabel *FLogicalOperatorLabel;
};

// A condition of a field relation: no AND/OR label and no add buttons, as
// nothing is added there.
class TQBNestedListFieldConditionRow : public TQBNestedListConditionRow {
public:
    using TQBNestedListConditionRow::TQBNestedListConditionRow;
    void UpdateTexts() override;
    void UpdateButtons() override;
};

class TQBNestedListOpenBracketRow : public TQBNestedListConditionRowBase {
public:
    explicit TQBNestedListOpenBracketRow(QWidget *AOwner);
    bool ShowNegatorLabel = false;
    void SetOnNegatorClick(std::function<void(QObject *)> AEvent) { FNegatorLabel->OnClick = std::move(AEvent); }
    TQBRowLabel *NegatorLabel() const { return FNegatorLabel; }
    void UpdateTexts() override;
    void UpdateButtons() override {}
    void UpdateLayout() override;

protected:
    bool LeaveNeedsFocus() const override { return false; }

private:
    TQBRowLabel *FNegatorLabel;
    TQBRowLabel *FOpenBracketLabel;
};

class TQBNestedListCloseBracketRow : public TQBNestedListConditionRowBase {
public:
    explicit TQBNestedListCloseBracketRow(QWidget *AOwner);
    bool ShowLogicalOperatorLabel = false;
    void SetOnLogicalOperatorClick(std::function<void(QObject *)> AEvent)
    {
        FLogicalOperatorLabel->OnClick = std::move(AEvent);
    }
    TQBRowLabel *LogicalOperatorLabel() const { return FLogicalOperatorLabel; }
    void UpdateTexts() override;
    void UpdateLayout() override;

private:
    TQBRowLabel *FCloseBracketLabel;
    TQBRowLabel *FLogicalOperatorLabel;
};
