// TSearchComboBox: the find box of the search bar when it offers recent
// searches. Its list may hold two marker items besides the searches:
// "[TITLE]", kept first and drawn as the header caption, and "[CLEAR]",
// kept last and drawn as the command that clears the list. The markers are
// put back in place each time the list drops down, so code that inserts a
// search at index 0 need not care about them. Main thread only.
#pragma once

#include "ZelmoraComboBox.h"

#include <functional>

class TSearchComboBox : public TZelmoraComboBox {
    Q_OBJECT
public:
    static inline const QString TitleMarker = QStringLiteral("[TITLE]");
    static inline const QString ClearMarker = QStringLiteral("[CLEAR]");

    explicit TSearchComboBox(QWidget *parent = nullptr);

    QString HeaderCaption;
    QString ClearActionCaption;
    // Raised whenever the list is emptied through ClearAllItems.
    std::function<void(QObject *sender)> OnClearAllItems;

    // Empties the list (and so raises OnClearAllItems).
    void ClearAllItems();
    // A pick of item index from the list: the header selects nothing and
    // empties the text; the clear line empties the list and the text.
    // Answers whether the pick is an ordinary selection that the box's
    // owner should act on.
    bool PickItem(int index);
    // Moves "[TITLE]" to the top and "[CLEAR]" to the end when the list
    // holds searches; an empty list stays empty.
    void PlaceMarkers();
    void showPopup() override;
};
