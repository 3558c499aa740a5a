/*
 * Builds a popup grid of icon buttons from top to bottom as items are added. PrepareShow must come
 * first, since it makes the panel that AddItem and AddItemSeparator put their widgets on; both do
 * nothing without it. FCurrentGroupTop and FCurrentGroupEnd carry the layout from one call to the
 * next: a button sets the end of its group, and a separator turns that end into the top of the
 * next group. Each new row makes the popup higher, and PlaceFrame fits the panel and its border to
 * the new size.
 */
#include "SelectItemForm.h"

#include "DarkTheme.h"
#include "ImageCollections.h"
#include "ShadowColor.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QKeyEvent>
#include <QToolButton>

namespace {

constexpr TColor PickerPanelDark = 0x282828;
constexpr TColor PickerLineDark = 0x505050;

// A plain widget, not a panel: the theme gives panels its own panel colour
// when the popup is made, and the lines keep theirs.
QWidget *line(QWidget *parent, TColor color)
{
    auto *frame = new QWidget(parent);
    frame->setAutoFillBackground(true);
    SetControlColor(frame, color);
    return frame;
}

} // namespace

TSelectItemForm::TSelectItemForm(QWidget *AOwner) : TPopupForm(AOwner)
{
    setContentsMargins(0, 0, 0, 0);
    FCurrentGroupTop = ScaleValue(FShapePanelTopPadding);
}

void TSelectItemForm::PrepareShow(TVirtualImageList *AImageList)
{
    FImageList = AImageList;
    const bool dark = DarkThemeChosen();
    // With the default measures at 100 % the width is 4 * 32 + 12 + 3 * 8 + 12 = 176, and the
    // height is the two paddings, 16, until the first button is added.
    resize(ScaleValue(FNumberOfItemInRow * FItemWidth + FShapePanelLeftPadding +
                      (FNumberOfItemInRow - 1) * FItemHorizontalDistance + FShapePanelRightPadding),
           ScaleValue(FShapePanelTopPadding + FShapePanelBottomPadding));
    FShapePanel = new QWidget(this);
    FShapePanel->setObjectName(QStringLiteral("FShapePanel"));
    FShapePanel->setAutoFillBackground(true);
    SetControlColor(FShapePanel, dark ? PickerPanelDark : clWindow);
    // A one-pixel frame round the popup.
    const TColor border = dark ? PickerLineDark : GetShadowColor(clBtnFace, 25);
    // The loop variable is a reference to the pointer, so the new lines are stored in FBorders for
    // PlaceFrame.
    for (QWidget *&side : FBorders)
        side = line(FShapePanel, border);
    // A hidden widget gets its resize event only when it is shown. Placing the frame here gives
    // the panel its width at once, which AddItemSeparator needs.
    PlaceFrame();
    FShapePanel->show();
}

void TSelectItemForm::AddItem(const QString &ACaption, qint32 ATag, int AImageIndex)
{
    if (!FShapePanel)
        return;
    // The sixth button of a group has index 5, so row 1 and column 1: at 100 % its left is 40 + 12
    // = 52 and its top in the first group 40 + 8 = 48.
    const int row = FCurrentNumberOfItems / FNumberOfItemInRow;
    const int column = FCurrentNumberOfItems % FNumberOfItemInRow;
    ++FCurrentNumberOfItems;
    auto *button = new QToolButton(FShapePanel);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it is, so Escape still reaches the popup.
    button->setFocusPolicy(Qt::NoFocus);
    if (DarkThemeChosen())
        ApplyDarkThemeToControl(button);
    else
        ApplyLightThemeToControl(button);
    const int top = ScaleValue(row * (FItemHeight + FItemVerticalDistance)) + FCurrentGroupTop;
    const int left = ScaleValue(column * (FItemWidth + FItemHorizontalDistance) + FShapePanelLeftPadding);
    button->setGeometry(left, top, ScaleValue(FItemWidth), ScaleValue(FItemHeight));
    // The top plus the height is used because QRect::bottom() is one pixel less. A top of 48 gives
    // an end of 80 and a popup height of 88.
    FCurrentGroupEnd = button->geometry().top() + button->height();
    if (height() != FCurrentGroupEnd + ScaleValue(FShapePanelBottomPadding))
        resize(width(), FCurrentGroupEnd + ScaleValue(FShapePanelBottomPadding));
    if (FImageList) {
        button->setIconSize(QSize(FImageList->Width(), FImageList->Height()));
        button->setIcon(FImageList->GetIcon(AImageIndex));
        button->setToolTip(ACaption);
        button->setProperty("tag", ATag);
    }
    connect(button, &QToolButton::clicked, this, [this, button] {
        // The tag is read from the button at the click, and the callback runs before the popup
        // closes.
        if (SelectItemCallback)
            SelectItemCallback(button->property("tag").toInt());
        close();
    });
    button->show();
    FButtons.append(button);
}

void TSelectItemForm::AddItemSeparator()
{
    if (!FShapePanel)
        return;
    ++FNumberOfItemSeparators;
    // Counting starts again at zero, so the next button is in row 0 and column 0 of the new group,
    // measured from the new FCurrentGroupTop.
    FCurrentNumberOfItems = 0;
    QWidget *separator =
        line(FShapePanel, DarkThemeChosen() ? PickerLineDark : GetShadowColor(clBtnFace, 10));
    separator->setGeometry(ScaleValue(FShapePanelLeftPadding),
                           ScaleValue(FRowSeparatorTopPadding) + FCurrentGroupEnd,
                           FShapePanel->width() - ScaleValue(FShapePanelLeftPadding + FShapePanelRightPadding),
                           FSeparatorHeight);
    separator->show();
    FSeparators.append(separator);
    // With a group ending at 80 the line lies at 88 and the next group starts at 96.
    FCurrentGroupTop = separator->geometry().top() + ScaleValue(FRowSeparatorBottomPadding);
}

void TSelectItemForm::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TPopupForm::keyPressEvent(AEvent);
}

void TSelectItemForm::resizeEvent(QResizeEvent *AEvent)
{
    TPopupForm::resizeEvent(AEvent);
    PlaceFrame();
}

void TSelectItemForm::PlaceFrame()
{
    if (!FShapePanel)
        return;
    FShapePanel->setGeometry(rect());
    const int w = FShapePanel->width();
    const int h = FShapePanel->height();
    const int t = FSeparatorHeight;
    // PrepareShow fills the four borders together, so the first one speaks for all.
    if (FBorders[0]) {
        FBorders[0]->setGeometry(0, h - t, w, t); // bottom
        FBorders[1]->setGeometry(0, 0, w, t);     // top
        // The side lines run between the top and the bottom one and leave the corners to them: a
        // height of 88 gives sides from 1, 86 pixels long.
        FBorders[2]->setGeometry(0, t, t, h - 2 * t);
        FBorders[3]->setGeometry(w - t, t, t, h - 2 * t);
    }
}
