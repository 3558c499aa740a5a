/*
 * Turns the engine's object, join and subquery sources into the labels of their rows. Data moves
 * in two steps: FetchProperties copies a component's record into the data node, and UpdateTexts
 * then fills the labels from that node, so a node has to be fetched before its row's texts are
 * refreshed. The dialect and schema of a join or subquery node must be set before the fetch,
 * because its SQL text is rendered there and kept. An empty value shows a placeholder in its own
 * colour, and invalid marks are laid over the finished text last.
 */
#include "QBNestedListSourceRows.h"

#include "Localization.h"
#include "QBRowLook.h"
#include "libwyseDLL.h"
#include "libwyseRoutines.h"

#include <QStringList>

namespace {

using namespace qbrows;

// A null pointer becomes an empty string, so the rows need only isEmpty() to choose between a
// value and its placeholder.
QString fromEngine(const char *text) { return QString::fromUtf8(text ? text : ""); }

} // namespace

// ---- Data nodes -----------------------------------------------------------------------------------------------

QString TQBNestedListDialectDataNode::FormatComponent(void *Component) const
{
    if (!Component)
        return {};
    // The formatter lives for this one call and is freed after its text has been taken over. Any
    // return added between the two calls would have to free it as well. A condition chain of three
    // links makes and frees three formatters.
    void *formatter = wyse::qb_createFormatter(FDBType, FDBVersion);
    // The UTF-8 bytes are a temporary that ends with this statement, so the pointer must not be
    // stored for later use.
    wyse::qb_setFormatterCurrentSchema(formatter, FCurrentSchema.toUtf8().constData());
    const QString text = TakeEngineString(wyse::qb_formatComponent(formatter, Component));
    wyse::qb_freeFormatter(formatter);
    return text;
}

void TQBNestedListObjectDataNode::FetchProperties()
{
    TQBNestedListDataNode::FetchProperties();
    // The kind is checked before the record is read, because the info call fits one kind of
    // component. On this early return the names of the last fetch stay as they were.
    if (!FComponentHandle || wyse::qb_getComponentType(FComponentHandle) != QBKindObjectSource)
        return;
    TQBSQLObjectSourceComponent record{};
    wyse::qb_getObjectSourceInfo(FComponentHandle, &record);
    FObjectName = fromEngine(record.objectName);
    FObjectAlias = fromEngine(record.alias);
    // The assignment below is conditional, so without this clearing a schema from an earlier fetch
    // would survive. One qualifier gives the schema; none or two leave it empty.
    FSchemaName.clear();
    // Only a lone qualifier is a schema; with a catalogue as well the bare
    // name is shown.
    if (wyse::qb_getStringVectorCount(record.qualifiers) == 1)
        FSchemaName = fromEngine(wyse::qb_getStringVectorItem(record.qualifiers, 0));
}

// Null differs from any map still held, so the setter frees it here.
TQBNestedListJoinDataNode::~TQBNestedListJoinDataNode() { SetJoinConditionInvalidReasonMap(nullptr); }

void TQBNestedListJoinDataNode::SetJoinConditionInvalidReasonMap(void *AValue)
{
    // Setting the map that is already held must not free it, or the node would keep a handle to
    // freed memory.
    if (FJoinConditionInvalidReasonMap && FJoinConditionInvalidReasonMap != AValue)
        wyse::qb_freeInvalidReasonMap(FJoinConditionInvalidReasonMap);
    FJoinConditionInvalidReasonMap = AValue;
}

void TQBNestedListJoinDataNode::FetchProperties()
{
    TQBNestedListDataNode::FetchProperties();
    // A handle that is missing or of another kind leaves the join's earlier values in place.
    if (!FComponentHandle || wyse::qb_getComponentType(FComponentHandle) != QBKindJoin)
        return;
    TQBSQLJoinSourceNodeComponent record{};
    wyse::qb_getJoinInfo(FComponentHandle, &record);
    FJoinType = record.joinType;
    FCustomJoinString = fromEngine(record.joinTypeStr);
    FIsUsingMode = record.isUsingMode != 0;
    FJoinConditionComponentHandle = record.joinCondition;
    // Cleared before the early return, so that a join that has lost its condition goes back to the
    // placeholder in UpdateTexts.
    FJoinConditionDisplayText.clear();
    if (!FJoinConditionComponentHandle)
        return;
    // An ON condition is rendered as SQL. A USING condition becomes a list such as USING: id,
    // code; when no column name is found the text stays empty and the row shows its placeholder.
    if (!FIsUsingMode) {
        FJoinConditionDisplayText = FormatConditionChain(FJoinConditionComponentHandle);
    } else if (const QString columns = ObtainUsingColumnsText(FJoinConditionComponentHandle); !columns.isEmpty()) {
        FJoinConditionDisplayText = QStringLiteral("USING: ") + columns;
    }
}

QString TQBNestedListJoinDataNode::FormatConditionChain(void *First) const
{
    // The join's condition is a chain: the label shows every link of it,
    // joined as the statement joins them, not only the first.
    QString text;
    // The count bounds the walk: should the links ever lead back to an earlier node, the loop
    // still ends after 100000 of them.
    int links = 0;
    for (void *node = First; node && links < 100000; ++links) {
        TQBSQLAbstractConditionComponent info{};
        wyse::qb_getConditionNodeInfo(node, &info);
        // The relation stored in a node joins it to the one before, so the first node's relation
        // is skipped. Links a = 1 and b = 2, the second marked OR, give a = 1 OR b = 2; any
        // relation other than OR is written as AND.
        if (node != First)
            text += info.logicRelationToPrevNode == LogicRelationOR ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        text += FormatComponent(node);
        node = info.nextNode;
    }
    return text;
}

QString ObtainUsingColumnsText(void *Condition)
{
    // The column names are the elements of an expression component, so any other kind of condition
    // gives an empty text.
    if (!Condition || wyse::qb_getComponentType(Condition) != QBKindExpression)
        return {};
    TQBSQLExpressionComponent expression{};
    wyse::qb_getExpressionInfo(Condition, &expression);
    QStringList names;
    const qint32 count = wyse::qb_getComponentVectorCount(expression.elements);
    for (qint32 i = 0; i < count; ++i) {
        void *element = wyse::qb_getComponentVectorItem(expression.elements, i);
        const qint32 kind = wyse::qb_getComponentType(element);
        // Two kinds of element carry a name: a free expression gives its whole text, a field
        // column only its field name without any qualifier. Other kinds are skipped.
        if (kind == QBKindAnyExpressionColumn) {
            TQBSQLAnyExpressionColumnComponent column{};
            wyse::qb_getAnyExpressionColumnInfo(element, &column);
            names << fromEngine(column.expression);
        } else if (kind == QBKindFieldColumn) {
            // A statement read from text names its USING columns one by one.
            TQBSQLFieldColumnComponent column{};
            wyse::qb_getFieldColumnInfo(element, &column);
            names << fromEngine(column.fieldName);
        }
    }
    return names.join(QStringLiteral(", "));
}

void TQBNestedListSubqueryDataNode::FetchProperties()
{
    TQBNestedListDataNode::FetchProperties();
    if (!FComponentHandle || wyse::qb_getComponentType(FComponentHandle) != QBKindSubquerySource)
        return;
    TQBSQLSubquerySourceComponent record{};
    wyse::qb_getSubquerySourceInfo(FComponentHandle, &record);
    FAlias = fromEngine(record.alias);
    FSubqueryComponentHandle = record.statement;
    // Rendered once per fetch with the dialect set at that moment; a later change of dialect shows
    // only after another fetch. A missing statement gives an empty text.
    FSubqueryString = FormatComponent(record.statement);
}

// ---- Object row -----------------------------------------------------------------------------------------------

namespace {

// Hands the label back so that a constructor can create, name and store it in one statement.
TQBRowLabel *named(TQBRowLabel *label, const char *name)
{
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

TQBNestedListObjectRow::TQBNestedListObjectRow(QWidget *AOwner) : TQBNestedListConditionRowBase(AOwner, true)
{
    FObjectValueLabel = named(CreateRowLabel(true, true), "ObjectValueLabel");
    FAliasValueLabel = named(CreateRowLabel(true, true), "AliasValueLabel");
}

void TQBNestedListObjectRow::UpdateTexts()
{
    // The row holds its node by the base type. With no node, or one of another class, the cast
    // gives null and the labels keep what they show.
    auto *node = dynamic_cast<TQBNestedListObjectDataNode *>(QBDataNode());
    if (!node)
        return;
    FObjectValueLabel->show();
    if (!node->ObjectName().isEmpty()) {
        // Schema hr and object staff show as hr.staff, while the hint carries staff alone.
        FObjectValueLabel->setText(node->SchemaName().isEmpty() ? node->ObjectName()
                                                                : node->SchemaName() + QLatin1Char('.') +
                                                                      node->ObjectName());
        FObjectValueLabel->setToolTip(node->ObjectName());
        SetLabelFontColor(FObjectValueLabel, ValueColor);
    } else {
        FObjectValueLabel->setText(bracketed(Localization::rsIdentifier));
        SetLabelFontColor(FObjectValueLabel, PlaceholderColor);
    }
    // The label stays visible without an alias, so the placeholder can still take the click.
    FAliasValueLabel->show();
    if (!node->ObjectAlias().isEmpty()) {
        FAliasValueLabel->setText(QLatin1Char('(') + node->ObjectAlias() + QLatin1Char(')'));
        FAliasValueLabel->setToolTip(node->ObjectAlias());
        SetLabelFontColor(FAliasValueLabel, ValueColor);
    } else {
        FAliasValueLabel->setText(bracketed(Localization::rsAlias));
        SetLabelFontColor(FAliasValueLabel, PlaceholderColor);
    }
}

void TQBNestedListObjectRow::UpdateLayout()
{
    TQBNestedListRow::UpdateLayout();
    // The calls share x, so their order is the order of the labels in the row, with the tail at
    // the end.
    int x = ObtainContentLeft();
    PlaceLabel(FObjectValueLabel, x);
    PlaceLabel(FAliasValueLabel, x);
    PlaceTail(x);
}

// ---- Join row -------------------------------------------------------------------------------------------------

TQBNestedListJoinRow::TQBNestedListJoinRow(QWidget *AOwner) : TQBNestedListConditionRowBase(AOwner, false)
{
    FJoinValueLabel = named(CreateRowLabel(true, true), "JoinValueLabel");
    FJoinConditionValueLabel = named(CreateRowLabel(true, true), "JoinConditionValueLabel");
}

void TQBNestedListJoinRow::UpdateTexts()
{
    auto *node = dynamic_cast<TQBNestedListJoinDataNode *>(QBDataNode());
    if (!node)
        return;
    // The engine supplies the keyword of a known join type; for an undefined one the join's own
    // text is used. If that is empty too, the placeholder appears.
    const QString keyword = node->JoinType() != JoinTypeUNDEF
                                ? QString::fromUtf8(wyse::qb_getJoinTypeKeyword(node->JoinType()))
                                : node->CustomJoinString();
    FJoinValueLabel->show();
    if (!keyword.isEmpty()) {
        FJoinValueLabel->setText(keyword);
        FJoinValueLabel->setToolTip(keyword);
        SetLabelFontColor(FJoinValueLabel, KeywordColor);
    } else {
        FJoinValueLabel->setText(bracketed(Localization::rsQBJoin));
        FJoinValueLabel->setToolTip(QString());
        SetLabelFontColor(FJoinValueLabel, PlaceholderColor);
    }
    // This has to follow the normal text, because it replaces only the hint and the colour and
    // leaves the keyword readable. A reason of -1 means there is nothing to mark.
    if (node->InvalidReason() != -1 && node->ShowInvalidReason()) {
        FJoinValueLabel->setToolTip(ObtainInvalidReasonText(node->InvalidReason()));
        SetLabelFontColor(FJoinValueLabel, InvalidColor);
    }
    // A comma or cross join takes no condition, so its label is hidden. The text below is still
    // set, whatever the visibility.
    const bool conditionless = node->JoinType() == JoinTypeCOMMA_SEPERATED || node->JoinType() == JoinTypeCROSS_JOIN;
    FJoinConditionValueLabel->setVisible(!conditionless);
    if (!node->JoinConditionDisplayText().isEmpty()) {
        FJoinConditionValueLabel->setText(QLatin1Char('[') + node->JoinConditionDisplayText() + QLatin1Char(']'));
        FJoinConditionValueLabel->setToolTip(node->JoinConditionDisplayText());
        SetLabelFontColor(FJoinConditionValueLabel, ValueColor);
    } else {
        FJoinConditionValueLabel->setText(QLatin1Char('<') + Localization::rsQBAddCondition + QStringLiteral("...>"));
        FJoinConditionValueLabel->setToolTip(QString());
        SetLabelFontColor(FJoinConditionValueLabel, PlaceholderColor);
    }
    void *map = node->JoinConditionInvalidReasonMap();
    // The condition is marked when the map holds at least one entry and the node allows marks; the
    // hint then gives the summary instead of the condition text.
    if (map && wyse::qb_getInvalidReasonMapCount(map) > 0 && node->ShowInvalidReason()) {
        FJoinConditionValueLabel->setToolTip(ObtainInvalidReasonSummary(map));
        SetLabelFontColor(FJoinConditionValueLabel, InvalidColor);
    }
}

void TQBNestedListJoinRow::UpdateLayout()
{
    TQBNestedListRow::UpdateLayout();
    int x = ObtainContentLeft();
    PlaceLabel(FJoinValueLabel, x);
    PlaceLabel(FJoinConditionValueLabel, x);
    PlaceTail(x);
}

// ---- Subquery row ---------------------------------------------------------------------------------------------

TQBNestedListSubqueryRow::TQBNestedListSubqueryRow(QWidget *AOwner) : TQBNestedListConditionRowBase(AOwner, true)
{
    FSubqueryLabel = named(CreateRowLabel(false, false), "SubqueryLabel");
    FSubqueryValueLabel = named(CreateRowLabel(true, true), "SubqueryValueLabel");
    FAliasValueLabel = named(CreateRowLabel(true, true), "AliasValueLabel");
}

void TQBNestedListSubqueryRow::UpdateTexts()
{
    auto *node = dynamic_cast<TQBNestedListSubqueryDataNode *>(QBDataNode());
    if (!node)
        return;
    FSubqueryLabel->show();
    FSubqueryLabel->setText(Localization::rsSubquery + QLatin1Char(':'));
    SetLabelFontColor(FSubqueryLabel, ValueColor);
    FSubqueryValueLabel->show();
    if (!node->SubqueryString().isEmpty()) {
        // One line in the row; the whole text in the hint.
        FSubqueryValueLabel->setText(node->SubqueryString().simplified());
        FSubqueryValueLabel->setToolTip(node->SubqueryString());
        SetLabelFontColor(FSubqueryValueLabel, ValueColor);
    } else {
        FSubqueryValueLabel->setText(bracketed(Localization::rsSubquery));
        SetLabelFontColor(FSubqueryValueLabel, PlaceholderColor);
    }
    FAliasValueLabel->show();
    if (!node->Alias().isEmpty()) {
        FAliasValueLabel->setText(QLatin1Char('(') + node->Alias() + QLatin1Char(')'));
        FAliasValueLabel->setToolTip(node->Alias());
        SetLabelFontColor(FAliasValueLabel, ValueColor);
    } else {
        FAliasValueLabel->setText(bracketed(Localization::rsAlias));
        FAliasValueLabel->setToolTip(QString());
        SetLabelFontColor(FAliasValueLabel, PlaceholderColor);
    }
    // A subquery's invalid reason is shown on its alias label. It comes after both alias branches,
    // so it overrides the hint and colour of a real alias and of the placeholder alike.
    if (node->InvalidReason() != -1 && node->ShowInvalidReason()) {
        FAliasValueLabel->setToolTip(ObtainInvalidReasonText(node->InvalidReason()));
        SetLabelFontColor(FAliasValueLabel, InvalidColor);
    }
}

void TQBNestedListSubqueryRow::UpdateLayout()
{
    TQBNestedListRow::UpdateLayout();
    int x = ObtainContentLeft();
    PlaceLabel(FSubqueryLabel, x);
    PlaceLabel(FSubqueryValueLabel, x);
    PlaceLabel(FAliasValueLabel, x);
    PlaceTail(x);
}
