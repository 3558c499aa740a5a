/*
 * Implements a list of byte strings in the ANSI code page, each with an optional object, together
 * with its text forms. The base class builds searching, name=value access, delimited text, line
 * text and file transfer on a few virtual primitives such as Get, Count, InsertObject and Delete.
 * The list class supplies the storage, sorting, binary search and change notifications. Bulk
 * operations run between BeginUpdate and EndUpdate, which share FUpdateCount, so that a whole load
 * raises one OnChanging and one OnChange. Loading converts other encodings to ANSI before the text
 * is split into items.
 */
#include "AnsiClasses.h"

#include <QCollator>
#include <QFile>
#include <QObject>

#include <cwchar>

namespace {

// Bytes of the ANSI character that starts at p (at least 1), so that a lead
// byte and its trail bytes are stepped over together.
qsizetype CharLength(const char *p, qsizetype left)
{
    // Bytes below 0x80 stand alone at the start of a character. For the others the C library
    // decides; an invalid, cut-off or zero result counts as 1, so that scanning loops always move
    // forward.
    if (left <= 0 || static_cast<unsigned char>(*p) < 0x80)
        return 1;
    std::mbstate_t state{};
    const size_t length = std::mbrlen(p, size_t(left), &state);
    return length == size_t(-1) || length == size_t(-2) || length == 0 ? 1 : qsizetype(length);
}

// Where char is signed, bytes from 0x80 up are negative and fail the first test, so parts of
// multi-byte characters are not taken for blanks. The zero byte is excluded too.
bool IsBlankOrControl(char c) { return c >= 1 && c <= 32; }

QByteArray UpToZero(const QByteArray &S)
{
    const qsizetype zero = S.indexOf('\0');
    return zero < 0 ? S : S.left(zero);
}

int CompareByLocale(const QByteArray &S1, const QByteArray &S2, bool CaseSensitive)
{
    // One pair of collators per thread: threads share no collator, and none is set up anew for
    // each comparison, which matters during a sort.
    thread_local QCollator caseless = [] {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        return collator;
    }();
    thread_local QCollator withCase = [] {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseSensitive);
        return collator;
    }();
    const QString text1 = DecodeFromCodePage(S1, CodePageAnsi);
    const QString text2 = DecodeFromCodePage(S2, CodePageAnsi);
    const int result = (CaseSensitive ? withCase : caseless).compare(text1, text2);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

// The mark of a code page's byte-order mark, empty when it has none.
QByteArray MarkOf(qint32 CodePage)
{
    switch (CodePage) {
    case CodePageUTF8: return QByteArrayLiteral("\xEF\xBB\xBF");
    case CodePageUTF16LE: return QByteArrayLiteral("\xFF\xFE");
    case CodePageUTF16BE: return QByteArrayLiteral("\xFE\xFF");
    default: return {};
    }
}

} // namespace

// ---- TAnsiStrings --------------------------------------------------------------

void TAnsiStrings::Error(const char *Message, qsizetype Data)
{
    throw EStringListError(QString::fromLatin1(Message).arg(Data).toStdString());
}

// Limit is exclusive. Insertion passes the size plus one, so that an index equal to the size
// appends.
void TAnsiStrings::CheckIndex(qsizetype Index, qsizetype Limit) const
{
    if (Index < 0 || Index >= Limit)
        Error("List index out of bounds (%1)", Index);
}

// Replaces by deleting and inserting again, carrying the object over, for descendants that have no
// direct way to overwrite an item.
void TAnsiStrings::Put(qsizetype Index, const QByteArray &S)
{
    QObject *object = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, object);
}

// Does nothing here; a descendant that stores objects overrides it.
void TAnsiStrings::PutObject(qsizetype, QObject *) {}

void TAnsiStrings::Exchange(qsizetype Index1, qsizetype Index2)
{
    BeginUpdate();
    // String and object of the first item are saved first, because the next two calls overwrite
    // them.
    const QByteArray s1 = Get(Index1);
    QObject *o1 = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s1);
    PutObject(Index2, o1);
    EndUpdate();
}

qsizetype TAnsiStrings::AddObject(const QByteArray &S, QObject *AObject)
{
    const qsizetype index = Count();
    InsertObject(index, S, AObject);
    return index;
}

void TAnsiStrings::AddStrings(const TAnsiStrings &Strings)
{
    BeginUpdate();
    for (qsizetype i = 0; i < Strings.Count(); ++i)
        AddObject(Strings.Get(i), Strings.GetObject(i));
    EndUpdate();
}

void TAnsiStrings::AddStrings(const QList<QByteArray> &Strings)
{
    BeginUpdate();
    for (const QByteArray &s : Strings)
        Add(s);
    EndUpdate();
}

void TAnsiStrings::AddStrings(const QList<QByteArray> &Strings, const QList<QObject *> &Objects)
{
    // Checked before anything is added, so a mismatch leaves the list unchanged.
    if (Strings.size() != Objects.size())
        throw std::out_of_range("Argument out of range");
    BeginUpdate();
    for (qsizetype i = 0; i < Strings.size(); ++i)
        AddObject(Strings[i], Objects[i]);
    EndUpdate();
}

void TAnsiStrings::Assign(const TAnsiStrings &Source)
{
    // Without this test Clear would empty the source before it is copied.
    if (&Source == this)
        return;
    BeginUpdate();
    FDefaultEncoding = Source.FDefaultEncoding;
    FEncoding = Source.FEncoding;
    // The bits go along with the values, so a setting that the source never defined still gets its
    // default on first use here.
    FDefined = Source.FDefined;
    FDelimiter = Source.FDelimiter;
    FQuoteChar = Source.FQuoteChar;
    FNameValueSeparator = Source.FNameValueSeparator;
    FLineBreak = Source.FLineBreak;
    FStrictDelimiter = Source.FStrictDelimiter;
    FWriteBOM = Source.FWriteBOM;
    Clear();
    AddStrings(Source);
    EndUpdate();
}

bool TAnsiStrings::Equals(const TAnsiStrings &Strings) const
{
    if (Count() != Strings.Count())
        return false;
    for (qsizetype i = 0; i < Count(); ++i)
        if (Get(i) != Strings.Get(i))
            return false;
    return true;
}

// NewIndex counts after the removal: moving item 0 of a, b, c to 2 leaves b, c and then inserts at
// 2, giving b, c, a.
void TAnsiStrings::Move(qsizetype CurIndex, qsizetype NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    BeginUpdate();
    const QByteArray s = Get(CurIndex);
    QObject *object = GetObject(CurIndex);
    // Detached before the deletion, since a list that owns its objects would otherwise destroy the
    // one being moved.
    PutObject(CurIndex, nullptr);
    Delete(CurIndex);
    InsertObject(NewIndex, s, object);
    EndUpdate();
}

qsizetype TAnsiStrings::IndexOf(const QByteArray &S) const
{
    for (qsizetype i = 0; i < Count(); ++i)
        if (CompareStrings(Get(i), S) == 0)
            return i;
    return -1;
}

// Only items that contain the separator have a name, and the first separator ends it: in "a=b=c"
// the name is a. The name is compared by CompareStrings, so the list's case rule applies.
qsizetype TAnsiStrings::IndexOfName(const QByteArray &Name) const
{
    const char separator = NameValueSeparator();
    for (qsizetype i = 0; i < Count(); ++i) {
        const QByteArray item = Get(i);
        const qsizetype at = item.indexOf(separator);
        if (at >= 0 && CompareStrings(item.left(at), Name) == 0)
            return i;
    }
    return -1;
}

qsizetype TAnsiStrings::IndexOfObject(QObject *AObject) const
{
    for (qsizetype i = 0; i < Count(); ++i)
        if (GetObject(i) == AObject)
            return i;
    return -1;
}

QList<QByteArray> TAnsiStrings::ToStringArray() const
{
    QList<QByteArray> result;
    result.reserve(Count());
    for (qsizetype i = 0; i < Count(); ++i)
        result.append(Get(i));
    return result;
}

QList<QObject *> TAnsiStrings::ToObjectArray() const
{
    QList<QObject *> result;
    result.reserve(Count());
    for (qsizetype i = 0; i < Count(); ++i)
        result.append(GetObject(i));
    return result;
}

void TAnsiStrings::BeginUpdate()
{
    // The notification goes out before the count rises, so it is not held.
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

// The count falls before the notification goes out; at 0 the handlers are let through again. Every
// BeginUpdate needs its EndUpdate, also on an exception, or the list stays silent.
void TAnsiStrings::EndUpdate()
{
    if (--FUpdateCount == 0)
        SetUpdateState(false);
}

QByteArray TAnsiStrings::GetName(qsizetype Index) const
{
    const QByteArray item = Get(Index);
    const qsizetype at = item.indexOf(NameValueSeparator());
    return at >= 0 ? item.left(at) : QByteArray();
}

QByteArray TAnsiStrings::GetValue(const QByteArray &Name) const
{
    const qsizetype index = IndexOfName(Name);
    return index >= 0 ? Get(index).mid(Name.size() + 1) : QByteArray();
}

// An empty value means removal: the item with this name is deleted, and an unknown name adds
// nothing. GetValue returns an empty string for a missing name as well.
void TAnsiStrings::SetValue(const QByteArray &Name, const QByteArray &Value)
{
    const qsizetype index = IndexOfName(Name);
    if (!Value.isEmpty()) {
        const QByteArray item = Name + NameValueSeparator() + Value;
        if (index < 0)
            Add(item);
        else
            Put(index, item);
    } else if (index >= 0) {
        Delete(index);
    }
}

QByteArray TAnsiStrings::GetValueFromIndex(qsizetype Index) const
{
    const QByteArray item = Get(Index);
    const qsizetype at = item.indexOf(NameValueSeparator());
    return at >= 0 ? item.mid(at + 1) : QByteArray();
}

void TAnsiStrings::SetValueFromIndex(qsizetype Index, const QByteArray &Value)
{
    if (!Value.isEmpty()) {
        // A negative index appends an item with an empty name, such as "=value".
        if (Index < 0)
            Add(QByteArray(1, NameValueSeparator()) + Value);
        else
            Put(Index, GetName(Index) + NameValueSeparator() + Value);
    } else if (Index >= 0) {
        Delete(Index);
    }
}

// Joins the items so that SetDelimitedText can split them again. With the default settings, the
// items a and b,c become a,"b,c" and an item x"y becomes "x""y". Blanks and control characters
// force quotes only when StrictDelimiter is off.
QByteArray TAnsiStrings::DelimitedText() const
{
    const char delimiter = Delimiter();
    const char quote = QuoteChar();
    const bool strict = StrictDelimiter();
    // A single empty item is written as two quotes, because an empty result already stands for an
    // empty list.
    if (Count() == 1 && Get(0).isEmpty())
        return QByteArray(2, quote);
    QByteArray result;
    for (qsizetype i = 0; i < Count(); ++i) {
        const QByteArray item = Get(i);
        const QByteArray checked = UpToZero(item);
        bool needsQuotes = false;
        for (qsizetype at = 0; at < checked.size() && !needsQuotes;) {
            const char c = checked[at];
            needsQuotes = c == quote || c == delimiter || (!strict && IsBlankOrControl(c));
            // Steps by whole characters, since in some ANSI code pages a trail byte can have the
            // same value as a delimiter or quote.
            at += CharLength(checked.constData() + at, checked.size() - at);
        }
        if (needsQuotes) {
            QByteArray quoted(1, quote);
            for (const char c : item) {
                quoted.append(c);
                if (c == quote)
                    quoted.append(c);
            }
            quoted.append(quote);
            result.append(quoted);
        } else {
            result.append(item);
        }
        result.append(delimiter);
    }
    // Every item was followed by a delimiter; the last one goes. Two empty items thus give a
    // single comma, which reads back as two empty items.
    if (!result.isEmpty())
        result.chop(1);
    return result;
}

// Splits text up to its first zero byte. Unless strict, blanks around items are skipped and an
// unquoted blank also ends an item: "a b,c" gives a, b and c, but strict gives "a b" and c. The
// old items are cleared first, so an exception leaves those read so far.
void TAnsiStrings::SetDelimitedText(const QByteArray &Value)
{
    const char delimiter = Delimiter();
    const char quote = QuoteChar();
    const bool strict = StrictDelimiter();
    const QByteArray text = UpToZero(Value);
    const char *p = text.constData();
    const qsizetype size = text.size();
    qsizetype at = 0;
    auto skipBlanks = [&] {
        if (!strict)
            while (at < size && IsBlankOrControl(p[at]))
                ++at;
    };
    BeginUpdate();
    try {
        Clear();
        skipBlanks();
        while (at < size) {
            QByteArray item;
            if (p[at] == quote) {
                ++at;
                while (at < size) {
                    if (p[at] == quote) {
                        // A doubled quote inside quotes stands for one quote character; a single
                        // one closes the item. If the closing quote is missing, the item runs to
                        // the end of the text.
                        if (at + 1 < size && p[at + 1] == quote) {
                            item.append(quote);
                            at += 2;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    const qsizetype length = CharLength(p + at, size - at);
                    item.append(p + at, qMin(length, size - at));
                    at += length;
                }
            } else {
                const qsizetype start = at;
                while (at < size && p[at] != delimiter && (strict || !IsBlankOrControl(p[at])))
                    at += CharLength(p + at, size - at);
                item = text.mid(start, qMin(at, size) - start);
            }
            Add(item);
            skipBlanks();
            if (at < size && p[at] == delimiter) {
                // A delimiter at the very end announces one more, empty item: "a," gives a and an
                // empty string. The loop would stop before adding it.
                if (at + 1 == size)
                    Add(QByteArray());
                ++at;
                skipBlanks();
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Reuses DelimitedText with comma and double quote put in place for the call. Reading both
// settings first fixes their defaults, so the saved values are real ones to restore.
// StrictDelimiter is left as the list has it.
QByteArray TAnsiStrings::CommaText() const
{
    const quint8 defined = FDefined;
    const char delimiter = Delimiter();
    const char quote = QuoteChar();
    auto *self = const_cast<TAnsiStrings *>(this);
    self->FDelimiter = ',';
    self->FQuoteChar = '"';
    const QByteArray result = DelimitedText();
    self->FDelimiter = delimiter;
    self->FQuoteChar = quote;
    self->FDefined = defined | sdDelimiter | sdQuoteChar;
    return result;
}

void TAnsiStrings::SetCommaText(const QByteArray &Value)
{
    const char delimiter = Delimiter();
    const char quote = QuoteChar();
    FDelimiter = ',';
    FQuoteChar = '"';
    try {
        SetDelimitedText(Value);
    } catch (...) {
        // Restored here too, so a failed parse does not leave the list with the comma settings.
        FDelimiter = delimiter;
        FQuoteChar = quote;
        throw;
    }
    FDelimiter = delimiter;
    FQuoteChar = quote;
}

// Each item, the last included, is followed by the line break: a and b give "a\r\nb\r\n". SetText
// adds no extra item for that final break.
QByteArray TAnsiStrings::GetText() const
{
    const QByteArray lineBreak = LineBreak();
    QByteArray result;
    for (qsizetype i = 0; i < Count(); ++i) {
        result.append(Get(i));
        result.append(lineBreak);
    }
    return result;
}

void TAnsiStrings::SetText(const QByteArray &Value)
{
    const QByteArray text = UpToZero(Value);
    const QByteArray lineBreak = LineBreak();
    const qsizetype size = text.size();
    BeginUpdate();
    try {
        Clear();
        qsizetype at = 0;
        // With the default break, CR LF, a lone CR and a lone LF each end one line: "a\r\nb\nc\r"
        // gives a, b, c. A blank line still gives an empty item.
        if (lineBreak == "\r\n") {
            while (at < size) {
                const qsizetype start = at;
                while (at < size && text[at] != '\r' && text[at] != '\n')
                    at += CharLength(text.constData() + at, size - at);
                Add(text.mid(start, qMin(at, size) - start));
                if (at < size && text[at] == '\r')
                    ++at;
                if (at < size && text[at] == '\n')
                    ++at;
            }
        } else if (lineBreak.isEmpty()) {
            // With no line break set, the whole text becomes one item.
            if (size > 0)
                Add(text);
        } else {
            while (at < size) {
                // Any other line break is matched exactly, so CR and LF then remain part of the
                // items unless they belong to it.
                const qsizetype next = text.indexOf(lineBreak, at);
                const qsizetype end = next < 0 ? size : next;
                Add(text.mid(at, end - at));
                at = next < 0 ? size : next + lineBreak.size();
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TAnsiStrings::LoadFromFile(const QString &FileName) { LoadFromFile(FileName, -1); }

void TAnsiStrings::LoadFromFile(const QString &FileName, qint32 Encoding)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EStringListError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()).toStdString());
    LoadFromStream(file, Encoding);
}

void TAnsiStrings::LoadFromStream(QIODevice &Stream) { LoadFromStream(Stream, -1); }

// An encoding below 0 asks for the byte-order mark or DefaultEncoding.
void TAnsiStrings::LoadFromStream(QIODevice &Stream, qint32 Encoding)
{
    const QByteArray bytes = Stream.readAll();
    qint32 encoding = Encoding;
    qsizetype skip = 0;
    if (encoding >= 0) {
        // With a given encoding only its own mark is skipped; another encoding's mark stays in the
        // data.
        const QByteArray mark = MarkOf(encoding);
        if (!mark.isEmpty() && bytes.startsWith(mark))
            skip = mark.size();
    } else {
        for (const qint32 candidate : {CodePageUTF8, CodePageUTF16LE, CodePageUTF16BE}) {
            // For example, the bytes EF BB BF 61 select UTF-8, skip 3 and leave "a".
            if (bytes.startsWith(MarkOf(candidate))) {
                encoding = candidate;
                skip = MarkOf(candidate).size();
                break;
            }
        }
        if (encoding < 0)
            encoding = FDefaultEncoding;
    }
    // Records the encoding the data was read in, although the items themselves are ANSI from here
    // on.
    FEncoding = encoding;
    const QByteArray body = bytes.mid(skip);
    const QByteArray ansi = encoding == CodePageAnsi
                                ? body
                                : EncodeToCodePage(DecodeFromCodePage(body, encoding), CodePageAnsi);
    SetText(ansi);
}

void TAnsiStrings::SaveToFile(const QString &FileName) const { SaveToFile(FileName, -1); }

void TAnsiStrings::SaveToFile(const QString &FileName, qint32 Encoding) const
{
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EStringListError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()).toStdString());
    SaveToStream(file, Encoding);
}

void TAnsiStrings::SaveToStream(QIODevice &Stream) const { SaveToStream(Stream, -1); }

void TAnsiStrings::SaveToStream(QIODevice &Stream, qint32) const
{
    // The items are bytes already; they are written as they are.
    Stream.write(GetText());
}

// Gives a setting its default on first read and marks it as defined. The setters mark it as well,
// so a value once set, even a zero character, is not replaced by the default.
void TAnsiStrings::DefineDefaults(quint8 Setting) const
{
    if (FDefined & Setting)
        return;
    FDefined |= Setting;
    switch (Setting) {
    case sdDelimiter: FDelimiter = ','; break;
    case sdQuoteChar: FQuoteChar = '"'; break;
    case sdNameValueSeparator: FNameValueSeparator = '='; break;
    case sdLineBreak: FLineBreak = QByteArrayLiteral("\r\n"); break;
    case sdStrictDelimiter: FStrictDelimiter = false; break;
    default: break;
    }
}

char TAnsiStrings::Delimiter() const
{
    DefineDefaults(sdDelimiter);
    return FDelimiter;
}

void TAnsiStrings::SetDelimiter(char Value)
{
    FDefined |= sdDelimiter;
    FDelimiter = Value;
}

char TAnsiStrings::QuoteChar() const
{
    DefineDefaults(sdQuoteChar);
    return FQuoteChar;
}

void TAnsiStrings::SetQuoteChar(char Value)
{
    FDefined |= sdQuoteChar;
    FQuoteChar = Value;
}

char TAnsiStrings::NameValueSeparator() const
{
    DefineDefaults(sdNameValueSeparator);
    return FNameValueSeparator;
}

void TAnsiStrings::SetNameValueSeparator(char Value)
{
    FDefined |= sdNameValueSeparator;
    FNameValueSeparator = Value;
}

QByteArray TAnsiStrings::LineBreak() const
{
    DefineDefaults(sdLineBreak);
    return FLineBreak;
}

void TAnsiStrings::SetLineBreak(const QByteArray &Value)
{
    FDefined |= sdLineBreak;
    FLineBreak = Value;
}

bool TAnsiStrings::StrictDelimiter() const
{
    DefineDefaults(sdStrictDelimiter);
    return FStrictDelimiter;
}

void TAnsiStrings::SetStrictDelimiter(bool Value)
{
    FDefined |= sdStrictDelimiter;
    FStrictDelimiter = Value;
}

// The base compares without regard to case; TAnsiStringList overrides this with its own case
// setting, which then also governs IndexOf and IndexOfName.
int TAnsiStrings::CompareStrings(const QByteArray &S1, const QByteArray &S2) const
{
    return CompareByLocale(S1, S2, false);
}

// ---- TAnsiStringList -------------------------------------------------------------

TAnsiStringList::~TAnsiStringList()
{
    // The handlers go first, so that nothing calls them while the owned objects are being
    // destroyed.
    OnChange = nullptr;
    OnChanging = nullptr;
    if (FOwnsObject)
        for (const TItem &item : std::as_const(FList))
            delete item.FObject;
}

QByteArray TAnsiStringList::Get(qsizetype Index) const
{
    CheckIndex(Index, FList.size());
    return FList[Index].FString;
}

QObject *TAnsiStringList::GetObject(qsizetype Index) const
{
    CheckIndex(Index, FList.size());
    return FList[Index].FObject;
}

// Refused on a sorted list, because a replaced text could break the order that Find relies on. The
// object of the item stays.
void TAnsiStringList::Put(qsizetype Index, const QByteArray &S)
{
    if (FSorted)
        Error("Operation not allowed on sorted list", 0);
    CheckIndex(Index, FList.size());
    Changing();
    FList[Index].FString = S;
    Changed();
}

void TAnsiStringList::PutObject(qsizetype Index, QObject *AObject)
{
    CheckIndex(Index, FList.size());
    Changing();
    FList[Index].FObject = AObject;
    Changed();
}

void TAnsiStringList::SetCapacity(qsizetype NewCapacity)
{
    if (NewCapacity < FList.size())
        Error("List capacity out of bounds (%1)", NewCapacity);
    if (NewCapacity != FCapacity) {
        FList.reserve(NewCapacity);
        FCapacity = NewCapacity;
    }
}

// Grows by 4 up to a capacity of 8, by 16 up to 64 and by a quarter above that: 0, 4, 8, 12, 28,
// 44, 60, 76, 95.
void TAnsiStringList::Grow()
{
    const qsizetype delta = FCapacity > 64 ? FCapacity / 4 : FCapacity > 8 ? 16 : 4;
    SetCapacity(FCapacity + delta);
}

void TAnsiStringList::Clear()
{
    if (FList.isEmpty())
        return;
    Changing();
    QList<TItem> removed;
    // The items are moved out before any object is deleted, so a destructor that looks at the list
    // finds it already empty.
    removed.swap(FList);
    FCapacity = 0;
    if (FOwnsObject)
        for (const TItem &item : std::as_const(removed))
            delete item.FObject;
    Changed();
}

void TAnsiStringList::Delete(qsizetype Index)
{
    CheckIndex(Index, FList.size());
    Changing();
    QObject *object = FList[Index].FObject;
    // The item leaves the list before its object is deleted, so the list never holds a pointer to
    // a destroyed object.
    FList.removeAt(Index);
    if (FOwnsObject)
        delete object;
    Changed();
}

// A sorted list chooses positions itself, so its items must come in through AddObject.
void TAnsiStringList::InsertObject(qsizetype Index, const QByteArray &S, QObject *AObject)
{
    if (FSorted)
        Error("Operation not allowed on sorted list", 0);
    CheckIndex(Index, FList.size() + 1);
    InsertItem(Index, S, AObject);
}

void TAnsiStringList::InsertItem(qsizetype Index, const QByteArray &S, QObject *AObject)
{
    Changing();
    if (FList.size() == FCapacity)
        Grow();
    FList.insert(Index, TItem{S, AObject});
    Changed();
}

void TAnsiStringList::Exchange(qsizetype Index1, qsizetype Index2)
{
    CheckIndex(Index1, FList.size());
    CheckIndex(Index2, FList.size());
    Changing();
    ExchangeItems(Index1, Index2);
    Changed();
}

void TAnsiStringList::ExchangeItems(qsizetype Index1, qsizetype Index2) { FList.swapItemsAt(Index1, Index2); }

// An unsorted list appends. In a sorted one Find sets the index even when nothing matches, and
// that is the insertion point.
qsizetype TAnsiStringList::AddObject(const QByteArray &S, QObject *AObject)
{
    qsizetype index = FList.size();
    if (FSorted && Find(S, index)) {
        switch (FDuplicates) {
        // The existing item's index is returned and AObject is not stored.
        case TAnsiDuplicates::dupIgnore: return index;
        case TAnsiDuplicates::dupError: Error("String list does not allow duplicates", 0);
        // An accepted duplicate goes in front of the equal items, where Find points.
        case TAnsiDuplicates::dupAccept: break;
        }
    }
    InsertItem(index, S, AObject);
    return index;
}

qsizetype TAnsiStringList::IndexOf(const QByteArray &S) const
{
    if (!FSorted)
        return TAnsiStrings::IndexOf(S);
    qsizetype index = -1;
    return Find(S, index) ? index : -1;
}

void TAnsiStringList::Assign(const TAnsiStrings &Source)
{
    if (const auto *list = dynamic_cast<const TAnsiStringList *>(&Source)) {
        // The items come in the source's order; sortedness follows after.
        FSorted = false;
        FDuplicates = list->FDuplicates;
        FCaseSensitive = list->FCaseSensitive;
        TAnsiStrings::Assign(Source);
        FSorted = list->FSorted;
        return;
    }
    TAnsiStrings::Assign(Source);
}

// Binary search that relies on the list being in CompareStrings order. In a, b, b, c a search for
// b probes 1 and then 0 and returns index 1 with true. A search for bb probes 1, 2 and 3 and
// returns index 3 with false, the place to insert it.
bool TAnsiStringList::Find(const QByteArray &S, qsizetype &Index) const
{
    bool found = false;
    qsizetype low = 0;
    qsizetype high = FList.size() - 1;
    while (low <= high) {
        const qsizetype middle = (low + high) / 2;
        const int compared = CompareStrings(FList[middle].FString, S);
        if (compared < 0) {
            low = middle + 1;
        } else {
            // Equal items go on to the left: the index is the first of them.
            high = middle - 1;
            if (compared == 0)
                found = true;
        }
    }
    Index = low;
    return found;
}

void TAnsiStringList::Sort()
{
    CustomSort([](const TAnsiStringList &list, qsizetype i, qsizetype j) {
        return list.CompareStrings(list.FList[i].FString, list.FList[j].FString);
    });
}

void TAnsiStringList::CustomSort(const TCompare &Compare)
{
    // A list marked as sorted is taken to be in order already and is not sorted again, so callers
    // that need a new order must clear FSorted first.
    if (FSorted || FList.size() < 2)
        return;
    Changing();
    QuickSort(0, FList.size() - 1, Compare);
    Changed();
}

// Sorts in place with a comparison that takes indexes, not values. Compare must give 0 for an item
// against itself, since the pivot is what stops both scans. Equal items may change their relative
// order.
void TAnsiStringList::QuickSort(qsizetype L, qsizetype R, const TCompare &Compare)
{
    while (L < R) {
        qsizetype i = L;
        qsizetype j = R;
        qsizetype pivot = (L + R) / 2;
        while (i <= j) {
            while (Compare(*this, i, pivot) < 0)
                ++i;
            while (Compare(*this, j, pivot) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    ExchangeItems(i, j);
                // The pivot moves with the exchange.
                if (pivot == i)
                    pivot = j;
                else if (pivot == j)
                    pivot = i;
                ++i;
                --j;
            }
        }
        // Only the left part recurses; the loop goes on with the right part.
        if (L < j)
            QuickSort(L, j, Compare);
        L = i;
    }
}

void TAnsiStringList::SetSorted(bool Value)
{
    if (FSorted == Value)
        return;
    // Sorted before the flag is set, because CustomSort skips a list already marked as sorted.
    if (Value)
        Sort();
    FSorted = Value;
}

void TAnsiStringList::SetCaseSensitive(bool Value)
{
    if (FCaseSensitive == Value)
        return;
    FCaseSensitive = Value;
    if (FSorted) {
        // The old order may be wrong under the new case rule. The flag is lifted for the moment so
        // that Sort does its work.
        FSorted = false;
        Sort();
        FSorted = true;
    }
}

int TAnsiStringList::CompareStrings(const QByteArray &S1, const QByteArray &S2) const
{
    return CompareByLocale(S1, S2, FCaseSensitive);
}

// Called by BeginUpdate and EndUpdate while the count is 0, so both notifications pass the test
// below; changes in between are held back.
void TAnsiStringList::SetUpdateState(bool Updating)
{
    if (Updating)
        Changing();
    else
        Changed();
}

void TAnsiStringList::Changed()
{
    if (FUpdateCount == 0 && OnChange)
        OnChange(*this);
}

void TAnsiStringList::Changing()
{
    if (FUpdateCount == 0 && OnChanging)
        OnChanging(*this);
}
