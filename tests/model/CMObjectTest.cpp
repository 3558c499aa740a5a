// TCMObject over the real libkor: property access by number, the rule for
// unbound (negative) numbers, text conversion and release, access brackets
// and their nesting across threads, time stamps and information-pane lines.
#include "ModelTestSupport.h"

#include "CMObject.h"
#include "StringListTarget.h"

#include <QDate>
#include <QTime>

#include <chrono>
#include <functional>
#include <future>

namespace {

using namespace modeltest;
using namespace std::chrono_literals;

using CMObjectTest = ModelTest;

// ---- Unbound property numbers ----------------------------------------------------

int coreCalls = 0;

// Each row is one operation with a negative property number. Reads report whether they gave the
// empty value; changes have no result to judge and return true, so for them the call counter
// checked at the end of the test is the real evidence.
struct NegativeCase {
    const char *name;
    // True when the operation gave the empty value (or, for changes, simply ran).
    std::function<bool(TCMObject &)> run;
};

// The rows use -1, -3 and -5, so the rule must hold for negative numbers in general and not just
// for the usual -1. The last row arrives there indirectly: a plain TCMObject binds no index, so
// its mapped read ends at an unbound number as well.
const NegativeCase negativeCases[] = {
    {"readInt", [](TCMObject &o) { return o.readInt(-1, -1) == 0; }},
    {"readBool", [](TCMObject &o) { return !o.readBool(-1, -1); }},
    {"readString", [](TCMObject &o) { return o.readString(-3, -1).isEmpty(); }},
    {"readObject", [](TCMObject &o) { return o.readObject(-1, 0) == nullptr; }},
    {"readListCount", [](TCMObject &o) { return o.readListCount(-1) == 0; }},
    {"writeInt", [](TCMObject &o) { o.writeInt(-1, 5, -1); return true; }},
    {"writeString", [](TCMObject &o) { o.writeString(-5, QStringLiteral("x"), -1); return true; }},
    {"writeEncryptedString", [](TCMObject &o) { o.writeEncryptedString(-1, QStringLiteral("x"), -1); return true; }},
    {"insertNewObject", [](TCMObject &o) { return o.insertNewObject(-1, Unknown, -1) == nullptr; }},
    {"removeAllObjects", [](TCMObject &o) { o.removeAllObjects(-1, true); return true; }},
    {"mapped read", [](TCMObject &o) { return o.GetMappedStringProp(PName).isEmpty(); }},
};

TEST_F(CMObjectTest, NegativePropertyNumbersNeverReachTheCoreLibrary)
{
    // The counter lives at namespace scope because the replacements below must convert to plain
    // function pointers, which a lambda with captures cannot do. It is reset here so that a
    // repeated run starts from zero.
    coreCalls = 0;
    EntrySwap readInt(kor::objectReadInt, +[](void *, std::int32_t, std::int32_t) { ++coreCalls; return 0; });
    // The return type is spelled out because `return 0` alone would make the lambda return int,
    // and its pointer would then not have the type of the entry it replaces. The replacements that
    // return nullptr need `void *` for the same reason.
    EntrySwap readBool(kor::objectReadBool, +[](void *, std::int32_t, std::int32_t) -> ZBool {
        ++coreCalls;
        return 0;
    });
    EntrySwap readString(kor::objectReadString,
                         +[](void *, std::int32_t, std::int32_t, char **) { ++coreCalls; });
    EntrySwap readObject(kor::objectReadObject,
                         +[](void *, std::int32_t, std::int32_t) -> void * { ++coreCalls; return nullptr; });
    EntrySwap listCount(kor::objectReadListCount, +[](void *, std::int32_t) { ++coreCalls; return 0; });
    EntrySwap writeInt(kor::objectWriteInt, +[](void *, std::int32_t, std::int32_t, std::int32_t) { ++coreCalls; });
    EntrySwap writeString(kor::objectWriteString,
                          +[](void *, std::int32_t, const char *, std::int32_t) { ++coreCalls; });
    EntrySwap writeSecret(kor::objectWriteEncryptedString,
                          +[](void *, void *, std::int32_t, const char *, std::int32_t) { ++coreCalls; });
    EntrySwap insertNew(kor::objectInsertNewObject,
                        +[](void *, void *, std::int32_t, std::uint32_t, std::int32_t) -> void * {
                            ++coreCalls;
                            return nullptr;
                        });
    EntrySwap removeAll(kor::objectRemoveAllObjects, +[](void *, void *, std::int32_t, ZBool) { ++coreCalls; });

    TCMObject object;
    // A real handle and an open read-write bracket rule out the other reasons why nothing might
    // reach the library. With both in place, a silent operation can be put down to the negative
    // number.
    object.FCCHandle = NewRoot();
    object.beginReadWriteAccess();
    for (const NegativeCase &c : negativeCases)
        EXPECT_TRUE(c.run(object)) << c.name;
    object.endAccess();
    // Ten entries are replaced for eleven rows; the mapped read has no entry of its own and would
    // show up in objectReadString. A single forwarded call from any row makes this count non-zero.
    EXPECT_EQ(coreCalls, 0);
}

// ---- Typed access ----------------------------------------------------------------------

TEST_F(CMObjectTest, TypedValuesGoToTheCoreObjectAndBack)
{
    TCMObject object;
    object.FCCHandle = NewRoot();
    // The child is made under the root, and that is why it is found further down as element 0 of
    // PChildren without having been inserted there.
    void *other = NewChild(object.FCCHandle);
    int variant = 0;
    object.beginReadWriteAccess();
    object.writeBool(PBool, true, -1);
    // The values sit where a wrong width or sign would show: 255 is the largest 8-bit value,
    // 4000000000 lies above the signed 32-bit limit of 2147483647, -(1 << 50) needs more than 32
    // bits, and ~0 sets all 64 bits. 2.5 is exact in binary, so the double can be compared with
    // plain equality.
    object.writeUInt8(PUInt8, 255, -1);
    object.writeInt(PInt, -7, -1);
    object.writeUInt(PUInt, 4000000000u, -1);
    object.writeInt64(PInt64, -(qint64(1) << 50), -1);
    object.writeUInt64(PUInt64, ~quint64(0), -1);
    object.writeDouble(PDouble, 2.5, -1);
    object.writeString(PName, QStringLiteral("Z\u00fcrich \u20ac"), -1);
    object.writeObject(PGroup, other, -1);
    // Just the address is stored and compared, so the content of the local int plays no part, but
    // the variable has to outlive the read further down.
    object.writeVariantRef(PVariant, &variant);
    object.insertString(PTexts, QStringLiteral("b"), -1);
    // Inserting at index 0 puts "a" in front of the "b" already there, so the list reads a, b and
    // element 0 is "a".
    object.insertString(PTexts, QStringLiteral("a"), 0);
    object.insertInt(PInts, 3, -1);

    EXPECT_TRUE(object.readBool(PBool, -1));
    EXPECT_EQ(object.readUInt8(PUInt8, -1), 255);
    EXPECT_EQ(object.readInt(PInt, -1), -7);
    EXPECT_EQ(object.readUInt(PUInt, -1), 4000000000u);
    EXPECT_EQ(object.readInt64(PInt64, -1), -(qint64(1) << 50));
    EXPECT_EQ(object.readUInt64(PUInt64, -1), ~quint64(0));
    EXPECT_EQ(object.readDouble(PDouble, -1), 2.5);
    EXPECT_EQ(object.GetStringProp(PName), QStringLiteral("Z\u00fcrich \u20ac"));
    EXPECT_EQ(object.GetObjectProp(PGroup), other);
    EXPECT_EQ(object.readVariantRef(PVariant), &variant);
    EXPECT_EQ(object.GetListCountProp(PTexts), 2);
    EXPECT_EQ(object.readString(PTexts, 0), QStringLiteral("a"));
    EXPECT_EQ(object.readObject(PChildren, 0), other);
    // The enum getter is pointed at the integer property and gives back -7, so it reads the same
    // stored number and keeps the sign.
    EXPECT_EQ(object.GetEnumProp(PInt), -7);

    // The new object goes in front of the existing child, giving made, other. The reorder from 0
    // to 1 turns this into other, made, which is why `made` is then looked up at index 1.
    void *made = object.insertNewObject(PChildren, Unknown, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(object.readObject(PChildren, 0), made);
    object.reorderObject(PChildren, 0, 1);
    EXPECT_EQ(object.readObject(PChildren, 1), made);
    // The last argument decides what becomes of the removed object. With false, `made` no longer
    // reports a type afterwards; with true, `other` leaves the list below but still answers with
    // its type.
    object.removeObject(PChildren, made, false);
    EXPECT_EQ(kor::objectGetType(made), KorUnknownObjectType);
    object.removeObjectAtIndex(PChildren, 0, true);
    EXPECT_EQ(object.readListCount(PChildren), 0);
    EXPECT_EQ(kor::objectGetType(other), std::uint32_t(Unknown)) << "kept as garbage of the context";
    object.endAccess();

    // The type is asked for after the bracket has ended, so it has to be available without an open
    // accessor.
    EXPECT_EQ(object.ObjectType(), Unknown);
}

// This pointer is compared with null and must not be dereferenced: by the time a test looks at it,
// the text behind it has already been released.
char *lastFreed = nullptr;
int textReleases = 0;
kor::stringFree_t realStringFree = nullptr;

// Stands in for the library's release function, notes the call and passes the pointer on, so the
// text is still really freed. A null pointer counts as a call too, which the second half of the
// test relies on.
void countingStringFree(char *text)
{
    ++textReleases;
    lastFreed = text;
    realStringFree(text);
}

TEST_F(CMObjectTest, ReadStringDecodesUtf8AndReleasesTheTextOnce)
{
    void *handle = NewRoot();
    // The bytes are UTF-8 sequences of three, two and four bytes, so each multi-byte length
    // occurs. The last character lies outside the 16-bit range and becomes two code units in a
    // QString. The letter t can follow \xA9 directly because it is not a hex digit and ends the
    // escape.
    DirectText(handle, PName, "\xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80");
    // The real function has to be saved before the swap. The other way round, realStringFree would
    // hold countingStringFree itself, and the first release would call itself without end.
    realStringFree = kor::stringFree;
    EntrySwap swap(kor::stringFree, &countingStringFree);

    TCMObject object;
    object.FCCHandle = handle;
    TCMAccessBracket bracket(object, TCMAccessBracket::Read);
    // Reset after the bracket is open, so that just the releases made by readString itself are
    // counted.
    textReleases = 0;
    EXPECT_EQ(object.readString(PName, -1), QStringLiteral("\u65e5\u672c \u00e9t\u00e9 \U0001F600"));
    EXPECT_EQ(textReleases, 1);
    EXPECT_NE(lastFreed, nullptr);

    // No text at all (a number the object lacks): empty, and the nil pointer
    // still goes back once.
    textReleases = 0;
    // Qt compares a null QString and an empty one as equal, so this line asks for an empty result
    // without settling which of the two comes back.
    EXPECT_EQ(object.readString(99, -1), QString());
    EXPECT_EQ(textReleases, 1);
    EXPECT_EQ(lastFreed, nullptr);
}

int nilTexts = 0;
int emptyTexts = 0;

// Keeps a null pointer apart from a pointer to an empty text. A text with content counts as
// neither, so the expected three empty texts also show that nothing else was put in their place.
void recordText(const char *text)
{
    if (!text)
        ++nilTexts;
    else if (*text == '\0')
        ++emptyTexts;
}

TEST_F(CMObjectTest, EmptyTextsGoAsAnEmptyZeroTerminatedTextNeverNil)
{
    nilTexts = emptyTexts = 0;
    EntrySwap write(kor::objectWriteString,
                    +[](void *, std::int32_t, const char *text, std::int32_t) { recordText(text); });
    EntrySwap insert(kor::objectInsertString,
                     +[](void *, std::int32_t, const char *text, std::int32_t) { recordText(text); });
    EntrySwap secret(kor::objectWriteEncryptedString,
                     +[](void *, void *, std::int32_t, const char *text, std::int32_t) { recordText(text); });
    // The object has no handle and no open bracket, yet the three writes are expected to arrive at
    // the replaced entries. How the text is converted can therefore be checked without a live core
    // object.
    TCMObject object;
    // Both kinds of empty Qt string are covered: QString() is null, while the literal "" in the
    // next call is empty but not null. They have to arrive at the library in the same form.
    object.writeString(PName, QString(), -1);
    object.insertString(PTexts, QStringLiteral(""), -1);
    object.writeEncryptedString(PName, QString(), -1);
    EXPECT_EQ(nilTexts, 0);
    EXPECT_EQ(emptyTexts, 3);
}

// A class that numbers its properties per class: index 0 is bound to PInt.
class TBoundObject : public TCMObject {
public:
    // The mapped accessors get their property number from this function. Answering PInt for 0
    // makes GetMappedIntProp(0) read property PInt; other indexes go on to the base class, which
    // leaves them unbound.
    qint32 GetPropertyIndex(qint32 index) const override
    {
        return index == 0 ? PInt : TCMObject::GetPropertyIndex(index);
    }
};

TEST_F(CMObjectTest, MappedAccessorsReadOnlyWhatTheClassBinds)
{
    void *handle = NewRoot();
    // The starting values are written through the core functions themselves, so the getters are
    // checked against data that did not pass through TCMObject's own writers.
    Direct(handle, [](void *a) {
        kor::objectWriteInt(a, PInt, 42, -1);
        kor::objectWriteString(a, PName, "n", -1);
    });
    // Both objects share one handle, so the different results below come from the class and its
    // binding, not from the stored data.
    TBoundObject bound;
    bound.FCCHandle = handle;
    TCMObject plain;
    plain.FCCHandle = handle;
    TCMAccessBracket boundBracket(bound, TCMAccessBracket::ReadWrite);
    EXPECT_EQ(bound.GetMappedIntProp(0), 42);
    // Written through the mapped index and read back through the property number: 43 under PInt
    // shows that both routes lead to the same property.
    bound.SetMappedIntProp(0, 43);
    EXPECT_EQ(bound.GetIntProp(PInt), 43);
    // Index 1 is not bound: empty values, and writes go nowhere.
    EXPECT_EQ(bound.GetMappedIntProp(1), 0);
    bound.SetMappedStringProp(1, QStringLiteral("lost"));
    EXPECT_EQ(bound.GetStringProp(PName), QStringLiteral("n"));

    // TCMObject binds nothing.
    TCMAccessBracket plainBracket(plain, TCMAccessBracket::Read);
    // The stored integer is 43 at this point, so the 0 means that the unbound index was not looked
    // up. The lines below ask for the matching empty value of the other types: false, an empty
    // text, 0 and null.
    EXPECT_EQ(plain.GetMappedIntProp(0), 0);
    EXPECT_FALSE(plain.GetMappedBoolProp(0));
    EXPECT_EQ(plain.GetMappedStringProp(0), QString());
    EXPECT_EQ(plain.GetMappedUInt64Prop(0), 0u);
    EXPECT_EQ(plain.GetMappedObjectProp(0), nullptr);
}

// ---- Brackets ----------------------------------------------------------------------------

TEST_F(CMObjectTest, NestedBracketsKeepTheOuterAccessorUntilTheOutermostEnd)
{
    TCMObject object;
    object.FCCHandle = NewRoot();
    object.beginReadWriteAccess();
    void *outer = object.CSAccessorHandle();
    ASSERT_NE(outer, nullptr);
    // The inner bracket asks for read access while the outer one was opened for writing. It must
    // neither replace the outer accessor nor reduce what it allows.
    object.beginReadAccess();
    EXPECT_EQ(object.CSAccessorHandle(), outer) << "an inner bracket uses the outer accessor";
    object.endAccess();
    EXPECT_EQ(object.CSAccessorHandle(), outer) << "the inner end leaves the outer bracket its accessor";
    // Writing after the inner end shows that the object still has write access at depth one, and
    // reading 11 back shows that the value really arrived.
    object.writeInt(PInt, 11, -1);
    EXPECT_EQ(object.readInt(PInt, -1), 11);
    object.endAccess();
    EXPECT_EQ(object.CSAccessorHandle(), nullptr);
    // The saved accessor value is handed straight to the library. Getting 0 instead of the 11
    // written above shows that it stopped answering, not merely that the object forgot it.
    EXPECT_EQ(kor::objectReadInt(outer, PInt, -1), 0) << "the accessor went back to the core library";
}

TEST_F(CMObjectTest, ASecondThreadWaitsUntilTheFirstLeftEveryBracket)
{
    TCMObject object;
    object.FCCHandle = NewRoot();
    // Two begins and one end leave a depth of one, so this thread still owns the object when the
    // reader starts. An end that gave up ownership regardless of depth would let the reader in too
    // early.
    object.beginReadWriteAccess();
    object.beginReadWriteAccess();
    object.endAccess();

    // std::launch::async forces a separate thread; with the default policy the work may be
    // deferred, and wait_for would then report that instead of a timeout. The future is declared
    // after the object and waits in its destructor, so the object outlives the thread that uses
    // it.
    auto reader = std::async(std::launch::async, [&object] {
        TCMAccessBracket bracket(object, TCMAccessBracket::Read);
        return std::pair(object.CSAccessorHandle() != nullptr, object.readInt(PInt, -1));
    });
    EXPECT_EQ(reader.wait_for(150ms), std::future_status::timeout) << "the outer bracket is still open";
    // The value is written while the reader is still waiting and before the bracket ends. The 7 it
    // reports therefore confirms the order: first this write, then the release, then the read.
    object.writeInt(PInt, 7, -1);
    object.endAccess();

    ASSERT_EQ(reader.wait_for(5s), std::future_status::ready);
    const auto [hadAccessor, value] = reader.get();
    EXPECT_TRUE(hadAccessor);
    EXPECT_EQ(value, 7);
    // The reader's bracket was destroyed before its result became available, so after get() the
    // accessor has already gone back and no other thread touches the object.
    EXPECT_EQ(object.CSAccessorHandle(), nullptr);
}

TEST_F(CMObjectTest, WithoutAHandleABracketTakesNoAccessor)
{
    TCMObject object;
    // Opening a bracket on an object without a handle is allowed and still has to be paired with
    // an end. Reads in between give the empty value, here 0.
    object.beginReadAccess();
    EXPECT_EQ(object.CSAccessorHandle(), nullptr);
    EXPECT_EQ(object.readInt(PInt, -1), 0);
    object.endAccess();
}

TEST_F(CMObjectTest, DeleteAsksTheFacadeWithoutCascadeAndDefaultChecks)
{
    struct Seen {
        void *context, *object;
        ZBool cascade;
        std::uint32_t checks;
    };
    // Static, because the replacement has to be captureless and can reach a local variable only if
    // it has static storage. For the same reason it keeps its content between runs and is cleared
    // on the next line.
    static Seen seen;
    seen = {};
    // The replacement records its arguments and deletes nothing. Its result of 1 is what makes
    // Delete() report success.
    EntrySwap swap(kor::objectDelete, +[](void *context, void *object, ZBool cascade, std::uint32_t checks) -> ZBool {
        seen = {context, object, cascade, checks};
        return 1;
    });
    TCMObject object;
    object.FCCHandle = NewRoot();
    EXPECT_TRUE(object.Delete());
    EXPECT_EQ(seen.context, facade.FCCHandle);
    EXPECT_EQ(seen.object, object.FCCHandle);
    EXPECT_EQ(seen.cascade, 0);
    EXPECT_EQ(seen.checks, std::uint32_t(ForeignKeyChecksTypeDefault));
}

// ---- Time stamps ---------------------------------------------------------------------------

TEST(StringToDateTime, ReadsTheCoreLibrarysTimeStamps)
{
    struct Case {
        const char *text;
        QDateTime expected;
    };
    // Single-digit months, days and hours are accepted, and a date alone means midnight.
    // 2024-02-29 exists, but 2023 was no leap year, so that row has to give an invalid time and
    // not roll over to 1 March. Empty, day-first and unreadable texts give the invalid QDateTime
    // as well.
    const Case cases[] = {
        {"2024-02-29 13:05:09", QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9))},
        {"2024-2-9 3:05:09", QDateTime(QDate(2024, 2, 9), QTime(3, 5, 9))},
        {"2024-02-29", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"", QDateTime()},
        {"29/02/2024", QDateTime()},
        {"2023-02-29 10:00:00", QDateTime()},
        {"not a time", QDateTime()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TCMObject::StringToDateTime(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// ---- Information-pane lines ------------------------------------------------------------------

constexpr TCMObjectType InfoType = Check_PGSQL;

// The second column is the number under which a field is registered and the third a sub number,
// with -1 for none. Four rows are there to yield no line: 7 has no registration, 9 has no hook
// that answers, 11 has a sub number that is refused, and 12 has a field but an unsupported type.
// Fifteen rows thus give eleven lines.
const KorFixtureInfoRow infoRows[] = {
    {"Name", 1, -1, 2},       {"Comment", 2, -1, 15},     {"Rows", 3, -1, 4},        {"Count", 4, -1, 3},
    {"Flag", 5, -1, 1},       {"Off", 6, -1, 1},           {"Unregistered", 7, -1, 2}, {"Hooked", 8, -1, 2},
    {"No hook", 9, -1, 2},    {"Part", 10, 3, 2},          {"Other part", 11, 4, 2},   {"Odd type", 12, -1, 99},
    {"List", 13, -1, 2},      {"First wins", 14, -1, 2},   {"Size", 15, -1, 8},
};

class TInfoObject : public TCMBase {
public:
    // Ties row numbers to the fields that supply their values. Numbers 8, 9 and 13 are registered
    // without a field, so their text has to come from a hook; 7, 10 and 11 are left out on
    // purpose. Number 14 is registered twice to show that the first field stays.
    TInfoObject()
    {
        FNamePropertyIndex = PName;
        addObjectInfoDict(1, &FName_Cache);
        addObjectInfoDict(2, &FComment);
        addObjectInfoDict(3, &FRows);
        addObjectInfoDict(4, &FCount);
        addObjectInfoDict(5, &FFlag);
        addObjectInfoDict(6, &FOff);
        addObjectInfoDict(8, nullptr);
        addObjectInfoDict(9, nullptr);
        addObjectInfoDict(12, &FComment);
        addObjectInfoDict(13, nullptr);
        addObjectInfoDict(14, &FName_Cache);
        addObjectInfoDict(14, &FComment);
        addObjectInfoDict(15, &FSize);
    }

    // Returning false leaves the row to the default formatting by type. For row 8 the pointer
    // should be null because no field was registered; any other pointer would show up as "field?"
    // in the expected lines.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override
    {
        if (objectEnum != 8)
            return false;
        HandledString = objectPointer ? QStringLiteral("field?") : QStringLiteral("hooked");
        return true;
    }
    // Lends the address of a member, so the pointer is good for as long as this object lives. The
    // row then appears as a bare "List" without "=", with the list attached to the line as its
    // object.
    bool stringListHandle(qint32 objectEnum, void *, StringObjectList *&list) override
    {
        if (objectEnum != 13)
            return false;
        list = &FList;
        return true;
    }
    // Answers for sub number 3 and refuses others. Row 10 with sub 3 becomes "part 3 of 10",
    // although 10 itself is not registered; row 11 with sub 4 gets false and disappears.
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 sub, QString &HandledString) override
    {
        if (sub != 3)
            return false;
        HandledString = QStringLiteral("part %1 of %2").arg(sub).arg(objectEnum);
        return true;
    }

    // Left empty so that its line shows "--". The numbers below cover digit grouping (1234567
    // becomes 1,234,567), a negative value, and a zero, which has to appear as 0 and not as a
    // dash.
    QString FComment;
    qint64 FRows = 1234567;
    qint32 FCount = -4200;
    bool FFlag = true;
    bool FOff = false;
    qint64 FSize = 0;
    StringObjectList FList;
};

// Collects just the texts, so that a whole pane can be compared in one step. Objects attached to
// the lines are dropped here and have to be checked on the list itself.
QStringList objectTexts(const StringObjectList &list)
{
    QStringList lines;
    for (qsizetype i = 0; i < list.Count(); ++i)
        lines << list.Strings(i);
    return lines;
}

TEST_F(CMObjectTest, InformationLinesFollowTheCoreRowsAndTheRegisteredFields)
{
    // The kind comes first, because the root created below is of this type and its rows determine
    // which lines appear and in what order.
    Fixtures().defineKind(InfoType, NodeProperties, std::size(NodeProperties), infoRows, std::size(infoRows));
    TInfoObject object;
    object.FCCHandle = NewRoot(InfoType);
    DirectText(object.FCCHandle, PName, "Orders");
    {
        // The inner scope closes the bracket before the lines are built, so the caller of
        // getObjectInfoGeneral holds no access by then. fetchProperties has to run first: it
        // brings the name "Orders" into the cached field that rows 1 and 14 show.
        TCMAccessBracket bracket(object, TCMAccessBracket::Read);
        object.fetchProperties();
    }
    StringObjectList info;
    object.getObjectInfoGeneral(info);
    EXPECT_EQ(objectTexts(info), (QStringList{
                               "Name=Orders",
                               "Comment=--",
                               "Rows=1,234,567",
                               "Count=-4,200",
                               "Flag=Yes",
                               "Off=No",
                               "Hooked=hooked",
                               "Part=part 3 of 10",
                               "List",
                               "First wins=Orders",
                               "Size=0",
                           }));
    // Index 8 is the "List" line, counted after the dropped rows are gone. An ordinary line such
    // as index 0 carries no object.
    EXPECT_EQ(info.Objects(8), &object.FList);
    EXPECT_EQ(info.Objects(0), nullptr);
}

class TInfoChild : public TInfoObject {
public:
    // The base constructor has already registered its own keys when this body runs, so the object
    // ends up with both sets.
    TInfoChild() { addObjectInfoDict(20, &FExtra); }
    QString FExtra;
};

TEST_F(CMObjectTest, AnObjectFindsTheKeysOfEveryConstructorThatRanForIt)
{
    TInfoChild child;
    TInfoObject parent;
    void *field = nullptr;
    EXPECT_TRUE(child.FindObjectInfoField(3, field));
    EXPECT_EQ(field, &child.FRows);
    EXPECT_TRUE(child.FindObjectInfoField(20, field));
    EXPECT_EQ(field, &child.FExtra);
    // `field` still points to FExtra from the lookup before, so the null expected next shows that
    // a key without a field overwrites the result and does not leave the old pointer standing.
    EXPECT_TRUE(child.FindObjectInfoField(8, field));
    EXPECT_EQ(field, nullptr) << "registered without a field";
    // Key 20 was registered while a child was being built. The parent object must not see it, so
    // registrations may not spread from a derived class to plain objects of its base.
    EXPECT_FALSE(parent.FindObjectInfoField(20, field));
    EXPECT_FALSE(parent.FindObjectInfoField(7, field));
    TCMObject plain;
    EXPECT_FALSE(plain.FindObjectInfoField(1, field));
}

class TInfoTable : public TCMBase {
public:
    TInfoTable()
    {
        // Key 1 occurs twice with another key in between. The later row is ignored without
        // stopping the table, since key 3 after it is still registered, and one field may serve
        // under more than one key.
        addObjectInfoDicts({
            {1, &FFirst},
            {2, nullptr},
            {1, &FSecond},
            {3, &FSecond},
        });
    }
    QString FFirst;
    QString FSecond;
};

TEST_F(CMObjectTest, ATableRegistersItsRowsInOrderAndTheFirstRowOfAKeyStays)
{
    TInfoTable object;
    void *field = nullptr;
    ASSERT_TRUE(object.FindObjectInfoField(1, field));
    EXPECT_EQ(field, &object.FFirst);
    ASSERT_TRUE(object.FindObjectInfoField(2, field));
    EXPECT_EQ(field, nullptr) << "a row without a field";
    ASSERT_TRUE(object.FindObjectInfoField(3, field));
    EXPECT_EQ(field, &object.FSecond);
    EXPECT_FALSE(object.FindObjectInfoField(4, field));
}

} // namespace
