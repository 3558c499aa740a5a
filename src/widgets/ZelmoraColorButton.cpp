#include "ZelmoraColorButton.h"

#include "DarkTheme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>

TZelmoraColorButton::TZelmoraColorButton(QWidget *AOwner) : QWidget(AOwner)
{
    FLabel = new TLabel(this);
    FLabel->setAlignment(Qt::AlignCenter);
    FLabel->setAutoFillBackground(false);
    FLabel->setGeometry(rect());
    FLabel->installEventFilter(this);
    SetControlFontColor(FLabel, clWhite);
    SetControlColor(this, FBackgroundColor);
}

QString TZelmoraColorButton::ButtonCaption() const { return FLabel->text(); }
void TZelmoraColorButton::SetButtonCaption(const QString &AButtonCaption) { FLabel->setText(AButtonCaption); }
int TZelmoraColorButton::ButtonTag() const { return FLabel->property("Tag").toInt(); }
void TZelmoraColorButton::SetButtonTag(int ATag) { FLabel->setProperty("Tag", ATag); }
void TZelmoraColorButton::SetFontColor(TColor AFontColor) { SetControlFontColor(FLabel, AFontColor); }

void TZelmoraColorButton::SetFontSize(int AFontSize)
{
    QFont labelFont = font();
    labelFont.setPointSize(AFontSize);
    FLabel->setFont(labelFont);
}

void TZelmoraColorButton::SetFont(const QFont &)
{
    QFont labelFont = font();
    labelFont.setPointSizeF(FLabel->font().pointSizeF());
    FLabel->setFont(labelFont);
}

int TZelmoraColorButton::GetButtonCaptionWidth() const
{
    return QFontMetrics(FLabel->font()).horizontalAdvance(FLabel->text());
}

int TZelmoraColorButton::GetButtonCaptionHeight() const
{
    return QFontMetrics(FLabel->font()).boundingRect(FLabel->text()).height();
}

void TZelmoraColorButton::SetBackgroundColor(TColor AValue)
{
    FBackgroundColor = AValue;
    if (isEnabled())
        SetControlColor(this, AValue);
}

void TZelmoraColorButton::changeEvent(QEvent *AEvent)
{
    QWidget::changeEvent(AEvent);
    if (AEvent->type() != QEvent::EnabledChange)
        return;
    const bool dark = CurrentTheme() == themeDark;
    if (isEnabled()) {
        SetControlColor(this, FBackgroundColor);
        SetControlFontColor(FLabel, clWhite);
    } else {
        SetControlColor(this, dark ? TColor(0x808080) : TColor(0xE6E6E6));
        const TColor disabledText = dark ? TColor(0xA4A0A0) : clWhite;
        SetControlFontColor(FLabel, disabledText);
        // A dark label paints its disabled text in its own colour property.
        FLabel->setProperty("ColorDisabledText", disabledText);
    }
}

void TZelmoraColorButton::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    FLabel->setGeometry(rect());
}

bool TZelmoraColorButton::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FLabel && isEnabled()) {
        switch (AEvent->type()) {
        case QEvent::MouseButtonPress:
            SetControlColor(this, FMouseDownColor);
            break;
        case QEvent::MouseButtonRelease: {
            SetControlColor(this, FBackgroundColor);
            const auto *mouse = static_cast<QMouseEvent *>(AEvent);
            if (mouse->button() == Qt::LeftButton && FLabel->rect().contains(mouse->position().toPoint()) && FClickEvent)
                FClickEvent(FLabel);
            break;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}
