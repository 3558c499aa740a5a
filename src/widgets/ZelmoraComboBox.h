// TZelmoraComboBox: a combo box whose items are texts with the model
// objects they stand for. With the custom pop-up for objects, its list
// shows the items as a tree, indented by each object's level (cloud,
// project, connection), and only objects of the target class can be
// chosen; the others are headings. The objects are not owned.
//
// Items are matched by exact, case-sensitive text and, where several share
// a text, by their object: "Alpha" and "alpha" are two items. The object of
// the current item is the edit item. The change event (OnChange) is
// delayed: it fires when the edit is committed (Enter, focus leaving, a
// choice in the list, PostPendingChanges), or after a pause in typing when
// the delay timer is on, never for an unchanged text and edit item; an
// OnCanSelect handler may veto a commit, which puts the committed item
// back. Typing in an editable box filters the drop-down list to the items
// that contain the text, with their parents and children when items have
// levels. With the custom pop-up the drop-down, and the typing, go to the
// tree popup (TZelmoraComboBoxPopup) instead. Main thread only.
#pragma once

#include "CMBase.h"
#include "ColorTypes.h"
#include "DarkThemeInputControls.h"

#include <QComboBox>
#include <QList>

#include <functional>

class QPainter;
class QStyleOptionViewItem;
class QTimer;
class TVirtualImageList;
class TZelmoraComboBoxPopup;

// Where a list item's picture and text go in its rectangle at indent level
// level: with pictures, the picture at (left + 4) * (level + 1) plus the
// picture width times level, vertically centred, and the text after
// (width + 4) * (level + 1) + 4; without, the text indented by level times
// the text height lineHeight, plus 4.
struct TComboItemGeometry {
    QPoint ImageTopLeft;
    int TextLeft = 0;
};
TComboItemGeometry ComboItemGeometry(const QRect &rect, int level, const QSize &imageSize, int lineHeight,
                                     bool withImages);

// The rows a search list shows for the typed text: the items whose text
// contains it (ASCII letters compared without case; an empty text matches
// everything), each with its ancestors before it and its descendants after
// it, by the items' indent levels; an ancestor that matches itself shows
// only with its matching descendant's branch. Indexes into the full list,
// in list order.
QList<int> ComboSearchListRows(const QStringList &texts, const QList<int> &levels, const QString &searchText);

// The item that completes the typed text inline: the one that starts with
// it (ASCII letters compared without case), provided no later item also
// contains it; -1 otherwise.
int ComboCompletionCandidate(const QStringList &texts, const QString &typed);

// Where the current item's picture and the edit go when the combo box
// shows pictures: itemArea is the item area inside the frame, textHeight
// the height of "Wg" in the font. The edit is as high as the text plus 2,
// centred in the item area and starts after the picture (imageWidth + 9);
// the strips above and below it and the picture area left of it are filled
// by the combo box.
struct TComboEditRects {
    QRect EditRect;
    QRect AboveEditRect;
    QRect BelowEditRect;
    QRect ImageRect;
};
TComboEditRects ComboEditRects(const QRect &itemArea, int imageWidth, int textHeight);

// TComboBox gives the dark painting: border by state (disabled, focused in
// the active window, under the mouse, normal), the button part under the
// mouse and the chevron.
class TZelmoraComboBox : public TComboBox {
    Q_OBJECT
public:
    explicit TZelmoraComboBox(QWidget *parent = nullptr);

    bool UseCustomPopup() const { return FUseCustomPopup; }
    void SetUseCustomPopup(bool value);
    bool CustomPopupForObject() const { return FCustomPopupForObject; }
    void SetCustomPopupForObject(bool value);
    TCMBaseClass CustomPopupTargetClass() const { return FCustomPopupTargetClass; }
    void SetCustomPopupTargetClass(TCMBaseClass value);

    void AddItem(const QString &text, TCMBase *object);
    void InsertItem(int index, const QString &text, TCMBase *object);
    void DeleteItem(int index);
    TCMBase *ItemObject(int index) const;
    // The chosen object; nil when nothing is chosen.
    TCMBase *SelectedObject() const { return ItemObject(currentIndex()); }
    // The tree level of an object: 0 for clouds and the local project, 1
    // for cloud projects, 2 for what is inside a project.
    static int ObjectLevel(const TCMBase *object);

    // ---- Matching and the delayed change
    // The first item whose text is exactly s and, when AObject is given,
    // whose object is AObject; -1 when none.
    int IndexOf(const QString &s, const TCMBase *AObject = nullptr) const;
    int IndexOfEditItem() const { return IndexOf(currentText(), FEditItem); }
    TCMBase *EditItem() const { return FEditItem; }
    QString InitText() const { return FInitText; }
    TCMBase *InitEditItem() const { return FInitEditItem; }
    // Commits when the text or the edit item differs from the committed one.
    void PostPendingChanges();

    bool AllowCustomText = false;
    bool SearchListBoxEnabled = true;
    bool TimerEnabled = false;
    bool TimerTextInItems = true;
    void SetTimerInterval(int AMilliseconds);
    int TimerInterval() const;
    // Veto of a commit: CanSelect starts false, so a handler that leaves it
    // untouched refuses every commit.
    std::function<void(QObject *Sender, TCMBase *ItemObject, bool &CanSelect)> OnCanSelect;
    // The delayed change, after a commit or the delay timer.
    std::function<void(QObject *Sender)> OnChange;
    // Every text change.
    std::function<void(QObject *Sender)> OnChangeImmediate;
    // After a choice in the list, and after every close of the list.
    std::function<void(QObject *Sender)> OnSelectItem;
    std::function<void(QObject *Sender)> OnAfterCloseUp;
    // The indent level of an item's object (-1: none); without it the level
    // of the object tree when the custom pop-up shows objects.
    std::function<void(QObject *Sender, TCMBase *ItemObject, int &IndentLevel)> OnGetIndentLevel;
    // ---- Pictures, levels and secondary texts of the list's items
    // Pictures are in use when Images and OnGetImageIndex are both set;
    // levels when OnGetIndentLevel is set. The text colour and the grey
    // secondary text are asked only for items with an object.
    TVirtualImageList *Images = nullptr;
    // ImageIndex starts as the item's position; -1 shows none.
    std::function<void(QObject *Sender, TCMBase *ItemObject, int &ImageIndex)> OnGetImageIndex;
    std::function<void(QObject *Sender, TCMBase *ItemObject, TColor &TextColor)> OnGetTextColor;
    std::function<void(QObject *Sender, TCMBase *ItemObject, QString &CustomText)> OnGetCustomText;
    // The grey secondary text after the current item's text in the edit.
    std::function<void(QObject *Sender, TCMBase *ItemObject, QString &CustomText)> OnGetEditCustomText;
    // True when the host drew the item itself.
    std::function<bool(QObject *Sender, const QString &Text, TCMBase *ItemObject, const QRect &Rect)>
        OnCustomItemDrawing;
    bool ImagesInUse() const;
    bool IndentLevelsInUse() const { return bool(OnGetIndentLevel); }
    // Draws list item index into option's rectangle; false when the
    // plain drawing should be used.
    bool DrawListItem(QPainter *painter, const QStyleOptionViewItem &option, int index) const;

    // ---- The current item beside the edit
    // The current item: the one with the text and the edit item, else the
    // first with the text; -1 when none.
    int CurrentEditItemIndex() const;
    // The areas of the edit and the picture while pictures are in use.
    TComboEditRects EditRects() const { return FEditRects; }
    // Recomputes the areas and moves the edit into its area.
    void CalcEditRects();

    // Whether the list now shows a filtered search list.
    bool SearchListDropped() const { return FSearchListDropped; }
    // Filters the list to the rows for the text typed so far and shows it.
    void UpdateSearchList();
    // Completes the typed text with the one item it can only mean; the
    // completed part is selected.
    void CompleteSearchText();

    void hidePopup() override;
    // With the custom pop-up the drop-down is the tree popup.
    void showPopup() override;
    // Opens the tree popup: filtered by the typed text with
    // AApplyTextFilter, otherwise showing every item.
    void ShowCustomPopup(bool AApplyTextFilter);
    // The tree popup once it was opened; null before.
    TZelmoraComboBoxPopup *CustomPopup() const { return FPopup; }
    // A choice in the tree popup: selects item AIndex (none when negative),
    // then OnSelectItem, OnChangeImmediate and the committed change.
    void ChooseFromCustomPopup(int AIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    int LabelIndent() const override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Up, Down and F4 (Alt+Down included, Alt+F4 not) open the tree popup.
    static bool OpensCustomPopup(const QKeyEvent *event);
    void DropFrameworkCompletion();
    bool TypesThroughSearchList(QKeyEvent *event);
    void Change();
    void TimerFired();
    void FireChangeDelayed();
    int IndentLevelOf(int index) const;
    void ShowAllRows();
    // Indentation and whether each item can be chosen, from the settings.
    void ApplyItemLook(int index);
    void ApplyLook();
    void PaintEditImage(QPainter &painter);
    void PaintLabelCustomText(QPainter &painter, int textLeft);
    QString SecondaryTextOf(int index);
    void PaintEditCustomText(QWidget *edit);
    void WatchEdit();

    TZelmoraComboBoxPopup *FPopup = nullptr;
    TComboEditRects FEditRects;
    QObject *FWatchedEdit = nullptr;
    bool FPaintingEdit = false;
    bool FItemsChanged = true;
    bool FUseCustomPopup = false;
    bool FCustomPopupForObject = false;
    TCMBaseClass FCustomPopupTargetClass = nullptr;

    QTimer *FTimer;
    QString FInitText;
    QString FTextCopy;
    TCMBase *FEditItem = nullptr;
    TCMBase *FInitEditItem = nullptr;
    bool FSelectByMouseClick = false;
    bool FSearchListDropped = false;
    bool FExecutingOnChange = false;
};
