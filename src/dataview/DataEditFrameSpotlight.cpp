// Spotlighted rows: the records that the profiling library points at in
// one column, marked on the grid's vertical scroll bar and stepped through
// with wrap-around.
#include "DataEditFrame.h"

#include "libzdataprofiling.h"

#include <cmath>

void TDataEditFrame::SetupSpotlightOn(const QList<int> &rowList, int colIndex)
{
    SpotlightOnRowList.clear();
    NGrid->ScrollBarHighlightColorsList.clear();
    SpotlightColIndex = -1;
    TDataSet *dataset = NGrid->DataSet();
    const int records = dataset && dataset->Active() ? dataset->RecordCount() : 0;
    if (rowList.isEmpty() || records <= 0)
        return;
    // The profiling library's bar colour; its usual blue when the library
    // is not there to ask.
    std::int32_t red = 0x2E, green = 0x8B, blue = 0xE6;
    double alpha = 1;
    if (zdataprofiling::zdp_obtainColor)
        zdataprofiling::zdp_obtainColor(1, &red, &green, &blue, &alpha, 0);
    const TColor color = TColor(red + green * 256 + blue * 65536);
    SpotlightOnRowList = QList<bool>(records, false);
    for (const int k : rowList) {
        // A record the grid does not have is neither marked nor stepped to.
        if (k < 1 || k > records)
            continue;
        SpotlightOnRowList[k - 1] = true;
        NGrid->ScrollBarHighlightColorsList.append(
            {int(std::ceil(double(k) / double(records) * 10000.0)), color});
    }
    SpotlightColIndex = colIndex;
    NGrid->ScrollBarHighlightNeedRepaint = true;
    NGrid->viewport()->update();
}

void TDataEditFrame::GoToNextSpotlightedRow(bool goToPrevious, bool startFromCurrentRow)
{
    TDataSet *dataset = NGrid->DataSet();
    if (!dataset || !dataset->Active() || !SpotlightOn || SpotlightOnRowList.isEmpty())
        return;
    const int last = int(SpotlightOnRowList.size()) - 1;
    int s = startFromCurrentRow ? dataset->RecNo() - 1 : 0;
    const int c = SpotlightColIndex >= 0 && SpotlightColIndex < dataset->FieldCount() ? SpotlightColIndex : 0;
    const int g = NGrid->Col() - NGrid->IndicatorOffset();
    const auto search = [this, last](int from, int to, int step) {
        for (int i = from; step > 0 ? i <= to : i >= to; i += step)
            if (i >= 0 && i <= last && SpotlightOnRowList[i])
                return i;
        return -1;
    };
    int found = -1;
    if (goToPrevious) {
        if (c >= g)
            --s;
        if (dataset->RecNo() >= 2)
            found = search(s, 0, -1);
        if (found < 0)
            found = search(last, s, -1);
    } else {
        if (g >= c)
            ++s;
        if (dataset->RecNo() < dataset->RecordCount())
            found = search(s, last, 1);
        if (found < 0)
            found = search(0, s, 1);
    }
    if (found < 0)
        return;
    for (int i = 0; i < NGrid->ColumnCount(); ++i)
        if (NGrid->Column(i)->Field == dataset->Fields(c)) {
            NGrid->SetCol(i + NGrid->IndicatorOffset());
            break;
        }
    GoToRecord(found + 1);
}
