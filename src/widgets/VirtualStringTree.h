// The program's tree and list control: a tree widget with the additions the
// windows use beyond a plain tree.
//
// - Search highlighting: occurrences of HighlightedText in the cell texts get
//   a coloured box behind them (0x009999 dark, yellow light); the box of the
//   match at a chosen position takes the selected-match colour (0x007799
//   dark, 0x00BBFF light). Boxes stay inside the visible text when an
//   ellipsis cuts it.
// - Filtered trees: a node whose children were hidden by a filter is marked
//   (SetHasInvisibleChildren); with ShowFilterButton its row shows a button
//   at the right end while the pointer is over it, which shows every hidden
//   child again, clears the marks and expands the node.
// - Custom row buttons: a small button at the right end of the rows that
//   OnCustomButtonShow accepts, with its picture, hint, cursor and click
//   from the events.
// - TopSpace, BottomSpace: empty bands above the first and below the last
//   node, where a bar may float over the tree.
// - Messages: EmptyListMessage while the tree has no node at all,
//   NoNodeVisibleMessage while it has nodes and none is visible.
// - Lazy children: a node marked SetHasChildren shows an expand button; the
//   first expansion asks GetChildItems to load its children.
// - AllowFocus false keeps the tree from ever taking the focus.
// - Scroll notices: OnShowScrollbar hears when a scroll bar shows or hides.
// - Secondary texts: a cell's SecondaryTextRole text follows its own text
//   and a space in grey (clBtnShadow), never search-highlighted.
// - DarkTheme: the dark selection (a rounded band with a border while the
//   tree has the focus, a blended band otherwise), outline and filled expand
//   triangles and a flat header with grid lines and chevron sort arrows.
//
// Main thread only.
#pragma once

#include "ThemeColors.h"

#include <QPointer>
#include <QTreeWidget>

#include <functional>

class QImage;

// Item data role of a cell's grey trailing text.
inline constexpr int SecondaryTextRole = Qt::UserRole + 0x5302;

// The boxes that highlight the occurrences of Needle in Text drawn into
// Cell with the alignment (and Qt::TextSingleLine / elide) flags Flags.
struct THighlightBox {
    QRect Rect;
    bool Selected = false; // the occurrence at the selected position
};
QList<THighlightBox> HighlightTextBoxes(const QFontMetrics &Metrics, const QString &Text, const QRect &Cell,
                                        Qt::Alignment Alignment, bool Elide, const QString &Needle,
                                        bool CaseSensitive, bool FirstOccurrenceOnly, int SelectedPos);

struct TVTColors {
    TColor GridLineColor = 0xE0E0E0;
    TColor FocusedSelectionColor = 0xF7E0CC;
    TColor FocusedSelectionBorderColor = 0xFCD8B4;
    TColor UnfocusedSelectionColor = 0xE0E0E0;
    TColor UnfocusedSelectionBorderColor = 0xE0E0E0;
    // The frame of the rectangular node buttons.
    TColor TreeLineColor = clBtnShadow;
};

class TVirtualStringTree : public QTreeWidget
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme READ DarkTheme WRITE SetDarkTheme)
    Q_PROPERTY(TColor GridLineColor READ GridLineColor WRITE SetGridLineColor)
    Q_PROPERTY(TColor FocusedSelectionColor READ FocusedSelectionColor WRITE SetFocusedSelectionColor)
    Q_PROPERTY(TColor UnfocusedSelectionColor READ UnfocusedSelectionColor WRITE SetUnfocusedSelectionColor)

public:
    explicit TVirtualStringTree(QWidget *parent = nullptr);

    // --- Highlighting -----------------------------------------------------------------
    bool UseHighlightedText = true;
    bool HighlightTextCaseSensitive = false;
    bool HighlightTextFirstOccurence = false;
    QString HighlightedText() const { return FHighlightedText; }
    void SetHighlightedText(const QString &value);
    // Decides per cell whether it is highlighted.
    std::function<void(QTreeWidgetItem *Node, int Column, bool &DoHighlight)> OnCheckHighlightText;
    // The colours of a found text and of the match at the selected position.
    TColor HighlightColor() const;
    TColor SelectedHighlightColor() const;

    // --- Filter button ------------------------------------------------------------------
    bool Filtering = false; // no hints while filtering
    bool ShowFilterButton = false;
    std::function<void(TVirtualStringTree *Sender, QTreeWidgetItem *Node)> OnFilterButtonClick;
    static bool HasInvisibleChildren(const QTreeWidgetItem *Node);
    static void SetHasInvisibleChildren(QTreeWidgetItem *Node, bool Value);
    // The filter button's area of a row; empty when the row shows none.
    QRect FilterButtonRect(QTreeWidgetItem *Node) const;
    // What a click on the filter button does.
    void RevealHiddenChildren(QTreeWidgetItem *Node);

    // --- Custom buttons ------------------------------------------------------------------
    std::function<bool(QTreeWidgetItem *Node)> OnCustomButtonShow;
    std::function<void(QTreeWidgetItem *Node, const QRect &ContentRect, int &XPos, int &YPos)>
        OnCustomButtonAdjustPosition;
    std::function<QImage(QTreeWidgetItem *Node, bool Hot, bool Down)> OnCustomButtonObtainIcon;
    std::function<QString(QTreeWidgetItem *Node)> OnCustomButtonObtainHint;
    std::function<void(TVirtualStringTree *Sender, QTreeWidgetItem *Node)> OnCustomButtonClick;
    std::function<void(TVirtualStringTree *Sender, Qt::CursorShape &Cursor)> OnCustomButtonGetCursor;
    // Columns that show the custom button; empty: every column.
    QList<int> CustomButtonColumn;
    bool OnlyHotNodeShowCustomButton = true;
    QRect CustomButtonRect(QTreeWidgetItem *Node, int Column) const;

    // --- Space, messages, buttons, loading, focus ---------------------------------------------
    int TopSpace() const { return FTopSpace; }
    void SetTopSpace(int value);
    // An empty band below the last node, as TopSpace above the first.
    int BottomSpace() const { return FBottomSpace; }
    void SetBottomSpace(int value);
    QString EmptyListMessage;
    QString NoNodeVisibleMessage() const { return FNoNodeVisibleMessage; }
    void SetNoNodeVisibleMessage(const QString &value);
    bool EmptyMessageAlignCenter() const { return FEmptyMessageAlignCenter; }
    void SetEmptyMessageAlignCenter(bool value);
    // The message the tree shows now; empty when none.
    QString ShownMessage() const;
    bool HideExpandButtonForFirstLevelNodeWithoutSiblings = false;
    bool HideExpandButtonForFirstLevelNode = false;
    bool HasExpandButton(QTreeWidgetItem *Node) const;
    // A node whose children are loaded on its first expansion.
    static void SetHasChildren(QTreeWidgetItem *Node, bool Value);
    std::function<void(QTreeWidgetItem *Node)> GetChildItems;
    bool AllowFocus() const { return FAllowFocus; }
    void SetAllowFocus(bool value);
    bool CanFocus() const;
    // The height of every row; 0 leaves it to the style.
    int DefaultNodeHeight = 0;
    // The height of one row; 0 leaves it to DefaultNodeHeight.
    std::function<int(QTreeWidgetItem *Node)> OnMeasureItem;
    // A cell whose text is cut off shows its whole text as the tooltip.
    bool ShowCutOffTextHints = false;
    // Whether the cell's text does not fit and shows with an ellipsis.
    bool IsTextCutOff(const QModelIndex &index) const;

    // --- Dark theme -----------------------------------------------------------------------------
    bool DarkTheme() const { return FDarkTheme; }
    void SetDarkTheme(bool value);
    TVTColors Colors;
    // How the node buttons look; copied by controls that draw such buttons
    // of their own.
    enum class TButtonStyle { Rectangle, Triangle };
    enum class TButtonFillMode { TreeColor, WindowColor, Shaded, Transparent };
    TButtonStyle ButtonStyle = TButtonStyle::Rectangle;
    TButtonFillMode ButtonFillMode = TButtonFillMode::TreeColor;
    int SelectionBlendFactor = 128;
    int SelectionCurveRadius = 4;
    TColor GridLineColor() const { return Colors.GridLineColor; }
    void SetGridLineColor(TColor value) { Colors.GridLineColor = value; }
    TColor FocusedSelectionColor() const { return Colors.FocusedSelectionColor; }
    void SetFocusedSelectionColor(TColor value) { Colors.FocusedSelectionColor = value; }
    TColor UnfocusedSelectionColor() const { return Colors.UnfocusedSelectionColor; }
    void SetUnfocusedSelectionColor(TColor value) { Colors.UnfocusedSelectionColor = value; }

    // --- Scroll notices ---------------------------------------------------------------------------
    // A scroll bar showing or hiding; Bar 0 is the horizontal, 1 the vertical.
    std::function<void(TVirtualStringTree *Sender, int Bar, bool Show)> OnShowScrollbar;

    QTreeWidgetItem *HotNode() const { return FHotNode; }
    int ScaleValue(int n) const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void updateGeometries() override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    friend class TVirtualTreeDelegate;
    void SetHotNode(QTreeWidgetItem *node);
    void LoadChildrenOf(QTreeWidgetItem *node);

    QString FHighlightedText;
    QString FNoNodeVisibleMessage;
    int FTopSpace = 0;
    int FBottomSpace = 0;
    bool FEmptyMessageAlignCenter = false;
    bool FAllowFocus = true;
    bool FDarkTheme = false;
    bool FHotCustomButton = false;
    bool FInUpdateGeometries = false;
    QTreeWidgetItem *FHotNode = nullptr;
    QTreeWidgetItem *FPressedCustomButtonNode = nullptr;
};
