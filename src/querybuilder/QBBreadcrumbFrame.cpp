/*
 * Shows a row of clickable captions with arrow images between them, in a strip that scrolls
 * sideways when it is too narrow. AddBreadcrumb places each button by hand to the right of the
 * last one and widens FContent, whose width is the scroll range. FrameResize compares that width
 * with the strip to show or hide the two scroll buttons; adding and removing captions does not do
 * this itself. A click scrolls one step, and holding a button runs a timer that keeps scrolling
 * until the release or the end of the row.
 */
#include "QBBreadcrumbFrame.h"

#include "BaseForm.h"
#include "DarkTheme.h"
#include "DarkThemeControls.h"
#include "ImageLoadFunctions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int ArrowImageIndex = 670;
// How long a scroll button must be held before its timer starts to scroll; it keeps a short click
// to a single step.
constexpr int HoldDelayMs = 250;
constexpr int ScrollLine = 20;

} // namespace

TQBBreadcrumbFrame::TQBBreadcrumbFrame(QWidget *owner) : QFrame(owner)
{
    setFixedHeight(scaled(34));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto arrowButton = [this](const QString &caption, const QString &name) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(caption);
        button->setAutoRaise(true);
        button->setFixedWidth(scaled(23));
        button->hide();
        return button;
    };
    btBreadcrumbLeft = arrowButton(QStringLiteral("<"), QStringLiteral("btBreadcrumbLeft"));
    btBreadcrumbRight = arrowButton(QStringLiteral(">"), QStringLiteral("btBreadcrumbRight"));

    plBreadcrumb = new QFrame(this);
    plBreadcrumb->setObjectName(QStringLiteral("plBreadcrumb"));
    plBreadcrumb->setAutoFillBackground(true);
    plBreadcrumb->setBackgroundRole(QPalette::Button);
    auto *panelLayout = new QHBoxLayout(plBreadcrumb);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    sbBreadcrumb = new TScrollBox(plBreadcrumb);
    sbBreadcrumb->setObjectName(QStringLiteral("sbBreadcrumb"));
    sbBreadcrumb->setFrameShape(QFrame::NoFrame);
    sbBreadcrumb->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled by the arrow buttons only.
    sbBreadcrumb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // FContent keeps the size AddBreadcrumb gives it. If the box resized it to fit the viewport,
    // its width would no longer tell how much room the captions need.
    sbBreadcrumb->setWidgetResizable(false);
    FContent = new QWidget;
    FContent->resize(0, scaled(34));
    sbBreadcrumb->setWidget(FContent);
    panelLayout->addWidget(sbBreadcrumb);

    layout->addWidget(btBreadcrumbLeft);
    layout->addWidget(plBreadcrumb, 1);
    layout->addWidget(btBreadcrumbRight);

    tmBreadcrumbLeft = new QTimer(this);
    tmBreadcrumbRight = new QTimer(this);
    for (QTimer *timer : {tmBreadcrumbLeft, tmBreadcrumbRight})
        timer->setInterval(50);
    connect(tmBreadcrumbLeft, &QTimer::timeout, this, [this] { tmBreadcrumbLeftTimer(); });
    connect(tmBreadcrumbRight, &QTimer::timeout, this, [this] { tmBreadcrumbRightTimer(); });
    // Qt emits clicked on release, so a short press scrolls one step here, and a long hold that
    // ends over the button adds one step to those of the timer.
    connect(btBreadcrumbLeft, &QToolButton::clicked, this, [this] { scrollLine(-1); });
    connect(btBreadcrumbRight, &QToolButton::clicked, this, [this] { scrollLine(1); });
    connect(btBreadcrumbLeft, &QToolButton::pressed, this, [this] { btBreadcrumbLeftMouseDown(); });
    connect(btBreadcrumbRight, &QToolButton::pressed, this, [this] { btBreadcrumbRightMouseDown(); });
    connect(btBreadcrumbLeft, &QToolButton::released, tmBreadcrumbLeft, &QTimer::stop);
    connect(btBreadcrumbRight, &QToolButton::released, tmBreadcrumbRight, &QTimer::stop);
}

// Runs while the child widgets still exist, so the arrow images are unbound before QFrame's
// destructor deletes the children.
TQBBreadcrumbFrame::~TQBBreadcrumbFrame() { RemoveAllBreadcrumbs(); }

int TQBBreadcrumbFrame::scaled(int value) const
{
    // Without a base form to take the factor from, sizes stay as written.
    const TBaseForm *form = TImageLoadFunctions::GetParentBaseForm(this);
    return form ? form->ScaleValue(value) : value;
}

qint32 TQBBreadcrumbFrame::AddBreadcrumb(const QString &caption)
{
    // Read before the new button is appended; afterwards last() would be the new button itself.
    QToolButton *previous = FBreadcrumbButtonList.isEmpty() ? nullptr : FBreadcrumbButtonList.last();
    auto *button = new QToolButton(FContent);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    button->setAutoRaise(true);
    button->setText(caption);
    connect(button, &QToolButton::clicked, this, [this, button] {
        // The index is looked up at the time of the click; a button no longer in the list gives -1
        // and is ignored.
        const qint32 index = static_cast<qint32>(FBreadcrumbButtonList.indexOf(button));
        if (index >= 0 && OnBreadcrumbButtonClick)
            OnBreadcrumbButtonClick(index);
    });
    if (CurrentTheme() == themeDark)
        ApplyDarkThemeToControl(button);
    FBreadcrumbButtonList.append(button);
    const qint32 index = static_cast<qint32>(FBreadcrumbButtonList.size()) - 1;

    int left = scaled(12);
    // The first caption has no arrow before it, so the arrow list is one shorter than the button
    // list.
    if (index >= 1 && previous) {
        auto *arrow = new QLabel(FContent);
        arrow->setScaledContents(true);
        TImageLoadFunctions::LoadImageFromImageList(il16x16, this, arrow, ArrowImageIndex, true);
        FBreadcrumbArrowList.append(arrow);
        // QRect::right() is the last pixel inside, hence the + 1. Unscaled, a first caption 60
        // wide gives a button from 12 to 79; the arrow then starts at 88 and ends at 103, and the
        // next button starts at 112.
        arrow->setGeometry(previous->geometry().right() + 1 + scaled(8), scaled(11), scaled(16), scaled(16));
        arrow->show();
        left = arrow->geometry().right() + 1 + scaled(8);
    }
    button->setGeometry(left, scaled(8), button->fontMetrics().horizontalAdvance(caption) + scaled(8), scaled(21));
    // Qt leaves a child added to an already visible parent hidden until it is shown explicitly.
    button->show();
    FContent->resize(button->geometry().right() + 1 + scaled(12), scaled(34));
    return index;
}

void TQBBreadcrumbFrame::RemoveAllBreadcrumbs()
{
    // Each arrow is unbound while its label still exists, undoing the image loading in
    // AddBreadcrumb; then the label can be deleted.
    for (QLabel *arrow : std::as_const(FBreadcrumbArrowList)) {
        TImageLoadFunctions::UnbindImageFromControl(this, arrow);
        delete arrow;
    }
    FBreadcrumbArrowList.clear();
    qDeleteAll(FBreadcrumbButtonList);
    FBreadcrumbButtonList.clear();
    if (FContent)
        FContent->resize(0, scaled(34));
}

int TQBBreadcrumbFrame::ScrollPosition() const { return sbBreadcrumb->horizontalScrollBar()->value(); }

// The full width of the content, not the scroll bar's maximum, which is smaller by the width of
// the viewport.
int TQBBreadcrumbFrame::ScrollRange() const { return FContent->width(); }

void TQBBreadcrumbFrame::FrameResize()
{
    if (FBreadcrumbButtonList.isEmpty())
        return;
    // Measured against the whole strip, the box's width while the arrows are
    // hidden: the box itself lays out only after the strip, so that its
    // width is an old one when the strip is first shown.
    const bool overflow = contentsRect().width() < ScrollRange();
    // Showing the buttons narrows the box but not the strip that was measured, so the result does
    // not flip back once they are visible.
    btBreadcrumbLeft->setVisible(overflow);
    btBreadcrumbRight->setVisible(overflow);
}

void TQBBreadcrumbFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    FrameResize();
}

void TQBBreadcrumbFrame::scrollLine(int direction)
{
    QScrollBar *bar = sbBreadcrumb->horizontalScrollBar();
    // QScrollBar clamps the value to its range, so a step past either end stops at the end.
    bar->setValue(bar->value() + direction * scaled(ScrollLine));
}

void TQBBreadcrumbFrame::btBreadcrumbLeftMouseDown()
{
    // Set anew on each press, so the hold delay counts from the current press.
    FBreadcrumbLeftMouseDownTime = QDateTime::currentDateTime();
    tmBreadcrumbLeft->start();
}

void TQBBreadcrumbFrame::btBreadcrumbRightMouseDown()
{
    FBreadcrumbRightMouseDownTime = QDateTime::currentDateTime();
    tmBreadcrumbRight->start();
}

void TQBBreadcrumbFrame::tmBreadcrumbLeftTimer()
{
    // The timer ticks every 50 ms from the press, but ticks up to 250 ms do nothing, so scrolling
    // starts after roughly 300 ms.
    if (FBreadcrumbLeftMouseDownTime.msecsTo(QDateTime::currentDateTime()) <= HoldDelayMs)
        return;
    scrollLine(-1);
    if (ScrollPosition() <= 0)
        tmBreadcrumbLeft->stop();
}

void TQBBreadcrumbFrame::tmBreadcrumbRightTimer()
{
    if (FBreadcrumbRightMouseDownTime.msecsTo(QDateTime::currentDateTime()) <= HoldDelayMs)
        return;
    scrollLine(1);
    // The position is the left edge of the visible part, so the viewport's width is added to find
    // its right edge. With content 500 wide and a viewport of 200, the timer stops at position
    // 300.
    if (ScrollPosition() + sbBreadcrumb->viewport()->width() >= ScrollRange())
        tmBreadcrumbRight->stop();
}
