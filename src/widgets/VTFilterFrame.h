// The filter bar over a tree: a frame that owns a TVirtualStringTree and a
// search bar below (or above) it. The host decides per node whether it
// matches, through predicate events; the frame walks the tree, keeps the
// parents of matches visible and expanded, takes a snapshot of the user's
// expansion when filtering starts and gives it back when the filter is
// cleared, highlights the search text, scrolls the selection into view and
// hands the keyboard between tree and search box.
//
// Three filters combine: the text of the search box (handed to the host
// upper-cased), the toggle filter switched by the image at the bar's left,
// and the custom (default) filter, a host predicate that always applies
// while enabled. When the new search text contains the previous one only
// the nodes still visible are walked, so the host's text predicate must be
// monotone (AlwaysFilterAllNodes turns that off). Main thread only; a
// predicate that throws leaves the tree's update bracket closed.
#pragma once

#include "VirtualStringTree.h"

#include <QFrame>
#include <QMap>
#include <QSet>

#include <functional>

class QLabel;
class QLineEdit;
class QAction;
class QMouseEvent;

enum TVTFilterVisibleState { tvfNotVisible, tvfVisible, tvfVisibleIfParentVisible };
enum TVTFilterVisibleForResetNodeState { tvfrNotVisible, tvfrVisible, tvfrFullyVisible };

class TVTFilterFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TVTFilterFrame(QWidget *AOwner = nullptr);

    TVirtualStringTree *VTree;
    QLineEdit *beTextFilter;
    QFrame *plFilterControl;
    QLabel *ImToggleFilter;
    QWidget *plLeft;

    using TTextFilterQueryVisible =
        std::function<TVTFilterVisibleState(TVTFilterFrame *Sender, QTreeWidgetItem *Node, QString &FilterTextUpper)>;
    using TCustomFilterQueryVisible = std::function<TVTFilterVisibleState(
        TVTFilterFrame *Sender, QTreeWidgetItem *Node, bool ChildResult, bool &Expanded)>;
    using TToggleFilterQueryVisible = std::function<TVTFilterVisibleState(TVTFilterFrame *Sender, QTreeWidgetItem *Node)>;
    using TFilterQueryVisibleForResetNode =
        std::function<TVTFilterVisibleForResetNodeState(TVTFilterFrame *Sender, QTreeWidgetItem *Node)>;

    TTextFilterQueryVisible OnTextFilterQueryVisible;
    TCustomFilterQueryVisible OnCustomFilterQueryVisible;
    TToggleFilterQueryVisible OnToggleFilterQueryVisible;
    TFilterQueryVisibleForResetNode OnResetNodeVisible;
    std::function<void(bool Active)> OnToggleFilterChange;
    std::function<void(QObject *Sender)> OnFilterCompleted;
    // The tree's scroll notices, passed on with the frame as sender.
    void SetOnShowScrollbar(std::function<void(TVTFilterFrame *Sender, int Bar, bool Show)> AEvent);

    bool UseTextFilter() const { return FUseTextFilter; }
    void SetUseTextFilter(bool AValue);
    bool UseToggleFilter() const { return FUseToggleFilter; }
    void SetUseToggleFilter(bool AValue);
    bool UseCustomFilter = false;
    bool UseDefaultFilter = false;
    bool AlwaysFilterAllNodes = false;
    bool ScrollToSelectedNodeAfterFilter = true;
    bool AutoExpandForFilter = true;
    bool AlwaysShowTextFilter() const { return FAlwaysShowTextFilter; }
    void SetAlwaysShowTextFilter(bool AValue);
    // The search box's clear button stays shown while the box is empty,
    // where it would otherwise show only over a text it can clear.
    bool AlwaysShowClearButton() const { return FAlwaysShowClearButton; }
    void SetAlwaysShowClearButton(bool AValue);
    bool ShowTextFilterOnTop() const { return FShowTextFilterOnTop; }
    void SetShowTextFilterOnTop(bool AValue);
    // The bar floats over the tree's client area instead of taking a row of
    // the frame: the tree keeps a band of the bar's height free (above or
    // below), and the bar stops at a shown vertical scroll bar while its
    // custom buttons keep their place on the screen.
    bool ShowTextFilterOnTree() const { return FShowTextFilterOnTree; }
    void SetShowTextFilterOnTree(bool AValue);

    bool TextFilterActive() const { return FTextFilterActive; }
    bool ToggleFilterActive() const { return FToggleFilterActive; }
    bool IsFiltering() const { return FIsFiltering; }
    // The bar is shown.
    bool FilterBarShown() const { return !plFilterControl->isHidden(); }

    // ---- Custom buttons: 17 by 17 pictures at the bar's right, in the order
    // they were added, with a hint and the host's mouse handlers (a click
    // and a double click both run OnClick). An id already there is ignored.
    struct TCustomButtonEvents {
        std::function<void()> OnClick, OnEnter, OnLeave;
        std::function<void(QMouseEvent *)> OnMouseDown, OnMouseUp;
    };
    void AddCustomButton(const QString &Id, const QString &ResName, const QString &Hint, TCustomButtonEvents Events);
    // New picture and hint; an unknown id is ignored.
    void ModifyCustomButton(const QString &Id, const QString &ResName, const QString &Hint);
    // The button's rectangle on the screen; empty for an unknown id.
    QRect ObtainCustomButtonRect(const QString &Id) const;
    QLabel *CustomButton(const QString &Id) const { return FCustomButtonDictionary.value(Id); }
    // Width kept free right of the custom buttons.
    int CustomButtonPanelPadding = 0;
    QWidget *RightCustomPanel() const { return FRightCustomPanel; }

    void SetToggleFilterActive(bool Activate, bool HideToggleFilterIfOff);
    void SetToggleFilterHint(const QString &Hint);
    // Shows the bar and focuses the search box.
    void ShowTextFilter();
    void ScrollToSelectedNode();
    void ApplyHighlightedText(const QString &HighlightedText);
    void ApplyDefaultFilter();
    void ApplyCustomFilter();
    // What the clear button and Escape do: a first press clears the text, a
    // press on an empty box hides the bar (and switches the toggle off).
    void beTextFilterRightButtonClick();
    void ImToggleFilterClick();
    // Applies the filter box's text again.
    void beTextFilterChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool FilterNodes(QTreeWidgetItem *Parent, const QString &FilterTextUpper, bool Narrowing);
    void ResetNodes();
    void SaveExpandedNodes();
    void UpdateClearButton();
    void UpdateFilterBarLayout();
    // Gives the floating bar's height to the tree's top or bottom band.
    void ReserveTreeSpace(bool ATop, bool ABottom);
    void PlaceFloatingBar();
    void TreeShowScrollbar(int Bar, bool Show);
    void SetRightCustomPanelWidth(bool APaddingShown);
    void SetBarShown(bool AShown);
    // Runs work inside the tree's update bracket with IsFiltering set.
    void Filtering(const std::function<void()> &work);

    QAction *FClearAction = nullptr;
    bool FUseTextFilter = true;
    bool FUseToggleFilter = false;
    bool FTextFilterActive = false;
    bool FToggleFilterActive = false;
    bool FAlwaysShowTextFilter = false;
    bool FAlwaysShowClearButton = false;
    bool FShowTextFilterOnTop = false;
    bool FShowTextFilterOnTree = false;
    bool FUsedTopSpace = false;
    bool FUsedBottomSpace = false;
    int FUsedSpace = 0;
    QWidget *FRightCustomPanel = nullptr;
    QWidget *FCustomButtonPanel = nullptr;
    QWidget *FScrollBarPaddingPanel = nullptr;
    int FCustomButtonPanelWidth = 0;
    QMap<QString, QLabel *> FCustomButtonDictionary;
    std::function<void(TVTFilterFrame *Sender, int Bar, bool Show)> FOnShowScrollbar;
    bool FIsFiltering = false;
    bool FWalking = false; // the frame itself expands and collapses nodes
    QSet<QTreeWidgetItem *> FFilterTreeExpandedNodes;
    QString FOldFilterText;
    bool FOldUseCustomFilter = false;
};

// The text as the host's predicate receives it: ASCII letters upper-cased.
QString FilterTextUpper(const QString &AText);
