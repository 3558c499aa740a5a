// TInplaceEditList: the grid's in-place editor for a column with a pick
// list. It shows a drop-down button at its right edge; the button, Alt+Down
// and F4 open the list under the cell. A click on an entry, or Enter on the
// selected one, puts the entry into the cell; Escape or a click elsewhere
// closes the list and keeps the text. The editor still takes typed text.
// Without a pick list it is the plain editor.
//
// Main thread only.
#pragma once

#include "DBGrid.h"

#include <QStringList>

class QAction;
class QListWidget;

class TInplaceEditList : public TInplaceEdit {
    Q_OBJECT
public:
    explicit TInplaceEditList(TCustomDBGrid *grid);
    ~TInplaceEditList() override;

    // The entries of the current cell's column; empty for none.
    void SetPickList(const QStringList &items);
    const QStringList &PickList() const { return FPickList; }

    // Opens the list under the editor, the entry of the current text
    // selected; nothing without entries.
    void DropDown();
    // Closes the list; with accept the selected entry becomes the cell's
    // text and is written into the field.
    void CloseUp(bool accept);
    bool ListVisible() const;
    QListWidget *ListBox() const { return FList; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateButton();

    QStringList FPickList;
    QAction *FDropButton = nullptr;
    QListWidget *FList = nullptr;
};
