/*
 * Keeps a dataset's rows in a vector and implements the hooks through which TDataSet reads, moves,
 * edits and bookmarks them. GetRecord copies a record into a buffer, SetFieldData changes only
 * that buffer, and InternalPost writes it back to the vector. FCurRec is the shared cursor, an
 * index that shifts in meaning when rows come or go; buffers and bookmarks therefore hold a
 * record's Id, and indexOfId finds its present index. Values travel as raw bytes in column FieldNo
 * - 1, and an empty array means NULL throughout.
 */
#include "ClientDataSet.h"

#include <algorithm>
#include <cstring>

// A record of the table: its identifier (what its bookmark holds; never
// reused) and one value per field, in the field's native layout, empty for
// NULL.
struct TClientDataSet::TRecord {
    // InternalPost assigns it from FNextId, which starts at 1, so 0 never names a record and can
    // mean "none" in a buffer.
    qint64 Id = 0;
    std::vector<QByteArray> Values;
};

// A record buffer: a copy of a record, or a new record. A new record that is
// inserted (not appended) remembers the record it goes before, so that it
// finds its place whatever the cursor did meanwhile.
struct TClientDataSet::TRecordBuf {
    TBookmarkFlag Flag = bfCurrent;
    qint64 Id = 0;
    qint64 BeforeId = 0; // 0: at the end
    std::vector<QByteArray> Values;
};

namespace {

// The bookmark is the identifier's eight bytes in memory order; bookmarkId reads them back the
// same way.
TBookmark bookmarkOf(qint64 id) { return TBookmark(reinterpret_cast<const char *>(&id), sizeof id); }

// InternalOpen refuses these types. A type missing from this list is accepted, and valueOf reads
// it as a double unless it has a case there.
bool isBlobType(TFieldType type)
{
    switch (type) {
    case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftParadoxOle: case ftDBaseOle:
    case ftTypedBinary: case ftOraBlob: case ftOraClob: case ftWideMemo: return true;
    default: return false;
    }
}

// A value shorter than T leaves the remaining bytes zero, and a longer one is cut. Copying avoids
// relying on the byte array being aligned for T.
template <class T> T readStoredValue(const QByteArray &bytes)
{
    T value{};
    std::memcpy(&value, bytes.constData(), std::min<std::size_t>(sizeof(T), std::size_t(bytes.size())));
    return value;
}

} // namespace

TClientDataSet::TClientDataSet() { SetBookmarkSize(int(sizeof(qint64))); }

TClientDataSet::~TClientDataSet()
{
    // Closed here, while the hooks still exist; whoever handles the close
    // events may be gone already.
    BeforeClose = nullptr;
    AfterClose = nullptr;
    if (Active())
        Close();
}

// --- The table ---------------------------------------------------------------------

void TClientDataSet::CreateDataSet()
{
    if (Active())
        Close();
    Open();
}

void TClientDataSet::InternalOpen()
{
    if (FieldDefs().Count() == 0)
        DatabaseError(QStringLiteral("Cannot create a dataset without field definitions"));
    // All definitions are checked before anything is changed, so a refused one leaves the existing
    // fields and records untouched.
    for (int i = 0; i < FieldDefs().Count(); ++i) {
        const TFieldDef &def = FieldDefs().Items(i);
        if (isBlobType(def.DataType))
            DatabaseError(QStringLiteral("Field '%1' is of a type an in-memory dataset cannot hold").arg(def.Name));
    }
    DestroyFields();
    CreateFields();
    // FNextId is not reset with the records, so a bookmark from an earlier opening cannot match a
    // new record.
    FRecords.clear();
    FCurRec = -1;
    FCursorOpen = true;
}

void TClientDataSet::InternalClose()
{
    FCursorOpen = false;
    FRecords.clear();
    FCurRec = -1;
    DestroyFields();
}

void TClientDataSet::EmptyDataSet()
{
    CheckActive();
    // The pending edit has to go before the records do, since its buffer may refer to one of them.
    // First then takes the cursor off the removed positions.
    Cancel();
    FRecords.clear();
    First();
}

int TClientDataSet::GetRecordCount() { return int(FRecords.size()); }

// Searches from the front because identifiers are not in order: inserting before record 2 gives 1,
// 3, 2. The result holds only until the next insert or delete.
int TClientDataSet::indexOfId(qint64 id) const
{
    for (std::size_t i = 0; i < FRecords.size(); ++i) {
        if (FRecords[i]->Id == id)
            return int(i);
    }
    return -1;
}

// --- Buffers and the cursor ------------------------------------------------------------

TRecordBuffer TClientDataSet::AllocRecordBuffer() { return new TRecordBuf; }

void TClientDataSet::FreeRecordBuffer(TRecordBuffer &buffer)
{
    // The cast restores the real type, so that the buffer's values are destroyed with it.
    delete static_cast<TRecordBuf *>(buffer);
    buffer = nullptr;
}

TGetResult TClientDataSet::GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck)
{
    Q_UNUSED(doCheck);
    const int count = int(FRecords.size());
    // Records may have been removed since the cursor was set, so it is first brought back into the
    // range from -1 to count.
    FCurRec = std::clamp(FCurRec, -1, count);
    switch (mode) {
    case gmCurrent:
        if (FCurRec < 0 || FCurRec >= count)
            return grError;
        break;
    case gmNext:
        // With three records, -1 moves to 0, while 2 moves to 3 and reports the end. An empty
        // table reports the end at once.
        if (FCurRec >= count - 1) {
            FCurRec = count;
            return grEOF;
        }
        ++FCurRec;
        break;
    case gmPrior:
        // The mirror case: from 3, after the last of three records, the cursor moves to 2, while
        // from 0 it moves to -1 and reports the beginning.
        if (FCurRec <= 0) {
            FCurRec = -1;
            return grBOF;
        }
        --FCurRec;
        break;
    }
    // Every path that gets here has left FCurRec on an existing record. The values are copied, so
    // edits in the buffer do not reach the table before Post.
    auto *target = static_cast<TRecordBuf *>(buffer);
    const TRecord &record = *FRecords[std::size_t(FCurRec)];
    target->Flag = bfCurrent;
    target->Id = record.Id;
    target->BeforeId = 0;
    target->Values = record.Values;
    return grOK;
}

void TClientDataSet::InternalSetToRecord(TRecordBuffer buffer)
{
    const auto *source = static_cast<TRecordBuf *>(buffer);
    // An inserted buffer has no record of its own yet, so the cursor goes to the record it
    // precedes, or past the end when there is none or it has been deleted.
    if (source->Flag == bfInserted) {
        const int before = source->BeforeId ? indexOfId(source->BeforeId) : -1;
        FCurRec = before >= 0 ? before : int(FRecords.size());
    } else {
        FCurRec = indexOfId(source->Id);
    }
}

void TClientDataSet::InternalInitRecord(TRecordBuffer buffer)
{
    auto *target = static_cast<TRecordBuf *>(buffer);
    target->Id = 0;
    target->BeforeId = 0;
    // One empty array per field makes every field of the new record NULL.
    target->Values.assign(std::size_t(FieldCount()), QByteArray());
}

void TClientDataSet::InternalInsert()
{
    // The cursor stands on the record the new one goes before (Insert) or
    // after the last record (Append).
    auto *target = static_cast<TRecordBuf *>(ActiveBuffer());
    // This needs the buffer's flag to be set already. With the cursor past the last record,
    // BeforeId stays 0 and the record goes to the end.
    if (target && target->Flag == bfInserted && FCurRec >= 0 && FCurRec < int(FRecords.size()))
        target->BeforeId = FRecords[std::size_t(FCurRec)]->Id;
}

void TClientDataSet::InternalPost()
{
    auto *source = static_cast<TRecordBuf *>(ActiveBuffer());
    if (!source)
        return;
    // Required fields are checked before FRecords is touched, so a refused Post leaves the table
    // as it was and the values still in the buffer.
    for (int i = 0; i < FieldCount(); ++i) {
        TField *field = Fields(i);
        const int column = field->FieldNo - 1;
        if (field->Required && column >= 0 && column < int(source->Values.size()) &&
            source->Values[std::size_t(column)].isEmpty())
            DatabaseError(QStringLiteral("Field '%1' must have a value").arg(field->DisplayLabel()));
    }
    if (State() == dsInsert) {
        auto record = std::make_unique<TRecord>();
        record->Id = FNextId++;
        record->Values = source->Values;
        // The end is the default place, also when the record to go before has been deleted. With
        // records 1, 2, 3 and BeforeId 2, the new record 4 goes in at index 1, giving 1, 4, 2, 3.
        int at = int(FRecords.size());
        if (source->Flag == bfInserted && source->BeforeId) {
            const int before = indexOfId(source->BeforeId);
            if (before >= 0)
                at = before;
        }
        FRecords.insert(FRecords.begin() + at, std::move(record));
        FCurRec = at;
        return;
    }
    // The edited record is found by identifier because the cursor may stand elsewhere by now. Its
    // Id and place do not change, so its bookmarks stay valid.
    const int at = indexOfId(source->Id);
    if (at < 0)
        DatabaseError(QStringLiteral("Record not found"));
    FRecords[std::size_t(at)]->Values = source->Values;
    FCurRec = at;
}

void TClientDataSet::InternalDelete()
{
    // Removes the record under the cursor. FCurRec then denotes the following record, or equals
    // the new count if the last one went, which GetRecord treats as after the end.
    if (FCurRec >= 0 && FCurRec < int(FRecords.size()))
        FRecords.erase(FRecords.begin() + FCurRec);
}

int TClientDataSet::GetRecNo()
{
    // The number comes from the active buffer, not from FCurRec, which may stand on the record of
    // another buffer.
    const auto *buffer = static_cast<TRecordBuf *>(ActiveBuffer());
    if (!buffer)
        return -1;
    switch (buffer->Flag) {
    case bfCurrent: {
        const int index = indexOfId(buffer->Id);
        return index < 0 ? -1 : index + 1;
    }
    case bfInserted: {
        // The place the new record takes.
        const int before = buffer->BeforeId ? indexOfId(buffer->BeforeId) : -1;
        return (before >= 0 ? before : int(FRecords.size())) + 1;
    }
    // An appended record is numbered after all the others: 4 in a table of three.
    default: return int(FRecords.size()) + 1;
    }
}

void TClientDataSet::SetRecNoValue(int value)
{
    CheckBrowseMode();
    if (FRecords.empty())
        return;
    // Numbers out of range go to the nearest record: with three records, 0 becomes 1 and 9 becomes
    // 3. If that is the current record, no scroll events are raised.
    value = std::clamp(value, 1, int(FRecords.size()));
    if (value == RecNo())
        return;
    DoBeforeScroll();
    FCurRec = value - 1;
    // FCurRec was set directly, so the base class must learn that its idea of the position is
    // stale before Resync refills the buffers around the new one.
    CursorPosChanged();
    Resync(rmExact);
    DoAfterScroll();
}

// --- Bookmarks ---------------------------------------------------------------------------

bool TClientDataSet::bookmarkId(const TBookmark &bookmark, qint64 &id) const
{
    // The length test turns away an empty or foreign bookmark before its bytes are copied; id is
    // then left as it was.
    if (bookmark.size() != qsizetype(sizeof id))
        return false;
    std::memcpy(&id, bookmark.constData(), sizeof id);
    return true;
}

void TClientDataSet::GetBookmarkData(TRecordBuffer buffer, TBookmark &data)
{
    data = bookmarkOf(static_cast<TRecordBuf *>(buffer)->Id);
}

void TClientDataSet::SetBookmarkData(TRecordBuffer buffer, const TBookmark &data)
{
    qint64 id = 0;
    // Only the identifier changes, not the values. InternalSetToRecord uses it later to find the
    // record.
    if (bookmarkId(data, id))
        static_cast<TRecordBuf *>(buffer)->Id = id;
}

TBookmarkFlag TClientDataSet::GetBookmarkFlag(TRecordBuffer buffer) { return static_cast<TRecordBuf *>(buffer)->Flag; }

void TClientDataSet::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag value)
{
    static_cast<TRecordBuf *>(buffer)->Flag = value;
}

void TClientDataSet::InternalGotoBookmark(const TBookmark &bookmark)
{
    qint64 id = 0;
    const int index = bookmarkId(bookmark, id) ? indexOfId(id) : -1;
    // A malformed bookmark and one whose record is gone end in the same error, with the cursor not
    // yet moved.
    if (index < 0)
        DatabaseError(QStringLiteral("Record not found"));
    FCurRec = index;
}

bool TClientDataSet::BookmarkValid(const TBookmark &bookmark)
{
    qint64 id = 0;
    return Active() && bookmarkId(bookmark, id) && indexOfId(id) >= 0;
}

int TClientDataSet::CompareBookmarks(const TBookmark &a, const TBookmark &b)
{
    qint64 x = 0, y = 0;
    const int first = bookmarkId(a, x) ? indexOfId(x) : -1;
    const int second = bookmarkId(b, y) ? indexOfId(y) : -1;
    // Order is defined only between records that exist, so any other pair is left to the base
    // class.
    if (first < 0 || second < 0)
        return TDataSet::CompareBookmarks(a, b);
    return first < second ? -1 : (first > second ? 1 : 0);
}

// --- Field data ----------------------------------------------------------------------------

bool TClientDataSet::GetFieldData(TField *field, QByteArray &buffer)
{
    const auto *source = static_cast<TRecordBuf *>(ActiveBuffer());
    const int column = field->FieldNo - 1;
    if (!source || column < 0 || column >= int(source->Values.size()))
        return false;
    const QByteArray &value = source->Values[std::size_t(column)];
    if (value.isEmpty())
        return false;
    // An empty buffer only asks whether there is a value. Otherwise the caller's size decides: a
    // 4-byte value in an 8-byte buffer is followed by four zeros, and a longer value is cut.
    if (!buffer.isEmpty()) {
        buffer.fill('\0');
        std::memcpy(buffer.data(), value.constData(), std::size_t(std::min(buffer.size(), value.size())));
    }
    return true;
}

void TClientDataSet::SetFieldData(TField *field, const QByteArray *buffer)
{
    if (State() != dsEdit && State() != dsInsert)
        DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    auto *target = static_cast<TRecordBuf *>(ActiveBuffer());
    const int column = field->FieldNo - 1;
    if (!target || column < 0)
        return;
    // Validation comes before the store, so a value it rejects by raising an error leaves the old
    // one in place.
    field->Validate(buffer);
    if (column >= int(target->Values.size()))
        target->Values.resize(std::size_t(column) + 1);
    QByteArray value;
    if (buffer) {
        value = *buffer;
        if (field->DataSize() > 0 && value.size() > field->DataSize())
            value.truncate(field->DataSize());
        // Stored as it is, a zero-length value would read back as NULL. It becomes DataSize zero
        // bytes instead, or one byte if the size is 0.
        if (value.isEmpty()) // an empty native value still is a value
            value = QByteArray(std::max(1, field->DataSize()), '\0');
    }
    target->Values[std::size_t(column)] = value;
    // Sent after the value is stored, so that whoever reacts to the change reads the new one.
    DataEvent(deFieldChange, field);
}

// --- Locate ------------------------------------------------------------------------------------

QVariant TClientDataSet::valueOf(const TField *field, const QByteArray &bytes) const
{
    if (bytes.isEmpty())
        return {};
    switch (field->DataType()) {
    case ftString:
    case ftFixedChar: return QString::fromLocal8Bit(bytes.constData(), qstrnlen(bytes.constData(), bytes.size()));
    case ftWideString:
    case ftFixedWideChar: {
        const auto *units = reinterpret_cast<const char16_t *>(bytes.constData());
        qsizetype length = 0;
        // Stops at the first zero unit or at the end of the bytes, so a 10-byte value holding "ab"
        // and zeros gives a length of 2.
        while (length < bytes.size() / 2 && units[length])
            ++length;
        return QString::fromUtf16(units, length);
    }
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: return readStoredValue<qint32>(bytes);
    case ftLargeint: return readStoredValue<qint64>(bytes);
    case ftBoolean: return bytes.at(0) != 0;
    default: return readStoredValue<double>(bytes); // floats and day numbers
    }
}

bool TClientDataSet::matches(const TField *field, const QByteArray &bytes, const QVariant &key,
                             TLocateOptions options) const
{
    const QVariant value = valueOf(field, bytes);
    // A null key matches only NULL, and the next test keeps NULL from matching any other key.
    if (!key.isValid() || key.isNull())
        return !value.isValid();
    if (!value.isValid())
        return false;
    // The field's type decides how to compare, and the key is converted to it. A key that does not
    // convert, such as "abc" for an integer field, matches nothing.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        const QString wanted = key.toString();
        const Qt::CaseSensitivity sensitivity = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        if (options & loPartialKey)
            return text.startsWith(wanted, sensitivity);
        return text.compare(wanted, sensitivity) == 0;
    }
    if (value.typeId() == QMetaType::Bool)
        return key.toBool() == value.toBool();
    bool ok = false;
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
        const qint64 wanted = key.toLongLong(&ok);
        return ok && wanted == value.toLongLong();
    }
    const double wanted = key.toDouble(&ok);
    return ok && wanted == value.toDouble();
}

bool TClientDataSet::Locate(const QString &keyFields, const QVariant &keyValues, TLocateOptions options)
{
    CheckBrowseMode();
    const QStringList names = keyFields.split(';', Qt::SkipEmptyParts);
    std::vector<TField *> fields;
    for (const QString &name : names)
        fields.push_back(FieldByName(name.trimmed()));
    if (fields.empty())
        return false;
    QVariantList keys;
    // For a single field keyValues is the key itself; for several it must be a list, whose length
    // is checked next.
    if (fields.size() == 1)
        keys.append(keyValues);
    else
        keys = keyValues.toList();
    if (keys.size() != qsizetype(fields.size()))
        DatabaseError(QStringLiteral("Locate needs one value for each of the fields '%1'").arg(keyFields));

    // The search starts at the first record wherever the cursor stands, and a record is given up
    // at its first field that differs.
    for (std::size_t i = 0; i < FRecords.size(); ++i) {
        const TRecord &record = *FRecords[i];
        bool found = true;
        for (std::size_t k = 0; k < fields.size() && found; ++k) {
            const int column = fields[k]->FieldNo - 1;
            const QByteArray none;
            // A column the record has no value for is compared as NULL.
            const QByteArray &bytes =
                column >= 0 && column < int(record.Values.size()) ? record.Values[std::size_t(column)] : none;
            found = matches(fields[k], bytes, keys[qsizetype(k)], options);
        }
        if (found) {
            // Nothing moves and no event is raised until a match is certain, so a failed search
            // leaves the dataset where it was.
            DoBeforeScroll();
            FCurRec = int(i);
            CursorPosChanged();
            Resync(rmExact | rmCenter);
            DoAfterScroll();
            return true;
        }
    }
    return false;
}
