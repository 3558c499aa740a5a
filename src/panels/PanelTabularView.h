// TControlTabularView: a table of a property panel, one row per row
// description and in each cell a small description (label, edit, combo box,
// check box or image), over the program's tree in a filter bar.
//
// Headers sort ascending, descending and back to the description's order;
// typing in the filter box shows the rows whose cell texts hold the text
// and highlights it. Check-box cells toggle (not while disabled), edit and
// combo-box cells edit in place (the combo box through
// TPanelComboBoxEditLink).
// Every change of a cell is written into it and reported at once; focus
// moves are reported with the row's position in the description, whatever
// the sorting and filtering. Main thread only.
#pragma once

#include "PanelControls.h"

#include <QComboBox>
#include <QHash>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTreeWidgetItem>

#include <memory>

class TVTFilterFrame;
class TVirtualStringTree;
class TControlTabularView;

// The data of one tree node: the row description with its cells, the
// row's own combo-box lists by column, and its place in the description.
class TVTItemNodeObjectTabularRow : public QTreeWidgetItem {
public:
    TVTItemNodeObjectTabularRow(TControlTabularView *view, std::unique_ptr<TCMControlTabularViewRow> row, int index);
    bool operator<(const QTreeWidgetItem &other) const override;
    TCMControlBase *Cell(int column) const;

    std::unique_ptr<TCMControlTabularViewRow> CMRow;
    QHash<int, QStringList> ComboBoxItemListDict;
    int OriginalRowIndex;
    TControlTabularView *TabularView;
};

// The in-place editor of a combo-box cell (the import wizard's tree has a
// combo-box edit link of its own). Its list is the row's own list
// of the column, else a copy of the column's default list (kept for the
// row), else one fetched from the core library on a thread; a fetch that
// answers after the editor is gone is dropped.
class TPanelComboBoxEditLink : public QComboBox {
public:
    TPanelComboBoxEditLink(TControlTabularView *view, QWidget *parent);
    ~TPanelComboBoxEditLink() override;
    void PrepareEdit(TVTItemNodeObjectTabularRow *row, int column);
    // The text written back: the entry's text, or for an integer-valued
    // cell the position of the chosen entry.
    QString EditedText() const;
    bool Fetching() const { return FFetching; }

private:
    void selectCurrentValue();
    TControlTabularView *FView;
    TCMControlComboBox *FCell = nullptr;
    TVTItemNodeObjectTabularRow *FRow = nullptr;
    int FColumn = -1;
    bool FFetching = false;
    quint64 FControlObjectID;
};

class TControlTabularView : public QFrame, public TPanelControl {
public:
    TControlTabularView(void *handle, void *controlService, QWidget *parent);
    ~TControlTabularView() override;
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
    void controlToObject() override {}
    // Re-reads the row of a row or cell handle, or every row for a column
    // header; a cell's refresh drops its row's own list of that column.
    void RefreshControl(void *cmControlHandle);
    // A fetch notification for the view itself: the core library fetches
    // on a thread and the view is rebuilt afterwards, while it lives; any
    // other handle is ignored.
    void FetchControl(void *cmControlHandle);

    // The header click: ascending, descending, then the description's order.
    void headerClick(int column);
    int SortColumn() const { return FSortColumn; }
    Qt::SortOrder SortOrder() const { return FSortOrder; }
    // The text of a cell as the tree shows it, and its text for sorting.
    QString CellText(const TVTItemNodeObjectTabularRow *row, int column) const;
    static QString SortText(TCMControlBase *cell);
    // What an edit of a cell writes: the edited text, or for an
    // integer-valued combo box the position in the row's list.
    void cellEdited(TVTItemNodeObjectTabularRow *row, int column, const QString &editedText);
    // A check-box cell toggled by the user; a disabled one does not toggle.
    void toggleCheckBox(TVTItemNodeObjectTabularRow *row, int column);
    const QHash<int, QStringList> &DefaultLists() const { return FComboBoxItemListDict; }
    TVTFilterFrame *FilterFrame() const { return FFilterFrame; }
    TVirtualStringTree *Tree() const { return FTreeView; }
    int RowIndexOf(const TVTItemNodeObjectTabularRow *row) const;
    TVTItemNodeObjectTabularRow *RowOfHandle(void *rowHandle) const;

    libkorInterface::TCMControlSizeType FVerticalSizeType = libkorInterface::ControlSizeTypeNormal;
    TCMObjectHandleAddedEvent OnCMObjectHandleAdded;
    TCMObjectHandleRemovedEvent OnCMObjectHandleRemoved;
    QPointer<QMenu> FPopupMenu;

private:
    TCMControlTabularView *listView() const { return static_cast<TCMControlTabularView *>(FView.get()); }
    void reconstructColumns();
    void refreshDefaultComboBoxList(void *controlHandle, int column);
    void reconstructRows();
    void adjustColumnWidths();
    void unregisterHandles();
    void updateRowTexts(TVTItemNodeObjectTabularRow *row);
    void focusChanged();
    void showMenu(const QPoint &at);

    TVTFilterFrame *FFilterFrame;
    TVirtualStringTree *FTreeView;
    QHash<void *, TVTItemNodeObjectTabularRow *> FCMRowHandles;
    QHash<void *, int> FCMColHandles;
    QList<void *> FCMRowHandleList;
    quint64 FControlObjectID;
    int FComboBoxListFetchingCount = 0;
    QHash<int, QStringList> FComboBoxItemListDict;
    int FSortColumn = -1;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
    libkorInterface::TCMControlGridSelectionType FSelectionType = libkorInterface::ControlGridSelectionTypeRow;
};
