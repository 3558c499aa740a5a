/*
 * Presents a result set held by the core library as a dataset whose rows are numbers: a record
 * buffer carries a row index, and cell contents are fetched through CoreFacade with the handle
 * given to SetCCHandle. Opening reads the column list, derives field definitions from connection
 * and core type, creates the fields and then labels and adjusts them. Reads turn the core's text
 * into the field's type or a localized text; writes turn field buffers back into text for the
 * core. Blob streams work on the raw bytes of a cell. The handle must be set before opening, since
 * names, types and row count come from it.
 */
#include "CCDataset.h"

#include "CCZelmora.h"
#include "CodePage.h"
#include "InvariantNumbers.h"
#include "Localization.h"
#include "ZelmoraRoutines_Strings.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstring>

using namespace libkorInterface;

namespace {


// The size counts characters, not bytes; the leading true marks the type as set, which
// InternalInitFieldDefs tests before it copies it into a definition.
TCCFieldDefType text(int size) { return {true, ftWideString, size, 0}; }
TCCFieldDefType blobType(TFieldType type) { return {true, type, 0, 0}; }
// A column that no type of its own fits (a Boolean kept as TINYINT(1) on
// MySQL and MariaDB, the columns of an ODBC source) is shown as the text the
// core library gives: without a type the result would not open at all and
// the grid would stay blank.
TCCFieldDefType asText() { return text(65536); }

// In the grid a number is kept as text, so its digits reach the user as the core spells them; a
// report gets a real numeric field it can calculate with.
TCCFieldDefType numberText(bool forReport) { return forReport ? blobType(ftInteger) : text(100); }
TCCFieldDefType decimalText(bool forReport) { return forReport ? blobType(ftFloat) : text(100); }
// The limit itself still counts as text: a length of 65536 gives a wide string of that size, 65537
// gives a memo.
TCCFieldDefType byLength(qint32 length) { return length <= 65536 ? text(length) : blobType(ftWideMemo); }

} // namespace

// A connection type missing from the list counts as not SQL, so ccMONGODB, ccREDIS, ccConceptual,
// ccLogical and ccUnknown answer false. A new SQL server type has to be added here by hand.
bool IsSqlFamily(TCCConnType type)
{
    switch (type) {
    case ccMYSQL:
    case ccPGSQL:
    case ccORA:
    case ccSQLITE:
    case ccMSSQL:
    case ccMARIADB:
    case ccODBC:
    case ccSNOWFLAKE:
    case ccDAMENG: return true;
    default: return false;
    }
}

// Works in two stages. SQLite, MongoDB, Redis, ODBC and the two model types are settled in the
// first switch and return there; the remaining connections go on to the table by core type. Each
// path returns a type, because a column without one would keep the result from opening.
TCCFieldDefType CCDatasetFieldDefType(TCCConnType connType, TCMDatasetFieldType coreType, qint32 length,
                                      bool forReport, bool quickMode)
{
    switch (connType) {
    case ccSQLITE:
        // SQLite has its own rules for reports: integers and floats become numeric fields, blobs
        // stay blobs, and the rest goes by length. A length of 200 gives text 65536, and so does
        // 65535, while 65536 already gives a memo.
        if (forReport) {
            if (coreType == DatasetFieldTypeInt)
                return numberText(true);
            if (coreType == DatasetFieldTypeFloat)
                return decimalText(true);
            if (coreType == DatasetFieldTypeBlob)
                return blobType(ftBlob);
            return length >= 65536 ? blobType(ftWideMemo) : text(65536);
        }
        if (coreType == DatasetFieldTypeInt || coreType == DatasetFieldTypeFloat)
            return text(100);
        // Outside reports a SQLite column that is not a number becomes a memo, or a blob in quick
        // mode, whatever its declared length.
        return blobType(quickMode ? ftBlob : ftWideMemo);
    case ccMONGODB:
    case ccREDIS: return text(65536);
    case ccODBC:
    case ccConceptual:
    case ccLogical: return asText();
    default: break;
    }

    // An unknown connection follows the MySQL column of the table, apart from the Boolean case
    // below, where it gets a real Boolean field instead of text.
    const bool mysql = connType == ccMYSQL || connType == ccMARIADB || connType == ccUnknown;
    const bool mssql = connType == ccMSSQL;
    // The "other" column of the table: text 65536, or by length on SQL Server.
    const TCCFieldDefType other = mssql ? byLength(length) : text(65536);
    switch (coreType) {
    case DatasetFieldTypeDefault:
    case DatasetFieldTypeFile: return mysql ? asText() : other;
    case DatasetFieldTypeBool:
        if (mysql)
            return connType == ccUnknown ? blobType(ftBoolean) : asText();
        return other;
    case DatasetFieldTypeInt:
    case DatasetFieldTypeUInt:
    case DatasetFieldTypeInt64:
    case DatasetFieldTypeUInt64: return numberText(forReport);
    case DatasetFieldTypeDouble:
    case DatasetFieldTypeFloat: return decimalText(forReport);
    // On SQL Server the length merely chooses between text and memo and is not used as the field
    // size: 50 gives text 65536, while 70000, and also 0 or a negative length, gives a memo.
    case DatasetFieldTypeString:
        if (mssql)
            return length > 0 && length <= 65536 ? text(65536) : blobType(ftWideMemo);
        return text(65536);
    case DatasetFieldTypeStringBlob:
        // Quick mode matters here for Oracle alone; other connections get a memo for long text in
        // both modes.
        return connType == ccORA && quickMode ? blobType(ftBlob) : blobType(ftWideMemo);
    case DatasetFieldTypeDate: return blobType(ftDate);
    case DatasetFieldTypeTime: return blobType(ftTime);
    case DatasetFieldTypeTimeWithTimeZone: return blobType(mysql ? ftDateTime : ftTime);
    case DatasetFieldTypeDateTime:
    case DatasetFieldTypeDateTimeWithTimeZone: return blobType(ftDateTime);
    case DatasetFieldTypeBlob: return blobType(ftBlob);
    case DatasetFieldTypeEnum:
    case DatasetFieldTypeSet: return other;
    // For MySQL the bit column keeps its own length as the size and carries a precision of 1; the
    // other connections treat it like an enum.
    case DatasetFieldTypeBit: return mysql ? TCCFieldDefType{true, ftWideString, length, 1} : other;
    case DatasetFieldTypeBinary: return mysql ? blobType(ftBlob) : other;
    case DatasetFieldTypeGUID:
        if (mysql)
            return asText();
        if (mssql)
            return length > 0 && length <= 65536 ? text(65536) : blobType(ftWideMemo);
        return other;
    default: return asText();
    }
}

// ---------------------------------------------------------------------------
// Life
// ---------------------------------------------------------------------------

TCCDataset::TCCDataset() { SetBookmarkSize(8); }

// Closing happens here because a base class destructor could no longer reach this class's
// InternalClose. Errors are swallowed, since an exception leaving a destructor would end the
// program.
TCCDataset::~TCCDataset()
{
    try {
        Close();
    } catch (...) {
    }
}

// The event goes out on a real change only, so setting the same value again causes no refresh of
// attached controls.
void TCCDataset::SetReadOnly(bool value)
{
    if (FReadOnly == value)
        return;
    FReadOnly = value;
    DataEvent(deDataSetChange);
}

// Connection type and display code page are read once per handle and then used for field types,
// names and cell texts. Cached row texts belong to the previous handle and are dropped first. A
// null handle leaves the last connection type and code page in place.
void TCCDataset::SetCCHandle(void *value)
{
    FCCHandle = value;
    FRowTexts.Clear();
    if (value) {
        FConnType = CoreFacade->obtainDatasetConnType(value);
        FDisplayCodePage = CoreFacade->obtainDisplayDataEncoding(value);
    }
}

// This is a counter, not a switch, so nested callers can each disable and enable. After true,
// true, false the count is 1 and posting stays disabled; a surplus false leaves it at 0.
void TCCDataset::SetDisablePostAll(bool value)
{
    if (value)
        ++FDisablePostAllCount;
    else if (FDisablePostAllCount > 0)
        --FDisablePostAllCount;
}

// The buffer holds a row index and a bookmark flag, no cell data, so its size does not depend on
// the columns. FreeRecordBuffer is its counterpart: it deletes through infoOf, with the real type,
// and nulls the caller's pointer.
TRecordBuffer TCCDataset::AllocRecordBuffer() { return new TRecordInfo(); }

void TCCDataset::FreeRecordBuffer(TRecordBuffer &buffer)
{
    delete infoOf(buffer);
    buffer = nullptr;
}

// ---------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------

void TCCDataset::InternalOpen()
{
    // Must be set before InitFieldDefs, because InternalInitFieldDefs returns without defining
    // anything while the cursor is not open.
    FCursorOpened = true;
    // Position -1 lies before the first row, so the first gmNext in GetRecord lands on row 0.
    FCurRec = -1;
    // Has to come before the field definitions: InternalInitFieldDefs makes one definition per
    // entry loaded here.
    LoadFieldInfos();
    const qint32 rows = CoreFacade->obtainNumberOfRows(FCCHandle);
    // A negative row count from the core is taken as no rows; cast to std::size_t unchanged, it
    // would become a huge number.
    FRecordInfos.ResetPlain(std::size_t(std::max(rows, 0)));
    InitFieldDefs();
    DestroyFields();
    CreateFields();
    FRowTexts.Clear();
    // Labels and properties are set on the field objects, so both steps have to follow
    // CreateFields.
    UpdateFieldLabels();
    AdjustFieldProperties();
}

// Drops what InternalOpen built: cached texts, row and column lists and the fields. The core's
// handle is not released here; it stays in FCCHandle, so the dataset can be opened again on it.
void TCCDataset::InternalClose()
{
    FRowTexts.Clear();
    ClearRecordInfos();
    ClearFieldInfos();
    FCurRec = -1;
    FCursorOpened = false;
    DestroyFields();
}

// The list keeps one entry per core column in core order. Other methods find a column's entry at
// FieldNo - 1, so no column may be skipped or reordered here.
void TCCDataset::LoadFieldInfos()
{
    FFieldInfos.clear();
    const qint32 columns = CoreFacade->obtainNumberOfColumns(FCCHandle);
    for (qint32 i = 0; i < columns; ++i) {
        TFieldInfo info;
        info.FieldName = CoreFacade->obtainFieldDisplayNameAtIndex(FCCHandle, i);
        // On Oracle and SQLite the row id column arrives under an alias; it is renamed here,
        // before definitions and labels are made, so both show ROWID.
        if ((FConnType == ccORA || FConnType == ccSQLITE) && info.FieldName == QLatin1String("ZELMORA_ROWID"))
            info.FieldName = QStringLiteral("ROWID");
        info.FieldType = CoreFacade->obtainFieldTypeAtIndex(FCCHandle, i);
        FFieldInfos.push_back(info);
    }
}

void TCCDataset::InternalInitFieldDefs()
{
    if (!FCursorOpened)
        return;
    TFieldDefs &defs = FieldDefs();
    defs.BeginUpdate();
    defs.Clear();
    for (int i = 0; i < int(FFieldInfos.size()); ++i) {
        // A column without a name keeps the definition's generated name.
        TFieldDef &def = defs.AddFieldDef();
        const QString base = FFieldInfos[std::size_t(i)].FieldName.isEmpty() ? def.Name
                                                                              : FFieldInfos[std::size_t(i)].FieldName;
        QString name = base;
        // Looks for the first free name by appending 1, 2 and so on to the base. Three columns
        // called id become id, id1 and id2. The new definition is already in the list, so finding
        // it at its own index i is no clash.
        for (int k = 1; defs.IndexOf(name) >= 0 && defs.IndexOf(name) != i; ++k)
            name = base + QString::number(k);
        def.Name = name;
        def.Attributes = 0;
        // Field numbers start at 1 and core columns at 0; this is where the offset arises that the
        // rest of the class removes with FieldNo - 1.
        def.FieldNo = i + 1;
        const TCMDatasetFieldType coreType = CoreFacade->obtainFieldTypeAtIndex(FCCHandle, i);
        const qint32 length = CoreFacade->obtainFieldLength(FCCHandle, i);
        if (!CoreFacade->obtainFieldIsEditable(FCCHandle, i))
            def.Attributes |= faReadonly;
        // ForReport and QuickMode are read at this moment, so a later change of either has no
        // effect on the field types until the definitions are built again, as RecreateFields does.
        const TCCFieldDefType type = CCDatasetFieldDefType(FConnType, coreType, length, ForReport, QuickMode);
        if (type.HasType) {
            def.DataType = type.DataType;
            def.Size = type.Size;
            def.Precision = type.Precision;
        }
    }
    defs.EndUpdate();
}

// Shows the column's name as the core gave it, without the number added to make it unique: the
// second id column is named id1 but labelled id. Memo fields also receive the display code page.
void TCCDataset::UpdateFieldLabels()
{
    const quint16 codePage = quint16(FDisplayCodePage);
    for (int i = 0; i < FieldCount(); ++i) {
        TField *field = Fields(i);
        if (field->FieldNo - 1 >= 0 && field->FieldNo - 1 < int(FFieldInfos.size()))
            field->SetDisplayLabel(FFieldInfos[std::size_t(field->FieldNo - 1)].FieldName);
        if (auto *memo = dynamic_cast<TTovelWideMemoField *>(field))
            memo->Codepage = codePage;
    }
}

void TCCDataset::AdjustFieldProperties()
{
    for (const TFieldInfo &info : FFieldInfos) {
        // By name: a repeated display name reaches its first field.
        TField *field = FindField(info.FieldName);
        if (!field)
            continue;
        const TCMDatasetFieldType type = info.FieldType;
        // Both range tests rely on the order of the enum: the number types from Int to Float and
        // the date types from Date to DateTimeWithTimeZone have to stay contiguous. A new type
        // placed inside a range is aligned or marked along with it.
        if (type >= DatasetFieldTypeInt && type <= DatasetFieldTypeFloat)
            field->Alignment = taRightJustify;
        const bool withZone = type == DatasetFieldTypeTimeWithTimeZone || type == DatasetFieldTypeDateTimeWithTimeZone;
        if (type >= DatasetFieldTypeDate && type <= DatasetFieldTypeDateTimeWithTimeZone) {
            if (auto *dateTime = dynamic_cast<TTovelDateTimeField *>(field))
                dateTime->DateTimeType = withZone ? dttTimestampTZ : dttTimestamp;
        }
        // SetAsDateTimeValue of the Oracle field reads this flag to choose its text format.
        if (FConnType == ccORA && withZone) {
            if (auto *oracle = dynamic_cast<TTovelDateTimeField_ORA *>(field))
                oracle->HasTimeZone = true;
        }
    }
}

// Returns the factory that creates the field object for a type; types that are not listed go to
// the base class.
TFieldClass TCCDataset::GetFieldClass(TFieldType fieldType)
{
    // This test has to stand before the switch, whose own cases would give Oracle times the
    // general field classes, without the text formats of TTovelDateTimeField_ORA.
    if (FConnType == ccORA && (fieldType == ftTime || fieldType == ftDateTime))
        return &NewField<TTovelDateTimeField_ORA>;
    switch (fieldType) {
    case ftWideString:
    case ftFixedWideChar: return &NewField<TTovelWideStringField>;
    case ftWideMemo: return &NewField<TTovelWideMemoField>;
    case ftSmallint: return &NewField<TTovelSmallintField>;
    case ftInteger: return &NewField<TTovelIntegerField>;
    case ftWord: return &NewField<TTovelWordField>;
    case ftLargeint: return &NewField<TTovelLargeIntField>;
    case ftFloat: return &NewField<TTovelFloatField>;
    case ftDate: return &NewField<TTovelDateField>;
    case ftTime: return &NewField<TTovelTimeField>;
    case ftDateTime: return &NewField<TTovelDateTimeField>;
    case ftBlob: return &NewField<TCCBlobField>;
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob: return &NewField<TTovelBlobField>;
    default: return TDataSet::GetFieldClass(fieldType);
    }
}

// Rebuilds the fields without closing, so the row list, the column list and the cursor position
// survive. The state is inactive while the fields are exchanged. The column names are those of the
// last open, because LoadFieldInfos is not run again.
void TCCDataset::RecreateFields()
{
    SetState(dsInactive);
    try {
        DestroyFields();
        InitFieldDefs();
        CreateFields();
        // Cached row texts were gathered for the old set of fields, so they go before Resync reads
        // the records again.
        FRowTexts.Clear();
        Resync(0);
        UpdateFieldLabels();
        AdjustFieldProperties();
    } catch (...) {
        // A failure must not leave the dataset looking closed while its cursor is still open, so
        // the browse state is restored before the exception travels on.
        SetState(dsBrowse);
        throw;
    }
    SetState(dsBrowse);
}

// Rethrows the exception being handled to learn its type, so it may be called only from within a
// catch block; without a current exception the bare throw would terminate the program. Exceptions
// not derived from std::exception are dropped.
void TCCDataset::InternalHandleException()
{
    try {
        throw;
    } catch (const std::exception &error) {
        ApplicationHandleException(error);
    } catch (...) {
    }
}

// ---------------------------------------------------------------------------
// Navigation
// ---------------------------------------------------------------------------

TGetResult TCCDataset::GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck)
{
    // Without rows the answer is grEOF in whichever mode was asked, and the buffer is left
    // untouched.
    const qint64 count = qint64(FRecordInfos.size());
    if (count == 0)
        return grEOF;
    // The cursor may stand at most one past the last row. With 10 rows a position of 12 becomes
    // 10, from where gmPrior reaches row 9, the last one.
    if (FCurRec > count)
        FCurRec = count;
    TGetResult result = grOK;
    switch (mode) {
    case gmCurrent:
        if (FCurRec < 0 || FCurRec >= count)
            result = grError;
        break;
    // The cursor stays on the last row when there is no next one. With 3 rows and a start at -1,
    // four calls give rows 0, 1 and 2 and then grEOF, with FCurRec still 2.
    case gmNext:
        if (FCurRec >= count - 1)
            result = grEOF;
        else
            ++FCurRec;
        break;
    case gmPrior:
        if (FCurRec <= 0)
            result = grBOF;
        else
            --FCurRec;
        break;
    }
    // The buffer is filled on success alone. From here on the row index in it stands for the
    // record: InternalSetToRecord and the bookmarks take the position from it.
    if (result == grOK) {
        TRecordInfo *info = infoOf(buffer);
        info->BookmarkFlag = bfCurrent;
        info->RecordIndex = FRecordInfos[std::size_t(FCurRec)].RecordIndex;
    } else if (result == grError && doCheck) {
        DatabaseError(Localization::rsNoRecords);
    }
    return result;
}

void TCCDataset::InternalSetToRecord(TRecordBuffer buffer) { FCurRec = infoOf(buffer)->RecordIndex; }

// A bookmark is the row index as eight raw bytes. A shorter one fills the low bytes of a zeroed
// value on a little-endian machine. The range is not tested here; a position outside the rows
// shows up as grError when GetRecord is asked for gmCurrent.
void TCCDataset::InternalGotoBookmark(const TBookmark &bookmark)
{
    qint64 value = 0;
    std::memcpy(&value, bookmark.constData(), std::min<std::size_t>(8, std::size_t(bookmark.size())));
    FCurRec = value;
}

// Copies the bytes of the index, so the bookmark outlives the buffer. It names a position, not a
// record: once rows are inserted or removed before it, it points at another record.
void TCCDataset::GetBookmarkData(TRecordBuffer buffer, TBookmark &data)
{
    data = QByteArray(reinterpret_cast<const char *>(&infoOf(buffer)->RecordIndex), 8);
}

void TCCDataset::SetBookmarkData(TRecordBuffer buffer, const TBookmark &data)
{
    qint64 value = 0;
    std::memcpy(&value, data.constData(), std::min<std::size_t>(8, std::size_t(data.size())));
    infoOf(buffer)->RecordIndex = value;
}

TBookmarkFlag TCCDataset::GetBookmarkFlag(TRecordBuffer buffer) { return TBookmarkFlag(infoOf(buffer)->BookmarkFlag); }

void TCCDataset::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag value) { infoOf(buffer)->BookmarkFlag = value; }

int TCCDataset::GetRecNo() { return recNoOf(ActiveBuffer()); }

// Record numbers start at 1, so number 1 sets the cursor to 0. The browse check comes before the
// comparison, because leaving an edit may itself change the current record.
void TCCDataset::SetRecNoValue(int value)
{
    CheckBrowseMode();
    if (value == RecNo())
        return;
    DoBeforeScroll();
    FCurRec = value - 1;
    CursorPosChanged();
    Resync(0);
    DoAfterScroll();
}

// With 10 rows the indexes 0 to 9 are valid. An empty bookmark, a closed cursor or an empty result
// answer false before the bytes are looked at.
bool TCCDataset::BookmarkValid(const TBookmark &bookmark)
{
    if (bookmark.isEmpty() || !FCursorOpened || FRecordInfos.empty())
        return false;
    qint64 value = 0;
    std::memcpy(&value, bookmark.constData(), std::min<std::size_t>(8, std::size_t(bookmark.size())));
    return value >= 0 && value < qint64(FRecordInfos.size());
}

// Orders bookmarks by row index. An invalid first argument gives -1 whatever the second one is, so
// two invalid bookmarks do not compare as equal.
int TCCDataset::CompareBookmarks(const TBookmark &a, const TBookmark &b)
{
    if (!BookmarkValid(a))
        return -1;
    if (!BookmarkValid(b))
        return 1;
    qint64 x = 0, y = 0;
    std::memcpy(&x, a.constData(), 8);
    std::memcpy(&y, b.constData(), 8);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// An index past the end goes to the last row: with 10 rows, 15 becomes 9. If there are no rows the
// position is -1, and the resync then uses rmCenter, since there is no exact record to hit.
void TCCDataset::GotoBookmark2(const TBookmark &bookmark)
{
    if (bookmark.isEmpty())
        return;
    CheckBrowseMode();
    qint64 value = 0;
    std::memcpy(&value, bookmark.constData(), std::min<std::size_t>(8, std::size_t(bookmark.size())));
    FCurRec = std::min(value, qint64(FRecordInfos.size()) - 1);
    CursorPosChanged();
    Resync(FCurRec < 0 ? rmCenter : rmExact);
}

// Unlike GotoBookmark2 it takes a record number starting at 1. With 10 rows, 3 goes to index 2,
// and 10 or 25 to index 9. The number 0 gives -1 and with it the rmCenter resync; negative numbers
// are ignored.
void TCCDataset::GotoMyBookmark(qint32 bookmark)
{
    if (bookmark < 0)
        return;
    CheckBrowseMode();
    const qint64 count = qint64(FRecordInfos.size());
    FCurRec = bookmark < count ? bookmark - 1 : count - 1;
    CursorPosChanged();
    Resync(FCurRec < 0 ? rmCenter : rmExact);
}

// Pending edits are posted before leaving for the first row, unless the edited row is row 1
// itself, where the move would not leave it. A dataset stacked on another one does not post on its
// own. Last follows the same rule with the last row.
void TCCDataset::First()
{
    if (PostsAll() && ObtainStackedDatasetIsRoot() && !IsRecordEdited(1))
        PostAll();
    TDataSet::First();
}

void TCCDataset::Last()
{
    if (PostsAll() && ObtainStackedDatasetIsRoot() && !IsRecordEdited(int(FRecordInfos.size())))
        PostAll();
    TDataSet::Last();
}

// Here posting follows the move, because the target row has to be known to tell whether it is the
// edited one.
int TCCDataset::MoveBy(int distance)
{
    const bool wasEof = Eof();
    const int before = RecNo();
    const int moved = TDataSet::MoveBy(distance);
    // A move that starts at the end of the data can land on another row than asked for, and a
    // second move makes up the difference. From row 10 with -3 the target is 7; after landing on 8
    // it moves by 7 - 8 = -1. The result still reports the first move.
    if (wasEof && RecNo() != before + distance)
        TDataSet::MoveBy(before + distance - RecNo());
    if (PostsAll() && (wasEof || Eof() || !IsRecordEdited(RecNo())) && ObtainStackedDatasetIsRoot())
        PostAll();
    return moved;
}

// Edits pending on other rows are posted before a new row comes in, so they are not mixed with it.
// Append does the same, even when it then adds no row because appending is disabled or the dataset
// is read-only.
void TCCDataset::Insert()
{
    if (PostsAll() && ObtainStackedDatasetIsRoot())
        PostAll();
    TDataSet::Insert();
}

void TCCDataset::Append()
{
    if (PostsAll() && ObtainStackedDatasetIsRoot())
        PostAll();
    if (!DisableAppend && !FReadOnly)
        TDataSet::Append();
}

// ---------------------------------------------------------------------------
// Reading a cell
// ---------------------------------------------------------------------------

qint32 TCCDataset::lastRow() { return CoreFacade->obtainNumberOfRows(FCCHandle) - 1; }

// Tells whether a cell's text can hold a decimal separator that needs converting. Integer types
// answer false because they have none. The SQL connections decide by column; a MongoDB column can
// mix types, so the value type of the single cell is asked.
bool TCCDataset::isNumericText(int fieldNo, qint32 row)
{
    if (fieldNo < 1 || fieldNo > int(FFieldInfos.size()))
        return false;
    switch (FConnType) {
    case ccMYSQL:
    case ccPGSQL:
    case ccORA:
    case ccSQLITE:
    case ccMSSQL:
    case ccMARIADB:
    case ccODBC: {
        const TCMDatasetFieldType type = FFieldInfos[std::size_t(fieldNo - 1)].FieldType;
        return type == DatasetFieldTypeDouble || type == DatasetFieldTypeFloat;
    }
    case ccMONGODB: {
        // The row is counted from 0 here, while GetCellValueType expects a number from 1.
        const TCMDatasetValueType type = GetCellValueType(fieldNo, row + 1);
        return type == DatasetValueTypeDouble || type == DatasetValueTypeDecimal128;
    }
    default: return false;
    }
}

// Prepares a number typed in the user's format for the core, which takes a point and no grouping.
// When the decimal separator is already a point, removing the thousand separator is enough:
// 1,234.5 becomes 1234.5. The last argument is the index of the table's last entry, 0 or 1.
QString TCCDataset::toInvariantNumber(const QString &text) const
{
    QList<TCharReplacement> table;
    if (DecimalSeparator == '.') {
        table.append({QString(ThousandSeparator), QString()});
    } else {
        table.append({QString(DecimalSeparator), QStringLiteral(".")});
        table.append({QString(ThousandSeparator), QString()});
    }
    return ReplaceCharsByTable(text, table, int(table.size()) - 1);
}

bool TCCDataset::GetFieldData(TField *field, QByteArray &buffer)
{
    qint32 length = 0;
    return GetFieldData(field, buffer, length);
}

// Exchanges the first point for the user's decimal separator and adds no grouping: 1234.5 becomes
// 1234,5. One character replaces another, so the text keeps its length.
void TCCDataset::localizeNumberText(QString &text, int fieldNo, qint32 row)
{
    if (!isNumericText(fieldNo, row))
        return;
    const qsizetype point = text.indexOf('.');
    if (point >= 0)
        text[point] = DecimalSeparator;
}

// The path by which a cell's text reaches the grid without going through a byte buffer. False
// means no data, with the text left empty; NULL and an empty text look the same to the caller
// here, and BlobIsNull is the method that tells them apart.
bool TCCDataset::GetFieldText(TField *field, QString &text, qsizetype maxLength)
{
    const TRecordBuffer buffer = ActiveBuffer();
    if (!buffer || field->FieldNo <= 0 || field->FieldNo > int(FFieldInfos.size())) {
        text.clear();
        return false;
    }
    const qint32 row = rowOf(buffer, false);
    const qint32 column = field->FieldNo - 1;
    if (blobAsText(column)) {
        // Such a column shows a label from its field instead of its contents, so the text cannot
        // reveal a NULL and the core is asked for it.
        if (CoreFacade->obtainDataIsNull(FCCHandle, column, row)) {
            text.clear();
            return false;
        }
        text = field->AsString();
    } else {
        // A NULL cell's display text is empty, and an empty text reads as
        // no data as well: no separate NULL question is needed. The text
        // comes into the caller's string, in its storage where it can.
        if (!rowTexts().Text(FCCHandle, row, column, FDisplayCodePage, text))
            CoreFacade->obtainDisplayData(FCCHandle, column, row, FDisplayCodePage, text);
        spellMongoBoolean(column, text);
    }
    if (text.isEmpty())
        return false;
    localizeNumber(text, field->FieldNo, row);
    // A negative limit means none. Cutting comes after localizing, which does not change the
    // length.
    if (maxLength >= 0 && text.size() > maxLength)
        text.truncate(maxLength);
    return true;
}

// Fills a field's buffer from the core's text, converted to the field's data type. False means
// NULL or empty; a text that does not parse as the integer or Boolean wanted raises EConvertError
// instead.
bool TCCDataset::GetFieldData(TField *field, QByteArray &buffer, qint32 &bufferLength)
{
    if (!ActiveBuffer() || field->FieldNo <= 0 || field->FieldNo > int(FFieldInfos.size()))
        return false;
    const qint32 row = activeRow(false);
    const qint32 column = field->FieldNo - 1;
    if (CoreFacade->obtainDataIsNull(FCCHandle, column, row))
        return false;
    // An empty buffer asks merely whether there is a value, so the text is not fetched.
    if (buffer.isEmpty())
        return true;
    QString text = blobAsText(column) ? field->AsString() : ObtainDisplayData(column, row);
    if (text.isEmpty())
        return false;
    bufferLength = qint32(buffer.size());
    // Zeroes the buffer and copies no more than fits, so a value wider than the buffer cannot
    // write past it. A 32-bit value in a 2-byte buffer leaves its low half there on a
    // little-endian machine.
    const auto put = [&buffer](const auto value) {
        std::memset(buffer.data(), 0, std::size_t(buffer.size()));
        std::memcpy(buffer.data(), &value, std::min(sizeof value, std::size_t(buffer.size())));
    };
    switch (field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: {
        bool ok = false;
        const qint32 value = text.trimmed().toInt(&ok);
        // Also fails on overflow: 3000000000 does not fit 32 bits and raises the error instead of
        // being wrapped.
        if (!ok)
            throw EConvertError(Localization::rsNotAValidInteger.arg(text));
        put(value);
        break;
    }
    // Accepts -1 as well as 1 for true, because SetFieldData writes a true value as -1.
    case ftBoolean: {
        const QString word = text.trimmed();
        bool value;
        if (word.compare("true", Qt::CaseInsensitive) == 0 || word == "-1" || word == "1")
            value = true;
        else if (word.compare("false", Qt::CaseInsensitive) == 0 || word == "0")
            value = false;
        else
            throw EConvertError(Localization::rsNotAValidBoolean.arg(text));
        put(quint8(value ? 1 : 0));
        break;
    }
    // Parsed with the invariant point, so the text must not be localized before this case; the
    // text cases below do that for themselves.
    case ftFloat: put(InvariantStrToFloat(text)); break;
    case ftLargeint: {
        bool ok = false;
        const qint64 value = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw EConvertError(Localization::rsNotAValidInteger.arg(text));
        put(value);
        break;
    }
    // Date, time and blob fields also get UTF-16 text here, not a binary value.
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftBlob:
    case ftWideString: {
        localizeNumber(text, field->FieldNo, row);
        std::memset(buffer.data(), 0, std::size_t(buffer.size()));
        std::memcpy(buffer.data(), text.utf16(), std::min<std::size_t>(std::size_t(text.size()) * 2, buffer.size()));
        // Reserves the last unit for a terminator, even if that cuts the text. In a 10-byte buffer
        // abcdef is first copied as abcde and then ends as abcd.
        if (buffer.size() >= 2) {
            buffer[buffer.size() - 1] = '\0';
            buffer[buffer.size() - 2] = '\0';
        }
        bufferLength = qint32(std::min<qsizetype>(buffer.size(), text.size() * 2));
        break;
    }
    default: break;
    }
    return true;
}

TCMDatasetFieldType TCCDataset::GetFieldType(int fieldNo)
{
    return fieldNo <= 0 ? DatasetFieldTypeDefault : CoreFacade->obtainFieldTypeAtIndex(FCCHandle, fieldNo - 1);
}

TCMFieldTypeCategory TCCDataset::GetFieldTypeCategory(int fieldNo)
{
    return CoreFacade->obtainFieldTypeCategory(GetFieldType(fieldNo));
}

QString TCCDataset::ObtainDisplayData(qint32 columnIndex, qint32 rowIndex)
{
    QString text = CoreFacade->obtainDisplayData(FCCHandle, columnIndex, rowIndex, FDisplayCodePage);
    // The column may come from a caller that does not know the fields, so the index is checked
    // before the MongoDB spelling is applied.
    if (columnIndex >= 0 && columnIndex < qint32(FFieldInfos.size()))
        spellMongoBoolean(columnIndex, text);
    return text;
}

QString TCCDataset::ObtainStringData(qint32 columnIndex, qint32 rowIndex)
{
    return CoreFacade->obtainStringData(FCCHandle, columnIndex, rowIndex);
}

QString TCCDataset::ObtainMinifiedStringData(qint32 columnIndex, qint32 rowIndex)
{
    return CoreFacade->obtainMinifiedStringData(FCCHandle, columnIndex, rowIndex);
}

// Hands out a pointer and a size from the core. The pointer is not the caller's to free, and the
// blob stream copies from it at once, because the page behind it can be released.
void TCCDataset::ObtainRawData(qint32 columnIndex, qint32 rowIndex, const char *&displayData, qint64 &size)
{
    CoreFacade->obtainRawData(FCCHandle, columnIndex, rowIndex, displayData, size);
}

qint64 TCCDataset::GetRecordInfoDataSize(TRecordBuffer buffer, int col)
{
    if (col < 0 || col >= int(FFieldInfos.size()))
        return 0;
    const qint32 row = rowOf(buffer, false);
    qint64 size = 0;
    // The row cache can answer the size without fetching the bytes; the raw read is the fallback
    // for a row or column it does not hold.
    if (rowTexts().Size(FCCHandle, row, col, size))
        return size;
    const char *data = nullptr;
    ObtainRawData(col, row, data, size);
    return size;
}

// Tells the row cache which columns to read as text, one flag per core column. A column without a
// field keeps its 0, so no text is read for it.
void TCCDataset::setRowTextColumns()
{
    if (FFieldInfos.empty())
        return;
    // A memo or binary column's grid text is a label: its row read brings
    // the cell's size, never its bytes.
    std::vector<quint8> wanted(FFieldInfos.size(), 0);
    for (int i = 0; i < FieldCount(); ++i) {
        TField *field = Fields(i);
        if (field->FieldNo >= 1 && field->FieldNo <= int(wanted.size()))
            wanted[std::size_t(field->FieldNo - 1)] = !field->IsBlob();
    }
    FRowTexts.SetColumns(std::move(wanted));
}

const char *TCCDataset::GetRecordInfoData(int col)
{
    if (col < 0 || col >= int(FFieldInfos.size()))
        return nullptr;
    const char *data = nullptr;
    qint64 size = 0;
    ObtainRawData(col, activeRow(false), data, size);
    return data;
}

// ---------------------------------------------------------------------------
// Writing a cell
// ---------------------------------------------------------------------------

void TCCDataset::DataConvert(TField *field, const QByteArray &source, QByteArray &dest, bool toNative)
{
    // Text needs no conversion between native and stored form and is merely cut to the field's
    // size.
    if (field->DataType() == ftWideString || field->DataType() == ftFixedWideChar) {
        dest = source.left(field->DataSize());
        return;
    }
    TDataSet::DataConvert(field, source, dest, toNative);
}

void TCCDataset::SetFieldData(TField *field, const QByteArray *buffer, bool nativeFormat)
{
    if (nativeFormat || !buffer) {
        SetFieldData(field, buffer);
        return;
    }
    QByteArray converted(field->DataSize(), '\0');
    DataConvert(field, *buffer, converted, true);
    // The other overload works out the text length from the buffer size, so the buffer must end
    // where the source did. For abc with its terminator that is 8 bytes, not the full size of the
    // field.
    if (field->DataType() == ftWideString || field->DataType() == ftFixedWideChar)
        converted.truncate(std::min<qsizetype>(buffer->size(), field->DataSize()));
    SetFieldData(field, &converted);
}

// Writes one cell into the core's dataset as text; a null buffer sets it to NULL. Without a
// holder, permission, an active record or a core column behind the field it returns silently.
void TCCDataset::SetFieldData(TField *field, const QByteArray *buffer)
{
    if (!CMHolder || !AllowToSetFieldData || !ActiveBuffer() || field->FieldNo < 1 ||
        field->FieldNo > int(FFieldInfos.size()))
        return;
    try {
        // Validation comes first, so a rejected value neither marks the dataset as modified nor
        // reaches the core.
        field->Validate(buffer);
        const qint32 row = activeRow(true);
        SetModified(true);
        const qint32 column = field->FieldNo - 1;
        if (buffer) {
            const auto read = [buffer](auto value) {
                std::memcpy(&value, buffer->constData(), std::min(sizeof value, std::size_t(buffer->size())));
                return value;
            };
            QString text;
            switch (field->DataType()) {
            case ftSmallint:
            case ftInteger:
            case ftWord:
            case ftAutoInc: text = QString::number(read(qint32(0))); break;
            case ftBoolean: text = read(quint8(0)) ? QStringLiteral("-1") : QStringLiteral("0"); break;
            case ftFloat: text = InvariantFloatToStr(read(double(0))); break;
            case ftLargeint: text = QString::number(read(qint64(0))); break;
            case ftDate:
            case ftTime:
            case ftDateTime:
            case ftWideString: {
                // The buffer ends with a two-byte terminator that is not part of the text: 8 bytes
                // give (8 - 1) / 2 = 3 units. An empty buffer gives 0 units and so an empty text.
                const qsizetype units = std::max<qsizetype>((buffer->size() - 1) / 2, 0);
                text = QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer->constData()), units);
                break;
            }
            default: break;
            }
            if (isNumericText(field->FieldNo, row))
                text = toInvariantNumber(text);
            CoreFacade->updateCellInDataset(FCCHandle, CMHolder, column, row, text);
        } else {
            // A null pointer with length 0 means NULL, which differs from the empty text written
            // by the branch above.
            CoreFacade->updateCellInDataset(FCCHandle, CMHolder, column, row, nullptr, 0);
        }
        // While calculated fields, filters or new values are being worked out, a change event
        // would notify listeners of a value that is no user edit.
        if (AllowToSetFieldChange && State() != dsCalcFields && State() != dsFilter && State() != dsNewValue)
            DataEvent(deFieldChange, field);
    } catch (...) {
        // The exception that was caught is not passed on; Abort takes its place, so a caller
        // cannot learn the cause from it.
        Abort();
    }
}

// For callers that choose the stored type of the value themselves. The text goes to the core as
// UTF-8 as it stands, without field validation and without conversion of number separators.
void TCCDataset::SetFieldTextWithValueType(TField *field, const QString &text, TCMDatasetValueType type)
{
    if (!CMHolder || !AllowToSetFieldData || !ActiveBuffer() || field->FieldNo < 1 ||
        field->FieldNo > int(FFieldInfos.size()))
        return;
    const qint32 row = activeRow(true);
    SetModified(true);
    const QByteArray bytes = text.toUtf8();
    CoreFacade->updateCellInDatasetWithValueType(FCCHandle, CMHolder, field->FieldNo - 1, row, bytes.constData(),
                                                 bytes.size(), type);
    if (AllowToSetFieldChange && State() != dsCalcFields && State() != dsFilter && State() != dsNewValue)
        DataEvent(deFieldChange, field);
}

// Replaces the raw bytes of a cell; a null pointer means NULL, an empty array an empty value. No
// change event is sent from here: TCCBlobStream sends one when it is destroyed, after possibly
// many writes.
void TCCDataset::SetRecordInfoData(int col, const QByteArray *value)
{
    if (!CMHolder || col < 0 || col >= int(FFieldInfos.size()))
        return;
    SetModified(true);
    const qint32 row = activeRow(true);
    if (value)
        CoreFacade->updateCellInDataset(FCCHandle, CMHolder, col, row, value->constData(), value->size());
    else
        CoreFacade->updateCellInDataset(FCCHandle, CMHolder, col, row, nullptr, 0);
}

// The caller owns the stream, but the stream keeps plain pointers to the field and its dataset and
// must be destroyed before either of them.
std::unique_ptr<TStream> TCCDataset::CreateBlobStream(TField *field, TBlobStreamMode mode)
{
    return std::make_unique<TCCBlobStream>(field, mode);
}

bool TCCDataset::BlobIsNull(TField *field)
{
    // An empty text or an empty binary value is a value: only the store
    // knows it apart from NULL, both have no bytes.
    if (!ActiveBuffer() || field->FieldNo <= 0 || field->FieldNo > int(FFieldInfos.size()))
        return true;
    return CoreFacade->obtainDataIsNull(FCCHandle, field->FieldNo - 1, activeRow(false));
}

// ---------------------------------------------------------------------------
// Documents, stacks, search, BFILE
// ---------------------------------------------------------------------------

bool TCCDataset::InsertDocument(const char *data, qint64 dataLength)
{
    return CoreFacade->insertDocumentToDataset(FCCHandle, CMHolder, data, dataLength);
}

bool TCCDataset::UpdateDocument(qint32 rowIndex, const char *data, qint64 dataLength)
{
    return CoreFacade->updateDocumentInDataset(FCCHandle, CMHolder, rowIndex, data, dataLength);
}

void TCCDataset::Search(void *searchDatasetInfo) { CoreFacade->searchDataset(FCCHandle, searchDatasetInfo); }

void TCCDataset::SearchAndReplace(void *searchDatasetInfo, bool isReplaceAll)
{
    CoreFacade->searchAndReplaceDataset(FCCHandle, searchDatasetInfo, isReplaceAll);
}

void TCCDataset::ExpandDocumentField(qint32 columnIndex) { CoreFacade->expandDocumentField(FCCHandle, columnIndex); }

void TCCDataset::CollapseDocumentField(qint32 columnIndex)
{
    CoreFacade->collapseDocumentField(FCCHandle, columnIndex);
}

void TCCDataset::CollapseAllDocumentFields() { CoreFacade->collapseAllDocumentFields(FCCHandle); }

bool TCCDataset::GetDocumentFieldIsExpanded(qint32 columnIndex)
{
    return CoreFacade->obtainDocumentFieldIsExpanded(FCCHandle, columnIndex);
}

// Returns the handle of the expanded array and leaves FCCHandle as it is, so this dataset goes on
// showing the parent.
void *TCCDataset::ExpandArrayCellAsArrayDataset(qint32 columnIndex, qint32 rowIndex)
{
    return CoreFacade->expandArrayCellAsArrayDataset(FCCHandle, columnIndex, rowIndex, false);
}

void TCCDataset::CollapseArrayDatasetAt(void *targetDataset)
{
    CoreFacade->collapseArrayDatasetAt(FCCHandle, targetDataset);
}

QString TCCDataset::ObtainFullPathForArrayDataset(qint32 columnIndex, qint32 rowIndex)
{
    return CoreFacade->obtainFullPathForArrayDataset(FCCHandle, columnIndex, rowIndex);
}

qint32 TCCDataset::ObtainStackedDatasetsCount() { return CoreFacade->obtainStackedDatasetsCount(FCCHandle); }

void *TCCDataset::ObtainStackedDatasetAtIndex(qint32 index)
{
    return CoreFacade->obtainStackedDatasetAtIndex(FCCHandle, index);
}

// Asks about the handle passed in, not about this dataset's own one.
QString TCCDataset::ObtainStackedDatasetDescription(void *hCMBase)
{
    return CoreFacade->obtainStackedDatasetDescription(hCMBase);
}

// First, Last, MoveBy, Insert and Append test this before PostAll, so moving inside an expanded
// array posts nothing.
bool TCCDataset::ObtainStackedDatasetIsRoot() { return CoreFacade->obtainStackedDatasetIsRoot(FCCHandle); }

qint32 TCCDataset::ObtainRootColumnFromStackedDataset(qint32 currentColumnIndex)
{
    return CoreFacade->obtainRootColumnFromStackedDataset(FCCHandle, currentColumnIndex);
}

qint32 TCCDataset::ObtainRootRowFromStackedDataset(qint32 currentRowIndex)
{
    return CoreFacade->obtainRootRowFromStackedDataset(FCCHandle, currentRowIndex);
}

qint32 TCCDataset::ObtainColumnAtDatasetFromStackedDataset(void *hAtCMBase)
{
    return CoreFacade->obtainColumnAtDatasetFromStackedDataset(FCCHandle, hAtCMBase);
}

qint32 TCCDataset::ObtainRowAtDatasetFromStackedDataset(void *hAtCMBase)
{
    return CoreFacade->obtainRowAtDatasetFromStackedDataset(FCCHandle, hAtCMBase);
}

// FCCHandle is not replaced by the returned handle; a caller that wants to show the root here
// passes it to SetCCHandle.
void *TCCDataset::RestoreAsRootDataset() { return CoreFacade->restoreAsRootDataset(FCCHandle); }

void TCCDataset::ObtainBFileDirectoryAndFileName(qint32 columnIndex, qint32 rowIndex, QString &dir, QString &name)
{
    CoreFacade->obtainBFileDirectoryAndFileName(FCCHandle, columnIndex, rowIndex, dir, name);
}

void TCCDataset::UpdateBFileDirectoryAndFileName(qint32 columnIndex, qint32 rowIndex, const QString &directoryName,
                                                 const QString &fileName)
{
    // Both names go to the core as UTF-8, independent of the display code page used for reading
    // cells.
    CoreFacade->updateBFileDirectoryAndFileName(FCCHandle, columnIndex, rowIndex,
                                                EncodeToCodePage(directoryName, CodePageUTF8),
                                                EncodeToCodePage(fileName, CodePageUTF8));
}

// ---------------------------------------------------------------------------
// Blob streams and fields
// ---------------------------------------------------------------------------

TCCBlobStream::TCCBlobStream(TField *field, TBlobStreamMode mode)
    : FField(field), FMode(mode), FDataSet(dynamic_cast<TCCDataset *>(field->DataSet())),
      FBuffer(FDataSet ? FDataSet->ActiveBuffer() : nullptr)
{
    // Without an active record, or on a field of another dataset class, the stream stays unopened,
    // and Size, Read and Write answer 0.
    if (!FBuffer)
        return;
    FOpened = true;
    if (mode == bmWrite) {
        // Writing starts from an empty value, not NULL: a text written with
        // no bytes stays an empty text. Clear is the way to NULL.
        const QByteArray empty("");
        FDataSet->SetRecordInfoData(field->FieldNo - 1, &empty);
        FModified = true;
    }
}

// The field is marked and the change event sent once at the end, not at each Write, so listeners
// see the finished value. Exceptions from listeners are swallowed, because they must not leave a
// destructor.
TCCBlobStream::~TCCBlobStream()
{
    if (FOpened && FModified) {
        if (auto *blob = dynamic_cast<TBlobField *>(FField))
            blob->Modified = true;
    }
    if (FDataSet && FDataSet->AllowToSetFieldChange && FModified) {
        try {
            FDataSet->DataEvent(deFieldChange, FField);
        } catch (...) {
        }
    }
}

qint64 TCCBlobStream::Size() { return FOpened ? FDataSet->GetRecordInfoDataSize(FField->FieldNo - 1) : 0; }

qint64 TCCBlobStream::Read(void *buffer, qint64 count)
{
    if (!FOpened)
        return 0;
    // Size and bytes from one answer: a page released in between gives
    // no bytes, never a size without them.
    const int col = FField->FieldNo - 1;
    if (col < 0 || col >= int(FDataSet->FFieldInfos.size()))
        return 0;
    const char *data = nullptr;
    qint64 size = 0;
    FDataSet->ObtainRawData(col, FDataSet->activeRow(false), data, size);
    // Limits the read to what is left: with 10 bytes and position 8, a request for 5 returns 2.
    // Without data the result is 0.
    count = data ? std::min(count, size - FPosition) : 0;
    if (count > 0) {
        std::memcpy(buffer, data + FPosition, std::size_t(count));
        FPosition += count;
    }
    return count;
}

// The core replaces a cell as a whole, so the old value is copied, the new part laid over it and
// the result stored again. With 5 bytes, position 3 and 4 new bytes the value grows to 7, of which
// the first 3 are kept. Many small writes therefore copy the value many times.
qint64 TCCBlobStream::Write(const void *buffer, qint64 count)
{
    if (!FOpened || FMode == bmRead)
        return 0;
    const int col = FField->FieldNo - 1;
    const qint64 size = FDataSet->GetRecordInfoDataSize(col);
    // Filled with zeros, so a gap left by seeking past the end has defined contents: 2 old bytes
    // and a write at position 5 leave bytes 2 to 4 zero.
    QByteArray bytes(qsizetype(std::max(size, FPosition + count)), '\0');
    if (size > 0)
        std::memcpy(bytes.data(), FDataSet->GetRecordInfoData(col), std::size_t(size));
    if (count > 0)
        std::memcpy(bytes.data() + FPosition, buffer, std::size_t(count));
    FDataSet->SetRecordInfoData(col, &bytes);
    FPosition += count;
    FModified = true;
    return count;
}

// The position is not clamped to the value. From soEnd an offset of -4 on 10 bytes gives 6.
qint64 TCCBlobStream::Seek(qint64 offset, TSeekOrigin origin)
{
    switch (origin) {
    case soBeginning: FPosition = offset; break;
    case soCurrent: FPosition += offset; break;
    case soEnd: FPosition = Size() + offset; break;
    }
    return FPosition;
}

// Takes the bytes straight from the core for the current record, whose number counts from 1 and is
// turned into a row from 0. NULL and empty values write nothing.
void TCCBlobField::SaveToStream(TStream &stream)
{
    auto *dataset = dynamic_cast<TCCDataset *>(DataSet());
    if (!dataset)
        return;
    const char *data = nullptr;
    qint64 size = 0;
    dataset->ObtainRawData(FieldNo - 1, dataset->RecNo() - 1, data, size);
    if (data && size > 0)
        stream.Write(data, size);
}

QString TCCBlobField::GetText(bool)
{
    // Room for 255 UTF-16 units. As GetFieldData zeroes the last one, a long value shows at most
    // 254 of them.
    QByteArray buffer(510, '\0');
    if (!GetData(buffer, true))
        return {};
    const auto *units = reinterpret_cast<const char16_t *>(buffer.constData());
    qsizetype length = 0;
    // The text ends at the first zero unit; the length test stops the scan if there is none.
    while (length < buffer.size() / 2 && units[length])
        ++length;
    return QString::fromUtf16(units, length);
}

void TCCBlobField::AssignTo(QStringList &dest)
{
    TMemoryStream stream;
    SaveToStream(stream);
    // The pair \r\n stands first in the pattern so that it counts as one line break and not as
    // two.
    dest = QString::fromUtf8(stream.Bytes()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // Drops the empty piece after a final line break: a\nb\n gives a and b. Just one is dropped,
    // so a\n\n keeps an empty second line. An empty value gives an empty list.
    if (!dest.isEmpty() && dest.last().isEmpty())
        dest.removeLast();
}

void TCCBlobField::AssignTo(QImage &dest)
{
    try {
        TMemoryStream stream;
        SaveToStream(stream);
        const QByteArray &bytes = stream.Bytes();
        // Decoded into a temporary image, so bytes that are no picture leave the destination as it
        // was.
        QImage image;
        if (bytes.size() >= 2 && image.loadFromData(bytes))
            dest = image;
    } catch (...) {
    }
}

// Writes the date as text in the form chosen by type and flags. The order of the tests counts: the
// field type goes before the flags, and IsTimeStamp before HasTimeZone. Minutes are nn, since mm
// is the month. 5 March 2024, 14:07:09 becomes 20240305140709 with IsTimeStamp, and 2024-03-05
// 14:07:09 with neither flag.
void TTovelDateTimeField_ORA::SetAsDateTimeValue(TDateTime value)
{
    QString format;
    if (DataType() == ftDate)
        format = QStringLiteral("yyyy-mm-dd");
    else if (DataType() == ftTime)
        format = QStringLiteral("hh:nn:ss:zzz");
    else if (IsTimeStamp)
        format = QStringLiteral("yyyymmddhhnnss");
    else if (HasTimeZone)
        format = QStringLiteral("yyyy-mm-dd hh:nn:ss:z");
    else
        format = QStringLiteral("yyyy-mm-dd hh:nn:ss");
    SetAsStringValue(FormatDateTime(format, value));
}
