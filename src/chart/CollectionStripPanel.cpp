/*
 * Lays out a row of toggle buttons inside a scroll box, which sits in a narrower child widget that
 * clips it. The row is held as two parallel lists, buttons and their values, so both have to be
 * filled and cleared together. A button's place follows from its index and the scroll position, so
 * changes of position, range or size end in placeItems. SetupControls hands the item length and
 * margin on to the scroll box and has to run again after either changes. UpdatePosition then
 * decides whether the arrows are needed and how much width they take.
 */
#include "CollectionStripPanel.h"

#include "CollectionTypes.h"
#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "ThemeColors.h"
#include "ZelmoraCollectionControls.h"

#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

namespace {

// A plain child widget does not paint its own background, so setting the palette colour shows
// nothing until autoFillBackground is switched on as well.
void paintWith(QWidget *control, TColor color)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, ColorToQColor(color));
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

} // namespace

TCollectionStripPanel::TCollectionStripPanel(QWidget *AOwner)
    : QWidget(AOwner), FColor(clWindow)
{
    paintWith(this, clWindow);

    FScrollBoxRestrictor = new QWidget(this);
    paintWith(FScrollBoxRestrictor, clWindow);

    FScrollBox = new TZelmoraCollectionScrollBox(FScrollBoxRestrictor);
    FScrollBox->FOrientation = cfHorizontal;
    // The bar lies below the clipping restrictor; the arrows and the wheel
    // scroll instead.
    FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScrollBox->horizontalScrollBar()->setTracking(false);
    FScrollBox->SetColor(clWindow);
    FScrollBox->OnMouseWheel = [this](QObject *, TShiftState, int delta, QPoint, bool &handled) {
        wheel(delta, handled);
    };
    // The scroll area moves the buttons only while it is visible; a
    // position changed while the strip is hidden (its tab in the background,
    // a resize that clamps the position) would leave them where they were.
    // The buttons are therefore placed from their index and the position
    // after every change of it.
    connect(FScrollBox->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeItems(); });

    FLeftArrowButton = new TZelmoraCollectionScrollButton(this);
    FRightArrowButton = new TZelmoraCollectionScrollButton(this);
    for (TZelmoraCollectionScrollButton *arrow : {FLeftArrowButton, FRightArrowButton}) {
        arrow->FButtonStyle = cfMetric;
        arrow->FFontColor = 0xFFFFFF;
        arrow->FDrawColor = 0xEDAD38;
        arrow->FDownColor = 0xE1A22E;
        arrow->FHoverColor = 0xFFCC6E;
        arrow->FSelectedColor = 0xEDAD38;
        arrow->FSelectedBorderColor = 0xA36C05;
        arrow->FShowArrow = true;
        arrow->FArrowDirection = arrow == FLeftArrowButton ? arLeft : arRight;
        arrow->OnMouseDown = [this, arrow](QObject *, TMouseButton, TShiftState, int, int) { ArrowDown(arrow); };
        arrow->OnMouseUp = [this, arrow](QObject *, TMouseButton, TShiftState, int, int) { ArrowUp(arrow); };
        arrow->hide();
    }

    FScrollTimer = new TAutoScrollTimer(this);
    FScrollTimer->FScrollBar = FScrollBox;

    FVerticalSplitter = new QWidget(this);
    paintWith(FVerticalSplitter, 0xF0F0F0);
    FVerticalSplitter->hide();
}

// The child widgets are deleted only by the QWidget destructor after this body, so RemoveAllItems
// can still use the scroll box. The timer is stopped first so that no repeat step runs while the
// row is taken down.
TCollectionStripPanel::~TCollectionStripPanel()
{
    FScrollTimer->SetEnabled(false);
    RemoveAllItems();
}

void TCollectionStripPanel::SetupControls()
{
    // 50 pixels for the arrows and 2 for the gap: a strip 300 wide leaves 248 for the buttons. The
    // scroll box is made taller than the restrictor by the height of its bar, which pushes the bar
    // into the clipped part.
    const int arrowsWidth = 50 + 2 * 1;
    FScrollBoxRestrictor->setGeometry(0, 0, qMax(0, width() - arrowsWidth), height());
    const int barHeight = FScrollBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    FScrollBox->setGeometry(0, 0, FScrollBoxRestrictor->width(), FScrollBoxRestrictor->height() + barHeight);
    FScrollBox->SetMargin(true, FItemMargin);
    FScrollBox->SetIncrement(true, FItemLength + FItemMargin);

    placeArrows();
    FScrollTimer->FPressingInterval = 200;
    updateRange();
}

// Undoes AddItem button by button: the picture binding goes before the button it belongs to. Both
// lists are emptied before updateRange, which would otherwise place deleted buttons.
void TCollectionStripPanel::RemoveAllItems()
{
    for (QToolButton *button : std::as_const(FItems)) {
        TImageLoadFunctions::UnbindImageFromControl(this, button);
        delete button;
    }
    FItems.clear();
    FValues.clear();
    updateRange();
}

// The new button's index is the list size before the append. The other buttons are left as they
// are, so a caller passing isDown has to see to it that only one is down. Only the range is
// updated here; the arrows follow with the next UpdatePosition.
void TCollectionStripPanel::AddItem(int value, const QString &imageName, bool isDown, const QString &hintStr)
{
    auto *button = new QToolButton(FScrollBox->Client());
    button->setAutoRaise(true);
    // Clicking the down button puts it up: at most one is down, none may be.
    button->setCheckable(true);
    button->setGeometry(itemLeft(int(FItems.size())) - FScrollBox->Position(true), (height() - FItemLength) / 2,
                        FItemLength, FItemLength);
    TImageLoadFunctions::LoadImageFromResourceName(this, button, imageName, false, true);
    button->setChecked(isDown);
    button->setToolTip(hintStr);
    connect(button, &QToolButton::clicked, this, [this, button] { itemClicked(button); });
    button->show();
    FItems.append(button);
    FValues.append(value);
    updateRange();
}

// By the time clicked arrives the button has already toggled, so isChecked is the new state. The
// callback gets the value both when the button goes down and when it goes up. setChecked on the
// others emits no clicked, so this does not call itself.
void TCollectionStripPanel::itemClicked(QToolButton *button)
{
    const qsizetype index = FItems.indexOf(button);
    if (index < 0)
        return;
    // The buttons form one group: a button that goes down puts the others up.
    if (button->isChecked())
        for (QToolButton *other : std::as_const(FItems))
            if (other != button)
                other->setChecked(false);
    if (FItemClickCallback)
        FItemClickCallback(FValues.at(index));
}

// With the defaults of 15, 25 and 15, button 0 starts at 15, button 1 at 55 and button 2 at 95.
int TCollectionStripPanel::itemLeft(int index) const
{
    return FFirstItemMargin + index * (FItemLength + FItemMargin);
}

// Three buttons with the default sizes end at 95 + 25, and the gap after them makes 135. An empty
// row has no extent, not even the first margin.
int TCollectionStripPanel::ContentExtent() const
{
    return FItems.isEmpty() ? 0 : itemLeft(int(FItems.size()) - 1) + FItemLength + FItemMargin;
}

// A new range need not change the position, and then the bar reports nothing, so the buttons are
// placed here directly.
void TCollectionStripPanel::updateRange()
{
    FScrollBox->SetRange(true, ContentExtent());
    placeItems();
}

void TCollectionStripPanel::placeItems()
{
    const int position = FScrollBox->Position(true);
    const int top = (height() - FItemLength) / 2;
    for (qsizetype i = 0; i < FItems.size(); ++i)
        FItems.at(i)->setGeometry(itemLeft(int(i)) - position, top, FItemLength, FItemLength);
}

void TCollectionStripPanel::placeArrows()
{
    // The arrows and the splitter keep their distance to the right edge
    // whatever width the strip takes after it was set up.
    const int restrictorRight = width() - 50 - 2 * 1;
    FLeftArrowButton->setGeometry(restrictorRight + 10, 13, 15, 26);
    FRightArrowButton->setGeometry(restrictorRight + 10 + 15 + 4, 13, 15, 26);
    FVerticalSplitter->setGeometry(restrictorRight, 2 * 1, 1, qMax(0, height() - 3 * 1));
}

// Asks for the arrow's own hidden flag, since isVisible would also be false while the strip itself
// is not on screen.
bool TCollectionStripPanel::ArrowsShown() const { return !FLeftArrowButton->isHidden(); }

// The row overflows as soon as its end reaches the right edge: with three default buttons, a
// margin of 15 and the restrictor at 0, a width of 135 needs the arrows and 136 does not. With
// arrows the restrictor gives up 54 pixels, which ends it 2 pixels before the splitter.
void TCollectionStripPanel::UpdatePosition()
{
    bool overflow = false;
    if (!FItems.isEmpty())
        overflow = itemLeft(int(FItems.size()) - 1) + FItemLength + FScrollBox->Margin(true)
                   >= width() - FScrollBoxRestrictor->x();
    const int restrictorWidth = overflow ? width() - FScrollBoxRestrictor->x() - 50 - 4 * 1
                                         : width() - FScrollBoxRestrictor->x();
    FScrollBoxRestrictor->resize(qMax(0, restrictorWidth), FScrollBoxRestrictor->height());
    FScrollBox->resize(FScrollBoxRestrictor->width(), FScrollBox->height());
    updateRange();
    placeArrows();
    FVerticalSplitter->setVisible(overflow);
    FLeftArrowButton->setVisible(overflow);
    FRightArrowButton->setVisible(overflow);
}

void TCollectionStripPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UpdatePosition();
}

// The request to centre is used up by the first button that matches, even if the whole row fits
// and nothing scrolls. When no value matches, all buttons go up and the request stays for the next
// call.
void TCollectionStripPanel::SetDown(int value)
{
    for (qsizetype i = 0; i < FItems.size(); ++i) {
        QToolButton *button = FItems.at(i);
        if (FValues.at(i) != value) {
            button->setChecked(false);
            continue;
        }
        button->setChecked(true);
        const int W = FScrollBox->ClientWidth();
        const int R = FScrollBox->Range(true);
        if (FAutoScrollSelectionAtCenter && W < R) {
            const int L = itemLeft(int(i));
            const int S = FItemLength + FItemMargin;
            // Near either end the row goes to that end; between them the position is rounded down
            // to whole buttons. With the default sizes, W = 200 and R = 415, button 2 (L = 95)
            // gives 0, button 8 (L = 335) gives 215, and button 5 (L = 215) gives 40 * (140 / 40)
            // = 120, which shows it at 95.
            if (L < W / 2)
                FScrollBox->SetPosition(true, 0);
            else if (R - L - FItemLength < W / 2)
                FScrollBox->SetPosition(true, R - W);
            else
                FScrollBox->SetPosition(true, S * ((L + FItemLength - W / 2) / S));
        }
        FAutoScrollSelectionAtCenter = false;
    }
    // The arrows take the colour here and not in SetColor, so a new colour reaches them with the
    // next SetDown.
    FLeftArrowButton->SetBackgroundColor(FColor);
    FRightArrowButton->SetBackgroundColor(FColor);
}

void TCollectionStripPanel::SetColor(quint32 color)
{
    FColor = color;
    paintWith(this, color);
    paintWith(FScrollBoxRestrictor, color);
    FScrollBox->SetColor(color);
}

void TCollectionStripPanel::ApplyTheme()
{
    for (QToolButton *button : std::as_const(FItems))
        ApplyThemeToSpeedButton(button, AppDarkMode(), true);
}

void TCollectionStripPanel::ArrowDown(TZelmoraCollectionScrollButton *arrow)
{
    FScrollTimer->FDirection = arrow == FLeftArrowButton ? SB_LINELEFT : SB_LINERIGHT;
    // One step at once; the timer repeats after the pressing interval.
    FScrollTimer->TimerExecute(nullptr);
    FScrollTimer->setInterval(FScrollTimer->FPressingInterval);
    FScrollTimer->SetEnabled(true);
}

void TCollectionStripPanel::ArrowUp(TZelmoraCollectionScrollButton *arrow)
{
    FScrollTimer->SetEnabled(false);
    arrow->setDown(false);
}

// A positive delta moves towards the start of the row. While the strip is disabled, handled is
// left as the caller set it.
void TCollectionStripPanel::wheel(int delta, bool &handled)
{
    if (!isEnabled())
        return;
    const int step = FItemLength + FItemMargin;
    FScrollBox->SetPosition(true, FScrollBox->Position(true) + (delta > 0 ? -step : step));
    handled = true;
}
