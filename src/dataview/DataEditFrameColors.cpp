// Cell colours of the grid: by the value type of a cell's content and by
// column (the root dataset's 1-based column number, so a column keeps its
// colour inside opened arrays). The grid prefers the column's colour.
#include "DataEditFrame.h"

using namespace libkorInterface;

namespace {
void repaintGrid(TZelmoraGrid *grid, bool refreshUI)
{
    if (refreshUI)
        grid->viewport()->update();
}
} // namespace

void TDataEditFrame::UpdateColorValueType(TCMDatasetValueType oldType, TCMDatasetValueType newType, TColor color,
                                          bool refreshUI)
{
    if (oldType != DatasetValueTypeDefault)
        NGrid->ValueTypeColorsMap.remove(int(oldType));
    if (newType != DatasetValueTypeDefault)
        NGrid->ValueTypeColorsMap.insert(int(newType), color);
    repaintGrid(NGrid, refreshUI);
}

void TDataEditFrame::SetValueTypeColors(const QList<TCMDatasetValueType> &typeList, const QList<TColor> &colorList,
                                        bool refreshUI)
{
    NGrid->ValueTypeColorsMap.clear();
    if (typeList.size() == colorList.size())
        for (qsizetype i = 0; i < typeList.size(); ++i)
            // The first colour of a type wins.
            if (typeList[i] != DatasetValueTypeDefault && !NGrid->ValueTypeColorsMap.contains(int(typeList[i])))
                NGrid->ValueTypeColorsMap.insert(int(typeList[i]), colorList[i]);
    repaintGrid(NGrid, refreshUI);
}

void TDataEditFrame::ResetAllValueTypeColors(bool refreshUI)
{
    NGrid->ValueTypeColorsMap.clear();
    repaintGrid(NGrid, refreshUI);
}

void TDataEditFrame::SetColumnColors(const QList<int> &columnList, const QList<TColor> &colorList, bool refreshUI)
{
    NGrid->ColumnColorsMap.clear();
    // A column named twice takes its last colour.
    if (columnList.size() == colorList.size())
        for (qsizetype i = 0; i < columnList.size(); ++i)
            NGrid->ColumnColorsMap.insert(columnList[i], colorList[i]);
    repaintGrid(NGrid, refreshUI);
}

void TDataEditFrame::ResetAllColumnColors(bool refreshUI)
{
    NGrid->ColumnColorsMap.clear();
    repaintGrid(NGrid, refreshUI);
}
