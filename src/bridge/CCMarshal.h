// How the facade's values cross into the core library, each way written once.
//
// A facade member is one call of `call` (or of a result helper below) with
// the entry variable and the entry's arguments in order. A plain argument
// (handle, number, flag, enumeration, the address of a reference parameter,
// a routine address with its context values, raw text) passes unchanged; an
// argument that needs converting is wrapped in one of the converters below,
// made as a temporary inside the call expression:
//
//   bool TCCZelmora::renameObject(void *hCMObject, const QString &newName)
//   { return ccmarshal::callBool(kor::objectRename, FCCHandle, hCMObject, ccmarshal::TextIn(newName)); }
//
//   QString TCCZelmora::objectGetName(void *hCMObject)
//   { return ccmarshal::text(kor::objectGetName, FCCHandle, hCMObject, ccmarshal::result); }
//
// A converter makes its temporaries (byte strings, vectors) before the entry
// runs, passes one or more arguments, does its work on the answer after the
// entry returned (outputs in argument order, a result output first), and
// releases everything it made in its destructor: on the normal path and when
// an exception passes, since temporaries die at the end of the full
// expression either way.
//
// Converters call the utility entries (stringFree, the vector entries)
// through the loader's variables, so a test can point those at fakes.
//
// Records the core library fills (record-out) need nothing of their own: the
// member calls the record's Init and passes its fields to the converters
// above (TextOut(record.name), &record.count ...).
#pragma once

#include "CodePage.h"
#include "StringListTarget.h"
#include "libkor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <bitset>
#include <concepts>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

// The routine a list-filling entry calls once per item (defined with the
// facade, in CCZelmora.cpp).
void CCStringListAddCallback(void *list, const char *text, void *object);

namespace ccmarshal {

using StringListAddCallback = void (*)(void *list, const char *text, void *object);

// ---------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------

// UTF-8 of text; pass its address with zeroTerminated.
QByteArray toUtf8(const QString &text);
// The zero-terminated UTF-8 at text; nil gives an empty string.
QString fromUtf8(const char *text);
// Exactly count bytes at text (zero bytes included); nil gives an empty string.
QString fromUtf8(const char *text, qint64 count);
// The address to pass for bytes: their first byte, or a zero byte when empty.
inline const char *zeroTerminated(const QByteArray &bytes) { return bytes.isNull() ? "" : bytes.constData(); }

// A text the core library handed over (the handed-over text pattern): its
// decoded content; the text itself goes back to the core library.
QString adoptText(char *text);
// Item index of a string vector. The text belongs to the vector: it is
// copied and decoded, nothing is freed.
QString vectorText(void *vector, std::int32_t index);

// ---------------------------------------------------------------------------
// The call
// ---------------------------------------------------------------------------

// Base of every converter. Converters live only inside the call expression
// and hand out addresses of their members, so they are never copied.
struct Marshaller {
    Marshaller() = default;
    Marshaller(const Marshaller &) = delete;
    Marshaller &operator=(const Marshaller &) = delete;
};

// Marks where a result helper puts its output converter.
struct ResultSlot {};
inline constexpr ResultSlot result{};

namespace detail {

template <class T> concept IsMarshaller = std::derived_from<std::remove_cvref_t<T>, Marshaller>;

template <class T> struct IsTuple : std::false_type {};
template <class... T> struct IsTuple<std::tuple<T...>> : std::true_type {};

// The entry arguments one argument of the call stands for.
template <class A> auto passOf(A &arg)
{
    if constexpr (IsMarshaller<A>) {
        using Passed = decltype(arg.pass());
        if constexpr (IsTuple<Passed>::value)
            return arg.pass();
        else
            return std::tuple<Passed>(arg.pass());
    } else {
        return std::tuple<std::decay_t<A>>(arg);
    }
}

template <class A> bool skipsCall(const A &arg)
{
    if constexpr (requires { arg.skipsCall(); })
        return arg.skipsCall();
    else
        return false;
}

template <class A> constexpr bool isResultOutput = requires { std::remove_cvref_t<A>::isResultOutput; };

// The converter's work on the answer: after(entry's result) when it wants
// the result (a counted text), else after().
template <bool ResultPass, class A, class... R> void after(A &arg, R &...entryResult)
{
    if constexpr (IsMarshaller<A>) {
        if constexpr (isResultOutput<A> == ResultPass) {
            if constexpr (sizeof...(R) == 1 && requires { arg.after(entryResult...); })
                arg.after(entryResult...);
            else if constexpr (requires { arg.after(); })
                arg.after();
        }
    }
}

// arg itself, or what make() gives when arg is the result slot.
template <class A, class Make> decltype(auto) atSlot(A &&arg, Make &&make)
{
    if constexpr (std::is_same_v<std::remove_cvref_t<A>, ResultSlot>)
        return make();
    else
        return std::forward<A>(arg);
}

// A converter acting as the member's result: its after() runs first.
template <class M> struct AsResult : M {
    using M::M;
    static constexpr bool isResultOutput = true;
};

} // namespace detail

// Calls entry with the converted arguments and returns the entry's result
// unchanged. When a converter says the call must not happen (a nil list to
// fill), the entry is not called and the result is the entry's failure value
// (false, nil, zero, nothing).
template <class Entry, class... A> auto call(Entry entry, A &&...args)
{
    auto passed = std::tuple_cat(detail::passOf(args)...);
    using R = decltype(std::apply(entry, passed));
    if ((detail::skipsCall(args) || ...))
        return zabi::failValue<R>();
    if constexpr (std::is_void_v<R>) {
        std::apply(entry, passed);
        (detail::after<true>(args), ...);
        (detail::after<false>(args), ...);
    } else {
        R answer = std::apply(entry, passed);
        (detail::after<true>(args, answer), ...);
        (detail::after<false>(args, answer), ...);
        return answer;
    }
}

// call for an entry with a Boolean result: nonzero is true.
template <class Entry, class... A> bool callBool(Entry entry, A &&...args)
{
    return call(entry, std::forward<A>(args)...) != 0;
}

// Calls entry with the output converter M over a fresh Result in the place
// of `result`, and returns that Result.
template <class M, class Result, class Entry, class... A> Result callFor(Entry entry, A &&...args)
{
    Result value{};
    call(entry, detail::atSlot(std::forward<A>(args), [&]() { return detail::AsResult<M>(value); })...);
    return value;
}

// ---------------------------------------------------------------------------
// Text in
// ---------------------------------------------------------------------------

// A string as zero-terminated UTF-8; an empty string passes as the address
// of a zero byte, never as nil.
class TextIn : public Marshaller {
public:
    explicit TextIn(const QString &text) : m_bytes(toUtf8(text)) {}
    const char *pass() const { return zeroTerminated(m_bytes); }

private:
    QByteArray m_bytes;
};

// As TextIn, followed by the UTF-8 byte count (without the closing zero) as
// a 64-bit argument, so the text may hold zero bytes.
class CountedTextIn : public Marshaller {
public:
    explicit CountedTextIn(const QString &text) : m_bytes(toUtf8(text)) {}
    std::tuple<const char *, std::int64_t> pass() const { return {zeroTerminated(m_bytes), m_bytes.size()}; }

private:
    QByteArray m_bytes;
};

// A byte string's own bytes, unconverted (a zero byte when empty).
class ByteTextIn : public Marshaller {
public:
    explicit ByteTextIn(const QByteArray &bytes) : m_bytes(bytes) {}
    const char *pass() const { return zeroTerminated(m_bytes); }

private:
    const QByteArray &m_bytes;
};

// As ByteTextIn, followed by the byte count as a 64-bit argument.
class CountedByteTextIn : public Marshaller {
public:
    explicit CountedByteTextIn(const QByteArray &bytes) : m_bytes(bytes) {}
    std::tuple<const char *, std::int64_t> pass() const { return {zeroTerminated(m_bytes), m_bytes.size()}; }

private:
    const QByteArray &m_bytes;
};

// ---------------------------------------------------------------------------
// Text out
// ---------------------------------------------------------------------------

// A text the entry hands out through a pointer it writes (char **).
//
// Unguarded: the bytes (none for nil) become the target, and the pointer goes
// to stringFree exactly once, nil included. Guarded: the target is cleared
// before the call and only a text that came is decoded and freed. Counted:
// the entry's result is the byte count, and exactly that many bytes are
// copied. Target QString decodes UTF-8; target QByteArray keeps the bytes.
template <class Target, bool Guarded, bool Counted> class BasicTextOut : public Marshaller {
public:
    explicit BasicTextOut(Target &target) : m_target(target)
    {
        if constexpr (Guarded)
            m_target = Target();
    }
    ~BasicTextOut() { release(); }

    char **pass() { return &m_text; }

    void after()
        requires(!Counted)
    {
        if (Guarded && !m_text)
            return;
        assign(m_text ? QByteArray(m_text) : QByteArray());
        release();
    }
    template <class Count>
    void after(Count count)
        requires Counted
    {
        if (Guarded && !m_text)
            return;
        assign(m_text && count > 0 ? QByteArray(m_text, qsizetype(count)) : QByteArray());
        release();
    }

private:
    void assign(const QByteArray &bytes)
    {
        if constexpr (std::is_same_v<Target, QString>)
            m_target = DecodeFromCodePage(bytes, CodePageUTF8);
        else
            m_target = bytes;
    }
    void release()
    {
        if (m_released)
            return;
        m_released = true;
        if (!Guarded || m_text)
            kor::stringFree(m_text);
    }

    Target &m_target;
    char *m_text = nullptr;
    bool m_released = false;
};

using TextOut = BasicTextOut<QString, false, false>;
using GuardedTextOut = BasicTextOut<QString, true, false>;
using CountedTextOut = BasicTextOut<QString, false, true>;
using ByteTextOut = BasicTextOut<QByteArray, false, false>;
using GuardedByteTextOut = BasicTextOut<QByteArray, true, false>;
using CountedByteTextOut = BasicTextOut<QByteArray, false, true>;

// The member's result as text: `result` marks the out parameter.
template <class Entry, class... A> QString text(Entry entry, A &&...args)
{
    return callFor<TextOut, QString>(entry, std::forward<A>(args)...);
}
template <class Entry, class... A> QString guardedText(Entry entry, A &&...args)
{
    return callFor<GuardedTextOut, QString>(entry, std::forward<A>(args)...);
}
template <class Entry, class... A> QString countedText(Entry entry, A &&...args)
{
    return callFor<CountedTextOut, QString>(entry, std::forward<A>(args)...);
}
template <class Entry, class... A> QByteArray byteText(Entry entry, A &&...args)
{
    return callFor<ByteTextOut, QByteArray>(entry, std::forward<A>(args)...);
}
template <class Entry, class... A> QByteArray countedByteText(Entry entry, A &&...args)
{
    return callFor<CountedByteTextOut, QByteArray>(entry, std::forward<A>(args)...);
}

// A string reference parameter carried both ways: the entry gets the address
// of a pointer at the current text's UTF-8 and replaces it with a text of its
// own, which becomes the parameter and goes to stringFree. A pointer left at
// the facade's own bytes is decoded but not freed.
class InOutText : public Marshaller {
public:
    explicit InOutText(QString &text);
    ~InOutText() { release(); }

    char **pass() { return &m_text; }
    void after();

private:
    void release();

    QString &m_target;
    QByteArray m_bytes;
    char *m_text;
    bool m_released = false;
};

// A text that the entry fills into a buffer: called once with a nil buffer in
// the place of `result` for the byte length, then with a buffer of exactly
// that length. Decoded with codePage (UTF-8, or a dataset column's own code
// page). Nothing is freed. A length of zero or less gives an empty text
// without the second call.
template <class Entry, class... A> QString sizedText(qint32 codePage, Entry entry, A &&...args)
{
    const auto length = call(entry, detail::atSlot(args, [] { return static_cast<char *>(nullptr); })...);
    if (length <= 0)
        return {};
    // Most cells are short: the bytes pass through the stack, so reading a
    // cell costs one allocation, the text's own.
    QVarLengthArray<char, 256> buffer(static_cast<qsizetype>(length));
    call(entry, detail::atSlot(args, [&] { return buffer.data(); })...);
    return DecodeFromCodePage(QByteArray::fromRawData(buffer.constData(), buffer.size()), codePage);
}

// ---------------------------------------------------------------------------
// List filling
// ---------------------------------------------------------------------------

namespace detail {
struct ListFillScope {
    const StringListTarget *list = nullptr;
    std::exception_ptr error;
    ListFillScope *outer = nullptr;
};
} // namespace detail

// A list the core library fills through CCStringListAddCallback: passes the
// list and the callback's address. A nil list stops the call (the member
// answers false or nothing); any other list is cleared first.
//
// An exception that the list raises while adding is held until the entry has
// returned and then raised to the caller, so that it never unwinds through
// the core library; the items after it are not added.
class ListFill : public Marshaller {
public:
    explicit ListFill(StringListTarget *list);
    ~ListFill();

    bool skipsCall() const { return !m_list; }
    std::tuple<void *, StringListAddCallback> pass() const
    {
        return {static_cast<void *>(m_list), &CCStringListAddCallback};
    }
    void after();

private:
    StringListTarget *m_list;
    detail::ListFillScope m_scope;
    bool m_entered = false;
};

// Runs add for one item that the core library delivers to list: at once, or
// within the list-filling call of list, holding an exception for it.
void deliverListItem(const void *list, const std::function<void()> &add);

// ---------------------------------------------------------------------------
// Vectors
// ---------------------------------------------------------------------------

// The three kinds of vector and their utility entries.
struct HandleVectorKind {
    using Item = void *;
    static void *create() { return kor::handleVectorCreate(); }
    static std::int32_t count(void *vector) { return kor::handleVectorCount(vector); }
    static Item item(void *vector, std::int32_t index) { return kor::handleVectorItem(vector, index); }
    static void free(void *vector) { kor::handleVectorFree(vector); }
    template <class T> static void add(void *vector, const T &value)
    {
        if constexpr (std::is_pointer_v<T>)
            kor::handleVectorAdd(vector, const_cast<void *>(static_cast<const void *>(value)));
        else
            kor::handleVectorAdd(vector, reinterpret_cast<void *>(static_cast<std::intptr_t>(value)));
    }
    template <class Elem> static Elem convert(Item item)
    {
        if constexpr (std::is_pointer_v<Elem>)
            return static_cast<Elem>(item);
        else
            return static_cast<Elem>(reinterpret_cast<std::intptr_t>(item));
    }
};

struct StringVectorKind {
    using Item = const char *;
    static void *create() { return kor::stringVectorCreate(); }
    static std::int32_t count(void *vector) { return kor::stringVectorCount(vector); }
    static Item item(void *vector, std::int32_t index) { return kor::stringVectorItem(vector, index); }
    static void free(void *vector) { kor::stringVectorFree(vector); }
    // The core library copies the bytes, so the temporary goes at once.
    static void add(void *vector, const QString &value) { kor::stringVectorAdd(vector, zeroTerminated(toUtf8(value))); }
    static void add(void *vector, const QByteArray &value) { kor::stringVectorAdd(vector, zeroTerminated(value)); }
    template <class Elem> static Elem convert(Item item)
    {
        if constexpr (std::is_same_v<Elem, QByteArray>)
            return item ? QByteArray(item) : QByteArray();
        else
            return fromUtf8(item);
    }
};

// 32-bit integers; enumerations and colours travel as their values.
struct IntegerVectorKind {
    using Item = std::int32_t;
    static void *create() { return kor::integerVectorCreate(); }
    static std::int32_t count(void *vector) { return kor::integerVectorCount(vector); }
    static Item item(void *vector, std::int32_t index) { return kor::integerVectorItem(vector, index); }
    static void free(void *vector) { kor::integerVectorFree(vector); }
    template <class T> static void add(void *vector, const T &value)
    {
        kor::integerVectorAdd(vector, static_cast<std::int32_t>(value));
    }
    template <class Elem> static Elem convert(Item item) { return static_cast<Elem>(item); }
};

// One vector of the core library, freed when this goes (unless left to the
// core library).
template <class Kind> class OwnedVector {
public:
    OwnedVector() = default;
    ~OwnedVector() { reset(); }
    OwnedVector(OwnedVector &&other) noexcept : m_vector(std::exchange(other.m_vector, nullptr)) {}
    OwnedVector &operator=(OwnedVector &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_vector = std::exchange(other.m_vector, nullptr);
        }
        return *this;
    }

    // A new, empty vector made by the core library.
    static OwnedVector created()
    {
        OwnedVector vector;
        vector.m_vector = Kind::create();
        return vector;
    }

    void *get() const { return m_vector; }
    // For an entry that writes a vector into an out parameter.
    void **receive()
    {
        reset();
        return &m_vector;
    }
    explicit operator bool() const { return m_vector != nullptr; }
    // Forgets the vector without freeing it: the core library keeps it.
    void leave() { m_vector = nullptr; }

    std::int32_t count() const { return m_vector ? Kind::count(m_vector) : 0; }
    typename Kind::Item item(std::int32_t index) const { return Kind::item(m_vector, index); }

private:
    void reset()
    {
        if (m_vector)
            Kind::free(std::exchange(m_vector, nullptr));
    }

    void *m_vector = nullptr;
};

// How the items of a vector go into the caller's list.
struct VectorRead {
    bool clearTarget = false; // clear the list before the first item
    bool skipNilItems = false; // handles: leave nil items out
    bool leaveVector = false; // the core library keeps the vector
};

namespace detail {

template <class Target> void clearTarget(Target &target)
{
    if constexpr (std::derived_from<Target, StringListTarget>)
        target.Clear();
    else
        target.clear();
}

template <class Target> struct ElementOf {
    using type = typename Target::value_type;
};
template <std::derived_from<StringListTarget> Target> struct ElementOf<Target> {
    using type = QString;
};

template <class Target, class Value> void appendTo(Target &target, Value &&value)
{
    if constexpr (std::derived_from<Target, StringListTarget>)
        target.AddObject(std::forward<Value>(value), nullptr);
    else if constexpr (requires { target.append(std::forward<Value>(value)); })
        target.append(std::forward<Value>(value));
    else
        target.push_back(std::forward<Value>(value));
}

// Items of a list in order: Count()/Strings(i) of a string list, else its range.
template <class Kind, class List> void addAll(void *vector, const List &list)
{
    if constexpr (requires { list.Count(); list.Strings(0); }) {
        for (qsizetype i = 0; i < list.Count(); ++i)
            Kind::add(vector, list.Strings(i));
    } else {
        for (const auto &item : list)
            Kind::add(vector, item);
    }
}

} // namespace detail

// Appends the items of vector to target in index order.
template <class Kind, class Target>
void readVector(const OwnedVector<Kind> &vector, Target &target, VectorRead options = {})
{
    using Elem = typename detail::ElementOf<Target>::type;
    if (options.clearTarget)
        detail::clearTarget(target);
    const std::int32_t count = vector.count();
    for (std::int32_t i = 0; i < count; ++i) {
        const typename Kind::Item item = vector.item(i);
        if constexpr (std::is_same_v<Kind, HandleVectorKind>) {
            if (options.skipNilItems && !item)
                continue;
        }
        detail::appendTo(target, Kind::template convert<Elem>(item));
    }
}

// A list the core library reads: a new vector with every item in list order,
// passed and freed after the call. A nil list passes an empty vector.
template <class Kind> class VectorIn : public Marshaller {
public:
    template <class List> explicit VectorIn(const List *list) : m_vector(OwnedVector<Kind>::created())
    {
        if (list)
            detail::addAll<Kind>(m_vector.get(), *list);
    }
    template <class List> explicit VectorIn(const List &list) : m_vector(OwnedVector<Kind>::created())
    {
        detail::addAll<Kind>(m_vector.get(), list);
    }
    explicit VectorIn(std::nullptr_t) : m_vector(OwnedVector<Kind>::created()) {}

    void *pass() const { return m_vector.get(); }

private:
    OwnedVector<Kind> m_vector;
};

using StringVectorIn = VectorIn<StringVectorKind>;
using HandleVectorIn = VectorIn<HandleVectorKind>;
using IntegerVectorIn = VectorIn<IntegerVectorKind>;

// A vector that the facade makes and the entry fills; its items go to the
// target after the call, then it is freed.
template <class Kind> class VectorOut : public Marshaller {
public:
    template <class Target>
    explicit VectorOut(Target &target, VectorRead options = {})
        : m_vector(OwnedVector<Kind>::created()),
          m_read([&target, options](OwnedVector<Kind> &vector) { readVector(vector, target, options); }),
          m_leave(options.leaveVector)
    {
    }
    ~VectorOut()
    {
        if (m_leave)
            m_vector.leave();
    }

    void *pass() const { return m_vector.get(); }
    void after() { m_read(m_vector); }

private:
    OwnedVector<Kind> m_vector;
    std::function<void(OwnedVector<Kind> &)> m_read;
    bool m_leave;
};

// A vector that the entry makes and writes into an out parameter (void **);
// its items (none when nil) go to the target after the call, then it is
// freed unless left to the core library.
template <class Kind> class VectorOutParam : public Marshaller {
public:
    template <class Target>
    explicit VectorOutParam(Target &target, VectorRead options = {})
        : m_read([&target, options](OwnedVector<Kind> &vector) { readVector(vector, target, options); }),
          m_leave(options.leaveVector)
    {
    }
    ~VectorOutParam()
    {
        if (m_leave)
            m_vector.leave();
    }

    void **pass() { return m_vector.receive(); }
    void after() { m_read(m_vector); }

private:
    OwnedVector<Kind> m_vector;
    std::function<void(OwnedVector<Kind> &)> m_read;
    bool m_leave;
};

using StringVectorOut = VectorOut<StringVectorKind>;
using HandleVectorOut = VectorOut<HandleVectorKind>;
using IntegerVectorOut = VectorOut<IntegerVectorKind>;
using StringVectorOutParam = VectorOutParam<StringVectorKind>;

// A flag the core library reads.
inline ZBool flag(bool value) { return ZBool(value ? 1 : 0); }

// The items of a string vector the entry wrote, nil items left out.
inline QStringList stringsOf(const OwnedVector<StringVectorKind> &vector)
{
    QStringList items;
    for (std::int32_t i = 0; i < vector.count(); ++i) {
        if (const char *item = vector.item(i))
            items.append(fromUtf8(item));
    }
    return items;
}
using HandleVectorOutParam = VectorOutParam<HandleVectorKind>;
using IntegerVectorOutParam = VectorOutParam<IntegerVectorKind>;

// A list made by the facade from the vector that the entry writes in the
// place of `result`; nil when the entry gives no vector.
template <class Kind, class List, class Entry, class... A>
std::unique_ptr<List> listFromVector(Entry entry, A &&...args)
{
    OwnedVector<Kind> vector;
    call(entry, detail::atSlot(std::forward<A>(args), [&] { return vector.receive(); })...);
    if (!vector)
        return nullptr;
    auto list = std::make_unique<List>();
    readVector(vector, *list);
    return list;
}

// Several vectors carrying one list of compound items: item i of each belongs
// to compound item i. The number of compound items is the first vector's
// count; with sameCountsOnly, none when the counts differ.
template <class First, class... Rest>
std::int32_t parallelCount(bool sameCountsOnly, const OwnedVector<First> &first, const OwnedVector<Rest> &...rest)
{
    const std::int32_t count = first.count();
    if (sameCountsOnly && ((rest.count() != count) || ...))
        return 0;
    return count;
}

// A dictionary from an enumeration to handles, going in as two parallel
// vectors in one pass, in key order: the keys' ordinals (integer vector),
// then the values (handle vector).
class KeyedHandlesIn : public Marshaller {
public:
    template <class Map>
    explicit KeyedHandlesIn(const Map &map)
        : m_keys(OwnedVector<IntegerVectorKind>::created()), m_values(OwnedVector<HandleVectorKind>::created())
    {
        for (auto it = map.begin(); it != map.end(); ++it) {
            if constexpr (requires { it.key(); }) {
                IntegerVectorKind::add(m_keys.get(), it.key());
                HandleVectorKind::add(m_values.get(), it.value());
            } else {
                IntegerVectorKind::add(m_keys.get(), it->first);
                HandleVectorKind::add(m_values.get(), it->second);
            }
        }
    }
    std::tuple<void *, void *> pass() const { return {m_keys.get(), m_values.get()}; }

private:
    OwnedVector<IntegerVectorKind> m_keys;
    OwnedVector<HandleVectorKind> m_values;
};

// ---------------------------------------------------------------------------
// Comma texts: option sets and handle pairs
// ---------------------------------------------------------------------------

// Items of a comma text: commas separate items, so do blanks (codes up to
// 32) outside double quotes; double quotes group, a doubled quote inside
// stands for one. Blanks around a separator belong to no item; a comma at
// the very end gives a last, empty item.
QStringList splitCommaText(const QString &text);
// text without characters of codes up to 32 at either end.
QString trimControls(const QString &text);

// Up to 256 ordinals, as a set of enumeration members is.
using OptionSet = std::bitset<256>;

// The set of a comma text of ordinals: items trimmed, empty ones skipped, an
// item that is no number counting as 0, values outside 0 to 255 ignored.
OptionSet parseOptionSet(const QString &text);
// The first two items of a comma text as 64-bit numbers (0 for a missing
// item or one that is no number).
std::pair<qint64, qint64> parseHandlePair(const QString &text);

// An option set that the entry gives as a comma text through a text pointer.
class OptionSetOut : public Marshaller {
public:
    explicit OptionSetOut(OptionSet &set) : m_set(set), m_out(m_text) { m_set.reset(); }
    char **pass() { return m_out.pass(); }
    void after()
    {
        m_out.after();
        m_set = parseOptionSet(m_text);
    }

private:
    OptionSet &m_set;
    QString m_text;
    TextOut m_out;
};

// The member's result as an option set: `result` marks the out parameter.
template <class Entry, class... A> OptionSet optionSet(Entry entry, A &&...args)
{
    return callFor<OptionSetOut, OptionSet>(entry, std::forward<A>(args)...);
}

// Two handle reference parameters that the entry fills with one comma text
// of two numbers, written in that order.
template <class Handle> class HandlePairOut : public Marshaller {
public:
    HandlePairOut(Handle &first, Handle &second) : m_first(first), m_second(second), m_out(m_text) {}
    char **pass() { return m_out.pass(); }
    void after()
    {
        m_out.after();
        const auto [first, second] = parseHandlePair(m_text);
        m_first = toHandle(first);
        m_second = toHandle(second);
    }

private:
    static Handle toHandle(qint64 value)
    {
        if constexpr (std::is_pointer_v<Handle>)
            return reinterpret_cast<Handle>(static_cast<std::intptr_t>(value));
        else
            return static_cast<Handle>(value);
    }

    Handle &m_first;
    Handle &m_second;
    QString m_text;
    TextOut m_out;
};

// ---------------------------------------------------------------------------
// Reference parameters and records
// ---------------------------------------------------------------------------

// A Boolean reference parameter: the entry reads and writes one byte.
class BoolRef : public Marshaller {
public:
    explicit BoolRef(bool &value) : m_target(value), m_byte(value ? 1 : 0) {}
    ZBool *pass() { return &m_byte; }
    void after() { m_target = m_byte != 0; }

private:
    bool &m_target;
    ZBool m_byte;
};

// A record passed by address: a copy of the same layout that lives for the
// call. Made from a record of that layout, or filled field by field, with
// text() keeping each field's UTF-8 alive for the call.
template <class Wire> class RecordIn : public Marshaller {
public:
    explicit RecordIn(const Wire &record) : m_copy(record) {}
    template <std::invocable<Wire &, RecordIn &> Fill> explicit RecordIn(Fill &&fill) : m_copy{}
    {
        std::forward<Fill>(fill)(m_copy, *this);
    }

    const char *text(const QString &value)
    {
        m_texts.push_back(toUtf8(value));
        return zeroTerminated(m_texts.back());
    }
    Wire *pass() { return &m_copy; }

private:
    Wire m_copy;
    std::deque<QByteArray> m_texts;
};

// ---------------------------------------------------------------------------
// Shared handles
// ---------------------------------------------------------------------------

// A core-library handle shared by several holders: copies share one count of
// references, and the last one to go hands the handle to its delete routine,
// once, on whatever thread lets go (nil included).
class SharedHandle {
public:
    using Deleter = std::function<void(void *)>;

    SharedHandle() = default;
    static SharedHandle make(void *handle, Deleter deleter);

    // No holder at all (not: a holder of nil).
    bool isNull() const { return !m_holder; }
    // The handle, without taking a reference: keep this SharedHandle while
    // using it.
    void *rawWithCaution() const { return m_holder ? m_holder->handle : nullptr; }
    bool sameHolder(const SharedHandle &other) const { return m_holder == other.m_holder; }

private:
    struct Holder {
        Holder(void *handle, Deleter deleter) : handle(handle), deleter(std::move(deleter)) {}
        Holder(const Holder &) = delete;
        Holder &operator=(const Holder &) = delete;
        ~Holder();

        void *handle;
        Deleter deleter;
    };
    std::shared_ptr<Holder> m_holder;
};

// The result of an entry that may answer with the handle of the caller's
// previous holder: that holder itself when the handle is the same, otherwise
// a new holder over the new handle.
SharedHandle sharedResult(const SharedHandle &previous, void *handle, SharedHandle::Deleter deleter);

} // namespace ccmarshal
