/*
 * Keeps a header and a clear command inside the drop-down list as two ordinary items with reserved
 * texts. The delegate draws captions in their place, PickItem turns a pick of either into its
 * special effect, and PlaceMarkers restores their positions before the list opens. All three
 * recognise a marker by its exact text, so the constants tie them together.
 */
#include "SearchComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Draws the two markers as their captions: the header in the border grey
// and the clear command under a thin line.
class SearchComboDelegate : public QStyledItemDelegate {
public:
    // The box is the delegate's QObject parent and so deletes it; FBox is only a pointer back.
    explicit SearchComboDelegate(TSearchComboBox *box) : QStyledItemDelegate(box), FBox(box) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text == TSearchComboBox::TitleMarker) {
            // The painter is shared with the other rows, so the pen is saved and restored to keep
            // the grey from spreading to them.
            painter->save();
            painter->setPen(QColor(0x70, 0x70, 0x70));
            // The caption is read from the box at each paint, so it can be set after the delegate
            // was created.
            painter->drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                              FBox->HeaderCaption);
            painter->restore();
            return;
        }
        if (text == TSearchComboBox::ClearMarker) {
            // This branch skips the base painting, so it must draw the selection background
            // itself, and before the text.
            if (option.state & QStyle::State_Selected)
                painter->fillRect(option.rect, option.palette.highlight());
            painter->save();
            if (!(option.state & QStyle::State_Selected)) {
                painter->setPen(QColor(0x70, 0x70, 0x70));
                painter->drawLine(option.rect.left() + 4, option.rect.top() + 2, option.rect.right() - 4,
                                  option.rect.top() + 2);
            }
            painter->setPen(option.palette.color((option.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                         : QPalette::Text));
            painter->drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                              FBox->ClearActionCaption);
            painter->restore();
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Gives marker rows and searches one height: a font 16 pixels high gives rows of 24.
        size.setHeight(option.fontMetrics.height() + 8);
        return size;
    }

private:
    TSearchComboBox *FBox;
};

} // namespace

TSearchComboBox::TSearchComboBox(QWidget *parent) : TZelmoraComboBox(parent)
{
    setItemDelegate(new SearchComboDelegate(this));
}

void TSearchComboBox::ClearAllItems()
{
    // Empties the list before raising the event, so the handler already sees no items. The markers
    // go too.
    clear();
    if (OnClearAllItems)
        OnClearAllItems(this);
}

bool TSearchComboBox::PickItem(int index)
{
    // An index of -1, meaning no selection, also ends here.
    if (index < 0 || index >= count())
        return false;
    const QString text = itemText(index);
    if (text == TitleMarker) {
        setCurrentIndex(-1);
        setEditText(QString());
        return false;
    }
    if (text == ClearMarker) {
        // The text was copied above, because this call removes the item it came from.
        ClearAllItems();
        setCurrentIndex(-1);
        setEditText(QString());
        return false;
    }
    return true;
}

void TSearchComboBox::PlaceMarkers()
{
    // Removing and inserting items can change the edit text, so it is saved here and put back at
    // the end.
    const QString text = currentText();
    bool title = false, clearLine = false;
    const int titleAt = findText(TitleMarker, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Inserting "b" at 0 into [TITLE], a, [CLEAR] moves the header to 1. It is removed here and
    // inserted again at 0 below, while the clear line stays last and is left alone.
    if (titleAt != 0) {
        if (titleAt > 0)
            removeItem(titleAt);
        title = true;
    }
    // Looked up only after the header may have been removed, since that shifts the later indexes.
    const int clearAt = findText(ClearMarker, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The test for a negative index is needed: on an empty list both clearAt and count() - 1 are
    // -1 and would look like a match.
    if (clearAt < 0 || clearAt != count() - 1) {
        if (clearAt >= 0)
            removeItem(clearAt);
        clearLine = true;
    }
    int searches = 0;
    for (int i = 0; i < count(); ++i)
        if (itemText(i) != TitleMarker && itemText(i) != ClearMarker)
            ++searches;
    // Missing markers are added only when there is at least one search, so an empty list does not
    // open with just a header and a clear line.
    if (searches > 0) {
        if (title)
            insertItem(0, TitleMarker);
        if (clearLine)
            addItem(ClearMarker);
    }
    setEditText(text);
}

void TSearchComboBox::showPopup()
{
    PlaceMarkers();
    TZelmoraComboBox::showPopup();
}
