#include "SearchBoxImages.h"

#include "DarkTheme.h"
#include "ImageCollections.h"
#include "Localization.h"

#include <QAction>
#include <QLineEdit>

int SearchBoxImage(bool HasText, bool Dark)
{
    if (HasText)
        return SearchBoxEditedImageIndex;
    return Dark ? SearchBoxDarkImageIndex : SearchBoxImageIndex;
}

QAction *AddSearchBoxImage(QLineEdit *Box)
{
    const auto icon = [](const QString &text) {
        return CollectionIcon(ImageCollection16x16(), SearchBoxImage(!text.isEmpty(), CurrentTheme() == themeDark));
    };
    QAction *image = Box->addAction(icon(Box->text()), QLineEdit::LeadingPosition);
    image->setObjectName(QStringLiteral("SearchBoxImage"));
    QObject::connect(Box, &QLineEdit::textChanged, image,
                     [image, icon](const QString &text) { image->setIcon(icon(text)); });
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
