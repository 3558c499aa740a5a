/*
 * Shows a list of fetched items in a combo box and carries the choice, or the typed text, between
 * the box and the control's view object. Filling the list stores each item twice, as a row of the
 * box and as a view in a map, and the box's questions about drawing and selection are answered by
 * looking a row's object up in that map. A refresh sets the box from the view object and notes
 * what it showed; a later change is written back only if it differs from that note. List edits
 * made by code raise FUpdating, which makes commit return early.
 */
#include "PanelAdvancedComboBox.h"
#include "PanelControlRefresh.h"

#include "Localization.h"
#include "ThemeColors.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cmath>
#include <cstdint>
#include <stdexcept>

using namespace libkorInterface;

namespace {

// Casts a handle to the pointer type the box stores; viewOf casts it back to search FItemMap, so
// both must keep the address unchanged.
TCMBase *ItemKey(void *itemHandle) { return reinterpret_cast<TCMBase *>(itemHandle); }

} // namespace

// The list's items: separators are low and drawn by the box itself; the
// rest as the program's combo box draws items with levels.
class TAdvancedComboItemDelegate : public QStyledItemDelegate {
public:
    TAdvancedComboItemDelegate(TControlAdvancedComboBox *combo, QObject *parent)
        : QStyledItemDelegate(parent), FCombo(combo)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // OnCustomItemDrawing receives a rectangle but no painter, so the painter is lent through
        // FItemPainter while DrawListItem runs. It is cleared straight after, as it must not be
        // used once this paint call is over.
        FCombo->FItemPainter = painter;
        const bool drawn = FCombo->DrawListItem(painter, option, index.row());
        FCombo->FItemPainter = nullptr;
        if (!drawn)
            QStyledItemDelegate::paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Width stays as the style measured it; only the height is replaced, and only separators
        // get a different one.
        size.setHeight(FCombo->itemHeight(index.row(), size.height()));
        return size;
    }

private:
    TControlAdvancedComboBox *FCombo;
};

TControlAdvancedComboBox::TControlAdvancedComboBox(void *handle, void *controlService, QWidget *parent)
    : TZelmoraComboBox(parent),
      TPanelControl(handle, controlService, std::make_unique<TCMControlAdvancedComboBox>())
{
    makeDescriptionLabel(parent);
    FIndentLevel = 1;
    FSizeType = ControlSizeTypeNormal;
    // The delayed change: a choice commits at once, typing after a pause.
    TimerEnabled = true;
    OnChange = [this](QObject *) { commit(); };
    answerItemQuestions();
    // setItemDelegate takes no ownership, so the view is made the delegate's parent and deletes
    // it.
    QComboBox::view()->setItemDelegate(new TAdvancedComboItemDelegate(this, QComboBox::view()));
}

TControlAdvancedComboBox::~TControlAdvancedComboBox()
{
    // Disconnected first, because commit reads item views and those are freed on the next line.
    OnChange = nullptr;
    qDeleteAll(FItemMap);
    FItemMap.clear();
}

TCMControlAdvancedComboBoxItem *TControlAdvancedComboBox::viewOf(const TCMBase *itemObject) const
{
    // QHash::value returns null for an unknown key and inserts nothing, so callers must test the
    // result.
    return FItemMap.value(reinterpret_cast<void *>(const_cast<TCMBase *>(itemObject)));
}

void TControlAdvancedComboBox::answerItemQuestions()
{
    // An object that is none of the list's items keeps what the combo box
    // proposes.
    OnGetIndentLevel = [this](QObject *, TCMBase *object, int &level) {
        if (auto *item = viewOf(object))
            level = int(item->IndentLevel_Cache);
    };
    OnCanSelect = [this](QObject *, TCMBase *object, bool &canSelect) {
        auto *item = viewOf(object);
        // Unlike the other answers, this one is always written: an object without a view counts as
        // selectable.
        canSelect = item ? item->Selectable_Cache : true;
    };
    OnGetImageIndex = [this](QObject *, TCMBase *object, int &imageIndex) {
        if (auto *item = viewOf(object))
            imageIndex = item->ImageIndex_Cache;
    };
    OnGetTextColor = [this](QObject *, TCMBase *object, TColor &color) {
        if (auto *item = viewOf(object); item && !item->Selectable_Cache)
            color = clBtnShadow;
    };
    OnGetCustomText = [this](QObject *, TCMBase *object, QString &text) {
        if (auto *item = viewOf(object))
            text = item->ItemHint_Cache;
    };
    OnGetEditCustomText = [this](QObject *, TCMBase *object, QString &text) {
        if (auto *item = viewOf(object))
            text = item->EditHint_Cache;
    };
    OnCustomItemDrawing = [this](QObject *, const QString &, TCMBase *object, const QRect &rect) {
        auto *item = viewOf(object);
        // FItemPainter is set only during the delegate's paint, so a separator drawn from
        // elsewhere is answered with false here.
        if (!item || !item->IsSeparator_Cache || !FItemPainter)
            return false;
        drawSeparator(FItemPainter, rect);
        return true;
    };
}

int TControlAdvancedComboBox::itemHeight(int index, int proposed) const
{
    const TCMControlAdvancedComboBoxItem *item = itemView(index);
    if (item && item->IsSeparator_Cache)
        return int(std::floor(PanelScaleFactor(this) * 8));
    return proposed;
}

QColor TControlAdvancedComboBox::SeparatorLineColor(bool dark)
{
    return dark ? QColor(104, 104, 104) : QColor(212, 212, 212);
}

void TControlAdvancedComboBox::drawSeparator(QPainter *painter, const QRect &rect) const
{
    painter->save();
    painter->fillRect(rect, palette().color(QPalette::Base));
    painter->setPen(QPen(SeparatorLineColor(PanelDarkTheme()), 1));
    const int y = rect.top() + rect.height() / 2;
    // From 2 in on the left to 2 in on the right, that end excluded.
    painter->drawLine(rect.left() + 2, y, rect.right() - 2, y);
    painter->restore();
}

void TControlAdvancedComboBox::objectToControl(bool layoutParent, bool skipFetch)
{
    auto *combo = static_cast<TCMControlAdvancedComboBox *>(FView.get());
    bool needFetch = false;
    PANEL_REFRESH(layoutParent, {
        AllowCustomText = combo->SelectionsType() == ControlComboBoxSelectionsTypeSuggested;
        if (isEditable() != AllowCustomText)
            setEditable(AllowCustomText);
        // Typed text of a suggestion list is a value of its own.
        TimerTextInItems = !AllowCustomText;
        const QString hint = combo->IsMultiple() ? Localization::rsPanelMultiple : QString();
        setPlaceholderText(hint);
        if (isEditable())
            lineEdit()->setPlaceholderText(hint);
        needFetch = !skipFetch && combo->NeedFetch();
        if (!needFetch) {
            int at = -1;
            const QString value = combo->StringValue();
            if (combo->ValueType() == ControlComboBoxValueTypeInt) {
                // For the integer value type the stored number is the chosen item's handle, as
                // written by controlToObject.
                void *itemHandle = reinterpret_cast<void *>(std::intptr_t(combo->IntValue()));
                // An unlisted handle fails the contains test at once and leaves at on -1;
                // otherwise the loop stops at the first match.
                for (int i = 0; FItemMap.contains(itemHandle) && i < count() && at < 0; ++i)
                    if (ItemObject(i) == ItemKey(itemHandle))
                        at = i;
            } else {
                // MatchFixedString ignores case, so a stored "red" selects an item "Red".
                at = findText(value, Qt::MatchFixedString);
            }
            setCurrentIndex(at);
            // Comes after setCurrentIndex, since changing the index rewrites the edit text.
            if (at < 0 && isEditable())
                setEditText(value);
        }
    });
    const int at = currentIndex();
    FShownText = currentText();
    // In an editable box the text can differ from the item at the current index; the item is noted
    // only if both agree.
    FShownItem = at >= 0 && itemText(at) == FShownText ? itemView(at)->FCCHandle : nullptr;
    // Raised last, after the refresh and the note, so a handler that refills the list does not run
    // in the middle of them.
    if (needFetch && OnFetch)
        OnFetch(this);
}

void TControlAdvancedComboBox::commit()
{
    if (FUpdating)
        return;
    const int at = currentIndex();
    const TCMControlAdvancedComboBoxItem *item = at >= 0 && itemText(at) == currentText() ? itemView(at) : nullptr;
    // Text alone is not enough: two items may share a caption and differ in handle, and switching
    // between them is a change.
    if (currentText() == FShownText && (item ? item->FCCHandle : nullptr) == FShownItem)
        return;
    controlToObject();
}

void TControlAdvancedComboBox::controlToObject()
{
    auto *combo = static_cast<TCMControlAdvancedComboBox *>(FView.get());
    const int at = currentIndex();
    // Typed text that names no item is no choice of one.
    TCMControlAdvancedComboBoxItem *item = at >= 0 && itemText(at) == currentText() ? itemView(at) : nullptr;
    // The note is renewed before the write, so a delayed change that arrives later with the same
    // value is dropped by commit.
    FShownText = currentText();
    FShownItem = item ? item->FCCHandle : nullptr;
    {
        TCMAccessBracket bracket(*combo, TCMAccessBracket::ReadWrite);
        combo->setStringValue(FShownText);
        // Zero stands for typed text that matches no item; the text itself is still stored as the
        // string value.
        combo->setIntValue(item ? qint64(reinterpret_cast<std::intptr_t>(item->FCCHandle)) : 0);
    }
    controlChanged();
}

void TControlAdvancedComboBox::clearItems()
{
    FUpdating = true;
    // The rows go before their views are freed, so the box never holds a row whose view is already
    // gone.
    clear();
    FUpdating = false;
    qDeleteAll(FItemMap);
    FItemMap.clear();
}

void TControlAdvancedComboBox::addItem(const QString &s, std::unique_ptr<TCMControlAdvancedComboBoxItem> item)
{
    if (!item || FItemMap.contains(item->FCCHandle))
        throw std::invalid_argument("the item is already in the list");
    void *itemHandle = item->FCCHandle;
    // The view enters the map before the row is added, so a question the box asks during AddItem
    // already finds it.
    FItemMap.insert(itemHandle, item.release());
    FUpdating = true;
    AddItem(s, ItemKey(itemHandle));
    FUpdating = false;
}

TCMControlAdvancedComboBoxItem *TControlAdvancedComboBox::itemView(int index) const
{
    return viewOf(ItemObject(index));
}
