/*
 * Arranges pictures in a grid of flat buttons and reports which one was clicked. AddItem fixes
 * each button's size from the cell size valid at that moment; UpdateControlPosition passes those
 * sizes to ChartsPickerLayout, moves the buttons and fixes the popup's size. Cell sizes and
 * scaling therefore have to be set before the first AddItem. FItems keeps the order of adding,
 * which is both the order in the grid and the index handed to the callback.
 */
#include "ChartsPickerPopup.h"

#include <QPalette>
#include <QPixmap>
#include <QToolButton>

#include <cmath>

namespace {

// Half of a difference, rounded toward positive infinity.
int halfUp(int difference) { return int(std::ceil(difference / 2.0)); }

} // namespace

TChartsPickerLayout ChartsPickerLayout(const QList<QSize> &AButtonSizes, QSize AItemSize, int AMargin, int AColumns)
{
    const int columns = qMax(1, AColumns);
    const int w = AItemSize.width();
    const int h = AItemSize.height();
    TChartsPickerLayout layout;
    const int n = int(AButtonSizes.size());
    for (int i = 0; i < n; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        layout.Positions << QPoint(AMargin + column * (w + AMargin) + halfUp(w - AButtonSizes[i].width()),
                                   AMargin + row * (h + AMargin) + halfUp(h - AButtonSizes[i].height()));
    }
    const int rows = n / columns + (n % columns != 0 ? 1 : 0);
    // With cells of 300 by 500, margin 40 and two columns, three buttons need two rows: 40 + 2 *
    // 340 by 40 + 2 * 540, so 720 by 1120. A single button narrows the popup to one column.
    layout.Size = QSize(AMargin + qMin(columns, n) * (w + AMargin), AMargin + rows * (h + AMargin));
    return layout;
}

TChartsPickerPopup::TChartsPickerPopup(QWidget *AOwner) : TPopupForm(AOwner)
{
    // A plain popup: no sizing frame around the grid.
    setContentsMargins(0, 0, 0, 0);
    plClient = new QWidget(this);
    plClient->setAutoFillBackground(true);
    plClient->setBackgroundRole(QPalette::Base);
    // The one-pixel frame, a shade darker than the button face.
    plClient->setStyleSheet(QStringLiteral("QWidget#plClient { border: 1px solid %1; }")
                                .arg(palette().color(QPalette::Button).darker(125).name()));
    // The style sheet's selector matches this name, which keeps the border on the panel and off
    // the buttons inside it.
    plClient->setObjectName(QStringLiteral("plClient"));
    plClient->setAttribute(Qt::WA_StyledBackground, true);
}

void TChartsPickerPopup::AddItem(const QPixmap *AGraphic, bool UseGraphicSize)
{
    auto *button = new QToolButton(plClient);
    button->setAutoRaise(true);
    button->setCheckable(false);
    const QSize size =
        UseGraphicSize && AGraphic && !AGraphic->isNull() ? AGraphic->deviceIndependentSize().toSize()
                                                          : QSize(FItemWidth, FItemHeight);
    button->setFixedSize(size);
    if (AGraphic && !AGraphic->isNull()) {
        button->setIcon(QIcon(*AGraphic));
        button->setIconSize(AGraphic->deviceIndependentSize().toSize().boundedTo(size));
    }
    connect(button, &QToolButton::clicked, this, [this, button] { ItemClick(button); });
    FItems.append(button);
}

void TChartsPickerPopup::UpdateControlPosition()
{
    QList<QSize> sizes;
    for (const QToolButton *button : std::as_const(FItems))
        sizes << button->size();
    const TChartsPickerLayout layout =
        ChartsPickerLayout(sizes, QSize(FItemWidth, FItemHeight), FItemMargin, FNumOfColumn);
    for (int i = 0; i < FItems.size(); ++i)
        FItems[i]->move(layout.Positions[i]);
    setFixedSize(layout.Size);
    plClient->setGeometry(rect());
}

void TChartsPickerPopup::ChangeScale(int M, int D)
{
    if (D == 0)
        return;
    // Rounded as a multiply-then-divide to the nearest whole pixel.
    auto scale = [M, D](int value) { return int(std::lround(double(value) * M / D)); };
    // Each call scales the current values, so calls add up: 300 at 144 / 96 becomes 450, and a
    // second such call makes 675. Buttons already added keep their size.
    FItemWidth = scale(FItemWidth);
    FItemHeight = scale(FItemHeight);
    FItemMargin = scale(FItemMargin);
}

void TChartsPickerPopup::ItemClick(QToolButton *AButton)
{
    if (FItemClickCallback) {
        const int index = int(FItems.indexOf(AButton));
        AButton->setDown(false);
        // The callback may open something else; the popup goes either way.
        const TItemClickCallback callback = FItemClickCallback;
        // Runs from the copy, so a callback that sets another one on this popup doesn't destroy
        // the function being run.
        callback(index);
    }
    close();
}
