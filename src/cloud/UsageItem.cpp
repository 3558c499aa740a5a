/*
 * Places an icon, a title, a status mark and a subtitle by hand, without a layout. The setters
 * only store names and texts, so SetupControls has to run after them, and again after each change,
 * to measure the texts and fix the item's size.
 */
#include "UsageItem.h"

#include "BaseForm.h"
#include "DarkTheme.h"
#include "ImageLoadFunctions.h"

#include <QLabel>

TUsageItem::TUsageItem(QWidget *AOwner) : QWidget(AOwner)
{
    resize(0, 0);
    FIcon = new QLabel(this);
    FSubIcon = new QLabel(this);
    FTitle = new QLabel(this);
    FSubtitle = new QLabel(this);
    for (QLabel *icon : {FIcon, FSubIcon})
        icon->hide();
    FSubtitle->hide();
}

void TUsageItem::SetTitle(const QString &ATitle) { FTitle->setText(ATitle); }
void TUsageItem::SetSubtitle(const QString &ASubtitle) { FSubtitle->setText(ASubtitle); }
QString TUsageItem::Title() const { return FTitle->text(); }
QString TUsageItem::Subtitle() const { return FSubtitle->text(); }

int TUsageItem::Scaled(int AValue) const
{
    // Sizes follow the scale of the form the item sits in; outside such a form they are used
    // unscaled.
    const TBaseForm *form = TImageLoadFunctions::GetParentBaseForm(this);
    return form ? form->ScaleValue(AValue) : AValue;
}

void TUsageItem::SetupControls()
{
    const bool dark = AppDarkMode();
    // The theme's text colours first; the subtitle's own grey goes over them.
    if (dark)
        ApplyDarkThemeToControl(this);
    const int iconSide = Scaled(32), subIconSide = Scaled(16);

    FIcon->setGeometry(0, 0, iconSide, iconSide);
    const bool hasIcon = !FIconResource.isEmpty();
    FIcon->setVisible(hasIcon);
    if (hasIcon)
        LoadImageFromResourceName(this, FIcon, FIconResource, true, true);

    // The subtitle is a point smaller than the title and grey.
    QFont small = FTitle->font();
    // A font set in pixels reports a point size of -1 and is left as it is.
    if (small.pointSize() > 1)
        small.setPointSize(small.pointSize() - 1);
    FSubtitle->setFont(small);
    QPalette grey = FSubtitle->palette();
    grey.setColor(QPalette::WindowText,
                  dark ? QColor(176, 176, 176) : palette().color(QPalette::Disabled, QPalette::WindowText));
    FSubtitle->setPalette(grey);
    // Both labels must have their final size before the placing below, which reads their heights
    // and right edges.
    FTitle->adjustSize();
    FSubtitle->adjustSize();
    const bool hasSubtitle = !FSubtitle->text().isEmpty();
    FSubtitle->setVisible(hasSubtitle);

    QPoint title(0, 0);
    if (hasIcon) {
        title = QPoint(iconSide + Scaled(6), Scaled(2));
        if (!hasSubtitle)
            title.setY((iconSide - FTitle->height()) / 2);
    }
    FTitle->move(title);

    const bool hasSubIcon = !FSubIconResource.isEmpty();
    // QRect::right() is one less than the true edge, hence the + 1. Unscaled, a title at x 38 and
    // 60 wide has right() 97, so the mark starts at 102.
    FSubIcon->setGeometry(FTitle->geometry().right() + 1 + Scaled(4),
                          (FTitle->height() - subIconSide) / 2 + FTitle->y(), subIconSide, subIconSide);
    FSubIcon->setVisible(hasSubIcon);
    if (hasSubIcon)
        LoadImageFromResourceName(this, FSubIcon, FSubIconResource, true, true);

    // The subtitle hangs from the bottom of the icon's height, even without an icon: 14 high, it
    // starts at 32 - 14 - 2 = 16.
    FSubtitle->move(FTitle->x(), iconSide - FSubtitle->height() - Scaled(2));

    // A bare title, with or without a mark, is 16 high unscaled; an icon or a subtitle makes it
    // 32.
    int height = subIconSide;
    if (hasIcon || hasSubtitle) {
        height = iconSide;
        // Without a subtitle the title and its mark sit in the middle.
        if (!hasSubtitle) {
            FTitle->move(FTitle->x(), (height - FTitle->height()) / 2);
            FSubIcon->move(FSubIcon->x(), (height - subIconSide) / 2);
        }
    }
    int width = (hasSubIcon ? FSubIcon->geometry().right() : FTitle->geometry().right()) + 1;
    if (hasSubtitle)
        width = qMax(width, FSubtitle->geometry().right() + 1);
    setFixedSize(width, height);
}
