// TZelmoraInplaceEdit: the data grid's in-place editor. On top of the pick
// list of its base it adds a frame in the grid's highlight colour around
// the cell, masked (password) cells, paste checked against every selected
// cell's field, and the search list: the grid's popup list of the pick-list
// values that contain the typed text, which Enter, Up, Down and a click
// drive while the keyboard stays in the editor.
//
// Main thread only. Refusals (paste of a value a field rejects) beep and
// change nothing.
#pragma once

#include "InplaceEditButton.h"
#include "InplaceEditList.h"

#include <QImage>
#include <QListWidget>
#include <QPointer>

#include <functional>

class TZelmoraGrid;

// The frame window: a ring of HighlightColor around the editor.
class TInplaceEditHighlight : public QWidget {
    Q_OBJECT
public:
    explicit TInplaceEditHighlight(QWidget *parent);
    QColor HighlightColor;
    QColor InnerColor;

protected:
    void paintEvent(QPaintEvent *event) override;
};


class TZelmoraInplaceEdit : public TInplaceEditList {
    Q_OBJECT
public:
    explicit TZelmoraInplaceEdit(TZelmoraGrid *grid);
    ~TZelmoraInplaceEdit() override;

    std::function<void(TZelmoraInplaceEdit *editor)> OnKillFocus;
    bool UseHighlight = false;
    int TopPadding = 0;
    // Drawn on the cell's ellipsis button in place of the three dots.
    QImage CustomEllipsisImage;
    // The cell offers an ellipsis button (set by the grid per cell).
    bool Ellipsis = false;
    // The button's width; the grid sets it per cell.
    int ButtonWidth = 16;
    TEditStyle EditStyle() const;
    // The button in the editor's coordinates; empty for esSimple.
    QRect ButtonRect() const;
    TInplaceEditHighlight *Highlight() const { return FHighlight; }

    // The editor's colour; the frame's inner area follows it.
    QColor Color() const;
    void SetColor(const QColor &color);

    // The search list: the grid's popup list box.
    void SetSearchListbox(QListWidget *list) { FSearchListbox = list; }
    QListWidget *SearchListbox() const { return FSearchListbox; }
    bool SearchListVisible() const { return FSearchListVisible; }
    // Shows the search list under the editor, or above it when it would
    // leave the bottom of the screen.
    void DropDownSearch();
    // Hides the search list; with accept its selected item goes into the cell.
    void CloseUpSearch(bool accept, bool isReturnKey);

    // Takes the current cell's settings: masking and alignment.
    void RefreshContents();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // The editor paints the button itself: an ellipsis always, the pick
    // list's drop-down in the dark theme (the light one is its base's).
    bool ownsButton() const;
    void buttonClick();
    void placeHighlight();
    bool pasteAllowed();
    void takeValue(const QString &value);

    TZelmoraGrid *FGrid;
    // Both live with the grid, which may delete them first.
    QPointer<TInplaceEditHighlight> FHighlight;
    QPointer<QListWidget> FSearchListbox;
    bool FSearchListVisible = false;
    bool FButtonPressed = false;
    bool FMouseIn = false;
};
