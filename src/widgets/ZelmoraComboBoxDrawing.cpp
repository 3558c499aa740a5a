// How TZelmoraComboBox draws the items of its list (pictures, indent
// levels, host-chosen text colours and grey secondary texts) and the
// current item's picture and secondary text beside its edit.
#include "ZelmoraComboBox.h"

#include "ImageCollections.h"
#include "ThemeColors.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QStylePainter>

#include <algorithm>

// Works out where one list row puts its picture and its text. A negative level counts as 0.
// ImageTopLeft is set only when withImages is true, so a caller must not use it otherwise.
TComboItemGeometry ComboItemGeometry(const QRect &rect, int level, const QSize &imageSize, int lineHeight,
                                     bool withImages)
{
    TComboItemGeometry geometry;
    level = std::max(level, 0);
    if (withImages) {
        // The picture is centred in the row's height: 16 pixels in a row of 20 leave 2 above and 2
        // below.
        geometry.ImageTopLeft = QPoint((rect.left() + 4) * (level + 1) + imageSize.width() * level,
                                       rect.top() + (rect.height() - imageSize.height()) / 2);
        // Each level moves the text by one picture width plus a gap of 4. In a row that starts at
        // 0, with pictures 16 wide, level 0 puts the text at 24 and level 1 at 44.
        geometry.TextLeft = rect.left() + (imageSize.width() + 4) * (level + 1) + 4;
    } else {
        geometry.TextLeft = rect.left() + level * lineHeight + 4;
    }
    return geometry;
}

// Needs both the picture list and the callback that picks from it. PaintEditImage uses the two
// unchecked and relies on its caller having asked here first.
bool TZelmoraComboBox::ImagesInUse() const { return Images && OnGetImageIndex; }

// Returns true when the row is finished, either drawn here or taken over by OnCustomItemDrawing.
// False means that nothing was painted and the row is still to be drawn.
bool TZelmoraComboBox::DrawListItem(QPainter *painter, const QStyleOptionViewItem &option, int index) const
{
    const bool images = ImagesInUse();
    // The list is drawn here only when pictures or levels are in use.
    if (!images && !IndentLevelsInUse())
        return false;
    // The host callbacks take a non-const box, while this method is const.
    auto *self = const_cast<TZelmoraComboBox *>(this);
    TCMBase *object = ItemObject(index);
    const QString text = itemText(index);
    if (OnCustomItemDrawing && OnCustomItemDrawing(self, text, object, option.rect))
        return true;
    // The item's own index is the default picture, which the callback may replace. Without a
    // callback the value stays -1 and no picture is drawn.
    int imageIndex = -1;
    if (OnGetImageIndex) {
        imageIndex = index;
        OnGetImageIndex(self, object, imageIndex);
    }
    int level = 0;
    if (object && OnGetIndentLevel)
        OnGetIndentLevel(self, object, level);
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    const int lineHeight = option.fontMetrics.height();
    // Images can be set without OnGetImageIndex when only levels are in use. The rows then still
    // leave room for a picture, although none is drawn.
    const QSize imageSize = Images ? QSize(Images->Width(), Images->Height()) : QSize();
    const TComboItemGeometry geometry = ComboItemGeometry(option.rect, level, imageSize, lineHeight, Images != nullptr);
    if (Images && imageIndex >= 0) {
        const QPixmap picture = Images->GetPixmap(imageIndex);
        if (!picture.isNull())
            painter->drawPixmap(QRect(geometry.ImageTopLeft, imageSize), picture);
    }
    QColor textColor = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    if (object && OnGetTextColor) {
        // The callback starts from the palette's colour for this row, selected or not, so a host
        // that leaves the value alone keeps the normal look.
        TColor color = QColorToColor(textColor);
        OnGetTextColor(self, object, color);
        textColor = ColorToQColor(color);
    }
    QRect textRect = option.rect;
    textRect.setLeft(geometry.TextLeft);
    painter->setPen(textColor);
    const QString shown = option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    if (object && OnGetCustomText) {
        QString secondary;
        OnGetCustomText(self, object, secondary);
        if (!secondary.isEmpty()) {
            // The secondary text follows the full item text plus one space, measured before any
            // shortening. Its grey is the same on selected and unselected rows.
            textRect.setLeft(textRect.left() + option.fontMetrics.horizontalAdvance(text + QLatin1Char(' ')));
            painter->setPen(ColorToQColor(clBtnShadow));
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              option.fontMetrics.elidedText(secondary, Qt::ElideRight, textRect.width()));
        }
    }
    painter->restore();
    return true;
}

// ---- The current item's picture and secondary text beside the edit

TComboEditRects ComboEditRects(const QRect &itemArea, int imageWidth, int textHeight)
{
    // Splits the item area into a picture strip, the edit, and the bands left above and below the
    // edit. With an area at (3, 2) of 100 x 20, a picture 16 wide and text 15 high, the edit is 78
    // x 17 at (25, 3), the bands are 1 and 2 high, and the picture strip is 22 wide from x = 3.
    TComboEditRects rects;
    const int height = textHeight + 2;
    const int top = itemArea.top() + (itemArea.height() - height) / 2;
    const int right = itemArea.left() + itemArea.width(); // exclusive
    // Counted from the box's left edge, not from the item area, as is the fixed 3 where ImageRect
    // starts. The picture strip therefore ends exactly where the edit begins.
    const int editLeft = imageWidth + 9;
    rects.EditRect = QRect(QPoint(editLeft, top), QSize(std::max(right - editLeft, 0), height));
    rects.AboveEditRect = QRect(QPoint(editLeft, itemArea.top()), QSize(rects.EditRect.width(), top - itemArea.top()));
    const int bottom = itemArea.top() + itemArea.height();
    rects.BelowEditRect = QRect(QPoint(editLeft, top + height), QSize(rects.EditRect.width(), bottom - top - height));
    rects.ImageRect = QRect(QPoint(3, itemArea.top()), QSize(imageWidth + 9 - 3, itemArea.height()));
    return rects;
}

int TZelmoraComboBox::CurrentEditItemIndex() const
{
    // The lookup goes by the shown text and not by currentIndex, so text typed into an editable
    // box finds the item it matches. FEditItem narrows the first search; if nothing fits both, the
    // text alone decides.
    const QString text = currentText();
    const int found = IndexOf(text, FEditItem);
    return found >= 0 || !FEditItem ? found : IndexOf(text);
}

void TZelmoraComboBox::CalcEditRects()
{
    // Without pictures FEditRects keeps its previous value, so its readers have to check for
    // pictures themselves or cope with old or empty rectangles.
    if (!Images)
        return;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect itemArea = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    FEditRects = ComboEditRects(itemArea, Images->Width(), fontMetrics().boundingRect(QStringLiteral("Wg")).height());
    // The edit is moved only when its geometry differs. Each move comes back through eventFilter
    // as a Move or Resize, and this check lets that exchange come to rest.
    if (QLineEdit *edit = lineEdit(); edit && ImagesInUse() && edit->geometry() != FEditRects.EditRect)
        edit->setGeometry(FEditRects.EditRect);
}

void TZelmoraComboBox::WatchEdit()
{
    // Keeps the event filter on the edit the box has now, which can be replaced or vanish when the
    // box changes between editable and not. Calling it again with the same edit does nothing.
    QLineEdit *edit = lineEdit();
    if (edit == FWatchedEdit)
        return;
    if (FWatchedEdit)
        FWatchedEdit->removeEventFilter(this);
    FWatchedEdit = edit;
    if (edit)
        edit->installEventFilter(this);
}

void TZelmoraComboBox::resizeEvent(QResizeEvent *event)
{
    // The base class lays out the edit first. Only then can the current edit be watched and moved
    // beside the picture; the other way round the base would undo the move.
    TComboBox::resizeEvent(event);
    WatchEdit();
    CalcEditRects();
}

void TZelmoraComboBox::showEvent(QShowEvent *event)
{
    // The same steps as on a resize, so that an edit or pictures set since the last resize are
    // taken into account before the box is seen.
    TComboBox::showEvent(event);
    WatchEdit();
    CalcEditRects();
}

bool TZelmoraComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        TypesThroughSearchList(static_cast<QKeyEvent *>(event)))
        return true;
    // An edit that is still watched but no longer belongs to the box gets no special treatment.
    if (watched == FWatchedEdit && watched == lineEdit()) {
        auto *edit = static_cast<QLineEdit *>(watched);
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // The framework places the edit over the whole item area; with
            // pictures it belongs right of the picture.
            if (ImagesInUse() && edit->geometry() != FEditRects.EditRect)
                QMetaObject::invokeMethod(this, [this] { CalcEditRects(); }, Qt::QueuedConnection);
            // The picture and the bands round the edit are painted by the box itself, so it has to
            // repaint when the edit moves.
            update();
            break;
        case QEvent::Paint:
            if (!FPaintingEdit && OnGetEditCustomText) {
                // The edit paints its text first, the secondary text goes
                // after it.
                FPaintingEdit = true;
                // Sending the event again brings it back into this filter. FPaintingEdit lets that
                // second pass through to the edit, and returning true below keeps the edit from
                // painting once more over the secondary text.
                QCoreApplication::sendEvent(edit, event);
                FPaintingEdit = false;
                PaintEditCustomText(edit);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return TComboBox::eventFilter(watched, event);
}

// A box that is not editable draws its text itself: with pictures it goes
// right of the picture, where an editable box puts its edit.
int TZelmoraComboBox::LabelIndent() const
{
    // The 4 is made up for by paintEvent, which adds 1 and 5. With pictures 16 wide the edit area
    // starts at 25, the indent is 21 and the text begins at 27, the same place the light face
    // uses. The lower limit of 0 covers rectangles not yet calculated.
    return ImagesInUse() && !isEditable() ? std::max(FEditRects.EditRect.left() - 4, 0) : 0;
}

void TZelmoraComboBox::paintEvent(QPaintEvent *event)
{
    // Only a light box with pictures and no edit is drawn entirely here. In the other cases the
    // base class paints first and the picture or grey text is added on top.
    if (!ImagesInUse() || isEditable() || FDarkTheme) {
        TComboBox::paintEvent(event);
        // Without pictures there is something to add only for a box with no edit and a callback
        // for grey text. An editable box gets its grey text from eventFilter, painted on the edit.
        if (!ImagesInUse() && (isEditable() || !OnGetEditCustomText))
            return;
        QPainter painter(this);
        if (ImagesInUse())
            PaintEditImage(painter);
        // The dark face draws the text 6 pixels into its text area.
        if (!isEditable())
            PaintLabelCustomText(painter, 1 + LabelIndent() + 5);
        return;
    }
    // The light style's frame and button without the text, the picture,
    // then the text right of it.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The text is kept before the option is cleared, because the style would otherwise draw it at
    // its usual place, under the picture.
    const QString text = option.currentText;
    option.currentText.clear();
    option.currentIcon = QIcon();
    {
        // The inner block ends this painter before the next one opens, since a widget can have
        // only one active painter.
        QStylePainter frame(this);
        frame.drawComplexControl(QStyle::CC_ComboBox, option);
        frame.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
    QPainter painter(this);
    PaintEditImage(painter);
    const QRect area = FEditRects.EditRect.adjusted(2, 0, 0, 0);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
    PaintLabelCustomText(painter, area.left());
}

// The grey text an item's object shows after the item's text, if any.
QString TZelmoraComboBox::SecondaryTextOf(int index)
{
    // An empty result stands for no object, no callback or no text alike, and the painting methods
    // take it as nothing to draw.
    TCMBase *object = ItemObject(index);
    QString secondary;
    if (object && OnGetEditCustomText)
        OnGetEditCustomText(this, object, secondary);
    return secondary;
}

// The grey secondary text of a box that is not editable, after its text
// that starts at textLeft.
void TZelmoraComboBox::PaintLabelCustomText(QPainter &painter, int textLeft)
{
    if (!OnGetEditCustomText || isEditable())
        return;
    const int index = currentIndex();
    const QString secondary = SecondaryTextOf(index);
    if (secondary.isEmpty())
        return;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Starts one space after the item text and ends at the field's last pixel. With textLeft 6, a
    // text and space of 50 and a field ending at 90, the area runs from 56 to 90.
    QRect area(QPoint(textLeft + fontMetrics().horizontalAdvance(itemText(index) + QLatin1Char(' ')), field.top()),
               QPoint(field.right(), field.bottom()));
    // The item text already fills the field, which leaves no room for the grey text.
    if (area.width() <= 0)
        return;
    painter.setFont(font());
    painter.setPen(ColorToQColor(clBtnShadow));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(secondary, Qt::ElideRight, area.width()));
}

void TZelmoraComboBox::PaintEditImage(QPainter &painter)
{
    // Must be called only while ImagesInUse holds and after CalcEditRects has filled FEditRects.
    const int index = CurrentEditItemIndex();
    int imageIndex = index;
    OnGetImageIndex(this, ItemObject(index), imageIndex);
    // A disabled box shows its picture area in the window colour.
    const QColor back = ColorToQColor(isEnabled() ? ControlColor(this) : TColor(clWindow));
    // The background is filled before the early returns below, so a previous picture disappears
    // even when the current item has none.
    painter.fillRect(FEditRects.AboveEditRect, back);
    painter.fillRect(FEditRects.BelowEditRect, back);
    painter.fillRect(FEditRects.ImageRect, back);
    if (imageIndex < 0)
        return;
    QPixmap picture = Images->GetPixmap(imageIndex);
    if (picture.isNull())
        return;
    if (!isEnabled()) {
        QStyleOption option;
        option.initFrom(this);
        picture = style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
    }
    const QSize size(Images->Width(), Images->Height());
    // The picture starts 2 pixels inside the strip, which begins at 3, and is centred in the
    // strip's height.
    const QPoint at(5, FEditRects.ImageRect.top() + (FEditRects.ImageRect.height() - size.height()) / 2);
    painter.drawPixmap(QRect(at, size), picture);
}

void TZelmoraComboBox::PaintEditCustomText(QWidget *edit)
{
    // The item is found by the edit's text, so the grey text goes away as soon as the typed text
    // matches no item.
    const int index = CurrentEditItemIndex();
    const QString secondary = SecondaryTextOf(index);
    if (secondary.isEmpty())
        return;
    QPainter painter(edit);
    const QFontMetrics metrics = edit->fontMetrics();
    // Inside the edit the text starts after its small margin.
    QRect area = edit->rect();
    const QString text = itemText(index);
    // The gap after the item text is one space when pictures are in use and 4 pixels otherwise,
    // both counted from a margin of 2.
    area.setLeft(2 + metrics.horizontalAdvance(ImagesInUse() ? text + QLatin1Char(' ') : text) +
                 (ImagesInUse() ? 0 : 4));
    painter.setPen(ColorToQColor(clBtnShadow));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(secondary, Qt::ElideRight, area.width()));
}
