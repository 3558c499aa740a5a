/*
 * Builds a popup strip in which mouse events on small colour squares turn into a callback and a
 * close. The squares have no click handling of their own: PrepareShow installs the picker as their
 * event filter, and eventFilter turns enter, leave and release into the ColorButton methods. Those
 * change the square's geometry and highlight, or hand its colour to the callback. The two flat
 * buttons take a separate path through their clicked signals. FDisableWMActivate links sbMoreClick
 * with event, so that a deactivation during the colour dialog is treated differently.
 */
#include "ZelmoraColorPicker.h"

#include "DarkTheme.h"
#include "Localization.h"
#include "ZelmoraRoutines_Colors.h"

#include <QEvent>
#include <QPainter>
#include <QToolButton>

namespace {

// Left to right; TColor values (0x00BBGGRR).
constexpr TColor SwatchColors[8] = {0x009D9DFF, 0x0093D6FF, 0x0084FFFF, 0x00A0FFC8,
                                    0x00FFDCBE, 0x00FFC8FF, 0x00FFFFFF, 0x00000000};
constexpr TColor Opaque = 0xFF000000;
constexpr TColor DarkBorder = 0x00707070;

QToolButton *MakeFlatButton(QWidget *parent, const QString &caption, const QRect &bounds)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setText(caption);
    button->setGeometry(bounds);
    return button;
}

} // namespace

TColorButton::TColorButton(QWidget *AParent) : QFrame(AParent) {}

void TColorButton::SetColor(TColor AValue)
{
    FColor = AValue;
    update();
}

void TColorButton::SetHighlight(bool AValue)
{
    FHighlight = AValue;
    update();
}

// Takes 0x16 off all three channels in one subtraction: 0x0084FFFF gives 0x006EE9E9. No borrow
// crosses into a neighbouring channel while each one is at least 0x16, as in every non-black entry
// of SwatchColors.
TColor TColorButton::FrameColor(TColor AColor)
{
    // Black has no darker shade and keeps a black frame.
    return AColor == 0 ? 0 : AColor - 0x161616;
}

void TColorButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect r = rect();
    // Each call paints the whole remaining rectangle and then shrinks it by a pixel per side, so
    // the next fill leaves a one-pixel ring visible.
    auto fill = [&](TColor color) {
        painter.fillRect(r, ColorToQColor(color));
        r.adjust(1, 1, -1, -1);
    };
    if (FHighlight) {
        fill(0x00AAFFFF);
        fill(0x0000D4FF);
        fill(0x0000AAFF);
    } else {
        fill(FrameColor(FColor));
    }
    painter.fillRect(r, ColorToQColor(FColor));
}

TZelmoraColorPicker::TZelmoraColorPicker(QWidget *AOwner) : TPopupForm(AOwner)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    PanelBorder = new QFrame(this);
    PanelBorder->setObjectName(QStringLiteral("PanelBorder"));
    SetControlColor(PanelBorder, clActiveBorder);
    Panel1 = new QFrame(PanelBorder);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    SetControlColor(Panel1, clBtnFace);
    sbDefault = MakeFlatButton(Panel1, Localization::rsColorStripDefault, QRect(134, 3, 46, 20));
    sbDefault->setObjectName(QStringLiteral("sbDefault"));
    sbMore = MakeFlatButton(Panel1, Localization::rsColorStripMore, QRect(181, 3, 36, 20));
    sbMore->setObjectName(QStringLiteral("sbMore"));
    connect(sbDefault, &QToolButton::clicked, this, [this] { sbDefaultClick(); });
    connect(sbMore, &QToolButton::clicked, this, [this] { sbMoreClick(); });
    const int width = ScaleValue(220);
    const int height = ScaleValue(26);
    setFixedSize(width, height);
    PanelBorder->setGeometry(0, 0, width, height);
    Panel1->setGeometry(1, 1, width - 2, height - 2);
}

void TZelmoraColorPicker::ApplyTheme()
{
    TPopupForm::ApplyTheme();
    if (CurrentTheme() == themeDark)
        SetControlColor(PanelBorder, DarkBorder);
}

// Each call appends eight more swatches to FSwatches. Unscaled, swatch i starts at 6 + 16 * i, so
// the last covers 118 to 129 and ends just before sbDefault at 134.
void TZelmoraColorPicker::PrepareShow()
{
    for (int i = 0; i < 8; ++i) {
        auto *swatch = new TColorButton(Panel1);
        const int side = ScaleValue(12);
        swatch->setGeometry(ScaleValue(6) + (ScaleValue(4) + side) * i, ScaleValue(7), side, side);
        swatch->SetColor(SwatchColors[i]);
        swatch->installEventFilter(this);
        // A child added to an already visible parent stays hidden until it is shown explicitly.
        swatch->show();
        FSwatches << swatch;
    }
}

bool TZelmoraColorPicker::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    auto *swatch = qobject_cast<TColorButton *>(AWatched);
    if (swatch && FSwatches.contains(swatch)) {
        switch (AEvent->type()) {
        case QEvent::Enter:
            ColorButtonMouseEnter(swatch);
            break;
        case QEvent::Leave:
            ColorButtonMouseLeave(swatch);
            break;
        case QEvent::MouseButtonRelease:
            // The swatch that took the press also gets the release, so dragging off it before
            // letting go cancels the choice.
            if (swatch->rect().contains(static_cast<QMouseEvent *>(AEvent)->position().toPoint()))
                ColorButtonClick(swatch);
            return true;
        default:
            break;
        }
    }
    return TPopupForm::eventFilter(AWatched, AEvent);
}

// Growth must mirror the shrink in ColorButtonMouseLeave, or the swatch drifts in size. Unscaled,
// 12 pixels become 16; three highlight rings instead of one frame then leave the same 10-pixel
// colour area.
void TZelmoraColorPicker::ColorButtonMouseEnter(TColorButton *AButton)
{
    const int step = ScaleValue(2);
    AButton->setGeometry(AButton->geometry().adjusted(-step, -step, step, step));
    AButton->SetHighlight(true);
    AButton->raise();
}

void TZelmoraColorPicker::ColorButtonMouseLeave(TColorButton *AButton)
{
    const int step = ScaleValue(2);
    AButton->setGeometry(AButton->geometry().adjusted(step, step, -step, -step));
    AButton->SetHighlight(false);
}

void TZelmoraColorPicker::ColorButtonClick(TColorButton *AButton)
{
    if (FColorPickerCallback)
        FColorPickerCallback(AButton->Color() | Opaque);
    close();
}

void TZelmoraColorPicker::sbDefaultClick()
{
    if (FColorPickerResetColor)
        FColorPickerResetColor();
    close();
}

void TZelmoraColorPicker::sbMoreClick()
{
    FDisableWMActivate = true;
    // Resets the flag on every way out, including the early return when the dialog yields no
    // colour, which leaves the strip open.
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clear{FDisableWMActivate};
    TColor chosen = FDefaultColor;
    if (!ShowColorDialog(this, FDefaultColor, chosen))
        return;
    if (FColorPickerCallback)
        FColorPickerCallback(chosen | Opaque);
    close();
}

// Calling TBaseForm directly skips TPopupForm's own handling of the deactivation.
bool TZelmoraColorPicker::event(QEvent *AEvent)
{
    // The system colour dialog takes the activation; the strip stays open meanwhile.
    if (AEvent->type() == QEvent::WindowDeactivate && FDisableWMActivate)
        return TBaseForm::event(AEvent);
    return TPopupForm::event(AEvent);
}
