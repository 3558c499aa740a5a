#include "ConnectionTiles.h"

#include "ConnectionTilesCatalog.h"
#include "DarkTheme.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "ThemeColors.h"
#include "ZelmoraRoutines_ServerTypes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWheelEvent>

using namespace libkorInterface;

namespace {

constexpr int TileWidth = 116;
constexpr int PictureSize = 64;

// A picture for a product that has none of its own: its initials on a
// rounded square in a colour of its connection type, so tiles stay tellable.
QPixmap LetteredPicture(const QString &name, TCCConnType connType, double scale)
{
    QString letters;
    for (const QString &word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (letters.size() == 2)
            break;
        if (word.front().isLetterOrNumber())
            letters.append(word.front().toUpper());
    }
    if (letters.isEmpty())
        letters = QStringLiteral("?");
    static const QColor Colours[] = {QColor(0x6d, 0x7b, 0x8d), QColor(0x00, 0x75, 0x8f), QColor(0x33, 0x67, 0x91),
                                     QColor(0xc7, 0x46, 0x34), QColor(0x0f, 0x80, 0xcc), QColor(0xa9, 0x1d, 0x22),
                                     QColor(0x00, 0x3b, 0x57), QColor(0x4a, 0x6f, 0x8a), QColor(0x13, 0xaa, 0x52),
                                     QColor(0x6d, 0x7b, 0x8d), QColor(0x6d, 0x7b, 0x8d), QColor(0xd8, 0x2c, 0x20),
                                     QColor(0x29, 0xb5, 0xe8), QColor(0xb0, 0x1e, 0x2d)};
    const QColor colour = Colours[std::min<std::uint32_t>(connType, std::size(Colours) - 1)];
    const int side = qRound(PictureSize * scale);
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    const qreal inset = side * 0.08;
    square.addRoundedRect(QRectF(inset, inset, side - 2 * inset, side - 2 * inset), side * 0.16, side * 0.16);
    painter.fillPath(square, colour);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qRound(side * (letters.size() == 1 ? 0.46 : 0.36)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, letters);
    painter.end();
    picture.setDevicePixelRatio(scale);
    return picture;
}

} // namespace

// ---- TConnectionButton ----------------------------------------------------------------

TConnectionButton::TConnectionButton(QWidget *AOwner)
    : QFrame(AOwner)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    FImage = new QLabel(this);
    FLabel = new TLabel(this);
    FImage->installEventFilter(this);
    FLabel->installEventFilter(this);
}

TConnectionButton::~TConnectionButton() { UnbindImageFromControl(FImage, FImage); }

void TConnectionButton::SetSelected(bool AValue)
{
    if (FSelected == AValue)
        return;
    FSelected = AValue;
    update();
}

QString TConnectionButton::Caption() const { return FLabel->text(); }

QStringList TConnectionButton::Keywords() const
{
    return ObtainConnectionKeywords(FConnType, FServiceProvider, FServiceVendor);
}

void TConnectionButton::LoadPicture()
{
    const QString name = ObtainServerIconResourceName(FConnType, FServiceProvider, true);
    if (!name.isEmpty())
        LoadImageFromResourceName(FImage, FImage, name, true, true);
    const QPixmap shown = FImage->pixmap();
    if (shown.isNull())
        FImage->setPixmap(LetteredPicture(ObtainServerTypeDisplayName(FConnType, FServiceProvider, QString()),
                                          FConnType, ControlScaleFactor(this)));
}

void TConnectionButton::SetupControls()
{
    setFixedWidth(TileWidth);
    FImage->setFixedSize(PictureSize, PictureSize);
    FImage->setAlignment(Qt::AlignCenter);
    FImage->setAttribute(Qt::WA_TranslucentBackground);
    if (!FPictureLoaded) {
        FPictureLoaded = true;
        LoadPicture();
    }
    FImage->move((width() - FImage->width()) / 2, 4);
    FLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FLabel->setWordWrap(true);
    FLabel->setText(ObtainServerTypeDisplayName(FConnType, FServiceProvider, QString()));
    const int labelWidth = width() - 2 * 4;
    FLabel->setFixedWidth(labelWidth);
    FLabel->setFixedHeight(FLabel->heightForWidth(labelWidth));
    FLabel->move((width() - labelWidth) / 2, FImage->geometry().bottom() + 1);
    setFixedHeight(FLabel->geometry().bottom() + 1 + 6);
}

void TConnectionButton::Click()
{
    if (OnClick)
        OnClick(this);
}

void TConnectionButton::paintEvent(QPaintEvent *AEvent)
{
    QFrame::paintEvent(AEvent);
    QPainter painter(this);
    const QColor highlight = palette().color(QPalette::Highlight);
    const QRect area = rect().adjusted(0, 0, -1, -1);
    // The hot look first; a pressed or selected tile draws its look over it.
    if (FHot || hasFocus()) {
        QColor hot = highlight;
        hot.setAlpha(40);
        painter.fillRect(rect(), hot);
    }
    if (FDown || FSelected) {
        QColor selected = highlight;
        selected.setAlpha(90);
        painter.fillRect(rect(), selected);
        painter.setPen(highlight);
        painter.drawRect(area);
    }
}

void TConnectionButton::enterEvent(QEnterEvent *AEvent)
{
    QFrame::enterEvent(AEvent);
    FHot = true;
    update();
}

void TConnectionButton::leaveEvent(QEvent *AEvent)
{
    QFrame::leaveEvent(AEvent);
    FHot = false;
    update();
}

void TConnectionButton::mousePressEvent(QMouseEvent *AEvent)
{
    FPressedInside = true;
    if (OnMouseDown)
        OnMouseDown(this, AEvent->button());
    FDown = true;
    update();
}

void TConnectionButton::mouseReleaseEvent(QMouseEvent *AEvent)
{
    const bool click = FPressedInside && AEvent->button() == Qt::LeftButton && rect().contains(AEvent->pos());
    FPressedInside = false;
    FDown = false;
    update();
    if (click)
        Click();
}

void TConnectionButton::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this);
}

void TConnectionButton::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_Space) {
        Click();
        return;
    }
    // The arrows and everything else are the window's.
    AEvent->ignore();
}

void TConnectionButton::focusInEvent(QFocusEvent *AEvent)
{
    QFrame::focusInEvent(AEvent);
    update();
}

void TConnectionButton::focusOutEvent(QFocusEvent *AEvent)
{
    QFrame::focusOutEvent(AEvent);
    update();
}

bool TConnectionButton::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Picture and label behave as part of the tile.
    if (AWatched == FImage || AWatched == FLabel) {
        switch (AEvent->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto *mouse = static_cast<QMouseEvent *>(AEvent);
            QMouseEvent moved(mouse->type(), mapFromGlobal(mouse->globalPosition()), mouse->globalPosition(),
                              mouse->button(), mouse->buttons(), mouse->modifiers());
            if (mouse->type() == QEvent::MouseButtonPress)
                mousePressEvent(&moved);
            else if (mouse->type() == QEvent::MouseButtonRelease)
                mouseReleaseEvent(&moved);
            else
                mouseDoubleClickEvent(&moved);
            return true;
        }
        default: break;
        }
    }
    return QFrame::eventFilter(AWatched, AEvent);
}

// ---- TConnectionScrollBox --------------------------------------------------------------

TConnectionScrollBox::TConnectionScrollBox(QWidget *AParent)
    : TScrollBox(AParent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setTracking(true);
}

void TConnectionScrollBox::scrollContentsBy(int dx, int dy)
{
    TScrollBox::scrollContentsBy(dx, dy);
    viewport()->repaint();
}

void TConnectionScrollBox::wheelEvent(QWheelEvent *AEvent)
{
    // One notch moves by its delta in pixels.
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() - AEvent->angleDelta().y());
    viewport()->repaint();
    AEvent->accept();
}

// ---- TImageCheckBox --------------------------------------------------------------------

TImageCheckBox::TImageCheckBox(QWidget *AOwner)
    : TCheckBox(AOwner)
{
}

int TImageCheckBox::CaptionLeft() const
{
    int x = 16;
    if (FImageList && FImageIndex >= 0)
        x += 4 + FImageList->DesignSize();
    return x + 4;
}

bool TImageCheckBox::hitButton(const QPoint &APos) const { return rect().contains(APos); }

void TImageCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool dark = CurrentTheme() == themeDark;
    painter.setFont(font());
    const int boxTop = (height() - 16 + 1) / 2;
    const Qt::CheckState state = checkState();
    const QImage box = dark ? TCheckBox::BoxPicture(state, isEnabled(), ControlPixelsPerInch(this)) : QImage();
    if (!box.isNull()) {
        painter.drawImage(QRect(-1, boxTop, 16, 16), box);
    } else {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = QRect(0, boxTop, 16, 16);
        option.state |= state == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
    }
    int x = 16;
    if (FImageList && FImageIndex >= 0) {
        const QPixmap picture = FImageList->GetPixmap(FImageIndex);
        const int side = FImageList->DesignSize();
        x += 4;
        painter.drawPixmap(QRect(x, (height() - side) / 2, side, side), picture);
        x += side;
    }
    x += 4;
    QColor text = palette().color(isEnabled() ? QPalette::WindowText : QPalette::PlaceholderText);
    if (dark)
        text = ColorToQColor(property("ColorText").value<TColor>());
    painter.setPen(text);
    const QRect captionRect(x, 0, width() - x, height());
    painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, this->text());
    if (hasFocus()) {
        const QRect measured = painter.boundingRect(captionRect, Qt::AlignLeft | Qt::AlignVCenter, this->text());
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = measured.adjusted(-1, 0, 1, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
