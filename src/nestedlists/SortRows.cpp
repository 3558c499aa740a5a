/*
 * Lays out and colours the parts a sort row adds to a field row: the order link and the hint of
 * the empty list. The base class drives the work through the overridden hooks, and the row reads
 * its content from its data node at each layout. A click on the order changes the node first, then
 * refreshes the row and reports the change to the list.
 */
#include "SortRows.h"

#include "Localization.h"

#include <QLabel>

using namespace libkorInterface;
using namespace nestedrows;

TSortNestedListRow::TSortNestedListRow(QWidget *AOwner) : TFieldNestedListRow(AOwner)
{
    // Hidden until the row knows whether it shows an item or the hint.
    EnableCheckBox()->hide();
    FieldNameLabel()->hide();
    FSortTypeLabel = CreateRowLabel(true);
    FSortTypeLabel->hide();
    FEmptyHintsLabel = CreateRowLabel(false);
    FEmptyHintsLabel->hide();
    SetControlFontColor(FEmptyHintsLabel, clGrayText);
    FEmptyHintsLabel->setText(Localization::rsSortEmptyHint);
}

TSortNestedListRow::~TSortNestedListRow() = default;

void TSortNestedListRow::SetUpFont()
{
    SetUpRowFont(this, {FieldNameLabel(), FSortTypeLabel, FEmptyHintsLabel});
    UpdateLabelColors();
}

int TSortNestedListRow::LayOutAfterFieldName(int X, int Height)
{
    // Returns where the next control may start. At a scale of 1, X = 100 and a caption 30 wide
    // give a label of 32 and a result of 137.
    const bool item = IsItemRow();
    FSortTypeLabel->setVisible(item);
    if (!item)
        return X;
    const QString order = SortNode()->SortTypeString();
    FSortTypeLabel->setText(order.isEmpty() ? QStringLiteral("<?>") : order);
    FSortTypeLabel->setGeometry(X, 0, CaptionWidth(SortList(), FSortTypeLabel) + S(2), Height);
    return X + FSortTypeLabel->width() + S(5);
}

void TSortNestedListRow::LayOutAfterAddImage(int X, int Height)
{
    FEmptyHintsLabel->setVisible(FRowType == srtRowAdd && SortNode()->ChildNodesCount() == 0);
    // isVisibleTo asks whether the label would show along with the row, so it also works while the
    // row itself is not yet on screen.
    if (FEmptyHintsLabel->isVisibleTo(this))
        FEmptyHintsLabel->setGeometry(X, 0, CaptionWidth(SortList(), FEmptyHintsLabel) + S(2), Height);
}

void TSortNestedListRow::UpdateLabelColors()
{
    TFieldNestedListRow::UpdateLabelColors();
    TSortNestedListDataNode *node = SortNode();
    TSortNestedList *list = SortList();
    // A row can be coloured before it has its node and list.
    if (!node || !list)
        return;
    SetControlFontColor(FSortTypeLabel, node->Enable ? list->FontColor() : list->DisableColor());
    SetControlFontColor(FEmptyHintsLabel, node->Enable ? list->HintsFontColor() : list->DisableColor());
}

void TSortNestedListRow::OtherLabelClick(QObject *Label)
{
    if (Label == FSortTypeLabel)
        SortTypeLabelClick();
}

void TSortNestedListRow::SortTypeLabelClick()
{
    TSortNestedListDataNode *node = SortNode();
    if (node->SortType() == cstAscending)
        node->SetSortType(cstDescending);
    else if (node->SortType() == cstDescending)
        node->SetSortType(cstAscending);
    else
        return;
    UpdateUIControls();
    SortList()->HandleRowContentChange(this);
}

void TSortNestedListRow::FieldPicked(int Index)
{
    const QStringList &subInfos = SortList()->FieldSubInfoList();
    // Without an entry for the new field the sub-info is cleared, so that the previous field's
    // value does not stay behind.
    SortNode()->SubInfo = Index < subInfos.size() ? subInfos[Index] : QString();
}
