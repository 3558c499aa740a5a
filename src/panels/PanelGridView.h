// TControlGridView: an editable table of a property panel. The core library
// describes it as column headers (title, data type) and rows of cell
// descriptions; the view copies them into an in-memory table
// (TClientDataSet_ISO, one typed field per column and a hidden
// "ChangeStatus") shown by the data grid, and writes every edited value
// back into its cell description at once.
//
// Rows are never added, removed or reordered by the view itself: it tells
// the core library (controlRowAdd, controlRowRemove between
// controlRowBeginRemove and controlRowEndRemove, controlRowMoveUp/Down,
// controlRowFocusChanged) and mirrors the answer in its table and in its
// row views (FCMRows, one per record, in record order). Rows are copied,
// pasted and duplicated through the core library, with its clipboard text
// and, when it names one, a private clipboard format holding a 32-bit id.
//
// Main thread only. While FControlChangeEnabled is false (the view writes
// its table itself) no table or field handler reacts.
#pragma once

#include "PanelControls.h"
#include "PanelFetchWorker.h"

#include <QHash>
#include <QList>

#include <memory>
#include <vector>

class TClientDataSet_ISO;
class TZelmoraGrid;
class TField;
class TDataSet;

// Clears a flag for a scope; the flag takes its old value back however the
// scope is left.
class TFlagClearGuard {
public:
    explicit TFlagClearGuard(bool &flag) : m_flag(flag), m_saved(flag) { flag = false; }
    ~TFlagClearGuard() { m_flag = m_saved; }
    TFlagClearGuard(const TFlagClearGuard &) = delete;
    TFlagClearGuard &operator=(const TFlagClearGuard &) = delete;

private:
    bool &m_flag;
    bool m_saved;
};

class TControlGridView : public QFrame, public TPanelControl {
public:
    TControlGridView(void *handle, void *controlService, QWidget *parent);
    ~TControlGridView() override;
    QWidget *widget() override { return this; }
    void objectToControl(bool layoutParent) override;
    void controlToObject() override {}
    // A refreshed cell's value goes into the record of its own row; a
    // handle that is no cell of the view is ignored.
    void RefreshControl(void *cmControlHandle);
    // A fetch notification for one of the view's cells: a combo-box cell
    // without a default list fetches its row's list again.
    void FetchControl(void *cmControlHandle);

    // Row operations of the buttons and the frame's notifications.
    void Add();
    void Insert();
    void Delete();
    void MoveRow(int direction);
    // The four buttons' clicks; moving posts a pending edit first.
    void MoveUpButtonClick();
    void MoveDownButtonClick();
    // A pending edit of the table is posted.
    void PostPendingEdit();

    // The context menu's work and its keys (Ctrl+A, Ctrl+C, Ctrl+V).
    void CopySelection();
    // fromMenu: the Paste entry; otherwise Ctrl+V.
    void PasteSelection(bool fromMenu);
    void PasteInsertSelection();
    void DuplicateSelectedRows();
    // Sets up the context menu's entries for the selection; false when the
    // menu must not open.
    bool PreparePopup();

    // The text of a single clipboard block of the private format, read only
    // when it holds at least 4 bytes; -1 otherwise.
    static qint32 ClipboardIdOf(const QByteArray &block);

    TZelmoraGrid *Grid() const { return FGrid; }
    TClientDataSet_ISO *Dataset() const { return FDataset; }
    int RowViewCount() const { return int(FCMRows.size()); }
    void *RowHandle(int index) const;
    bool SupportCopyAndPasteRow() const { return FSupportCopyAndPasteRow; }
    const QHash<int, QStringList> &DefaultLists() const { return FComboBoxItemListDict; }

    libkorInterface::TCMControlSizeType FVerticalSizeType = libkorInterface::ControlSizeTypeNormal;
    TCMObjectHandleAddedEvent OnCMObjectHandleAdded;
    TCMObjectHandleRemovedEvent OnCMObjectHandleRemoved;
    QPointer<QWidget> FButtonPanel;
    QList<QToolButton *> FButtons;
    QToolButton *FAddButton;
    QToolButton *FDeleteButton;
    QToolButton *FMoveUpButton;
    QToolButton *FMoveDownButton;
    QMenu *FPopupMenu;
    QAction *FCopyItem;
    QAction *FPasteUpdateItem;
    QAction *FPasteInsertItem;
    QAction *FDuplicateItem;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TCMControlGridView *gridView() const { return static_cast<TCMControlGridView *>(FView.get()); }
    // Building from the description.
    void reconstructColumns();
    void refreshDefaultComboBoxList(void *controlHandle, int column);
    void applyColumnWidths();
    void setColumnWidth(int column, int width);
    void reloadRows();
    void releaseRowViews();
    void dropRowView(int index);
    void readCellToField(int j, TCMControlBase *cell);
    void writeFieldToCell(int j, TCMControlBase *cell);
    void readRowToRecord(TCMControlGridViewRow *row);
    // The current record takes the values of row view index.
    void readRowCells(int index);
    bool isSingleColumnWithoutHeaders() const;
    // The cell description of a handle, with its row index and column.
    TCMControlBase *cellOfHandle(void *cmControlHandle, int &rowIndex, int &column) const;
    // A cell's value into its row's record, whichever record is current.
    void readCellIntoRow(int rowIndex, int column, TCMControlBase *cell);
    // The item list of a combo-box cell of one row, fetched on a thread
    // unless the row has it; with includePrior the cells whose choice it
    // depends on (by the columns' prior-fetch links) are fetched first.
    void fetchComboBoxList(int rowIndex, TCMControlComboBox *cell, int column, bool refresh, bool includePrior);
    // The columns before column in its prior-fetch chain that the row still
    // needs lists of, the farthest first.
    QList<int> priorFetchColumns(TCMControlGridViewRow *row, int column);
    void applyFetchedLists(void *rowHandle, void *cellHandle, int column, const QList<int> &indexes,
                           const TPanelFetchedLists &lists, bool refresh);

    // The table's handlers.
    void beforeEdit();
    void afterEdit();
    void beforePost();
    void beforeInsert();
    void newRecord();
    void beforeCancelOrDelete();
    void afterCancel();
    void afterDelete();
    void afterScroll();
    void pushFieldChange(TField *field);
    void pushRowValues(int index);
    int statusOf() const;
    void setStatus(int status);
    void deleteSelectedRows();
    void postAndMove(int direction);

    // Clipboard.
    QList<qint32> selectedRowIndexes();
    bool singleCellSelected() const;
    // The field of the grid's current column.
    TField *selectedField() const;
    void copyRowsToClipboard();
    bool pasteUpdateRows(bool fromSelection, int rowIndex);
    bool pasteInsertRows(int rowIndex);
    bool readClipboard(QString &text, qint32 &id);
    void pasteIntoCurrentCell();
    void showDateTimeEditor();

    TZelmoraGrid *FGrid;
    TClientDataSet_ISO *FDataset;
    QHash<void *, int> FCMColHandles;
    std::vector<std::unique_ptr<TCMControlGridViewColumnHeader>> FCMColumns;
    std::vector<std::unique_ptr<TCMControlGridViewRow>> FCMRows;
    // Default item lists of combo-box columns: still being fetched, and as
    // last fetched, by column.
    int FComboBoxListFetchingCount = 0;
    QHash<int, QStringList> FComboBoxItemListDict;
    // The item values of those lists, by column, in list order.
    QHash<int, QList<qint64>> FComboBoxItemValueDict;
    quint64 FControlObjectID;
    bool FSupportCopyAndPasteRow = false;
    bool FControlChangeEnabled = true;
    int FIndexAtBeforeAction = 0;
    int FStatusBeforeAction = 0;
    // The running cancel is that of a record still being inserted.
    bool FCancellingNewRecord = false;
    // The core library made no row for the record being inserted.
    bool FNewRecordRefused = false;
    QList<int> FLastColumnsWidth;
};
