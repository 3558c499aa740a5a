/*
 * Copies conditions and brackets out of the engine into data nodes, then turns those nodes into
 * labels, add images and a hover delete panel. FetchProperties has to run on a node before a row's
 * UpdateTexts can show current values, as the rows here read node fields and make no engine calls
 * of their own. UpdateTexts decides wording, colour and visibility, UpdateButtons decides the
 * images, and UpdateLayout then hands a running x from label to label and on to PlaceTail.
 * Entering a row shows its delete panel and lays the row out again; leaving may hide it.
 */
#include "QBNestedListConditionRow.h"

#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "QBRowLook.h"
#include "libwyseDLL.h"
#include "libwyseRoutines.h"

#include <QCursor>
#include <QStringList>

namespace {

using namespace qbrows;

// A null component gives an empty string, which the rows' UpdateTexts treats as "no value yet" and
// replaces with a bracketed placeholder.
QString formatted(void *formatter, void *component)
{
    return component ? TakeEngineString(wyse::qb_formatComponent(formatter, component)) : QString();
}

// The relation stored on the condition after this one, when there is one.
void readFollowingRelation(void *next, bool &has, qint32 &relation)
{
    // The engine keeps AND/OR on the later of two nodes, while a row shows it at its own end. In
    // "A AND B OR C", row A reads AND from B, row B reads OR from C, and row C gets has = false
    // and relation = -1.
    has = next != nullptr;
    relation = -1;
    if (!next)
        return;
    TQBSQLAbstractConditionComponent node{};
    wyse::qb_getConditionNodeInfo(next, &node);
    relation = node.logicRelationToPrevNode;
}

} // namespace

// ---- Data nodes -----------------------------------------------------------------------------------------------

void TQBNestedListConditionDataNode::FetchProperties()
{
    TQBNestedListDataNode::FetchProperties();
    if (!FComponentHandle)
        return;
    // The formatter is released by hand at the end of the method. There is no return between the
    // two points, and one added there would leak it.
    void *formatter = wyse::qb_createFormatter(FDBType, FDBVersion);
    // Kept in a local so that the pointer given to the formatter stays valid for as long as the
    // formatter is used.
    const QByteArray schema = FCurrentSchema.toUtf8();
    wyse::qb_setFormatterCurrentSchema(formatter, schema.constData());
    const qint32 kind = wyse::qb_getComponentType(FComponentHandle);
    void *next = nullptr;
    // An expression is one value without an operator, so it fills the left side, using the
    // condition itself as the left handle, and resets the right side and the operator. A node that
    // held a comparison before therefore keeps nothing of it.
    if (kind == QBKindExpression) {
        // The condition's own text is its elements' (its NOT has a label of
        // its own); the chain is only read, so that a preview being written
        // meanwhile sees it whole.
        TQBSQLExpressionComponent expression{};
        wyse::qb_getExpressionInfo(FComponentHandle, &expression);
        next = expression.nextNode;
        QStringList parts;
        const qint32 count = wyse::qb_getComponentVectorCount(expression.elements);
        for (qint32 i = 0; i < count; ++i)
            parts << formatted(formatter, wyse::qb_getComponentVectorItem(expression.elements, i));
        // Two elements "a" and "b" become "a, b"; an expression without elements gives an empty
        // string and so the placeholder.
        FLeftValueString = parts.join(QStringLiteral(", "));
        FLeftValueComponentHandle = FComponentHandle;
        FRightValueComponentHandle = nullptr;
        FRightValueString.clear();
        FIsNegated = expression.isNegated != 0;
        FCompareOperator = -1;
    } else if (kind == QBKindCompareCondition) {
        TQBSQLCompareConditionComponent condition{};
        wyse::qb_getCompareConditionInfo(FComponentHandle, &condition);
        next = condition.nextNode;
        FLeftValueComponentHandle = condition.leftValue;
        FLeftValueString = formatted(formatter, condition.leftValue);
        const qint32 op = condition.compareOp;
        // BETWEEN and NOT BETWEEN give 2, IN and NOT IN give 1, and the other operators give 0.
        const qint32 mode = op == CompareOpBetween || op == CompareOpNotBetween ? 2
                            : op == CompareOpInList || op == CompareOpNotInList ? 1
                                                                                 : 0;
        // Set after the left value has been formatted and before the right one, so the mode
        // affects the right value alone. Moving it up would change how the left value is formatted
        // too.
        wyse::qb_setFormatterValueListMode(formatter, mode);
        FRightValueComponentHandle = condition.rightValue;
        FRightValueString = formatted(formatter, condition.rightValue);
        FIsNegated = condition.isNegated != 0;
        FCompareOperator = op;
    }
    // For other component kinds next is still null without having been read, so the relation
    // fields are left as they were instead of being reset.
    if (kind == QBKindExpression || kind == QBKindCompareCondition)
        readFollowingRelation(next, FHasLogicalOperator, FLogicalOperator);
    wyse::qb_freeFormatter(formatter);
}

// The type is checked before the bracket getter is called, because the struct it fills only fits a
// bracket component. Without a bracket FIsNegated keeps its earlier value.
void TQBNestedListOpenBracketDataNode::FetchProperties()
{
    TQBNestedListDataNode::FetchProperties();
    if (!FComponentHandle || wyse::qb_getComponentType(FComponentHandle) != QBKindConditionBracket)
        return;
    TQBSQLConditionBracketComponent bracket{};
    wyse::qb_getConditionBracketInfo(FComponentHandle, &bracket);
    FIsNegated = bracket.isNegated != 0;
}

// Reads the bracket through the partner handle, not through FComponentHandle. What follows the ")"
// is the bracket's own next node: in "(A OR B) AND C" this finds C and takes its AND, while the OR
// inside the group belongs to the row of A.
void TQBNestedListCloseBracketDataNode::FetchProperties()
{
    TQBNestedListDataNode::FetchProperties();
    if (!FPartnerComponentHandle || wyse::qb_getComponentType(FPartnerComponentHandle) != QBKindConditionBracket)
        return;
    TQBSQLConditionBracketComponent bracket{};
    wyse::qb_getConditionBracketInfo(FPartnerComponentHandle, &bracket);
    readFollowingRelation(bracket.nextNode, FHasLogicalOperator, FLogicalOperator);
}

// ---- Shared row parts -----------------------------------------------------------------------------------------

TQBNestedListConditionRowBase::TQBNestedListConditionRowBase(QWidget *AOwner, bool WithImages)
    : TQBNestedListRow(AOwner)
{
    // Without images both pointers stay null, so code in this class that uses them has to test
    // them first. The delete panel is made in either case.
    if (WithImages) {
        FAddImage = CreateRowImage();
        FAddImage->setObjectName(QStringLiteral("AddImage"));
        FAddBracketImage = CreateRowImage();
        FAddBracketImage->setObjectName(QStringLiteral("AddBracketImage"));
    }
    FDeletePanel = new TQBNestedListRowDeletePanel(this);
}

// Undoes the binding made when ShowRowPicture loads a picture with this row as its owner. This
// body runs before the QWidget destructor deletes child widgets, so the images can still be passed
// on here.
TQBNestedListConditionRowBase::~TQBNestedListConditionRowBase()
{
    for (QWidget *image : {static_cast<QWidget *>(FAddImage), static_cast<QWidget *>(FAddBracketImage)})
        if (image)
            TImageLoadFunctions::UnbindImageFromControl(this, image);
}

void TQBNestedListConditionRowBase::SetOnAddButtonClick(std::function<void(QObject *)> AEvent)
{
    // On a row built without images the handler is simply dropped, so a list can bind its rows
    // without asking which kind they are.
    if (FAddImage)
        FAddImage->OnClick = std::move(AEvent);
}

void TQBNestedListConditionRowBase::SetOnAddBracketButtonClick(std::function<void(QObject *)> AEvent)
{
    if (FAddBracketImage)
        FAddBracketImage->OnClick = std::move(AEvent);
}

void TQBNestedListConditionRowBase::UpdateButtons()
{
    // One decision serves both images, and a row without a data node shows neither.
    const bool show = QBDataNode() && QBDataNode()->ShowAddButtons();
    // The picture names are keys and must stay spelled exactly as they are; ShowRowPicture
    // compares against the second one to choose its fallback text.
    for (auto [image, name] : {std::pair{FAddImage, "BTN_FILTER_ADD"}, std::pair{FAddBracketImage, "BTN_FILTER_ADD_BACKET"}}) {
        if (!image)
            continue;
        image->setVisible(show);
        if (show)
            ShowRowPicture(this, image, name);
    }
}

void TQBNestedListConditionRowBase::PlaceTail(int X)
{
    X += Scale(7);
    PlaceImage(FAddImage, X);
    PlaceImage(FAddBracketImage, X);
    // isHidden() looks at the panel's own state, so a panel that was told to show is placed even
    // while the row itself is not on screen.
    if (!FDeletePanel->isHidden()) {
        // The panel is placed from the right edge, independent of X. If Scale(n) is n, a row of
        // 400 by 24 with a panel 20 wide puts it at x 380, y 1, with height 22, leaving one unit
        // free above and below.
        FDeletePanel->resize(0, height() - Scale(2));
        FDeletePanel->move(width() - FDeletePanel->width(), Scale(1));
    }
}

// The panel must be shown before UpdateLayout, because PlaceTail skips a hidden panel and would
// leave it at its old place. Raising it keeps it above labels that reach the right edge.
void TQBNestedListConditionRowBase::enterEvent(QEnterEvent *event)
{
    TQBNestedListRow::enterEvent(event);
    FDeletePanel->RefreshPanel();
    FDeletePanel->show();
    FDeletePanel->raise();
    UpdateLayout();
}

void TQBNestedListConditionRowBase::leaveEvent(QEvent *event)
{
    TQBNestedListRow::leaveEvent(event);
    // A leave event can arrive while the pointer is still inside the row, for instance when a
    // popup opens, so the real cursor position is checked.
    const bool over = rect().contains(mapFromGlobal(QCursor::pos()));
    const bool focused = NestedList() && NestedList()->hasFocus();
    // With the pointer still inside, the panel stays if the list has focus or the row does not ask
    // for focus. Open-bracket rows override LeaveNeedsFocus to false, so for them the position
    // alone decides.
    if (!over || (LeaveNeedsFocus() && !focused))
        FDeletePanel->hide();
}

// ---- Condition row --------------------------------------------------------------------------------------------

TQBNestedListConditionRow::TQBNestedListConditionRow(QWidget *AOwner) : TQBNestedListConditionRowBase(AOwner, true)
{
    auto link = [this](const char *name) {
        TQBRowLabel *label = CreateRowLabel(true, true);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    // The click setters in the header use these pointers without a test, so all five labels have
    // to exist when the constructor ends.
    FNegatorLabel = link("NegatorLabel");
    FLeftValueLabel = link("LeftValueLabel");
    FCompareOperatorLabel = link("CompareOperatorLabel");
    FRightValueLabel = link("RightValueLabel");
    FLogicalOperatorLabel = link("LogicalOperatorLabel");
}

void TQBNestedListConditionRow::UpdateTexts()
{
    // A missing node or one of another type leaves the row's texts as they were.
    auto *node = dynamic_cast<TQBNestedListConditionDataNode *>(QBDataNode());
    if (!node)
        return;
    FNegatorLabel->setVisible(node->IsNegated());
    FNegatorLabel->setText(Localization::rsFilterNot);
    SetLabelFontColor(FNegatorLabel, KeywordColor);

    // Sets text, tooltip and colour together so that a reused row keeps nothing from its previous
    // value. The invalid case comes last because it overrides the tooltip and colour but not the
    // text: a value "o.id" with a reason other than -1 still reads "o.id", in InvalidColor, with
    // the reason as its tooltip.
    auto showValue = [&](TQBRowLabel *label, const QString &text, qint32 reason) {
        label->show();
        if (!text.isEmpty()) {
            label->setText(text);
            label->setToolTip(text);
            SetLabelFontColor(label, ValueColor);
        } else {
            label->setText(bracketed(Localization::rsChartTypeValue));
            label->setToolTip({});
            SetLabelFontColor(label, PlaceholderColor);
        }
        if (reason != -1 && node->ShowInvalidReason()) {
            label->setToolTip(ObtainInvalidReasonText(reason));
            SetLabelFontColor(label, InvalidColor);
        }
    };
    showValue(FLeftValueLabel, node->LeftValueString(), node->LeftValueInvalidReason());

    const qint32 op = node->CompareOperator();
    FCompareOperatorLabel->show();
    const QString opText = ObtainCompareOpText(op);
    // A custom operator is tested before the empty text, so it shows its own name, yet in the
    // placeholder colour and without a right value.
    if (op == CompareOpCustom) {
        FCompareOperatorLabel->setText(opText);
        SetLabelFontColor(FCompareOperatorLabel, PlaceholderColor);
    } else if (opText.isEmpty()) {
        FCompareOperatorLabel->setText(bracketed(Localization::rsJoinOperator));
        SetLabelFontColor(FCompareOperatorLabel, PlaceholderColor);
    } else {
        FCompareOperatorLabel->setText(opText);
        SetLabelFontColor(FCompareOperatorLabel, KeywordColor);
    }

    // The range test relies on the enumerators from CompareOpIsNull to CompareOpIsNotEmpty being
    // adjacent. An operator inserted between them would lose its right value label as well.
    if (op == CompareOpCustom || (op >= CompareOpIsNull && op <= CompareOpIsNotEmpty))
        FRightValueLabel->hide();
    else
        showValue(FRightValueLabel, node->RightValueString(), node->RightValueInvalidReason());

    FLogicalOperatorLabel->setVisible(node->HasLogicalOperator());
    // The text is set even when the label is hidden; a relation without a name, such as the -1 of
    // a last condition, falls back to the placeholder.
    const QString relation = ObtainLogicRelationText(node->LogicalOperator());
    FLogicalOperatorLabel->setText(relation.isEmpty() ? bracketed(Localization::rsJoinOperator) : relation);
    SetLabelFontColor(FLogicalOperatorLabel, relation.isEmpty() ? PlaceholderColor : KeywordColor);
}

void TQBNestedListConditionRow::UpdateLayout()
{
    TQBNestedListRow::UpdateLayout();
    int x = ObtainContentLeft();
    // The order of this list is the reading order on screen, since x is carried on from one label
    // to the next.
    for (QWidget *label : {FNegatorLabel, FLeftValueLabel, FCompareOperatorLabel, FRightValueLabel, FLogicalOperatorLabel})
        PlaceLabel(label, x);
    PlaceTail(x);
}

// The base method sets the visibility of the AND/OR label from the node, so hiding it has to come
// after that call.
void TQBNestedListFieldConditionRow::UpdateTexts()
{
    TQBNestedListConditionRow::UpdateTexts();
    FLogicalOperatorLabel->hide();
}

// Does not call the base method, so the images stay hidden even when the data node's
// ShowAddButtons() is true.
void TQBNestedListFieldConditionRow::UpdateButtons()
{
    for (QWidget *image : {static_cast<QWidget *>(FAddImage), static_cast<QWidget *>(FAddBracketImage)})
        if (image)
            image->hide();
}

// ---- Bracket rows ---------------------------------------------------------------------------------------------

TQBNestedListOpenBracketRow::TQBNestedListOpenBracketRow(QWidget *AOwner)
    : TQBNestedListConditionRowBase(AOwner, false)
{
    // The base is built without add images here, and the header overrides UpdateButtons with an
    // empty body to match.
    FNegatorLabel = CreateRowLabel(true, true);
    FNegatorLabel->setObjectName(QStringLiteral("NegatorLabel"));
    FOpenBracketLabel = CreateRowLabel(false, false);
    FOpenBracketLabel->setObjectName(QStringLiteral("OpenBracketLabel"));
}

// NOT needs both the row's ShowNegatorLabel, which starts out false, and a negated node. The "("
// is shown even without a node.
void TQBNestedListOpenBracketRow::UpdateTexts()
{
    auto *node = dynamic_cast<TQBNestedListOpenBracketDataNode *>(QBDataNode());
    FNegatorLabel->setVisible(ShowNegatorLabel && node && node->IsNegated());
    FNegatorLabel->setText(Localization::rsFilterNot);
    SetLabelFontColor(FNegatorLabel, KeywordColor);
    FOpenBracketLabel->show();
    FOpenBracketLabel->setText(QStringLiteral("("));
    SetLabelFontColor(FOpenBracketLabel, ValueColor);
}

void TQBNestedListOpenBracketRow::UpdateLayout()
{
    TQBNestedListRow::UpdateLayout();
    int x = ObtainContentLeft();
    PlaceLabel(FNegatorLabel, x);
    PlaceLabel(FOpenBracketLabel, x);
    PlaceTail(x);
}

TQBNestedListCloseBracketRow::TQBNestedListCloseBracketRow(QWidget *AOwner)
    : TQBNestedListConditionRowBase(AOwner, true)
{
    FCloseBracketLabel = CreateRowLabel(false, false);
    FCloseBracketLabel->setObjectName(QStringLiteral("CloseBracketLabel"));
    // Built like the clickable labels of the condition row; the header's SetOnLogicalOperatorClick
    // relies on it existing.
    FLogicalOperatorLabel = CreateRowLabel(true, true);
    FLogicalOperatorLabel->setObjectName(QStringLiteral("LogicalOperatorLabel"));
}

void TQBNestedListCloseBracketRow::UpdateTexts()
{
    auto *node = dynamic_cast<TQBNestedListCloseBracketDataNode *>(QBDataNode());
    FCloseBracketLabel->show();
    FCloseBracketLabel->setText(QStringLiteral(")"));
    SetLabelFontColor(FCloseBracketLabel, ValueColor);
    // The row's flag, a node of the right type and a following condition are all needed. A ")"
    // that ends its chain therefore shows no AND/OR, whatever the flag says.
    FLogicalOperatorLabel->setVisible(ShowLogicalOperatorLabel && node && node->HasLogicalOperator());
    const QString relation = node ? ObtainLogicRelationText(node->LogicalOperator()) : QString();
    FLogicalOperatorLabel->setText(relation.isEmpty() ? bracketed(Localization::rsJoinOperator) : relation);
    SetLabelFontColor(FLogicalOperatorLabel, relation.isEmpty() ? PlaceholderColor : KeywordColor);
}

// The add images come after the AND/OR label, as PlaceTail starts from the x left by the labels.
void TQBNestedListCloseBracketRow::UpdateLayout()
{
    TQBNestedListRow::UpdateLayout();
    int x = ObtainContentLeft();
    PlaceLabel(FCloseBracketLabel, x);
    PlaceLabel(FLogicalOperatorLabel, x);
    PlaceTail(x);
}
