// The context menus of the data-mapping page: the field grid's commands
// (match, unmatch, re-detect types, duplicate, select) and the tree's
// (merge a target into another group of its file, separate it, move it
// within its group; copy and paste a source's settings, move a group).
#include "ImportWizardFrame.h"

#include "CCZelmora.h"
#include "ImportCustomField.h"
#include "ImportWizardOptions.h"
#include "ImportWizardTexts.h"

#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>

using namespace libkorInterface;
using namespace korimport;
using namespace Localization;

namespace {


// The tree keeps each node's object as an integer in column 0. A null item gives null, and so does
// an item with nothing stored under the role, since an empty QVariant converts to 0.
TVTDataMappingItemNodeObject *mappingObjectOf(const QTreeWidgetItem *item)
{
    return item ? reinterpret_cast<TVTDataMappingItemNodeObject *>(item->data(0, ImportWizardHandleRole).value<qint64>())
                : nullptr;
}

// A row of -1, which currentRow() returns when no cell is current, gives null, as does a row with
// no item in column 0. The menus use that null to disable the commands that need a field.
void *rowHandle(const QTableWidget *grid, int row)
{
    const QTableWidgetItem *item = row >= 0 ? grid->item(row, 0) : nullptr;
    return item ? reinterpret_cast<void *>(item->data(ImportWizardHandleRole).value<qint64>()) : nullptr;
}

// A mapping into a new table takes the source's fields as they are; one
// into an existing table is matched to its fields.
bool IntoNewTable(void *mapping)
{
    // The handle is set before the bracket is opened on the wrapper. The bracket is declared last,
    // so it is destroyed first, after the value has been read.
    TCMImportTableMapping wrapper;
    wrapper.FCCHandle = mapping;
    TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
    return wrapper.readBool(TableMappingProp::IsNewTable, -1);
}

} // namespace

// Source and group nodes give null like an empty selection does, so callers need a single null
// test before they work on a mapping.
void *TImportWizardFrame::SelectedTargetMapping() const
{
    const TVTDataMappingItemNodeObject *object = mappingObjectOf(vtObjects->currentItem());
    return object && object->NodeType == dntTarget ? object->TableMappingHandle : nullptr;
}

void TImportWizardFrame::RunFieldMappingCommand(std::function<void *(void *service, void *mapping)> action)
{
    RunFieldMappingCommandOn(SelectedTargetMapping(), ngFieldMapping2, std::move(action));
}

// Hands the work and its follow-up to PerformActionAsync as two callables. The first captures
// copies of the handles and not the frame; the widgets are touched in the second alone.
void TImportWizardFrame::RunFieldMappingCommandOn(void *mapping, QTableWidget *grid,
                                                  std::function<void *(void *service, void *mapping)> action)
{
    if (!mapping)
        return;
    void *service = FCSFormHandle;
    // Shared by both callables, so the action's result outlives the first one and can be read in
    // the second. An action that makes no new row returns null, which also ends the row search at
    // once.
    auto made = std::make_shared<void *>(nullptr);
    PerformActionAsync([service, mapping, action, made] { *made = action(service, mapping); },
                       [this, grid, made] {
                           // The grid decides which page is loaded again. The reload has to come
                           // before the row search, because a duplicate's handle is found only
                           // among the refilled rows.
                           if (grid == ngFieldMapping2) {
                               LoadControlDataFromLibKor_SettingFieldMappings();
                               LoadSettingPreviewData();
                           } else {
                               LoadControlDataFromLibKor_FieldMappings(false);
                           }
                           // A duplicate is the row to go on with.
                           for (int row = 0; *made && row < grid->rowCount(); ++row)
                               if (rowHandle(grid, row) == *made)
                                   grid->setCurrentCell(row, 1);
                       });
}

// Works on the mapping held as data by the source combo box, not on the tree's selection, which
// the other grid's menu uses.
void TImportWizardFrame::ShowFieldPageMenu(const QPoint &at)
{
    void *mapping =
        cbSourceTable->currentIndex() >= 0 ? reinterpret_cast<void *>(cbSourceTable->currentData().toLongLong()) : nullptr;
    if (!mapping)
        return;
    const bool newTable = IntoNewTable(mapping);
    QMenu menu(this);
    // MongoDB takes this branch even when the target exists, so it is offered selection and type
    // detection but no matching.
    if (newTable || FCCConnType == ccMONGODB) {
        for (const bool selected : {true, false})
            menu.addAction(selected ? rsIWSelectAll : rsIWUnselectAll, [this, selected] {
                // Stored with the page when it is left.
                for (int row = 0; row < ngFieldMapping->rowCount(); ++row)
                    if (QTableWidgetItem *item = ngFieldMapping->item(row, 0))
                        item->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
            });
        menu.addSeparator();
        QAction *detect = menu.addAction(rsIWDetectDataTypes);
        detect->setCheckable(true);
        // Without a stored choice the detection counts as on. The box is set before the signal is
        // connected, otherwise opening the menu could already start a detection.
        detect->setChecked(ImportWizardOptions::ReadDetectDataTypes().value_or(true));
        connect(detect, &QAction::toggled, this, [this](bool checked) {
            void *service = FCSFormHandle;
            // Both unchecking and checking run the reassignment, with the new state passed along,
            // and the grid is loaded again afterwards.
            PerformActionAsync(
                [service, checked] { CoreFacade->importFormReassignFieldTypes(service, checked, nullptr, nullptr); },
                [this] { LoadControlDataFromLibKor_FieldMappings(true); });
            // The choice holds for the next imports too.
            ImportWizardOptions::WriteDetectDataTypes(checked);
        });
    } else {
        // Builds the handler for one facade method, so the three match commands differ only in the
        // member pointer. The pointer is captured by value because the handler outlives this call.
        // The null result leaves the current row alone.
        const auto command = [this, mapping](void (TCCZelmora::*call)(void *, void *)) {
            return [this, mapping, call] {
                RunFieldMappingCommandOn(mapping, ngFieldMapping, [call](void *service, void *tableMapping) -> void * {
                    (CoreFacade->*call)(service, tableMapping);
                    return nullptr;
                });
            };
        };
        menu.addAction(rsIWSmartMatchAll, command(&TCCZelmora::importFormSmartMatchFieldMappings));
        menu.addAction(rsIWDirectMatchAll, command(&TCCZelmora::importFormDirectMatchFieldMappings));
        menu.addAction(rsIWUnmatchAll, command(&TCCZelmora::importFormUnmatchFieldMappings));
        // The field is fixed when the menu is built. Its handle is captured rather than its row
        // number, so the command does not depend on row positions.
        void *field = rowHandle(ngFieldMapping, ngFieldMapping->currentRow());
        QAction *duplicate = menu.addAction(rsIWDuplicateFieldMapping, [this, mapping, field] {
            RunFieldMappingCommandOn(mapping, ngFieldMapping, [field](void *service, void *tableMapping) {
                // The returned handle ends up in RunFieldMappingCommandOn, which makes the new row
                // current.
                return CoreFacade->importFormDuplicateFieldMapping(service, tableMapping, field);
            });
        });
        duplicate->setEnabled(field != nullptr);
    }
    // The menu lives on the stack, which works because exec() returns only after it is closed. The
    // position is taken as relative to the grid's viewport, not to the grid.
    menu.exec(ngFieldMapping->viewport()->mapToGlobal(at));
}

void TImportWizardFrame::SetAllFieldsSelected(bool selected)
{
    {
        // Every setCheckState would otherwise make the grid emit its change signals row by row.
        // The blocker ends with this block, so the save below runs with signals on again.
        const QSignalBlocker blocker(ngFieldMapping2);
        for (int row = 0; row < ngFieldMapping2->rowCount(); ++row)
            if (QTableWidgetItem *item = ngFieldMapping2->item(row, 0))
                item->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
    }
    // One save and one preview update serve all the rows together.
    SaveSettingFieldMappings();
    UpdateResultPreview();
}

void TImportWizardFrame::ShowFieldGridMenu(const QPoint &at)
{
    void *mapping = SelectedTargetMapping();
    if (!mapping)
        return;
    const bool newTable = IntoNewTable(mapping);
    QMenu menu(this);
    // For entries that are always enabled. Those that depend on a current field call
    // menu.addAction themselves, as they need the returned action to disable it.
    const auto add = [&menu](const QString &text, std::function<void()> work) {
        menu.addAction(text, std::move(work));
    };
    // A new table (or a collection) takes the source's fields as they are;
    // an existing one is matched to its fields.
    if (!newTable && FCCConnType != ccMONGODB) {
        add(rsIWMatchAllByName, [this] {
            RunFieldMappingCommand([](void *service, void *tableMapping) -> void * {
                CoreFacade->importFormSmartMatchFieldMappings(service, tableMapping);
                return nullptr;
            });
        });
        add(rsIWMatchAllByPosition, [this] {
            RunFieldMappingCommand([](void *service, void *tableMapping) -> void * {
                CoreFacade->importFormDirectMatchFieldMappings(service, tableMapping);
                return nullptr;
            });
        });
        add(rsIWClearAllMatches, [this] {
            RunFieldMappingCommand([](void *service, void *tableMapping) -> void * {
                CoreFacade->importFormUnmatchFieldMappings(service, tableMapping);
                return nullptr;
            });
        });
        menu.addSeparator();
    }
    add(rsIWSelectAll, [this] { SetAllFieldsSelected(true); });
    add(rsIWUnselectAll, [this] { SetAllFieldsSelected(false); });
    menu.addSeparator();
    void *field = rowHandle(ngFieldMapping2, ngFieldMapping2->currentRow());
    // Here the new-table test decides alone: an existing MongoDB collection gets no match commands
    // above, yet still gets the duplicate command below.
    if (newTable) {
        add(rsIWReDetectAllFieldTypes, [this] {
            // The command ends by loading the grid again from libkor, so what the page holds is
            // stored before it starts.
            SaveDataMappingSetting();
            RunFieldMappingCommand([](void *service, void *tableMapping) -> void * {
                // Detection is always on here, whatever the stored option says. The null field
                // stands for all fields of the mapping; the next command passes one field instead.
                CoreFacade->importFormReassignFieldTypes(service, true, tableMapping, nullptr);
                return nullptr;
            });
        });
        QAction *one = menu.addAction(rsIWReDetectFieldType, [this, field] {
            SaveSettingFieldMappings();
            RunFieldMappingCommand([field](void *service, void *tableMapping) -> void * {
                CoreFacade->importFormReassignFieldTypes(service, true, tableMapping, field);
                return nullptr;
            });
        });
        one->setEnabled(field != nullptr);
    } else {
        QAction *duplicate = menu.addAction(rsIWDuplicateFieldMapping, [this, field] {
            RunFieldMappingCommand([field](void *service, void *tableMapping) {
                return CoreFacade->importFormDuplicateFieldMapping(service, tableMapping, field);
            });
        });
        duplicate->setEnabled(field != nullptr);
    }
    // Text sources, workbooks and tagged files read each field's format.
    const TVTDataMappingItemNodeObject *node = mappingObjectOf(vtObjects->currentItem());
    // A range test over the enumerators, both ends included: a source type inserted between text
    // and JSON would get these entries as well.
    if (node && node->sourceType >= ImportTypeText && node->sourceType <= ImportTypeJSON && field) {
        menu.addSeparator();
        menu.addAction(rsIWCustomFieldFormat, [this] { OpenCustomFieldFormat(); });
        // Column 7 shows the field's format. The test compares displayed text, so the cell has to
        // be filled with the same localized string for the remove command to appear.
        const QTableWidgetItem *format = ngFieldMapping2->item(ngFieldMapping2->currentRow(), 7);
        if (format && format->text() == rsIWCustom)
            menu.addAction(rsIWRemoveCustomFieldFormat, [this] { RemoveCustomFieldFormat(); });
    }
    menu.exec(ngFieldMapping2->viewport()->mapToGlobal(at));
}

void TImportWizardFrame::OpenCustomFieldFormat()
{
    // The current row is looked up afresh here instead of being passed in from the menu.
    void *field = rowHandle(ngFieldMapping2, ngFieldMapping2->currentRow());
    if (!field || !SelectedTargetMapping())
        return;
    // Rows typed so far are the field's before its format is.
    SaveSettingFieldMappings();
    auto *dialog = TBaseForm::Create<TImportCustomField>(this);
    dialog->setFont(font());
    dialog->FImportFormHandle = FCSFormHandle;
    {
        // The bracket covers just this read, so access to the form is not held while the dialog is
        // open.
        TCMAccessBracket bracket(*FCMForm, TCMAccessBracket::Read);
        dialog->FCustomFieldFormatPropertyScrollBox = FCMForm->GetObjectProp(FormProp::CustomFieldFormatPropertyScrollBox);
    }
    dialog->FCMImportFieldMappingHandle = field;
    dialog->FCMImportTableMappingHandle = SelectedTargetMapping();
    // The dialog gets all its handles before it prepares its content from them.
    dialog->prepareShow();
    ShowWizardDialog(dialog);
    // Copied before Free(), because the dialog must not be read after that.
    const bool saved = dialog->FSaved;
    dialog->Free();
    if (saved)
        UpdateResultPreview();
}

void TImportWizardFrame::RemoveCustomFieldFormat()
{
    void *field = rowHandle(ngFieldMapping2, ngFieldMapping2->currentRow());
    if (!field)
        return;
    void *formatting = nullptr;
    {
        TCMImportFieldMapping wrapper;
        wrapper.FCCHandle = field;
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::ReadWrite);
        // The old format is read before the reference is cleared, or its handle would be lost. The
        // deletion follows once the bracket is closed, so the field never points to a deleted
        // format.
        formatting = wrapper.readObject(FieldMappingProp::CustomFormatting, -1);
        wrapper.writeObject(FieldMappingProp::CustomFormatting, nullptr, -1);
    }
    // Nothing else holds the format: it goes with the field's hold on it.
    if (formatting)
        CoreFacade->importFormDeleteDataFormatting(FCSFormHandle, formatting);
    UpdateResultPreview();
}

void TImportWizardFrame::ShowSettingTreeMenu(const QPoint &at)
{
    // A click on empty space finds no item and ends below without a menu.
    QTreeWidgetItem *node = vtObjects->itemAt(at);
    const TVTDataMappingItemNodeObject *object = mappingObjectOf(node);
    if (!object || object->NodeType == dntUnknown)
        return;
    // The clicked node becomes the current one, so the page and the commands refer to the same
    // node.
    vtObjects->setCurrentItem(node);
    QMenu menu(this);
    // Whether the tree allows dragging also decides whether the menu offers any rearranging.
    const bool movable = vtObjects->dragEnabled();
    if (object->NodeType == dntTarget) {
        // Below a workbook or database the targets stay with their sheets.
        if (!movable)
            return;
        // A target is expected to sit below a group node; the code below uses the parent without
        // testing it.
        QTreeWidgetItem *group = node->parent();
        void *mapping = object->TableMappingHandle;
        QMenu *mergeTo = menu.addMenu(rsIWMergeTo + QStringLiteral("..."));
        for (int g = 0; g < vtObjects->topLevelItemCount(); ++g) {
            QTreeWidgetItem *other = vtObjects->topLevelItem(g);
            // Merging is offered only into other groups of the same file that have at least one
            // target, since the first target is what names the group to libkor.
            if (other == group || !mappingObjectOf(other) || mappingObjectOf(other)->FilePath != mappingObjectOf(group)->FilePath ||
                other->childCount() == 0)
                continue;
            QStringList names;
            for (int t = 0; t < other->childCount(); ++t)
                names.append(other->child(t)->text(0));
            void *into = mappingObjectOf(other->child(0))->TableMappingHandle;
            // The groups offered share one file, so the target names tell them apart: targets t1
            // and t2 read as the group's text followed by ": t1, t2".
            mergeTo->addAction(group->text(0) + QStringLiteral(": ") + names.join(QStringLiteral(", ")),
                               [this, mapping, into] {
                                   FSettingTreeCurrentNode = nullptr;
                                   void *service = FCSFormHandle;
                                   PerformActionAsync(
                                       [service, mapping, into] {
                                           CoreFacade->importFormMergeTableMapping(service, mapping, into);
                                       },
                                       [this, mapping] {
                                           RefreshDataMappingTree(mapping);
                                           UpdateResultPreview();
                                       });
                               });
        }
        // With no group to merge into, the submenu stays visible but disabled.
        mergeTo->setEnabled(!mergeTo->isEmpty());
        QAction *separate = menu.addAction(rsIWSeparateIntoNewMapping, [this, mapping] {
            void *service = FCSFormHandle;
            PerformActionAsync([service, mapping] { CoreFacade->importFormExtractTableMapping(service, mapping); },
                               [this, mapping] {
                                   RefreshDataMappingTree(mapping);
                                   UpdateResultPreview();
                               });
        });
        // A target that is alone in its group is already separate.
        separate->setEnabled(group->childCount() > 1);
        const int index = group->indexOfChild(node);
        for (const bool down : {false, true}) {
            // child() returns null for an index out of range, which marks the ends. For the first
            // of three targets, up asks for index -1 and is disabled, while down asks for index 1
            // and finds a sibling. The handler can therefore use the sibling untested.
            QTreeWidgetItem *sibling = group->child(down ? index + 1 : index - 1);
            QAction *move = menu.addAction(down ? rsIWMoveDown : rsIWMoveUp, [this, mapping, sibling, down] {
                CoreFacade->importFormMoveTableMapping(FCSFormHandle, mapping, mappingObjectOf(sibling)->TableMappingHandle,
                                                       down);
                RefreshDataMappingTree(mapping);
            });
            move->setEnabled(sibling != nullptr);
        }
    } else {
        void *mapping = object->TableMappingHandle;
        // Only the handle is remembered; the settings themselves are not touched until they are
        // pasted.
        menu.addAction(rsIWCopySettings, [this, mapping] { FCMCopiedFormat = mapping; });
        QAction *paste = menu.addAction(rsIWPasteSettings, [this, mapping, node] {
            // Edits still in the controls are stored first, so that they cannot overwrite the
            // pasted settings later.
            SaveDataMappingSetting();
            CoreFacade->importFormPasteDataFormatting(FCSFormHandle, FCMCopiedFormat, mapping);
            FSettingTreeCurrentNode = nullptr;
            // The node is loaded again by the same path as a change of node, which brings the
            // pasted settings into the controls.
            DataMappingNodeChanged(node);
        });
        paste->setEnabled(FCMCopiedFormat != nullptr);
        // Only top-level nodes move as groups; a nested source node keeps just copy and paste.
        if (movable && !node->parent()) {
            menu.addSeparator();
            const int index = vtObjects->indexOfTopLevelItem(node);
            for (const bool down : {false, true}) {
                QTreeWidgetItem *neighbour = vtObjects->topLevelItem(down ? index + 1 : index - 1);
                QAction *move = menu.addAction(down ? rsIWMoveDown : rsIWMoveUp, [this, node, neighbour, down] {
                    // A group is named by its first target, and its destination by the neighbour's
                    // outer target. Moving A (a1, a2) down past B (b1, b2, b3) passes a1 and b3;
                    // moving it up past B passes a1 and b1.
                    void *first = mappingObjectOf(node->child(0))->TableMappingHandle;
                    void *target =
                        mappingObjectOf(neighbour->child(down ? neighbour->childCount() - 1 : 0))->TableMappingHandle;
                    // Taken before the move, so that the refresh needs only a handle and not the
                    // tree node.
                    void *keep = mappingObjectOf(node)->handle;
                    CoreFacade->importFormMoveTableMappingGroup(FCSFormHandle, first, target, down);
                    RefreshDataMappingTree(keep);
                });
                // Both groups need a target, because the handler reads a child of each without a
                // test.
                move->setEnabled(neighbour && neighbour->childCount() > 0 && node->childCount() > 0);
            }
        }
    }
    menu.exec(vtObjects->viewport()->mapToGlobal(at));
}
