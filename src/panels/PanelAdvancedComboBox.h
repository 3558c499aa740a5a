// The advanced combo box of a property panel: a list whose fetched items
// carry their own indent level, picture, grey hints, whether they can be
// chosen, and separators drawn as a thin centred line. Built on the
// program's own combo box, whose delayed change commits the choice (at
// once for a choice from the list, after a pause in typing otherwise).
//
// The items' views are owned through FItemMap (item handle -> view) until
// the next clearItems. The combo box knows each item by its core handle,
// which it only compares and hands back, never follows. Main thread only.
#pragma once

#include "PanelControls.h"
#include "ZelmoraComboBox.h"

#include <QHash>

class QPainter;

class TControlAdvancedComboBox : public TZelmoraComboBox, public TPanelControl {
public:
    TControlAdvancedComboBox(void *handle, void *controlService, QWidget *parent);
    ~TControlAdvancedComboBox() override;
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override { objectToControl(layoutParent, true); }
    void objectToControl(bool layoutParent, bool skipFetch);
    void controlToObject() override;
    // Frees every item view and empties the list.
    void clearItems();
    // Appends s with item as its value and takes item over; an item whose
    // handle is already listed is refused with std::invalid_argument.
    void addItem(const QString &s, std::unique_ptr<TCMControlAdvancedComboBoxItem> item);
    TCMControlAdvancedComboBoxItem *itemView(int index) const;
    // The view behind an item object of the combo box; nil for anything
    // that is not one of this list's items.
    TCMControlAdvancedComboBoxItem *viewOf(const TCMBase *itemObject) const;

    // Height of list item index: a separator is 8 scaled, any other keeps
    // proposed.
    int itemHeight(int index, int proposed) const;
    // Draws a separator item over rect: the box's background and a line
    // across its middle, 2 pixels in from either end.
    void drawSeparator(QPainter *painter, const QRect &rect) const;
    // The colour of a separator's line in the current theme.
    static QColor SeparatorLineColor(bool dark);

    TNotifyEvent OnFetch;
    QHash<void *, TCMControlAdvancedComboBoxItem *> FItemMap;

private:
    // The user's choice or typed text reaches the description.
    void commit();
    // Wires the item questions of the combo box to the item views.
    void answerItemQuestions();

    // What the last refresh showed, so that the combo box's delayed change
    // does not send a value back that came from the description.
    QString FShownText;
    void *FShownItem = nullptr;
    // The painter of the list item being drawn, for the separator drawing.
    QPainter *FItemPainter = nullptr;

    friend class TAdvancedComboItemDelegate;
};
