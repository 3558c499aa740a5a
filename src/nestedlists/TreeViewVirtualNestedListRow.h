// The row panel of the document tree: one line of the list at a time (the
// list rebinds panels as it scrolls). A data line shows the expand button of
// a container, the key, " : ", the value, the value type at the right edge
// and, when the value does not fit, "Show in Text View"; a closing line
// shows only the add button at the indent of the children it closes. Every
// press, click and double-click goes to the list; the row changes nothing
// itself. Main thread only.
#pragma once

#include "VirtualNestedList.h"

class QLabel;
class QToolButton;
class TExpandCollapsePanelButton;
class TTreeViewPanel;
class TTreeViewVirtualNestedList;
class TTreeViewVirtualNestedListRowInfo;

class TTreeViewVirtualNestedListRow : public TVirtualNestedListRow {
    Q_OBJECT
public:
    explicit TTreeViewVirtualNestedListRow(QWidget *parent);

    void SetUpFont() override;
    void UpdateRowUI() override;
    void UpdateRowBackground() override;
    void Reset() override;
    // The screen point under the type label, where the type menu opens.
    QPoint TypePopupPoint() const;

    // The children, for the list and for tests.
    TExpandCollapsePanelButton *ExpandButton() const { return FExpandCollapseButton; }
    TTreeViewPanel *KeyCell() const { return FKeyLabelBackgroundPanel; }
    TTreeViewPanel *ValueCell() const { return FValueLabelBackgroundPanel; }
    QLabel *KeyLabel() const { return FKeyLabel; }
    QLabel *ValueLabel() const { return FValueLabel; }
    // What the key and value labels show, as plain text.
    QString KeyText() const { return FKeyText; }
    QString ValueText() const { return FValueText; }
    QLabel *TypeLabel() const { return FTypeLabel; }
    QToolButton *ShowMoreButton() const { return FShowMoreButton; }
    QToolButton *AddButton() const { return FAddImage; }

    void RowControlClick(QObject *sender);
    void RowDblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TTreeViewVirtualNestedList *list() const;
    TTreeViewVirtualNestedListRowInfo *info() const;
    TExpandCollapsePanelButton *FExpandCollapseButton = nullptr;
    TTreeViewPanel *FKeyLabelBackgroundPanel = nullptr;
    TTreeViewPanel *FValueLabelBackgroundPanel = nullptr;
    QLabel *FKeyLabel = nullptr;
    QLabel *FColonLabel = nullptr;
    QLabel *FValueLabel = nullptr;
    QLabel *FTypeLabel = nullptr;
    QToolButton *FShowMoreButton = nullptr;
    QToolButton *FAddImage = nullptr;
    void renderLabels();
    QString FKeyText, FValueText, FTypeText;
    TColor FKeyColor = 0, FValueColor = 0, FOtherColor = 0;
    // The tint of a changed line, across the whole row; invalid for none.
    QColor FRowTint;
    bool FKeyHovered = false;
    bool FValueHovered = false;
    bool FKeyClickable = false;
    bool FValueClickable = false;
    bool FTypeClickable = false;
};
