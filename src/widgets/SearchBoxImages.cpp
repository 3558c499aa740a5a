#include "SearchBoxImages.h"

#include "DarkTheme.h"
#include "ImageCollections.h"
#include "Localization.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>

namespace {

// The search picture of one box. The picture is no command: its action is
// disabled, so that clicking it runs nothing and no list of commands takes
// it for one. While the box takes input the picture carries the same
// pixmaps for the disabled mode, so it is drawn as it is; while the box is
// disabled it greys with the box.
class TSearchBoxPicture : public QObject {
public:
    TSearchBoxPicture(QLineEdit *Box, QAction *Image) : QObject(Image), FBox(Box), FImage(Image)
    {
        FImage->setEnabled(false);
        FBox->installEventFilter(this);
        connect(FBox, &QLineEdit::textChanged, this, [this] { Update(); });
        Update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FBox && event->type() == QEvent::EnabledChange)
            Update();
        return false;
    }

private:
    void Update()
    {
        const QIcon picture = CollectionIcon(ImageCollection16x16(),
                                             SearchBoxImage(!FBox->text().isEmpty(), CurrentTheme() == themeDark));
        if (!FBox->isEnabled()) {
            FImage->setIcon(picture);
            return;
        }
        QIcon shown;
        for (const QSize &size : picture.availableSizes()) {
            const QPixmap pixmap = picture.pixmap(size);
            shown.addPixmap(pixmap, QIcon::Normal);
            shown.addPixmap(pixmap, QIcon::Disabled);
        }
        FImage->setIcon(shown);
    }

    QLineEdit *FBox;
    QAction *FImage;
};

} // namespace

int SearchBoxImage(bool HasText, bool Dark)
{
    if (HasText)
        return SearchBoxEditedImageIndex;
    return Dark ? SearchBoxDarkImageIndex : SearchBoxImageIndex;
}

QAction *AddSearchBoxImage(QLineEdit *Box)
{
    QAction *image = Box->addAction(QIcon(), QLineEdit::LeadingPosition);
    image->setObjectName(QStringLiteral("SearchBoxImage"));
    new TSearchBoxPicture(Box, image);
    return image;
}

QAction *SearchBoxClearButton(QLineEdit *Box)
{
    // Qt names the action behind the clear button it draws.
    QAction *clear = Box->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"), Qt::FindDirectChildrenOnly);
    if (clear)
        clear->setToolTip(Localization::rsSearchBoxClear);
    return clear;
}
