// TClientDataSet: a table held in memory, for the lists that windows edit in
// a grid (rules, conditions, found servers, value lists).
//
// The caller describes the columns in FieldDefs and calls CreateDataSet,
// which makes the fields and opens the dataset with no records. From then on
// it is an ordinary dataset: Append, Insert, Edit, Post, Cancel and Delete
// change the records, RecNo and RecordCount count them, bookmarks name a
// record for as long as it exists (whatever is inserted or deleted around
// it), Locate finds a record by field values and EmptyDataSet removes every
// record. Closing the dataset discards its records and its fields.
//
// Records keep the order in which they were inserted or appended. Fields of
// blob types cannot be kept here; a definition of one is refused when the
// dataset opens. Post refuses a record whose required field is NULL.
//
// Main thread only, like every dataset.
#pragma once

#include "DataSet.h"

#include <QVariant>

#include <memory>
#include <vector>

enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned; // a combination of TLocateOption

class TClientDataSet : public TDataSet {
public:
    TClientDataSet();
    ~TClientDataSet() override;

    // Makes the fields of FieldDefs and opens the dataset empty; an open
    // dataset is closed first, and its records go.
    void CreateDataSet();
    // Removes every record; a pending edit or insert is cancelled first.
    void EmptyDataSet();
    // Moves to the first record whose fields keyFields (names separated by
    // ';') hold keyValues: one value for one field, a QVariantList with one
    // value per field for several. A null value matches NULL. Texts compare
    // with loCaseInsensitive ignoring letter case and with loPartialKey as a
    // prefix. Answers whether a record was found; without one, the dataset
    // stays where it was. A pending edit is posted first.
    bool Locate(const QString &keyFields, const QVariant &keyValues, TLocateOptions options = 0);

    bool BookmarkValid(const TBookmark &bookmark) override;
    // Bookmarks of records compare by the records' order.
    int CompareBookmarks(const TBookmark &a, const TBookmark &b) override;

    bool GetFieldData(TField *field, QByteArray &buffer) override;
    using TDataSet::GetFieldData;
    void SetFieldData(TField *field, const QByteArray *buffer) override;
    using TDataSet::SetFieldData;

protected:
    TRecordBuffer AllocRecordBuffer() override;
    void FreeRecordBuffer(TRecordBuffer &buffer) override;
    TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override;
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() override { return FCursorOpen; }
    void InternalFirst() override { FCurRec = -1; }
    void InternalLast() override { FCurRec = int(FRecords.size()); }
    void InternalInitFieldDefs() override {}
    void InternalSetToRecord(TRecordBuffer buffer) override;
    void InternalGotoBookmark(const TBookmark &bookmark) override;
    void GetBookmarkData(TRecordBuffer buffer, TBookmark &data) override;
    void SetBookmarkData(TRecordBuffer buffer, const TBookmark &data) override;
    TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) override;
    void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag value) override;
    void InternalInitRecord(TRecordBuffer buffer) override;
    void InternalInsert() override;
    void InternalPost() override;
    void InternalDelete() override;
    int GetRecordCount() override;
    int GetRecNo() override;
    void SetRecNoValue(int value) override;

private:
    struct TRecord;
    struct TRecordBuf;

    // Position of the record with the identifier; -1 when it is gone.
    int indexOfId(qint64 id) const;
    bool bookmarkId(const TBookmark &bookmark, qint64 &id) const;
    // The value a record holds in a field, as a variant of the field's type.
    QVariant valueOf(const TField *field, const QByteArray &bytes) const;
    bool matches(const TField *field, const QByteArray &bytes, const QVariant &key, TLocateOptions options) const;

    std::vector<std::unique_ptr<TRecord>> FRecords;
    // The cursor: -1 before the first record, FRecords.size() after the last.
    int FCurRec = -1;
    qint64 FNextId = 1;
    bool FCursorOpen = false;
};
