/*
 * Measures and paints a chat chip through one routine, so the size it gets and what is drawn in it
 * follow the same arithmetic. SetupControls first fixes font, border and layout flags, then runs
 * DrawContent without a painter and resizes to the answer; DrawCaption later runs it again with
 * the painter. Changed texts, picture or zoom therefore need another SetupControls call, or the
 * chip keeps its old size.
 */
#include "AIAssistantChatOptionPanel.h"

#include "ImageLoadFunctions.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {


} // namespace

TAIAssistantChatOptionPanel::TAIAssistantChatOptionPanel(QWidget *AOwner) : TRoundedPanel(AOwner)
{
    // Text colours are picked once, here; SetupControls renews the border and background but
    // leaves these as they are.
    TextColor = DarkThemeChosen() ? 0xF0F0F0 : clWindowText;
    Text2Color = DarkThemeChosen() ? 0x7C7C7C : 0xA2A2A2;
}

QImage TAIAssistantChatOptionPanel::Picture() const
{
    QImage picture;
    if (ResourceName.isEmpty())
        return picture;
    const int zoom = ZelmoraOptions.AIAssistantChatZoom;
    // At 100 percent the image is used as loaded. Otherwise it is resampled: with Scaled(16) at 16
    // and a zoom of 150, it fits a square of 24 pixels.
    LoadImageFromResourceName(const_cast<TAIAssistantChatOptionPanel *>(this), &picture, ResourceName, zoom != 100,
                              false);
    if (!picture.isNull() && zoom != 100) {
        const int side = int(std::lround(Scaled(16) * zoom / 100.0));
        picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return picture;
}

void TAIAssistantChatOptionPanel::SetupControls()
{
    QFont chip = ZelmoraOptions.InterfaceFont;
    // pointSizeF is -1 for a font sized in pixels, hence the fallback of 9. The zoomed size is
    // rounded to whole points: 9 at 125 percent gives 11.
    const double points = chip.pointSizeF() > 0 ? chip.pointSizeF() : 9;
    chip.setPointSizeF(std::round(points * ZelmoraOptions.AIAssistantChatZoom / 100.0));
    setFont(chip);
    BackgroundColor = ControlColor(this);
    const bool dark = DarkThemeChosen();
    switch (OptionType) {
    case otConfig:
        BorderColor = dark ? 0x4B4B4B : 0xDEDEDE;
        BorderRoundedStyle = rprsStadium;
        Ellipsis = epEndEllipsis;
        FitWidth = false;
        WordWrap = false;
        break;
    case otMore:
        BorderColor = dark ? 0x4B4B4B : 0xDEDEDE;
        BorderRoundedStyle = rprsStadium;
        Ellipsis = epNone;
        FitWidth = true;
        WordWrap = false;
        break;
    // The width on entry is the limit the sample wraps at, so it must be set before the call;
    // FitWidth then fits the chip to the wrapped text.
    case otSample:
        BorderColor = 0xDA8615;
        BorderRoundedStyle = rprsRounded;
        Ellipsis = epNone;
        FitWidth = true;
        WordWrap = true;
        break;
    case otUnknown:
        break;
    }
    const QRect needed = DrawContent(nullptr, true);
    resize(FitWidth ? needed.right() + 1 : width(), needed.height());
    update();
}

QRect TAIAssistantChatOptionPanel::DrawContent(QPainter *APainter, bool AMeasureOnly)
{
    QRect content = rect().adjusted(Scaled(8), Scaled(6), -Scaled(8), -Scaled(6));
    const QImage picture = Picture();
    if (!picture.isNull()) {
        if (!AMeasureOnly && APainter)
            APainter->drawImage(content.left(), content.top() + (content.height() - picture.height()) / 2, picture);
        content.setLeft(content.left() + picture.width() + Scaled(4));
    } else if (!ResourceName.isEmpty()) {
        // A named picture that fails to load still keeps its room, so the text does not shift
        // left.
        content.setLeft(content.left() + Scaled(16) + Scaled(4));
    }
    int flags = Qt::AlignLeft | Qt::AlignVCenter;
    if (WordWrap)
        flags |= Qt::TextWordWrap;
    else
        flags |= Qt::TextSingleLine;
    const QFontMetrics metrics(font());
    // The height of 100000 lets wrapped text grow freely. The flags centre the text in it, so only
    // the width, height and right edge of the result are usable, not its top.
    QRect textRect =
        metrics.boundingRect(QRect(content.left(), content.top(), qMax(1, content.width()), 100000), flags, Text);
    QString shown = Text;
    if (Ellipsis != epNone && !WordWrap) {
        const Qt::TextElideMode mode = Ellipsis == epPathEllipsis ? Qt::ElideMiddle : Qt::ElideRight;
        // The second text is served first: 200 pixels of content, a Text2 of 60 and a gap of 4
        // leave 136 for Text. The floor of Scaled(16) keeps the room positive when Text2 is too
        // long.
        int room = content.width();
        if (!Text2.isEmpty())
            room -= metrics.horizontalAdvance(Text2) + Scaled(4);
        shown = metrics.elidedText(Text, mode, qMax(room, Scaled(16)));
        textRect.setWidth(metrics.horizontalAdvance(shown));
    }
    if (!AMeasureOnly && APainter) {
        APainter->setFont(font());
        APainter->setPen(ColorToQColor(TextColor));
        APainter->drawText(QRect(content.left(), content.top(), content.width(), content.height()), flags, shown);
    }
    int right = textRect.right();
    int textHeight = textRect.height();
    if (!Text2.isEmpty()) {
        const int left = content.left() + textRect.width() + Scaled(4);
        const int room = qMax(1, content.right() - left + 1);
        if (!AMeasureOnly && APainter) {
            APainter->setPen(ColorToQColor(Text2Color));
            APainter->drawText(QRect(left, content.top(), room, content.height()), flags, Text2);
        }
        if (WordWrap) {
            // The second text wraps in the room beside the first, and the
            // chip grows to its last line.
            const QRect text2Rect = metrics.boundingRect(QRect(left, content.top(), room, 100000), flags, Text2);
            right = qMax(right, text2Rect.right());
            textHeight = qMax(textHeight, text2Rect.height());
        } else {
            right = left + metrics.horizontalAdvance(Text2);
        }
    }
    QRect result = rect();
    if (FitWidth)
        result.setRight(right + Scaled(8));
    // With a text height of 15, a picture of 16 and Scaled(6) at 6, a single-line chip is 28 high.
    result.setHeight((WordWrap ? textHeight : qMax(textHeight, picture.height())) + 2 * Scaled(6));
    return result;
}

void TAIAssistantChatOptionPanel::DrawCaption(QPainter &APainter) { DrawContent(&APainter, false); }
