/*
 * Builds a small hint from an icon, a caption and a close image, and remembers in the settings
 * store that the user has dismissed it. The description given to SetHintInfo supplies the texts,
 * picture, background colour and key names; ApplyBorderStyle copies them into the child widgets
 * and sizes the popover around the result. A left click on the close image goes from eventFilter
 * to imgCloseClick, which writes the flag and then closes. AlreadyShow reads the same flag back
 * without needing a popover.
 */
#include "HintPopover.h"

#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "SettingsStore.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

constexpr int CloseImageIndex = 711;

// The comparison minds case, so a key that spells the prefix in other letters is refused by both
// the read and the write.
bool ownKey(const QString &key) { return key.startsWith(HintRegistryKeyPrefix, Qt::CaseSensitive); }

// Gives a null pixmap when there is no list or the index lies outside it; ApplyBorderStyle relies
// on that to choose its fallback for the close image.
QPixmap imageOf(QWidget *source, int index)
{
    TVirtualImageList *images = ObtainImageList(il16x16, source);
    return images && index >= 0 && index < images->Count() ? images->GetPixmap(index) : QPixmap();
}

} // namespace

THintPopover::THintPopover(QWidget *AOwner) : TPopover(AOwner)
{
    plMain = new QFrame(this);
    plMain->setObjectName(QStringLiteral("plMain"));
    plMain->setFrameShape(QFrame::NoFrame);
    imgFeature = new QLabel(plMain);
    imgFeature->setObjectName(QStringLiteral("imgFeature"));
    laFeature = new QLabel(plMain);
    laFeature->setObjectName(QStringLiteral("laFeature"));
    // Plain text keeps markup characters in a caption visible as typed.
    laFeature->setTextFormat(Qt::PlainText);
    imgClose = new QLabel(plMain);
    imgClose->setObjectName(QStringLiteral("imgClose"));
    imgClose->setCursor(Qt::PointingHandCursor);
    imgClose->installEventFilter(this);
}

THintPopover::~THintPopover() { delete FHintInfo; }

void THintPopover::SetHintInfo(THintPopoverInfo *AInfo)
{
    // Giving the same pointer again must not delete it, or the popover would keep a dangling
    // description. Null frees the old one and leaves none.
    if (FHintInfo != AInfo)
        delete FHintInfo;
    FHintInfo = AInfo;
}

bool THintPopover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imgClose && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        imgCloseClick();
        // The event ends here, so the base class does not handle it again after the popover was
        // closed.
        return true;
    }
    return TPopover::eventFilter(watched, event);
}

void THintPopover::imgCloseClick()
{
    // The flag needs FHintInfo, so it is written before close(), which may let a free-on-close
    // popover go.
    WriteAlreadyShow(true);
    close();
}

void THintPopover::WriteAlreadyShow(bool Value)
{
    // A missing description, an empty name or a foreign key drops the write silently;
    // imgCloseClick still closes the hint.
    if (!FHintInfo || FHintInfo->RegistryKey.isEmpty() || FHintInfo->RegistryValueName.isEmpty() ||
        !ownKey(FHintInfo->RegistryKey))
        return;
    SettingsKey key;
    if (key.open(SettingsRoot::CurrentUser, FHintInfo->RegistryKey, true))
        key.writeDWord(FHintInfo->RegistryValueName, Value ? 1 : 0);
}

bool THintPopover::AlreadyShow(const QString &ARegKey, const QString &ARegValueName)
{
    if (ARegKey.isEmpty() || ARegValueName.isEmpty() || !ownKey(ARegKey))
        return false;
    SettingsKey key;
    if (!key.openReadOnly(SettingsRoot::CurrentUser, ARegKey))
        return false;
    const std::optional<quint32> value = key.readDWord(ARegValueName);
    // A missing value and a stored 0 both read as not shown; any other number reads as shown.
    return value && *value != 0;
}

QRect THintPopover::PlacementArea(const QRect &AWorkArea) const
{
    // A hint points at a control of its own window and stays within the
    // window's width, so that it covers no pane beside it (a dock's title,
    // another designer), unless the window is narrower than the hint.
    const QWidget *owner = PopupParent();
    if (!owner || !owner->isVisible() || AWorkArea.isEmpty())
        return AWorkArea;
    const QRect ownerArea(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    const int left = std::max(AWorkArea.left(), ownerArea.left());
    const int right = std::min(AWorkArea.right(), ownerArea.right());
    // QRect::right() is the last column inside, hence the + 1. With a work area of 0 to 1919 and a
    // window of 300 to 1099, 800 columns remain and a hint 250 wide stays within them; a window
    // 200 wide gives the whole work area back.
    if (right - left + 1 < width())
        return AWorkArea;
    // Just the sides are narrowed: the hint may still reach above or below its window.
    return QRect(QPoint(left, AWorkArea.top()), QPoint(right, AWorkArea.bottom()));
}

void THintPopover::ApplyBorderStyle()
{
    TPopover::ApplyBorderStyle();
    if (!FHintInfo)
        return;
    const int m = ScaleValue(8);
    const int inner = 1; // the border step's inner margin on each side
    plMain->setAutoFillBackground(true);
    QPalette colours = plMain->palette();
    colours.setColor(QPalette::Window, ColorToQColor(FHintInfo->BackgroundColor));
    plMain->setPalette(colours);

    // Index 0 is a real picture, as -1 stands for none. When both an index and a resource name are
    // given, the index wins.
    const bool withIcon = FHintInfo->ImageIndex > -1 || !FHintInfo->ImageResourceName.isEmpty();
    imgFeature->setVisible(withIcon);
    if (withIcon) {
        if (FHintInfo->ImageIndex >= 0)
            imgFeature->setPixmap(imageOf(this, FHintInfo->ImageIndex));
        else
            LoadImageFromResourceName(this, imgFeature, FHintInfo->ImageResourceName, false, true);
        // The caption's place is derived from the icon's width, so the icon takes its size first.
        imgFeature->adjustSize();
        imgFeature->move(m, m);
    } else {
        imgFeature->clear();
    }
    laFeature->setText(FHintInfo->Caption);
    laFeature->adjustSize();
    laFeature->move(withIcon ? imgFeature->x() + imgFeature->width() + m : m, m);
    // True on the first pass, when the label has neither picture nor text, and on later passes
    // once it has a picture, which then is just measured again. After the fallback to the text
    // sign the block is skipped.
    if (!imgClose->pixmap().isNull() || imgClose->text().isEmpty()) {
        if (imgClose->pixmap().isNull()) {
            const QPixmap close = imageOf(this, CloseImageIndex);
            if (close.isNull())
                imgClose->setText(QStringLiteral("\u2715"));
            else
                imgClose->setPixmap(close);
        }
        imgClose->adjustSize();
    }
    imgClose->move(laFeature->x() + laFeature->width() + m, m);
    const int contentBottom = std::max({imgClose->y() + imgClose->height(), laFeature->y() + laFeature->height(),
                                        withIcon ? imgFeature->y() + imgFeature->height() : 0});
    // With a margin of 8, a 16 by 16 icon, a caption of 100 by 15 and a 16 by 16 close image, the
    // caption starts at 32 and the close image at 140. plMain becomes 164 by 32 and the popover
    // 166 by 34.
    plMain->setGeometry(inner, inner, imgClose->x() + imgClose->width() + m, contentBottom + m);
    resize(plMain->width() + 2 * inner, plMain->height() + 2 * inner);
}
