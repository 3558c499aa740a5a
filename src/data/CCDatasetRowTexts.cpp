#include "CCDatasetRowTexts.h"

#include "CCZelmora.h"

void TCCDatasetRowTexts::SetColumns(std::vector<quint8> wanted)
{
    Clear();
    FWanted = std::move(wanted);
}

void TCCDatasetRowTexts::Clear()
{
    FWanted.clear();
    FAskedHandle = nullptr;
    FAskedRow = -1;
    FAskedColumn = -1;
    FHandle = nullptr;
    FRow = -1;
}

bool TCCDatasetRowTexts::read(void *handle, qint32 row, qint32 column)
{
    if (!handle || row < 0 || column < 0 || std::size_t(column) >= FWanted.size())
        return false;
    if (!FEditCounter)
        FEditCounter = CoreFacade->obtainResultEditCounter();
    // Without the library's counter a change could not be told: nothing is
    // kept, and every cell is read on its own.
    if (!FEditCounter)
        return false;
    const quint64 now = __atomic_load_n(FEditCounter, __ATOMIC_ACQUIRE);
    // A second cell of the row asked for, or the first one of the row next
    // to the one held (a grid going on to draw its next row).
    const bool nextRow = FRow >= 0 && FHandle == handle && (row == FRow + 1 || row == FRow - 1);
    if (nextRow || (FAskedHandle == handle && FAskedRow == row && FAskedColumn != column)) {
        // The counter is read before the texts: a change made while they are
        // read leaves them marked as older than it.
        if (CoreFacade->obtainDisplayRow(handle, row, FWanted, FBytes, FEnds, FSizes)) {
            FHandle = handle;
            FRow = row;
            FEdits = now;
            return true;
        }
        FRow = -1;
    }
    FAskedHandle = handle;
    FAskedRow = row;
    FAskedColumn = column;
    return false;
}

bool TCCDatasetRowTexts::Text(void *handle, qint32 row, qint32 column, quint32 codePage, QString &text)
{
    if (!serve(handle, row, column) || !FWanted[std::size_t(column)])
        return false;
    const qint64 start = column > 0 ? FEnds[std::size_t(column) - 1] : 0;
    TCCZelmora::DecodeCellText(FBytes.constData() + start, qsizetype(FEnds[std::size_t(column)] - start), codePage,
                               text);
    return true;
}
