/*
 * Keeps a window of record buffers over a cursor that descendants drive through hooks such as
 * GetRecord, InternalFirst and InternalSetToRecord. Navigation and editing shift or refill that
 * window, then send events through notifyLinks; each TDataLink turns them into its own callbacks
 * and shows a slice of the window. Fields hold no record data: they read and write through their
 * dataset, and ActiveBuffer gives the record they work on. A hook that works on the current record
 * needs UpdateCursorPos first, because the descendant's cursor may stand on another record than
 * the active one. In-memory streams, field definitions and the exception helpers support this.
 */
#include "DataSet.h"

#include <QVarLengthArray>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

#include "DataSetFields.h"
#include "MessageDialog.h"

#include <algorithm>
#include <cstring>

// Ends an operation quietly: ApplicationHandleException shows no message for EAbort. A Before...
// handler can throw it to stop the operation that called it.
void Abort() { throw EAbort(); }

void DatabaseError(const QString &message) { throw EDatabaseError(message); }

void ApplicationHandleException(const std::exception &error)
{
    // The cast also matches classes derived from EAbort, so those stay silent too.
    if (dynamic_cast<const EAbort *>(&error))
        return;
    zplatform::MessageDlg(QString::fromStdString(error.what()), zplatform::MessageType::Error, zplatform::ButtonOK);
}

// ---------------------------------------------------------------------------
// Streams
// ---------------------------------------------------------------------------

QByteArray TStream::ReadAll()
{
    // Reads from the current position, not from the start: a caller that has just written must
    // seek back first or gets an empty array.
    const qint64 count = Size() - Position();
    if (count <= 0)
        return {};
    QByteArray bytes(qsizetype(count), '\0');
    // Read may deliver less than was asked, so the array is cut to what came: 10 asked and 7 read
    // leaves 7 bytes.
    bytes.resize(qsizetype(Read(bytes.data(), count)));
    return bytes;
}

qint64 TMemoryStream::Read(void *buffer, qint64 count)
{
    // Seek sets no upper limit, so the position can lie past the end and make this negative; the
    // check below then returns 0 and leaves the position alone. With 10 bytes, position 8 and
    // count 5, 2 bytes are read.
    count = std::min(count, qint64(m_bytes.size()) - m_position);
    if (count <= 0)
        return 0;
    std::memcpy(buffer, m_bytes.constData() + m_position, std::size_t(count));
    m_position += count;
    return count;
}

qint64 TMemoryStream::Write(const void *buffer, qint64 count)
{
    if (count <= 0)
        return 0;
    // Writing past the end fills the gap with zeros: 4 bytes, position 6 and a count of 2 give 8
    // bytes, of which 4 and 5 are zero.
    if (m_position + count > m_bytes.size())
        m_bytes.resize(qsizetype(m_position + count), '\0');
    std::memcpy(m_bytes.data() + m_position, buffer, std::size_t(count));
    m_position += count;
    return count;
}

qint64 TMemoryStream::Seek(qint64 offset, TSeekOrigin origin)
{
    switch (origin) {
    case soBeginning: m_position = offset; break;
    case soCurrent: m_position += offset; break;
    case soEnd: m_position = m_bytes.size() + offset; break;
    }
    // Only the lower end is clamped. A position past the end is kept, and the next Write grows the
    // stream up to it.
    m_position = std::max<qint64>(m_position, 0);
    return m_position;
}

void TMemoryStream::Clear()
{
    m_bytes.clear();
    m_position = 0;
}

// ---------------------------------------------------------------------------
// Field definitions
// ---------------------------------------------------------------------------

QString DefItemName(const TDataSet &dataSet, const QString &itemClassName, int id)
{
    if (dataSet.ClassName() == QLatin1String("TCCDataset"))
        return dataSet.Name + QStringLiteral("_ZelmoraInternalField") + QString::number(id + 1);
    // Characters 1 to 5 of the class name make the middle part: "TFieldDef" gives "Field", so a
    // dataset named Orders and id 0 give "OrdersField1".
    return dataSet.Name + itemClassName.mid(1, 5) + QString::number(id + 1);
}

TFieldDef &TFieldDefs::AddFieldDef()
{
    // Each definition has its own heap block, so references and pointers handed out earlier stay
    // valid when the vector grows.
    m_defs.push_back(std::make_unique<TFieldDef>());
    TFieldDef &def = *m_defs.back();
    // Count() already includes the new entry, so field numbers start at 1. The ID comes from a
    // separate counter that is independent of the list's length.
    def.FieldNo = Count();
    def.ID = m_nextId++;
    if (m_dataSet)
        def.Name = DefItemName(*m_dataSet, QStringLiteral("TFieldDef"), def.ID);
    return def;
}

// Replaces the name generated by AddFieldDef. Duplicates are not looked for; with two equal names
// IndexOf finds the first.
void TFieldDefs::Add(const QString &name, TFieldType dataType, int size, bool required)
{
    TFieldDef &def = AddFieldDef();
    def.Name = name;
    def.DataType = dataType;
    def.Size = size;
    if (required)
        def.Attributes |= faRequired;
}

int TFieldDefs::IndexOf(const QString &name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_defs[std::size_t(i)]->Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The list keeps ownership of the result; nullptr means that no name matches, upper and lower case
// being equal.
TFieldDef *TFieldDefs::Find(const QString &name)
{
    const int index = IndexOf(name);
    return index < 0 ? nullptr : m_defs[std::size_t(index)].get();
}

// ---------------------------------------------------------------------------
// Data links
// ---------------------------------------------------------------------------

TDataLink::~TDataLink() { SetDataSet(nullptr); }

// Moves the link from one dataset to another. The old dataset forgets it before the new one learns
// of it, so the link is never in two lists.
void TDataLink::SetDataSet(TDataSet *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet) {
        std::erase(m_dataSet->m_links, this);
        // Runs after the erase, so the old dataset sizes its window for the links that remain.
        m_dataSet->updateBufferCount();
    }
    m_dataSet = dataSet;
    m_firstRecord = 0;
    if (m_dataSet) {
        m_dataSet->m_links.push_back(this);
        // Must come before updateRange: resizing can reload the window and change the active index
        // and record count that updateRange reads.
        m_dataSet->updateBufferCount();
        updateRange();
    }
    ActiveChanged();
}

bool TDataLink::Active() const { return m_dataSet && m_dataSet->Active(); }

void TDataLink::SetBufferCount(int count)
{
    m_bufferCount = std::max(1, count);
    if (m_dataSet) {
        m_dataSet->updateBufferCount();
        updateRange();
    }
}

// Converts the dataset's index to one within this link's slice: active 7 with first record 5 gives
// 2.
int TDataLink::ActiveRecord() const { return m_dataSet ? m_dataSet->m_activeRecord - m_firstRecord : 0; }

// Sets only the dataset's active index: no event is sent and the cursor stays put. Fields then
// read that buffer through ActiveBuffer. A caller that just wants to look at another row must put
// the old index back, since UpdateCursorPos later takes the cursor to whatever is set here.
void TDataLink::SetActiveRecord(int index)
{
    if (m_dataSet && Active())
        m_dataSet->m_activeRecord = std::clamp(index + m_firstRecord, 0, std::max(0, m_dataSet->m_recordCount - 1));
}

int TDataLink::RecordCount() const
{
    if (!Active())
        return 0;
    // With 10 records loaded, first record 8 and room for 5, the link shows 2.
    return std::clamp(m_dataSet->m_recordCount - m_firstRecord, 0, m_bufferCount);
}

bool TDataLink::Editing() const { return m_editing; }

// m_editing is not set here. The dataset's SetState sends deUpdateState, dataEvent updates the
// flag, and the return value tells whether edit mode was really reached.
bool TDataLink::Edit()
{
    if (Active() && !m_editing)
        m_dataSet->Edit();
    return m_editing;
}

// Slides the link's slice just far enough to contain the active record. With room for 5, first
// record 0 and active 7, the first becomes 3 and the slice covers 3 to 7.
void TDataLink::updateRange()
{
    if (!Active()) {
        m_firstRecord = 0;
        return;
    }
    const int active = m_dataSet->m_activeRecord;
    if (active < m_firstRecord)
        m_firstRecord = active;
    else if (active >= m_firstRecord + m_bufferCount)
        m_firstRecord = active - m_bufferCount + 1;
    // Keep the window full when records are there to fill it.
    const int last = m_dataSet->m_recordCount - m_bufferCount;
    // With 10 records, room for 5 and first record 8, last is 5, so the slice moves back to 5 and
    // shows 5 to 9 instead of two rows.
    if (m_firstRecord > last)
        m_firstRecord = std::max(0, std::min(m_firstRecord, std::max(last, 0)));
    // Pulling the slice back must not leave the active record above it, nor make the start
    // negative.
    m_firstRecord = std::max(0, std::min(m_firstRecord, active));
}

void TDataLink::dataEvent(TDataEvent event, TField *field, int info)
{
    switch (event) {
    case deUpdateState: {
        const bool editing = m_dataSet->State() == dsEdit || m_dataSet->State() == dsInsert;
        // Going from dsEdit straight to dsInsert changes nothing for the link, so EditingChanged
        // fires only on entering or leaving the pair.
        if (editing != m_editing) {
            m_editing = editing;
            EditingChanged();
        }
        break;
    }
    case deFieldChange:
    case deRecordChange: RecordChanged(field); break;
    case deDataSetChange: {
        const int before = m_firstRecord;
        updateRange();
        Q_UNUSED(before);
        DataSetChanged();
        break;
    }
    case deDataSetScroll: {
        // info: how many records the window moved down.
        m_firstRecord -= info;
        // Subtracting info keeps the slice on the same records; updateRange then moves it if the
        // active record fell outside. The difference passed on is how far the slice itself moved.
        // With 5 rows, first 0, active 4 and info 1, first becomes -1, the active row 5, then
        // after updateRange 0 and 4, so 1 is reported.
        const int active = ActiveRecord();
        updateRange();
        DataSetScrolled(active - ActiveRecord() + 0);
        break;
    }
    case deLayoutChange: LayoutChanged(); break;
    case deUpdateRecord: UpdateData(); break;
    case deCheckBrowseMode: CheckBrowseMode(); break;
    case deFocusControl: FocusControl(field); break;
    }
}

// ---------------------------------------------------------------------------
// Fields
// ---------------------------------------------------------------------------

TField::~TField() = default;

int TField::Index() const
{
    if (!m_dataSet)
        return -1;
    for (int i = 0; i < m_dataSet->FieldCount(); ++i) {
        if (m_dataSet->Fields(i) == this)
            return i;
    }
    return -1;
}

bool TField::IsBlob() const
{
    switch (m_dataType) {
    case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftParadoxOle: case ftDBaseOle:
    case ftTypedBinary: case ftOraBlob: case ftOraClob: case ftWideMemo: return true;
    default: return false;
    }
}

// Blob types are judged by the length of their stream, so an empty blob counts as null. For the
// others the probe has no size, since only the returned flag matters.
bool TField::IsNull()
{
    if (IsBlob())
        return !m_dataSet || !m_dataSet->ActiveBuffer() || m_dataSet->BlobIsNull(this);
    QByteArray probe;
    return !GetData(probe);
}

// False covers both a null value and the absence of an active record; only a missing dataset
// throws.
bool TField::GetData(QByteArray &buffer, bool nativeFormat)
{
    if (!m_dataSet)
        DatabaseError(QStringLiteral("Field '%1' has no dataset").arg(DisplayLabel()));
    if (!m_dataSet->ActiveBuffer())
        return false;
    return m_dataSet->GetFieldData(this, buffer, nativeFormat);
}

// A null pointer stands for the null value; Clear relies on this.
void TField::SetData(const QByteArray *buffer, bool nativeFormat)
{
    if (!m_dataSet)
        DatabaseError(QStringLiteral("Field '%1' has no dataset").arg(DisplayLabel()));
    m_dataSet->SetFieldData(this, buffer, nativeFormat);
}

// A handler refuses a value by throwing, as there is no result to report through.
void TField::Validate(const QByteArray *buffer)
{
    Q_UNUSED(buffer);
    if (OnValidate)
        OnValidate(this);
}

void TField::Clear() { SetData(nullptr); }

// The handler replaces the default text altogether: one that assigns nothing yields an empty
// string.
QString TField::DisplayText()
{
    QString text;
    if (OnGetText)
        OnGetText(this, text, true);
    else
        text = GetText(true);
    return text;
}

// Same path as DisplayText with the flag false. The base GetText ignores the flag, so the two
// differ only where a handler or a descendant tells them apart.
QString TField::Text()
{
    QString text;
    if (OnGetText)
        OnGetText(this, text, false);
    else
        text = GetText(false);
    return text;
}

void TField::SetText(const QString &text)
{
    if (OnSetText)
        OnSetText(this, text);
    else
        SetTextValue(text);
}

QString TField::GetText(bool) { return GetAsString(); }

// Always throws, which is why the default accessors below can end without returning a value.
void TField::AccessError(const QString &typeName) const
{
    DatabaseError(QStringLiteral("Cannot access field '%1' as type %2").arg(DisplayLabel(), typeName));
}

QString TField::GetAsString() { AccessError(QStringLiteral("String")); }
void TField::SetAsStringValue(const QString &) { AccessError(QStringLiteral("String")); }
qint32 TField::GetAsInteger() { AccessError(QStringLiteral("Integer")); }
void TField::SetAsIntegerValue(qint32) { AccessError(QStringLiteral("Integer")); }
// The 64-bit accessors go through the 32-bit ones by default, so a field class that holds larger
// values has to override both.
qint64 TField::GetAsLargeInt() { return GetAsInteger(); }
void TField::SetAsLargeIntValue(qint64 value) { SetAsIntegerValue(qint32(value)); }
double TField::GetAsFloat() { AccessError(QStringLiteral("Float")); }
void TField::SetAsFloatValue(double) { AccessError(QStringLiteral("Float")); }
bool TField::GetAsBoolean() { AccessError(QStringLiteral("Boolean")); }
void TField::SetAsBooleanValue(bool) { AccessError(QStringLiteral("Boolean")); }
TDateTime TField::GetAsDateTime() { AccessError(QStringLiteral("DateTime")); }
void TField::SetAsDateTimeValue(TDateTime) { AccessError(QStringLiteral("DateTime")); }
QVariant TField::GetAsVariant() { return IsNull() ? QVariant() : QVariant(GetAsString()); }

// Mirrors GetAsVariant, which gives an invalid variant for null: that variant clears the field
// here, so null survives the round trip.
void TField::SetVarValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        Clear();
    else
        SetAsStringValue(value.toString());
}

// ---------------------------------------------------------------------------
// The dataset
// ---------------------------------------------------------------------------

TDataSet::TDataSet() = default;

QString TDataSet::ClassName() const
{
    // Gives the dynamic type, with any namespace in front. The demangled string comes from malloc,
    // hence std::free as deleter; if demangling fails, the raw name is returned.
    const char *mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

// SetDataSet(nullptr) erases the link from m_links, so the loop has to walk a copy.
TDataSet::~TDataSet()
{
    // A descendant closes in its own destructor, while its hooks still
    // exist; here only what is left goes.
    for (TDataLink *link : std::vector<TDataLink *>(m_links))
        link->SetDataSet(nullptr);
    m_fields.clear();
}

void TDataSet::CheckActive() const
{
    if (!Active())
        DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TDataSet::SetActive(bool value)
{
    if (value == Active())
        return;
    if (value) {
        if (BeforeOpen)
            BeforeOpen(this);
        // A failed open leaves the dataset closed: the cursor is closed only if it got as far as
        // opening, the buffers go, and the exception travels on. AfterOpen does not run then.
        try {
            openCursor();
        } catch (...) {
            m_state = dsInactive;
            if (IsCursorOpen())
                InternalClose();
            freeBuffers();
            throw;
        }
        if (AfterOpen)
            AfterOpen(this);
    } else {
        if (BeforeClose)
            BeforeClose(this);
        closeCursor();
        if (AfterClose)
            AfterClose(this);
    }
}

// Order matters: the state becomes dsBrowse before updateBufferCount, which allocates only while
// Active(), and the buffers must exist before getNextRecords fills them.
void TDataSet::openCursor()
{
    m_state = dsOpening;
    InternalOpen();
    m_bof = true;
    m_eof = true;
    m_modified = false;
    m_state = dsBrowse;
    updateBufferCount();
    ClearBuffers();
    InternalFirst();
    m_currentRecord = -1;
    getNextRecords();
    // ClearBuffers set both flags. The start flag stays, while the end flag holds only if nothing
    // was read.
    m_eof = m_recordCount == 0;
    // Called directly rather than through notifyLinks, so links learn of the opening even while
    // controls are disabled.
    for (TDataLink *link : std::vector<TDataLink *>(m_links))
        link->ActiveChanged();
    DataEvent(deUpdateState);
    DataEvent(deDataSetChange);
}

void TDataSet::closeCursor()
{
    // Going inactive first makes ActiveBuffer return nullptr, so no field reads a buffer while
    // they are being freed.
    m_state = dsInactive;
    freeBuffers();
    InternalClose();
    m_recordCount = 0;
    m_activeRecord = 0;
    m_currentRecord = -1;
    m_bof = m_eof = true;
    for (TDataLink *link : std::vector<TDataLink *>(m_links))
        link->ActiveChanged();
    DataEvent(deUpdateState);
}

// A real change of state also resets m_modified, so edits count only from the moment the new state
// begins. Setting the same state again sends nothing and keeps the flag.
void TDataSet::SetState(TDataSetState value)
{
    if (m_state == value)
        return;
    m_state = value;
    m_modified = false;
    DataEvent(deUpdateState);
}

// --- Fields ---------------------------------------------------------------------

TField *TDataSet::FindField(const QString &name) const
{
    for (const auto &field : m_fields) {
        if (field->FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &name) const
{
    TField *field = FindField(name);
    if (!field)
        DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return field;
}

TFieldClass TDataSet::GetFieldClass(TFieldType fieldType) { return DefaultFieldClass(fieldType); }

// GetFieldClass yields a factory function, or null for a type without a class. The dataset owns
// the new field; the returned pointer is good until DestroyFields or the dataset's end.
TField *TDataSet::CreateField(const TFieldDef &def)
{
    const TFieldClass fieldClass = GetFieldClass(def.DataType);
    if (!fieldClass)
        DatabaseError(QStringLiteral("Field '%1' is of an unknown type").arg(def.Name));
    std::unique_ptr<TField> field(fieldClass());
    field->m_dataSet = this;
    field->m_dataType = def.DataType; // a class may serve several types
    field->FieldName = def.Name;
    field->FieldNo = def.FieldNo;
    field->Size = def.Size;
    field->ReadOnly = def.Attributes & faReadonly;
    field->Required = def.Attributes & faRequired;
    field->Visible = !(def.Attributes & faHiddenCol);
    m_fields.push_back(std::move(field));
    return m_fields.back().get();
}

// Adds to the fields already present and does not clear them; DestroyFields does that.
void TDataSet::CreateFields()
{
    for (int i = 0; i < m_fieldDefs.Count(); ++i)
        CreateField(m_fieldDefs.Items(i));
}

void TDataSet::DestroyFields() { m_fields.clear(); }

void TDataSet::InitFieldDefs() { InternalInitFieldDefs(); }

// --- The window of buffers ------------------------------------------------------------

TRecordBuffer TDataSet::ActiveBuffer() const
{
    if (!Active() || m_buffers.empty() || m_activeRecord < 0 || m_activeRecord >= int(m_buffers.size()))
        return nullptr;
    // An empty set still has allocated buffers that hold no record; without this check fields
    // would read their stale contents.
    if (m_recordCount == 0 && m_state != dsInsert)
        return nullptr;
    return m_buffers[std::size_t(m_activeRecord)];
}

void TDataSet::freeBuffers()
{
    for (TRecordBuffer &buffer : m_buffers)
        freeBuffer(buffer);
    m_buffers.clear();
    m_recordCount = 0;
    m_activeRecord = 0;
}

// The window is as large as the greediest link wants: links of 5 and 12 rows give 12 buffers, and
// the smaller one shows a slice. Without links there is one buffer.
void TDataSet::updateBufferCount()
{
    int wanted = 1;
    for (const TDataLink *link : m_links)
        wanted = std::max(wanted, link->BufferCount());
    if (Active() && wanted != int(m_buffers.size()))
        setBufferCount(wanted);
}

void TDataSet::setBufferCount(int count)
{
    const bool filled = !m_buffers.empty();
    // Rebuilding the window would reread the record and lose what was typed, so during an edit a
    // smaller count is ignored.
    if (filled && (m_state == dsEdit || m_state == dsInsert)) {
        // Growing keeps the edited record: new buffers go after the window.
        while (int(m_buffers.size()) < count)
            m_buffers.push_back(AllocRecordBuffer());
        return;
    }
    // Resync below rereads from the cursor, so it has to stand on the active record before the
    // buffers that identify that record are freed.
    if (filled)
        UpdateCursorPos();
    for (TRecordBuffer &buffer : m_buffers)
        freeBuffer(buffer);
    m_buffers.clear();
    for (int i = 0; i < count; ++i)
        m_buffers.push_back(AllocRecordBuffer());
    m_recordCount = 0;
    m_activeRecord = 0;
    // The active index is 0 by now, so the record comes first in the new window; earlier records
    // go in front only if too few follow it.
    if (filled) {
        m_currentRecord = -1;
        Resync(0);
    }
}

// Only the bookkeeping is reset; the buffers stay allocated for the next load.
void TDataSet::ClearBuffers()
{
    m_recordCount = 0;
    m_activeRecord = 0;
    m_currentRecord = -1;
    m_bof = true;
    m_eof = true;
}

// m_currentRecord is the index of the buffer whose record the cursor stands on, so nothing is done
// when it already matches. With -1 it matches no buffer, and the next call has to move the cursor.
// The bookmark flag picks the way: an appended record, marked bfEOF, has no place of its own yet
// and sends the cursor to the end.
void TDataSet::SetCurrentRecord(int index)
{
    if (m_currentRecord != index && index >= 0 && index < m_recordCount) {
        TRecordBuffer buffer = m_buffers[std::size_t(index)];
        switch (GetBookmarkFlag(buffer)) {
        case bfCurrent:
        case bfInserted: InternalSetToRecord(buffer); break;
        case bfBOF: InternalFirst(); break;
        case bfEOF: InternalLast(); break;
        }
    }
    m_currentRecord = index;
}

void TDataSet::UpdateCursorPos()
{
    if (m_recordCount > 0)
        SetCurrentRecord(m_activeRecord);
}

bool TDataSet::getNextRecord()
{
    if (m_buffers.empty())
        return false;
    // gmNext reads relative to the cursor, so it goes to the last loaded record first. With an
    // empty window the read starts where InternalFirst or a similar call left it.
    if (m_recordCount > 0)
        SetCurrentRecord(m_recordCount - 1);
    else
        m_currentRecord = -1;
    const bool full = m_recordCount == int(m_buffers.size());
    // The buffer that takes the record: the first one goes when the window
    // is full.
    TRecordBuffer buffer = full ? m_buffers.front() : m_buffers[std::size_t(m_recordCount)];
    if (GetRecord(buffer, gmNext, true) != grOK) {
        CursorPosChanged();
        return false;
    }
    if (full) {
        // With A B C loaded and D read into A's buffer, the rotation turns D B C into B C D.
        // Lowering the active index keeps the same record active, unless that was A, which has
        // left.
        std::rotate(m_buffers.begin(), m_buffers.begin() + 1, m_buffers.end());
        m_activeRecord = std::max(0, m_activeRecord - 1);
        notifyLinks(deDataSetScroll, nullptr, 1);
    } else {
        ++m_recordCount;
    }
    m_currentRecord = m_recordCount - 1;
    return true;
}

bool TDataSet::getPriorRecord()
{
    if (m_buffers.empty())
        return false;
    // The mirror of getNextRecord: the cursor goes to the first loaded record, and the new one is
    // read into the last buffer when the window is full, otherwise into the first unused one.
    if (m_recordCount > 0)
        SetCurrentRecord(0);
    else
        m_currentRecord = -1;
    const bool full = m_recordCount == int(m_buffers.size());
    TRecordBuffer buffer = full ? m_buffers.back() : m_buffers[std::size_t(m_recordCount)];
    if (GetRecord(buffer, gmPrior, true) != grOK) {
        CursorPosChanged();
        return false;
    }
    // The fetched buffer moves to the front.
    const auto at = m_buffers.begin() + (full ? int(m_buffers.size()) - 1 : m_recordCount);
    // Full A B C with Z read into C's buffer goes from A B Z to Z A B. With two of four in use, A
    // B Z _ becomes Z A B _.
    std::rotate(m_buffers.begin(), at, at + 1);
    if (!full)
        ++m_recordCount;
    // The records moved up one index, so the active one follows. The very first record loaded
    // stays at 0.
    if (m_recordCount > 1 || full)
        m_activeRecord = std::min(m_activeRecord + 1, m_recordCount - 1);
    // Sent even when the window was not full, unlike in getNextRecord, because a record in front
    // shifts the index of those behind it.
    notifyLinks(deDataSetScroll, nullptr, -1);
    m_currentRecord = 0;
    return true;
}

// Stops when the window is full, so it never pushes a loaded record out.
void TDataSet::getNextRecords()
{
    while (m_recordCount < int(m_buffers.size()) && getNextRecord()) {
    }
}

void TDataSet::getPriorRecords()
{
    while (m_recordCount < int(m_buffers.size()) && getPriorRecord()) {
    }
}

// Rebuilds the window around the record under the descendant's cursor. With rmExact that record
// must still exist, otherwise this throws. Without it the next and then the prior record stand in,
// as after deleting the last one, and if none is left the window becomes empty.
void TDataSet::Resync(TResyncMode mode)
{
    if (m_buffers.empty())
        return;
    if (mode & rmExact) {
        CursorPosChanged();
        if (GetRecord(m_buffers.front(), gmCurrent, true) != grOK)
            DatabaseError(QStringLiteral("Record not found"));
    } else if (GetRecord(m_buffers.front(), gmCurrent, false) != grOK &&
               GetRecord(m_buffers.front(), gmNext, false) != grOK &&
               GetRecord(m_buffers.front(), gmPrior, false) != grOK) {
        ClearBuffers();
        DataEvent(deDataSetChange);
        return;
    }
    // The record under the cursor is in the first buffer; records before it
    // go in front, up to the place the active record is to keep.
    const int wantedBefore = (mode & rmCenter) ? (int(m_buffers.size()) - 1) / 2
                                               : std::min(m_activeRecord, int(m_buffers.size()) - 1);
    // Counting restarts with this one record. With rmCenter and 9 buffers, 4 records are wanted in
    // front, which makes the active index 4.
    m_recordCount = 1;
    m_activeRecord = 0;
    m_currentRecord = 0;
    m_bof = false;
    m_eof = false;
    // Quietly: the links get one change event at the end.
    std::vector<TDataLink *> links;
    links.swap(m_links);
    try {
        // Each prior record raises the active index by one. With 5 buffers, 2 wanted in front and
        // the cursor on the last record, this loads two, getNextRecords finds none, and
        // getPriorRecords adds two more, leaving the active index at 4.
        while (m_activeRecord < wantedBefore && getPriorRecord()) {
        }
        getNextRecords();
        getPriorRecords();
    } catch (...) {
        links.swap(m_links);
        throw;
    }
    links.swap(m_links);
    DataEvent(deDataSetChange);
}

// --- Navigation -------------------------------------------------------------------

void TDataSet::DoBeforeScroll()
{
    if (BeforeScroll)
        BeforeScroll(this);
}

void TDataSet::DoAfterScroll()
{
    if (AfterScroll)
        AfterScroll(this);
}

// CheckBrowseMode and BeforeScroll run before the window is touched, so an exception from either
// leaves the loaded records in place.
void TDataSet::First()
{
    CheckBrowseMode();
    DoBeforeScroll();
    ClearBuffers();
    InternalFirst();
    // If loading fails halfway, the links still hear of the change, since the old window is
    // already gone.
    try {
        getNextRecords();
    } catch (...) {
        DataEvent(deDataSetChange);
        throw;
    }
    m_bof = true;
    m_eof = m_recordCount == 0;
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

void TDataSet::Last()
{
    CheckBrowseMode();
    DoBeforeScroll();
    ClearBuffers();
    InternalLast();
    // The window fills backwards from the end, each earlier record going in front, so the last
    // record of the set gets the highest index.
    getPriorRecords();
    m_activeRecord = std::max(0, m_recordCount - 1);
    m_eof = true;
    m_bof = m_recordCount == 0;
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

// Returns the signed number of records really moved, which is less than asked when an end is met.
// The end flags are set by a failed step, not by reaching the last record: MoveBy(1) on the last
// record returns 0 and sets m_eof, and a further call then does nothing.
int TDataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    int moved = 0;
    if ((distance > 0 && !m_eof) || (distance < 0 && !m_bof)) {
        DoBeforeScroll();
        m_bof = false;
        m_eof = false;
        const int oldActive = m_activeRecord;
        int shifted = 0;
        std::vector<TDataLink *> links;
        links.swap(m_links); // the window moves silently; one event follows
        try {
            while (distance > 0) {
                if (m_activeRecord < m_recordCount - 1) {
                    ++m_activeRecord;
                } else {
                    const bool full = m_recordCount == int(m_buffers.size());
                    if (!getNextRecord()) {
                        m_eof = true;
                        break;
                    }
                    // With 5 full buffers, active 3 and a distance of 3, one step only moves the
                    // index to 4 and two fetch records: shifted is 2, the active index stays 4 and
                    // moved is 3.
                    shifted += full ? 1 : 0; // a full window moved down
                    m_activeRecord = m_recordCount - 1; // the fetched record
                }
                --distance;
                ++moved;
            }
            while (distance < 0) {
                if (m_activeRecord > 0) {
                    --m_activeRecord;
                } else {
                    if (!getPriorRecord()) {
                        m_bof = true;
                        break;
                    }
                    // Every fetch in front shifts the indexes, whether the window was full or not.
                    --shifted;
                    m_activeRecord = 0;
                }
                ++distance;
                --moved;
            }
        } catch (...) {
            links.swap(m_links);
            DataEvent(deDataSetChange);
            throw;
        }
        links.swap(m_links);
        if (shifted != 0 || oldActive != m_activeRecord)
            notifyLinks(deDataSetScroll, nullptr, shifted);
        DoAfterScroll();
    }
    return moved;
}

void TDataSet::DisableControls() { ++m_disableCount; }

// Calls nest, and only the one that brings the count back to zero sends an event: a single
// deDataSetChange for everything held back. A surplus call has no effect.
void TDataSet::EnableControls()
{
    if (m_disableCount > 0 && --m_disableCount == 0 && m_changedWhileDisabled) {
        m_changedWhileDisabled = false;
        DataEvent(deDataSetChange);
    }
}

// --- Bookmarks ----------------------------------------------------------------------

TBookmark TDataSet::GetBookmark()
{
    TBookmark bookmark;
    TRecordBuffer buffer = ActiveBuffer();
    // The result stays empty without an active record and for one being inserted. GotoBookmark
    // ignores an empty bookmark, so saving and restoring works on an empty set too.
    if (buffer && m_recordCount > 0 && GetBookmarkFlag(buffer) == bfCurrent)
        GetBookmarkData(buffer, bookmark);
    return bookmark;
}

void TDataSet::GotoBookmark(const TBookmark &bookmark)
{
    if (bookmark.isEmpty())
        return;
    CheckBrowseMode();
    DoBeforeScroll();
    InternalGotoBookmark(bookmark);
    // rmExact makes this throw when the marked record no longer exists, rather than settle on a
    // neighbour.
    Resync(rmExact | rmCenter);
    DoAfterScroll();
}

// An empty bookmark sorts before any other. The rest are compared by value, which tells whether
// they are equal but follows record order only if the descendant's bookmarks do.
int TDataSet::CompareBookmarks(const TBookmark &a, const TBookmark &b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() ? (b.isEmpty() ? 0 : -1) : 1;
    return a == b ? 0 : (a < b ? -1 : 1);
}

// --- Editing ------------------------------------------------------------------------

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    DataEvent(deCheckBrowseMode);
    if (m_state == dsEdit || m_state == dsInsert) {
        // Links hand over pending input first; that can raise m_modified through deFieldChange,
        // and only then is the choice made. A changed record is posted, while an untouched new
        // record is cancelled and disappears.
        DataEvent(deUpdateRecord);
        if (m_modified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::Edit()
{
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    // There is nothing to edit in an empty set, so a new record is started instead.
    if (m_recordCount == 0) {
        Insert();
        return;
    }
    CheckBrowseMode();
    if (!CanModify())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    if (BeforeEdit)
        BeforeEdit(this);
    // InternalEdit works on the record under the cursor. The state changes only after it succeeds,
    // so a failure leaves the dataset browsing.
    UpdateCursorPos();
    InternalEdit();
    SetState(dsEdit);
    DataEvent(deRecordChange);
    if (AfterEdit)
        AfterEdit(this);
}

void TDataSet::beginInsertAppend()
{
    CheckBrowseMode();
    if (!CanModify())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    if (BeforeInsert)
        BeforeInsert(this);
    DoBeforeScroll();
}

void TDataSet::endInsertAppend()
{
    SetState(dsInsert);
    // The handler fills in defaults while the state is already dsInsert. If it throws, Cancel
    // takes the new record out of the window again.
    try {
        if (OnNewRecord)
            OnNewRecord(this);
    } catch (...) {
        UpdateCursorPos();
        Cancel();
        throw;
    }
    // Defaults do not count as the user's changes; otherwise CheckBrowseMode would post a record
    // nobody has filled in.
    m_modified = false;
    DataEvent(deDataSetChange);
    DoAfterScroll();
    if (AfterInsert)
        AfterInsert(this);
}

void TDataSet::Insert()
{
    beginInsertAppend();
    // The new record takes the active record's place; the window keeps its
    // size, so the last buffer leaves when it is full.
    if (m_recordCount > 0)
        UpdateCursorPos();
    const bool full = m_recordCount == int(m_buffers.size());
    TRecordBuffer buffer = full ? m_buffers.back() : m_buffers[std::size_t(m_recordCount)];
    const auto from = m_buffers.begin() + (full ? int(m_buffers.size()) - 1 : m_recordCount);
    // Full A B C with active index 1 becomes A, new, B, and C leaves. With three of five in use,
    // the first unused buffer moves to index 1 and nothing leaves.
    std::rotate(m_buffers.begin() + m_activeRecord, from, from + 1);
    if (!full)
        ++m_recordCount;
    // The indexes have shifted, so the cursor no longer belongs to a known buffer.
    m_currentRecord = -1;
    InternalInitRecord(buffer);
    SetBookmarkFlag(buffer, bfInserted);
    InternalInsert();
    m_bof = m_eof = false;
    endInsertAppend();
}

void TDataSet::Append()
{
    beginInsertAppend();
    // The window ends with the last records, and the new one after them.
    ClearBuffers();
    InternalLast();
    getPriorRecords();
    // A full window gives up its first record to make room: A B C becomes B C and a free buffer at
    // the end.
    if (m_recordCount == int(m_buffers.size()) && m_recordCount > 0) {
        std::rotate(m_buffers.begin(), m_buffers.begin() + 1, m_buffers.end());
        --m_recordCount;
    }
    TRecordBuffer buffer = m_buffers[std::size_t(m_recordCount)];
    ++m_recordCount;
    m_activeRecord = m_recordCount - 1;
    m_currentRecord = -1;
    InternalInitRecord(buffer);
    // Unlike bfInserted, this flag makes SetCurrentRecord go to the end of the set instead of
    // looking for the record.
    SetBookmarkFlag(buffer, bfEOF);
    InternalLast();
    InternalInsert();
    m_bof = false;
    m_eof = true;
    endInsertAppend();
}

void TDataSet::Post()
{
    if (m_state != dsEdit && m_state != dsInsert)
        DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    // Links write pending input into the fields before BeforePost, so the handler sees the final
    // values.
    DataEvent(deUpdateRecord);
    if (BeforePost)
        BeforePost(this);
    // The state leaves edit mode only after InternalPost returns. If that or BeforePost throws,
    // the record stays in edit mode with its data. Resync then reloads the window around the
    // cursor.
    UpdateCursorPos();
    InternalPost();
    SetState(dsBrowse);
    Resync(0);
    if (AfterPost)
        AfterPost(this);
}

void TDataSet::Cancel()
{
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    DataEvent(deCheckBrowseMode);
    if (BeforeCancel)
        BeforeCancel(this);
    // Kept because SetState below overwrites the state that tells an insert from an edit.
    const bool wasInsert = m_state == dsInsert;
    UpdateCursorPos();
    InternalCancel();
    if (wasInsert) {
        // The new buffer leaves the window.
        const auto at = m_buffers.begin() + m_activeRecord;
        // A, new, B becomes A, B, new: the buffer goes behind the counted ones, ready to be used
        // again.
        std::rotate(at, at + 1, m_buffers.end());
        m_recordCount = std::max(0, m_recordCount - 1);
        m_activeRecord = std::clamp(m_activeRecord, 0, std::max(0, m_recordCount - 1));
    }
    SetState(dsBrowse);
    if (wasInsert)
        CursorPosChanged();
    Resync(0);
    if (AfterCancel)
        AfterCancel(this);
}

void TDataSet::Delete()
{
    CheckActive();
    // A record being inserted is not stored yet, so deleting it means cancelling it.
    if (m_state == dsInsert) {
        Cancel();
        return;
    }
    if (m_recordCount == 0)
        DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // Sends the event without calling CheckBrowseMode, so an edit in progress is not posted first:
    // the record goes, and its changes with it.
    DataEvent(deCheckBrowseMode);
    if (BeforeDelete)
        BeforeDelete(this);
    DoBeforeScroll();
    UpdateCursorPos();
    InternalDelete();
    SetState(dsBrowse);
    CursorPosChanged();
    Resync(0);
    if (AfterDelete)
        AfterDelete(this);
    DoAfterScroll();
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    UpdateCursorPos();
    InternalRefresh();
    // After a refresh the remembered cursor index may not hold, so it is dropped before the window
    // is reread.
    CursorPosChanged();
    Resync(0);
}

// --- Field data ----------------------------------------------------------------------

bool TDataSet::GetFieldData(TField *, QByteArray &) { return false; }

// The native value is read into a buffer of the caller's size and then converted. An empty buffer
// asks only whether there is a value, so no conversion takes place.
bool TDataSet::GetFieldData(TField *field, QByteArray &buffer, bool nativeFormat)
{
    if (nativeFormat)
        return GetFieldData(field, buffer);
    QByteArray native(buffer.size(), '\0');
    if (!GetFieldData(field, native))
        return false;
    if (!buffer.isEmpty())
        DataConvert(field, native, buffer, false);
    return true;
}

void TDataSet::SetFieldData(TField *, const QByteArray *) {}

void TDataSet::SetFieldData(TField *field, const QByteArray *buffer, bool nativeFormat)
{
    // A null pointer means clearing the field and has nothing to convert.
    if (nativeFormat || !buffer) {
        SetFieldData(field, buffer);
        return;
    }
    // Takes the larger of the two sizes, so neither the field nor the source is cut short: a field
    // of 8 bytes given 4 gets those 4 and 4 zeros from the base DataConvert.
    QByteArray native(qMax(field->DataSize(), int(buffer->size())), '\0');
    DataConvert(field, *buffer, native, true);
    SetFieldData(field, &native);
}

// The base conversion is a plain copy in both directions. An empty destination takes the whole
// source; a sized one keeps its size, with the source cut or padded with zeros.
void TDataSet::DataConvert(TField *, const QByteArray &source, QByteArray &dest, bool)
{
    if (dest.isEmpty()) {
        dest = source;
        return;
    }
    dest.fill('\0');
    std::memcpy(dest.data(), source.constData(), std::size_t(std::min(source.size(), dest.size())));
}

// A dataset without blob support returns no stream, which BlobIsNull reads as null.
std::unique_ptr<TStream> TDataSet::CreateBlobStream(TField *, TBlobStreamMode) { return nullptr; }

bool TDataSet::BlobIsNull(TField *field)
{
    std::unique_ptr<TStream> stream = CreateBlobStream(field, bmRead);
    return !stream || stream->Size() == 0;
}

// --- Events ------------------------------------------------------------------------

void TDataSet::notifyLinks(TDataEvent event, TField *field, int info)
{
    // Changes of state, pending input and browse checks get through even while controls are
    // disabled, or links would hold a wrong editing flag and typed data could be lost. The rest is
    // only remembered; the later deDataSetChange makes each link work out its slice afresh.
    if (m_disableCount > 0 && event != deUpdateState && event != deUpdateRecord && event != deCheckBrowseMode) {
        m_changedWhileDisabled = true;
        return;
    }
    // A link may leave while it hears the event: the others still hear it.
    // Sent on every move of the cursor, so the copy stays off the heap.
    const QVarLengthArray<TDataLink *, 8> links(m_links.begin(), m_links.end());
    for (TDataLink *link : links)
        link->dataEvent(event, field, info);
}

void TDataSet::DataEvent(TDataEvent event, TField *field, int info)
{
    if (event == deFieldChange && field) {
        // The flag is set before OnChange runs, and OnChange runs before the links hear of the
        // change. DisableControls does not hold the handler back.
        if (m_state == dsEdit || m_state == dsInsert)
            m_modified = true;
        if (field->OnChange)
            field->OnChange(field);
    }
    notifyLinks(event, field, info);
}
