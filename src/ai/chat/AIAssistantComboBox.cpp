/*
 * Keeps configurations, chat sessions and plain texts as combo box items and paints them itself,
 * in the open list as well as in the closed box. An item carries its kind and, for an object, an
 * untyped pointer; ConfigAt and SessionAt test the kind before they cast that pointer. The list's
 * delegate and paintEvent share DrawComboItem, and ObtainItemWidth adds up the same columns, so a
 * change to the drawing needs the same change in the measuring.
 */
#include "AIAssistantComboBox.h"

#include "AIAssistantChatRoutines.h"
#include "CMAIAssistantChatSession.h"
#include "CMOptions.h"
#include "ImageLoadFunctions.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>

namespace {

// ikText has to stay 0. For index -1, or for an item without this role, itemData gives an invalid
// QVariant whose toInt is 0, so such an item counts as plain text and its pointer is never cast.
enum TItemKind { ikText, ikConfig, ikSession };
constexpr int ItemKindRole = Qt::UserRole + 1;
constexpr int ObjectRole = Qt::UserRole + 2;


// Draws one item: check column, provider picture, name, model in grey.
void DrawComboItem(QPainter *APainter, const TAIAssistantComboBox *ABox, int AIndex, QRect ARect, bool AEdit,
                   bool ASelected)
{
    APainter->save();
    const QFontMetrics metrics(ABox->font());
    int x = ARect.left() + 4;
    if (!AEdit && ABox->DrawChecked) {
        if (AIndex == ABox->CurrentIndex())
            APainter->drawText(QRect(x, ARect.top(), 16, ARect.height()), Qt::AlignCenter, QStringLiteral("\u2713"));
        // Rows without the mark leave its column free too, so that the names line up.
        // ObtainItemWidth counts the same 18 pixels.
        x += 16 + 2;
    }
    const int kind = ABox->itemData(AIndex, ItemKindRole).toInt();
    QString name = ABox->itemText(AIndex);
    QString model;
    qint32 provider = -1;
    if (kind == ikConfig) {
        // No null test is needed here or for the session below: a null object is stored as ikText
        // when it is added, so these two kinds come with a real pointer.
        const TCMAIAssistantConfig *config = ABox->ConfigAt(AIndex);
        provider = config->FProvider_Cache;
        model = config->FModel_Cache;
    } else if (kind == ikSession) {
        TCMAIAssistantChatSession *session = ABox->SessionAt(AIndex);
        provider = ObtainSessionConfigProvider(session->Config_Cache);
        name = session->Name_Cache;
    }
    if (provider >= 0) {
        QImage picture;
        LoadImageFromResourceName(const_cast<TAIAssistantComboBox *>(ABox), &picture,
                                  ObtainAIProviderIconName(provider), false, false);
        // When the picture cannot be loaded, a grey dot of 12 pixels stands in a slot of 16, with
        // 2 pixels free on either side. The name then starts where it would beside a picture 16
        // pixels wide.
        const int side = picture.isNull() ? 16 : picture.width();
        if (!picture.isNull()) {
            APainter->drawImage(x, ARect.top() + (ARect.height() - picture.height()) / 2, picture);
        } else {
            APainter->setPen(Qt::NoPen);
            APainter->setBrush(QColor(160, 160, 160));
            APainter->drawEllipse(QRect(x + 2, ARect.top() + (ARect.height() - 12) / 2, 12, 12));
        }
        x += side + 4;
    }
    // Set only now, because the dot above leaves the painter without a pen and text drawn that way
    // would not show.
    APainter->setPen(ASelected ? ABox->palette().color(QPalette::HighlightedText)
                               : ABox->palette().color(QPalette::Text));
    APainter->drawText(QRect(x, ARect.top(), ARect.right() - x, ARect.height()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    x += metrics.horizontalAdvance(name) + 4;
    if (!model.isEmpty()) {
        APainter->setPen(ColorToQColor(DarkThemeChosen() ? 0x7C7C7C : 0xA2A2A2));
        APainter->drawText(QRect(x, ARect.top(), qMax(0, ARect.right() - x), ARect.height()),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, u'(' + model + u')');
    }
    APainter->restore();
}

class TComboItemDelegate : public QStyledItemDelegate
{
public:
    explicit TComboItemDelegate(TAIAssistantComboBox *ABox) : QStyledItemDelegate(ABox), FBox(ABox) {}

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        const bool selected = AOption.state & QStyle::State_Selected;
        if (selected)
            APainter->fillRect(AOption.rect, AOption.palette.highlight());
        DrawComboItem(APainter, FBox, AIndex.row(), AOption.rect, false, selected);
    }
    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        // A row is at least 22 pixels high: a font height of 14 gives 20, which is raised to 22,
        // while 18 gives 24.
        return QSize(FBox->ObtainItemWidth(AIndex.row(), false), qMax(22, AOption.fontMetrics.height() + 6));
    }

private:
    TAIAssistantComboBox *FBox;
};

} // namespace

TAIAssistantComboBox::TAIAssistantComboBox(QWidget *AOwner) : TComboBox(AOwner)
{
    setItemDelegate(new TComboItemDelegate(this));
}

TAIAssistantComboBox::~TAIAssistantComboBox() { FreeOwned(); }

void TAIAssistantComboBox::FreeOwned()
{
    qDeleteAll(FOwned);
    FOwned.clear();
}

void TAIAssistantComboBox::SetReadOnly(bool AValue)
{
    FReadOnly = AValue;
    if (AValue)
        setEnabled(false);
    update();
}

void TAIAssistantComboBox::LoadConfigList(const QList<TCMAIAssistantConfig *> &AConfigList)
{
    // The items go before the copies, since they hold raw pointers to them and a repaint in
    // between would read a freed configuration.
    clear();
    FreeOwned();
    for (const TCMAIAssistantConfig *source : AConfigList) {
        if (!source)
            continue;
        // A copy over the same core object, with the caches the options read.
        auto *copy = new TCMAIAssistantConfig();
        copy->FCCHandle = source->FCCHandle;
        copy->FUUID_Cache = source->FUUID_Cache;
        copy->FName_Cache = source->FName_Cache;
        copy->FIsHidden_Cache = source->FIsHidden_Cache;
        copy->FProvider_Cache = source->FProvider_Cache;
        copy->FModel_Cache = source->FModel_Cache;
        FOwned.insert(copy);
        addItem(copy->FName_Cache);
        // addItem has appended the row, so its index is count() - 1. Null sources were skipped,
        // which means that a row number need not match the position in AConfigList.
        setItemData(count() - 1, int(ikConfig), ItemKindRole);
        setItemData(count() - 1, QVariant::fromValue<void *>(copy), ObjectRole);
    }
}

void TAIAssistantComboBox::AddConfigItem(TCMAIAssistantConfig *AConfig)
{
    // A null configuration becomes an empty plain text item, for which ConfigAt returns null.
    addItem(AConfig ? AConfig->FName_Cache : QString());
    setItemData(count() - 1, int(AConfig ? ikConfig : ikText), ItemKindRole);
    setItemData(count() - 1, QVariant::fromValue<void *>(AConfig), ObjectRole);
}

void TAIAssistantComboBox::AddSessionItem(TCMAIAssistantChatSession *ASession)
{
    addItem(ASession ? ASession->Name_Cache : QString());
    setItemData(count() - 1, int(ASession ? ikSession : ikText), ItemKindRole);
    setItemData(count() - 1, QVariant::fromValue<void *>(ASession), ObjectRole);
}

void TAIAssistantComboBox::AddTextItem(const QString &AText)
{
    addItem(AText);
    setItemData(count() - 1, int(ikText), ItemKindRole);
}

TCMAIAssistantConfig *TAIAssistantComboBox::ConfigAt(int AIndex) const
{
    return itemData(AIndex, ItemKindRole).toInt() == ikConfig
               ? static_cast<TCMAIAssistantConfig *>(itemData(AIndex, ObjectRole).value<void *>())
               : nullptr;
}

TCMAIAssistantChatSession *TAIAssistantComboBox::SessionAt(int AIndex) const
{
    return itemData(AIndex, ItemKindRole).toInt() == ikSession
               ? static_cast<TCMAIAssistantChatSession *>(itemData(AIndex, ObjectRole).value<void *>())
               : nullptr;
}

int TAIAssistantComboBox::IndexOfConfig(const QString &AConfigUUID) const
{
    // Sessions and texts give null from ConfigAt and are passed over. With equal UUIDs the first
    // row wins.
    for (int i = 0; i < count(); ++i)
        if (const TCMAIAssistantConfig *config = ConfigAt(i); config && config->FUUID_Cache == AConfigUUID)
            return i;
    return -1;
}

int TAIAssistantComboBox::ObtainItemWidth(int AIndex, bool AEdit) const
{
    // Example for a list row with DrawChecked, a name 80 pixels wide and a model 40 wide with its
    // brackets: 4 + 18 + 20 + 84 + 44 = 170. The closed box leaves out the 18 and, unless
    // read-only, adds 20 for the arrow.
    const QFontMetrics metrics(font());
    int width = 4;
    if (!AEdit && AIndex >= 0 && DrawChecked)
        width += 16 + 2;
    // The picture's room is counted for every valid index, so a plain text, which is drawn without
    // a picture, gets 20 pixels more than it uses.
    if (AIndex >= 0)
        width += 16 + 4;
    if (AIndex < 0) {
        if (count() == 0 && !NoItemString.isEmpty())
            width += metrics.horizontalAdvance(NoItemString) + 4;
        else if (!NoItemSelectedString.isEmpty())
            width += metrics.horizontalAdvance(NoItemSelectedString) + 4;
    } else if (const TCMAIAssistantConfig *config = ConfigAt(AIndex)) {
        width += metrics.horizontalAdvance(config->FName_Cache) + 4;
        if (!config->FModel_Cache.isEmpty())
            width += metrics.horizontalAdvance(u'(' + config->FModel_Cache + u')') + 4;
    } else if (const TCMAIAssistantChatSession *session = SessionAt(AIndex)) {
        width += metrics.horizontalAdvance(session->Name_Cache) + 4;
    } else {
        width += metrics.horizontalAdvance(itemText(AIndex)) + 4;
    }
    if (AEdit && !FReadOnly)
        width += 20;
    return width;
}

int TAIAssistantComboBox::ObtainFitWidth() const { return ObtainItemWidth(currentIndex(), true); }

int TAIAssistantComboBox::ObtainFitDropDownWidth() const
{
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, ObtainItemWidth(i, false));
    // The 40 pixels come on top of the widest row; a list without items gives just 40.
    return widest + 40;
}

void TAIAssistantComboBox::showPopup()
{
    const QRect work = screen() ? screen()->availableGeometry() : QRect();
    // On a screen 1920 pixels wide a requested width of 2000 becomes 1904. Without a known screen
    // the request is taken as it is.
    if (FDropDownWidth > 0)
        // Room is left for the list's frame, which the screen must hold too.
        view()->setMinimumWidth(work.isValid() ? qMin(FDropDownWidth, work.width() - 16) : FDropDownWidth);
    TComboBox::showPopup();
    // A list wider than the box opens from the box's left edge; near the
    // screen's right edge it moves left so that all of it can be read.
    QWidget *popup = view()->window();
    // The frame is moved only if the list has a window of its own; otherwise the lines below would
    // move the window that holds the box.
    if (!work.isValid() || !popup || popup == window() || !popup->isVisible())
        return;
    QRect frame = popup->geometry();
    // Narrowed first, so that the frame fits once moved. With a work area from 0 to 1919, a list
    // 400 wide at 1700 ends at 2099 and is moved back to start at 1520.
    frame.setWidth(qMin(frame.width(), work.width()));
    if (frame.right() > work.right())
        frame.moveRight(work.right());
    if (frame.left() < work.left())
        frame.moveLeft(work.left());
    if (frame != popup->geometry())
        popup->setGeometry(frame);
}

void TAIAssistantComboBox::paintEvent(QPaintEvent *AEvent)
{
    // The inherited painting is kept for one case: a normal, editable box that has items but no
    // choice and no text to show for that. In all others the whole box is painted below.
    if (!Flat && !FReadOnly && count() > 0 && currentIndex() < 0 && NoItemSelectedString.isEmpty()) {
        TComboBox::paintEvent(AEvent);
        return;
    }
    QPainter painter(this);
    // A read-only box is disabled as well, yet it is filled with the active colours so that it
    // does not look switched off.
    painter.fillRect(rect(), palette().color(isEnabled() || FReadOnly ? QPalette::Active : QPalette::Disabled,
                                             Flat ? QPalette::Window : QPalette::Base));
    if (Flat && DrawHover && FHover)
        painter.fillRect(rect(), palette().color(QPalette::Midlight));
    QRect area = rect();
    if (!FReadOnly) {
        // In a box 200 pixels wide the item area ends at 179 and the arrow takes 180 to 199, the
        // same 20 pixels that ObtainItemWidth adds.
        area.setRight(area.right() - 20);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(area.right() + 1, 0, 20, height()), Qt::AlignCenter, QStringLiteral("\u25be"));
    }
    if (currentIndex() >= 0) {
        DrawComboItem(&painter, this, currentIndex(), area, true, false);
        return;
    }
    const QString text = count() == 0 && !NoItemString.isEmpty() ? NoItemString : NoItemSelectedString;
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(area.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void TAIAssistantComboBox::enterEvent(QEnterEvent *AEvent)
{
    TComboBox::enterEvent(AEvent);
    FHover = true;
    update();
}

void TAIAssistantComboBox::leaveEvent(QEvent *AEvent)
{
    TComboBox::leaveEvent(AEvent);
    FHover = false;
    update();
}
