// Filling the wizard's pages from the import settings. A control is filled
// only while it is visible; a list entry carries its value as item data,
// and selecting the entry for a value picks the first entry holding it (no
// entry: the selection stays). Loading never counts as a user change.
#include "ImportWizardFrame.h"

#include "CCDataset.h"
#include "CCZelmora.h"
#include "ComboBoxEditLink.h"
#include "FixedWidthBreakEditor.h"
#include "DataEditFrame.h"
#include "BaseForm.h"
#include "ImportWizardTexts.h"
#include "SourceTreeCountLink.h"
#include "Localization.h"
#include "ZelmoraThreadCenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>

using namespace libkorInterface;
using namespace korimport;

namespace {

// Role on the column 0 item of a field grid for the field's auto-increment flag. The same item
// keeps the field mapping's handle under ImportWizardHandleRole, so the two roles must differ or
// one value would overwrite the other.
constexpr int AutoIncRole = Qt::UserRole + 1;

void selectValue(QComboBox *combo, qint64 value)
{
    const int at = combo->findData(QVariant::fromValue(value));
    // findData gives -1 when no entry holds the value, and passing -1 on to setCurrentIndex would
    // clear the selection instead of keeping it.
    if (at >= 0)
        combo->setCurrentIndex(at);
}

// The blocker holds back the edit's own signals until the function returns, so handlers tied to
// textChanged don't take a loaded value for typed input.
void setEditText(QLineEdit *edit, const QString &text)
{
    const QSignalBlocker blocker(edit);
    edit->setText(text);
}

// The flags leave out ItemIsEditable, so the cell can be ticked but not typed into. The caller
// must hand the item to a grid with setItem, which takes ownership.
QTableWidgetItem *checkItem(bool checked)
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// A new QTableWidgetItem is editable by default. A read-only one loses just that flag, so it can
// still be selected.
QTableWidgetItem *textItem(const QString &text, bool readOnly = false)
{
    auto *item = new QTableWidgetItem(text);
    if (readOnly)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

// Sends a wizard step to the loader for its page. The loaders use FCMImport without testing it
// themselves, so the check for a missing object or handle has to come before the switch.
void TImportWizardFrame::LoadControlDataFromLibKor(TImportStep Step)
{
    if (!FCMImport || !FCMImport->FCCHandle)
        return;
    switch (Step) {
    case isFile:
        // isVisible is false while any parent is still hidden. isVisibleTo(this) also accepts a
        // panel that would appear once the frame itself is shown, so the page can be filled before
        // it is on screen.
        if (plFileSelection->isVisible() || plFileSelection->isVisibleTo(this)) {
            LoadSourceFileTree();
            LoadTableCheckList();
        }
        if (cbEncoding->isVisibleTo(this)) {
            TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::Read);
            selectValue(cbEncoding, FCMImport->readUInt(ImportProp::Encoding, -1));
        }
        break;
    case isDataMapping: LoadDataMappingTree(); break;
    case isTextCSVDelimiter: LoadDelimiterPage(); break;
    case isFormat: LoadFormatPage(); break;
    case isTable: LoadTableMappingGrid(); break;
    case isField: LoadFieldPage(); break;
    case isMode: LoadModePage(); break;
    case isPreview: LoadPreviewPage(); break;
    case isProgress: {
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::Read);
        QStringList files;
        const qint32 count = FCMImport->readListCount(ImportProp::SourceFiles);
        for (qint32 i = 0; i < count; ++i)
            files.append(FCMImport->GetSourceFile(i));
        // All source files go into one line of text; two files a.csv and b.csv read "a.csv |
        // b.csv".
        edProgress[7]->setText(files.join(QStringLiteral(" | ")));
        break;
    }
    // These steps have no controls to fill here.
    case isType:
    case isJsonXMLDelimiter: break;
    }
}

// ---- File page --------------------------------------------------------------------------------------

// One table mapping of the File page's tree as the service holds it.
struct TImportWizardFrame::TSourceFileRow {
    // Raw handles, used to open wrappers and to compare for identity; a row does not own them.
    void *mapping, *source;
    TCMImportType type;
    bool selected, isNew, isQuery;
    // For container types path is the source table name inside the container and preview belongs
    // to the mapping. For other types both come from the import source, so path is a file path.
    QString target, path, preview;
};

// Copies what the tree needs out of the service, one row per mapping in the order given, selected
// or not. The rows are plain values, so the tree can be built from them after the brackets have
// closed.
QList<TImportWizardFrame::TSourceFileRow> TImportWizardFrame::ReadSourceFileRows(const QList<void *> &mappings)
{
    QList<TSourceFileRow> rows;
    for (void *handle : mappings) {
        TCMImportTableMapping mapping;
        mapping.FCCHandle = handle;
        TSourceFileRow row{};
        {
            // The inner scope closes the mapping's bracket before the one on its source is opened.
            TCMAccessBracket bracket(mapping, TCMAccessBracket::Read);
            row.mapping = handle;
            row.source = mapping.readObject(TableMappingProp::ImportSource, -1);
            row.selected = mapping.readBool(TableMappingProp::IsSelected, -1);
            row.isNew = mapping.readBool(TableMappingProp::IsNewTable, -1);
            row.isQuery = mapping.readBool(TableMappingProp::IsUserDefinedQuery, -1);
            row.target = mapping.readString(TableMappingProp::TargetTableName, -1);
            row.path = mapping.readString(TableMappingProp::SourceTableName, -1);
            row.preview = mapping.readString(TableMappingProp::FilePreview, -1);
        }
        TCMImportSource source;
        source.FCCHandle = row.source;
        TCMAccessBracket bracket(source, TCMAccessBracket::Read);
        row.type = source.GetFileType();
        // Mappings of one container share a single source, so the source's path could not tell
        // them apart and the mapping's own values stay. For other types the values read from the
        // mapping are replaced by those of the source.
        if (!IsContainerImportType(row.type)) {
            row.path = source.readString(SourceProp::Path, -1);
            row.preview = source.readString(SourceProp::FilePreview, -1);
        }
        rows.append(row);
    }
    return rows;
}

// Copies a row into the tree object and its visible columns. object->node must already be set, as
// it is used without a test.
void TImportWizardFrame::FillSourceFileNode(TVTSourceTreeTableMappingObject *object, const TSourceFileRow &row)
{
    object->sourceType = row.type;
    object->sourceFilePath = row.path;
    object->filePreview = row.preview;
    object->targetTableName = row.target;
    object->newTable = row.isNew;
    object->isQuery = row.isQuery;
    object->sourceHandle = row.source;
    object->tableMappingHandle = row.mapping;
    QTreeWidgetItem *node = object->node;
    const QString shown = IsContainerImportType(row.type) ? row.path : QFileInfo(row.path).fileName();
    // fileName() is empty for a path that ends in a slash, and then the whole path is shown.
    // "/data/a.csv" shows as "a.csv", with the full path in the tooltip.
    node->setText(1, shown.isEmpty() ? row.path : shown);
    node->setToolTip(1, row.path);
    node->setText(2, row.target);
    node->setText(3, row.isNew ? Localization::rsIWNewTable : Localization::rsIWExistingTable);
    // Qt keeps item flags per item and not per column, so this makes the whole node editable.
    node->setFlags(node->flags() | Qt::ItemIsEditable);
}

// Refreshes the File page's tree in three stages: read all mappings, rebuild or refill the nodes,
// then settle selection, buttons and preview. It also runs again when a background preview read
// has finished.
void TImportWizardFrame::LoadSourceFileTree()
{
    void *remembered = RememberedSourceMapping();
    const QList<void *> mappings = TableMappingHandles();
    // Blocks the tree's signals up to the end of the method, which covers the helpers called below
    // as well.
    const QSignalBlocker blocker(vtSourceFile);
    if (mappings.isEmpty()) {
        plSourceTreePanel->hide();
        plImportFromHintsContainerMultiple->show();
        // With no mappings left the format page starts over: LoadFormatPage will judge the first
        // data row again on its next load.
        firstSetupFormat = firstFormatSetupFormat = true;
        // The tree and both node lists have to be emptied together, because the list objects point
        // to tree items that clear() deletes.
        vtSourceFile->clear();
        FSourceNodes.clear();
        FTableMappingNodes.clear();
        ShowSingleSourcePath();
        return;
    }
    plSourceTreePanel->show();
    plImportFromHintsContainerMultiple->hide();

    // Every mapping is read afresh, so the tree always shows the service's
    // values; the tree itself is rebuilt only when asked.
    const QList<TSourceFileRow> rows = ReadSourceFileRows(mappings);
    // A refill keeps the existing nodes and with them the current item. It matches nodes to rows
    // by position, so a change in the number or order of the selected mappings needs
    // FLoadTableMappingFullTree set first.
    if (FLoadTableMappingFullTree || FTableMappingNodes.empty())
        RebuildSourceFileTree(rows);
    else
        RefillSourceFileTree(rows);
    FinishSourceFileTree(rows, remembered);
}

// On the way back from the data mapping page to the File page, returns the mapping whose target
// node was current there, so that the same one can be selected again. In other cases the result is
// null, which means no preference.
void *TImportWizardFrame::RememberedSourceMapping() const
{
    void *remembered = nullptr;
    if (FOldCurrentStep == isDataMapping && FCurrentStep == isFile && vtObjects->currentItem())
        for (const auto &object : FDataMappingNodes)
            if (object->NodeType == dntTarget && vtObjects->currentItem()->data(0, ImportWizardHandleRole).value<qint64>() ==
                                                     qint64(reinterpret_cast<quintptr>(object.get())))
                remembered = object->TableMappingHandle;
    return remembered;
}

// Builds one top-level node per container with its selected tables as children, and one top-level
// node per other source. Rows of a container must be adjacent. For example, three tables of one
// container with the second unselected, then b.csv, give a container node with two children marked
// "(2/3)", followed by a node for b.csv.
void TImportWizardFrame::RebuildSourceFileTree(const QList<TSourceFileRow> &rows)
{
    vtSourceFile->clear();
    FSourceNodes.clear();
    FTableMappingNodes.clear();
    TVTSourceTreeSourceObject *container = nullptr;
    for (const TSourceFileRow &row : rows) {
        QTreeWidgetItem *parent = nullptr;
        if (IsContainerImportType(row.type)) {
            // Only the container of the preceding rows is remembered. A different source handle
            // starts a new container node, and so does a row of another type in between, because
            // that resets the pointer.
            if (!container || container->sourceHandle != row.source) {
                auto object = std::make_unique<TVTSourceTreeSourceObject>();
                object->sourceType = row.type;
                object->sourceHandle = row.source;
                TCMImportSource source;
                source.FCCHandle = row.source;
                {
                    TCMAccessBracket bracket(source, TCMAccessBracket::Read);
                    object->sourceFilePath = source.readString(SourceProp::Path, -1);
                    object->filePreview = source.readString(SourceProp::FilePreview, -1);
                }
                object->node = new QTreeWidgetItem(vtSourceFile);
                object->node->setText(1, QFileInfo(object->sourceFilePath).fileName());
                // The raw pointer stays valid after the move below: the list takes over ownership,
                // but the object itself keeps its address.
                container = object.get();
                FSourceNodes.push_back(std::move(object));
            }
            ++container->sheetCount;
            // An unselected table is counted but gets no node. The container node exists by then,
            // so a container with nothing selected still shows, for instance as "(0/3)".
            if (!row.selected)
                continue;
            ++container->selectedCount;
            parent = container->node;
        } else {
            container = nullptr;
        }
        auto object = std::make_unique<TVTSourceTreeTableMappingObject>();
        object->node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(vtSourceFile);
        FillSourceFileNode(object.get(), row);
        FTableMappingNodes.push_back(std::move(object));
    }
    // The counts are complete only after the last row, so the link texts are set in a pass of
    // their own.
    for (const auto &source : FSourceNodes)
        source->node->setData(1, TSourceTreeCountLink::LinkRole,
                              QStringLiteral("(%1/%2)").arg(source->selectedCount).arg(source->sheetCount));
    vtSourceFile->expandAll();
    // The request is used up; later loads refill these nodes until a rebuild is asked for again.
    FLoadTableMappingFullTree = false;
}

// Writes fresh values into the existing nodes, giving the next node to each selected row in turn.
// Rows beyond the last node are passed over.
void TImportWizardFrame::RefillSourceFileTree(const QList<TSourceFileRow> &rows)
{
    std::size_t next = 0;
    qsizetype suggestion = 0;
    for (const TSourceFileRow &row : rows) {
        if (!row.selected || next >= FTableMappingNodes.size())
            continue;
        TVTSourceTreeTableMappingObject *object = FTableMappingNodes[next++].get();
        // A copy, because a suggested table changes only what the node shows; the row as read from
        // the service stays as it is.
        TSourceFileRow shown = row;
        // Suggestions are handed out in order, one per node. With two suggestions and three nodes,
        // the third keeps its own target. A suggested name that is not among the known target
        // tables counts as a new table.
        if (FShouldApplySuggestedTable && suggestion < FSuggestedTableList.size()) {
            shown.target = FSuggestedTableList.at(suggestion++);
            shown.isNew = !vtSourceFileTargetTableNames.contains(shown.target);
        }
        FillSourceFileNode(object, shown);
    }
    // While the suggestion list is empty the flag stays set, so names that arrive later can still
    // be applied.
    if (FShouldApplySuggestedTable && !FSuggestedTableList.isEmpty())
        FShouldApplySuggestedTable = false;
}

// Settles what depends on the finished tree. It must run after the rebuild or refill, since it
// walks the nodes and looks at the current item.
void TImportWizardFrame::FinishSourceFileTree(const QList<TSourceFileRow> &rows, void *remembered)
{
    bool anyChildren = false;
    for (int i = 0; i < vtSourceFile->topLevelItemCount(); ++i)
        anyChildren = anyChildren || vtSourceFile->topLevelItem(i)->childCount() > 0;
    // Without children there are no levels to set apart, so the indentation shrinks to almost
    // nothing.
    vtSourceFile->setIndentation(ScaleValue(anyChildren ? 18 : 2));

    QTreeWidgetItem *select = nullptr;
    for (const auto &object : FTableMappingNodes)
        if (remembered && object->tableMappingHandle == remembered)
            select = object->node;
    // The remembered mapping comes first, then the item that is already current. Only when there
    // is neither, as after a rebuild, is the first entry chosen: the first child of the first
    // node, or the node itself if it has none.
    if (!select && !vtSourceFile->currentItem() && vtSourceFile->topLevelItemCount() > 0) {
        QTreeWidgetItem *first = vtSourceFile->topLevelItem(0);
        select = first->childCount() > 0 ? first->child(0) : first;
    }
    if (select)
        vtSourceFile->setCurrentItem(select);
    int selectedCount = 0;
    // Each selected row adds 1, as true converts to 1.
    for (const TSourceFileRow &row : rows)
        selectedCount += row.selected;
    // Changing the order takes at least two selected mappings.
    btOrderMoveUp->setEnabled(selectedCount > 1);
    btOrderMoveDown->setEnabled(selectedCount > 1);
    MarkDuplicateSources();
    // The tree's signals are still blocked by LoadSourceFileTree, so the change of current item
    // reaches no handler and the preview is updated by a direct call.
    UpdateFilePreview();
    ShowSingleSourcePath();
    RefreshMissingFilePreviews(rows.size());
}

void TImportWizardFrame::RefreshMissingFilePreviews(qsizetype mappingCount)
{
    // A source whose preview libkor has not read yet gets it read once in
    // the background; the tree shows it when it arrives.
    QList<void *> missing;
    // Handles in FPreviewRequested are left out. The reload after the read comes back through this
    // method, and a preview that is still empty would otherwise be requested over and over.
    for (const auto &object : FTableMappingNodes)
        if (object->filePreview.isEmpty() && object->sourceHandle && !FPreviewRequested.contains(object->sourceHandle) &&
            !IsContainerImportType(object->sourceType))
            missing.append(object->sourceHandle);
    if (missing.isEmpty() || mappingCount == 0)
        return;
    // Marked before the worker starts, so a reload of the tree while it runs does not request the
    // same sources again.
    for (void *source : missing)
        FPreviewRequested.insert(source);
    // The worker gets copies of the form ID, the service handle and the source list, so it needs
    // no member of the frame, which may be destroyed while the files are read.
    const quint32 formID = FParentFormID;
    void *service = FCSFormHandle;
    QPointer<TImportWizardFrame> self(this);
    // Ended by EndBusyAction in the callback below, once every missing preview has been requested.
    BeginBusyAction(true, false);
    FStartWorker([self, formID, service, missing] {
        for (void *source : missing)
            CoreFacade->importFormRefreshFilePreview(service, source);
        ThreadCenter->Synchronize([self, formID] {
            // If the form or the frame has gone in the meantime, the result is dropped before any
            // member is touched.
            if (!IsFormAlive(formID) || !self)
                return;
            self->EndBusyAction();
            // The busy state ends in any case, but the tree is reloaded only if the user is still
            // on the File page. Otherwise the next visit reads the new previews.
            if (self->FCurrentStep == isFile)
                self->LoadSourceFileTree();
        });
    });
}

// Lists every mapping with its tick showing whether it is selected. The two query buttons are
// switched off first, even when the list is hidden and stays unfilled.
void TImportWizardFrame::LoadTableCheckList()
{
    btModQry->setEnabled(false);
    btDelQry->setEnabled(false);
    if (!clTables->isVisibleTo(this))
        return;
    clTables->clear();
    for (void *handle : TableMappingHandles()) {
        TCMImportTableMapping mapping;
        mapping.FCCHandle = handle;
        TCMAccessBracket inner(mapping, TCMAccessBracket::Read);
        auto *item = new QListWidgetItem(mapping.GetDisplayName(), clTables);
        // The handle travels as a qint64, so code reading it back has to convert it the same way.
        item->setData(ImportWizardHandleRole, QVariant::fromValue(qint64(reinterpret_cast<quintptr>(mapping.FCCHandle))));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(mapping.readBool(TableMappingProp::IsSelected, -1) ? Qt::Checked : Qt::Unchecked);
    }
}

// ---- Field mappings ----------------------------------------------------------------------------------

void TImportWizardFrame::FillFieldMappingGrid(QTableWidget *grid, void *tableMapping, bool dataMappingGrid)
{
    // Fills either field grid from one table mapping. The field handles are collected under the
    // mapping's bracket, which closes before each field is opened under its own. dataMappingGrid
    // adds the format column and locks the source names.
    TCMImportTableMapping mapping;
    mapping.FCCHandle = tableMapping;
    QList<void *> fields;
    bool isNew = false;
    {
        TCMAccessBracket bracket(mapping, TCMAccessBracket::Read);
        isNew = mapping.readBool(TableMappingProp::IsNewTable, -1);
        const qint32 count = mapping.readListCount(TableMappingProp::FieldMappings);
        for (qint32 i = 0; i < count; ++i)
            fields.append(mapping.GetFieldMapping(i));
    }
    const bool mongo = FCCConnType == ccMONGODB;
    // The rules for hiding columns build on each other, and later ones override earlier ones.
    // Outside embedded mode, for an existing table on a connection other than MongoDB, columns 4
    // to 6 are shown here and then 3 to 5 are hidden, which leaves the key column 6 visible.
    for (int column : {4, 5, 6})
        grid->setColumnHidden(column, FIsEmbbedMode);
    if (mongo) {
        grid->setColumnHidden(4, true);
        grid->setColumnHidden(5, true);
    } else if (!FIsEmbbedMode) {
        for (int column : {3, 4, 5})
            grid->setColumnHidden(column, !isNew);
    }
    // The step's own grid offers the choice of fields only for a new table; the data mapping grid
    // always offers it.
    grid->setColumnHidden(0, !(dataMappingGrid || isNew));
    // Has to be read before setRowCount(0), which removes the row it refers to.
    const int currentRow = grid->currentRow();
    const QSignalBlocker blocker(grid);
    // Painting stays off until the last line, so the method must not return in between without
    // switching it back on.
    grid->setUpdatesEnabled(false);
    grid->setRowCount(0);
    bool anyCustom = false;
    for (void *handle : fields) {
        TCMImportFieldMapping field;
        field.FCCHandle = handle;
        TCMAccessBracket bracket(field, TCMAccessBracket::Read);
        const int row = grid->rowCount();
        grid->insertRow(row);
        QTableWidgetItem *selected = checkItem(field.readBool(FieldMappingProp::IsSelected, -1));
        // Column 0 gets its item even while it is hidden, so the field's handle can be found from
        // any row.
        selected->setData(ImportWizardHandleRole, QVariant::fromValue(qint64(reinterpret_cast<quintptr>(handle))));
        selected->setData(AutoIncRole, field.readBool(FieldMappingProp::FieldAutoIncrement, -1));
        grid->setItem(row, 0, selected);
        grid->setItem(row, 1, textItem(field.readString(FieldMappingProp::SourceFieldName, -1), dataMappingGrid));
        grid->setItem(row, 2, textItem(field.readString(FieldMappingProp::TargetFieldName, -1)));
        grid->setItem(row, 3, textItem(field.readString(FieldMappingProp::FieldType, -1)));
        grid->setItem(row, 4, textItem(QString::number(field.readInt(FieldMappingProp::FieldLength, -1))));
        grid->setItem(row, 5, textItem(QString::number(field.readInt(FieldMappingProp::FieldScale, -1))));
        grid->setItem(row, 6, checkItem(field.readBool(FieldMappingProp::IsKey, -1)));
        if (dataMappingGrid) {
            // A field without a custom formatting object uses the default, shown greyed in
            // brackets.
            const bool custom = field.readObject(FieldMappingProp::CustomFormatting, -1) != nullptr;
            anyCustom = anyCustom || custom;
            QTableWidgetItem *format =
                textItem(custom ? Localization::rsIWCustom
                                : QStringLiteral("(") + Localization::rsIWDefault + QStringLiteral(")"),
                         true);
            if (!custom)
                format->setForeground(QColor(180, 188, 208));
            grid->setItem(row, 7, format);
        }
    }
    if (dataMappingGrid) {
        // The format column appears only if at least one field has custom formatting.
        grid->setColumnHidden(7, !anyCustom);
        // The data mapping grid returns to the row that was current, if it still exists: with row
        // 5 current and only four rows now, none is set. The other grid starts at its first row.
        if (currentRow >= 0 && currentRow < grid->rowCount())
            grid->setCurrentCell(currentRow, 1);
    } else if (grid->rowCount() > 0) {
        grid->setCurrentCell(0, 1);
    }
    grid->setUpdatesEnabled(true);
}

// Shows the target name and fields of the mapping chosen in cbSourceTable. Without a choice the
// page stays as it was.
void TImportWizardFrame::LoadControlDataFromLibKor_FieldMappings(bool SetWidths)
{
    void *mapping =
        cbSourceTable->currentIndex() >= 0 ? reinterpret_cast<void *>(cbSourceTable->currentData().toLongLong()) : nullptr;
    if (!mapping)
        return;
    {
        TCMImportTableMapping wrapper;
        wrapper.FCCHandle = mapping;
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        laTargetTableValue->setText(wrapper.readString(TableMappingProp::TargetTableName, -1));
    }
    UpdateStepInfo(isField);
    FillFieldMappingGrid(ngFieldMapping, mapping, false);
    // Widths are set only on request, as LoadFieldPage does, so a call with false keeps columns
    // the user has resized.
    if (SetWidths) {
        static const int widths[7] = {20, 150, 150, 90, 50, 50, 70};
        for (int column = 0; column < 7; ++column)
            ngFieldMapping->setColumnWidth(column, ScaleValue(widths[column]));
    }
}

// Fills the data mapping page's field grid for the current tree node. Only target nodes have a
// field list here; on any other node the grid keeps its content.
void TImportWizardFrame::LoadControlDataFromLibKor_SettingFieldMappings()
{
    if (!FSettingTreeCurrentNode)
        return;
    // The item data is the address of the node object and is dereferenced below, so that object
    // must live as long as its tree item.
    const auto *object = reinterpret_cast<TVTDataMappingItemNodeObject *>(
        FSettingTreeCurrentNode->data(0, ImportWizardHandleRole).value<qint64>());
    if (!object || object->NodeType != dntTarget)
        return;
    FillFieldMappingGrid(ngFieldMapping2, object->TableMappingHandle, true);
}

// Offers only the selected mappings. A hidden combo keeps its old entries.
void TImportWizardFrame::LoadTableMappingComboBox(QComboBox *ComboBox)
{
    if (!ComboBox->isVisibleTo(this))
        return;
    // Qt makes the first item added to an empty combo current. With signals blocked that goes
    // unnoticed, so callers set the index and load the data themselves.
    const QSignalBlocker blocker(ComboBox);
    ComboBox->clear();
    for (void *handle : TableMappingHandles()) {
        TCMImportTableMapping mapping;
        mapping.FCCHandle = handle;
        TCMAccessBracket inner(mapping, TCMAccessBracket::Read);
        if (mapping.readBool(TableMappingProp::IsSelected, -1))
            ComboBox->addItem(mapping.GetDisplayName(),
                              QVariant::fromValue(qint64(reinterpret_cast<quintptr>(mapping.FCCHandle))));
    }
}

// ---- Settings pages ----------------------------------------------------------------------------------

void TImportWizardFrame::LoadDelimiterPage()
{
    TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::Read);
    const qint32 separation = FCMImport->readInt(ImportProp::FieldSeparationType, -1);
    {
        // Both buttons are blocked, because checking one of an exclusive pair also unchecks the
        // other.
        const QSignalBlocker delimited(rbDelimited), fixed(rbFixedWidth);
        rbDelimited->setChecked(separation == SeparationDelimited);
        rbFixedWidth->setChecked(separation == SeparationFixedWidth);
    }
    // Any separation other than fixed width shows the delimiter panel, so exactly one of the two
    // panels is visible.
    plStepDelimiter_d->setVisible(separation != SeparationFixedWidth);
    plStepDelimiter_f->setVisible(separation == SeparationFixedWidth);
    selectValue(cbRecordDelimiter, FCMImport->readInt(ImportProp::RecordDelimiter, -1));
    selectValue(cbFieldDelimiter, FCMImport->readInt(ImportProp::FieldDelimiter, -1));
    setEditText(edFieldDelimiter, FCMImport->readString(ImportProp::FieldDelimiterSymbol, -1));
    setEditText(edTextQualifier, FCMImport->readString(ImportProp::TextQualifier, -1));
    // Both lists are emptied before reading; otherwise each visit to the page would append the
    // same entries again.
    FFixedWidthBreakLines.clear();
    const qint32 breaks = FCMImport->readListCount(ImportProp::BreakLines);
    for (qint32 i = 0; i < breaks; ++i)
        FFixedWidthBreakLines.append(FCMImport->GetBreakLine(i));
    FFixedWidthSampleTextData.clear();
    const qint32 samples = FCMImport->readListCount(ImportProp::SampleTextData);
    for (qint32 i = 0; i < samples; ++i)
        FFixedWidthSampleTextData.append(FCMImport->GetSampleTextData(i));
    pbBreaks->Reset(FFixedWidthBreakLines, FFixedWidthSampleTextData);
}

void TImportWizardFrame::LoadFormatPage()
{
    {
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::Read);
        const QString nameRow = QString::number(FCMImport->readUInt(ImportProp::FieldNameRow, -1));
        setEditText(edFieldNameRow, nameRow);
        // Row 0 stands for no field name row: the box is cleared and the edit disabled.
        ckFieldNameRow->setChecked(nameRow != QStringLiteral("0"));
        edFieldNameRow->setEnabled(ckFieldNameRow->isChecked());
        const QString firstRow = QString::number(FCMImport->readUInt(ImportProp::FirstDataRow, -1));
        setEditText(edFirstDataRow, firstRow);
        beforeChangeFirstDataRowValue = firstRow;
        // Judged only on the first load after a reset. Name row 1 with first data row 2 counts as
        // unmodified; 0 and 1, for example, count as modified. Later loads leave the flag alone.
        if (firstSetupFormat) {
            firstDataRowModified = !(nameRow == QStringLiteral("1") && firstRow == QStringLiteral("2"));
            firstSetupFormat = false;
        }
        const quint32 lastRow = FCMImport->readUInt(ImportProp::LastDataRow, -1);
        // A last row of 0 means no limit was given and shows as an empty edit.
        setEditText(edLastDataRow, lastRow == 0 ? QString() : QString::number(lastRow));
        selectValue(cbDateOrder, FCMImport->readInt(ImportProp::DateOrder, -1));
        selectValue(cbDateTimeOrder, FCMImport->readInt(ImportProp::DateTimeOrder, -1));
        selectValue(cbBinaryDataEncoding, FCMImport->readInt(ImportProp::BinaryDataEncoding, -1));
        setEditText(edDateDelimiter, FCMImport->readString(ImportProp::DateDelimiter, -1));
        setEditText(edYearDelimiter, FCMImport->readString(ImportProp::YearDelimiter, -1));
        setEditText(edTimeDelimiter, FCMImport->readString(ImportProp::TimeDelimiter, -1));
        setEditText(edDecimalSymbol, FCMImport->readString(ImportProp::DecimalSymbol, -1));
    }
    // Called last, when all date and time controls hold their loaded values.
    UpdateDateTimeExample();
}

// Lists the selected mappings with source and target. While the grid is hidden it returns early
// and leaves the suggestions unused for a later load.
void TImportWizardFrame::LoadTableMappingGrid()
{
    if (!ngTableMapping->isVisibleTo(this))
        return;
    const QSignalBlocker blocker(ngTableMapping);
    ngTableMapping->setRowCount(0);
    qsizetype suggestion = 0;
    for (void *handle : TableMappingHandles()) {
        TCMImportTableMapping mapping;
        mapping.FCCHandle = handle;
        TCMAccessBracket inner(mapping, TCMAccessBracket::Read);
        if (!mapping.readBool(TableMappingProp::IsSelected, -1))
            continue;
        const int row = ngTableMapping->rowCount();
        ngTableMapping->insertRow(row);
        QStringList parts;
        // Empty parts are skipped so no stray dots appear: no catalog, schema dbo and table t1
        // give "dbo.t1".
        for (qint32 property : {TableMappingProp::SourceCatalog, TableMappingProp::SourceSchema,
                                TableMappingProp::SourceTableName})
            if (const QString part = mapping.readString(property, -1); !part.isEmpty())
                parts.append(part);
        QString target = mapping.readString(TableMappingProp::TargetTableName, -1);
        bool isNew = mapping.readBool(TableMappingProp::IsNewTable, -1);
        // Suggested names replace the service's target in the display, in row order, until they
        // run out. The row is marked new if the name is not a known target table.
        if (FShouldApplySuggestedTable && suggestion < FSuggestedTableList.size()) {
            target = FSuggestedTableList.at(suggestion++);
            isNew = !vtSourceFileTargetTableNames.contains(target);
        }
        QTableWidgetItem *file = textItem(mapping.readString(TableMappingProp::SourceFile, -1), true);
        file->setData(ImportWizardHandleRole, QVariant::fromValue(qint64(reinterpret_cast<quintptr>(mapping.FCCHandle))));
        ngTableMapping->setItem(row, 0, file);
        ngTableMapping->setItem(row, 1, textItem(parts.join(QLatin1Char('.')), true));
        ngTableMapping->setItem(row, 2, textItem(target));
        ngTableMapping->setItem(row, 3, textItem(isNew ? Localization::rsYes : QString(), true));
    }
    // Suggestions apply to a single fill; the next load shows the service's values again.
    FShouldApplySuggestedTable = false;
}

void TImportWizardFrame::LoadFieldPage()
{
    if (!cbSourceTable->isVisibleTo(this))
        return;
    LoadTableMappingComboBox(cbSourceTable);
    // Filling has already made entry 0 current without a signal. Going through -1 makes the
    // selection of entry 0 below a real change of index.
    cbSourceTable->setCurrentIndex(-1);
    laTargetTableValue->clear();
    if (cbSourceTable->count() > 0) {
        cbSourceTable->setCurrentIndex(0);
        if (ngFieldMapping->isVisibleTo(this))
            LoadControlDataFromLibKor_FieldMappings(true);
    }
}

void TImportWizardFrame::LoadModePage()
{
    btAdvanced->setVisible(AnyAdvancedOptionSupported());
    qint32 mode = 0;
    {
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::Read);
        mode = FCMImport->readInt(ImportProp::ImportMode, -1);
    }
    // The button must be visible and enabled besides matching the stored mode in its Tag property.
    // If none qualifies, the first usable button is taken, and if there is none either, nothing is
    // checked.
    QRadioButton *chosen = nullptr;
    for (QRadioButton *choice : FImportModeRadioButtonList)
        if (choice->isVisibleTo(this) && choice->isEnabled() && choice->property("Tag").toInt() == mode)
            chosen = choice;
    if (!chosen)
        for (QRadioButton *choice : FImportModeRadioButtonList)
            if (!chosen && choice->isVisibleTo(this) && choice->isEnabled())
                chosen = choice;
    if (chosen) {
        const QSignalBlocker blocker(chosen);
        chosen->setChecked(true);
    }
}

void TImportWizardFrame::LoadPreviewPage()
{
    LoadTableMappingComboBox(cbPreviewTable);
    cbPreviewTable->setCurrentIndex(-1);
    // The old preview and error message are hidden first, so neither remains when there is no
    // table to preview.
    if (FPreviewDataFrame)
        FPreviewDataFrame->hide();
    laMsgPreviewError->hide();
    if (cbPreviewTable->count() > 0) {
        cbPreviewTable->setCurrentIndex(0);
        LoadPreviewData();
    }
    TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::Read);
    ckContinueOnError->setChecked(FCMImport->readBool(ImportProp::ContinueOnError, -1));
}

// ---- Previews ----------------------------------------------------------------------------------------

QList<void *> TImportWizardFrame::TableMappingHandles()
{
    // The bracket ends with the return, so callers open one of their own on each mapping they
    // read.
    TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::Read);
    return FCMImport->GetTableMappings();
}

// Null means the mapping has no preview dataset, and the callers then show a message or the file
// preview instead.
void *TImportWizardFrame::PreviewDatasetOf(void *tableMapping)
{
    TCMImportTableMapping mapping;
    mapping.FCCHandle = tableMapping;
    TCMAccessBracket bracket(mapping, TCMAccessBracket::Read);
    return mapping.readObject(TableMappingProp::PreviewDataset, -1);
}

// Shows a dataset in a preview frame, or hides the frame when there is none. A dataset already on
// display is left alone unless remade is set, which keeps its column widths.
void TImportWizardFrame::ShowPreviewDataset(TDataEditFrame *frame, void *dataset, bool remade)
{
    if (!frame)
        return;
    frame->setVisible(dataset != nullptr);
    if (!dataset)
        return;
    // The frame is fitted to its parent on every call, also when the dataset is unchanged.
    frame->setGeometry(0, 0, frame->parentWidget()->width(), frame->parentWidget()->height());
    // A preview made again may come back under the handle of the one it
    // replaced, so a remade one is always shown anew.
    if (remade || !frame->CCDatasetForDisplay() || frame->CCDatasetForDisplay()->CCHandle() != dataset) {
        frame->Refresh(dataset);
        // Refresh may leave the frame without a dataset, hence the test before the preview is made
        // read-only.
        if (TCCDataset *shown = frame->CCDatasetForDisplay()) {
            shown->SetReadOnly(true);
            shown->SetDisablePostAll(true);
        }
        frame->SetDefaultColWidth();
    }
}

void TImportWizardFrame::LoadPreviewData()
{
    void *mapping = cbPreviewTable->currentIndex() >= 0
                        ? reinterpret_cast<void *>(cbPreviewTable->currentData().toLongLong())
                        : nullptr;
    if (!mapping)
        return;
    void *dataset = PreviewDatasetOf(mapping);
    ShowPreviewDataset(FPreviewDataFrame, dataset);
    // Either the frame or the error message is visible, never both.
    laMsgPreviewError->setVisible(!dataset);
}

void TImportWizardFrame::LoadSettingPreviewData()
{
    if (!FSettingTreeCurrentNode)
        return;
    const auto *object = reinterpret_cast<TVTDataMappingItemNodeObject *>(
        FSettingTreeCurrentNode->data(0, ImportWizardHandleRole).value<qint64>());
    // Unlike the field grid, any node with a table mapping will do here, not just a target node.
    if (!object || !object->TableMappingHandle)
        return;
    void *dataset = PreviewDatasetOf(object->TableMappingHandle);
    // The text preview stands in when there is no dataset; otherwise the data frame is shown.
    FSettingFilePreviewMemo->setVisible(!dataset);
    ShowPreviewDataset(FSettingPreviewDataFrame, dataset, true);
}
