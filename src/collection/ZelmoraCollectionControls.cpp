/*
 * Draws and drives a scrolling list of button-like items, with their captions, icons, placeholders
 * and scroll buttons. A paint of an item picks a colour set from its error and unused flags, and
 * the routine of its frame style then fills the background and hands the same colour to the
 * caption, in the two rounded styles also to the icons, which it lays out as well. Items in a list
 * are children of the scroll box's viewport; through it they scroll into view on focus and hold
 * back keys that lead off an end of the list. Panels move or stretch their anchored children by
 * the change of their own size.
 */
#include "ZelmoraCollectionControls.h"

#include "DarkTheme.h"
#include "ScreenCursor.h"
#include "UIRoutines.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVariant>

namespace {

// Forces the alpha to 255, so that a fill replaces what was painted before it instead of blending
// with it.
QColor Opaque(TColor AColor)
{
    QColor color = ColorToQColor(AColor);
    color.setAlpha(255);
    return color;
}

// A list item's parent is the viewport, and the viewport's parent is the scroll box, hence the two
// steps up. The answer is nil for a control without a parent and for one that stands elsewhere,
// such as on a plain panel, so callers have to test it.
TZelmoraCollectionScrollBox *ScrollBoxOf(const QWidget *AControl)
{
    const QWidget *parent = AControl ? AControl->parentWidget() : nullptr;
    return parent ? qobject_cast<TZelmoraCollectionScrollBox *>(parent->parentWidget()) : nullptr;
}

// Prints a control and its visible window children onto a picture that is
// not the control's own screen.
void PrintControl(QPainter &ACanvas, QWidget *AControl)
{
    // The offset puts the control where it stands inside its parent. The flags leave out
    // DrawWindowBackground, so what is already on the picture stays visible where the control
    // paints nothing itself.
    AControl->render(&ACanvas, AControl->pos(), QRegion(), QWidget::DrawChildren);
}

} // namespace

// The anchors are a dynamic property, so a widget of any class can carry them. Give the control
// its place and size before this call: later size changes of the panel are added to that geometry.
void SetAnchors(QWidget *AControl, int AAnchors)
{
    AControl->setProperty("zAnchors", AAnchors);
    // The control is placed for its panel's size as it is now.
    if (auto *panel = qobject_cast<TZelmoraCollectionView *>(AControl->parentWidget()))
        panel->NoteChildrenPlaced();
}

// The component is stored in the menu as a QPointer, so PopupComponent answers nil once the widget
// is gone. The property is overwritten at each call, which lets several items share one menu.
void PopupMenuFor(QMenu *AMenu, QWidget *AComponent, QPoint AGlobalPos)
{
    AMenu->setProperty("zPopupComponent", QVariant::fromValue(QPointer<QWidget>(AComponent)));
    // The open menu holds the pointer, and an item it opened over is told
    // nothing when a click elsewhere closes it: the item would stay lit, or
    // pressed when the press on its arrow opened the menu.
    if (auto *item = qobject_cast<TZelmoraCollectionItem *>(AComponent))
        QObject::connect(AMenu, &QMenu::aboutToHide, item, [item] { item->MenuClosed(); }, Qt::SingleShotConnection);
    // popup() returns while the menu is still open, so the property and the connection have to be
    // in place before it. The connection is single shot because a shared menu would otherwise
    // gather one more with each opening.
    AMenu->popup(AGlobalPos);
}

QWidget *PopupComponent(const QMenu *AMenu)
{
    return AMenu ? AMenu->property("zPopupComponent").value<QPointer<QWidget>>().data() : nullptr;
}

int Anchors(const QWidget *AControl)
{
    const QVariant value = AControl->property("zAnchors");
    // A control without the property counts as anchored left and top, the combination that keeps
    // its place and size when the panel grows.
    return value.isValid() ? value.toInt() : (akLeft | akTop);
}

int CollectionScale(int AValue)
{
    return ScaleByPercent(AValue, 100);
}

// The boxes of the four corner arcs, clockwise from the top left; RoundedOutlinePath depends on
// that order. R is the side of a box, so the corner radius is R / 2. With W 100, H 40, R 10 and
// insets 1 and 2 the boxes start at x 1 or 88 and at y 1 or 28.
QList<QRect> RoundedOutlineSquares(int W, int H, int R, int ALeftTop, int ARightBottom)
{
    return {QRect(ALeftTop, ALeftTop, R, R), QRect(W - R - ARightBottom, ALeftTop, R, R),
            QRect(W - R - ARightBottom, H - R - ARightBottom, R, R), QRect(ALeftTop, H - R - ARightBottom, R, R)};
}

QPainterPath RoundedOutlinePath(int W, int H, int R, int ALeftTop, int ARightBottom)
{
    const QList<QRect> squares = RoundedOutlineSquares(W, H, R, ALeftTop, ARightBottom);
    // Arcs of 90 degrees clockwise on the screen, starting at 180, 270, 0
    // and 90 degrees; Qt counts angles the other way round.
    const int starts[4] = {180, 270, 0, 90};
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (int i = 0; i < 4; ++i) {
        const QRectF square(squares[i]);
        if (i == 0)
            path.arcMoveTo(square, -starts[i]);
        // arcTo first draws a straight line from the end of the previous arc, so the sides of the
        // outline come out of the corners alone. A start of -180 is the leftmost point of the box,
        // and the sweep of -90 ends at its top.
        path.arcTo(square, -starts[i], -90);
    }
    path.closeSubpath();
    return path;
}

// --- panels --------------------------------------------------------------------

TCollectionPanel::TCollectionPanel(QWidget *AParent)
    : QWidget(AParent)
{
}

void TCollectionPanel::SetColor(TColor AColor)
{
    // The paint routines of the items set these colours while they paint. Without this test such a
    // call would request a repaint even for the same colour, and one paint would bring on the
    // next.
    if (FColor == AColor)
        return;
    FColor = AColor;
    update();
}

void TCollectionPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Opaque(FColor));
}

// --- caption label -----------------------------------------------------------

TZelmoraCollectionItemLabel::TZelmoraCollectionItemLabel(QWidget *AParent)
    : TCollectionPanel(AParent)
{
    // Mouse input goes to the item under the label.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TZelmoraCollectionItemLabel::setText(const QString &AText)
{
    // The owners create their label hidden, and giving it a text is what shows it. An empty text
    // shows it too; paintEvent then fills the background and stops.
    setVisible(true);
    FText = AText;
}

// Measuring and drawing share this font, so ObtainTextWidth allows for bold glyphs. FIsBold just
// adds weight: a widget font that is bold by itself stays bold when the flag is off.
QFont TZelmoraCollectionItemLabel::CanvasFont() const
{
    QFont canvasFont = font();
    if (FIsBold)
        canvasFont.setBold(true);
    return canvasFont;
}

int TZelmoraCollectionItemLabel::ObtainTextHeight() const
{
    return QFontMetrics(CanvasFont()).height();
}

int TZelmoraCollectionItemLabel::ObtainTextWidth() const
{
    return QFontMetrics(CanvasFont()).horizontalAdvance(FText);
}

// A cursor id of 0 means that the label has none of its own. The screen cursor covers the whole
// program, so a HoverEnter that set one needs its HoverLeave, or the cursor stays; ItemMouseLeave
// makes that call when the pointer leaves the item.
void TZelmoraCollectionItemLabel::HoverEnter()
{
    FIsHovering = true;
    if (FHoveringCursor != 0)
        ScreenCursor::SetCursor(FHoveringCursor);
    if (FUnderlineWhenHovering)
        update();
}

void TZelmoraCollectionItemLabel::HoverLeave()
{
    FIsHovering = false;
    if (FHoveringCursor != 0)
        ScreenCursor::SetCursor(ScreenCursor::crDefault);
    if (FUnderlineWhenHovering)
        update();
}

void TZelmoraCollectionItemLabel::paintEvent(QPaintEvent *AEvent)
{
    TCollectionPanel::paintEvent(AEvent);
    if (FText.isEmpty())
        return;
    QPainter painter(this);
    QFont canvasFont = CanvasFont();
    if (FIsHovering && FUnderlineWhenHovering)
        canvasFont.setUnderline(true);
    painter.setFont(canvasFont);
    painter.setPen(Opaque(FFontColor));
    int flags = Qt::TextSingleLine;
    // Horizontal centring wins over right alignment, and whatever is neither, justified text
    // included, is drawn from the left.
    flags |= (FAlignment & Qt::AlignHCenter) ? Qt::AlignHCenter : (FAlignment & Qt::AlignRight) ? Qt::AlignRight
                                                                                                 : Qt::AlignLeft;
    switch (FVerticalAlignment) {
    case taAlignTop:
        flags |= Qt::AlignTop;
        break;
    case taAlignBottom:
        flags |= Qt::AlignBottom;
        break;
    case taVerticalCenter:
        flags |= Qt::AlignVCenter;
        break;
    }
    painter.drawText(rect(), flags, DisplayText());
}

// The text as it is drawn. With epEndEllipsis it is shortened to the label's present width, so the
// answer can change with a resize; with other settings the whole text comes back and the label's
// edge cuts it off.
QString TZelmoraCollectionItemLabel::DisplayText() const
{
    QFont canvasFont = CanvasFont();
    if (FIsHovering && FUnderlineWhenHovering)
        canvasFont.setUnderline(true);
    switch (FEllipsisPosition) {
    case epEndEllipsis:
        return QFontMetrics(canvasFont).elidedText(FText, Qt::ElideRight, width());
    default:
        return FText;
    }
}

// --- icons ---------------------------------------------------------------------

TZelmoraCollectionItemImage::TZelmoraCollectionItemImage(QWidget *AParent)
    : QLabel(AParent)
{
    setAlignment(Qt::AlignCenter);
    // The pointer goes through to the item underneath, so an icon gets no enter or leave events of
    // its own and its hover state has to be set from outside with HoverEnter and HoverLeave.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TZelmoraCollectionItemImage::UpdateSize(int newWidth, int newHeight)
{
    if ((newWidth == FDefaultWidth && newHeight == FDefaultHeight) || !FParentPanel)
        return;
    // The panel is centred in the item height noted when the image was added: a height of 40 and a
    // new height of 24 give y = 8. The x stays, since the layout of the item decides it.
    FParentPanel->setGeometry(FParentPanel->x(), (FParentPanel->FParentHeight - newHeight) / 2, newWidth, newHeight);
    resize(newWidth, newHeight);
}

void TZelmoraCollectionItemImage::HoverEnter()
{
    FIsHovering = true;
    if (FHoveringCursor != 0)
        ScreenCursor::SetCursor(FHoveringCursor);
}

void TZelmoraCollectionItemImage::HoverLeave()
{
    FIsHovering = false;
    if (FHoveringCursor != 0)
        ScreenCursor::SetCursor(ScreenCursor::crDefault);
}

TZelmoraCollectionItemImagePanel::TZelmoraCollectionItemImagePanel(QWidget *AParent)
    : TCollectionPanel(AParent)
    , FImage(new TZelmoraCollectionItemImage(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // UpdateSize resizes the panel together with its image and needs this way back. The panel is
    // the image's Qt parent and outlives it, so the pointer holds for the image's life.
    FImage->FParentPanel = this;
}

// --- item ----------------------------------------------------------------------

TZelmoraCollectionItem::TZelmoraCollectionItem(QWidget *AParent)
    : TButton(AParent)
{
    // In a dialog, an auto-default button that has the focus takes Enter as a click.
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    // The caption and icons show a hover state without a button held.
    setMouseTracking(true);
    // enterEvent and leaveEvent keep FIsEntered and ask for the repaint themselves, so Qt's own
    // repaint on hover changes is turned off.
    setAttribute(Qt::WA_Hover, false);
    FOuterLabel = new TLabel(this);
    FOuterLabel->hide();
    FOuterLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    FLabel = new TZelmoraCollectionItemLabel(this);
    FLabel->hide();
}

TZelmoraCollectionItem::~TZelmoraCollectionItem() = default;

void TZelmoraCollectionItem::SetColor(TColor AColor)
{
    if (FColor == AColor)
        return;
    FColor = AColor;
    update();
}

void TZelmoraCollectionItem::SetIsError(bool AValue)
{
    if (FIsError != AValue) {
        FIsError = AValue;
        update();
    }
}

void TZelmoraCollectionItem::SetIsUnused(bool AValue)
{
    if (FIsUnused != AValue) {
        FIsUnused = AValue;
        update();
    }
}

// Panels are kept for reuse: the first ACount of the list are in use, the rest are hidden. With
// three panels made and a count of 1 the second is taken again; with a count of 3 a fourth is
// created. A reused image gets its default size back but keeps the picture and cursor of its last
// use, so the caller has to set them anew.
TZelmoraCollectionItemImage *TZelmoraCollectionItem::AddImage(QList<TZelmoraCollectionItemImagePanel *> &APanels,
                                                              int &ACount)
{
    TZelmoraCollectionItemImagePanel *panel;
    if (ACount < APanels.size()) {
        panel = APanels[ACount];
        panel->setVisible(true);
    } else {
        panel = new TZelmoraCollectionItemImagePanel(this);
        APanels.append(panel);
        panel->show();
    }
    const int size = CollectionScale(16);
    // Taken afresh at each use, because the item may have another height than when the panel was
    // made, and UpdateSize centres by this value.
    panel->FParentHeight = height();
    panel->setGeometry(panel->x(), (height() - size) / 2, size, size);
    TZelmoraCollectionItemImage *image = panel->Image();
    image->FDefaultWidth = size;
    image->FDefaultHeight = size;
    image->setGeometry(0, 0, size, size);
    ++ACount;
    return image;
}

TZelmoraCollectionItemImage *TZelmoraCollectionItem::AddLeftImage()
{
    return AddImage(FLeftImagePanels, FVisibleLeftImageCount);
}

TZelmoraCollectionItemImage *TZelmoraCollectionItem::AddRightImage()
{
    return AddImage(FRightImagePanels, FVisibleRightImageCount);
}

// The panels are hidden but stay in the lists. The counts have to go back to zero with them, as
// AddImage takes the next panel from the count.
void TZelmoraCollectionItem::HideAllImages()
{
    for (int i = 0; i < FVisibleLeftImageCount; ++i)
        FLeftImagePanels[i]->hide();
    for (int i = 0; i < FVisibleRightImageCount; ++i)
        FRightImagePanels[i]->hide();
    FVisibleLeftImageCount = 0;
    FVisibleRightImageCount = 0;
}

// The width an item needs beside its caption. The sums follow LayoutCaptionAndIcons for the metric
// style, so a change in one needs the same change in the other. With paddings of 5, spacing 4, two
// left icons and one right icon of 16, an arrow and unscaled measures it is 5 + 32 + 16 + 4 + 4 +
// 11 + 8 + 4 + 5 = 89.
int TZelmoraCollectionItem::ObtainWidthWithoutLabel() const
{
    const int left = FVisibleLeftImageCount;
    // The arrow counts as one more part on the right: it brings the gap to the caption even
    // without icons, and a spacing when icons stand beside it.
    const int right = FVisibleRightImageCount + (FShowArrow ? 1 : 0);
    int width = FLeftPadding;
    for (int i = 0; i < FVisibleLeftImageCount; ++i)
        width += FLeftImagePanels[i]->width();
    for (int i = 0; i < FVisibleRightImageCount; ++i)
        width += FRightImagePanels[i]->width();
    if (left > 1)
        width += FImageSpacing * (left - 1);
    if (left > 0)
        width += CollectionScale(4);
    if (FShowArrow)
        width += CollectionScale(11);
    if (right > 0)
        width += CollectionScale(8);
    if (right > 1)
        width += FImageSpacing * (right - 1);
    return width + FRightPadding;
}

int TZelmoraCollectionItem::ObtainLabelTextWidth() const
{
    return FLabel->ObtainTextWidth();
}

// X is in the item's own coordinates. The area is a strip at the right edge: in an item 200 wide
// with unscaled measures, 182 is inside and 181 is not. Without a menu or a shown arrow there is
// no such area.
bool TZelmoraCollectionItem::IsInDropDownArea(int X) const
{
    return DropDownMenu && FShowArrow && X > width() - CollectionScale(19);
}

// The present values are scaled, not stored design values, so M / D has to be the ratio of the new
// scale to the current one. With M 144 and D 96 a padding of 8 becomes 12; a second call with the
// same numbers makes it 18.
void TZelmoraCollectionItem::ChangeScale(int M, int D)
{
    FControlLabelSpacing = MulDiv(FControlLabelSpacing, M, D);
    FLeftPadding = MulDiv(FLeftPadding, M, D);
    FRightPadding = MulDiv(FRightPadding, M, D);
    FImageSpacing = MulDiv(FImageSpacing, M, D);
}

void TZelmoraCollectionItem::ItemMouseEnter()
{
    FIsEntered = true;
    update();
}

void TZelmoraCollectionItem::MenuClosed()
{
    // The release of the press that opened the menu went to the menu.
    if (isDown())
        setDown(false);
    // With the pointer still over the item the lit state is right and stays until the ordinary
    // leave event.
    if (!FIsEntered || rect().contains(mapFromGlobal(QCursor::pos())))
        return;
    // Qt's own record of the pointer is taken back along with FIsEntered, so that underMouse()
    // agrees with the state of the item.
    setAttribute(Qt::WA_UnderMouse, false);
    ItemMouseLeave();
}

// Ends the hover of one part: the visible caption if it is hovering, else the first hovering icon,
// left ones before right ones. This relies on one part at most hovering at a time, since a second
// one would keep its state and its screen cursor.
void TZelmoraCollectionItem::ItemMouseLeave()
{
    FIsEntered = false;
    if (FLabel->isVisible() && FLabel->FIsHovering) {
        FLabel->HoverLeave();
    } else {
        bool done = false;
        for (int i = 0; i < FVisibleLeftImageCount && !done; ++i)
            if (FLeftImagePanels[i]->Image()->FIsHovering) {
                FLeftImagePanels[i]->Image()->HoverLeave();
                done = true;
            }
        for (int i = 0; i < FVisibleRightImageCount && !done; ++i)
            if (FRightImagePanels[i]->Image()->FIsHovering) {
                FRightImagePanels[i]->Image()->HoverLeave();
                done = true;
            }
    }
    update();
}

// An error wins over unused. The unused set shares its selection border and drag-over colour with
// the normal set. The braces fill TColorSet by position, so the order of the values has to match
// the order of its fields.
TZelmoraCollectionItem::TColorSet TZelmoraCollectionItem::StateColors() const
{
    if (FIsError)
        return {FErrorColor, FHoverErrorColor, FDownErrorColor, FSelectedErrorColor, FSelectedBorderErrorColor,
                FDragOverErrorColor};
    if (FIsUnused)
        return {FUnusedColor, FHoverUnusedColor, FDownUnusedColor, FSelectedUnusedColor, FSelectedBorderColor,
                FDragOverColor};
    return {FDrawColor, FHoverColor, FDownColor, FSelectedColor, FSelectedBorderColor, FDragOverColor};
}

void TZelmoraCollectionItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    TDrawItemStruct drawItem;
    // The pressed state reaches the drawing code as a bit of the draw item and is not read from
    // the button there, so a caller that draws onto another canvas decides it for itself.
    if (isDown())
        drawItem.itemState |= ODS_SELECTED;
    FOnCNDrawItem = true;
    DrawCollectionItem(drawItem, painter);
    FOnCNDrawItem = false;
}

void TZelmoraCollectionItem::DrawCollectionItem(const TDrawItemStruct &ADrawItem, QPainter &ACanvas)
{
    const TColorSet colors = StateColors();
    switch (FFrameStyle) {
    case cfDefault:
        DrawDefault(ADrawItem, ACanvas, colors);
        break;
    case cfMetric:
        DrawMetric(ADrawItem, ACanvas, colors);
        break;
    case cfSort:
        DrawSort(ADrawItem, ACanvas, colors);
        break;
    }
}

void TZelmoraCollectionItem::DrawDefault(const TDrawItemStruct &ADrawItem, QPainter &ACanvas, const TColorSet &AColors)
{
    const bool pressed = ADrawItem.itemState & ODS_SELECTED;
    // The caption takes the colour under it once per paint: set to one and
    // then to another, it would ask for a paint again each time.
    TColor captionColor = FColor;
    // The later tests win: pressed over selected, selected over entered, entered over drag-over.
    // The two rounded styles differ in that entered beats selected. While the item is being
    // dragged its states are ignored, and without a state nothing is filled here.
    if (!FIsDragging && (FIsSelected || pressed || FIsDragOver || FIsEntered)) {
        TColor fill = AColors.DragOver;
        if (FIsEntered)
            fill = AColors.Hover;
        if (FIsSelected)
            fill = AColors.Selected;
        if (pressed)
            fill = AColors.Down;
        ACanvas.fillRect(rect(), Opaque(fill));
        captionColor = fill;
    }
    FLabel->SetColor(captionColor);
    QWidget *control = FCustomDrawControl.data();
    if (!control)
        return;
    // A host picture that does not fit its control is brought to its size.
    const QObjectList &children = control->children();
    if (!children.isEmpty()) {
        // Just the first child is looked at, and it has to be a label. Once its picture has the
        // control's size this test fails, so later paints neither scale again nor set the pixmap,
        // which would request another paint.
        if (auto *image = qobject_cast<QLabel *>(children.first())) {
            QPixmap pixmap = image->pixmap();
            if (!pixmap.isNull() && (pixmap.width() != control->width() || pixmap.height() != control->height())) {
                QImage picture = pixmap.toImage();
                ResizeBitmapHighQuality(picture, control->width(), control->height());
                image->setPixmap(QPixmap::fromImage(picture));
            }
        }
    }
    if (FCustomControlBorderEdge > 0) {
        // The border is a filled rectangle behind the control, whose middle the control then
        // covers. A control at 10, 10 of 20 by 20 with an edge of 2 gives a band at 8, 8 of 24 by
        // 24.
        const QRect band = control->geometry().adjusted(-FCustomControlBorderEdge, -FCustomControlBorderEdge,
                                                        FCustomControlBorderEdge, FCustomControlBorderEdge);
        ACanvas.fillRect(band, Opaque(AColors.Draw));
    }
    // On the item's own screen the control paints itself as a child; a
    // drag picture needs it printed.
    if (ACanvas.device() != this)
        PrintControl(ACanvas, control);
}

void TZelmoraCollectionItem::DrawMetric(const TDrawItemStruct &ADrawItem, QPainter &ACanvas, const TColorSet &AColors)
{
    const bool pressed = ADrawItem.itemState & ODS_SELECTED;
    const bool framed = !FIsDragging && (FIsSelected || pressed);
    // A framed item is filled one unit further in on each side, so that the fill does not stick
    // out beyond the frame drawn over it.
    const int inset = framed ? 1 : 0;
    TColor fill = AColors.Draw;
    if (!FIsDragging) {
        if (FIsDragOver)
            fill = AColors.DragOver;
        if (FIsSelected)
            fill = AColors.Selected;
        if (FIsEntered)
            fill = AColors.Hover;
        if (pressed)
            fill = AColors.Down;
    }
    // The icon panels and the caption fill their whole rectangle with an opaque colour, so they
    // need the fill of the item to blend in with it.
    for (int i = 0; i < FVisibleLeftImageCount; ++i)
        FLeftImagePanels[i]->SetColor(fill);
    for (int i = 0; i < FVisibleRightImageCount; ++i)
        FRightImagePanels[i]->SetColor(fill);
    FLabel->SetColor(fill);

    const int r = CollectionScale(10);
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.fillPath(RoundedOutlinePath(width(), height(), r, inset, inset), Opaque(fill));
    if (framed) {
        QPen pen(Opaque(AColors.SelectedBorder), 2.0);
        ACanvas.setPen(pen);
        ACanvas.setBrush(Qt::NoBrush);
        // The insets 1 and 2 and this half pixel belong together. In an item 100 wide the path
        // runs from 1 to 98, after the shift from 1.5 to 98.5, and the pen of 2 covers 0.5 to 2.5
        // and 97.5 to 99.5, which leaves the same margin on both sides.
        ACanvas.translate(0.5, 0.5);
        ACanvas.drawPath(RoundedOutlinePath(width(), height(), r, 1, 2));
    }
    ACanvas.restore();
    // The layout is part of the paint, so it follows the current icon sizes without a separate
    // call. It sets the same positions again when nothing has changed, and a move to the present
    // position has no effect.
    LayoutCaptionAndIcons();
    if (FShowArrow)
        DrawChevron(ACanvas, FFontColor);
}

void TZelmoraCollectionItem::DrawSort(const TDrawItemStruct &ADrawItem, QPainter &ACanvas, const TColorSet &AColors)
{
    const bool pressed = ADrawItem.itemState & ODS_SELECTED;
    const QPainterPath path = RoundedOutlinePath(width(), height(), CollectionScale(10), 1, 2);
    // At rest this style shows the item's own colour, and Draw is the colour of its outline; in
    // DrawMetric, Draw is the fill.
    TColor fill = FColor;
    if (!FIsDragging) {
        if (FIsDragOver)
            fill = AColors.DragOver;
        if (FIsSelected)
            fill = AColors.Selected;
        if (FIsEntered)
            fill = AColors.Hover;
        if (pressed)
            fill = AColors.Down;
    }
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.fillPath(path, Opaque(fill));
    ACanvas.setPen(QPen(Opaque(AColors.Draw), 1.0));
    ACanvas.setBrush(Qt::NoBrush);
    // The half pixel centres the thin pen on a pixel: x = 1 becomes 1.5 and the line covers column
    // 1 exactly. Without it, antialiasing would spread the line over columns 0 and 1.
    ACanvas.translate(0.5, 0.5);
    ACanvas.drawPath(path);
    ACanvas.restore();
    for (int i = 0; i < FVisibleLeftImageCount; ++i)
        FLeftImagePanels[i]->SetColor(fill);
    for (int i = 0; i < FVisibleRightImageCount; ++i)
        FRightImagePanels[i]->SetColor(fill);
    FLabel->SetColor(fill);
    LayoutCaptionAndIcons();
}

// Places the icons and the left edge of the caption, whose width is not set here. Example in the
// metric style without an arrow: width 200, paddings 5, spacing 4, one left and two right icons of
// 16, unscaled. The caption starts at 5 + 4 + 16 = 25, and captionRight is 200 - 32 - 5 - 8 - 4 =
// 151. The right icons stand at 159 and 179, and the last ends at 195, the padding away from the
// edge.
void TZelmoraCollectionItem::LayoutCaptionAndIcons()
{
    const int W = width();
    const int H = height();
    int captionLeft = FLeftPadding;
    int captionRight = W;
    const int L = FVisibleLeftImageCount;
    const int R = FVisibleRightImageCount;
    if (L > 0) {
        captionLeft += CollectionScale(4) + (L - 1) * FImageSpacing;
        for (int i = 0; i < L; ++i)
            captionLeft += FLeftImagePanels[i]->width();
    }
    for (int i = 0; i < R; ++i)
        captionRight -= FRightImagePanels[i]->width();
    int n = R;
    // The metric style alone keeps room for the arrow, which stands to the right of the icons;
    // DrawSort draws none.
    if (FFrameStyle == cfMetric && FShowArrow) {
        captionRight -= CollectionScale(11);
        n = R + 1;
    }
    captionRight -= FRightPadding;
    if (n > 0)
        captionRight -= CollectionScale(8);
    if (n > 1)
        captionRight -= (n - 1) * FImageSpacing;

    int x = FLeftPadding;
    for (int i = 0; i < L; ++i) {
        auto *panel = FLeftImagePanels[i];
        panel->move(x, (H - panel->height()) / 2);
        x = panel->x() + panel->width() + FImageSpacing;
    }
    FLabel->move(captionLeft, FLabel->y());
    // captionRight already has the gap between the caption and the right-hand parts taken off, so
    // the gap is added back to reach the first right icon. Without right icons the loop below does
    // not run and x has no effect.
    x = captionRight;
    if (FFrameStyle == cfMetric && (R > 0 || FShowArrow))
        x += CollectionScale(8);
    else if (FFrameStyle == cfSort)
        x += CollectionScale(8);
    for (int i = 0; i < R; ++i) {
        auto *panel = FRightImagePanels[i];
        panel->move(x, (H - panel->height()) / 2);
        x = panel->x() + panel->width() + FImageSpacing;
    }
}

// Draws the arrow as two lines that meet at its tip. The down arrow stands at the right edge, the
// left and right ones in the middle of the item, and arTop draws nothing.
void TZelmoraCollectionItem::DrawChevron(QPainter &ACanvas, TColor AColor) const
{
    const int W = width();
    const int H = height();
    const int s2 = CollectionScale(2);
    const int s4 = CollectionScale(4);
    const int s8 = CollectionScale(8);
    QLine first;
    QLine second;
    switch (FArrowDirection) {
    case arTop:
        return;
    case arDown: {
        // For an item of 100 by 30 with unscaled measures cx is 92 and cy is 16: the lines run
        // from 84, 14 and from 92, 14 down to the tip at 88, 18.
        const int cx = W - s8;
        const int cy = H / 2 + 1;
        first = QLine(cx - s8, cy - s2, cx - s4, cy + s2);
        second = QLine(cx, cy - s2, cx - s4, cy + s2);
        break;
    }
    case arLeft: {
        const int cx = W / 2;
        const int cy = H / 2;
        first = QLine(cx + s2, cy - s4, cx - s2, cy);
        second = QLine(cx - s2, cy, cx + s2, cy + s4);
        break;
    }
    case arRight: {
        const int cx = W / 2;
        const int cy = H / 2;
        first = QLine(cx - s2, cy - s4, cx + s2, cy);
        second = QLine(cx + s2, cy, cx - s2, cy + s4);
        break;
    }
    }
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(Opaque(AColor), s2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    ACanvas.setPen(pen);
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawLine(first);
    ACanvas.drawLine(second);
    ACanvas.restore();
}

void TZelmoraCollectionItem::mousePressEvent(QMouseEvent *AEvent)
{
    TButton::mousePressEvent(AEvent);
    // Qt's button ignores presses of buttons other than the left one. Without the accept such a
    // press would go on to the parent, and the list would report it as a press on its background.
    AEvent->accept();
    const TMouseButton button = AEvent->button() == Qt::RightButton    ? mbRight
                                : AEvent->button() == Qt::MiddleButton ? mbMiddle
                                                                       : mbLeft;
    if (OnMouseDown)
        OnMouseDown(this, button, ShiftStateOf(AEvent), AEvent->position().toPoint().x(),
                    AEvent->position().toPoint().y());
}

void TZelmoraCollectionItem::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    // A second press of a double click reports ssDouble.
    TButton::mousePressEvent(AEvent);
    AEvent->accept();
    const TMouseButton button = AEvent->button() == Qt::RightButton ? mbRight : mbLeft;
    if (OnMouseDown)
        OnMouseDown(this, button, ShiftStateOf(AEvent), AEvent->position().toPoint().x(),
                    AEvent->position().toPoint().y());
}

void TZelmoraCollectionItem::mouseMoveEvent(QMouseEvent *AEvent)
{
    TButton::mouseMoveEvent(AEvent);
    AEvent->accept();
    if (OnMouseMove)
        OnMouseMove(this, ShiftStateOf(AEvent), AEvent->position().toPoint().x(), AEvent->position().toPoint().y());
}

void TZelmoraCollectionItem::mouseReleaseEvent(QMouseEvent *AEvent)
{
    // The base class emits clicked from its release, and a click handler may delete this item.
    // After that call no member may be touched before this pointer has been tested.
    QPointer<TZelmoraCollectionItem> self(this);
    TButton::mouseReleaseEvent(AEvent);
    if (!self)
        return;
    AEvent->accept();
    const TMouseButton button = AEvent->button() == Qt::RightButton    ? mbRight
                                : AEvent->button() == Qt::MiddleButton ? mbMiddle
                                                                       : mbLeft;
    // At a release Qt's button state no longer contains the released button. Left and right are
    // added by hand, so that the handler sees the button in the shift state as it did at the
    // press.
    TShiftState shift = ShiftStateOf(AEvent);
    if (button == mbLeft)
        shift |= ssLeft;
    else if (button == mbRight)
        shift |= ssRight;
    if (OnMouseUp)
        OnMouseUp(this, button, shift, AEvent->position().toPoint().x(), AEvent->position().toPoint().y());
}

bool TZelmoraCollectionItem::event(QEvent *AEvent)
{
    // Tab on the last item, or Shift+Tab on the first, would take the focus
    // out of the list before any key handler sees it: the host may keep it
    // (OnKeyDown answers with the key cleared).
    if (AEvent->type() == QEvent::KeyPress && OnKeyDown) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Shift+Tab may arrive as Key_Backtab or as Key_Tab with the Shift modifier; both
            // forms count as backwards.
            const bool backwards = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            TZelmoraCollectionScrollBox *box = ScrollBoxOf(this);
            // The host is asked just at the end of the list the focus is about to leave. On the
            // items between, Tab moves the focus in the ordinary way.
            if (box && box->EndItem(backwards) == this) {
                QPointer<TZelmoraCollectionItem> self(this);
                quint16 handledKey = VK_TAB;
                OnKeyDown(this, handledKey, ShiftStateOf(key));
                // A cleared key keeps the focus here. The same return serves an item that the
                // handler deleted, which must not reach the base class; a key left as it was goes
                // on to Qt's focus change.
                if (!self || handledKey == 0) {
                    AEvent->accept();
                    return true;
                }
            }
        }
    }
    return TButton::event(AEvent);
}

void TZelmoraCollectionItem::keyPressEvent(QKeyEvent *AEvent)
{
    const quint16 key = VirtualKeyOfQtKey(AEvent->key());
    if (key != 0) {
        // The scroll box comes before the host. A key that leads off the list, such as Up on the
        // first item or Page Down on the last, ends here, and OnKeyDown does not see it.
        if (TZelmoraCollectionScrollBox *box = ScrollBoxOf(this); box && box->ChildKey(this, key)) {
            AEvent->accept();
            return;
        }
        if (OnKeyDown) {
            QPointer<TZelmoraCollectionItem> self(this);
            // The handler gets a copy to clear. The switch below goes by the original key, so a
            // handler that writes another value than 0 does not change what happens next.
            quint16 handledKey = key;
            OnKeyDown(this, handledKey, ShiftStateOf(AEvent));
            if (!self)
                return;
            if (handledKey == 0) {
                AEvent->accept();
                return;
            }
        }
    }
    // Keys belong to the focused item alone; only the arrows go on to move
    // the focus to the neighbouring item.
    switch (key) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        TButton::keyPressEvent(AEvent);
        break;
    default:
        // Accepting without the base class also keeps Space from pressing the button. An item thus
        // reacts to such keys through OnKeyDown, and the key does not travel on to the scroll box.
        AEvent->accept();
        break;
    }
}

void TZelmoraCollectionItem::focusInEvent(QFocusEvent *AEvent)
{
    TButton::focusInEvent(AEvent);
    // The focus may have come by key to an item outside the visible part of the list. An item that
    // is not in a scroll box has nothing to scroll.
    if (TZelmoraCollectionScrollBox *box = ScrollBoxOf(this))
        box->ScrollChildIntoView(this);
}

void TZelmoraCollectionItem::contextMenuEvent(QContextMenuEvent *AEvent)
{
    // The menu key has already dropped the menu down below the item; the
    // window system's request that follows the key must not move it.
    if (AEvent->reason() == QContextMenuEvent::Keyboard && DropDownMenu) {
        AEvent->accept();
        return;
    }
    if (PopupMenu)
        PopupMenuFor(PopupMenu, this, AEvent->globalPos());
    // Accepted without a menu as well. An ignored request would go on to the viewport, which would
    // open the list's menu over the item.
    AEvent->accept();
}

void TZelmoraCollectionItem::enterEvent(QEnterEvent *AEvent)
{
    TButton::enterEvent(AEvent);
    ItemMouseEnter();
}

void TZelmoraCollectionItem::leaveEvent(QEvent *AEvent)
{
    TButton::leaveEvent(AEvent);
    ItemMouseLeave();
}

// --- scroll button -------------------------------------------------------------

TZelmoraCollectionScrollButton::TZelmoraCollectionScrollButton(QWidget *AParent)
    : TZelmoraCollectionItem(AParent)
{
}

void TZelmoraCollectionScrollButton::DrawCollectionItem(const TDrawItemStruct &ADrawItem, QPainter &ACanvas)
{
    const bool pressed = ADrawItem.itemState & ODS_SELECTED;
    // A scroll button has no unused state: the flag is not looked at, so the choice is between the
    // error set and the normal one.
    const TColorSet colors = FIsError ? TColorSet{FErrorColor, FHoverErrorColor, FDownErrorColor, FSelectedErrorColor,
                                                  FSelectedBorderErrorColor, FDragOverErrorColor}
                                      : TColorSet{FDrawColor, FHoverColor, FDownColor, FSelectedColor,
                                                  FSelectedBorderColor, FDragOverColor};
    switch (FButtonStyle) {
    case cfDefault:
        // The plain style has nothing but its arrow, so without one even the hover fill is left
        // out. Its branches return early, since the end of the method would draw the arrow a
        // second time.
        if (!FShowArrow)
            return;
        if (FIsEntered || pressed)
            ACanvas.fillRect(rect(), Opaque(pressed ? colors.Down : colors.Hover));
        DrawChevron(ACanvas, FFontColor);
        return;
    case cfMetric: {
        const bool framed = !FIsDragging && (FIsSelected || pressed);
        TColor fill = colors.Draw;
        if (!FIsDragging) {
            if (FIsSelected)
                fill = colors.Selected;
            if (FIsEntered)
                fill = colors.Hover;
            if (pressed)
                fill = colors.Down;
        }
        const int r = CollectionScale(10);
        ACanvas.save();
        ACanvas.setRenderHint(QPainter::Antialiasing, true);
        ACanvas.fillPath(RoundedOutlinePath(width(), height(), r, framed ? 1 : 0, framed ? 1 : 0), Opaque(fill));
        if (framed) {
            ACanvas.setPen(QPen(Opaque(colors.SelectedBorder), 2.0));
            ACanvas.translate(0.5, 0.5);
            ACanvas.drawPath(RoundedOutlinePath(width(), height(), r, 1, 2));
        }
        ACanvas.restore();
        break;
    }
    case cfSort: {
        TColor fill = parentWidget() ? ControlColor(parentWidget()) : Color();
        // At rest the button takes the colour behind it. A panel of this code paints with its own
        // Color(), so that value replaces the one read from the parent in general.
        if (auto *view = qobject_cast<TZelmoraCollectionView *>(parentWidget()))
            fill = view->Color();
        if (!FIsDragging) {
            if (FIsSelected)
                fill = colors.Selected;
            if (FIsEntered)
                fill = colors.Hover;
            if (pressed)
                fill = colors.Down;
        }
        const QPainterPath path = RoundedOutlinePath(width(), height(), CollectionScale(10), 1, 2);
        ACanvas.save();
        ACanvas.setRenderHint(QPainter::Antialiasing, true);
        ACanvas.fillPath(path, Opaque(fill));
        ACanvas.setPen(QPen(Opaque(colors.Draw), 1.0));
        ACanvas.translate(0.5, 0.5);
        ACanvas.drawPath(path);
        ACanvas.restore();
        break;
    }
    }
    if (FShowArrow)
        DrawChevron(ACanvas, FFontColor);
}

// --- timer ---------------------------------------------------------------------

TAutoScrollTimer::TAutoScrollTimer(QObject *AOwner)
    : QTimer(AOwner)
{
    // Holds until the first TimerExecute, which puts one of the two intervals in its place.
    setInterval(100);
    connect(this, &QTimer::timeout, this, [this] { TimerExecute(this); });
}

void TAutoScrollTimer::SetEnabled(bool AEnabled)
{
    if (AEnabled)
        start();
    else
        stop();
}

// Scrolls the box one step along its horizontal axis; FDirection is a code of ScrollMessage. A
// call with a nil Sender scrolls at once and then waits the initial delay. Timeouts pass the timer
// itself as the sender, so from the first of them on the steps follow at the pressing interval.
void TAutoScrollTimer::TimerExecute(QObject *Sender)
{
    if (FScrollBar)
        FScrollBar->ScrollMessage(true, FDirection);
    setInterval(Sender == nullptr ? FInitialDelayInterval : FPressingInterval);
}

// --- action button -------------------------------------------------------------

TZelmoraCollectionActionButton::TZelmoraCollectionActionButton(QWidget *AParent)
    : TCollectionPanel(AParent)
    , FImage(new QLabel(this))
    , FHoveringImage(new QLabel(this))
{
    for (QLabel *image : {FImage, FHoveringImage}) {
        image->setAlignment(Qt::AlignCenter);
        // The button takes the images' mouse events itself.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    FHoveringImage->hide();
}

void TZelmoraCollectionActionButton::resizeEvent(QResizeEvent *)
{
    // Both images fill the button, so swapping one for the other shifts nothing.
    FImage->setGeometry(rect());
    FHoveringImage->setGeometry(rect());
}

// The swap occupies the two public mouse handlers. Turning it on replaces handlers the host has
// set, turning it off clears them, and a handler set afterwards takes the place of the swap.
void TZelmoraCollectionActionButton::SetChangeImageWhenHovering(bool value)
{
    if (value) {
        OnMouseEnter = [this](QObject *) { ShowHoveringImage(); };
        OnMouseLeave = [this](QObject *) { ShowNormalImage(); };
    } else {
        OnMouseEnter = nullptr;
        OnMouseLeave = nullptr;
    }
}

void TZelmoraCollectionActionButton::ShowHoveringImage()
{
    FImage->hide();
    FHoveringImage->show();
}

void TZelmoraCollectionActionButton::ShowNormalImage()
{
    FImage->show();
    FHoveringImage->hide();
}

void TZelmoraCollectionActionButton::enterEvent(QEnterEvent *)
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TZelmoraCollectionActionButton::leaveEvent(QEvent *)
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TZelmoraCollectionActionButton::mousePressEvent(QMouseEvent *AEvent)
{
    // A press of another button clears the mark, so a left press followed by a right press gives
    // no click.
    FPressed = AEvent->button() == Qt::LeftButton;
    AEvent->accept();
}

void TZelmoraCollectionActionButton::mouseReleaseEvent(QMouseEvent *AEvent)
{
    AEvent->accept();
    if (FPressed && rect().contains(AEvent->position().toPoint()) && OnClick) {
        FPressed = false;
        OnClick(this);
    }
    FPressed = false;
}

// --- placeholder -----------------------------------------------------------------

TZelmoraCollectionPlaceholder::TZelmoraCollectionPlaceholder(QWidget *AParent)
    : QWidget(AParent)
{
    FOuterLabel = new TLabel(this);
    FOuterLabel->hide();
    FOuterLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    FLabel = new TZelmoraCollectionItemLabel(this);
    FLabel->hide();
}

// Asking for the label also shows it, as the constructor leaves it hidden. To measure the text
// without that effect there is ObtainLabelTextWidth.
TZelmoraCollectionItemLabel *TZelmoraCollectionPlaceholder::getLabel()
{
    FLabel->setVisible(true);
    return FLabel;
}

int TZelmoraCollectionPlaceholder::ObtainLabelTextWidth() const
{
    return FLabel->ObtainTextWidth();
}

// For a text 80 wide and unscaled measures this is 140 in the metric style, whose plus sign stands
// in the left margin of 30, and 90 in the sort style. The default style answers 0, as it makes no
// demand of its own.
int TZelmoraCollectionPlaceholder::ObtainRequiredWidth() const
{
    switch (FFrameStyle) {
    case cfMetric:
        return FLabel->ObtainTextWidth() + 2 * CollectionScale(30);
    case cfSort:
        return FLabel->ObtainTextWidth() + 2 * CollectionScale(5);
    default:
        return 0;
    }
}

void TZelmoraCollectionPlaceholder::SetColor(TColor AColor)
{
    if (FColor != AColor) {
        FColor = AColor;
        update();
    }
}

void TZelmoraCollectionPlaceholder::ChangeScale(int M, int D)
{
    FControlLabelSpacing = MulDiv(FControlLabelSpacing, M, D);
}

void TZelmoraCollectionPlaceholder::PlaceholderMouseEnter()
{
    FIsEntered = true;
    // The state follows the pointer on a disabled placeholder too; just the repaint is left out.
    if (isEnabled())
        update();
}

void TZelmoraCollectionPlaceholder::PlaceholderMouseLeave()
{
    FIsEntered = false;
    if (isEnabled())
        update();
}

void TZelmoraCollectionPlaceholder::enterEvent(QEnterEvent *)
{
    PlaceholderMouseEnter();
}

void TZelmoraCollectionPlaceholder::leaveEvent(QEvent *)
{
    PlaceholderMouseLeave();
}

void TZelmoraCollectionPlaceholder::mousePressEvent(QMouseEvent *AEvent)
{
    AEvent->accept();
    if (AEvent->button() == Qt::LeftButton) {
        FIsDown = true;
        update();
    }
}

void TZelmoraCollectionPlaceholder::mouseReleaseEvent(QMouseEvent *AEvent)
{
    AEvent->accept();
    const bool wasDown = FIsDown;
    // The state is reset before the handler runs, so a handler that opens a dialog or a menu does
    // not leave the placeholder looking pressed.
    FIsDown = false;
    update();
    if (wasDown && rect().contains(AEvent->position().toPoint()) && OnClick)
        OnClick(this);
}

void TZelmoraCollectionPlaceholder::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The placeholder takes its list's colour.
    if (TZelmoraCollectionScrollBox *box = ScrollBoxOf(this))
        FColor = box->Color();
    painter.fillRect(rect(), Opaque(FColor));
    // Lighting up belongs to the default style. There the pressed colour wins over the hover
    // colour.
    const bool lit = FFrameStyle == cfDefault && (FIsDown || FIsEntered);
    const TColor fill = FIsDown ? FDownColor : FHoverColor;
    // Set once, as an item's caption is.
    FLabel->SetColor(lit ? fill : FColor);
    const int W = width();
    const int H = height();
    switch (FFrameStyle) {
    case cfDefault: {
        if (lit)
            painter.fillRect(rect(), Opaque(fill));
        if (FCustomDrawControl && FCustomControlBorderEdge > 0) {
            const int e = FCustomControlBorderEdge;
            painter.fillRect(FCustomDrawControl->geometry().adjusted(-e, -e, e, e), Opaque(FDrawColor));
        }
        break;
    }
    case cfMetric: {
        const int corner = CollectionScale(6);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Opaque(FDrawColor), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A line one pixel wide is drawn at x + width, so W - 1 and H - 1 put the right and bottom
        // edges on the last column and row instead of just outside the widget.
        painter.drawRoundedRect(QRect(0, 0, W - 1, H - 1), corner / 2.0, corner / 2.0);
        const int x0 = CollectionScale(12);
        const int cy = H / 2;
        const int s1 = CollectionScale(1);
        const int s5 = CollectionScale(5);
        // The upright bar of a plus sign. A QRect made from two points includes both, hence the -
        // 1 in the second one. With unscaled measures and a height of 30 this bar covers x 16 to
        // 17 and y 10 to 19, and the one across covers x 12 to 21 and y 14 to 15.
        painter.fillRect(QRect(QPoint(x0 + s5 - s1, cy - s5), QPoint(x0 + s5 + s1 - 1, cy + s5 - 1)),
                         Opaque(FDrawColor));
        painter.fillRect(QRect(QPoint(x0, cy - s1), QPoint(x0 + 2 * s5 - 1, cy + s1 - 1)), Opaque(FDrawColor));
        FLabel->setGeometry(CollectionScale(30), FLabel->y(), W - CollectionScale(35), FLabel->height());
        // The label paints after its parent, so a colour written to the field here already counts
        // in the same pass, without an update.
        FLabel->FFontColor = FDrawColor;
        break;
    }
    case cfSort:
        FLabel->setGeometry(CollectionScale(5), FLabel->y(), W - 2 * CollectionScale(5), FLabel->height());
        FLabel->FFontColor = FDrawColor;
        break;
    }
}

// --- view ------------------------------------------------------------------------

TZelmoraCollectionView::TZelmoraCollectionView(QWidget *AParent)
    : QWidget(AParent)
{
}

void TZelmoraCollectionView::SetColor(TColor AColor)
{
    if (FColor != AColor) {
        FColor = AColor;
        update();
    }
}

void TZelmoraCollectionView::SetShowBorder(bool AValue)
{
    if (FShowBorder == AValue)
        return;
    FShowBorder = AValue;
    // repaint() draws at once, without waiting for the event loop. While the indicator is not
    // allowed the value is just kept for a later paint.
    if (FCanShowDragCollectionItemBorderIndicator)
        repaint();
}

void TZelmoraCollectionView::SetIsError(bool AValue)
{
    if (FIsError == AValue)
        return;
    FIsError = AValue;
    if (FCanShowDragCollectionItemBorderIndicator)
        repaint();
}

void TZelmoraCollectionView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Opaque(FColor));
    if (FCanShowDragCollectionItemBorderIndicator && FShowBorder) {
        painter.setPen(QPen(Opaque(FIsError ? FErrorColor : FBorderColor), 1,
                            FUseDottedBorder ? Qt::DotLine : Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TZelmoraCollectionView::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    // Without a size the children were arranged for, the old size of the event is the base. If
    // that is invalid too, ArrangeChildren just notes the present size and moves nothing.
    if (!FArrangedSize.isValid())
        FArrangedSize = AEvent->oldSize();
    ArrangeChildren();
}

void TZelmoraCollectionView::ArrangeChildren()
{
    // The children follow the size they were last arranged for. A view
    // resized while hidden gets a single event when it shows, whose old
    // size is unknown; its children still have to make up the whole change.
    const QSize old = FArrangedSize;
    // Noted before the early returns, so that a change of size is applied to the children once and
    // not again at the next resize.
    FArrangedSize = size();
    if (!old.isValid())
        return;
    const int dw = width() - old.width();
    const int dh = height() - old.height();
    if (dw == 0 && dh == 0)
        return;
    for (QObject *object : children()) {
        auto *child = qobject_cast<QWidget *>(object);
        // Children without the property keep their geometry, and so do child windows, whose
        // position is on the screen and not in this panel.
        if (!child || child->isWindow() || !child->property("zAnchors").isValid())
            continue;
        const int anchors = Anchors(child);
        QRect g = child->geometry();
        // When the panel grows from 200 to 260, dw is 60: a child anchored left and right gets 60
        // wider, one anchored right alone moves by 60, and one without akRight stays. A smaller
        // panel gives a negative dw and the reverse.
        if (anchors & akRight) {
            if (anchors & akLeft)
                g.setWidth(g.width() + dw);
            else
                g.moveLeft(g.left() + dw);
        }
        if (anchors & akBottom) {
            if (anchors & akTop)
                g.setHeight(g.height() + dh);
            else
                g.moveTop(g.top() + dh);
        }
        child->setGeometry(g);
    }
}

void TZelmoraCollectionView::mousePressEvent(QMouseEvent *AEvent)
{
    const TMouseButton button = AEvent->button() == Qt::RightButton ? mbRight : mbLeft;
    if (OnMouseDown)
        OnMouseDown(this, button, ShiftStateOf(AEvent), AEvent->position().toPoint().x(),
                    AEvent->position().toPoint().y());
}

// --- scroll box ------------------------------------------------------------------

TZelmoraCollectionScrollBox::TZelmoraCollectionScrollBox(QWidget *AParent)
    : TScrollBox(AParent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setAutoFillBackground(false);
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        // Qt emits actionTriggered before the bar takes its new value, so the handler is queued
        // and finds the position already changed. The signal stands for user actions and does not
        // come from setValue(), which is why ScrollMessage and ScrollChildIntoView call FOnScroll
        // themselves.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (FOnScroll)
                        FOnScroll(this);
                },
                Qt::QueuedConnection);
        });
    }
}

void TZelmoraCollectionScrollBox::SetColor(TColor AColor)
{
    if (FColor != AColor) {
        FColor = AColor;
        viewport()->update();
    }
}

int TZelmoraCollectionScrollBox::Position(bool AHorizontal) const
{
    return (AHorizontal ? horizontalScrollBar() : verticalScrollBar())->value();
}

// The bar limits the position to its range, so a value past the end lands on the last one. A
// change reaches the children through scrollContentsBy; FOnScroll is not called from here.
void TZelmoraCollectionScrollBox::SetPosition(bool AHorizontal, int APosition)
{
    (AHorizontal ? horizontalScrollBar() : verticalScrollBar())->setValue(APosition);
}

int TZelmoraCollectionScrollBox::Range(bool AHorizontal) const
{
    return AHorizontal ? FHRange : FVRange;
}

void TZelmoraCollectionScrollBox::SetRange(bool AHorizontal, int ARange)
{
    (AHorizontal ? FHRange : FVRange) = ARange;
    ApplyRange(AHorizontal);
}

// The range is the extent of the content, and the bar's maximum is the part that does not fit:
// content of 500 in a viewport of 200 gives 300, and content of 150 gives 0. When the maximum
// falls below the present position, the bar cuts the position back and the children move with it.
void TZelmoraCollectionScrollBox::ApplyRange(bool AHorizontal)
{
    QScrollBar *bar = AHorizontal ? horizontalScrollBar() : verticalScrollBar();
    const int client = AHorizontal ? viewport()->width() : viewport()->height();
    const int range = AHorizontal ? FHRange : FVRange;
    bar->setPageStep(qMax(1, client));
    bar->setRange(0, qMax(0, range - client));
}

int TZelmoraCollectionScrollBox::Increment(bool AHorizontal) const
{
    return (AHorizontal ? horizontalScrollBar() : verticalScrollBar())->singleStep();
}

void TZelmoraCollectionScrollBox::SetIncrement(bool AHorizontal, int AIncrement)
{
    (AHorizontal ? horizontalScrollBar() : verticalScrollBar())->setSingleStep(AIncrement);
}

// Answered from the policy and the range, not from the bar's own visibility, so the answer also
// holds while the list itself is hidden.
bool TZelmoraCollectionScrollBox::IsScrollBarVisible(bool AHorizontal) const
{
    const Qt::ScrollBarPolicy policy = AHorizontal ? horizontalScrollBarPolicy() : verticalScrollBarPolicy();
    const QScrollBar *bar = AHorizontal ? horizontalScrollBar() : verticalScrollBar();
    return policy != Qt::ScrollBarAlwaysOff && bar->maximum() > bar->minimum();
}

void TZelmoraCollectionScrollBox::SetBarVisible(bool AHorizontal, bool AVisible)
{
    const Qt::ScrollBarPolicy policy = AVisible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (AHorizontal)
        setHorizontalScrollBarPolicy(policy);
    else
        setVerticalScrollBarPolicy(policy);
}

// FOnScroll runs after a code that is not handled and after a step the bar cut off at its end, so
// the handler must not take the call as proof of a movement.
void TZelmoraCollectionScrollBox::ScrollMessage(bool AHorizontal, int ACode)
{
    QScrollBar *bar = AHorizontal ? horizontalScrollBar() : verticalScrollBar();
    switch (ACode) {
    case SB_LINELEFT:
        bar->setValue(bar->value() - bar->singleStep());
        break;
    case SB_LINERIGHT:
        bar->setValue(bar->value() + bar->singleStep());
        break;
    case SB_RIGHT:
        bar->setValue(bar->maximum());
        break;
    default:
        break;
    }
    if (FOnScroll)
        FOnScroll(this);
}

// Child coordinates already contain the scroll position, so a negative left is the hidden part:
// -20 at position 100 scrolls to 80. The margins widen the area to be shown. FOnScroll runs at the
// end even if nothing moved or the control is no child of the viewport.
void TZelmoraCollectionScrollBox::ScrollChildIntoView(QWidget *AControl)
{
    if (AControl && AControl->parentWidget() == viewport()) {
        const int hMargin = FHMargin;
        const int vMargin = FVMargin;
        int left = AControl->x() - hMargin;
        int right = AControl->x() + AControl->width() + hMargin;
        int top = AControl->y() - vMargin;
        int bottom = AControl->y() + AControl->height() + vMargin;
        // The extra padding goes to one axis: to the left edge when there is a horizontal margin,
        // else to the top edge when there is a vertical one.
        if (hMargin != 0 && FInvisiblePadding > 0)
            left -= FInvisiblePadding;
        else if (vMargin != 0 && FInvisiblePadding > 0)
            top -= FInvisiblePadding;
        const int clientWidth = ClientWidth();
        const int clientHeight = ClientHeight();
        if (left < 0) {
            SetPosition(true, Position(true) + left);
        } else if (right > clientWidth) {
            // An item wider than the viewport is brought to its left edge and no further. With
            // left 50, right 400 and a client width of 200, right becomes 250, the position grows
            // by 50 and the left edge ends up at 0.
            if (right - left > clientWidth)
                right = left + clientWidth;
            SetPosition(true, Position(true) + right - clientWidth);
        }
        if (top < 0) {
            SetPosition(false, Position(false) + top);
        } else if (bottom > clientHeight) {
            if (bottom - top > clientHeight)
                bottom = top + clientHeight;
            SetPosition(false, Position(false) + bottom - clientHeight);
        }
    }
    if (FOnScroll)
        FOnScroll(this);
}

// Tells whether a key would lead off the list: the child has to be the end item in the direction
// of the key and hold the focus. With a single item this is true in both directions; keys that do
// not navigate give false.
bool TZelmoraCollectionScrollBox::ChildKey(QWidget *AChild, quint16 AKey)
{
    bool towardsStart;
    switch (AKey) {
    case VK_UP:
    case VK_LEFT:
    case VK_HOME:
    case VK_PRIOR:
        towardsStart = true;
        break;
    case VK_DOWN:
    case VK_RIGHT:
    case VK_END:
    case VK_NEXT:
        towardsStart = false;
        break;
    default:
        return false;
    }
    QWidget *end = EndItem(towardsStart);
    return end && end == AChild && end->hasFocus();
}

// First and last go by the order of the viewport's child list, not by the place on the screen, and
// hidden items count as well. Children that are not items, such as placeholders, are passed over;
// a list without items gives nil.
QWidget *TZelmoraCollectionScrollBox::EndItem(bool ATowardsStart) const
{
    QWidget *end = nullptr;
    const QObjectList &children = viewport()->children();
    for (QObject *child : children) {
        if (auto *item = qobject_cast<TZelmoraCollectionItem *>(child)) {
            end = item;
            if (ATowardsStart)
                break;
        }
    }
    return end;
}

void TZelmoraCollectionScrollBox::scrollContentsBy(int dx, int dy)
{
    // A list off screen (its page behind another tab) still changes its
    // position, when a resize that waited for the show cuts the range back;
    // scroll() leaves the children of a hidden widget where they are, and the
    // list would then stay shifted with a position that no longer says so.
    if (!viewport()->isVisible()) {
        for (QObject *object : viewport()->children())
            if (auto *child = qobject_cast<QWidget *>(object); child && !child->isWindow())
                child->move(child->pos() + QPoint(dx, dy));
        return;
    }
    // QWidget::scroll moves the child widgets along with the pixels, so they need no move of their
    // own here.
    viewport()->scroll(dx, dy);
}

bool TZelmoraCollectionScrollBox::viewportEvent(QEvent *AEvent)
{
    switch (AEvent->type()) {
    case QEvent::Paint: {
        QPainter painter(viewport());
        QColor color = ColorToQColor(FColor);
        color.setAlpha(255);
        painter.fillRect(viewport()->rect(), color);
        // The viewport does not fill its own background, so this fill is its whole picture; the
        // items paint themselves over it as children.
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(AEvent);
        if (OnMouseDown)
            OnMouseDown(this, mouse->button() == Qt::RightButton ? mbRight : mbLeft, ShiftStateOf(mouse),
                        mouse->position().toPoint().x(), mouse->position().toPoint().y());
        return true;
    }
    case QEvent::ContextMenu:
        if (PopupMenu)
            PopupMenuFor(PopupMenu, this, static_cast<QContextMenuEvent *>(AEvent)->globalPos());
        return true;
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(AEvent);
        if (OnMouseWheel) {
            bool handled = false;
            TShiftState shift = 0;
            if (wheel->modifiers() & Qt::ShiftModifier)
                shift |= ssShift;
            if (wheel->modifiers() & Qt::ControlModifier)
                shift |= ssCtrl;
            // The handler gets one number: the vertical turn, or the horizontal one when there is
            // no vertical part. The point is in screen coordinates, unlike those of the mouse
            // handlers.
            OnMouseWheel(this, shift, wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x(),
                         wheel->globalPosition().toPoint(), handled);
            // A handler that reports the turn as handled keeps the list where it is; otherwise the
            // base class scrolls it.
            if (handled)
                return true;
        }
        return TScrollBox::viewportEvent(AEvent);
    }
    default:
        return TScrollBox::viewportEvent(AEvent);
    }
}

void TZelmoraCollectionScrollBox::keyPressEvent(QKeyEvent *AEvent)
{
    const quint16 key = VirtualKeyOfQtKey(AEvent->key());
    if (OnKeyDown && key != 0) {
        quint16 handledKey = key;
        OnKeyDown(this, handledKey, ShiftStateOf(AEvent));
        if (handledKey == 0) {
            AEvent->accept();
            return;
        }
    }
    // V ends here whatever the modifiers, so it reaches neither the scroll area nor a parent
    // widget.
    if (key == VK_V) {
        AEvent->accept();
        return;
    }
    TScrollBox::keyPressEvent(AEvent);
}

void TZelmoraCollectionScrollBox::resizeEvent(QResizeEvent *AEvent)
{
    TScrollBox::resizeEvent(AEvent);
    // The content's extent stays the same, but the maximum and the page step depend on the
    // viewport, so both bars are set again. A larger viewport can cut the position back.
    ApplyRange(true);
    ApplyRange(false);
}
