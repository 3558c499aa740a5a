/*
 * Turns a rounded panel into a sign-in button by writing the base panel's colour, font and size
 * settings. SetButtonStyle sets the normal look and, on a disabled button, lets ApplyEnabledColors
 * replace part of it. The same method runs when the button is enabled or disabled, and DrawCaption
 * then paints with the font colour last set.
 */
#include "CloudButton.h"

#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "ResourcePictures.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace {

// 0x00BBGGRR of a colour written #RRGGBB.
constexpr TColor Hex(quint32 ARgb) { return ((ARgb >> 16) & 0xFF) | (ARgb & 0xFF00) | ((ARgb & 0xFF) << 16); }

} // namespace

TCloudButton::TCloudButton(QWidget *AOwner) : TRoundedPanel(AOwner)
{
    BorderDashStyle = rpdsSolid;
    BorderRoundedStyle = rprsRectangle;
    SetButtonStyle(cbsPublicCloud);
}

void TCloudButton::SetButtonStyle(TCloudButtonStyle AValue)
{
    // Stored first, because ApplyEnabledColors chooses its colours by this field. The theme is
    // read during the call, so the style has to be set again after a theme switch.
    FButtonStyle = AValue;
    BorderWidth = 1;
    const bool dark = CurrentTheme() == themeDark;
    int fontSize = 10;
    int buttonHeight = 25;
    switch (AValue) {
    case cbsPublicCloud:
        // Hex swaps the outer bytes: 0x3AADDA becomes 0xDAAD3A, with red lowest. Border and fill
        // share one colour, so no outline stands out.
        BackgroundColor = BorderColor = Hex(0x3AADDA);
        MouseDownBackgroundColor = Hex(0x2A9DCA);
        SetFontColor(ColorToRGB(clWindow));
        break;
    case cbsPrivateCloud:
        BackgroundColor = BorderColor = Hex(0x45ADA8);
        MouseDownBackgroundColor = Hex(0x319994);
        SetFontColor(ColorToRGB(clWindow));
        break;
    case cbsPersonalProfile:
        BackgroundColor = dark ? Hex(0x484848) : Hex(0xFFFFFF);
        BorderColor = dark ? Hex(0x505050) : Hex(0xE7E7E7);
        MouseDownBackgroundColor = dark ? Hex(0x404040) : Hex(0xEEEEEE);
        SetFontColor(dark ? Hex(0xF0F0F0) : ColorToRGB(clWindowText));
        fontSize = 9;
        break;
    case cbsGoogle:
        BackgroundColor = dark ? Hex(0x131314) : Hex(0xF2F2F2);
        BorderColor = dark ? Hex(0x8E918F) : Hex(0xF2F2F2);
        MouseDownBackgroundColor = dark ? Hex(0x282828) : Hex(0xEEEEEE);
        SetFontColor(dark ? Hex(0xF0F0F0) : ColorToRGB(clWindowText));
        buttonHeight = 40;
        break;
    }
    QFont styled = font();
    styled.setPointSize(fontSize);
    setFont(styled);
    // Only the height belongs to the style; the width stays as it was.
    resize(width(), buttonHeight);
    // Has to follow the switch, which writes the enabled colours whatever the button's state.
    if (!isEnabled())
        ApplyEnabledColors();
    update();
}

void TCloudButton::SetShowIcon(bool AValue)
{
    FShowIcon = AValue;
    update();
}

void TCloudButton::changeEvent(QEvent *AEvent)
{
    TRoundedPanel::changeEvent(AEvent);
    if (AEvent->type() == QEvent::EnabledChange) {
        ApplyEnabledColors();
        update();
    }
}

// Private-cloud and personal-profile buttons match neither branch and look the same when disabled.
// The enabled fills and borders repeat those in SetButtonStyle, so a colour changed there must be
// changed here too, or it is lost once the button is disabled and enabled again.
void TCloudButton::ApplyEnabledColors()
{
    const bool dark = CurrentTheme() == themeDark;
    const bool enabled = isEnabled();
    if (FButtonStyle == cbsPublicCloud) {
        BackgroundColor = BorderColor = enabled ? Hex(0x3AADDA) : dark ? Hex(0x66A0B7) : Hex(0x8ADDEA);
        // The text is white except on a disabled button in the dark theme.
        SetFontColor(enabled || !dark ? clWhite : Hex(0x606060));
    } else if (FButtonStyle == cbsGoogle) {
        if (enabled) {
            BackgroundColor = dark ? Hex(0x131314) : Hex(0xF2F2F2);
            // Reads the background assigned just above, so the order matters; in the light theme
            // the border merges with the fill.
            BorderColor = dark ? Hex(0x8E918F) : BackgroundColor;
            SetFontColor(dark ? Hex(0xF0F0F0) : ColorToRGB(clWindowText));
        } else {
            BackgroundColor = dark ? Hex(0x404040) : Hex(0xF2F2F2);
            BorderColor = dark ? Hex(0x505050) : BackgroundColor;
            SetFontColor(dark ? Hex(0x808080) : Hex(0xC0C0C0));
        }
    }
}

void TCloudButton::DrawCaption(QPainter &APainter)
{
    const QFontMetrics metrics(font());
    const int w = metrics.horizontalAdvance(Caption());
    int x = (width() - w) / 2;
    if (FShowIcon && FButtonStyle == cbsGoogle) {
        const int i = 20;
        const int g = 8;
        // Picture, gap and caption are centred as one group. With a width of 200 and a caption of
        // 100, x is (200 - 20 - 8 - 100) / 2 = 36 and the caption starts at 64, leaving 36 on both
        // sides.
        x = (width() - i - g - w) / 2;
        const QPixmap picture = LoadScaledResourcePixmap(QStringLiteral("OV_SIGNIN_GOOGLE"), ControlScaleFactor(this));
        if (!picture.isNull())
            APainter.drawPixmap(QRect(x, (height() - i) / 2, i, i), picture);
        // The caption moves on even when the picture could not be loaded, so its place does not
        // depend on the picture.
        x += i + g;
    }
    APainter.setFont(font());
    APainter.setPen(ColorToQColor(FontColor()));
    APainter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      Caption());
}
