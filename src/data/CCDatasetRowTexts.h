// The display texts of the row a grid is drawing.
//
// A grid reads every cell of a row it shows, one after another. A cell at a
// time, each read is a call into the core library that finds the dataset
// and takes its lock. So when a second cell of the same row is asked for,
// the texts of the whole row come in one call, and the row's other cells
// are answered from them, each made into a string only when it is asked
// for; so do those of the row next to one held, at its first cell. A single
// column read down many rows stays a read per cell.
//
// The texts are read again when another row or dataset is asked for, and
// whenever the core library's edit counter has moved: any change to any
// dataset's cells, rows or columns moves it, wherever it came from.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class TCCDatasetRowTexts {
public:
    // Which columns bring their text; the others (memo and binary columns,
    // whose grid text is a label) only their byte size.
    void SetColumns(std::vector<quint8> wanted);
    bool HasColumns() const { return !FWanted.empty(); }
    // Forgets the columns and the texts held.
    void Clear();

    // The display text of the cell into text; false when the cell is to be
    // read on its own.
    bool Text(void *handle, qint32 row, qint32 column, quint32 codePage, QString &text);
    // The cell's byte size as the raw data has it; false when the cell is to
    // be read on its own.
    bool Size(void *handle, qint32 row, qint32 column, qint64 &size)
    {
        if (!serve(handle, row, column))
            return false;
        size = FSizes[std::size_t(column)];
        return true;
    }

private:
    // True when the row's texts are held for the cell (read now if this is
    // the second cell of the row asked for, or the row next to the one
    // held). The held row is answered without a call.
    bool serve(void *handle, qint32 row, qint32 column)
    {
        if (FRow == row && FHandle == handle && FEditCounter && row >= 0 &&
            FEdits == __atomic_load_n(FEditCounter, __ATOMIC_ACQUIRE))
            return column >= 0 && std::size_t(column) < FWanted.size();
        return read(handle, row, column);
    }
    bool read(void *handle, qint32 row, qint32 column);

    std::vector<quint8> FWanted;
    const quint64 *FEditCounter = nullptr;

    // The cell read last on its own.
    void *FAskedHandle = nullptr;
    qint32 FAskedRow = -1;
    qint32 FAskedColumn = -1;

    // The row held.
    void *FHandle = nullptr;
    qint32 FRow = -1;
    quint64 FEdits = 0;
    QByteArray FBytes;
    std::vector<qint64> FEnds;
    std::vector<qint64> FSizes;
};
