// TZelmoraComboBoxPopup: the drop-down of a TZelmoraComboBox with a custom
// pop-up. A borderless window that never takes the activation shows the
// items as a searchable tree (a TVTFilterFrame); while it is open a search
// strip (TSatellitePanel) lies exactly over the combo box, in the combo
// box's parent, and keeps the keyboard focus in its search box: typing
// filters, Up, Down, Page Up and Page Down move through the nodes that can be
// chosen, Enter chooses, Escape, F4 and Alt+Up close. With model objects as
// items, clouds, projects and connections form a hierarchy in which only
// objects of the combo box's target class can be chosen; hidden
// connections are left out unless chosen, and the star button keeps only
// starred connections. A press anywhere outside popup and strip closes it
// and hands the typed text to the combo box. Clicks and hovers within
// 300 ms of opening are ignored. Main thread only.
#pragma once

#include "BaseForm.h"
#include "VTFilterFrame.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QPointer>

#include <optional>

class QLineEdit;
class QPainter;
class QTreeWidgetItem;
class TCMBase;
class QToolButton;
class TZelmoraComboBox;
class TZelmoraComboBoxPopup;

// The search strip over the combo box. Where the combo box has a drop-down
// button, the strip shows one of its own at its right end (DropButton); a
// press on it closes the popup.
class TSatellitePanel : public QFrame
{
    Q_OBJECT

public:
    TSatellitePanel(TZelmoraComboBoxPopup *APopup, QWidget *AParent);
    QLineEdit *Edit;
    QToolButton *StarButton = nullptr;
    QWidget *DropButton = nullptr;
    // Width of the drop-down button; 0 without one.
    void SetDropButtonWidth(int AWidth);
    // Keeps the drop-down button at the strip's right end.
    void PlaceDropButton();

protected:
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    TZelmoraComboBoxPopup *FPopup;
};

class TZelmoraComboBoxPopup : public TBaseForm
{
    Q_OBJECT

public:
    explicit TZelmoraComboBoxPopup(TZelmoraComboBox *AHostCombo);
    ~TZelmoraComboBoxPopup() override;
    // The form's theme, keeping the highlight colour as the popup's frame.
    void ApplyTheme() override;

    TZelmoraComboBox *HostCombo() const { return FHostCombo; }
    TVTFilterFrame *Frame() const { return FVTFrame; }
    TSatellitePanel *Satellite() const { return FSatellite; }

    // Rebuilds the tree from the combo box's items.
    void BuildNodes();
    // Opens for the button or keys (all nodes, the current item selected),
    // or, with AApplyTextFilter, for typing (filtered by the typed text).
    void Open(bool AApplyTextFilter);
    bool IsOpen() const { return isVisible(); }
    void Dismiss();
    // Chooses ANode (the selected node when null) when it can be chosen.
    void ApplySelection(QTreeWidgetItem *ANode = nullptr);
    void HandleReturn();
    void EnsureSelection();
    void SetSelectedNode(int AIndex);
    // The next (previous with AReverse) visible node that can be chosen after ANode.
    QTreeWidgetItem *GetNextValidNode(QTreeWidgetItem *ANode, bool AReverse) const;
    bool CanChoose(const QTreeWidgetItem *ANode) const;
    void ToggleFilterStar();
    bool FilteringStar() const { return FIsFilteringStar; }
    // Whether a click or hover now falls within the grace time after opening.
    bool WithinOpeningGrace() const;

    // The star button's picture for the starred filter's state and the
    // mouse: pressed, hovered or plain.
    static QString StarPictureName(bool AFilteringStar, bool ADown, bool AHover);
    QString StarPictureName() const { return StarPictureName(FIsFilteringStar, FStarDown, FStarHover); }
    // The background of a connection node: its label colour; for a hidden
    // connection each channel halved toward white in the light theme and
    // toward black in the dark theme. Nothing without a label colour.
    static std::optional<TColor> ConnectionCellColor(TColor ALabelColor, bool AHidden, bool ADark);
    // The grey text after a node's name: "- " and the profile of a connection
    // off its default profile, "(" owner ")" of a project others share.
    static QString SecondaryText(const TCMBase *AObject);
    // The picture of a node in the default 16-pixel list, drawn when the
    // combo box shows pictures (Images and OnGetImageIndex set): a connection's
    // opened one, another model object's own, for an item without one what
    // the combo box's OnGetImageIndex gives (-1 to start); -1 for none.
    int NodeImageIndex(const QTreeWidgetItem *ANode) const;
    // Whether the search bar lies above the tree (the popup opened below
    // the combo box, or at the bottom of the screen).
    bool BarOnTop() const { return FBarOnTop; }
    // Paints the strip's drop-down button into ARect.
    void PaintDropButton(QPainter &APainter, const QRect &ARect) const;

    // Node data.
    static int NodeIndex(const QTreeWidgetItem *ANode);
    static TCMBase *NodeObject(const QTreeWidgetItem *ANode);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void FilterUpdated();
    void IgnoreTextFilter();
    void SearchTextChanged();
    void AdjustPopupSize();
    void AdjustPopupPosition();
    void ShowPopup();
    void Close();
    bool SearchKeyDown(QKeyEvent *AEvent);
    void MoveSelection(bool AReverse, int ASteps);
    TVTFilterVisibleState TextFilterQueryVisible(QTreeWidgetItem *ANode, const QString &AFilterTextUpper) const;
    TVTFilterVisibleState CustomFilterQueryVisible(QTreeWidgetItem *ANode, bool AChildResult, bool &AExpanded) const;
    bool Owns(QWidget *AWidget) const;
    void UpdateStarPicture();
    void ApplyNodeLook();

    TZelmoraComboBox *FHostCombo;
    TVTFilterFrame *FVTFrame;
    // Lives in the combo box's parent, which may free it first.
    QPointer<TSatellitePanel> FSatellite;
    QElapsedTimer FPopupShowTick;
    bool FIsExpanderClick = false;
    bool FIsFilteringStar = false;
    bool FIsFilteringHidden = true;
    bool FIgnoreTextFilter = false;
    bool FFlat = true;
    bool FBarOnTop = true;
    bool FStarHover = false;
    bool FStarDown = false;
};
