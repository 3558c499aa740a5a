// Edits of the field-mapping grids: the type column offers the target's
// field types, a new type brings the type's default length and scale unless
// the user set them by hand, and an edit on the data-mapping page is stored
// in libkor and previewed again.
#include "ImportWizardFrame.h"

#include "CCZelmora.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

using namespace libkorInterface;
using namespace korimport;

namespace {

constexpr int SourceColumn = 1, TypeColumn = 3, LengthColumn = 4, ScaleColumn = 5;

// The type cell is edited in a combo box of the target's types; a type the
// list does not hold may still be typed.
class TFieldTypeDelegate : public QStyledItemDelegate {
public:
    TFieldTypeDelegate(const QStringList *types, QObject *parent) : QStyledItemDelegate(parent), FTypes(types) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems(*FTypes);
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        const QString type = index.data(Qt::EditRole).toString();
        const int at = box->findText(type, Qt::MatchFixedString);
        if (at >= 0)
            box->setCurrentIndex(at);
        else
            box->setEditText(type);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const QString type = static_cast<QComboBox *>(editor)->currentText().trimmed();
        if (!type.isEmpty() && type != index.data(Qt::EditRole).toString())
            model->setData(index, type, Qt::EditRole);
    }

private:
    const QStringList *FTypes;
};

} // namespace

void TImportWizardFrame::SetupFieldGridEdits(QTableWidget *grid)
{
    grid->setItemDelegateForColumn(TypeColumn, new TFieldTypeDelegate(&FFieldTypeNames, grid));
    connect(grid, &QTableWidget::itemChanged, this,
            [this, grid](QTableWidgetItem *item) { FieldGridItemChanged(grid, item); });
}

void *TImportWizardFrame::FieldGridTableMapping(QTableWidget *grid) const
{
    if (grid == ngFieldMapping2) {
        if (!FSettingTreeCurrentNode)
            return nullptr;
        const auto *object = reinterpret_cast<TVTDataMappingItemNodeObject *>(
            FSettingTreeCurrentNode->data(0, ImportWizardHandleRole).value<qint64>());
        return object && object->NodeType == dntTarget ? object->TableMappingHandle : nullptr;
    }
    return cbSourceTable->currentIndex() >= 0 ? reinterpret_cast<void *>(cbSourceTable->currentData().toLongLong())
                                               : nullptr;
}

void TImportWizardFrame::FieldGridItemChanged(QTableWidget *grid, QTableWidgetItem *item)
{
    void *mapping = FieldGridTableMapping(grid);
    if (!mapping)
        return;
    const int row = item->row();
    const QString source = grid->item(row, SourceColumn) ? grid->item(row, SourceColumn)->text() : QString();
    // A profile being applied sets types and lengths of its own.
    if (!FCMProfileHandle) {
        if (item->column() == LengthColumn || item->column() == ScaleColumn) {
            FMannualChangedFieldsDict[mapping].insert(source);
        } else if (item->column() == TypeColumn && !FMannualChangedFieldsDict.value(mapping).contains(source)) {
            qint32 length = 0, scale = 0;
            if (CoreFacade && CoreFacade->importFormObtainFieldTypeDefaultLengthAndScale(
                                  FCSFormHandle, FCCConnType, item->text(), length, scale)) {
                const QSignalBlocker blocker(grid);
                for (const auto &[column, value] : {std::pair{LengthColumn, length}, std::pair{ScaleColumn, scale}})
                    if (QTableWidgetItem *cell = grid->item(row, column))
                        cell->setText(QString::number(value));
            }
        }
    }
    if (grid != ngFieldMapping2)
        return;
    FFieldMappingChangedSinceStore = true;
    if (FFieldMappingEditPending)
        return;
    // A burst of edits (a type with its length and scale) is stored once.
    FFieldMappingEditPending = true;
    QTimer::singleShot(0, this, [this] {
        if (!FFieldMappingEditPending)
            return;
        FFieldMappingChangedSinceStore = false;
        SaveSettingFieldMappings();
        UpdateResultPreview();
    });
}

void TImportWizardFrame::UpdateResultPreview()
{
    if (!FSettingTreeCurrentNode)
        return;
    const auto *object =
        reinterpret_cast<TVTDataMappingItemNodeObject *>(FSettingTreeCurrentNode->data(0, ImportWizardHandleRole).value<qint64>());
    if (!object || object->NodeType != dntTarget)
        return;
    // The field mappings and the result preview of the mapping are made by
    // libkor in the background; the page shows them when they arrive.
    void *service = FCSFormHandle;
    void *mapping = object->TableMappingHandle;
    PerformActionAsync(
        [service, mapping] {
            // Field mappings follow the source's columns: a format change
            // (fixed width, breaks) gives new ones, while unchanged columns
            // keep the user's edits.
            CoreFacade->importFormPrepareFieldMappings(service);
            CoreFacade->importFormPrepareFieldMappingsResultPreview(service, mapping);
        },
        [this] {
            // Rows typed while the preview was made are stored before the
            // grid is filled again from libkor, and previewed once more.
            const bool again = FFieldMappingChangedSinceStore;
            if (again) {
                FFieldMappingChangedSinceStore = false;
                SaveSettingFieldMappings();
            }
            FFieldMappingEditPending = false;
            LoadControlDataFromLibKor_SettingFieldMappings();
            LoadSettingPreviewData();
            if (again)
                UpdateResultPreview();
        });
}
