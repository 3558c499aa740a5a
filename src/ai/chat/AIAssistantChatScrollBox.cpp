/*
 * Scrolls the chat's column and paints its vertical bar through an own style when the light look
 * is on. The scrolling methods set the bars' values; Qt answers a changed value with
 * scrollContentsBy, which repaints and reports vertical moves to OnVScroll. Screen rectangles are
 * first mapped to the viewport and then take the same way as client rectangles.
 */
#include "AIAssistantChatScrollBox.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace {

// The base style's bar with a light track and a grey thumb; the arrows are
// the base style's.
class TLightBarStyle : public QProxyStyle
{
public:
    // A proxy style takes ownership of its base style, so it gets a fresh instance by name;
    // handing it the application's own style object would delete that one along with the proxy.
    TLightBarStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawComplexControl(ComplexControl AControl, const QStyleOptionComplex *AOption, QPainter *APainter,
                            const QWidget *AWidget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(AOption);
        if (AControl != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(AControl, AOption, APainter, AWidget);
            return;
        }
        APainter->fillRect(bar->rect, QColor(0xF0, 0xF0, 0xF0));
        // With nothing to scroll, or when disabled, the bar shows its track and arrows without a
        // thumb.
        if (bar->maximum > bar->minimum && (bar->state & State_Enabled)) {
            const bool hot = (bar->state & State_MouseOver) || (bar->activeSubControls & SC_ScrollBarSlider);
            const QRect thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, AWidget);
            APainter->fillRect(thumb.adjusted(2, 0, -2, 0), hot ? QColor(0xA6, 0xA6, 0xA6) : QColor(0xC2, 0xC2, 0xC2));
        }
        for (const auto &[line, arrow] : {std::pair{SC_ScrollBarSubLine, PE_IndicatorArrowUp},
                                          std::pair{SC_ScrollBarAddLine, PE_IndicatorArrowDown}}) {
            // The copy carries the bar's state and palette, and its rectangle is narrowed to one
            // arrow button so that the glyph is drawn there.
            QStyleOption glyph = *bar;
            glyph.rect = subControlRect(CC_ScrollBar, bar, line, AWidget);
            if (bar->orientation == Qt::Horizontal)
                drawPrimitive(arrow == PE_IndicatorArrowUp ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight, &glyph,
                              APainter, AWidget);
            else
                drawPrimitive(arrow, &glyph, APainter, AWidget);
        }
    }
};

} // namespace

TAIAssistantChatScrollBox::TAIAssistantChatScrollBox(QWidget *AOwner) : TScrollBox(AOwner)
{
    setFrameShape(QFrame::NoFrame);
    // This hides the horizontal bar, but its value can still be set, which ScrollToClientRect
    // does. As the widget is not resizable by the area, the content keeps the size its owner gives
    // it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    verticalScrollBar()->setTracking(true);
}

void TAIAssistantChatScrollBox::SetLightBar(bool AValue)
{
    // The style is made on first use and kept for later switches. setStyle does not take
    // ownership, hence the parent; a null style brings back the application's.
    if (AValue && !FLightBarStyle) {
        FLightBarStyle = new TLightBarStyle;
        FLightBarStyle->setParent(this);
    }
    verticalScrollBar()->setStyle(AValue ? FLightBarStyle : nullptr);
}

bool TAIAssistantChatScrollBox::IsVertScrollBarAtBottom() const
{
    const QScrollBar *bar = verticalScrollBar();
    // A column that fits the view has value and maximum both 0 and so counts as being at the
    // bottom.
    return bar->value() >= bar->maximum();
}

void TAIAssistantChatScrollBox::ScrollToBottom()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void TAIAssistantChatScrollBox::ScrollToClientRect(QRect ARect)
{
    const QSize view = viewport()->size();
    if (ARect.left() < 0) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + ARect.left());
    } else if (ARect.right() + 1 > view.width()) {
        if (ARect.width() > view.width())
            ARect.setWidth(view.width());
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + ARect.right() + 1 - view.width());
    }
    // In a view 400 high, a rectangle at 450 with height 100 ends at 550, so the bar moves by 150
    // and the rectangle ends at the lower edge. One at 100 with height 600 is first cut to 400 and
    // moves by 100, which puts its top at the view's top.
    if (ARect.top() < 0) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + ARect.top());
    } else if (ARect.bottom() + 1 > view.height()) {
        if (ARect.height() > view.height())
            ARect.setHeight(view.height());
        verticalScrollBar()->setValue(verticalScrollBar()->value() + ARect.bottom() + 1 - view.height());
    }
    viewport()->update();
}

void TAIAssistantChatScrollBox::ScrollToScreenRect(const QRect &ARect)
{
    const QPoint topLeft = viewport()->mapFromGlobal(ARect.topLeft());
    ScrollToClientRect(QRect(topLeft, ARect.size()));
}

void TAIAssistantChatScrollBox::resizeEvent(QResizeEvent *AEvent)
{
    // Must be read before the base class handles the resize, because the new range can raise the
    // maximum and a view at the bottom would no longer look like one.
    const bool atBottom = IsVertScrollBarAtBottom();
    TScrollBox::resizeEvent(AEvent);
    if (atBottom)
        ScrollToBottom();
}

void TAIAssistantChatScrollBox::scrollContentsBy(int ADx, int ADy)
{
    // The base class moves the content first, so OnVScroll sees the new position.
    TScrollBox::scrollContentsBy(ADx, ADy);
    if (ADy != 0) {
        viewport()->update();
        if (OnVScroll)
            OnVScroll(this);
    }
}

bool TAIAssistantChatScrollBox::focusNextPrevChild(bool ANext)
{
    // Moving the focus into a message's text or editor must not scroll the
    // chat; Qt's scroll area would bring the focused child into view.
    return QWidget::focusNextPrevChild(ANext);
}
