// The rows of the FROM list and their data nodes: an object row for a table
// or view with its alias, a join row for the join between the source before
// it and the source after it (its type and its ON or USING condition), and a
// subquery row for a subquery used as a source. The rows only show and
// report clicks; the FROM list binds every click to its popup.
#pragma once

#include "QBNestedListConditionRow.h"

class TQBNestedListObjectDataNode : public TQBNestedListDataNode {
public:
    void FetchProperties() override;
    QString ObjectName() const { return FObjectName; }
    QString ObjectAlias() const { return FObjectAlias; }
    QString SchemaName() const { return FSchemaName; }

private:
    QString FObjectName, FObjectAlias, FSchemaName;
};

// A node whose text is SQL rendered in the engine's dialect and schema, and
// which shows its invalid marks only when the list says so.
class TQBNestedListDialectDataNode : public TQBNestedListDataNode {
public:
    void SetDBType(qint32 AValue) { FDBType = AValue; }
    void SetDBVersion(qint32 AValue) { FDBVersion = AValue; }
    void SetCurrentSchema(const QString &AValue) { FCurrentSchema = AValue; }
    bool ShowInvalidReason() const { return FShowInvalidReason; }
    void SetShowInvalidReason(bool AValue) { FShowInvalidReason = AValue; }

protected:
    // The SQL text of a component in the node's dialect and schema.
    QString FormatComponent(void *Component) const;

    qint32 FDBType = 0;
    qint32 FDBVersion = 0;
    QString FCurrentSchema;
    bool FShowInvalidReason = false;
};

class TQBNestedListJoinDataNode : public TQBNestedListDialectDataNode {
public:
    ~TQBNestedListJoinDataNode() override;
    void FetchProperties() override;
    quint8 JoinType() const { return FJoinType; }
    QString CustomJoinString() const { return FCustomJoinString; }
    bool IsUsingMode() const { return FIsUsingMode; }
    void *JoinConditionComponentHandle() const { return FJoinConditionComponentHandle; }
    QString JoinConditionDisplayText() const { return FJoinConditionDisplayText; }
    void *JoinConditionInvalidReasonMap() const { return FJoinConditionInvalidReasonMap; }
    // The node owns the map and frees the one it held before.
    void SetJoinConditionInvalidReasonMap(void *AValue);

private:
    QString FormatConditionChain(void *First) const;
    quint8 FJoinType = JoinTypeUNDEF;
    QString FCustomJoinString;
    bool FIsUsingMode = false;
    void *FJoinConditionComponentHandle = nullptr;
    QString FJoinConditionDisplayText;
    void *FJoinConditionInvalidReasonMap = nullptr;
};

class TQBNestedListSubqueryDataNode : public TQBNestedListDialectDataNode {
public:
    void FetchProperties() override;
    QString Alias() const { return FAlias; }
    void *SubqueryComponentHandle() const { return FSubqueryComponentHandle; }
    QString SubqueryString() const { return FSubqueryString; }

private:
    QString FAlias;
    void *FSubqueryComponentHandle = nullptr;
    QString FSubqueryString;
};

// The column names of a USING condition, separated by commas; empty for a
// condition that is no USING list.
QString ObtainUsingColumnsText(void *Condition);

class TQBNestedListObjectRow : public TQBNestedListConditionRowBase {
public:
    explicit TQBNestedListObjectRow(QWidget *AOwner);
    void SetOnObjectValueClick(std::function<void(QObject *)> AEvent) { FObjectValueLabel->OnClick = std::move(AEvent); }
    void SetOnAliasValueClick(std::function<void(QObject *)> AEvent) { FAliasValueLabel->OnClick = std::move(AEvent); }
    TQBRowLabel *ObjectValueLabel() const { return FObjectValueLabel; }
    TQBRowLabel *AliasValueLabel() const { return FAliasValueLabel; }
    void UpdateTexts() override;
    void UpdateLayout() override;

private:
    TQBRowLabel *FObjectValueLabel;
    TQBRowLabel *FAliasValueLabel;
};

class TQBNestedListJoinRow : public TQBNestedListConditionRowBase {
public:
    explicit TQBNestedListJoinRow(QWidget *AOwner);
    void SetOnJoinValueClick(std::function<void(QObject *)> AEvent) { FJoinValueLabel->OnClick = std::move(AEvent); }
    void SetOnJoinConditionValueClick(std::function<void(QObject *)> AEvent)
    {
        FJoinConditionValueLabel->OnClick = std::move(AEvent);
    }
    TQBRowLabel *JoinValueLabel() const { return FJoinValueLabel; }
    TQBRowLabel *JoinConditionValueLabel() const { return FJoinConditionValueLabel; }
    void UpdateTexts() override;
    void UpdateLayout() override;

private:
    TQBRowLabel *FJoinValueLabel;
    TQBRowLabel *FJoinConditionValueLabel;
};

class TQBNestedListSubqueryRow : public TQBNestedListConditionRowBase {
public:
    explicit TQBNestedListSubqueryRow(QWidget *AOwner);
    void SetOnSubqueryValueClick(std::function<void(QObject *)> AEvent)
    {
        FSubqueryValueLabel->OnClick = std::move(AEvent);
    }
    void SetOnAliasValueClick(std::function<void(QObject *)> AEvent) { FAliasValueLabel->OnClick = std::move(AEvent); }
    TQBRowLabel *SubqueryValueLabel() const { return FSubqueryValueLabel; }
    TQBRowLabel *AliasValueLabel() const { return FAliasValueLabel; }
    void UpdateTexts() override;
    void UpdateLayout() override;

private:
    TQBRowLabel *FSubqueryLabel;
    TQBRowLabel *FSubqueryValueLabel;
    TQBRowLabel *FAliasValueLabel;
};
