// Writing the wizard's pages back into the import settings when a page is
// left. A value is written only while its control is visible; a list
// control's value is its chosen entry's data.
#include "ImportWizardFrame.h"

#include "CCZelmora.h"
#include "ComboBoxEditLink.h"
#include "FixedWidthBreakEditor.h"
#include "ImportWizardSaveRules.h"
#include "ImportWizardTexts.h"
#include "Localization.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

using namespace libkorInterface;
using namespace korimport;

namespace {

// Kept on a field row's first cell, which also carries the row's handle and check mark, so this
// role has to differ from ImportWizardHandleRole. The code that fills the grid must store the
// auto-increment flag under the same number.
constexpr int SaveAutoIncRole = Qt::UserRole + 1;

// Handles travel through item data as 64-bit integers. An item without such data yields 0 and so a
// null pointer, which is how the grid loops below recognise rows that have nothing to save.
void *handleOf(const QVariant &data) { return reinterpret_cast<void *>(quintptr(data.value<qint64>())); }

// Gives no value when nothing is chosen or the chosen entry carries no data. Callers then skip the
// write, so the setting keeps what it held before instead of being reset to 0.
std::optional<qint32> chosenValue(const QComboBox *combo)
{
    if (combo->currentIndex() < 0 || !combo->currentData().isValid())
        return std::nullopt;
    return qint32(combo->currentData().value<qint64>());
}

} // namespace

// Picks the save routine for the page being left. The source file list and the field mapping page
// have their own routines, SaveSourceFiles and SaveFieldMappings, which this switch does not call.
void TImportWizardFrame::SaveControlDataToLibKor(TImportStep Step)
{
    // The page routines called below use FCMImport without testing it again, so this check has to
    // come first.
    if (!FCMImport || !FCMImport->FCCHandle)
        return;
    switch (Step) {
    case isFile: SaveFilePage(); break;
    case isDataMapping: SaveDataMappingSetting(); break;
    case isTextCSVDelimiter: SaveDelimiterPage(); break;
    case isFormat: SaveFormatPage(); break;
    case isTable: SaveTableMappingGrid(); break;
    case isMode: {
        // Each button carries its mode number in the "Tag" property. The inner break only ends the
        // loop at the first usable checked button; if there is none, the stored mode stays.
        for (QRadioButton *choice : FImportModeRadioButtonList)
            if (choice->isVisibleTo(this) && choice->isEnabled() && choice->isChecked()) {
                TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
                FCMImport->writeInt(ImportProp::ImportMode, choice->property("Tag").toInt(), -1);
                break;
            }
        break;
    }
    case isPreview:
        // isVisibleTo asks whether the control would show if the frame itself were shown, so
        // values are still saved while the frame is hidden.
        if (ckContinueOnError->isVisibleTo(this)) {
            TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
            FCMImport->writeBool(ImportProp::ContinueOnError, ckContinueOnError->isChecked(), -1);
        }
        break;
    case isType:
    case isJsonXMLDelimiter:
    case isField:
    case isProgress: break;
    }
}

void TImportWizardFrame::SaveFilePage()
{
    if (cbEncoding->isVisibleTo(this)) {
        // The box can hold typed text while its index still points at an earlier entry. The
        // entry's data counts only if the text still equals that entry's text. If entry 2 is
        // chosen and its text is then overtyped, the comparison fails and EncodingFromText works
        // out the code page from what was typed.
        const std::optional<qint32> chosen =
            cbEncoding->currentIndex() >= 0 && cbEncoding->currentText() == cbEncoding->itemText(cbEncoding->currentIndex())
                ? chosenValue(cbEncoding)
                : std::nullopt;
        const quint32 codePage =
            chosen ? quint32(*chosen) : ImportWizardSaveRules::EncodingFromText(cbEncoding->currentText());
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
        FCMImport->writeUInt(ImportProp::Encoding, codePage, -1);
    }
    if (clTables->isVisibleTo(this))
        SaveTableSelection();
    if (plFileSelectionMultiple->isVisibleTo(this)) {
        for (const auto &object : FTableMappingNodes) {
            // A mapping without a handle has no libkor object to write to.
            if (!object->tableMappingHandle)
                continue;
            TCMImportTableMapping mapping;
            mapping.FCCHandle = object->tableMappingHandle;
            TCMAccessBracket bracket(mapping, TCMAccessBracket::ReadWrite);
            // Column 2 shows the target table name as edited in the tree; a mapping that has no
            // row falls back on the name kept in its object.
            const QString name = object->node ? object->node->text(2) : object->targetTableName;
            mapping.writeString(TableMappingProp::TargetTableName, name, -1);
            // The name and handle lists run in parallel, so a position in one is valid in the
            // other and both must be changed together. With the names "orders" and "items",
            // "items" is found at 1, takes handle 1 and is not new; "orders2" gives -1, so it gets
            // a null target and is marked as a new table.
            const qsizetype found = vtSourceFileTargetTableNames.indexOf(name);
            mapping.writeObject(TableMappingProp::TargetTable,
                                found >= 0 ? vtSourceFileTargetTableHandles.at(found) : nullptr, -1);
            mapping.writeBool(TableMappingProp::IsNewTable, found < 0, -1);
        }
        FLoadTableMappingFullTree = true;
    }
}

// Every list row carries the handle of its own table mapping, so the check marks are written
// straight to the mappings and not to the import. Only a full check counts as selected; a partial
// one is saved as false.
void TImportWizardFrame::SaveTableSelection()
{
    for (int i = 0; i < clTables->count(); ++i) {
        QListWidgetItem *item = clTables->item(i);
        TCMImportTableMapping mapping;
        mapping.FCCHandle = handleOf(item->data(ImportWizardHandleRole));
        TCMAccessBracket bracket(mapping, TCMAccessBracket::ReadWrite);
        mapping.writeBool(TableMappingProp::IsSelected, item->checkState() == Qt::Checked, -1);
    }
}

// Rebuilds the list from nothing: all files are removed, then added again in the order shown,
// under one bracket. While the file panel is hidden the old list is left alone; with an empty
// single path it ends up empty.
void TImportWizardFrame::SaveSourceFiles()
{
    if (!plFileSelection->isVisibleTo(this))
        return;
    TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
    FCMImport->removeAllSourceFiles();
    if (plFileSelectionMultiple->isVisibleTo(this)) {
        // Only top-level rows name a file. A workbook with two sheets followed by a text file adds
        // two entries, because the sheets are child rows. A top-level row belongs either to a
        // source object or to a mapping, hence the search in both lists.
        for (int i = 0; i < vtSourceFile->topLevelItemCount(); ++i) {
            QTreeWidgetItem *node = vtSourceFile->topLevelItem(i);
            for (const auto &object : FSourceNodes)
                if (object->node == node)
                    FCMImport->addSourceFile(object->sourceFilePath, -1);
            for (const auto &object : FTableMappingNodes)
                if (object->node == node)
                    FCMImport->addSourceFile(object->sourceFilePath, -1);
        }
    } else if (!edImportFromSingle->text().isEmpty()) {
        FCMImport->addSourceFile(edImportFromSingle->text(), -1);
    }
}

// The write depends on an entry being chosen, not on the box being visible. The method opens its
// own bracket, so SaveDelimiterPage calls it while holding none.
void TImportWizardFrame::SaveRecordDelimiter()
{
    if (const std::optional<qint32> value = chosenValue(cbRecordDelimiter)) {
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
        FCMImport->writeInt(ImportProp::RecordDelimiter, *value, -1);
    }
}

void TImportWizardFrame::SaveDelimiterPage()
{
    {
        // This bracket lives in its own block so that it has ended before SaveRecordDelimiter and
        // StoreBreakLines run; a new one is opened for the remaining values.
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
        if (rbDelimited->isVisibleTo(this) && rbDelimited->isChecked())
            FCMImport->writeInt(ImportProp::FieldSeparationType, SeparationDelimited, -1);
        if (rbFixedWidth->isVisibleTo(this) && rbFixedWidth->isChecked())
            FCMImport->writeInt(ImportProp::FieldSeparationType, SeparationFixedWidth, -1);
    }
    SaveRecordDelimiter();
    if (pbBreaks->isVisibleTo(this))
        StoreBreakLines(pbBreaks);
    TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
    // The chosen delimiter and its symbol are separate settings. The choice is skipped when there
    // is none, while the symbol is written even if its field is empty.
    if (const std::optional<qint32> value = chosenValue(cbFieldDelimiter))
        FCMImport->writeInt(ImportProp::FieldDelimiter, *value, -1);
    if (edFieldDelimiter->isVisibleTo(this))
        FCMImport->writeString(ImportProp::FieldDelimiterSymbol, edFieldDelimiter->text(), -1);
    if (edTextQualifier->isVisibleTo(this))
        FCMImport->writeString(ImportProp::TextQualifier, edTextQualifier->text(), -1);
}

// The row numbers are typed as text and pass through the ImportWizardSaveRules functions, which
// turn them into unsigned values. The field name row also depends on its check box.
void TImportWizardFrame::SaveFormatPage()
{
    using namespace ImportWizardSaveRules;
    TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
    if (edFieldNameRow->isVisibleTo(this))
        FCMImport->writeUInt(ImportProp::FieldNameRow,
                             FieldNameRowFromText(edFieldNameRow->text(), ckFieldNameRow->isChecked()), -1);
    if (edFirstDataRow->isVisibleTo(this))
        FCMImport->writeUInt(ImportProp::FirstDataRow, FirstDataRowFromText(edFirstDataRow->text()), -1);
    if (edLastDataRow->isVisibleTo(this))
        FCMImport->writeUInt(ImportProp::LastDataRow, LastDataRowFromText(edLastDataRow->text()), -1);
    // The first pair spells out the element type, which the bare braces after it rely on. A
    // further combo box needs only another pair, provided its entries carry the setting's number
    // as data.
    for (auto [combo, property] : {std::pair<QComboBox *, qint32>{cbDateOrder, ImportProp::DateOrder},
                                   {cbDateTimeOrder, ImportProp::DateTimeOrder},
                                   {cbBinaryDataEncoding, ImportProp::BinaryDataEncoding}})
        if (combo->isVisibleTo(this))
            if (const std::optional<qint32> value = chosenValue(combo))
                FCMImport->writeInt(property, *value, -1);
    for (auto [edit, property] : {std::pair<QLineEdit *, qint32>{edDateDelimiter, ImportProp::DateDelimiter},
                                  {edYearDelimiter, ImportProp::YearDelimiter},
                                  {edTimeDelimiter, ImportProp::TimeDelimiter},
                                  {edDecimalSymbol, ImportProp::DecimalSymbol}})
        if (edit->isVisibleTo(this))
            FCMImport->writeString(property, edit->text(), -1);
}

// Column 0 carries the mapping's handle, column 2 the target table name and column 3 the new-table
// answer. Rows without a handle are skipped, and a missing cell counts as an empty name or as not
// new.
void TImportWizardFrame::SaveTableMappingGrid()
{
    if (!ngTableMapping->isVisibleTo(this))
        return;
    for (int row = 0; row < ngTableMapping->rowCount(); ++row) {
        QTableWidgetItem *file = ngTableMapping->item(row, 0);
        void *handle = file ? handleOf(file->data(ImportWizardHandleRole)) : nullptr;
        if (!handle)
            continue;
        TCMImportTableMapping mapping;
        mapping.FCCHandle = handle;
        TCMAccessBracket bracket(mapping, TCMAccessBracket::ReadWrite);
        const QString name = ngTableMapping->item(row, 2) ? ngTableMapping->item(row, 2)->text() : QString();
        mapping.writeString(TableMappingProp::TargetTableName, name, -1);
        const qsizetype found = vtSourceFileTargetTableNames.indexOf(name);
        mapping.writeObject(TableMappingProp::TargetTable,
                            found >= 0 ? vtSourceFileTargetTableHandles.at(found) : nullptr, -1);
        // Here the flag comes from the grid and not from the name lookup, as it does on the file
        // page. The cell must hold exactly the localized word, so whatever fills column 3 has to
        // use the same text.
        const bool isNew = ngTableMapping->item(row, 3) && ngTableMapping->item(row, 3)->text() == Localization::rsYes;
        mapping.writeBool(TableMappingProp::IsNewTable, isNew, -1);
    }
}

// ---- Field mappings ----------------------------------------------------------------------------------

void TImportWizardFrame::WriteFieldMappingRows(QTableWidget *grid)
{
    for (int row = 0; row < grid->rowCount(); ++row) {
        QTableWidgetItem *selected = grid->item(row, 0);
        void *handle = selected ? handleOf(selected->data(ImportWizardHandleRole)) : nullptr;
        if (!handle)
            continue;
        const auto text = [grid, row](int column) {
            return grid->item(row, column) ? grid->item(row, column)->text() : QString();
        };
        TCMImportFieldMapping field;
        field.FCCHandle = handle;
        TCMAccessBracket bracket(field, TCMAccessBracket::ReadWrite);
        field.writeBool(FieldMappingProp::IsSelected, selected->checkState() == Qt::Checked, -1);
        field.writeString(FieldMappingProp::SourceFieldName, text(1), -1);
        field.writeString(FieldMappingProp::TargetFieldName, text(2), -1);
        field.writeString(FieldMappingProp::FieldType, text(3), -1);
        // Text that is not a whole number becomes 0: "12" is saved as 12, while an empty cell or
        // "12a" is saved as 0. The same holds for the scale.
        field.writeInt(FieldMappingProp::FieldLength, text(4).toInt(), -1);
        field.writeInt(FieldMappingProp::FieldScale, text(5).toInt(), -1);
        field.writeBool(FieldMappingProp::IsKey, grid->item(row, 6) && grid->item(row, 6)->checkState() == Qt::Checked,
                        -1);
        field.writeBool(FieldMappingProp::FieldAutoIncrement, selected->data(SaveAutoIncRole).toBool(), -1);
        // No target field list is offered yet, so no existing field is named.
        field.writeObject(FieldMappingProp::TargetField, nullptr, -1);
    }
}

void TImportWizardFrame::SaveFieldMappings()
{
    if (ngFieldMapping->isVisibleTo(this))
        WriteFieldMappingRows(ngFieldMapping);
}

// Stores the rows first and then tells the core that the current node's table mapping has changed,
// so the notice refers to values already written.
void TImportWizardFrame::SaveSettingFieldMappings()
{
    if (!ngFieldMapping2->isVisibleTo(this))
        return;
    WriteFieldMappingRows(ngFieldMapping2);
    if (FSettingTreeCurrentNode)
        if (const auto *object = reinterpret_cast<TVTDataMappingItemNodeObject *>(
                FSettingTreeCurrentNode->data(0, ImportWizardHandleRole).value<qint64>()))
            CoreFacade->importFormNotifyTableMappingPropertyChanged(FCSFormHandle, object->TableMappingHandle,
                                                                    TCMImportProperty(ImportProp::FieldMappings));
}

// Writes to whichever node FSettingTreeCurrentNode names, so it must run while that is still the
// node whose values the controls show. What gets saved depends on the node's type.
void TImportWizardFrame::SaveDataMappingSetting()
{
    if (!FSettingTreeCurrentNode)
        return;
    // Unlike the grid rows, a tree node keeps the address of its node object under this role, not
    // a libkor handle.
    const auto *object = reinterpret_cast<TVTDataMappingItemNodeObject *>(
        FSettingTreeCurrentNode->data(0, ImportWizardHandleRole).value<qint64>());
    if (!object)
        return;
    if (object->NodeType == dntSource) {
        // The format settings of the source node.
        TCMImportSourceDataFormatting formatting;
        formatting.FCCHandle = object->formatHandle;
        {
            // Encoding, record delimiter and separation belong to this source's formatting. The
            // field delimiter and text qualifier further down go to the import itself, so they are
            // not kept per source. The block ends the first bracket before the second opens.
            TCMAccessBracket bracket(formatting, TCMAccessBracket::ReadWrite);
            if (const std::optional<qint32> encoding = chosenValue(cbFormatEncoding))
                formatting.writeUInt(SourceFormattingProp::Encoding, quint32(*encoding), -1);
            if (const std::optional<qint32> record = chosenValue(cbFormatRecordDelimiter))
                formatting.writeInt(SourceFormattingProp::RecordDelimiter, *record, -1);
            formatting.writeInt(SourceFormattingProp::FieldSeparation,
                                rbFormatFixedWidth->isChecked() ? SeparationFixedWidth : SeparationDelimited, -1);
        }
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
        if (const std::optional<qint32> field = chosenValue(cbFormatFieldDelimiter))
            FCMImport->writeInt(ImportProp::FieldDelimiter, *field, -1);
        FCMImport->writeString(ImportProp::FieldDelimiterSymbol, edFormatFieldDelimiter->text(), -1);
        FCMImport->writeString(ImportProp::TextQualifier, edFormatTextQualifier->text(), -1);
    } else if (object->NodeType == dntTarget && ngFieldMapping2->isVisibleTo(this)) {
        // The current row is remembered and set again after the write. The column may be -1 when
        // there is no current cell, so row 3 with column -1 becomes cell 3, 0.
        const int row = ngFieldMapping2->currentRow();
        WriteFieldMappingRows(ngFieldMapping2);
        if (row >= 0)
            ngFieldMapping2->setCurrentCell(row, qMax(0, ngFieldMapping2->currentColumn()));
    }
}
