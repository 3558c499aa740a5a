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

class QLineEdit;
class QTreeWidgetItem;
class TCMBase;
class QToolButton;
class TZelmoraComboBox;
class TZelmoraComboBoxPopup;

// The search strip over the combo box.
class TSatellitePanel : public QFrame
{
    Q_OBJECT

public:
    TSatellitePanel(TZelmoraComboBoxPopup *APopup, QWidget *AParent);
    QLineEdit *Edit;
    QToolButton *StarButton = nullptr;

private:
    TZelmoraComboBoxPopup *FPopup;
};

class TZelmoraComboBoxPopup : public TBaseForm
{
    Q_OBJECT

public:
    explicit TZelmoraComboBoxPopup(TZelmoraComboBox *AHostCombo);
    ~TZelmoraComboBoxPopup() override;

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
};
