// Sizing and placing the controls of one view: the view band, the scroll
// box and its restrictor, the separators, the items, action buttons,
// placeholder, insert line, scroll arrows, title and no-items message; the
// scroll range and whether a scroll bar or the arrows are needed.
#include "ZelmoraCollectionFrame.h"

#include <QLabel>

#include <cmath>

namespace {

// Tests the widget's own hidden flag, not whether it is on screen: an item of a frame that has not
// been shown yet still counts, so a layout done before the frame appears gives the same result as
// one done after.
bool Shown(const QWidget *AControl)
{
    return !AControl->isHidden();
}

// A panel resized here moves its anchored children at once: while it is
// hidden its resize event comes only when it shows, after the layout has
// placed some of those children itself.
void ArrangeAnchored(QWidget *APanel)
{
    // A null panel, or one that is not a TZelmoraCollectionView, makes the cast return null and is
    // left alone, so callers may pass view and restrictor alike.
    if (auto *panel = qobject_cast<TZelmoraCollectionView *>(APanel))
        panel->ArrangeChildren();
}

} // namespace

// Lines up one view's visible items, then its action buttons, then its placeholder, along the
// orientation, and hands over to LayoutCollectionItemList. That second pass starts from the
// coordinate the first visible item gets here, and across in the non-default styles it keeps the
// widths set here. Down in those styles LayoutDownItems does not run, so the places given here are
// the final ones.
void TZelmoraCollectionFrame::PositionCollectionItemList(int viewIndex)
{
    if (viewIndex < 0 || viewIndex >= FCollectionItems.size())
        return;
    const bool horizontal = FOrientation == cfHorizontal;
    // In these two styles an item's width follows its label text instead of the picture.
    const bool pill = FFrameStyle == cfMetric || FFrameStyle == cfSort;
    const QList<TZelmoraCollectionItem *> &items = FCollectionItems[viewIndex];
    int position = FCollectionInvisiblePadding;
    bool first = true;
    // Gives the gap before the next control: the leading padding for the first one, the item
    // spacing after that. It changes state, so it has to be called exactly once per placed control
    // and after the hidden check. With invisible padding 10, left padding 8, spacing 4 and items
    // 100 wide, the first item starts at 18 and the second at 18 + 100 + 4 = 122.
    auto lead = [&]() {
        const int gap = first ? (horizontal ? FCollectionItemPadding.left() : FCollectionItemPadding.top())
                              : FCollectionItemSpacing;
        first = false;
        return gap;
    };
    QWidget *previous = nullptr;
    for (TZelmoraCollectionItem *item : items) {
        if (!Shown(item))
            continue;
        if (horizontal) {
            const int left = position + lead();
            int itemWidth = item->width();
            if (pill) {
                // The width is everything besides the label plus the text, held between the item
                // width and the maximum; the maximum is applied last and wins if the two conflict.
                // With 30 besides the label, a text of 200 and limits 80 and 180, 230 becomes 180
                // and the label gets min(200, 150) = 150. A text of 20 gives 50, raised to 80, and
                // the label stays 20 wide.
                const int besides = item->ObtainWidthWithoutLabel();
                const int textWidth = item->ObtainLabelTextWidth();
                itemWidth = besides + textWidth;
                if (itemWidth < FCollectionItemWidth)
                    itemWidth = FCollectionItemWidth;
                if (itemWidth > FCollectionItemMaxWidth)
                    itemWidth = FCollectionItemMaxWidth;
                TZelmoraCollectionItemLabel *label = item->getLabel();
                label->resize(qMin(textWidth, itemWidth - besides), label->height());
            }
            item->setGeometry(left, item->y(), itemWidth, item->height());
            position = left + itemWidth;
        } else {
            const int top = position + lead();
            item->move(item->x(), top);
            position = top + item->height();
        }
        // The tab order follows the visible items.
        if (previous)
            QWidget::setTabOrder(previous, item);
        previous = item;
    }
    for (TZelmoraCollectionActionButton *button : FCollectionActionButtonList[viewIndex]) {
        if (horizontal) {
            button->move(position + lead(), button->y());
            position = button->x() + button->width();
        } else {
            button->move(button->x(), position + lead());
            position = button->y() + button->height();
        }
    }
    TZelmoraCollectionPlaceholder *placeholder = FCollectionPlaceholderList[viewIndex];
    if (Shown(placeholder)) {
        if (horizontal) {
            const int left = position + lead();
            placeholder->setGeometry(left, placeholder->y(), pill ? placeholder->ObtainRequiredWidth() : placeholder->width(),
                                     placeholder->height());
        } else {
            placeholder->move(placeholder->x(), position + lead());
            if (pill)
                placeholder->resize(placeholder->ObtainRequiredWidth(), placeholder->height());
        }
    }

    const bool savedFrame = FAutoSizeCollectionFrame;
    const bool savedItem = FAutoSizeCollectionItem;
    // LayoutCollectionItemList sizes bands and items when these two flags are set. They are forced
    // on for this one call, so the list is laid out completely whatever the frame's own settings
    // are.
    FAutoSizeCollectionFrame = true;
    FAutoSizeCollectionItem = true;
    // Puts the caller's flags back when the function is left, after the layout below has run, and
    // also if that layout throws.
    struct TRestore {
        TZelmoraCollectionFrame *Frame;
        bool Frame_, Item;
        ~TRestore()
        {
            Frame->FAutoSizeCollectionFrame = Frame_;
            Frame->FAutoSizeCollectionItem = Item;
        }
    } restore{this, savedFrame, savedItem};
    LayoutCollectionItemList(viewIndex);
}

// Divides an item or placeholder between its custom control and its label, in the default style;
// LayoutAcrossMetricItems sets its labels itself. It has to run after the control has its final
// size, because everything is measured from that size. The custom control is inset by selection
// spacing plus edge, so a selection border around it stays free.
void TZelmoraCollectionFrame::ArrangeInside(QWidget *control, QWidget *customControl, QWidget *label,
                                            TControlPosition position, int controlLabelSpacing, int labelWidth,
                                            int labelTextHeight, bool isItem)
{
    if (FFrameStyle != cfDefault)
        return;
    const int s = FCollectionItemSelectionBorderSpacing;
    const int e = FCollectionItemCustomControlBorderEdge;
    const int W = control->width();
    const int H = control->height();
    const bool labelShown = Shown(label) && (position == cpBottom || position == cpLeft);
    // With the label hidden, or in a position other than bottom or left, the custom control takes
    // the whole area inside the inset. The label's geometry is then left as it was.
    if (!labelShown) {
        if (customControl) {
            customControl->setGeometry(s + e, s + e, W - 2 * (s + e), H - 2 * (s + e));
            customControl->show();
        }
        return;
    }
    auto *itemLabel = qobject_cast<TZelmoraCollectionItemLabel *>(label);
    if (position == cpBottom) {
        if (customControl) {
            // What remains above the label once both insets, the gap and the text are taken off.
            // With H 130, s 2, e 2, text 16 and gap 4 the height is 130 - 2 - 16 - 4 - 4 - 2 =
            // 102; the label starts at 4 + 102 + 2 + 4 = 112 and its text ends at 128, leaving s
            // below. This matches the item height c + f + LS + text that the callers compute.
            const int height = H - s - labelTextHeight - controlLabelSpacing - (s + e) - e;
            customControl->setGeometry(s + e, s + e, W - 2 * (s + e), height);
            customControl->show();
            label->setGeometry(s, (s + e) + height + e + controlLabelSpacing, labelWidth, label->height());
            // Text wider than the label is aligned left so that its beginning is at the label's
            // edge; text that fits is centred under the picture.
            if (isItem && itemLabel)
                itemLabel->FAlignment = itemLabel->ObtainTextWidth() > labelWidth ? Qt::AlignLeft : Qt::AlignHCenter;
        } else {
            label->setGeometry(s, H - labelTextHeight - s, labelWidth, label->height());
        }
    } else {
        if (customControl) {
            // The same sum sideways, with the control placed from the right edge. With W 200,
            // label 60, gap 4, s 2 and e 2 the width is 128 and the control starts at 68, which is
            // the label's end at 62 plus the gap and the edge.
            const int width = W - s - labelWidth - controlLabelSpacing - (s + e) - e;
            customControl->setGeometry(W - (s + e) - width, s + e, width, H - 2 * (s + e));
            customControl->show();
        }
        label->setGeometry(s, s, labelWidth, label->height());
    }
}

// Sets the scroll range to the far end of the furthest shown child plus the box's margin. Child
// coordinates are shifted by scrolling, so the scroll position is added back: scrolled by 100, a
// child at 50 that is 80 wide ends at 230. With nothing shown the range is just the margin.
void TZelmoraCollectionFrame::RecomputeScrollRange(TZelmoraCollectionScrollBox *box, bool horizontal)
{
    int maximum = 0;
    const int position = box->Position(horizontal);
    // Every shown widget directly in the client counts, whatever its class; children that are not
    // widgets are skipped.
    for (QObject *object : box->Client()->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || !Shown(child))
            continue;
        maximum = qMax(maximum, horizontal ? position + child->x() + child->width()
                                           : position + child->y() + child->height());
    }
    box->SetRange(horizontal, maximum + box->Margin(horizontal));
}

// Predicts, without moving anything, whether the content would fill or exceed the box if items
// were sized as though there were no scroll bar. The layout needs the answer before it sizes the
// items, since a bar takes room across the list and so makes the items smaller. The buttons count
// with their present size.
bool TZelmoraCollectionFrame::OverflowTest(int viewIndex, int firstVisible)
{
    const bool horizontal = FOrientation == cfHorizontal;
    // Without a scroll bar the arrows take over, and LayoutAcrossScrolling decides about them from
    // the real positions of the controls.
    if (horizontal && !FUseScrollbar)
        return false;
    TZelmoraCollectionScrollBox *box = FScrollBoxList[viewIndex];
    const QMargins &pad = FCollectionItemPadding;
    const int s = FCollectionItemSelectionBorderSpacing;
    const int e = FCollectionItemCustomControlBorderEdge;
    // The frame around the picture on both sides together; the callers of the layout helpers
    // compute the same value as the f of ItemListLayout.
    const int f = 2 * s + 2 * e;
    const int LS = FCollectionItemLabelSpacing;
    const double r = double(FCollectionItemWidth) / FCollectionItemHeight;
    const QList<TZelmoraCollectionItem *> &items = FCollectionItems[viewIndex];
    TZelmoraCollectionPlaceholder *placeholder = FCollectionPlaceholderList[viewIndex];
    int c;
    if (horizontal) {
        const int TH = TextHeightWp(font());
        const int h = box->height();
        if (!FShowCollectionItemLabel)
            c = h - pad.top() - pad.bottom() - f;
        else if (h < 1 || h - pad.top() - pad.bottom() - LS - TH - f >= h / 2)
            c = h - pad.top() - pad.bottom() - LS - TH - f;
        else
            c = h - pad.top() - pad.bottom() - f;
    } else {
        const int w = box->width();
        if (!FShowCollectionItemLabel) {
            c = w - pad.left() - pad.right() - f;
        } else {
            // The widest shown label, the placeholder's included, sets one label width for the
            // whole list, up to the allowed maximum.
            int L = 0;
            for (TZelmoraCollectionItem *item : items)
                if (Shown(item))
                    L = qMax(L, item->getLabel()->ObtainTextWidth());
            if (Shown(placeholder))
                L = qMax(L, placeholder->ObtainLabelTextWidth());
            L = qMin(L, FCollectionItemLabelMaxWidth);
            if (w < 1 || w - pad.left() - pad.right() - LS - L - f >= w / 2)
                c = w - pad.left() - pad.right() - LS - L - f;
            else
                c = w - pad.left() - pad.right() - f;
        }
    }
    // No room for a picture, for instance because the box has no size yet, is reported as no
    // overflow, so no space is set aside for a bar.
    if (c < 1)
        return false;
    // Goes from the picture's size across the list to the item's length along it. The ratio
    // applies to the picture and the frame is added afterwards: with r 1.5 and c 60 the length is
    // 90 + f across and 40 + f down.
    const int length = horizontal ? int(std::floor(r * c)) + f : int(std::floor(c / r)) + f;
    const int leading = horizontal ? pad.left() : pad.top();
    int sum = 0;
    int visibleCount = 0;
    // A firstVisible of -1 means no item shows: the condition fails at once and the sum starts
    // with the buttons or the placeholder, the first of which then takes the leading padding.
    for (int j = qMax(0, firstVisible); firstVisible >= 0 && j < items.size(); ++j) {
        if (!Shown(items[j]))
            continue;
        sum += (visibleCount == 0 ? leading : FCollectionItemSpacing) + length;
        ++visibleCount;
    }
    const auto &buttons = FCollectionActionButtonList[viewIndex];
    for (int j = 0; j < buttons.size(); ++j)
        sum += ((visibleCount == 0 && j == 0) ? leading : FCollectionItemSpacing) +
               (horizontal ? buttons[j]->width() : buttons[j]->height());
    if (Shown(placeholder))
        sum += ((visibleCount == 0 && buttons.isEmpty()) ? leading : FCollectionItemSpacing) + length;
    // The end paddings are added when there is content to pad; an empty list keeps the sum at
    // zero.
    if (sum > 0)
        sum += FCollectionInvisiblePadding + box->Margin(horizontal);
    // Content that fills the box exactly already counts as overflowing. With items 100 long,
    // leading 10 and spacing 4, three items take 110 + 104 + 104 = 318, which is too much for a
    // box 300 wide even before the end paddings.
    return sum >= (horizontal ? box->width() : box->height());
}

// What the steps of laying out one collection's items share: its parts,
// which of its items show, and the measures of an item.
struct TZelmoraCollectionFrame::ItemListLayout {
    int viewIndex = 0;
    // One scaled pixel, and the border of the drag indicator around a view.
    int p = 0;
    int b = 0;
    // These pointers borrow the frame's widgets and lists. The struct lives on the stack of
    // LayoutCollectionItemList and must not be kept beyond that call.
    TZelmoraCollectionView *view = nullptr;
    TZelmoraCollectionScrollBox *box = nullptr;
    // May be null when the view has no restrictor; the helpers that use it then fall back to the
    // scroll box.
    QWidget *restrictor = nullptr;
    const QList<QWidget *> *splitters = nullptr;
    const QList<TZelmoraCollectionItem *> *items = nullptr;
    const QList<TZelmoraCollectionActionButton *> *buttons = nullptr;
    TZelmoraCollectionPlaceholder *placeholder = nullptr;
    const QList<TZelmoraCollectionScrollButton *> *arrows = nullptr;
    // The number of collections sharing the frame, at least 1 by the check in
    // LayoutCollectionItemList, since band sizes are divided by it. The last view has no separator
    // to leave room for.
    int N = 0;
    bool last = false;
    // The index of the first item that shows, or -1 when none does; visibleCount is zero in
    // exactly that case.
    int firstVisible = -1;
    int visibleCount = 0;
    // The frame an item's picture takes beyond its size: selection spacing
    // and custom control edge on both sides.
    int f = 0;
    // The height of a line of the frame's text.
    int TH = 0;
    // An item's width to its height.
    double r = 1;
};

// Across: the view's band, with its scroll box and separators.
void TZelmoraCollectionFrame::LayoutAcrossBand(const ItemListLayout &layout)
{
    const int viewIndex = layout.viewIndex;
    const int p = layout.p;
    const int b = layout.b;
    TZelmoraCollectionView *view = layout.view;
    TZelmoraCollectionScrollBox *box = layout.box;
    QWidget *restrictor = layout.restrictor;
    const QList<QWidget *> &splitters = *layout.splitters;
    const int N = layout.N;
    const bool last = layout.last;
    if (FAutoSizeCollectionFrame) {
        // Each band holds its own separator except the last, so one separator is added back before
        // dividing. With height 302, border 1, p 1 and three views this is 301 / 3 = 100, and the
        // views start at 1, 101 and 201. The inner height is then 97 for the first two and 98 for
        // the last.
        const int bandHeight = N < 2 ? height() - 2 * b : (height() - 2 * b + p) / N;
        view->setGeometry(view->x(), b + viewIndex * bandHeight, view->width(), bandHeight);
        ArrangeAnchored(view);
        const int inner = bandHeight - 2 * b - (last ? 0 : p);
        if (!FUseScrollbar && restrictor) {
            restrictor->resize(restrictor->width(), inner);
            ArrangeAnchored(restrictor);
            // The box is made higher than the restrictor by the thickness of a scroll bar, so the
            // strip for its own bar falls beyond the restrictor's height. This is why the item
            // area is later measured from the restrictor and not from the box.
            box->resize(box->width(), inner + ScrollBarExtent());
        } else {
            box->resize(box->width(), inner);
        }
        // The second separator, if there is one, belongs to the scroll arrows and is shown
        // together with them; the first one closes the band at its lower end.
        if (splitters.size() > 1)
            splitters[1]->resize(splitters[1]->width(), inner);
        if (!splitters.isEmpty())
            splitters[0]->move(splitters[0]->x(), bandHeight - p - b);
    }
}

// Across, in the default style: items as large as the band allows, their
// labels shown when they leave the picture half the band.
void TZelmoraCollectionFrame::LayoutAcrossDefaultItems(const ItemListLayout &layout, int running)
{
    const int viewIndex = layout.viewIndex;
    TZelmoraCollectionScrollBox *box = layout.box;
    QWidget *restrictor = layout.restrictor;
    const QList<TZelmoraCollectionItem *> &items = *layout.items;
    const QList<TZelmoraCollectionActionButton *> &buttons = *layout.buttons;
    TZelmoraCollectionPlaceholder *placeholder = layout.placeholder;
    const QList<TZelmoraCollectionScrollButton *> &arrows = *layout.arrows;
    const int firstVisible = layout.firstVisible;
    const int visibleCount = layout.visibleCount;
    const QMargins &pad = FCollectionItemPadding;
    const int f = layout.f;
    const int Sp = FCollectionItemSpacing;
    const int LS = FCollectionItemLabelSpacing;
    const int TH = layout.TH;
    const double r = layout.r;
    const auto leadFor = [&](bool isFirst) { return isFirst ? pad.left() : Sp; };
    int h = (FUseScrollbar || !restrictor) ? box->height() : restrictor->height();
    // The test works with the full box height. If it finds an overflow the items are sized for
    // what the bar leaves, so h has to be settled before any size below is derived from it.
    if (FUseScrollbar && OverflowTest(viewIndex, firstVisible))
        h = box->height() - ScrollBarExtent();
    int c;
    bool labelShown;
    if (FShowCollectionItemLabel) {
        // The picture's height if a line of label text goes below it. With paddings 10 and 10, f
        // 8, LS 4 and TH 16, a height of 100 gives 52, at least half, so labels show. A height of
        // 90 gives 42, less than 45, so the labels go and the picture grows to 90 - 20 - 8 = 62.
        const int a = h - pad.top() - pad.bottom() - f - LS - TH;
        labelShown = a >= h / 2;
        c = labelShown ? a : h - pad.top() - pad.bottom() - f;
    } else {
        labelShown = false;
        c = h - pad.top() - pad.bottom() - LS - TH - f;
    }
    // The ratio applies to the picture alone and the frame is added after rounding down: r 1.5, c
    // 52 and f 8 give 78 + 8 = 86.
    const int itemWidth = int(std::floor(r * c)) + f;
    for (int j = 0; j < items.size(); ++j) {
        TZelmoraCollectionItem *item = items[j];
        if (!Shown(item))
            continue;
        TZelmoraCollectionItemLabel *label = item->getLabel();
        if (!labelShown)
            label->hide();
        else if (!label->getText().isEmpty())
            label->show();
        const int left = running + leadFor(j == firstVisible);
        // Each item uses its own label's text height here, while the band was divided using the
        // line height of the frame's font.
        const int itemHeight = c + f + (labelShown ? LS + label->ObtainTextHeight() : 0);
        item->setGeometry(left, pad.top(), itemWidth, itemHeight);
        item->FLabelWidth = FShowCollectionItemLabel ? itemWidth - f : 0;
        ArrangeInside(item, item->FCustomDrawControl, label, item->FLabelPosition,
                      item->FControlLabelSpacing, item->FLabelWidth, label->ObtainTextHeight(), true);
        running = left + itemWidth;
    }
    // Just the indicator's height and top follow the items; its place along the list is not
    // decided here.
    if (FInsertIndicator)
        FInsertIndicator->setGeometry(FInsertIndicator->x(), pad.top(), FInsertIndicator->width(),
                                      c + f + (labelShown ? LS + TH : 0));
    for (int j = 0; j < buttons.size(); ++j) {
        const int left = running + ((visibleCount == 0 && j == 0) ? pad.left() : Sp);
        // Buttons keep their own size and are centred in the height left for items.
        buttons[j]->move(left, (h - buttons[j]->height()) / 2);
        running = left + buttons[j]->width();
    }
    if (Shown(placeholder)) {
        TZelmoraCollectionItemLabel *label = placeholder->FLabel;
        const int left = running + ((visibleCount == 0 && buttons.isEmpty()) ? pad.left() : Sp);
        const int labelHeight = label->ObtainTextHeight();
        placeholder->setGeometry(left, pad.top(), itemWidth,
                                 c + f + (labelShown ? LS + labelHeight : 0));
        placeholder->FLabelWidth = FShowCollectionItemLabel ? itemWidth - f : 0;
        ArrangeInside(placeholder, placeholder->FCustomDrawControl, label, placeholder->FLabelPosition,
                      placeholder->FControlLabelSpacing, placeholder->FLabelWidth, labelHeight, false);
    }
    if (!FUseScrollbar)
        for (TZelmoraCollectionScrollButton *arrow : arrows)
            arrow->setGeometry(arrow->x(), pad.top(), arrow->width(), c + f + (labelShown ? LS + TH : 0));
    // One scroll step is three fifths of the distance from one item to the next: with r 1.5, c 52,
    // f 8 and spacing 4 that is 90 * 3 / 5 = 54. Multiplying before dividing keeps the integer
    // rounding small.
    FScrollBarIncrement = int(std::floor(r * c + f + Sp)) * 3 / 5;
}

// Across, in the metric style: items as wide as they are, as high as the band.
void TZelmoraCollectionFrame::LayoutAcrossMetricItems(const ItemListLayout &layout, int running)
{
    TZelmoraCollectionScrollBox *box = layout.box;
    QWidget *restrictor = layout.restrictor;
    const QList<TZelmoraCollectionItem *> &items = *layout.items;
    const QList<TZelmoraCollectionActionButton *> &buttons = *layout.buttons;
    TZelmoraCollectionPlaceholder *placeholder = layout.placeholder;
    const QList<TZelmoraCollectionScrollButton *> &arrows = *layout.arrows;
    const int firstVisible = layout.firstVisible;
    const int visibleCount = layout.visibleCount;
    const QMargins &pad = FCollectionItemPadding;
    const int f = layout.f;
    const int Sp = FCollectionItemSpacing;
    const double r = layout.r;
    const auto leadFor = [&](bool isFirst) { return isFirst ? pad.left() : Sp; };
    const int rh = restrictor ? restrictor->height() : box->height();
    // There is no selection frame or label line to take off in this style, so items fill the
    // height between the paddings. Their widths stay as PositionCollectionItemList set them from
    // the label text.
    const int c = rh - pad.top() - pad.bottom();
    for (int j = 0; j < items.size(); ++j) {
        TZelmoraCollectionItem *item = items[j];
        if (!Shown(item))
            continue;
        const int left = running + leadFor(j == firstVisible);
        item->setGeometry(left, pad.top(), item->width(), c);
        item->FLabelWidth = 0;
        TZelmoraCollectionItemLabel *label = item->getLabel();
        // The label keeps its place and width and is inset by S(3) at top and bottom.
        label->setGeometry(label->x(), S(3), label->width(), c - 2 * S(3));
        running = left + item->width();
    }
    if (FInsertIndicator)
        FInsertIndicator->setGeometry(FInsertIndicator->x(), pad.top(), FInsertIndicator->width(), c);
    for (int j = 0; j < buttons.size(); ++j) {
        const int left = running + ((visibleCount == 0 && j == 0) ? pad.left() : Sp);
        buttons[j]->move(left, (rh - buttons[j]->height()) / 2);
        running = left + buttons[j]->width();
    }
    if (Shown(placeholder)) {
        const int left = running + ((visibleCount == 0 && buttons.isEmpty()) ? pad.left() : Sp);
        placeholder->setGeometry(left, pad.top(), placeholder->width(), c);
        placeholder->FLabelWidth = 0;
        placeholder->FLabel->setGeometry(placeholder->FLabel->x(), S(3), placeholder->FLabel->width(),
                                         c - 2 * S(3));
    }
    for (TZelmoraCollectionScrollButton *arrow : arrows)
        arrow->setGeometry(arrow->x(), pad.top(), arrow->width(), c);
    FScrollBarIncrement = int(std::floor(r * c + f + Sp)) * 3 / 5;
}

// Across: the items, the buttons and placeholder after them, and the title.
void TZelmoraCollectionFrame::LayoutAcrossItems(const ItemListLayout &layout)
{
    const int viewIndex = layout.viewIndex;
    TZelmoraCollectionScrollBox *box = layout.box;
    QWidget *restrictor = layout.restrictor;
    const QList<TZelmoraCollectionItem *> &items = *layout.items;
    const int firstVisible = layout.firstVisible;
    const QMargins &pad = FCollectionItemPadding;
    const int IP = FCollectionInvisiblePadding;
    // Both flags are needed: with either off, items, title and scroll increment all keep their
    // present values.
    if (!FAutoSizeCollectionFrame || !FAutoSizeCollectionItem)
        return;
    // Starts from where the first visible item is now, so a scrolled list does not jump. An item
    // at -82 with left padding 8 gives -90, and adding the padding again puts it back at -82. With
    // no visible item the row starts after the invisible padding.
    const int running = firstVisible >= 0 ? items[firstVisible]->x() - pad.left() : IP;
    if (FFrameStyle == cfDefault)
        LayoutAcrossDefaultItems(layout, running);
    else
        LayoutAcrossMetricItems(layout, running);
    if (FShowCollectionViewTitle && viewIndex < FCollectionLabelList.size()) {
        TLabel *title = FCollectionLabelList[viewIndex];
        const int area = (FUseScrollbar || !restrictor) ? box->height() : restrictor->height();
        title->move(title->x(), (area - TextHeightWp(title->font())) / 2);
    }
    box->SetIncrement(true, FScrollBarIncrement);
}

// Across: the scroll bar's range, or the scroll arrows shown when the
// items go past the restrictor.
void TZelmoraCollectionFrame::LayoutAcrossScrolling(const ItemListLayout &layout)
{
    const int viewIndex = layout.viewIndex;
    const int b = layout.b;
    TZelmoraCollectionView *view = layout.view;
    TZelmoraCollectionScrollBox *box = layout.box;
    QWidget *restrictor = layout.restrictor;
    const QList<QWidget *> &splitters = *layout.splitters;
    const QList<TZelmoraCollectionItem *> &items = *layout.items;
    const QList<TZelmoraCollectionActionButton *> &buttons = *layout.buttons;
    TZelmoraCollectionPlaceholder *placeholder = layout.placeholder;
    const QList<TZelmoraCollectionScrollButton *> &arrows = *layout.arrows;
    const int firstVisible = layout.firstVisible;
    if (!FUseScrollbar && restrictor) {
        // The range must be current before the box is asked whether its bar shows.
        if (box->AutoRange())
            RecomputeScrollRange(box, true);
        bool overflow = box->IsScrollBarVisible(true);
        // The full width the restrictor may take when no arrows are needed.
        const int available = width() - view->x() - restrictor->x() - 4 * b;
        if (!overflow) {
            restrictor->resize(available, restrictor->height());
        } else {
            // A bar that shows is not proof enough: an earlier pass may have narrowed the box to
            // make room for the arrows. Content ending at 470 overflows a box narrowed to 450 but
            // fits the 500 available, so the ends are compared with the available width and the
            // restrictor can grow back.
            overflow = false;
            const int position = box->Position(true);
            const int margin = box->Margin(true);
            // Adds the scroll position back to get the control's end in the unscrolled row;
            // touching the limit counts as going past it.
            auto reaches = [&](const QWidget *w) {
                return position + w->x() + w->width() + margin >= available;
            };
            for (int j = qMax(0, firstVisible); firstVisible >= 0 && j < items.size() && !overflow; ++j)
                if (Shown(items[j]) && reaches(items[j]))
                    overflow = true;
            // The buttons stand in one row, so the end of the last one answers for them all.
            if (!overflow && !buttons.isEmpty() && reaches(buttons.last()))
                overflow = true;
            if (!overflow && Shown(placeholder) && reaches(placeholder))
                overflow = true;
            // Gives up S(50) of the width while the arrows are shown.
            restrictor->resize(overflow ? available - S(50) : available, restrictor->height());
        }
        ArrangeAnchored(restrictor);
        // The box follows the restrictor's new width; its extra height for the hidden bar strip
        // stays.
        box->resize(restrictor->width(), box->height());
        if (splitters.size() > 1)
            splitters[1]->setVisible(overflow);
        for (TZelmoraCollectionScrollButton *arrow : arrows)
            arrow->setVisible(overflow);
    } else if (FUseScrollbar) {
        RecomputeScrollRange(box, true);
        // Items already made smaller for a bar may now fit without it. The range is then raised to
        // one pixel beyond the box, so the bar for which the room was left does appear: a box 300
        // wide gets at least 301. The conditions repeat those under which LayoutAcrossDefaultItems
        // left that room.
        if (FFrameStyle == cfDefault && FAutoSizeCollectionFrame && FAutoSizeCollectionItem &&
            OverflowTest(viewIndex, firstVisible) && box->Range(true) < box->width() + 1)
            box->SetRange(true, box->width() + 1);
    }
}

// Down, in the default style: items as wide as the band allows, their
// labels beside them when they leave the picture half the width; true when
// the items need a scroll bar.
bool TZelmoraCollectionFrame::LayoutDownItems(const ItemListLayout &layout)
{
    const int viewIndex = layout.viewIndex;
    TZelmoraCollectionScrollBox *box = layout.box;
    const QList<TZelmoraCollectionItem *> &items = *layout.items;
    const QList<TZelmoraCollectionActionButton *> &buttons = *layout.buttons;
    TZelmoraCollectionPlaceholder *placeholder = layout.placeholder;
    const int firstVisible = layout.firstVisible;
    const int visibleCount = layout.visibleCount;
    const QMargins &pad = FCollectionItemPadding;
    const int f = layout.f;
    const int Sp = FCollectionItemSpacing;
    const int LS = FCollectionItemLabelSpacing;
    const int IP = FCollectionInvisiblePadding;
    const double r = layout.r;
    bool needBar = false;
    int w = box->width();
    // Takes the bar's thickness off the width before any item size is derived from it, and reports
    // the bar to the caller, which adjusts the range to match.
    if (OverflowTest(viewIndex, firstVisible)) {
        w -= ScrollBarExtent();
        needBar = true;
    }
    int c;
    int L = 0;
    bool labelShown = false;
    if (!FShowCollectionItemLabel) {
        c = w - pad.left() - pad.right() - f;
    } else {
        // One label width for all rows, taken from the widest shown label and capped, keeps the
        // pictures aligned in a column.
        for (TZelmoraCollectionItem *item : items)
            if (Shown(item))
                L = qMax(L, item->getLabel()->ObtainTextWidth());
        if (Shown(placeholder))
            L = qMax(L, placeholder->ObtainLabelTextWidth());
        L = qMin(L, FCollectionItemLabelMaxWidth);
        if (w < 1 || w - pad.left() - pad.right() - LS - L >= w / 2) {
            labelShown = true;
            c = w - pad.left() - pad.right() - LS - L - f;
        } else {
            c = w - pad.left() - pad.right() - f;
        }
    }
    // Here the width is given and the height follows: c 120 with r 1.5 and f 8 gives 80 + 8 = 88.
    const int itemHeight = int(std::floor(c / r)) + f;
    FScrollBarIncrement = (int(std::floor(c / r)) + f + Sp) * 3 / 5;
    box->SetIncrement(false, FScrollBarIncrement);
    // As across, the first visible item keeps its present top, so the scroll position survives the
    // layout.
    int running = firstVisible >= 0 ? items[firstVisible]->y() - pad.top() : IP;
    const int itemWidth = c + f + (labelShown ? LS + L : 0);
    for (int j = 0; j < items.size(); ++j) {
        TZelmoraCollectionItem *item = items[j];
        if (!Shown(item))
            continue;
        TZelmoraCollectionItemLabel *label = item->getLabel();
        if (!labelShown)
            label->hide();
        else if (!label->getText().isEmpty())
            label->show();
        const int top = running + (j == firstVisible ? pad.top() : Sp);
        item->setGeometry(pad.left(), top, itemWidth, itemHeight);
        if (labelShown)
            item->FLabelWidth = L;
        ArrangeInside(item, item->FCustomDrawControl, label, item->FLabelPosition, item->FControlLabelSpacing,
                      item->FLabelWidth, label->ObtainTextHeight(), true);
        running = top + itemHeight;
    }
    if (FInsertIndicator)
        FInsertIndicator->setGeometry(pad.left(), FInsertIndicator->y(), itemWidth, FInsertIndicator->height());
    for (int j = 0; j < buttons.size(); ++j) {
        const int top = running + ((visibleCount == 0 && j == 0) ? pad.top() : Sp);
        // Buttons are centred in the width that remains beside a scroll bar.
        buttons[j]->move((w - buttons[j]->width()) / 2, top);
        running = top + buttons[j]->height();
    }
    if (Shown(placeholder)) {
        const int top = running + ((visibleCount == 0 && buttons.isEmpty()) ? pad.top() : Sp);
        placeholder->setGeometry(pad.left(), top, itemWidth, itemHeight);
        if (labelShown)
            placeholder->FLabelWidth = L;
        ArrangeInside(placeholder, placeholder->FCustomDrawControl, placeholder->FLabel,
                      placeholder->FLabelPosition, placeholder->FControlLabelSpacing, placeholder->FLabelWidth,
                      placeholder->FLabel->ObtainTextHeight(), false);
    }
    return needBar;
}

// Lays out one view from the outside in: frame, view, scroll box, items, then scroll range or
// arrows. Each step measures what the one before has set, so their order matters.
void TZelmoraCollectionFrame::LayoutCollectionItemList(int viewIndex)
{
    // Checks the index against the list of views. The other per-view lists below are read with the
    // same index and must hold an entry for every view; just the restrictor list may be shorter.
    if (FCollectionSize < 1 || viewIndex < 0 || viewIndex >= FCollectionViewList.size())
        return;
    const bool horizontal = FOrientation == cfHorizontal;
    const int p = S(1);
    const int b = FCanShowDragCollectionItemBorderIndicator ? p : 0;
    TZelmoraCollectionView *view = FCollectionViewList[viewIndex];
    TZelmoraCollectionScrollBox *box = FScrollBoxList[viewIndex];
    QWidget *restrictor = viewIndex < FScrollBoxRestrictorList.size() ? FScrollBoxRestrictorList[viewIndex] : nullptr;
    const QList<QWidget *> &splitters = FCollectionSplitterPanelList[viewIndex];
    const QList<TZelmoraCollectionItem *> &items = FCollectionItems[viewIndex];
    const auto &buttons = FCollectionActionButtonList[viewIndex];
    TZelmoraCollectionPlaceholder *placeholder = FCollectionPlaceholderList[viewIndex];
    const auto &arrows = FCollectionScrollButtons[viewIndex];
    TLabel *noItems = FNoItemLabelList[viewIndex];
    const int N = FCollectionSize;

    // The views follow the frame's size first, also when the frame was
    // resized while hidden and has not been told yet.
    ArrangeChildren();
    if (horizontal)
        view->resize(width() - view->x() - b, view->height());
    else
        view->resize(view->width(), height() - view->y() - b);
    ArrangeAnchored(view);

    // Hidden items stay in the list but take no room. The first shown one gets the leading padding
    // instead of the spacing.
    int firstVisible = -1;
    int visibleCount = 0;
    for (int j = 0; j < items.size(); ++j)
        if (Shown(items[j])) {
            if (firstVisible < 0)
                firstVisible = j;
            ++visibleCount;
        }

    const int s = FCollectionItemSelectionBorderSpacing;
    const int e = FCollectionItemCustomControlBorderEdge;
    ItemListLayout layout;
    layout.viewIndex = viewIndex;
    layout.p = p;
    layout.b = b;
    layout.view = view;
    layout.box = box;
    layout.restrictor = restrictor;
    layout.splitters = &splitters;
    layout.items = &items;
    layout.buttons = &buttons;
    layout.placeholder = placeholder;
    layout.arrows = &arrows;
    layout.N = N;
    layout.last = viewIndex == N - 1;
    layout.firstVisible = firstVisible;
    layout.visibleCount = visibleCount;
    layout.f = 2 * s + 2 * e;
    layout.TH = TextHeightWp(font());
    // The lower limit of 1 keeps the ratio finite when the item height is zero.
    layout.r = double(FCollectionItemWidth) / qMax(1, FCollectionItemHeight);

    if (horizontal) {
        // The band sets the height from which the items are sized, and the last step reads the
        // items' final places to set the range or show the arrows.
        LayoutAcrossBand(layout);
        LayoutAcrossItems(layout);
        LayoutAcrossScrolling(layout);
        // The no-items message.
        if (Shown(noItems))
            noItems->move((view->width() - noItems->width()) / 2, (view->height() - noItems->height()) / 2);
        return;
    }

    // A vertical list.
    if (FAutoSizeCollectionFrame) {
        // Width 302 with border 1 and three views gives bands of 100. A remainder of the division
        // stays unused at the right.
        const int bandWidth = (width() - 2 * b) / N;
        view->setGeometry(b + viewIndex * bandWidth, view->y(), bandWidth, view->height());
        ArrangeAnchored(view);
        box->resize(bandWidth - 2 * b, box->height());
        if (!splitters.isEmpty())
            splitters[0]->move(bandWidth - p - b, splitters[0]->y());

        // LayoutDownItems does the placing as well as answering, so it has to stay last in this
        // condition: it must run when both earlier tests hold and must not run otherwise.
        const bool needBar = FAutoSizeCollectionItem && FFrameStyle == cfDefault && LayoutDownItems(layout);
        if (FAutoSizeCollectionItem) {
            RecomputeScrollRange(box, false);
            // Items narrowed for a bar may fit exactly without one; a range one pixel beyond the
            // box makes the bar show in the space left for it.
            if (needBar && box->Range(false) < box->height() + 1)
                box->SetRange(false, box->height() + 1);
            // Called on each such pass, not just when the answer changes, and with false in the
            // styles that skip LayoutDownItems.
            if (OnShowScrollbar)
                OnShowScrollbar(viewIndex, needBar);
        }
    }
    if (Shown(noItems)) {
        // Centred when more than S(8) remains in total on both sides beyond the margins' limit; a
        // wider message starts at S(8), so its beginning is not pushed off the left edge.
        const int left = noItems->width() + 2 * S(8) < view->width() ? (view->width() - noItems->width()) / 2 : S(8);
        noItems->move(left, (view->height() - noItems->height()) / 2);
    }
}

void TZelmoraCollectionFrame::FrameResize(QObject *)
{
    for (int i = 0; i < FCollectionSize && i < FCollectionViewList.size(); ++i) {
        LayoutCollectionItemList(i);
        TZelmoraCollectionScrollBox *box = FScrollBoxList[i];
        // The scroll handler is run after each layout even if the position did not change, so
        // whatever it keeps in step with the box is brought up to date with the new sizes.
        if (box->FOnScroll)
            box->FOnScroll(box);
    }
}

// Places the lists again in the non-default styles, keeping each box's scroll position. It does
// nothing while FIsReconstructing is set, which also stops a nested call from the loop below.
void TZelmoraCollectionFrame::RelayoutCollectionItemLists()
{
    if (FFrameStyle == cfDefault || FIsReconstructing)
        return;
    if (FFrameStyle == cfMetric && OnCollectionFrameSizeChanged) {
        // The height the frame needs for its collections, separators between them included. With p
        // 1, item height 30, paddings 5 and 5 and two collections this is 2 + (30 + 10 + 2) * 2 +
        // 1 = 87. The handler is told before the lists are placed, so a new frame height is
        // already used below.
        const int p = S(1);
        OnCollectionFrameSizeChanged(
            this, 2 * p +
                      (FCollectionItemHeight + FCollectionItemPadding.top() + FCollectionItemPadding.bottom() + 2 * p) *
                          FCollectionSize +
                      p * (FCollectionSize - 1));
    }
    const bool horizontal = FOrientation == cfHorizontal;
    for (int i = 0; i < FScrollBoxList.size(); ++i) {
        TZelmoraCollectionScrollBox *box = FScrollBoxList[i];
        // Remembered because PositionCollectionItemList places the controls from the start of the
        // row, without regard to scrolling.
        const int position = box->Position(horizontal);
        const bool saved = FIsReconstructing;
        FIsReconstructing = true;
        // Holds back painting while the controls move through their intermediate places.
        box->setUpdatesEnabled(false);
        struct TRestore {
            TZelmoraCollectionFrame *Frame;
            TZelmoraCollectionScrollBox *Box;
            bool Horizontal;
            int Position;
            bool Saved;
            // Runs at the end of each turn of the loop, after the layout: the old position is set
            // once the new range is known, and the reconstructing flag is given back last, so that
            // it still covers the scrolling.
            ~TRestore()
            {
                Box->setUpdatesEnabled(true);
                Box->viewport()->update();
                Box->SetPosition(Horizontal, Position);
                Frame->FIsReconstructing = Saved;
            }
        } restore{this, box, horizontal, position, saved};
        PositionCollectionItemList(i);
    }
}

// Multiplies the stored measures by M / D; M 3 and D 2 turn an item width of 80 into 120. It runs
// no list layout itself, so the new measures take effect in the next one.
void TZelmoraCollectionFrame::ChangeScale(int M, int D)
{
    FScalePercent = MulDiv(FScalePercent, M, D);
    // Measures are listed one by one here; a new one that should follow the scale has to be added,
    // or it keeps its old size.
    for (int *value : {&FCollectionItemWidth, &FCollectionItemMaxWidth, &FCollectionItemHeight,
                       &FCollectionItemMaxHeight, &FCollectionInvisiblePadding, &FCollectionItemSpacing})
        *value = MulDiv(*value, M, D);
    FCollectionItemPadding = QMargins(MulDiv(FCollectionItemPadding.left(), M, D),
                                      MulDiv(FCollectionItemPadding.top(), M, D),
                                      MulDiv(FCollectionItemPadding.right(), M, D),
                                      MulDiv(FCollectionItemPadding.bottom(), M, D));
    FCollectionItemLabelSpacing = MulDiv(FCollectionItemLabelSpacing, M, D);
    FCollectionItemLabelMaxWidth = MulDiv(FCollectionItemLabelMaxWidth, M, D);
    // Each box holds its own copy of the step for both directions, and not every style and
    // orientation computes it again during layout, so the copies are scaled too.
    for (TZelmoraCollectionScrollBox *box : FScrollBoxList) {
        box->SetIncrement(true, MulDiv(box->Increment(true), M, D));
        box->SetIncrement(false, MulDiv(box->Increment(false), M, D));
    }
    for (const auto &items : FCollectionItems)
        for (TZelmoraCollectionItem *item : items)
            item->ChangeScale(M, D);
    for (TZelmoraCollectionPlaceholder *placeholder : FCollectionPlaceholderList)
        placeholder->ChangeScale(M, D);
}
