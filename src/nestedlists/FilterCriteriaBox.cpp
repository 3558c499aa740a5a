/*
 * Paints a list of rows with a command line below them, all on one grid of equal row heights.
 * Painting refreshes FItemHeight and FSpaceCount, and hit tests, paging and scroll limits work
 * from those numbers, with one row kept free for the commands. A click or a wheel turn on the rows
 * sets the item index first; toggling or moving the current item then ends in RepaintBox and
 * Change. FTopIndex and FLeftIndex are the real scroll state. The scroll bars only mirror them,
 * and FSyncingBars keeps writes to the bars from coming back as scroll requests.
 */
#include "FilterCriteriaBox.h"

#include "ResourcePictures.h"
#include "ThemeColors.h"
#include "UIRoutines.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Divisor of the scale factor: a font 26 pixels high gives FScaledValue 2.0.
constexpr int DesignTextHeight = 13;
// Pixels that one horizontal line step moves the content.
constexpr int HScrollLine = 10;
constexpr TColor CommandColor = 0x20A040;      // RGB(64, 160, 32)
constexpr TColor ApplyModifiedColor = 0x4285F0; // RGB(240, 133, 66)
constexpr TColor ApplyIdleColor = 0x888888;

} // namespace

// The list keeps ownership. Each field is allocated on its own, so the returned pointer stays
// valid while more fields are added, until Clear.
TAvailableField *TAvailableFields::Add()
{
    FItems.append(std::make_shared<TAvailableField>());
    return FItems.last().get();
}

// One set of texts for the whole program, created empty on the first call; assigning to it changes
// the commands of every box.
TBoxCommandTexts &BoxCommandTexts()
{
    static TBoxCommandTexts texts;
    return texts;
}

TCustomBox::TCustomBox(QWidget *AOwner) : QAbstractScrollArea(AOwner)
{
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    const int textHeight = fontMetrics().height();
    // A font 20 pixels high gives 20 / 13 = 1.54, so the row height of 15 set below becomes
    // floor(23.08) = 23.
    FScaledValue = textHeight != DesignTextHeight ? double(textHeight) / DesignTextHeight : 1.0;
    FTopIndex = 0;
    FLeftIndex = 0;
    FItemHeight = ScaleBoxValue(15);
    // One row is held back for the command line: a viewport of 150 pixels with rows of 15 gives 10
    // - 1 = 9.
    FSpaceCount = viewport()->height() / FItemHeight - 1;
    FAvailableFields = std::make_unique<TAvailableFields>();
    Bitmap_check = LoadScaledResourcePicture(ObtainScreenScaledResourceName(QStringLiteral("BTN_CHECK")), 1.0);
    Bitmap_uncheck = LoadScaledResourcePicture(ObtainScreenScaledResourceName(QStringLiteral("BTN_UNCHECK")), 1.0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

TCustomBox::~TCustomBox() = default;

int TCustomBox::ScaleBoxValue(int v) const
{
    return FScaledValue == 1.0 ? v : int(std::floor(v * FScaledValue));
}

void TCustomBox::ResetItemWidths()
{
    FHighestItemWidth = 0;
    SetLeftIndex(0);
}

// Reads the shared texts on each call, so drawing and hit testing measure the same string.
QString TCustomBox::CommandText(TBoxCommand Command) const
{
    const TBoxCommandTexts &texts = BoxCommandTexts();
    switch (Command) {
    case bcFirst: return texts.First;
    case bcUp: return texts.Up;
    case bcDown: return texts.Down;
    case bcApply: return texts.Apply;
    }
    return {};
}

void TCustomBox::RepaintBox()
{
    ResetItemWidths();
    UpdateScrollRanges();
    UpdateScrollPositions();
    viewport()->update();
}

void TCustomBox::Apply(QObject *Sender, bool onApply, bool needChainApply)
{
    Q_UNUSED(Sender);
    // Without a handler FModified stays set, so the pending change is not lost.
    if (!OnApply || !FModified)
        return;
    // Cleared before the handler runs, so a change made inside the handler can set it again. With
    // onApply false the change counts as applied without the handler being called.
    FModified = false;
    viewport()->update();
    if (onApply)
        OnApply(this, needChainApply);
    AfterApply();
}

void TCustomBox::SetTopIndex(int Value)
{
    if (ItemCount() == 0)
        return;
    // The last page stays full: 20 items with room for 6 stop at 14. With 4 items the limit would
    // be -2, which the outer max turns into 0.
    Value = std::max(std::min(Value, ItemCount() - FSpaceCount), 0);
    if (Value == FTopIndex)
        return;
    FTopIndex = Value;
    UpdateScrollPositions();
    viewport()->update();
}

void TCustomBox::SetLeftIndex(int Value)
{
    if (ItemCount() == 0)
        return;
    // Content 500 pixels wide in a viewport of 300 scrolls to 200 at most; narrower content stays
    // at 0.
    Value = std::max(std::min(Value, FHighestItemWidth - viewport()->width()), 0);
    if (Value == FLeftIndex)
        return;
    FLeftIndex = Value;
    UpdateScrollPositions();
    viewport()->update();
}

void TCustomBox::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), ColorToQColor(clWindow));
    painter.setFont(font());
    // Measured anew on each paint, so a changed font reaches the row height that the mouse code
    // divides by.
    FItemHeight = painter.fontMetrics().height() + ScaleBoxValue(2);
    FSpaceCount = viewport()->height() / FItemHeight - 1;
    QRect rect(0, 0, viewport()->width(), FItemHeight);
    for (int i = FTopIndex; i < ItemCount() && i < FTopIndex + GetPageItemCount(); ++i) {
        DrawItem(painter, i, rect);
        rect.translate(0, FItemHeight);
    }
    // The loop leaves rect one row below the last item drawn, which is where the commands belong.
    DrawCommandLine(painter, rect);
}

void TCustomBox::DrawCommandLine(QPainter &Painter, QRect Rect)
{
    Painter.save();
    Painter.setBrush(Qt::NoBrush);
    const int space = Painter.fontMetrics().horizontalAdvance(QLatin1Char(' '));
    for (TBoxCommand command : {bcFirst, bcUp, bcDown, bcApply}) {
        TColor color = CommandColor;
        if (command == bcApply)
            color = FModified ? ApplyModifiedColor : ApplyIdleColor;
        Painter.setPen(ColorToQColor(color));
        // Drawn without mnemonic processing: every "&" shows as it stands.
        const QString shown = CommandText(command);
        Painter.drawText(Rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        // Rect is a copy, so its left edge can serve as the pen position. CommandAreaHit repeats
        // this advance of text width plus one space, and the two must stay in step.
        Rect.setLeft(Rect.left() + Painter.fontMetrics().horizontalAdvance(shown) + space);
    }
    Painter.restore();
}

bool TCustomBox::CommandAreaHit(const QPoint &Point, TBoxCommand Command) const
{
    // The commands follow the last visible item: 3 items left from FTopIndex with room for 9 put
    // them in row 3, while a long list puts them in row 9. GetPageItemCount has to give the same
    // row, since paintEvent places the line by it.
    const int row = std::min(FSpaceCount, ItemCount() - FTopIndex);
    const int top = row * FItemHeight;
    if (Point.y() < top || Point.y() >= top + FItemHeight)
        return false;
    const QFontMetrics metrics = fontMetrics();
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    int left = 0;
    for (TBoxCommand command : {bcFirst, bcUp, bcDown, bcApply}) {
        const int width = metrics.horizontalAdvance(CommandText(command));
        // Ranges are half open and the gaps belong to no command: with texts 40 wide and a space
        // of 4, the first covers 0 to 39 and the second starts at 44. An empty text can't be hit.
        if (command == Command)
            return width > 0 && Point.x() >= left && Point.x() < left + width;
        left += width + space;
    }
    return false;
}

int TCustomBox::ItemIndexAt(const QPoint &Point) const
{
    if (CommandAreaHit(Point, bcFirst))
        return -2;
    // With rows of 15 and FTopIndex 5, a point at y 37 lies in row 2 and gives item 7.
    const int row = Point.y() / FItemHeight;
    return row < GetPageItemCount() ? FTopIndex + row : -1;
}

void TCustomBox::mousePressEvent(QMouseEvent *event)
{
    if (!hasFocus() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    // The command line is tested before the items, and any button pressed on it ends here, so a
    // right click there doesn't alter the selection.
    if (CommandAreaHit(point, bcFirst)) {
        if (left)
            FirstCommandClick(this);
        return;
    }
    if (CommandAreaHit(point, bcUp)) {
        if (left)
            MoveCurrentItem(-1);
        return;
    }
    if (CommandAreaHit(point, bcDown)) {
        if (left)
            MoveCurrentItem(1);
        return;
    }
    if (CommandAreaHit(point, bcApply)) {
        if (left)
            Apply(this, true, true);
        return;
    }
    // Selection comes first because ToggleCurrentItem and BoxKeyDown act on the current item.
    // Every button selects, but just the left one goes on to the item's parts.
    SetItemIndex(ItemIndexAt(point));
    if (!left)
        return;
    const int part = ItemPartAt(point);
    if (part == 0) {
        ToggleCurrentItem();
    } else if (part > 0) {
        SetXIndex(part);
        BoxKeyDown(Qt::Key_Return, Qt::NoModifier);
    }
}

void TCustomBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // Apply shows the hand only while FModified is set, as a click on it does nothing otherwise.
    // Moves without a pressed button arrive here because the constructor turned mouse tracking on.
    const bool hand = CommandAreaHit(point, bcFirst) || CommandAreaHit(point, bcUp) ||
                      CommandAreaHit(point, bcDown) || (FModified && CommandAreaHit(point, bcApply)) ||
                      ItemPartAt(point) > 0;
    if (hand)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    QAbstractScrollArea::mouseMoveEvent(event);
}

void TCustomBox::wheelEvent(QWheelEvent *event)
{
    // The wheel moves the selection by one item per event, whatever the size of the turn. The
    // value isn't clamped here, so SetItemIndex can receive -1 or the item count.
    SetItemIndex(event->angleDelta().y() < 0 ? FItemIndex + 1 : FItemIndex - 1);
    event->accept();
}

void TCustomBox::ToggleCurrentItem()
{
    if (!FCurrentItem)
        return;
    FCurrentItem->Checked = !FCurrentItem->Checked;
    RepaintBox();
    Change();
}

void TCustomBox::MoveCurrentItem(int Delta)
{
    if (!FCurrentItem || !FItems)
        return;
    const int from = int(FItems->indexOf(FCurrentItem));
    if (from < 0)
        return;
    // At the ends the item stays where it is: with 4 items, moving index 3 down gives target 4 and
    // to 3, and moving index 0 up gives target -1 and to 0.
    const int target = from + Delta;
    int to = target;
    if (target < 0)
        to = 0;
    else if (target >= ItemCount())
        to = target - 1;
    FItems->move(from, to);
    SetItemIndex(FItemIndex + Delta);
    RepaintBox();
    Change();
}

// Equality counts as too many, because the command line needs a row too: 10 rows hold 9 items and
// the commands.
bool TCustomBox::NeedsVerticalScrollBar() const { return ItemCount() >= viewport()->height() / FItemHeight; }

bool TCustomBox::NeedsHorizontalScrollBar() const { return viewport()->width() < FHighestItemWidth; }

void TCustomBox::UpdateScrollRanges()
{
    if (ItemCount() == 0)
        return;
    // Changing a range can change the bar's value and so call scrollContentsBy, which must not
    // take that for a scroll by the user.
    FSyncingBars = true;
    const bool vertical = NeedsVerticalScrollBar();
    // With the bar shown the maximum equals the limit in SetTopIndex: 20 items and room for 6 give
    // 20 - 1 - 5 = 14.
    verticalScrollBar()->setRange(0, std::max(0, ItemCount() - 1 - (vertical ? std::max(FSpaceCount - 1, 0) : 0)));
    verticalScrollBar()->setPageStep(std::max(FSpaceCount, 1));
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const bool horizontal = NeedsHorizontalScrollBar();
    horizontalScrollBar()->setRange(0, std::max(0, FHighestItemWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    FSyncingBars = false;
}

void TCustomBox::UpdateScrollPositions()
{
    if (ItemCount() == 0)
        return;
    FSyncingBars = true;
    if (NeedsVerticalScrollBar() && verticalScrollBar()->value() != FTopIndex)
        verticalScrollBar()->setValue(FTopIndex);
    if (NeedsHorizontalScrollBar() && horizontalScrollBar()->value() != FLeftIndex)
        horizontalScrollBar()->setValue(FLeftIndex);
    FSyncingBars = false;
}

void TCustomBox::scrollContentsBy(int, int)
{
    if (FSyncingBars)
        return;
    // The pixel deltas are ignored and nothing is shifted on screen; both indexes are read back
    // from the bars, and the setters repaint if one has changed.
    VScroll(scThumbTrack, verticalScrollBar()->value());
    HScroll(scThumbTrack, horizontalScrollBar()->value());
}

void TCustomBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    FSpaceCount = ItemCount() > 0 ? viewport()->height() / FItemHeight - 1 : 0;
    // Written again with their own values so that they are clamped anew.
    const int top = FTopIndex;
    // No clamped value is negative, so -1 gets past the equality test in SetTopIndex. If it's
    // still there afterwards the list was empty, and the old index is put back.
    FTopIndex = -1;
    SetTopIndex(top);
    if (FTopIndex < 0)
        FTopIndex = top;
    const int left = FLeftIndex;
    FLeftIndex = -1;
    SetLeftIndex(left);
    if (FLeftIndex < 0)
        FLeftIndex = left;
    UpdateScrollRanges();
    UpdateScrollPositions();
    viewport()->update();
}

void TCustomBox::VScroll(TScrollCode Code, int ThumbPos)
{
    switch (Code) {
    case scLineUp:
        if (FTopIndex > 0)
            SetTopIndex(FTopIndex - 1);
        break;
    case scLineDown: SetTopIndex(FTopIndex + 1); break;
    // Pages overlap by one row: from top 10 with 6 rows, a page up goes to 5 and a page down to
    // 15, so one known row stays in view.
    case scPageUp: SetTopIndex(std::max(FTopIndex - GetPageItemCount() + 1, 0)); break;
    case scPageDown: SetTopIndex(FTopIndex + GetPageItemCount() - 1); break;
    case scThumbTrack: SetTopIndex(ThumbPos); break;
    case scOther: break;
    }
}

void TCustomBox::HScroll(TScrollCode Code, int ThumbPos)
{
    switch (Code) {
    case scLineUp: SetLeftIndex(FLeftIndex - HScrollLine); break;
    case scLineDown: SetLeftIndex(FLeftIndex + HScrollLine); break;
    case scPageUp: SetLeftIndex(FLeftIndex - viewport()->width()); break;
    case scPageDown: SetLeftIndex(FLeftIndex + viewport()->width()); break;
    case scThumbTrack: SetLeftIndex(ThumbPos); break;
    case scOther: break;
    }
}
