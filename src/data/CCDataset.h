// TCCDataset: a dataset whose rows and cells stay in the core library. It
// holds a result-set handle and answers every request of the dataset model
// (open, fields, navigation, bookmarks, reading and writing cells, blobs)
// with the facade's dataset calls; the only state it keeps per row is one
// small TRecordInfo.
//
// Edits are cached updates of the core library: a written cell marks its
// row, an added row is an insert, a deleted one is marked until the post.
// The dataset asks its owner to post them (OnPostAll) when the cursor
// leaves the rows with pending edits, and to add a row (OnInsert) when a
// record is inserted or appended. Numbers cross to the core library with
// "." as decimal separator; the dataset converts to and from its own
// DecimalSeparator and ThousandSeparator.
#pragma once

#include "CCDatasetRowTexts.h"
#include "DataSet.h"
#include "TovelField.h"

#include "KorInterface.h"

#include <QImage>

#include <algorithm>
#include <functional>
#include <vector>

using TCCDatasetPostAllEvent = std::function<void()>;
using TCCDatasetInsertEvent = std::function<void()>;

class TFieldInfo {
public:
    QString FieldName;
    libkorInterface::TCMDatasetFieldType FieldType = libkorInterface::DatasetFieldTypeDefault;
};

// One row of the result set, and the record buffer of the dataset model.
struct TRecordInfo {
    qint64 RecordIndex = 0; // 0-based row; equal to the entry's position
    quint8 BookmarkFlag = 0; // a TBookmarkFlag
    bool Editing = false;    // a multi-cell write went into the row
    bool Inserted = false;   // added and not posted yet
    bool Deleted = false;    // marked deleted and not posted yet
};

// The dataset's rows in order, with their states. A result as it was read
// has only plain rows (row i at index i, nothing marked): those are counted,
// not stored, so that opening a result of a million rows costs nothing per
// row. The entries are made the first time a row is inserted, deleted or
// marked (Stored()).
class TRecordInfoList {
public:
    // count plain rows, nothing stored.
    void ResetPlain(std::size_t count)
    {
        FInfos.clear();
        FInfos.shrink_to_fit();
        FPlain = count;
        FStored = false;
    }
    void clear() { ResetPlain(0); }
    std::size_t size() const { return FStored ? FInfos.size() : FPlain; }
    bool empty() const { return size() == 0; }
    // index must be below size().
    TRecordInfo operator[](std::size_t index) const
    {
        if (FStored)
            return FInfos[index];
        TRecordInfo info;
        info.RecordIndex = qint64(index);
        return info;
    }
    bool IsStored() const { return FStored; }
    // The entries themselves, made from the plain rows the first time.
    std::vector<TRecordInfo> &Stored()
    {
        if (!FStored) {
            FInfos.resize(FPlain);
            for (std::size_t i = 0; i < FPlain; ++i)
                FInfos[i].RecordIndex = qint64(i);
            FStored = true;
        }
        return FInfos;
    }

private:
    std::vector<TRecordInfo> FInfos;
    std::size_t FPlain = 0;
    bool FStored = false;
};

// A connection type of the SQL family of database systems.
bool IsSqlFamily(libkorInterface::TCCConnType type);

// The data type of a column's field definition, by connection type and
// core type; HasType false leaves the definition without one.
struct TCCFieldDefType {
    bool HasType = false;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    int Precision = 0;
};
TCCFieldDefType CCDatasetFieldDefType(libkorInterface::TCCConnType connType,
                                      libkorInterface::TCMDatasetFieldType coreType, qint32 length, bool forReport,
                                      bool quickMode);

class TCCDataset : public TDataSet {
public:
    TCCDataset();
    ~TCCDataset() override;

    const std::vector<TFieldInfo> &FieldInfos() const { return FFieldInfos; }
    const TRecordInfoList &RecordInfos() const { return FRecordInfos; }
    qint64 CurRec() const { return FCurRec; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    void *CCHandle() const { return FCCHandle; }
    void SetCCHandle(void *value);
    void *CMHolder = nullptr;
    libkorInterface::TCCConnType ConnType() const { return FConnType; }
    bool DisableAppend = false;
    bool DisablePostAll() const { return FDisablePostAllCount > 0; }
    // Whether PostAll has anyone to ask. Moving the cursor asks the core
    // library two questions for it, which a dataset nobody posts for skips.
    bool PostsAll() const { return !DisablePostAll() && OnPostAll; }
    void SetDisablePostAll(bool value);
    bool PostAllThreadActive = false;
    TMemoryStream &ActiveBufferForBlob() { return FActiveBufferForBlob; }
    // The code page of the set's cell texts.
    quint32 DisplayCodePage() const { return FDisplayCodePage; }
    bool AllowToSetFieldData = true;
    bool AllowToSetFieldChange = true;
    bool ForReport = false;
    bool QuickMode = false;
    bool ObtainBlobAsString = false;
    QChar DecimalSeparator = '.';
    QChar ThousandSeparator = ',';
    TCCDatasetPostAllEvent OnPostAll;
    TCCDatasetInsertEvent OnInsert;

    // --- Cells ----------------------------------------------------------------
    // The cell of the field in the active record as UTF-16 text or a binary
    // value, by the field's type; false for NULL and for an empty text. An
    // empty buffer only asks whether the cell is NULL.
    bool GetFieldData(TField *field, QByteArray &buffer, qint32 &bufferLength);
    // The text a text field reads, straight from the result store without the
    // field's record buffer: false for NULL and for an empty text, as
    // GetFieldData answers them. Cut to maxLength characters where given.
    bool GetFieldText(TField *field, QString &text, qsizetype maxLength = -1);
    bool GetFieldData(TField *field, QByteArray &buffer) override;
    using TDataSet::GetFieldData;
    void SetFieldData(TField *field, const QByteArray *buffer) override;
    void SetFieldData(TField *field, const QByteArray *buffer, bool nativeFormat) override;
    void DataConvert(TField *field, const QByteArray &source, QByteArray &dest, bool toNative) override;
    std::unique_ptr<TStream> CreateBlobStream(TField *field, TBlobStreamMode mode) override;
    // NULL as the result store has it; an empty value is not NULL.
    bool BlobIsNull(TField *field) override;
    libkorInterface::TCMDatasetFieldType GetFieldType(int fieldNo);
    libkorInterface::TCMFieldTypeCategory GetFieldTypeCategory(int fieldNo);
    QString ObtainDisplayData(qint32 columnIndex, qint32 rowIndex);
    QString ObtainStringData(qint32 columnIndex, qint32 rowIndex);
    QString ObtainMinifiedStringData(qint32 columnIndex, qint32 rowIndex);
    void ObtainRawData(qint32 columnIndex, qint32 rowIndex, const char *&displayData, qint64 &size);
    qint64 GetRecordInfoDataSize(int col) { return GetRecordInfoDataSize(ActiveBuffer(), col); }
    // The cell's byte size in the record of buffer, which a caller holding
    // the active buffer passes instead of having it looked up again.
    qint64 GetRecordInfoDataSize(TRecordBuffer buffer, int col);
    const char *GetRecordInfoData(int col);
    // Value nil makes the cell NULL.
    void SetRecordInfoData(int col, const QByteArray *value);
    // Writes text as the field's value in the current record with the
    // value type it is to have: a document's value pasted with the kind it
    // was copied with (a number stays a number, an id an id).
    void SetFieldTextWithValueType(TField *field, const QString &text, libkorInterface::TCMDatasetValueType type);

    // --- Navigation -------------------------------------------------------------
    void First() override;
    void Last() override;
    int MoveBy(int distance) override;
    void Insert() override;
    void Append() override;
    bool BookmarkValid(const TBookmark &bookmark) override;
    int CompareBookmarks(const TBookmark &a, const TBookmark &b) override;
    void GotoBookmark2(const TBookmark &bookmark);
    qint32 GetMyBookmark() { return RecNo(); }
    void GotoMyBookmark(qint32 bookmark);
    // Rebuilds the fields over unchanged columns.
    void RecreateFields();

    // --- Cached updates ------------------------------------------------------------
    void PostAll() override;
    void CancelAll() override;
    bool CachedUpdateContentChanged() override { return FCCHandle && GetCachedUpdateContentChanged(); }
    void BeforePostAll();
    void AfterPostAll(bool success);
    bool GetCachedUpdateContentChanged();
    bool GetColumnIsChanged(int colNo);
    bool GetCellIsChanged(int colNo, int rowNo);
    bool GetCellIsEditable(int colNo, int rowNo);
    bool GetCellDataIsExist(int colNo, int rowNo);
    bool GetCellDataIsValid(int colNo, int rowNo);
    libkorInterface::TCMDatasetValueType GetCellValueType(int colNo, int rowNo);
    libkorInterface::TCCDatasetRowStatusFlag GetRecordStatus(int recordNo);
    bool IsRecordEdited(int recordNo);
    bool IsRecordEditing(int recordNo);
    qint32 GetModifiedRecordCount();
    void SetFieldDataForMultiEdit(int targetRecordNo, int targetFieldNo, int sourceFieldNo, const QString &value,
                                  bool useActiveBufferData);
    // The cell of record targetRecordNo and field targetFieldNo takes text
    // with the value type it is to have, as SetFieldTextWithValueType.
    void SetCellTextWithValueType(int targetRecordNo, int targetFieldNo, const QString &value,
                                  libkorInterface::TCMDatasetValueType type);
    void ClearChangedRecordAfterMultiEdit();
    void ClearCell(int targetRecordNo, int targetFieldNo);
    void SetCUCurRec(qint64 value) { FCurRec = value; }

    // --- Documents, stacks, search, BFILE ----------------------------------------------
    bool InsertDocument(const char *data, qint64 dataLength);
    bool UpdateDocument(qint32 rowIndex, const char *data, qint64 dataLength);
    void Search(void *searchDatasetInfo);
    void SearchAndReplace(void *searchDatasetInfo, bool isReplaceAll);
    void ExpandDocumentField(qint32 columnIndex);
    void CollapseDocumentField(qint32 columnIndex);
    void CollapseAllDocumentFields();
    bool GetDocumentFieldIsExpanded(qint32 columnIndex);
    void *ExpandArrayCellAsArrayDataset(qint32 columnIndex, qint32 rowIndex);
    void CollapseArrayDatasetAt(void *targetDataset);
    QString ObtainFullPathForArrayDataset(qint32 columnIndex, qint32 rowIndex);
    qint32 ObtainStackedDatasetsCount();
    void *ObtainStackedDatasetAtIndex(qint32 index);
    QString ObtainStackedDatasetDescription(void *hCMBase);
    bool ObtainStackedDatasetIsRoot();
    qint32 ObtainRootColumnFromStackedDataset(qint32 currentColumnIndex);
    qint32 ObtainRootRowFromStackedDataset(qint32 currentRowIndex);
    qint32 ObtainColumnAtDatasetFromStackedDataset(void *hAtCMBase);
    qint32 ObtainRowAtDatasetFromStackedDataset(void *hAtCMBase);
    void *RestoreAsRootDataset();
    void ObtainBFileDirectoryAndFileName(qint32 columnIndex, qint32 rowIndex, QString &dir, QString &name);
    void UpdateBFileDirectoryAndFileName(qint32 columnIndex, qint32 rowIndex, const QString &directoryName,
                                         const QString &fileName);

protected:
    TRecordBuffer AllocRecordBuffer() override;
    void FreeRecordBuffer(TRecordBuffer &buffer) override;
    TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override;
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() override { return FCursorOpened; }
    void InternalFirst() override { FCurRec = -1; }
    void InternalLast() override { FCurRec = qint64(FRecordInfos.size()); }
    void InternalInitFieldDefs() override;
    void InternalHandleException() override;
    void InternalSetToRecord(TRecordBuffer buffer) override;
    void InternalGotoBookmark(const TBookmark &bookmark) override;
    void GetBookmarkData(TRecordBuffer buffer, TBookmark &data) override;
    void SetBookmarkData(TRecordBuffer buffer, const TBookmark &data) override;
    TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) override;
    void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag value) override;
    void InternalInitRecord(TRecordBuffer buffer) override;
    void InternalPost() override;
    void InternalCancel() override;
    void InternalDelete() override;
    bool GetCanModify() override { return !FReadOnly; }
    int GetRecordCount() override { return int(FRecordInfos.size()); }
    int GetRecNo() override;
    void SetRecNoValue(int value) override;
    TFieldClass GetFieldClass(TFieldType fieldType) override;

private:
    friend class TCCBlobStream;
    void LoadFieldInfos();
    void UpdateFieldLabels();
    void AdjustFieldProperties();
    void ClearFieldInfos() { FFieldInfos.clear(); }
    void ClearRecordInfos() { FRecordInfos.clear(); }
    void renumber();
    // The row a read or write of the active buffer goes to.
    qint32 activeRow(bool forWrite) { return rowOf(ActiveBuffer(), forWrite); }
    // The same for buffer, the active one: a grid reads every cell through
    // here, so the buffer is looked up once. Defined here, with the helpers
    // below, so that a cell's read does not pay a call for each of them.
    qint32 rowOf(TRecordBuffer buffer, bool forWrite)
    {
        if (buffer && infoOf(buffer)->BookmarkFlag == bfEOF)
            return lastRow();
        if (forWrite)
            return buffer ? qint32(infoOf(buffer)->RecordIndex) : 0;
        return std::max(recNoOf(buffer) - 1, 0);
    }
    qint32 lastRow();
    // RecNo for buffer, the active one.
    int recNoOf(TRecordBuffer buffer)
    {
        if (!buffer || ActiveRecord() >= BufferedRecordCount())
            return -1;
        const TRecordInfo *info = infoOf(buffer);
        if (info->BookmarkFlag == bfBOF || info->BookmarkFlag == bfEOF || info->BookmarkFlag == bfInserted)
            return int(FRecordInfos.size()) + 1;
        return int(info->RecordIndex) + 1;
    }
    bool isNumericText(int fieldNo, qint32 row);
    // A MongoDB Boolean column is held as the numbers 0 and 1; it is shown
    // as true and false, as the documents spell it.
    void spellMongoBoolean(qint32 column, QString &text) const
    {
        if (FConnType != libkorInterface::ccMONGODB ||
            FFieldInfos[std::size_t(column)].FieldType != libkorInterface::DatasetFieldTypeBool)
            return;
        if (text == QLatin1String("1") || text == QLatin1String("-1"))
            text = QStringLiteral("true");
        else if (text == QLatin1String("0"))
            text = QStringLiteral("false");
    }
    // A blob column read as text rather than through the display text.
    bool blobAsText(qint32 column) const
    {
        return ObtainBlobAsString &&
               FFieldInfos[std::size_t(column)].FieldType == libkorInterface::DatasetFieldTypeBlob;
    }
    // A numeric cell's decimal point in the user's separator.
    void localizeNumber(QString &text, int fieldNo, qint32 row)
    {
        if (DecimalSeparator != '.')
            localizeNumberText(text, fieldNo, row);
    }
    void localizeNumberText(QString &text, int fieldNo, qint32 row);
    QString toInvariantNumber(const QString &text) const;

    std::vector<TFieldInfo> FFieldInfos;
    TRecordInfoList FRecordInfos;
    bool FCursorOpened = false;
    bool FReadOnly = false;
    qint64 FCurRec = -1;
    void *FCCHandle = nullptr;
    libkorInterface::TCCConnType FConnType = libkorInterface::ccUnknown;
    quint32 FDisplayCodePage = 65001;
    qint32 FDisablePostAllCount = 0;
    TMemoryStream FActiveBufferForBlob;
    TCCDatasetRowTexts FRowTexts;
    static TRecordInfo *infoOf(TRecordBuffer buffer) { return static_cast<TRecordInfo *>(buffer); }
    TCCDatasetRowTexts &rowTexts()
    {
        if (!FRowTexts.HasColumns())
            setRowTextColumns();
        return FRowTexts;
    }
    void setRowTextColumns();
};

// A stream over the blob cell of a field in the current record.
class TCCBlobStream : public TStream {
public:
    TCCBlobStream(TField *field, TBlobStreamMode mode);
    ~TCCBlobStream() override;
    qint64 Read(void *buffer, qint64 count) override;
    qint64 Write(const void *buffer, qint64 count) override;
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    qint64 Size() override;

private:
    TField *FField;
    TBlobStreamMode FMode;
    TCCDataset *FDataSet;
    TRecordBuffer FBuffer;
    bool FOpened = false;
    bool FModified = false;
    qint64 FPosition = 0;
};

// A blob field that shows the cell's display text and hands out its raw
// bytes as lines or as a picture.
class TCCBlobField : public TTovelBlobField {
public:
    void SaveToStream(TStream &stream) override;
    // The bytes as lines of text.
    void AssignTo(QStringList &dest);
    // The bytes as a picture (BMP, GIF, JPEG, PNG by their first bytes);
    // the destination keeps its picture when they are none.
    void AssignTo(QImage &dest);

protected:
    QString GetText(bool displayText) override;
};

// Oracle formats: milliseconds in times and with time zones.
class TTovelDateTimeField_ORA : public TTovelDateTimeField {
protected:
    void SetAsDateTimeValue(TDateTime value) override;
};
