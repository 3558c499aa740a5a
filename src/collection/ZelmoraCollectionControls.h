// The controls a collection frame builds its lists from: the view panel, the
// scroll box that holds the items, the item (an owner-drawn pill or a flat
// box around a host control) with its caption and icons, the scroll arrows
// and their repeat timer, the action buttons and the placeholder.
//
// The items of a list are children of the scroll box's viewport, and
// scrolling moves them (QWidget::scroll), so an item's x() and y() are in
// the list's client coordinates with the scroll offset included, as the
// layout and the drop handling expect.
//
// Colours are 0x00BBGGRR values (ThemeColors.h). Main thread only.
#pragma once

#include "CollectionTypes.h"
#include "DarkThemeControls.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QMenu;
class QPainter;
class QPainterPath;
class TZelmoraCollectionItem;
class TZelmoraCollectionScrollBox;

enum TArrowDirection : quint8 { arTop, arDown, arLeft, arRight };
enum TControlPosition : quint8 { cpNone, cpCenter, cpTop, cpBottom, cpLeft, cpRight };
enum TEllipsisPosition : quint8 { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };
enum TVerticalAlignment : quint8 { taAlignTop, taAlignBottom, taVerticalCenter };

using TClickItemObject = std::function<void(TZelmoraCollectionItem *Item, int ViewIndex, int ItemIndex)>;
using TMouseEventHandler = std::function<void(QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveHandler = std::function<void(QObject *Sender, TShiftState Shift, int X, int Y)>;
using TKeyEventHandler = std::function<void(QObject *Sender, quint16 &Key, TShiftState Shift)>;
using TMouseWheelHandler =
    std::function<void(QObject *Sender, TShiftState Shift, int WheelDelta, QPoint MousePos, bool &Handled)>;

// The pressed state of a draw request.
inline constexpr unsigned ODS_SELECTED = 0x0001;
struct TDrawItemStruct {
    unsigned itemState = 0;
};

// Anchors of a child of a view panel: which edges keep their distance to
// the panel's edges when the panel is resized.
enum TAnchor : int { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
void SetAnchors(QWidget *AControl, int AAnchors);
int Anchors(const QWidget *AControl);

// Pops a menu up for the control it belongs to; while it shows, its
// handlers (aboutToShow among them) read that control back with
// PopupComponent, whatever the mouse pointer is over.
void PopupMenuFor(QMenu *AMenu, QWidget *AComponent, QPoint AGlobalPos);
QWidget *PopupComponent(const QMenu *AMenu);

// n scaled to a control's scale (100 % in Qt's device-independent pixels).
int CollectionScale(int AValue);

// The four arc squares of the rounded outline of a W x H control: top left,
// top right, bottom right, bottom left, each of side R, inset by ALeftTop at
// the left and top and by ARightBottom at the right and bottom.
QList<QRect> RoundedOutlineSquares(int W, int H, int R, int ALeftTop, int ARightBottom);
QPainterPath RoundedOutlinePath(int W, int H, int R, int ALeftTop, int ARightBottom);

// A panel that paints its colour; the base of labels, icon panels and
// action buttons.
class TCollectionPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TCollectionPanel(QWidget *AParent = nullptr);
    TColor Color() const { return FColor; }
    // Repaints only when the colour changes.
    void SetColor(TColor AColor);

protected:
    void paintEvent(QPaintEvent *AEvent) override;

private:
    TColor FColor = clBtnFace;
};

class TZelmoraCollectionItemLabel : public TCollectionPanel
{
    Q_OBJECT

public:
    explicit TZelmoraCollectionItemLabel(QWidget *AParent = nullptr);

    TColor FFontColor = 0xFFFFFF;
    TEllipsisPosition FEllipsisPosition = epNone;
    bool FIsBold = false;
    bool FIsHovering = false;
    int FHoveringCursor = 0;
    bool FUnderlineWhenHovering = false;
    TClickItemObject FClickItemLabel;
    Qt::Alignment FAlignment = Qt::AlignHCenter;
    TVerticalAlignment FVerticalAlignment = taAlignTop;

    void setText(const QString &AText);
    QString getText() const { return FText; }
    int ObtainTextHeight() const;
    int ObtainTextWidth() const;
    // The text as painted: shortened by the ellipsis rule to the width.
    QString DisplayText() const;
    void HoverEnter();
    void HoverLeave();

protected:
    void paintEvent(QPaintEvent *AEvent) override;

private:
    QFont CanvasFont() const;
    QString FText;
};

class TZelmoraCollectionItemImagePanel;

class TZelmoraCollectionItemImage : public QLabel
{
    Q_OBJECT

public:
    explicit TZelmoraCollectionItemImage(QWidget *AParent = nullptr);

    bool FIsHovering = false;
    int FHoveringCursor = 0;
    TClickItemObject FClickItemImage;
    TZelmoraCollectionItemImagePanel *FParentPanel = nullptr;
    int FDefaultWidth = 0;
    int FDefaultHeight = 0;

    void UpdateSize(int newWidth, int newHeight);
    void HoverEnter();
    void HoverLeave();
};

class TZelmoraCollectionItemImagePanel : public TCollectionPanel
{
    Q_OBJECT

public:
    explicit TZelmoraCollectionItemImagePanel(QWidget *AParent = nullptr);
    TZelmoraCollectionItemImage *Image() const { return FImage; }

    int FParentHeight = 0;

private:
    TZelmoraCollectionItemImage *FImage;
};

// One draggable item: an owner-drawn button with a caption, icons on both
// sides, an optional chevron and an opaque object of the host.
class TZelmoraCollectionItem : public TButton
{
    Q_OBJECT

public:
    explicit TZelmoraCollectionItem(QWidget *AParent = nullptr);
    ~TZelmoraCollectionItem() override;

    TZelmoraCollectionItemLabel *getLabel() const { return FLabel; }
    void setCMObject(void *ACMObject) { FCMObject = ACMObject; }
    void *getCMObject() const { return FCMObject; }

    TZelmoraCollectionItemImage *AddLeftImage();
    TZelmoraCollectionItemImage *AddRightImage();
    void HideAllImages();
    int ObtainWidthWithoutLabel() const;
    int ObtainLabelTextWidth() const;
    bool IsInDropDownArea(int X) const;
    // Draws the item for a draw request; the frame also draws drag pictures
    // with it.
    virtual void DrawCollectionItem(const TDrawItemStruct &ADrawItem, QPainter &ACanvas);

    TColor Color() const { return FColor; }
    void SetColor(TColor AColor);
    QWidget *CustomDrawControl() const { return FCustomDrawControl; }
    void SetCustomDrawControl(QWidget *AControl) { FCustomDrawControl = AControl; }
    bool IsCustomDrawControlActivated() const { return FIsCustomDrawControlActivated; }
    QString CollectionItemDisplayName() const { return FCollectionItemDisplayName; }
    void SetCollectionItemDisplayName(const QString &AName) { FCollectionItemDisplayName = AName; }
    bool IsSelected() const { return FIsSelected; }
    void SetIsSelected(bool AValue) { FIsSelected = AValue; }
    bool IsError() const { return FIsError; }
    void SetIsError(bool AValue);
    bool IsUnused() const { return FIsUnused; }
    void SetIsUnused(bool AValue);
    int ViewIndex() const { return FViewIndex; }
    int ItemIndex() const { return FItemIndex; }
    const QList<TZelmoraCollectionItemImagePanel *> &LeftImagePanels() const { return FLeftImagePanels; }
    const QList<TZelmoraCollectionItemImagePanel *> &RightImagePanels() const { return FRightImagePanels; }
    TLabel *OuterLabel() const { return FOuterLabel; }

    void ItemMouseEnter();
    void ItemMouseLeave();
    // After a menu of the item that held the pointer has closed: the item is
    // no longer pressed, and it leaves unless the pointer is over it.
    void MenuClosed();
    // Scales the spacings and paddings by M / D.
    virtual void ChangeScale(int M, int D);

    // Events the frame installs.
    TMouseEventHandler OnMouseDown;
    TMouseEventHandler OnMouseUp;
    TMouseMoveHandler OnMouseMove;
    TKeyEventHandler OnKeyDown;
    QPointer<QMenu> PopupMenu;
    QPointer<QMenu> DropDownMenu;

    // Fields the frame and the painter read and write.
    TZelmoraCollectionFrameStyle FFrameStyle = cfDefault;
    QPointer<QWidget> FCustomDrawControl;
    bool FIsCustomDrawControlActivated = false;
    void *FCMObject = nullptr;
    TLabel *FOuterLabel = nullptr;
    int FControlLabelSpacing = 6;
    int FLabelWidth = 0;
    TControlPosition FLabelPosition = cpNone;
    TZelmoraCollectionItemLabel *FLabel = nullptr;
    QString FCollectionItemDisplayName;
    TColor FDrawColor = 0xFFFFFF;
    TColor FHoverColor = 0xFFFFFF;
    TColor FDownColor = 0xFFFFFF;
    TColor FSelectedColor = 0xFFFFFF;
    TColor FSelectedBorderColor = 0xFFFFFF;
    TColor FDragOverColor = 0xFFFFFF;
    TColor FFontColor = 0xFFFFFF;
    TColor FErrorColor = 0xFFFFFF;
    TColor FHoverErrorColor = 0xFFFFFF;
    TColor FDownErrorColor = 0xFFFFFF;
    TColor FSelectedErrorColor = 0xFFFFFF;
    TColor FSelectedBorderErrorColor = 0xFFFFFF;
    TColor FDragOverErrorColor = 0xFFFFFF;
    TColor FUnusedColor = 0xFFFFFF;
    TColor FHoverUnusedColor = 0xFFFFFF;
    TColor FDownUnusedColor = 0xFFFFFF;
    TColor FSelectedUnusedColor = 0xFFFFFF;
    bool FShowArrow = false;
    TArrowDirection FArrowDirection = arDown;
    bool FOnCNDrawItem = false;
    bool FIsSelected = false;
    bool FIsEntered = false;
    bool FIsError = false;
    bool FIsUnused = false;
    int FCustomControlBorderEdge = 0;
    bool FIsDragOver = false;
    bool FIsDragging = false;
    int FVisibleLeftImageCount = 0;
    QList<TZelmoraCollectionItemImagePanel *> FLeftImagePanels;
    int FVisibleRightImageCount = 0;
    QList<TZelmoraCollectionItemImagePanel *> FRightImagePanels;
    int FLeftPadding = 0;
    int FRightPadding = 0;
    int FImageSpacing = 0;
    int FViewIndex = 0;
    int FItemIndex = 0;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    bool event(QEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;
    void enterEvent(QEnterEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;

    // The colour set of the item's state: draw, hover, down, selected,
    // selected border, drag over.
    struct TColorSet {
        TColor Draw, Hover, Down, Selected, SelectedBorder, DragOver;
    };
    TColorSet StateColors() const;
    void DrawChevron(QPainter &ACanvas, TColor AColor) const;
    void LayoutCaptionAndIcons();

private:
    TZelmoraCollectionItemImage *AddImage(QList<TZelmoraCollectionItemImagePanel *> &APanels, int &ACount);
    void DrawDefault(const TDrawItemStruct &ADrawItem, QPainter &ACanvas, const TColorSet &AColors);
    void DrawMetric(const TDrawItemStruct &ADrawItem, QPainter &ACanvas, const TColorSet &AColors);
    void DrawSort(const TDrawItemStruct &ADrawItem, QPainter &ACanvas, const TColorSet &AColors);

    TColor FColor = clBtnFace;
};

// An item that draws only a chevron; two of them scroll a list.
class TZelmoraCollectionScrollButton : public TZelmoraCollectionItem
{
    Q_OBJECT

public:
    explicit TZelmoraCollectionScrollButton(QWidget *AParent = nullptr);
    void DrawCollectionItem(const TDrawItemStruct &ADrawItem, QPainter &ACanvas) override;
    void SetBackgroundColor(TColor AColor) { SetColor(AColor); }

    TZelmoraCollectionFrameStyle FButtonStyle = cfDefault;
};

// Repeats the scrolling while a scroll arrow is held.
class TAutoScrollTimer : public QTimer
{
    Q_OBJECT

public:
    explicit TAutoScrollTimer(QObject *AOwner = nullptr);
    void SetEnabled(bool AEnabled);
    bool Enabled() const { return isActive(); }
    void TimerExecute(QObject *Sender);

    QPointer<TZelmoraCollectionScrollBox> FScrollBar;
    int FDirection = SB_LINELEFT;
    int FInitialDelayInterval = 200;
    int FPressingInterval = 50;
};

// A small image button with an optional hover image.
class TZelmoraCollectionActionButton : public TCollectionPanel
{
    Q_OBJECT

public:
    explicit TZelmoraCollectionActionButton(QWidget *AParent = nullptr);
    QLabel *Image() const { return FImage; }
    QLabel *HoveringImage() const { return FHoveringImage; }
    void SetChangeImageWhenHovering(bool value);
    void ShowHoveringImage();
    void ShowNormalImage();

    std::function<void(QObject *Sender)> OnMouseEnter;
    std::function<void(QObject *Sender)> OnMouseLeave;
    std::function<void(QObject *Sender)> OnClick;

protected:
    void enterEvent(QEnterEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    QLabel *FImage;
    QLabel *FHoveringImage;
    bool FPressed = false;
};

// The control shown at the end of a list for adding.
class TZelmoraCollectionPlaceholder : public QWidget
{
    Q_OBJECT

public:
    explicit TZelmoraCollectionPlaceholder(QWidget *AParent = nullptr);

    TZelmoraCollectionItemLabel *getLabel();
    int ObtainLabelTextWidth() const;
    int ObtainRequiredWidth() const;
    QWidget *CustomDrawControl() const { return FCustomDrawControl; }
    void SetCustomDrawControl(QWidget *AControl) { FCustomDrawControl = AControl; }
    TColor Color() const { return FColor; }
    void SetColor(TColor AColor);
    void PlaceholderMouseEnter();
    void PlaceholderMouseLeave();
    virtual void ChangeScale(int M, int D);

    std::function<void(QObject *Sender)> OnClick;

    TZelmoraCollectionFrameStyle FFrameStyle = cfDefault;
    QPointer<QWidget> FCustomDrawControl;
    TLabel *FOuterLabel = nullptr;
    int FControlLabelSpacing = 6;
    int FLabelWidth = 0;
    TControlPosition FLabelPosition = cpNone;
    TZelmoraCollectionItemLabel *FLabel = nullptr;
    TColor FDrawColor = 0x808080;
    TColor FHoverColor = clWindow;
    TColor FDownColor = clWindow;
    bool FIsDown = false;
    bool FIsEntered = false;
    int FCustomControlBorderEdge = 0;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void enterEvent(QEnterEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
    TColor FColor = clWindow;
};

// The panel of one list; draws a border while a drag may drop into it.
class TZelmoraCollectionView : public QWidget
{
    Q_OBJECT

public:
    explicit TZelmoraCollectionView(QWidget *AParent = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(TColor AColor);

    TColor FBorderColor = clWindow;
    TColor FErrorColor = clWindow;
    bool FShowBorder = false;
    bool FIsError = false;
    bool FUseDottedBorder = true;
    bool FCanShowDragCollectionItemBorderIndicator = false;

    TMouseEventHandler OnMouseDown;

    // Sets a flag of the drag border and repaints when the border may show.
    void SetShowBorder(bool AValue);
    void SetIsError(bool AValue);

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

public:
    // The anchored children are placed for the panel's present size: every
    // one of them (ChildrenPlacedForCurrentSize), or those placed so far
    // when the panel has not yet arranged any (NoteChildrenPlaced).
    void ChildrenPlacedForCurrentSize() { FArrangedSize = size(); }
    void NoteChildrenPlaced()
    {
        if (!FArrangedSize.isValid())
            FArrangedSize = size();
    }
    // Moves the anchored children for the change since they were last
    // arranged; the resize event does it too, but not before the panel shows.
    void ArrangeChildren();

private:
    TColor FColor = clWindow;
    QSize FArrangedSize; // the size the anchored children are placed for
};

// The scroll box of one list. Its children live in the viewport.
class TZelmoraCollectionScrollBox : public TScrollBox
{
    Q_OBJECT

public:
    explicit TZelmoraCollectionScrollBox(QWidget *AParent = nullptr);

    // The widget the list's controls are children of.
    QWidget *Client() const { return viewport(); }
    int ClientWidth() const { return viewport()->width(); }
    int ClientHeight() const { return viewport()->height(); }
    TColor Color() const { return FColor; }
    void SetColor(TColor AColor);

    int FInvisiblePadding = 0;
    TNotifyEvent FOnScroll;
    TZelmoraCollectionFrameOrientation FOrientation = cfHorizontal;

    // The scroll position of one bar and a range in the list's own terms:
    // the extent of the content, the position running from 0 to the range
    // less the client size.
    int Position(bool AHorizontal) const;
    void SetPosition(bool AHorizontal, int APosition);
    int Range(bool AHorizontal) const;
    void SetRange(bool AHorizontal, int ARange);
    int Margin(bool AHorizontal) const { return AHorizontal ? FHMargin : FVMargin; }
    void SetMargin(bool AHorizontal, int AMargin) { (AHorizontal ? FHMargin : FVMargin) = AMargin; }
    int Increment(bool AHorizontal) const;
    void SetIncrement(bool AHorizontal, int AIncrement);
    bool IsScrollBarVisible(bool AHorizontal) const;
    void SetBarVisible(bool AHorizontal, bool AVisible);
    void SetAutoRange(bool AEnable) { FAutoRange = AEnable; }
    bool AutoRange() const { return FAutoRange; }

    // A scroll message: one line, or to the end, then OnScroll.
    void ScrollMessage(bool AHorizontal, int ACode);
    // Scrolls a child into view and reports OnScroll.
    void ScrollChildIntoView(QWidget *AControl);
    // A child received a key: true when the list swallows it.
    bool ChildKey(QWidget *AChild, quint16 AKey);
    // The first or the last item among the children, in child order.
    QWidget *EndItem(bool ATowardsStart) const;

    TMouseEventHandler OnMouseDown;
    TMouseWheelHandler OnMouseWheel;
    TKeyEventHandler OnKeyDown;
    QPointer<QMenu> PopupMenu;

protected:
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void ApplyRange(bool AHorizontal);
    TColor FColor = clWindow;
    int FHRange = 0;
    int FVRange = 0;
    int FHMargin = 0;
    int FVMargin = 0;
    bool FAutoRange = true;
};
