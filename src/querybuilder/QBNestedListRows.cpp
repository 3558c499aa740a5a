/*
 * Builds the rows for columns, free expressions and placeholders, and the data nodes the column
 * and expression rows read from. A node's FetchProperties copies names, alias and sort order from
 * the engine; the row's UpdateTexts then composes label text from those copies, and UpdateLayout
 * places the labels from left to right. Alias, order, the add image and the hover delete panel are
 * handled once in TQBNestedListColumnRow, which the field and expression rows extend with their
 * own value label. ShowRowPicture is shared with the condition rows and loads a button's picture
 * once per name.
 */
#include "QBNestedListRows.h"

#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "QBRowLook.h"
#include "libwyseDLL.h"
#include "libwyseRoutines.h"

namespace {

// The names agree with the values when red is the lowest byte: 0x3643F4 is then F4 red, 43 green
// and 36 blue. Read as the usual RRGGBB it would be a blue, so new colours need the same byte
// order.
constexpr quint32 TextColor = 0x424242;
constexpr quint32 GreyColor = 0xA4A0A0;
constexpr quint32 RedColor = 0x3643F4;
constexpr quint32 BlueColor = 0xF77A09;

using qbrows::bracketed;

} // namespace

void ShowRowPicture(QWidget *row, QWidget *image, const char *name)
{
    // The name of the current picture is kept in a dynamic property on the widget. UpdateButtons
    // can thus call this on every refresh, and the load runs again only when the name changes.
    if (image->property("Picture").toString() == QLatin1String(name))
        return;
    // Recorded before loading, so a picture that fails to load is not tried again on each refresh;
    // the fallback text set below then stays.
    image->setProperty("Picture", QString::fromLatin1(name));
    TImageLoadFunctions::LoadImageFromResourceName(row, image, QString::fromLatin1(name), false, true);
    // Without the picture the button still reads as one.
    if (auto *label = qobject_cast<QLabel *>(image); label && label->pixmap().isNull())
        label->setText(QLatin1String(name) == QLatin1String("BTN_FILTER_ADD_BACKET") ? QStringLiteral("(+)")
                                                                                   : QStringLiteral("+"));
}

// Falls back to OrderDirectionDEFAULT whenever no order can be read, which UpdateAliasAndOrder
// shows as the order placeholder. Callers need no check of their own for a null component or an
// unusable library.
quint8 ObtainColumnOrder(void *Component)
{
    if (!Component || !LibwyseUsable())
        return OrderDirectionDEFAULT;
    TQBSQLAbstractColumnComponent column{};
    wyse::qb_getColumnInfo(Component, &column);
    // Extra data comes in kinds, and only kind 0 is read as order information here. The test must
    // stay ahead of qb_getOrderExtraInfo, which is given the handle without a further check.
    if (!column.extraDataHandle || wyse::qb_getColumnExtraDataKind(column.extraDataHandle) != 0)
        return OrderDirectionDEFAULT;
    TQBSQLOrderExtraInfo order{};
    wyse::qb_getOrderExtraInfo(column.extraDataHandle, &order);
    return order.order;
}

// ---- Data nodes -----------------------------------------------------------------------------------------------

void TQBNestedListFieldDataNode::FetchProperties()
{
    TQBNestedListDataNode::FetchProperties();
    // The field getters below expect a field column. For another kind, or without a component, the
    // method ends here and the fields keep their earlier values.
    if (!FComponentHandle || wyse::qb_getComponentType(FComponentHandle) != QBKindFieldColumn)
        return;
    const TQBFieldInfo info = ObtainFieldInfo(FComponentHandle);
    FFieldName = info.FieldName;
    FFieldAlias = info.FieldAlias;
    FObjectName = info.ObjectName;
    FObjectAlias = info.ObjectAlias;
    FSchemaName = info.SchemaName;
    TQBSQLFieldColumnComponent column{};
    wyse::qb_getFieldColumnInfo(FComponentHandle, &column);
    FIsWildcard = column.isWildcard != 0;
    // A null aggregate name becomes an empty string, which the row takes to mean that no function
    // wraps the field.
    FAggregateFunc = QString::fromUtf8(column.aggregateFunc ? column.aggregateFunc : "");
    // The row asks the engine for the type of this handle when the object has no alias, so it has
    // to be still valid when UpdateTexts runs.
    FParentRefComponentHandle = column.parentRef;
    FOrder = ObtainColumnOrder(FComponentHandle);
}

// Serves two component kinds with different structs: an expression used as a column, and one used
// as a source. The kind picks the getter, and for any other kind the alias, expression and order
// are left alone.
void TQBNestedListAnyExpressionDataNode::FetchProperties()
{
    TQBNestedListDataNode::FetchProperties();
    if (!FComponentHandle)
        return;
    const qint32 kind = wyse::qb_getComponentType(FComponentHandle);
    if (kind == QBKindAnyExpressionColumn) {
        TQBSQLAnyExpressionColumnComponent column{};
        wyse::qb_getAnyExpressionColumnInfo(FComponentHandle, &column);
        FAlias = QString::fromUtf8(column.definedAlias ? column.definedAlias : "");
        FExpression = QString::fromUtf8(column.expression ? column.expression : "");
        FOrder = ObtainColumnOrder(FComponentHandle);
    } else if (kind == QBKindAnyExpressionSource) {
        TQBSQLAnyExpressionSourceComponent source{};
        wyse::qb_getAnyExpressionSourceInfo(FComponentHandle, &source);
        FAlias = QString::fromUtf8(source.alias ? source.alias : "");
        FExpression = QString::fromUtf8(source.expression ? source.expression : "");
        // A source has no sort order to read, so the default is written explicitly and replaces
        // whatever the node held before.
        FOrder = OrderDirectionDEFAULT;
    }
}

// ---- Placeholder row ------------------------------------------------------------------------------------------

TQBNestedListDummyRow::TQBNestedListDummyRow(QWidget *AOwner) : TQBNestedListRow(AOwner)
{
    // Switches dragging off for the placeholder row through a flag the base row class holds.
    FAllowDrag = false;
    FAddImage = CreateRowImage();
    FAddImage->setObjectName(QStringLiteral("AddImage"));
    FAddBracketImage = CreateRowImage();
    FAddBracketImage->setObjectName(QStringLiteral("AddBracketImage"));
    FRemarkLabel = CreateRowLabel(false, false);
}

void TQBNestedListDummyRow::UpdateTexts()
{
    // A node of another type, or none, counts as an empty remark, and the label is hidden.
    auto *node = dynamic_cast<TQBNestedListDummyDataNode *>(QBDataNode());
    const QString remark = node ? node->Remark() : QString();
    FRemarkLabel->setVisible(!remark.isEmpty());
    FRemarkLabel->setText(remark);
    SetLabelFontColor(FRemarkLabel, GreyColor);
}

void TQBNestedListDummyRow::UpdateButtons()
{
    // The node's permission and the row's own flag must both be set. The two images have separate
    // flags, so a list can offer adding a condition without offering a bracket, or the other way
    // round.
    const bool show = QBDataNode() && QBDataNode()->ShowAddButtons() && ShowAddButton;
    FAddImage->setVisible(show);
    if (show)
        ShowRowPicture(this, FAddImage, "BTN_FILTER_ADD");
    const bool showBracket = QBDataNode() && QBDataNode()->ShowAddButtons() && ShowAddBracketButton;
    FAddBracketImage->setVisible(showBracket);
    if (showBracket)
        ShowRowPicture(this, FAddBracketImage, "BTN_FILTER_ADD_BACKET");
}

void TQBNestedListDummyRow::UpdateLayout()
{
    TQBNestedListRow::UpdateLayout();
    // Starts one gap to the right of the content edge, and a second gap separates the images from
    // the remark.
    int x = ObtainContentLeft() + Scale(7);
    PlaceImage(FAddImage, x);
    PlaceImage(FAddBracketImage, x);
    x += Scale(7);
    PlaceLabel(FRemarkLabel, x);
}

// ---- Column rows ----------------------------------------------------------------------------------------------

TQBNestedListColumnRow::TQBNestedListColumnRow(QWidget *AOwner) : TQBNestedListRow(AOwner)
{
    // Made before the labels of the derived rows, because this base constructor runs first.
    // Position on screen does not depend on that order, as UpdateLayout sets it.
    FAliasValueLabel = CreateRowLabel(true, true);
    FAliasValueLabel->setObjectName(QStringLiteral("AliasValueLabel"));
    FOrderValueLabel = CreateRowLabel(true, true);
    FOrderValueLabel->setObjectName(QStringLiteral("OrderValueLabel"));
    FAddImage = CreateRowImage();
    FAddImage->setObjectName(QStringLiteral("AddImage"));
    FDeletePanel = new TQBNestedListRowDeletePanel(this);
}

// The alias label needs both the row's ShowAliasLabel and the caller's AliasVisible. An alias
// "total" is shown as "(total)" with the bare "total" as tooltip; an empty one gives a grey
// placeholder and clears the tooltip, so a reused row does not keep the old alias there.
void TQBNestedListColumnRow::UpdateAliasAndOrder(const QString &Alias, quint8 Order, bool AliasVisible)
{
    FAliasValueLabel->setVisible(ShowAliasLabel && AliasVisible);
    if (Alias.isEmpty()) {
        FAliasValueLabel->setText(bracketed(Localization::rsAlias));
        FAliasValueLabel->setToolTip({});
        SetLabelFontColor(FAliasValueLabel, GreyColor);
    } else {
        FAliasValueLabel->setText(QLatin1Char('(') + Alias + QLatin1Char(')'));
        FAliasValueLabel->setToolTip(Alias);
        SetLabelFontColor(FAliasValueLabel, TextColor);
    }
    // Visibility depends on the row's flag alone. A column without an order still shows the label,
    // as a grey placeholder instead of a direction in blue.
    FOrderValueLabel->setVisible(ShowOrderLabel);
    if (Order == OrderDirectionDEFAULT) {
        FOrderValueLabel->setText(bracketed(Localization::rsOrder));
        SetLabelFontColor(FOrderValueLabel, GreyColor);
    } else {
        FOrderValueLabel->setText(ObtainOrderDirectionText(Order));
        SetLabelFontColor(FOrderValueLabel, BlueColor);
    }
}

// X continues from the last label and positions the add image, while the delete panel is measured
// from the right edge and skipped when hidden.
void TQBNestedListColumnRow::PlaceTail(int X)
{
    X += Scale(7);
    PlaceImage(FAddImage, X);
    if (!FDeletePanel->isHidden()) {
        // The panel sizes its width to its picture; its right edge is the row's.
        FDeletePanel->resize(0, height() - Scale(2));
        FDeletePanel->move(width() - FDeletePanel->width(), Scale(1));
    }
}

// The panel is shown before the layout runs, since PlaceTail passes over a hidden one, and raised
// so that long labels do not cover it.
void TQBNestedListColumnRow::enterEvent(QEnterEvent *event)
{
    TQBNestedListRow::enterEvent(event);
    FDeletePanel->RefreshPanel();
    FDeletePanel->show();
    FDeletePanel->raise();
    UpdateLayout();
}

void TQBNestedListColumnRow::leaveEvent(QEvent *event)
{
    TQBNestedListRow::leaveEvent(event);
    // Hides the panel only when the cursor is really outside, as a leave event may also come while
    // it is still over the row. Unlike the condition rows, list focus plays no part.
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        FDeletePanel->hide();
}

// ---- Field row ------------------------------------------------------------------------------------------------

TQBNestedListFieldRow::TQBNestedListFieldRow(QWidget *AOwner) : TQBNestedListColumnRow(AOwner)
{
    // The base constructor has already made the alias and order labels, so this one is created
    // last; lower() then moves it beneath them in the stacking order.
    FFieldValueLabel = CreateRowLabel(true, true);
    FFieldValueLabel->setObjectName(QStringLiteral("FieldValueLabel"));
    // The field label comes first.
    FFieldValueLabel->lower();
}

void TQBNestedListFieldRow::UpdateTexts()
{
    auto *node = dynamic_cast<TQBNestedListFieldDataNode *>(QBDataNode());
    if (!node)
        return;
    QString prefix;
    // The qualifier is chosen by precedence. With a parent reference an object alias wins, so
    // alias "o" gives "o."; a subquery without an alias gets a marker in angle brackets that says
    // the alias is missing.
    if (node->ParentRefComponentHandle()) {
        if (!node->ObjectAlias().isEmpty())
            prefix = node->ObjectAlias() + QLatin1Char('.');
        else if (wyse::qb_getComponentType(node->ParentRefComponentHandle()) == QBKindSubquerySource)
            prefix = QLatin1Char('<') + Localization::rsMissingAlias + QStringLiteral(" - ") + Localization::rsSubquery +
                     QStringLiteral(">.");
    }
    // Reached without a parent reference, or with an unaliased parent that is not a subquery.
    // Schema "sales" and object "orders" give "sales.orders."; an empty part is left out together
    // with its dot.
    if (prefix.isEmpty()) {
        if (!node->SchemaName().isEmpty())
            prefix += node->SchemaName() + QLatin1Char('.');
        if (!node->ObjectName().isEmpty())
            prefix += node->ObjectName() + QLatin1Char('.');
    }
    QString text;
    // The wildcard is tested first, so it wins over a field name. When the alias label is switched
    // off, a defined alias replaces the qualified name: "o.total" with alias "sum1" reads "sum1",
    // which keeps the alias visible somewhere in the row.
    if (node->IsWildcard())
        text = prefix + QLatin1Char('*');
    else if (!node->FieldName().isEmpty())
        text = !ShowAliasLabel && !node->FieldAlias().isEmpty() ? node->FieldAlias() : prefix + node->FieldName();
    else
        text = bracketed(Localization::rsField);
    // Wraps the finished text, whichever case produced it: SUM over "o.total" reads
    // "SUM(o.total)", and COUNT over a bare wildcard reads "COUNT(*)".
    if (!node->AggregateFunc().isEmpty())
        text = node->AggregateFunc() + QLatin1Char('(') + text + QLatin1Char(')');
    FFieldValueLabel->show();
    FFieldValueLabel->setText(text);
    // The value -1 means no problem. Otherwise the tooltip keeps the full text and adds the reason
    // in parentheses, so a name cut off in the row can still be read.
    if (node->InvalidReason() == -1) {
        FFieldValueLabel->setToolTip(text);
        SetLabelFontColor(FFieldValueLabel, TextColor);
    } else {
        FFieldValueLabel->setToolTip(text + QStringLiteral(" (") + ObtainInvalidReasonText(node->InvalidReason()) +
                                     QLatin1Char(')'));
        SetLabelFontColor(FFieldValueLabel, RedColor);
    }
    // A plain "*" stands for many columns and gets no alias label. With an aggregate around it, as
    // in COUNT(*), it is a single value and the label is allowed again.
    UpdateAliasAndOrder(node->FieldAlias(), node->Order(), !(node->IsWildcard() && node->AggregateFunc().isEmpty()));
}

// Follows the node alone, while the expression row below also tests its own ShowAddButton flag.
void TQBNestedListFieldRow::UpdateButtons()
{
    const bool show = QBDataNode() && QBDataNode()->ShowAddButtons();
    FAddImage->setVisible(show);
    if (show)
        ShowRowPicture(this, FAddImage, "BTN_FILTER_ADD");
}

// Calls the layout of TQBNestedListRow first, then places the field, its alias and its order, each
// starting from the x left by the one before.
void TQBNestedListFieldRow::UpdateLayout()
{
    TQBNestedListRow::UpdateLayout();
    int x = ObtainContentLeft();
    PlaceLabel(FFieldValueLabel, x);
    PlaceLabel(FAliasValueLabel, x);
    PlaceLabel(FOrderValueLabel, x);
    PlaceTail(x);
}

// ---- Expression row -------------------------------------------------------------------------------------------

TQBNestedListAnyExpressionRow::TQBNestedListAnyExpressionRow(QWidget *AOwner) : TQBNestedListColumnRow(AOwner)
{
    // The first label is a fixed caption; the second holds the expression and is created with the
    // same arguments as the other named value labels.
    FExpressionLabel = CreateRowLabel(false, false);
    FExpressionValueLabel = CreateRowLabel(true, true);
    FExpressionValueLabel->setObjectName(QStringLiteral("ExpressionValueLabel"));
}

void TQBNestedListAnyExpressionRow::UpdateTexts()
{
    auto *node = dynamic_cast<TQBNestedListAnyExpressionDataNode *>(QBDataNode());
    if (!node)
        return;
    FExpressionLabel->show();
    FExpressionLabel->setText(Localization::rsExpression + QLatin1Char(':'));
    SetLabelFontColor(FExpressionLabel, TextColor);
    FExpressionValueLabel->show();
    // An empty expression shows the bracketed name in grey, so there is still a label with text in
    // the row.
    if (node->Expression().isEmpty()) {
        FExpressionValueLabel->setText(bracketed(Localization::rsExpression));
        SetLabelFontColor(FExpressionValueLabel, GreyColor);
    } else {
        FExpressionValueLabel->setText(node->Expression());
        FExpressionValueLabel->setToolTip(node->Expression());
        SetLabelFontColor(FExpressionValueLabel, TextColor);
    }
    // Passes true because an expression has no wildcard case; the row's ShowAliasLabel alone
    // decides whether the alias is seen.
    UpdateAliasAndOrder(node->Alias(), node->Order(), true);
}

void TQBNestedListAnyExpressionRow::UpdateButtons()
{
    // The extra row flag lets a list suppress the add image here even when the node allows it; a
    // row without a node shows none.
    const bool show = QBDataNode() && QBDataNode()->ShowAddButtons() && ShowAddButton;
    FAddImage->setVisible(show);
    if (show)
        ShowRowPicture(this, FAddImage, "BTN_FILTER_ADD");
}

void TQBNestedListAnyExpressionRow::UpdateLayout()
{
    TQBNestedListRow::UpdateLayout();
    int x = ObtainContentLeft();
    // The caption goes first so that the expression reads directly after its colon; alias, order
    // and the tail follow as in the field row.
    PlaceLabel(FExpressionLabel, x);
    PlaceLabel(FExpressionValueLabel, x);
    PlaceLabel(FAliasValueLabel, x);
    PlaceLabel(FOrderValueLabel, x);
    PlaceTail(x);
}
