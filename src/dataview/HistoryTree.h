// The tree of the history pane. Groups open and close only through the
// bar along their left edge: the bar of the group under the mouse lights
// up, and a press there toggles the group. An open group shows no expand
// button; its bar runs from its first row to its last child. The Query
// and Message cells show a "..." button while the mouse is over them,
// painted by hand in the dark theme; a click on it asks for the full
// text. Main thread only.
#pragma once

#include <QTreeWidget>

#include <functional>

class THistoryTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit THistoryTree(QWidget *parent);

    // The group whose bar the mouse is over; nil when none.
    QTreeWidgetItem *HotGroup() const { return FHotGroup; }
    // The Query or Message cell under the mouse; invalid when none.
    QPersistentModelIndex HotCell() const { return FHotCell; }
    bool EllipsisHot() const { return FEllipsisHot; }
    bool EllipsisPressed() const { return FEllipsisPressed; }
    // The "..." square at the top right of a cell.
    QRect EllipsisRect(const QModelIndex &index) const;
    // The height of a one-line row: the host's grid row height once set.
    int DefaultNodeHeight() const;
    void SetDefaultNodeHeight(int height);
    // A multi-line row (an error's) is as high as its wrapped query or
    // message, at most four lines; the role of column 0 that marks one.
    static constexpr int MultiLineRole = Qt::UserRole + 1;
    int MultiLineHeight(const QModelIndex &index) const;
    // The colour of a group's bar.
    static QColor BarColor(bool hot, bool dark);
    // The face of the hand-painted button: normal, hot, pressed.
    static QColor EllipsisFaceColor(bool hot, bool pressed);

    std::function<void(QTreeWidgetItem *node, int column)> OnEllipsisClick;
    // Whether a group under the mouse takes the clicks (double-clicks then
    // open nothing).
    bool HasHotGroup() const { return FHotGroup != nullptr; }

protected:
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void trackMouse(const QPoint &at);
    QTreeWidgetItem *FHotGroup = nullptr;
    QPersistentModelIndex FHotCell;
    bool FEllipsisHot = false;
    bool FEllipsisPressed = false;
    int FDefaultNodeHeight = 0;
};
