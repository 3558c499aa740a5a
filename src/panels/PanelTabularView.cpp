/*
 * Shows a core table description as a tree that can be filtered, sorted and edited in place, and
 * writes edits back to the core. objectToControl rebuilds the columns and then the rows, but the
 * rows wait until the default lists of combo-box columns have arrived. An edit goes to the core
 * object first, is read back into the cached values, and updateRowTexts fills the tree from those.
 * FUpdating marks changes the code itself makes to the tree, so that they are not taken for the
 * user's, and the handle maps lead from a core handle to its row or column.
 */
#include "PanelTabularView.h"
#include "PanelControlRefresh.h"

#include "CCZelmora.h"
#include "ControlImages.h"
#include "Localization.h"
#include "PanelFetchWorker.h"
#include "PanelMenu.h"
#include "StringListTarget.h"
#include "VTFilterFrame.h"
#include "ZelmoraRoutines_Strings.h"

#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

constexpr int CellRole = Qt::UserRole + 1;

// Edits text and combo-box cells in place; the combo boxes through the
// edit link. Cells are painted by the tree's own painter, so that the
// filter's typed text shows highlighted in them.
class TTabularCellDelegate : public QStyledItemDelegate {
public:
    TTabularCellDelegate(TControlTabularView *view, QAbstractItemDelegate *treePainter)
        : QStyledItemDelegate(view), FView(view), FTreePainter(treePainter)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The painter is the delegate the tree had before this one. It belongs to someone else, so
        // it is held by a QPointer and the standard painting steps in once it is gone.
        if (FTreePainter)
            FTreePainter->paint(painter, option, index);
        else
            QStyledItemDelegate::paint(painter, option, index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *row = dynamic_cast<TVTItemNodeObjectTabularRow *>(FView->Tree()->itemFromIndex(index));
        if (row && dynamic_cast<TCMControlComboBox *>(row->Cell(index.column()))) {
            auto *link = new TPanelComboBoxEditLink(FView, parent);
            link->PrepareEdit(row, index.column());
            // activated comes from a choice by the user, not from setCurrentIndex, so filling the
            // box does not end the edit. Choosing an item commits and closes at once, without
            // waiting for the focus to leave.
            QObject::connect(link, &QComboBox::activated, link, [this, link] {
                auto *self = const_cast<TTabularCellDelegate *>(this);
                emit self->commitData(link);
                emit self->closeEditor(link);
            });
            return link;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // PrepareEdit has already filled the combo box, and its list may still be on the way; the
        // standard code would write the cell's text over that.
        if (!dynamic_cast<TPanelComboBoxEditLink *>(editor))
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        auto *row = dynamic_cast<TVTItemNodeObjectTabularRow *>(FView->Tree()->itemFromIndex(index));
        if (!row)
            return;
        QString edited;
        if (auto *link = dynamic_cast<TPanelComboBoxEditLink *>(editor))
            edited = link->EditedText();
        else if (auto *line = dynamic_cast<QLineEdit *>(editor))
            edited = line->text();
        else
            return;
        // The model is bypassed on purpose: cellEdited writes to the core object and then fills
        // the cell from what the core holds, so the tree cannot show a value the core did not
        // take.
        FView->cellEdited(row, index.column(), edited);
    }

private:
    TControlTabularView *FView;
    QPointer<QAbstractItemDelegate> FTreePainter;
};

// The text colour of a label cell by its colour style; invalid for the
// tree's own colour.
QColor LabelCellColor(TCMControlColorStyle style, bool dark)
{
    if (style == ControlColorStyleError)
        return dark ? QColor(238, 99, 99) : QColor(237, 28, 36);
    if (style == ControlColorStyleWarning)
        return QColor(247, 185, 0);
    return {};
}

} // namespace

// ---- Rows ---------------------------------------------------------------------------------------

TVTItemNodeObjectTabularRow::TVTItemNodeObjectTabularRow(TControlTabularView *view,
                                                         std::unique_ptr<TCMControlTabularViewRow> row, int index)
    : CMRow(std::move(row)), OriginalRowIndex(index), TabularView(view)
{
}

TCMControlBase *TVTItemNodeObjectTabularRow::Cell(int column) const
{
    // A row may have fewer cells than the tree has columns, which gives null here. Callers can
    // pass that straight to dynamic_cast, which yields null again.
    const std::vector<TCellText> &cells = CMRow->CellTexts_Cache();
    return column >= 0 && column < int(cells.size()) ? cells[std::size_t(column)].view : nullptr;
}

bool TVTItemNodeObjectTabularRow::operator<(const QTreeWidgetItem &other) const
{
    const auto *that = dynamic_cast<const TVTItemNodeObjectTabularRow *>(&other);
    if (!that)
        return QTreeWidgetItem::operator<(other);
    // The column comes from the view and not from the tree's own sort call, so FSortColumn has to
    // be set before sortItems runs. That is also how -1, which the tree could not sort by, can
    // mean the original order.
    const int column = TabularView->SortColumn();
    // Without a sort column the rows go back to the description's order.
    if (column < 0)
        return OriginalRowIndex < that->OriginalRowIndex;
    return NaturalCompareStr(TControlTabularView::SortText(Cell(column)),
                             TControlTabularView::SortText(that->Cell(column))) < 0;
}

// ---- The combo-box cell editor ------------------------------------------------------------------

TPanelComboBoxEditLink::TPanelComboBoxEditLink(TControlTabularView *view, QWidget *parent)
    : QComboBox(parent), FView(view), FControlObjectID(RegisterControlObject())
{
    setEditable(true);
}

TPanelComboBoxEditLink::~TPanelComboBoxEditLink() { ForgetControlObject(FControlObjectID); }

void TPanelComboBoxEditLink::PrepareEdit(TVTItemNodeObjectTabularRow *row, int column)
{
    // Finds the item list in three steps: the row's own list, then the column's default list, then
    // a fetch from the core. With either list at hand the current value is selected at once; with
    // a fetch it is selected when the list arrives, and the box stays empty until then.
    FRow = row;
    FColumn = column;
    FCell = dynamic_cast<TCMControlComboBox *>(row->Cell(column));
    clear();
    if (!FCell)
        return;
    bool needFetch = true;
    // The row's own list wins; a column's default list is copied into the
    // row on its first edit.
    if (!row->ComboBoxItemListDict.contains(column) && FView->DefaultLists().contains(column))
        row->ComboBoxItemListDict.insert(column, FView->DefaultLists().value(column));
    if (row->ComboBoxItemListDict.contains(column)) {
        addItems(row->ComboBoxItemListDict.value(column));
        needFetch = false;
    }
    {
        // The block ends the read access before selectCurrentValue opens its own bracket or the
        // fetch starts.
        TCMAccessBracket bracket(*FCell, TCMAccessBracket::Read);
        if (needFetch)
            needFetch = FCell->NeedFetch();
        setEditable(FCell->SelectionsType() != ControlComboBoxSelectionsTypeFixed);
    }
    if (!needFetch) {
        selectCurrentValue();
        return;
    }
    FFetching = true;
    // The list may arrive after the editor has been closed and deleted; the QPointer is then null
    // and the answer is dropped.
    QPointer<TPanelComboBoxEditLink> self(this);
    StartPanelListFetch(FCell->FCCHandle, FControlObjectID, [self](const StringObjectList &list) {
        if (!self)
            return;
        self->FFetching = false;
        const QStringList texts = TextsOf(list);
        // The items must be in the box before selectCurrentValue runs, because it searches them
        // and checks the index against their count.
        self->addItems(texts);
        // The row keeps the fetched list for its next edit.
        self->FRow->ComboBoxItemListDict.insert(self->FColumn, texts);
        self->selectCurrentValue();
    });
}

void TPanelComboBoxEditLink::selectCurrentValue()
{
    TCMAccessBracket bracket(*FCell, TCMAccessBracket::Read);
    const QString value = FCell->StringValue();
    // An integer value is itself the index, a string value is searched for in the list. With three
    // items, the integer 2 selects the last one, while 3 or -1 selects none.
    const int at = FCell->ValueType() == ControlComboBoxValueTypeInt ? int(FCell->IntValue())
                                                                     : findText(value, Qt::MatchExactly);
    setCurrentIndex(at >= 0 && at < count() ? at : -1);
    // A value that is not in the list stays readable: as text in an editable box, as a placeholder
    // in a fixed one, where it cannot be mistaken for a chosen item.
    if (currentIndex() < 0) {
        if (isEditable())
            setEditText(value);
        else
            setPlaceholderText(value);
    }
}

QString TPanelComboBoxEditLink::EditedText() const
{
    // An integer cell hands over the index as text, such as "2", or "-1" with nothing selected;
    // cellEdited turns it back into a number. Other cells hand over the text itself.
    if (FCell && FCell->ValueType_Cache() == ControlComboBoxValueTypeInt)
        return QString::number(currentIndex());
    return currentText();
}

// ---- The view -------------------------------------------------------------------------------------

TControlTabularView::TControlTabularView(void *handle, void *controlService, QWidget *parent)
    : QFrame(parent), TPanelControl(handle, controlService, std::make_unique<TCMControlTabularView>()),
      FControlObjectID(RegisterControlObject())
{
    makeDescriptionLabel(parent);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FFilterFrame = new TVTFilterFrame(this);
    layout->addWidget(FFilterFrame);
    FFilterFrame->beTextFilter->setPlaceholderText(Localization::rsPanelSearch);
    FFilterFrame->SetUseTextFilter(true);
    FFilterFrame->SetAlwaysShowTextFilter(true);
    FFilterFrame->AlwaysFilterAllNodes = true;
    // A row shows while its cell texts hold the typed text.
    FFilterFrame->OnTextFilterQueryVisible = [this](TVTFilterFrame *, QTreeWidgetItem *node, QString &upper) {
        auto *row = dynamic_cast<TVTItemNodeObjectTabularRow *>(node);
        if (!row)
            return tvfNotVisible;
        // Searches the text as shown, so an integer combo box is found by its item's text and not
        // by its number. Check-box cells have no text and match nothing but an empty search.
        for (int c = 0; c < FTreeView->columnCount(); ++c)
            if (FilterTextUpper(CellText(row, c)).contains(upper))
                return tvfVisible;
        return tvfNotVisible;
    };
    FTreeView = FFilterFrame->VTree;
    FTreeView->setRootIsDecorated(false);
    FTreeView->EmptyListMessage = Localization::rsPanelNoItems;
    FTreeView->SetNoNodeVisibleMessage(Localization::rsPanelNoItemsFound);
    FTreeView->SetEmptyMessageAlignCenter(true);
    // The tree's present delegate is fetched while the arguments are evaluated, before the new one
    // replaces it, so painting can still be passed on to it.
    FTreeView->setItemDelegate(new TTabularCellDelegate(this, FTreeView->itemDelegate()));
    FTreeView->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
    FTreeView->header()->setSectionsClickable(true);
    FTreeView->header()->setSectionsMovable(false);
    connect(FTreeView->header(), &QHeaderView::sectionClicked, this, [this](int column) { headerClick(column); });
    connect(FTreeView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        // itemChanged is also sent when the code sets texts, flags and ticks. Without this test,
        // filling a check-box cell would toggle the value in the core.
        if (FUpdating)
            return;
        auto *row = dynamic_cast<TVTItemNodeObjectTabularRow *>(item);
        if (row && dynamic_cast<TCMControlCheckBox *>(row->Cell(column)))
            toggleCheckBox(row, column);
    });
    connect(FTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &now, const QModelIndex &before) {
                // A row selection reports only a move to another row.
                if (FSelectionType != ControlGridSelectionTypeRow || now.row() != before.row() ||
                    now.parent() != before.parent())
                    focusChanged();
            });
    FTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FTreeView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { showMenu(FTreeView->viewport()->mapToGlobal(at)); });
}

TControlTabularView::~TControlTabularView()
{
    // The removal callbacks run here, while the handle maps still exist.
    ForgetControlObject(FControlObjectID);
    unregisterHandles();
}

void TControlTabularView::unregisterHandles()
{
    // The row map holds the handles of rows and of their cells, so this reports both kinds along
    // with the columns. It leaves the tree's items alone; objectToControl clears those just
    // before.
    if (OnCMObjectHandleRemoved) {
        for (auto it = FCMRowHandles.cbegin(); it != FCMRowHandles.cend(); ++it)
            OnCMObjectHandleRemoved(it.key());
        for (auto it = FCMColHandles.cbegin(); it != FCMColHandles.cend(); ++it)
            OnCMObjectHandleRemoved(it.key());
    }
    FCMRowHandles.clear();
    FCMColHandles.clear();
    FCMRowHandleList.clear();
}

QString TControlTabularView::SortText(TCMControlBase *cell)
{
    // Ascending order puts unticked boxes before ticked ones, "0" before "1". Cached values are
    // read throughout, so a sort with its many comparisons needs no access bracket.
    if (auto *check = dynamic_cast<TCMControlCheckBox *>(cell))
        return check->Checked_Cache() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *edit = dynamic_cast<TCMControlEdit *>(cell))
        return edit->Text_Cache();
    if (auto *combo = dynamic_cast<TCMControlComboBox *>(cell))
        return combo->StringValue_Cache();
    return cell ? cell->Description_Cache() : QString();
}

QString TControlTabularView::CellText(const TVTItemNodeObjectTabularRow *row, int column) const
{
    TCMControlBase *cell = row ? row->Cell(column) : nullptr;
    // The tick alone shows a check box's value, so its text stays empty, as it does for a missing
    // cell.
    if (!cell || dynamic_cast<TCMControlCheckBox *>(cell))
        return {};
    if (auto *edit = dynamic_cast<TCMControlEdit *>(cell))
        return edit->Text_Cache();
    if (auto *combo = dynamic_cast<TCMControlComboBox *>(cell)) {
        if (combo->ValueType_Cache() == ControlComboBoxValueTypeString)
            return combo->StringValue_Cache();
        // An integer value is looked up in the column's default list. With the items "A" and "B",
        // 1 shows "B", while 2 or -1 leaves the cell empty. Rows are therefore built after that
        // list has arrived.
        const QStringList list = FComboBoxItemListDict.value(column);
        const qint64 at = combo->IntValue_Cache();
        return at >= 0 && at < list.size() ? list[int(at)] : QString();
    }
    return cell->Description_Cache();
}

void TControlTabularView::updateRowTexts(TVTItemNodeObjectTabularRow *row)
{
    // Each setter below can send itemChanged. The flag is simply cleared at the end and not
    // counted, so a caller that needs it for longer must set it again after this call.
    FUpdating = true;
    const bool enabled = isEnabled();
    for (int c = 0; c < FTreeView->columnCount(); ++c) {
        TCMControlBase *cell = row->Cell(c);
        row->setText(c, CellText(row, c));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (auto *check = dynamic_cast<TCMControlCheckBox *>(cell)) {
            row->setCheckState(c, check->Checked_Cache() ? Qt::Checked : Qt::Unchecked);
            // The tick can be clicked when both the whole view and the cell are enabled; otherwise
            // it is shown without reacting.
            if (enabled && check->Enabled_Cache())
                flags |= Qt::ItemIsUserCheckable;
        } else if ((dynamic_cast<TCMControlEdit *>(cell) || dynamic_cast<TCMControlComboBox *>(cell)) &&
                   cell->Enabled_Cache()) {
            flags |= Qt::ItemIsEditable;
        }
        const auto *label = dynamic_cast<TCMControlLabel *>(cell);
        const QColor colour = label ? LabelCellColor(label->ColorStyle_Cache(), PanelDarkTheme()) : QColor();
        // An invalid QVariant removes the colour, so a label that is no longer an error or a
        // warning returns to the tree's own colour after a refresh.
        row->setData(c, Qt::ForegroundRole, colour.isValid() ? QVariant(QBrush(colour)) : QVariant());
        if (auto *image = dynamic_cast<TCMControlImage *>(cell)) {
            const std::unique_ptr<QLabel> picture =
                CreateControlImage(nullptr, image->ImageType_Cache(), false, float(PanelScaleFactor(this)));
            row->setIcon(c, picture ? QIcon(picture->pixmap()) : QIcon());
        }
        row->setFlags(flags);
        row->setData(c, CellRole, QVariant::fromValue(quintptr(cell)));
    }
    FUpdating = false;
}

void TControlTabularView::objectToControl(bool layoutParent)
{
    TCMControlTabularView *view = listView();
    // Kept from before the read, so that the parent is asked for a new layout at the end just when
    // the indent or the size has changed.
    const QSize oldSize = size();
    const quint32 oldIndent = FIndentLevel;
    {
        TCMAccessBracket bracket(*view, TCMAccessBracket::Read);
        FUpdating = true;
        readCommon();
        FUpdating = false;
        FVerticalSizeType = view->VerticalSizeType();
        FSelectionType = view->SelectionType();
        FTreeView->setSelectionBehavior(FSelectionType == ControlGridSelectionTypeCell
                                            ? QAbstractItemView::SelectItems
                                            : QAbstractItemView::SelectRows);
        FTreeView->setSelectionMode(FSelectionType == ControlGridSelectionTypeNo ? QAbstractItemView::NoSelection
                                                                                : QAbstractItemView::SingleSelection);
        // Clearing can make the tree send signals of its own; with the flag set, neither a focus
        // change nor a toggle goes to the core from them.
        FUpdating = true;
        FTreeView->clear();
        FUpdating = false;
        // The old handles are reported as removed before the columns and rows report theirs as
        // added, so a handle that occurs in both descriptions ends up registered.
        unregisterHandles();
        try {
            reconstructColumns();
            // While lists are on the way the rows are left out and the tree is disabled below. The
            // callback that brings the count to 0 builds the rows and enables the tree again.
            if (FComboBoxListFetchingCount == 0)
                reconstructRows();
        } catch (...) {
            // Widths and the enabled state are set on failure too, so the tree stays usable with
            // whatever was built before the error goes on to the caller.
            adjustColumnWidths();
            FTreeView->setEnabled(FComboBoxListFetchingCount == 0 && isEnabled());
            throw;
        }
        adjustColumnWidths();
        FTreeView->setEnabled(FComboBoxListFetchingCount == 0 && isEnabled());
    }
    const int padding = FDescriptionLabel && !FDescriptionLabel->text().isEmpty() ? 1 : 0;
    layout()->setContentsMargins(padding, padding, padding, padding);
    if (layoutParent && OnRequestParentLayout && (oldIndent != FIndentLevel || oldSize != size()))
        OnRequestParentLayout(this);
}

void TControlTabularView::reconstructColumns()
{
    TCMControlTabularView *view = listView();
    const qint32 count = qint32(view->ColumnHeadersCount());
    QStringList titles;
    for (qint32 i = 0; i < count; ++i) {
        TCMControlTabularViewColumnHeader header;
        header.FCCHandle = view->GetColumnHeader(i);
        void *cellInfo = nullptr;
        {
            // The header's bracket covers just these reads and is closed before a fetch is started
            // for the column.
            TCMAccessBracket bracket(header, TCMAccessBracket::Read);
            titles << header.Description();
            cellInfo = header.AdditionalCellInfoControl();
        }
        refreshDefaultComboBoxList(cellInfo, i);
        if (OnCMObjectHandleAdded)
            OnCMObjectHandleAdded(header.FCCHandle, this);
        FCMColHandles.insert(header.FCCHandle, i);
    }
    // The tree keeps at least one column even when the description has none.
    FTreeView->setColumnCount(std::max(1, int(count)));
    FTreeView->setHeaderLabels(titles);
}

void TControlTabularView::refreshDefaultComboBoxList(void *controlHandle, int column)
{
    if (!DescribesComboBox(controlHandle))
        return;
    // Counted before the fetch starts, so the count covers each list still on the way. With two
    // combo-box columns it reaches 2 and objectToControl skips the rows; the first answer brings
    // it to 1, the second to 0, and then the rows are built once, with both lists known.
    ++FComboBoxListFetchingCount;
    QPointer<TControlTabularView> self(this);
    StartPanelListFetch(controlHandle, FControlObjectID, [self, column](const StringObjectList &list) {
        if (!self)
            return;
        --self->FComboBoxListFetchingCount;
        self->FComboBoxItemListDict.insert(column, TextsOf(list));
        if (self->FComboBoxListFetchingCount == 0) {
            {
                // This runs long after objectToControl has closed its bracket, and reconstructRows
                // expects an open one.
                TCMAccessBracket bracket(*self->listView(), TCMAccessBracket::Read);
                self->reconstructRows();
            }
            self->FTreeView->setEnabled(self->isEnabled());
        }
    });
}

void TControlTabularView::reconstructRows()
{
    // The caller must hold a read bracket on the view, since the row count and the row handles are
    // read from it. Column handles stay registered, as this can run alone after the columns have
    // been built.
    TCMControlTabularView *view = listView();
    FUpdating = true;
    FTreeView->clear();
    FUpdating = false;
    if (OnCMObjectHandleRemoved)
        for (auto it = FCMRowHandles.cbegin(); it != FCMRowHandles.cend(); ++it)
            OnCMObjectHandleRemoved(it.key());
    FCMRowHandles.clear();
    FCMRowHandleList.clear();
    const qint32 count = qint32(view->RowsCount());
    for (qint32 i = 0; i < count; ++i) {
        auto rowView = std::make_unique<TCMControlTabularViewRow>();
        rowView->FCCHandle = view->GetRow(i);
        {
            TCMAccessBracket bracket(*rowView, TCMAccessBracket::Read);
            rowView->fetchProperties();
        }
        // Taken now because the move in the next line leaves rowView empty.
        void *rowHandle = rowView->FCCHandle;
        auto *row = new TVTItemNodeObjectTabularRow(this, std::move(rowView), i);
        FUpdating = true;
        // From here on the tree owns the row and, through it, the cell views; FTreeView->clear()
        // deletes them, which is why the maps are emptied together with the tree.
        FTreeView->addTopLevelItem(row);
        FUpdating = false;
        updateRowTexts(row);
        if (OnCMObjectHandleAdded)
            OnCMObjectHandleAdded(rowHandle, this);
        FCMRowHandles.insert(rowHandle, row);
        // This list holds row handles alone, in the description's order, and sorting does not
        // touch it. RowIndexOf depends on that.
        FCMRowHandleList.append(rowHandle);
        // Cell handles lead to the row as well, so RefreshControl finds the row whether the core
        // names the row or one of its cells.
        for (const TCellText &cell : row->CMRow->CellTexts_Cache()) {
            if (OnCMObjectHandleAdded)
                OnCMObjectHandleAdded(cell.view->FCCHandle, this);
            FCMRowHandles.insert(cell.view->FCCHandle, row);
        }
    }
    // The sort the user chose outlives a rebuild and is applied again once the rows are complete,
    // not while they are being added.
    if (FSortColumn >= 0)
        FTreeView->sortItems(FSortColumn, FSortOrder);
}

void TControlTabularView::adjustColumnWidths()
{
    TCMControlTabularView *view = listView();
    const qint32 count = std::min(qint32(view->ColumnHeadersCount()), qint32(FTreeView->columnCount()));
    for (qint32 i = 0; i < count; ++i) {
        TCMControlTabularViewColumnHeader header;
        header.FCCHandle = view->GetColumnHeader(i);
        TCMControlSizeType sizeType;
        {
            TCMAccessBracket bracket(header, TCMAccessBracket::Read);
            sizeType = header.SizeType();
        }
        FTreeView->header()->setMinimumSectionSize(20);
        int width = ViewColumnSizeWidth(this, sizeType);
        // An automatic column takes the largest of the given width, its widest text plus 10 and
        // its caption plus 45 for the first column or 30 for the others. Unscaled, with texts up
        // to 80 wide and a caption of 50, the first column needs max(90, 95) = 95 and a later one
        // max(90, 80) = 90.
        if (sizeType == ControlSizeTypeAuto) {
            int widest = 0;
            for (int r = 0; r < FTreeView->topLevelItemCount(); ++r)
                widest = std::max(widest, FTreeView->fontMetrics().horizontalAdvance(FTreeView->topLevelItem(r)->text(i)));
            const int caption = PanelScaleValue(this, i == 0 ? 45 : 30) +
                                FTreeView->header()->fontMetrics().horizontalAdvance(FTreeView->headerItem()->text(i));
            width = std::max({width, widest + PanelScaleValue(this, 10), caption});
        }
        // A width of zero or less leaves the column as it is.
        if (width > 0)
            FTreeView->setColumnWidth(i, width);
    }
}

void TControlTabularView::headerClick(int column)
{
    if (column < 0 || column >= FTreeView->columnCount())
        return;
    // Clicks on one header go round in three steps: ascending, descending, unsorted. A click on
    // another column starts again with ascending.
    if (column != FSortColumn) {
        FSortColumn = column;
        FSortOrder = Qt::AscendingOrder;
    } else if (FSortOrder == Qt::DescendingOrder) {
        // With -1 the rows compare by OriginalRowIndex. The tree still needs a real column for its
        // call, so 0 is passed below, and the order must be ascending or the description would
        // appear reversed.
        FSortColumn = -1;
        FSortOrder = Qt::AscendingOrder;
    } else {
        FSortOrder = Qt::DescendingOrder;
    }
    FTreeView->header()->setSortIndicatorShown(FSortColumn >= 0);
    if (FSortColumn >= 0)
        FTreeView->header()->setSortIndicator(FSortColumn, FSortOrder);
    // With no sort column the comparison goes by the description's order.
    FTreeView->sortItems(std::max(0, FSortColumn), FSortColumn < 0 ? Qt::AscendingOrder : FSortOrder);
}

int TControlTabularView::RowIndexOf(const TVTItemNodeObjectTabularRow *row) const
{
    // Gives the row's place in the description, not on the screen: the third row sorted to the top
    // still gives 2. Null or an unknown row gives -1.
    return row ? int(FCMRowHandleList.indexOf(row->CMRow->FCCHandle)) : -1;
}

TVTItemNodeObjectTabularRow *TControlTabularView::RowOfHandle(void *rowHandle) const
{
    return FCMRowHandles.value(rowHandle, nullptr);
}

void TControlTabularView::focusChanged()
{
    if (FUpdating || FSelectionType == ControlGridSelectionTypeNo || !CoreFacade)
        return;
    auto *row = dynamic_cast<TVTItemNodeObjectTabularRow *>(FTreeView->currentItem());
    if (!row)
        return;
    // The core knows nothing of the sorting here, so it is told the index from the description.
    const int index = RowIndexOf(row);
    if (FSelectionType == ControlGridSelectionTypeRow)
        CoreFacade->controlRowFocusChanged(FControlService, handle(), index);
    else
        CoreFacade->controlCellFocusChanged(FControlService, handle(), index, FTreeView->currentColumn());
}

void TControlTabularView::toggleCheckBox(TVTItemNodeObjectTabularRow *row, int column)
{
    auto *check = dynamic_cast<TCMControlCheckBox *>(row->Cell(column));
    if (!check)
        return;
    // A disabled cell keeps its value.
    if (!check->Enabled_Cache() || !isEnabled()) {
        // The tree has already flipped the tick by the time the change arrives; filling the row
        // again from the cached values puts it back.
        updateRowTexts(row);
        return;
    }
    {
        TCMAccessBracket bracket(*check, TCMAccessBracket::ReadWrite);
        // Flips the core's value instead of copying the tick. fetchProperties then renews the
        // cached values that updateRowTexts reads, so the tick ends up showing what the core
        // holds.
        check->setChecked(!check->Checked());
        check->fetchProperties();
    }
    updateRowTexts(row);
    // Reported after the write bracket has closed, with the cell's handle and not the table's.
    if (CoreFacade)
        CoreFacade->controlChanged(FControlService, check->FCCHandle);
}

void TControlTabularView::cellEdited(TVTItemNodeObjectTabularRow *row, int column, const QString &editedText)
{
    TCMControlBase *cell = row->Cell(column);
    bool changed = false;
    // The meaning of editedText depends on the cell: the new text for an edit or a string combo
    // box, an index in decimal for an integer one. The value is written in either case, but the
    // core is told just when it differs from the old one.
    if (auto *edit = dynamic_cast<TCMControlEdit *>(cell)) {
        TCMAccessBracket bracket(*edit, TCMAccessBracket::ReadWrite);
        changed = edit->Text() != editedText;
        edit->setText(editedText);
        edit->fetchProperties();
    } else if (auto *combo = dynamic_cast<TCMControlComboBox *>(cell)) {
        TCMAccessBracket bracket(*combo, TCMAccessBracket::ReadWrite);
        if (combo->ValueType() == ControlComboBoxValueTypeString) {
            changed = combo->StringValue() != editedText;
            // A string combo box goes by its text alone, so the index is set to -1 and cannot
            // point to an item that no longer fits.
            combo->setIntValue(-1);
            combo->setStringValue(editedText);
        } else {
            bool ok = false;
            int at = editedText.toInt(&ok);
            // PrepareEdit has put the list into the row by now, either copied from the column or
            // fetched. With three items, "1" stores 1 and the second text; "3" or a text that is
            // no number stores -1 and an empty string.
            const QStringList list = row->ComboBoxItemListDict.value(column);
            if (!ok || at >= list.size())
                at = -1;
            const qint64 old = combo->IntValue();
            combo->setIntValue(at);
            combo->setStringValue(at < 0 ? QString() : list[at]);
            changed = old != at;
        }
        combo->fetchProperties();
    } else {
        // Labels, images and missing cells take no edits.
        return;
    }
    updateRowTexts(row);
    if (changed && CoreFacade)
        CoreFacade->controlChanged(FControlService, cell->FCCHandle);
}

void TControlTabularView::FetchControl(void *cmControlHandle)
{
    if (cmControlHandle != handle())
        return;
    QPointer<TControlTabularView> self(this);
    // The delivered list is not used; its arrival is the sign to read the whole description again.
    // The view may be gone by then, hence the QPointer.
    StartPanelListFetch(handle(), FControlObjectID, [self](const StringObjectList &) {
        if (self)
            self->objectToControl(true);
    });
}

void TControlTabularView::RefreshControl(void *cmControlHandle)
{
    if (TVTItemNodeObjectTabularRow *row = FCMRowHandles.value(cmControlHandle, nullptr)) {
        // The row's cell views are read again; the list of a refreshed cell
        // is fetched again at its next edit.
        for (int c = 0; c < int(row->CMRow->CellTexts_Cache().size()); ++c)
            if (row->CMRow->CellTexts_Cache()[std::size_t(c)].view->FCCHandle == cmControlHandle)
                row->ComboBoxItemListDict.remove(c);
        {
            TCMAccessBracket bracket(*row->CMRow, TCMAccessBracket::Read);
            row->CMRow->fetchProperties();
        }
        // Reading the row again may bring cells with other handles; these must lead to the row
        // too, or a later refresh of such a cell would find nothing.
        for (const TCellText &cell : row->CMRow->CellTexts_Cache())
            FCMRowHandles.insert(cell.view->FCCHandle, row);
        updateRowTexts(row);
        return;
    }
    // A refreshed column can change a cell in any row, so all rows are read again. The titles and
    // widths stay until the next objectToControl.
    if (FCMColHandles.contains(cmControlHandle)) {
        for (int i = 0; i < FTreeView->topLevelItemCount(); ++i) {
            auto *row = dynamic_cast<TVTItemNodeObjectTabularRow *>(FTreeView->topLevelItem(i));
            TCMAccessBracket bracket(*row->CMRow, TCMAccessBracket::Read);
            row->CMRow->fetchProperties();
            updateRowTexts(row);
        }
    }
}

void TControlTabularView::showMenu(const QPoint &at)
{
    // Called before the bracket opens and before the entries are counted, so the menu is built
    // from what the core has prepared.
    if (CoreFacade)
        CoreFacade->controlPrepareMenuItems(FControlService, handle());
    // The last menu is deleted at the next request and not when it closes, so a chosen entry can
    // still run its action. The first time the pointer is null, and deleting that does nothing.
    delete FPopupMenu.data();
    TCMControlTabularView *view = listView();
    {
        TCMAccessBracket bracket(*view, TCMAccessBracket::Read);
        FPopupMenu = BuildControlPopupMenu(this, FControlService, qint32(view->MenuItemsCount()),
                                           [view](qint32 i) { return view->GetMenuItem(i); });
    }
    // popup returns at once, and by now the read access has ended, so an open menu does not hold
    // the core object. With no entries there is no menu to show.
    if (FPopupMenu)
        FPopupMenu->popup(at);
}
