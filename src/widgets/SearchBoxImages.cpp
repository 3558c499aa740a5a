#include "SearchBoxImages.h"

#include "DarkTheme.h"
#include "ImageCollections.h"
#include "Localization.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QToolButton>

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

// The pictures of one box's clear button: plain, hot while the mouse is
// over it, pressed while it is held down, in the variant of the theme in
// force.
class TSearchBoxClearPictures : public QObject {
public:
    TSearchBoxClearPictures(QToolButton *Button, QAction *Clear) : QObject(Clear), FButton(Button), FClear(Clear)
    {
        FButton->installEventFilter(this);
        Update(false, false);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != FButton)
            return false;
        switch (event->type()) {
        case QEvent::Enter: Update(true, false); break;
        case QEvent::Leave: Update(false, false); break;
        case QEvent::MouseButtonPress: Update(true, true); break;
        case QEvent::MouseButtonRelease: Update(FButton->underMouse(), false); break;
        default: break;
        }
        return false;
    }

private:
    void Update(bool Hot, bool Pressed)
    {
        const int index = SearchBoxClearImage(Hot, Pressed, CurrentTheme() == themeDark);
        const QIcon picture = CollectionIcon(ImageCollection16x16(), index);
        // The button draws its active mode while it is held down.
        QIcon shown;
        for (const QSize &size : picture.availableSizes()) {
            const QPixmap pixmap = picture.pixmap(size);
            shown.addPixmap(pixmap, QIcon::Normal);
            shown.addPixmap(pixmap, QIcon::Active);
        }
        FClear->setIcon(shown);
    }

    QToolButton *FButton;
    QAction *FClear;
};

} // namespace

int SearchBoxClearImage(bool Hot, bool Pressed, bool Dark)
{
    if (Pressed)
        return Dark ? SearchBoxClearPressedDarkImageIndex : SearchBoxClearPressedImageIndex;
    if (Hot)
        return Dark ? SearchBoxClearHotDarkImageIndex : SearchBoxClearHotImageIndex;
    return Dark ? SearchBoxClearDarkImageIndex : SearchBoxClearImageIndex;
}

void SetSearchBoxClearPictures(QAction *Clear)
{
    static const QString name = QStringLiteral("SearchBoxClearPictures");
    if (!Clear || Clear->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    for (QObject *owner : Clear->associatedObjects())
        if (auto *button = qobject_cast<QToolButton *>(owner)) {
            (new TSearchBoxClearPictures(button, Clear))->setObjectName(name);
            return;
        }
}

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

QAction *SearchBoxOwnClearAction(QLineEdit *Box)
{
    // Qt names the action behind the clear button it draws.
    return Box->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"), Qt::FindDirectChildrenOnly);
}

QAction *SearchBoxClearButton(QLineEdit *Box)
{
    QAction *clear = SearchBoxOwnClearAction(Box);
    if (clear) {
        clear->setToolTip(Localization::rsSearchBoxClear);
        SetSearchBoxClearPictures(clear);
    }
    return clear;
}
