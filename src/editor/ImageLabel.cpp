/*
 * Lays out an icon and a caption in a frame of fixed size and can make the whole act as a link.
 * The setters that affect the size end in UpdateLayout, which works out the frame's size from the
 * parts that are not hidden. Mouse events of the frame and both parts come together in
 * eventFilter, which underlines the caption and calls the link handler.
 */
#include "ImageLabel.h"

#include "DarkTheme.h"
#include "ZelmoraOptions.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Converts a size at scale 1 to the control's scale: at a factor of 1.5, 16 becomes 24 and 4
// becomes 6.
int scaled(const QWidget *control, int value) { return qRound(value * ControlScaleFactor(control)); }

} // namespace

// The parent owns the label, as it owns every widget.
TImageLabel::TImageLabel(QObject *AOwner, QWidget *AParent) : QFrame(AParent)
{
    Q_UNUSED(AOwner);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FImage = new QLabel(this);
    FImage->hide();
    FLabel = new QLabel(this);
    FLabel->setAttribute(Qt::WA_TranslucentBackground);
    FLabel->hide();
    layout->addWidget(FImage);
    layout->addWidget(FLabel);
    layout->addStretch(0);
    // Qt delivers mouse events to the child under the pointer, so the frame filters both labels
    // and itself to see them in one place.
    for (QWidget *part : {static_cast<QWidget *>(this), static_cast<QWidget *>(FImage), static_cast<QWidget *>(FLabel)})
        part->installEventFilter(this);
    if (ZelmoraOptions.ZelmoraTheme == themeDark)
        ApplyDarkThemeToControl(FLabel);
    UpdateLayout();
}

void TImageLabel::SetImageFromList(TImageListType ImageListType, QWidget *SourceControl, int ImageIndex)
{
    LoadImageFromImageList(ImageListType, SourceControl, FImage, ImageIndex, true);
    FImage->show();
    UpdateLayout();
}

void TImageLabel::SetImageFromResource(QWidget *SourceControl, const QString &ResourceName)
{
    // The image must be shown before UpdateLayout, which leaves a hidden part out of the width.
    LoadImageFromResourceName(SourceControl, FImage, ResourceName, false, true);
    FImage->show();
    UpdateLayout();
}

void TImageLabel::SetCaption(const QString &Caption)
{
    FLabel->setText(Caption);
    FLabel->setVisible(!Caption.isEmpty());
    UpdateLayout();
}

QString TImageLabel::Caption() const { return FLabel->text(); }

void TImageLabel::SetCaptionColor(const QColor &Color)
{
    QPalette palette = FLabel->palette();
    palette.setColor(QPalette::WindowText, Color);
    FLabel->setPalette(palette);
}

void TImageLabel::SetBold(bool Bold)
{
    QFont font = FLabel->font();
    font.setBold(Bold);
    FLabel->setFont(font);
    // Bold text has a different width, and the fixed size does not follow by itself.
    UpdateLayout();
}

// An empty Value ends the link: the arrow cursor returns and eventFilter lets clicks pass.
void TImageLabel::SetOnLinkClicked(std::function<void(TImageLabel *)> Value)
{
    FOnLinkClicked = std::move(Value);
    const Qt::CursorShape shape = FOnLinkClicked ? Qt::PointingHandCursor : Qt::ArrowCursor;
    for (QWidget *part : {static_cast<QWidget *>(this), static_cast<QWidget *>(FImage), static_cast<QWidget *>(FLabel)})
        part->setCursor(shape);
}

bool TImageLabel::Underlined() const { return FLabel->font().underline(); }

void TImageLabel::SetUnderline(bool Value)
{
    QFont font = FLabel->font();
    if (font.underline() == Value)
        return;
    font.setUnderline(Value);
    FLabel->setFont(font);
}

bool TImageLabel::eventFilter(QObject *Watched, QEvent *Event)
{
    switch (Event->type()) {
    case QEvent::Enter:
        if (IsLink())
            SetUnderline(true);
        break;
    case QEvent::Leave:
        // Moving between the icon and the caption keeps the underline.
        if (IsLink() && !rect().contains(mapFromGlobal(QCursor::pos())))
            SetUnderline(false);
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (FOnLinkClicked && static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton) {
            const auto handler = FOnLinkClicked; // the handler may replace itself
            handler(this);
            // A handled click stops here and does not reach the part or its parent.
            return true;
        }
        break;
    default: break;
    }
    return QFrame::eventFilter(Watched, Event);
}

// The icon is 16 by 16 with a margin of 4 on its right when a caption
// follows; the height is the icon's.
void TImageLabel::UpdateLayout()
{
    const int icon = scaled(this, 16);
    FImage->setFixedSize(icon, icon);
    FImage->setContentsMargins(0, 0, 0, 0);
    FLabel->adjustSize();
    // isHidden tells whether the part itself was hidden. isVisible would be false for both parts
    // until the parent window is shown, and the size would come out wrong.
    const bool image = !FImage->isHidden();
    const bool caption = !FLabel->isHidden();
    const int gap = image && caption ? scaled(this, 4) : 0;
    if (auto *box = static_cast<QHBoxLayout *>(layout()))
        box->setSpacing(gap);
    // At scale 1, an icon with a caption 50 wide gives 16 + 4 + 50 = 70 by 16. A caption alone
    // takes its own height, and with neither part the width is 0.
    const int width = (image ? icon : 0) + gap + (caption ? FLabel->sizeHint().width() : 0);
    const int height = image ? icon : (caption ? FLabel->sizeHint().height() : icon);
    setFixedSize(width, height);
}
