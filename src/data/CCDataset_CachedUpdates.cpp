// The result-set dataset's cached updates: edits, inserts and deletes kept
// in the core library until they are posted or cancelled.
#include "CCDataset.h"
#include "CCZelmora.h"
#include "InvariantNumbers.h"

#include <QLocale>

#include <algorithm>

using namespace libkorInterface;

// ---------------------------------------------------------------------------
// Cached updates
// ---------------------------------------------------------------------------

void TCCDataset::renumber()
{
    if (!FRecordInfos.IsStored())
        return; // plain rows are numbered by their place
    std::vector<TRecordInfo> &infos = FRecordInfos.Stored();
    // RecordIndex has to equal the entry's position, because CancelAll hands it to the core
    // library as the row number. With entry 2 of five erased, the entries holding 3 and 4 get 2
    // and 3.
    for (std::size_t i = 0; i < infos.size(); ++i)
        infos[i].RecordIndex = qint64(i);
}

// Runs when a record buffer is started afresh. It only resets the buffer and lets the owner add
// the row; the entry in FRecordInfos follows in InternalPost, once the core library reports the
// row as an insert.
void TCCDataset::InternalInitRecord(TRecordBuffer buffer)
{
    *infoOf(buffer) = TRecordInfo();
    if (OnInsert)
        OnInsert();
}

void TCCDataset::InternalPost()
{
    if (State() == dsInsert) {
        const int recNo = RecNo();
        // Without a row of insert status in the core library no entry is made, so the list does
        // not get ahead of the result set.
        if (GetRecordStatus(recNo) == drsInsert) {
            TRecordInfo info;
            info.Inserted = true;
            const qint64 position = recNo - 1;
            std::vector<TRecordInfo> &infos = FRecordInfos.Stored();
            // RecNo is one past the row count for a record flagged as inserted or at the end: with
            // 5 rows it is 6, position is 5, and the insert at begin() + 5 appends. Positions
            // outside the list are appended too.
            if (position < 0 || position > qint64(infos.size()))
                infos.push_back(info);
            else
                infos.insert(infos.begin() + position, info);
            renumber();
        }
    }
    // A post ends the multi-cell marks of all rows, not just the current one. Plain rows carry no
    // marks, and calling Stored() for them would build an entry per row for nothing.
    if (FRecordInfos.IsStored()) {
        for (TRecordInfo &info : FRecordInfos.Stored())
            info.Editing = false;
    }
}

void TCCDataset::InternalCancel()
{
    TRecordBuffer buffer = ActiveBuffer();
    // Only a record whose buffer is flagged as at the end can have a row to take back here.
    // FRecordInfos stays as it is, since the entry of a new row is made in InternalPost.
    if (!CMHolder || !buffer || infoOf(buffer)->BookmarkFlag != bfEOF)
        return;
    const int recNo = RecNo();
    if (infoOf(buffer)->Inserted || GetRecordStatus(recNo) == drsInsert)
        CoreFacade->deleteRowInDataset(FCCHandle, CMHolder, recNo - 1);
}

void TCCDataset::InternalDelete()
{
    if (!CMHolder)
        return;
    const int recNo = RecNo();
    CoreFacade->deleteRowInDataset(FCCHandle, CMHolder, recNo - 1);
    const qint64 position = recNo - 1;
    if (position < 0 || position >= qint64(FRecordInfos.size()))
        return;
    std::vector<TRecordInfo> &infos = FRecordInfos.Stored();
    // A row not posted yet disappears at once, so its entry goes and the later ones move up. Any
    // other row keeps its place, marked, until the post or CancelAll settles it.
    if (infos[std::size_t(position)].Inserted) {
        infos.erase(infos.begin() + position);
        renumber();
    } else {
        infos[std::size_t(position)].Deleted = true;
    }
}

void TCCDataset::PostAll()
{
    if (PostsAll())
        OnPostAll();
}

void TCCDataset::CancelAll()
{
    if (!CMHolder)
        return;
    bool removed = false;
    // Plain rows have nothing to cancel.
    std::vector<TRecordInfo> empty;
    std::vector<TRecordInfo> &infos = FRecordInfos.IsStored() ? FRecordInfos.Stored() : empty;
    // Backwards, so that neither erasing an entry nor deleting a core row shifts the ones still to
    // visit. With inserted rows at 3 and 5, row 5 goes first and 3 still names the right row.
    for (qint64 i = qint64(infos.size()) - 1; i >= 0; --i) {
        TRecordInfo &info = infos[std::size_t(i)];
        if (info.Inserted) {
            CoreFacade->deleteRowInDataset(FCCHandle, CMHolder, qint32(info.RecordIndex));
            infos.erase(infos.begin() + i);
            removed = true;
        } else {
            info.Deleted = false;
        }
    }
    if (removed) {
        // The cursor may now lie beyond the shortened list; it is pulled back to one past the last
        // row, the place InternalLast uses.
        if (FCurRec >= qint64(FRecordInfos.size()))
            FCurRec = qint64(FRecordInfos.size());
        renumber();
    }
    // The inserted rows are gone by now; this drops the remaining pending changes in the core
    // library before the rows are read again.
    ClearChangedRecordAfterMultiEdit();
    Cancel();
    Refresh();
}

void TCCDataset::BeforePostAll()
{
    if (Active() && !FReadOnly && (State() == dsEdit || State() == dsInsert))
        Post();
}

void TCCDataset::AfterPostAll(bool success)
{
    if (!Active() || FReadOnly)
        return;
    // Has to be taken before the list is rebuilt below, which discards the Deleted marks.
    const bool hadDeleted =
        FRecordInfos.IsStored() && std::any_of(FRecordInfos.Stored().begin(), FRecordInfos.Stored().end(),
                                               [](const TRecordInfo &info) { return info.Deleted; });
    const qint32 rows = CoreFacade->obtainNumberOfRows(FCCHandle);
    if (success) {
        // Every row went through: all are plain again.
        FRecordInfos.ResetPlain(std::size_t(std::max(rows, 0)));
    } else {
        // ResetPlain(0) followed by Stored() gives an empty list in stored form, to be filled row
        // by row. After a failed post some rows may still be pending, so each one's state is asked
        // from the core library; Editing marks are not carried over.
        FRecordInfos.ResetPlain(0);
        std::vector<TRecordInfo> &infos = FRecordInfos.Stored();
        infos.reserve(std::size_t(std::max(rows, 0)));
        for (qint32 i = 0; i < rows; ++i) {
            TRecordInfo info;
            info.RecordIndex = i;
            const TCCDatasetRowStatusFlag status = GetRecordStatus(i + 1);
            info.Inserted = status == drsInsert;
            info.Deleted = status == drsDelete;
            infos.push_back(info);
        }
    }
    if (hadDeleted)
        Refresh();
}

bool TCCDataset::GetCachedUpdateContentChanged()
{
    if (!Active())
        return false;
    // An open edit or insert counts as a change even before any cell has reached the core library.
    if (State() == dsEdit || State() == dsInsert)
        return true;
    return CoreFacade->obtainDatasetIsChanged(FCCHandle);
}

bool TCCDataset::GetColumnIsChanged(int colNo)
{
    // Column and row numbers count from 1 here and from 0 in the core library. In this and the
    // following cell queries a number below 1 answers false without a call.
    return colNo > 0 && CoreFacade->obtainColumnIsChanged(FCCHandle, colNo - 1);
}

bool TCCDataset::GetCellIsChanged(int colNo, int rowNo)
{
    return colNo > 0 && rowNo > 0 && CoreFacade->obtainCellIsChanged(FCCHandle, colNo - 1, rowNo - 1);
}

bool TCCDataset::GetCellIsEditable(int colNo, int rowNo)
{
    return colNo > 0 && rowNo > 0 && CoreFacade->obtainCellIsEditable(FCCHandle, colNo - 1, rowNo - 1);
}

bool TCCDataset::GetCellDataIsExist(int colNo, int rowNo)
{
    return colNo > 0 && rowNo > 0 && CoreFacade->obtainDataIsExist(FCCHandle, colNo - 1, rowNo - 1);
}

bool TCCDataset::GetCellDataIsValid(int colNo, int rowNo)
{
    return colNo > 0 && rowNo > 0 && CoreFacade->obtainDataIsValid(FCCHandle, colNo - 1, rowNo - 1);
}

TCMDatasetValueType TCCDataset::GetCellValueType(int colNo, int rowNo)
{
    if (colNo <= 0 || rowNo <= 0)
        return DatasetValueTypeDefault;
    return CoreFacade->obtainValueTypeAtIndex(FCCHandle, colNo - 1, rowNo - 1);
}

TCCDatasetRowStatusFlag TCCDataset::GetRecordStatus(int recordNo)
{
    return CoreFacade->obtainRowStatus(FCCHandle, recordNo - 1);
}

bool TCCDataset::IsRecordEdited(int recordNo)
{
    const TCCDatasetRowStatusFlag status = GetRecordStatus(recordNo);
    // A row marked deleted does not count as edited, though GetModifiedRecordCount includes it.
    return status == drsInsert || status == drsUpdate;
}

bool TCCDataset::IsRecordEditing(int recordNo)
{
    if (recordNo < 1 || recordNo > int(FRecordInfos.size()))
        return false;
    // Read through operator[], which answers for plain rows without making the stored entries.
    return FRecordInfos[std::size_t(recordNo - 1)].Editing;
}

qint32 TCCDataset::GetModifiedRecordCount()
{
    return CoreFacade->obtainNumberOfRowsWithStatus(FCCHandle, drsInsert) +
           CoreFacade->obtainNumberOfRowsWithStatus(FCCHandle, drsUpdate) +
           CoreFacade->obtainNumberOfRowsWithStatus(FCCHandle, drsDelete);
}

void TCCDataset::SetFieldDataForMultiEdit(int targetRecordNo, int targetFieldNo, int, const QString &value,
                                          bool useActiveBufferData)
{
    if (!CMHolder || targetFieldNo < 1 || targetFieldNo > int(FFieldInfos.size()))
        return;
    SetModified(true);
    // A row past the end of the list has no entry to mark, but its cell is still written below.
    if (targetRecordNo >= 1 && targetRecordNo <= int(FRecordInfos.size()))
        FRecordInfos.Stored()[std::size_t(targetRecordNo - 1)].Editing = true;
    if (targetRecordNo < 1)
        return;
    const qint32 column = targetFieldNo - 1;
    const qint32 row = targetRecordNo - 1;
    // The bytes come from FActiveBufferForBlob, which the caller must have filled beforehand;
    // value is ignored. MongoDB is told the value type along with them, so that they are stored as
    // binary.
    if (useActiveBufferData) {
        const QByteArray &bytes = FActiveBufferForBlob.Bytes();
        if (FConnType == ccMONGODB)
            CoreFacade->updateCellInDatasetWithValueType(FCCHandle, CMHolder, column, row, bytes.constData(),
                                                         bytes.size(), DatasetValueTypeBinary);
        else
            CoreFacade->updateCellInDataset(FCCHandle, CMHolder, column, row, bytes.constData(), bytes.size());
        return;
    }
    QString text = value;
    TField *field = nullptr;
    // Looked up by FieldNo, as a field's place in Fields need not match its column. If none is
    // found, the text goes out unconverted.
    for (int i = 0; i < FieldCount() && !field; ++i) {
        if (Fields(i)->FieldNo == targetFieldNo)
            field = Fields(i);
    }
    // A float is parsed by the system's locale: where the comma is the decimal separator, "3,5" is
    // read as 3.5 and written with a point. Text that does not parse is passed on as typed.
    if (field && field->DataType() == ftFloat) {
        bool ok = false;
        const double number = QLocale::system().toDouble(text.trimmed(), &ok);
        if (ok)
            text = InvariantFloatToStr(number);
    } else if (field && field->DataType() == ftWideString && isNumericText(targetFieldNo, row)) {
        text = toInvariantNumber(text);
    }
    CoreFacade->updateCellInDataset(FCCHandle, CMHolder, column, row, text);
}

void TCCDataset::SetCellTextWithValueType(int targetRecordNo, int targetFieldNo, const QString &value,
                                          TCMDatasetValueType type)
{
    if (!CMHolder || targetFieldNo < 1 || targetFieldNo > int(FFieldInfos.size()) || targetRecordNo < 1)
        return;
    SetModified(true);
    if (targetRecordNo <= int(FRecordInfos.size()))
        FRecordInfos.Stored()[std::size_t(targetRecordNo - 1)].Editing = true;
    // The text goes out as UTF-8 exactly as given, without the number conversion of
    // SetFieldDataForMultiEdit, so a number must already have "." as its decimal separator.
    const QByteArray bytes = value.toUtf8();
    CoreFacade->updateCellInDatasetWithValueType(FCCHandle, CMHolder, targetFieldNo - 1, targetRecordNo - 1,
                                                 bytes.constData(), bytes.size(), type);
}

void TCCDataset::ClearChangedRecordAfterMultiEdit()
{
    // Cancels every pending change of the dataset in the core library, not just those of a
    // multi-cell edit. The marks in FRecordInfos are left to the caller.
    if (CMHolder)
        CoreFacade->cancelAllInDataset(FCCHandle, CMHolder);
}

void TCCDataset::ClearCell(int targetRecordNo, int targetFieldNo)
{
    if (!CMHolder)
        return;
    CoreFacade->cancelCellInDataset(FCCHandle, CMHolder, targetFieldNo - 1, targetRecordNo - 1);
    // The dataset stays modified as long as any other cell or row still has a pending change.
    if (!CoreFacade->obtainDatasetIsChanged(FCCHandle))
        SetModified(false);
    // At the end of the set only the target row decides: once none of its columns is changed, the
    // modified state is dropped, even if other rows have pending changes.
    if (Eof()) {
        bool anyChanged = false;
        for (int c = 0; c < int(FFieldInfos.size()) && !anyChanged; ++c)
            anyChanged = CoreFacade->obtainCellIsChanged(FCCHandle, c, targetRecordNo - 1);
        if (!anyChanged)
            SetModified(false);
    }
}
