// TZelmoraInplaceEditList: the name-value grid's in-place editor of a value
// cell. Besides the text it shows, at its right edge, the button of its edit
// style: the drop-down of the row's pick list (the button, Alt+Down and F4
// open the list under the cell; a click on an entry or Enter on the selected
// one takes it and closes up; Escape closes without taking) or an ellipsis
// that runs OnEditButtonClick. The button is painted as the data grid's
// editor paints its own: in the dark theme a grey box that follows the
// press and the mouse.
//
// Main thread only.
#pragma once

#include "InplaceEditButton.h"

#include <QLineEdit>
#include <QStringList>

#include <functional>

class QListWidget;

class TZelmoraInplaceEditList : public QLineEdit
{
    Q_OBJECT

public:
    explicit TZelmoraInplaceEditList(QWidget *AParent = nullptr);
    ~TZelmoraInplaceEditList() override;

    TEditStyle EditStyle() const { return FEditStyle; }
    void SetEditStyle(TEditStyle AValue);
    // The button in the editor's coordinates: a square of the editor's
    // height at its right edge; empty for esSimple.
    QRect ButtonRect() const;
    bool DarkTheme = false;
    int DropDownRows = 8;

    // The ellipsis button's click.
    std::function<void()> OnEditButtonClick;
    // The entries of the pick list, asked for at every drop-down.
    std::function<QStringList()> OnGetPickListItems;
    // An entry was taken from the list; the text holds it.
    std::function<void()> OnCloseUp;

    void DropDown();
    // Closes the list; with AAccept its selected entry becomes the text and
    // OnCloseUp runs.
    void CloseUp(bool AAccept);
    bool ListVisible() const;
    QListWidget *ListBox() const { return FList; }
    bool ButtonPressed() const { return FPressed; }
    bool MouseInControl() const { return FMouseInControl; }

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void enterEvent(QEnterEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void UpdateMargins();

    TEditStyle FEditStyle = esSimple;
    QListWidget *FList = nullptr;
    bool FPressed = false;
    bool FMouseInControl = false;
};
