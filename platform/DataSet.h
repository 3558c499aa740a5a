// The dataset model of the program: a table of records seen through a cursor,
// with typed fields, states and events, written once for every grid and
// dataset of the program.
//
// A TDataSet does not store records itself. A descendant answers a small set
// of protected hooks (open and close its cursor, move it, fetch the record
// under it into a record buffer, read and write one field of a buffer); the
// base class turns them into the public behaviour: First, Next, MoveBy,
// bookmarks, Edit, Insert, Append, Post, Cancel, Delete, the field objects
// and the notification of the data links (grids and other views).
//
// Record buffers. The dataset keeps a window of BufferCount record buffers
// (at least 1; each data link asks for as many as it shows rows). RecordCount
// of them hold records, in record order, and ActiveRecord is the one the
// fields read. Moving inside the window costs nothing; moving beyond it
// fetches one record at the edge and drops one at the other edge. So the
// memory of a dataset is its window, however many records lie behind it.
// A buffer is whatever the descendant's AllocRecordBuffer makes; the base
// class only hands it back to the hooks.
//
// Field data crosses as byte buffers in a field's native layout: 32-bit
// integers for ftSmallint, ftInteger, ftWord and ftAutoInc, 64-bit for
// ftLargeint, a double for ftFloat, ftCurrency and the date-time types (the
// day number since 1899-12-30 with the time as fraction), one byte for
// ftBoolean, zero-terminated UTF-16 for ftWideString and ftFixedWideChar,
// zero-terminated 8-bit text for ftString. Blob and memo fields go through
// streams (CreateBlobStream). A read that answers false means NULL.
//
// Errors are exceptions derived from std::exception: EDatabaseError for
// wrong use ("No Records", "Dataset not in edit or insert mode"),
// EConvertError for texts that are no values, and EAbort, the silent abort
// (Abort()) that stops an operation without a message.
//
// Everything here is used on the main thread only.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// ---------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------

class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The silent abort: callers stop, nobody shows a message.
class EAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] void Abort();
[[noreturn]] void DatabaseError(const QString &message);

// ---------------------------------------------------------------------------
// Streams
// ---------------------------------------------------------------------------

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// A byte stream with a position.
class TStream {
public:
    virtual ~TStream() = default;
    virtual qint64 Read(void *buffer, qint64 count) = 0;
    virtual qint64 Write(const void *buffer, qint64 count) = 0;
    virtual qint64 Seek(qint64 offset, TSeekOrigin origin) = 0;
    virtual qint64 Size() = 0;

    qint64 Position() { return Seek(0, soCurrent); }
    void SetPosition(qint64 position) { Seek(position, soBeginning); }
    // Everything from the position on.
    QByteArray ReadAll();
    void WriteBytes(const QByteArray &bytes) { Write(bytes.constData(), bytes.size()); }
};

// A stream over bytes it owns.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(const QByteArray &bytes) : m_bytes(bytes) {}
    qint64 Read(void *buffer, qint64 count) override;
    qint64 Write(const void *buffer, qint64 count) override;
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    qint64 Size() override { return m_bytes.size(); }

    const QByteArray &Bytes() const { return m_bytes; }
    void Clear();

private:
    QByteArray m_bytes;
    qint64 m_position = 0;
};

enum TBlobStreamMode { bmRead, bmWrite, bmReadWrite };

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

enum TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime,
    ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle,
    ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference, ftDataSet,
    ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd, ftFixedWideChar,
    ftWideMemo, ftOraTimeStamp, ftOraInterval, ftLongWord, ftShortint, ftByte, ftExtended, ftConnection, ftParams,
    ftStream, ftTimeStampOffset, ftObject, ftSingle
};

enum TDataSetState {
    dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsOldValue, dsCurValue,
    dsBlockRead, dsInternalCalc, dsOpening
};

enum TGetMode { gmCurrent, gmNext, gmPrior };
enum TGetResult { grOK, grBOF, grEOF, grError };
// Where a buffer stands: on a record, before the first, after the last, or
// a new record that is not in the table yet.
enum TBookmarkFlag { bfCurrent, bfBOF, bfEOF, bfInserted };

enum TResyncOption { rmExact = 1, rmCenter = 2 };
using TResyncMode = unsigned; // a combination of TResyncOption

enum TDataEvent {
    deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange, deUpdateRecord, deUpdateState,
    deCheckBrowseMode, deFocusControl
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Field-definition attributes, a combination of these bits.
enum TFieldAttribute { faHiddenCol = 1, faReadonly = 2, faRequired = 4, faLink = 8, faUnNamed = 16, faFixed = 32 };

using TRecordBuffer = void *;
using TBookmark = QByteArray; // empty: no bookmark

// The day number of a date-time: days since 1899-12-30, time as fraction.
using TDateTime = double;

class TDataSet;
class TField;

// ---------------------------------------------------------------------------
// Field definitions
// ---------------------------------------------------------------------------

// What a field of the dataset is: name, type, size; the fields are made
// from the definitions when a dataset opens.
class TFieldDef {
public:
    QString Name;
    int ID = 0;        // the collection's running number, never reused
    TFieldType DataType = ftUnknown;
    int Size = 0;      // characters of string types, bytes of byte types
    int Precision = 0; // digits of decimal types; 1 marks a bit column as such
    int FieldNo = 0;   // 1-based position in the record
    unsigned Attributes = 0;
    bool Required() const { return Attributes & faRequired; }
};

class TDataSet;

// The name a definition added without one gets from its dataset: datasets
// over core-library result sets take the dataset's name, then
// "_ZelmoraInternalField" and ID + 1, which no column of a result set can
// clash with; every other dataset the dataset's name, the five characters
// of the item's class name after its first ("Field" for TFieldDef, "Index"
// for TIndexDef) and ID + 1.
QString DefItemName(const TDataSet &dataSet, const QString &itemClassName, int id);

class TFieldDefs {
public:
    explicit TFieldDefs(TDataSet *dataSet = nullptr) : m_dataSet(dataSet) {}
    // A new definition, named by DefItemName when the collection belongs
    // to a dataset.
    TFieldDef &AddFieldDef();
    void Add(const QString &name, TFieldType dataType, int size = 0, bool required = false);
    void Clear() { m_defs.clear(); }
    int Count() const { return int(m_defs.size()); }
    TFieldDef &Items(int index) { return *m_defs[std::size_t(index)]; }
    const TFieldDef &Items(int index) const { return *m_defs[std::size_t(index)]; }
    // By name, ignoring letter case; -1 or nullptr when there is none.
    int IndexOf(const QString &name) const;
    TFieldDef *Find(const QString &name);
    // The update bracket of a batch of changes; nested brackets count.
    void BeginUpdate() { ++m_updating; }
    void EndUpdate() { --m_updating; }
    bool Updating() const { return m_updating > 0; }

private:
    std::vector<std::unique_ptr<TFieldDef>> m_defs;
    TDataSet *m_dataSet = nullptr;
    int m_nextId = 0;
    int m_updating = 0;
};

// ---------------------------------------------------------------------------
// Fields
// ---------------------------------------------------------------------------

using TFieldNotifyEvent = std::function<void(TField *sender)>;
using TFieldGetTextEvent = std::function<void(TField *sender, QString &text, bool displayText)>;
using TFieldSetTextEvent = std::function<void(TField *sender, const QString &text)>;

// One column of the current record. A field reads and writes through its
// dataset, in the active record buffer; the As... accessors convert, the
// texts are what a grid shows (DisplayText) and edits (Text).
class TField {
public:
    TField() = default;
    virtual ~TField();
    TField(const TField &) = delete;
    TField &operator=(const TField &) = delete;

    TDataSet *DataSet() const { return m_dataSet; }
    QString FieldName;
    QString DisplayLabelText; // empty: the field name
    QString DisplayLabel() const { return DisplayLabelText.isEmpty() ? FieldName : DisplayLabelText; }
    void SetDisplayLabel(const QString &label) { DisplayLabelText = label; }
    // 1-based position in the record; 0 for fields of no column.
    int FieldNo = 0;
    // Place in the dataset's field list.
    int Index() const;
    TFieldType DataType() const { return m_dataType; }
    int Size = 0;
    bool ReadOnly = false;
    bool Required = false;
    bool Visible = true;
    int Tag = 0;
    TAlignment Alignment = taLeftJustify;
    int DisplayWidthValue = 0; // 0: DefaultDisplayWidth
    int DisplayWidth() const { return DisplayWidthValue > 0 ? DisplayWidthValue : DefaultDisplayWidth(); }

    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

    // Bytes of the native value in a record buffer.
    virtual int DataSize() const { return 0; }
    virtual int DefaultDisplayWidth() const { return 10; }
    bool IsBlob() const;

    // Reading and writing the value of the active record.
    bool IsNull();
    QString AsString() { return GetAsString(); }
    void SetAsString(const QString &value) { SetAsStringValue(value); }
    qint32 AsInteger() { return GetAsInteger(); }
    void SetAsInteger(qint32 value) { SetAsIntegerValue(value); }
    qint64 AsLargeInt() { return GetAsLargeInt(); }
    void SetAsLargeInt(qint64 value) { SetAsLargeIntValue(value); }
    double AsFloat() { return GetAsFloat(); }
    void SetAsFloat(double value) { SetAsFloatValue(value); }
    double AsExtended() { return GetAsExtended(); }
    float AsSingle() { return GetAsSingle(); }
    bool AsBoolean() { return GetAsBoolean(); }
    void SetAsBoolean(bool value) { SetAsBooleanValue(value); }
    TDateTime AsDateTime() { return GetAsDateTime(); }
    void SetAsDateTime(TDateTime value) { SetAsDateTimeValue(value); }
    QVariant AsVariant() { return GetAsVariant(); }
    void SetAsVariant(const QVariant &value) { SetVarValue(value); }
    // The text shown (displayText) or edited; OnGetText decides when set.
    QString DisplayText();
    QString Text();
    // Sets the value from an edited text; OnSetText decides when set.
    void SetText(const QString &text);
    void Clear();
    // Copies the value of another field or, for blobs, to a destination the
    // field knows; the base handles another TField.
    virtual void AssignTo(void *destination) { Q_UNUSED(destination); }

    // The raw road to the dataset. GetData answers false for NULL; a buffer
    // that is empty asks only that. SetData with nil makes the value NULL.
    bool GetData(QByteArray &buffer, bool nativeFormat = true);
    void SetData(const QByteArray *buffer, bool nativeFormat = true);
    // The validation a write runs first: OnValidate.
    void Validate(const QByteArray *buffer);

    // Blob fields: set by a stream that wrote.
    bool Modified = false;

protected:
    friend class TDataSet;
    virtual QString GetAsString();
    virtual void SetAsStringValue(const QString &value);
    virtual qint32 GetAsInteger();
    virtual void SetAsIntegerValue(qint32 value);
    virtual qint64 GetAsLargeInt();
    virtual void SetAsLargeIntValue(qint64 value);
    virtual double GetAsFloat();
    virtual void SetAsFloatValue(double value);
    virtual double GetAsExtended() { return GetAsFloat(); }
    virtual float GetAsSingle() { return float(GetAsFloat()); }
    virtual bool GetAsBoolean();
    virtual void SetAsBooleanValue(bool value);
    virtual TDateTime GetAsDateTime();
    virtual void SetAsDateTimeValue(TDateTime value);
    virtual QVariant GetAsVariant();
    virtual void SetVarValue(const QVariant &value);
    // The text of the value; displayText asks for the shown form.
    virtual QString GetText(bool displayText);
    virtual void SetTextValue(const QString &text) { SetAsStringValue(text); }
    // "Cannot access field 'x' as type y".
    [[noreturn]] void AccessError(const QString &typeName) const;

    void SetDataType(TFieldType type) { m_dataType = type; }

private:
    TDataSet *m_dataSet = nullptr;
    TFieldType m_dataType = ftUnknown;
};

// How a dataset makes the field of a type: a routine that answers a new
// field; nullptr means no field class.
using TFieldClass = TField *(*)();
template <class F> TField *NewField() { return new F; }

// ---------------------------------------------------------------------------
// Data links
// ---------------------------------------------------------------------------

// A view of a dataset (a grid, an edit): it asks for a number of record
// buffers and is told of every change. Its window of records starts at
// FirstRecord in the dataset's window and always holds the active record.
class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink &) = delete;
    TDataLink &operator=(const TDataLink &) = delete;

    TDataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet *dataSet);
    bool Active() const;
    int BufferCount() const { return m_bufferCount; }
    void SetBufferCount(int count);
    // The active record within the link's window, and the records it holds.
    int ActiveRecord() const;
    void SetActiveRecord(int index);
    int RecordCount() const;
    bool Editing() const;
    bool Edit();

protected:
    friend class TDataSet;
    virtual void ActiveChanged() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    // The active record moved by distance records.
    virtual void DataSetScrolled(int distance) { Q_UNUSED(distance); DataSetChanged(); }
    virtual void RecordChanged(TField *field) { Q_UNUSED(field); }
    virtual void EditingChanged() {}
    virtual void LayoutChanged() { DataSetChanged(); }
    // Before a post: write pending edits into the fields.
    virtual void UpdateData() {}
    virtual void CheckBrowseMode() {}
    virtual void FocusControl(TField *field) { Q_UNUSED(field); }

private:
    void updateRange();
    void dataEvent(TDataEvent event, TField *field, int info);

    TDataSet *m_dataSet = nullptr;
    int m_bufferCount = 1;
    int m_firstRecord = 0;
    bool m_editing = false;
};

// ---------------------------------------------------------------------------
// The dataset
// ---------------------------------------------------------------------------

using TDataSetNotifyEvent = std::function<void(TDataSet *dataSet)>;

class TDataSet {
public:
    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet &) = delete;
    TDataSet &operator=(const TDataSet &) = delete;

    // --- Opening --------------------------------------------------------------
    // The component name of the dataset; empty unless given.
    QString Name;
    // The name of the dataset's most derived class, as written in code.
    QString ClassName() const;

    bool Active() const { return m_state != dsInactive; }
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const { return m_state; }

    // --- Fields ---------------------------------------------------------------
    TFieldDefs &FieldDefs() { return m_fieldDefs; }
    int FieldCount() const { return int(m_fields.size()); }
    TField *Fields(int index) const { return m_fields[std::size_t(index)].get(); }
    // By name, ignoring letter case.
    TField *FindField(const QString &name) const;
    // As FindField; "Field 'x' not found" when there is none.
    TField *FieldByName(const QString &name) const;
    // Makes a field of the definition's type; it belongs to the dataset.
    TField *CreateField(const TFieldDef &def);

    // --- Navigation -----------------------------------------------------------
    virtual void First();
    virtual void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Moves by distance records (fewer at either end); answers the distance
    // moved.
    virtual int MoveBy(int distance);
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    bool IsEmpty() { return m_recordCount == 0 && !(m_state == dsInsert); }
    // 1-based number of the active record, -1 when there is none.
    int RecNo() { return GetRecNo(); }
    void SetRecNo(int value) { SetRecNoValue(value); }
    int RecordCount() { return GetRecordCount(); }
    bool ControlsDisabled() const { return m_disableCount > 0; }
    void DisableControls();
    void EnableControls();

    // --- Bookmarks ------------------------------------------------------------
    TBookmark GetBookmark();
    void GotoBookmark(const TBookmark &bookmark);
    virtual bool BookmarkValid(const TBookmark &bookmark) { return !bookmark.isEmpty(); }
    virtual int CompareBookmarks(const TBookmark &a, const TBookmark &b);
    int BookmarkSize() const { return m_bookmarkSize; }

    // --- Editing --------------------------------------------------------------
    bool CanModify() { return GetCanModify(); }
    void Edit();
    virtual void Insert();
    virtual void Append();
    virtual void Post();
    virtual void Cancel();
    virtual void Delete();
    // Re-reads the records around the active one.
    void Refresh();
    // Leaves edit or insert state by posting; nothing in browse state.
    void CheckBrowseMode();
    // Every pending change at once: a dataset with cached updates posts or
    // drops all of them; here there is only the active record's edit.
    virtual void PostAll() { CheckBrowseMode(); }
    virtual void CancelAll()
    {
        if (m_state == dsEdit || m_state == dsInsert)
            Cancel();
    }
    // Whether cached changes wait for PostAll; none here.
    virtual bool CachedUpdateContentChanged() { return false; }
    bool Modified() const { return m_modified; }
    void SetModified(bool value) { m_modified = value; }
    void CheckActive() const;

    // --- Field data -----------------------------------------------------------
    // The active record's bytes of a field; false for NULL.
    virtual bool GetFieldData(TField *field, QByteArray &buffer);
    virtual bool GetFieldData(TField *field, QByteArray &buffer, bool nativeFormat);
    // Writes the bytes (nil: NULL) into the active record.
    virtual void SetFieldData(TField *field, const QByteArray *buffer);
    virtual void SetFieldData(TField *field, const QByteArray *buffer, bool nativeFormat);
    virtual std::unique_ptr<TStream> CreateBlobStream(TField *field, TBlobStreamMode mode);
    // Whether a blob field of the active record is NULL. The base takes an
    // empty blob for NULL; a dataset that keeps an empty value apart from
    // NULL answers itself.
    virtual bool BlobIsNull(TField *field);
    // Converts between a field's layout and the dataset's native one; the
    // base copies.
    virtual void DataConvert(TField *field, const QByteArray &source, QByteArray &dest, bool toNative);

    // --- Views and events ---------------------------------------------------------
    // Tells every data link; a change of a field also fires its OnChange.
    void DataEvent(TDataEvent event, TField *field = nullptr, int info = 0);
    TRecordBuffer ActiveBuffer() const;
    int ActiveRecord() const { return m_activeRecord; }
    // The number of buffers in the window holding records.
    int BufferedRecordCount() const { return m_recordCount; }
    int BufferCount() const { return int(m_buffers.size()); }
    TRecordBuffer Buffer(int index) const { return m_buffers[std::size_t(index)]; }

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, OnNewRecord;

protected:
    // --- The hooks of a descendant -------------------------------------------
    virtual TRecordBuffer AllocRecordBuffer() = 0;
    virtual void FreeRecordBuffer(TRecordBuffer &buffer) = 0;
    virtual TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) = 0;
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual bool IsCursorOpen() = 0;
    virtual void InternalFirst() = 0;
    virtual void InternalLast() = 0;
    virtual void InternalInitFieldDefs() = 0;
    virtual void InternalHandleException() {}
    // Positions the cursor on the record of the buffer.
    virtual void InternalSetToRecord(TRecordBuffer buffer) = 0;
    virtual void InternalGotoBookmark(const TBookmark &bookmark) = 0;
    virtual void GetBookmarkData(TRecordBuffer buffer, TBookmark &data) = 0;
    virtual void SetBookmarkData(TRecordBuffer buffer, const TBookmark &data) = 0;
    virtual TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) = 0;
    virtual void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag value) = 0;
    virtual void InternalInitRecord(TRecordBuffer buffer) { Q_UNUSED(buffer); }
    virtual void InternalEdit() {}
    virtual void InternalInsert() {}
    virtual void InternalPost() {}
    virtual void InternalCancel() {}
    virtual void InternalDelete() {}
    virtual void InternalRefresh() {}
    virtual bool GetCanModify() { return true; }
    virtual int GetRecordCount() { return -1; }
    virtual int GetRecNo() { return -1; }
    virtual void SetRecNoValue(int value) { Q_UNUSED(value); }
    // The class of the fields of a type; the base knows the plain ones.
    virtual TFieldClass GetFieldClass(TFieldType fieldType);

    // --- What the hooks build on -----------------------------------------------
    // Makes a field for every definition; an unknown type raises.
    void CreateFields();
    void DestroyFields();
    // Reads the definitions through InternalInitFieldDefs.
    void InitFieldDefs();
    // Refills the window around the cursor: the record under the cursor (or,
    // unless exact, the next or prior one) becomes active, centred in the
    // window or where the active record stood.
    void Resync(TResyncMode mode);
    // Puts the descendant's cursor on the active record.
    void UpdateCursorPos();
    // The buffer the cursor stands on changes to index (-1 unknown).
    void SetCurrentRecord(int index);
    void ClearBuffers();
    void SetState(TDataSetState value);
    void SetBookmarkSize(int size) { m_bookmarkSize = size; }
    // Runs work; an exception from it goes to InternalHandleException.
    void CursorPosChanged() { m_currentRecord = -1; }
    void DoBeforeScroll();
    void DoAfterScroll();

private:
    friend class TDataLink;
    void openCursor();
    void closeCursor();
    void setBufferCount(int count);
    void updateBufferCount();
    bool getNextRecord();
    bool getPriorRecord();
    void getNextRecords();
    void getPriorRecords();
    void beginInsertAppend();
    void endInsertAppend();
    void notifyLinks(TDataEvent event, TField *field, int info);
    void freeBuffers();
    void freeBuffer(TRecordBuffer &buffer) { if (buffer) FreeRecordBuffer(buffer); }

    TDataSetState m_state = dsInactive;
    TFieldDefs m_fieldDefs{this};
    std::vector<std::unique_ptr<TField>> m_fields;
    std::vector<TDataLink *> m_links;
    std::vector<TRecordBuffer> m_buffers;
    int m_recordCount = 0;
    int m_activeRecord = 0;
    int m_currentRecord = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    int m_bookmarkSize = 0;
    int m_disableCount = 0;
    bool m_changedWhileDisabled = false;
};

// Shows an exception that reached the top of an operation (the message box
// of the platform); EAbort shows nothing.
void ApplicationHandleException(const std::exception &error);
