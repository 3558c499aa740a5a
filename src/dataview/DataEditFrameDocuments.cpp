// Embedded documents and arrays of MongoDB results: a document column
// opens into one column per member and closes again, an array (or
// document) cell opens as a stacked level above the displayed one, and the
// breadcrumbs lead back. libkor restructures the data; the frame keeps the
// grid around it: column order and widths per level, frozen columns, the
// current cell, and which document columns each level has expanded.
#include "DataEditFrame.h"

#include "CCZelmora.h"

#include <algorithm>

using namespace libkorInterface;

namespace {

// Every restructuring of the grid runs inside one of these: in-place
// editing ends, painting of the main client pauses and the grid position
// is saved; at the end (also when libkor raised) the position comes back,
// painting resumes once and the grid has the focus.
class TGridLayoutBracket {
public:
    TGridLayoutBracket(TDataEditFrame *frame, bool unfreeze) : F(frame)
    {
        F->NGrid->SetEditorMode(false);
        if (unfreeze)
            F->NGrid->UnFreezeCol();
        F->PanelMainClient->setUpdatesEnabled(false);
        F->SaveGridPosition();
    }
    ~TGridLayoutBracket()
    {
        try {
            if (RestoreState)
                F->RestoreGridPosition(RestoreIndex);
        } catch (const std::exception &) {
            // The layout is best effort once the data changed under it.
        }
        F->PanelMainClient->setUpdatesEnabled(true);
        F->PanelMainClient->update();
        F->FocusGrid();
        if (F->PanelEditor && F->PanelEditor->isVisible())
            F->SetEditor(true);
        F->NGrid->TriggerUpdateStatusBar();
    }
    bool RestoreState = true;
    bool RestoreIndex = true;

private:
    TDataEditFrame *F;
};

QStringList fieldNames(TCCDataset *dataset)
{
    QStringList names;
    for (int i = 0; i < dataset->FieldCount(); ++i)
        names << dataset->Fields(i)->FieldName;
    return names;
}

int gridColumnOf(TZelmoraGrid *grid, const QString &fieldName)
{
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->Column(i)->FieldName == fieldName)
            return i;
    return -1;
}

} // namespace

void TDataEditFrame::MarkDocumentColumns()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active() || dataset->ConnType() != ccMONGODB)
        return;
    // The first rows tell; a page of documents is read in one sweep.
    const int rows = std::min(dataset->RecordCount(), 500);
    for (int c = 0; c < NGrid->ColumnCount(); ++c) {
        TColumn *column = NGrid->Column(c);
        if (!column->Field)
            continue;
        const int index = column->Field->FieldNo - 1;
        for (int r = 0; r < rows; ++r) {
            const TCMDatasetValueType type = CoreFacade->obtainValueTypeAtIndex(dataset->CCHandle(), index, r);
            if (type == DatasetValueTypeDocument || type == DatasetValueTypeArray) {
                NGrid->SetColumnButtonStyle(column, cbsEllipsis);
                break;
            }
        }
    }
}

TFieldExpansionInfos *TDataEditFrame::displayedLevelExpansions()
{
    const int level = stackIndexOf(FCCDatasetForDisplay);
    return level >= 0 && std::size_t(level) < FFieldExpansionInfosInLevel.size()
               ? &FFieldExpansionInfosInLevel[std::size_t(level)]
               : nullptr;
}

bool TDataEditFrame::canRestructure(TField *&field) const
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!field)
        field = gridSelectedField();
    return dataset && dataset->Active() && NGrid && field;
}

void TDataEditFrame::ExpandDocumentField(TField *documentField)
{
    if (!canRestructure(documentField))
        return;
    TCCDataset *dataset = FCCDatasetForDisplay;
    const int number = documentField->FieldNo;
    const QString name = documentField->FieldName;
    const QStringList before = fieldNames(dataset);
    const int fixedCols = NGrid->FixedCols();
    QStringList added;
    {
        TGridLayoutBracket bracket(this, true);
        bracket.RestoreState = false;
        // A single-column level of an array keeps the positions libkor gives.
        const bool restoreIndex = dataset->ObtainStackedDatasetIsRoot() || dataset->FieldCount() != 1;
        auto finish = [&] {
            try {
                RestoreGridPosition(restoreIndex);
            } catch (const std::exception &) {
            }
            NGrid->SetFixedCols(fixedCols);
            TCCDataset *shown = FCCDatasetForDisplay;
            if (!shown)
                return;
            for (const QString &fieldName : fieldNames(shown))
                if (!before.contains(fieldName))
                    added << fieldName;
            // The new member columns stand right behind their document.
            const int at = gridColumnOf(NGrid, name);
            if (restoreIndex && at >= 0)
                for (int i = 0; i < added.size(); ++i) {
                    const int from = gridColumnOf(NGrid, added[i]);
                    if (from >= 0 && from != at + i + 1)
                        NGrid->MoveColumn(from, at + i + 1);
                }
        };
        try {
            dataset->ExpandDocumentField(number - 1);
            SetCCDataset(dataset->CCHandle());
        } catch (...) {
            finish();
            recordExpansion(name, added);
            throw;
        }
        finish();
    }
    recordExpansion(name, added);
}

void TDataEditFrame::recordExpansion(const QString &fieldName, const QStringList &added)
{
    TFieldExpansionInfos *infos = displayedLevelExpansions();
    if (!infos || added.isEmpty())
        return;
    infos->insert(fieldName, added);
}

void TDataEditFrame::CollapseDocumentField(TField *documentField)
{
    if (!canRestructure(documentField))
        return;
    const int column = documentField->FieldNo - 1;
    collapseDocuments(documentField->FieldName, false,
                      [column](TCCDataset *dataset) { dataset->CollapseDocumentField(column); });
}

void TDataEditFrame::CollapseAllDocumentFields()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active() || !NGrid)
        return;
    collapseDocuments(QString(), true, [](TCCDataset *shown) { shown->CollapseAllDocumentFields(); });
}

void TDataEditFrame::collapseDocuments(const QString &name, bool all, const std::function<void(TCCDataset *)> &collapse)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    TFieldExpansionInfos *infos = displayedLevelExpansions();
    // Frozen columns stay unless one of them goes with a document.
    bool unfreeze = false;
    if (infos)
        for (auto it = infos->cbegin(); it != infos->cend() && !unfreeze; ++it) {
            if (!all && it.key() != name)
                continue;
            for (int i = 0; i < NGrid->FixedCols() && i < NGrid->ColumnCount() && !unfreeze; ++i)
                unfreeze = it.value().contains(NGrid->Column(i)->FieldName);
        }
    // The records go with the columns: all of them, or the document's and
    // those of the documents expanded inside it.
    auto forget = [this, name, all] {
        TFieldExpansionInfos *level = displayedLevelExpansions();
        if (!level)
            return;
        if (all) {
            level->clear();
            return;
        }
        QStringList going{name};
        for (int i = 0; i < going.size(); ++i)
            going += level->take(going[i]);
    };
    try {
        TGridLayoutBracket bracket(this, unfreeze);
        RemoveCollapsedColProps(ObtainCurrentColProps(), infos, name, all);
        collapse(dataset);
        SetCCDataset(dataset->CCHandle());
    } catch (...) {
        forget();
        throw;
    }
    forget();
}

void TDataEditFrame::ExpandArrayCellAsArrayDataset()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    TField *field = gridSelectedField();
    if (!dataset || !dataset->Active() || !field)
        return;
    const int columnIndex = field->FieldNo - 1;
    const int rowIndex = dataset->RecNo() - 1;
    TGridLayoutBracket bracket(this, true);
    bracket.RestoreState = false;
    auto finish = [this] {
        try {
            RestoreGridPosition(true);
        } catch (const std::exception &) {
        }
        // A fresh level starts on its first element; an empty one on none.
        TCCDataset *shown = FCCDatasetForDisplay;
        if (shown && shown->Active() && !shown->IsEmpty())
            shown->First();
    };
    try {
        if (void *handle = dataset->ExpandArrayCellAsArrayDataset(columnIndex, rowIndex))
            PushStackedDataset(handle);
        // The level shown gets column settings of its own and starts with
        // no expanded documents.
        const QString key = ObtainStackedDatasetsKey();
        if (!FColPropsForArrayDatasets.contains(key))
            FColPropsForArrayDatasets.insert(key, std::make_shared<TColPropList>());
        const int level = stackIndexOf(FCCDatasetForDisplay);
        if (level >= 0) {
            while (int(FFieldExpansionInfosInLevel.size()) <= level)
                FFieldExpansionInfosInLevel.emplace_back();
            FFieldExpansionInfosInLevel[std::size_t(level)].clear();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TDataEditFrame::CollapseArrayDatasetAt(void *targetDataset)
{
    TCCDataset *shown = FCCDatasetForDisplay;
    if (!targetDataset || !shown || shown->CCHandle() == targetDataset)
        return;
    const bool inStack = std::any_of(FCCDatasets.begin(), FCCDatasets.end(),
                                     [&](TCCDataset *level) { return level->CCHandle() == targetDataset; });
    if (!inStack)
        return;
    qint32 row = 0, column = 0;
    TGridLayoutBracket bracket(this, true);
    bracket.RestoreState = false;
    auto finish = [&] {
        try {
            RestoreGridPosition(true);
        } catch (const std::exception &) {
        }
        TCCDataset *target = FCCDatasetForDisplay;
        if (!target || !target->Active() || target->IsEmpty())
            return;
        target->GotoMyBookmark(std::max(row, 0) + 1);
        // Back on the cell the array was opened from.
        for (int i = 0; i < NGrid->ColumnCount(); ++i)
            if (NGrid->Column(i)->Field && NGrid->Column(i)->Field->FieldNo - 1 == column) {
                NGrid->SetCol(i + NGrid->IndicatorOffset());
                break;
            }
    };
    try {
        row = shown->ObtainRowAtDatasetFromStackedDataset(targetDataset);
        column = shown->ObtainColumnAtDatasetFromStackedDataset(targetDataset);
        shown->CollapseArrayDatasetAt(targetDataset);
        ShowStackedDataset(targetDataset);
        CloseStackedDatasetsAbove(targetDataset);
        UpdateDatasetBreadCrumbs();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TDataEditFrame::CollapseArrayDatasetAtRoot()
{
    TCCDataset *shown = FCCDatasetForDisplay;
    if (!shown || shown == rootDataset() || shown->ObtainStackedDatasetsCount() == 0)
        return;
    CollapseArrayDatasetAt(rootDataset()->CCHandle());
}
