// The facade's link, display-name and property members over stand-in
// entries: what each passes in which order, how its answer is read, and
// which texts and vectors it gives back to the core library.
#include "CCZelmora.h"
#include "LibkorTestSupport.h"
#include "StringListTarget.h"
#include "libkor.h"

#include "KorInterface.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace libkorInterface;

// Named, so that its helpers meet no namesake in a unity batch.
namespace conversionsfacade {

struct Seen {
    std::string call;              // the entry's arguments as the stand-in read them
    std::vector<void *> freedTexts; // texts handed to stringFree, in order
    // Kept in order of creation, because standInServerDisplayProperties compares them with its
    // arguments by position.
    std::vector<void *> madeVectors, freedVectors;
    const char *textToGive = nullptr;
};
Seen seen;

// Handles are only compared by address, not read. Null is tested last, so while handleA is still
// unset a null handle would read as "a"; the tests set all three first.
std::string handleName(const void *handle, const void *a, const void *b, const void *c)
{
    return handle == a ? "a" : handle == b ? "b" : handle == c ? "c" : handle ? "?" : "nil";
}
void *handleA, *handleB, *handleC;
std::string name(const void *handle) { return handleName(handle, handleA, handleB, handleC); }

// Joins the numbers in parameter order: an object type of 12, a form type of 9 and a jump type of
// 3 give "12,9,3", so two swapped arguments change the record.
void standInJumpActionName(void *, std::uint32_t objectType, std::uint32_t formType, std::uint32_t jumpType,
                           char **text)
{
    seen.call = std::to_string(objectType) + "," + std::to_string(formType) + "," + std::to_string(jumpType);
    *text = copiedText(seen.textToGive);
}

void standInSampleValue(void *, std::uint32_t fieldType, std::uint32_t kind, const char *value, std::uint32_t unit,
                        char **text)
{
    // Appending value needs a non-null pointer. An empty QString must therefore arrive as an empty
    // text, which leaves nothing between two commas.
    seen.call = std::to_string(fieldType) + "," + std::to_string(kind) + "," + value + "," + std::to_string(unit);
    *text = copiedText(seen.textToGive);
}

ZBool standInPropertyIsSupported(void *, void *object, std::int32_t objectType, std::int32_t propertyEnum)
{
    seen.call = name(object) + "," + std::to_string(objectType) + "," + std::to_string(propertyEnum);
    // True for one property only, so a facade that returned a constant would fail one of the two
    // questions put to it.
    return propertyEnum == 7 ? 1 : 0;
}

// Only its address matters: standInSetUIAction compares the pointer and nothing here calls it.
void routineA(const char *, const char *, void *) {}

void standInSetUIAction(void *, void *routine)
{
    seen.call = routine == reinterpret_cast<void *>(&routineA) ? "routineA" : routine ? "?" : "nil";
}

// Two keys, values for the first only: the second's items read as nil.
void standInServerDisplayProperties(void *, void *selected, void *uriServer, void *provideInfo, void *keys,
                                    void *selectedValues, void *uriValues)
{
    seen.call = name(selected) + "," + name(uriServer) + "," + name(provideInfo);
    const auto expected = std::vector<void *>(seen.madeVectors.begin(), seen.madeVectors.end());
    // The facade has to create its vectors in the order keys, selected values, URI values.
    // Otherwise this text lands in seen.call and fails the comparison with the expected "a,b,c".
    if (expected != std::vector<void *>{keys, selectedValues, uriValues})
        seen.call += ",vectors not the facade's, in order";
    kor::stringVectorAdd(keys, "host");
    kor::stringVectorAdd(selectedValues, "db.example.org");
    kor::stringVectorAdd(uriValues, "\xC3\xBC" "ber.example.org");
    kor::stringVectorAdd(keys, "port");
}

// The entries as they were before the swap. The noting functions must call through these, since
// the swapped entry would lead each of them back into itself.
kor::stringVectorCreate_t realVectorCreate = nullptr;
kor::stringVectorFree_t realVectorFree = nullptr;
void *notedVectorCreate()
{
    void *vector = realVectorCreate();
    seen.madeVectors.push_back(vector);
    return vector;
}
void notedVectorFree(void *vector)
{
    seen.freedVectors.push_back(vector);
    realVectorFree(vector);
}
void notedStringFree(char *text)
{
    seen.freedTexts.push_back(text);
    freeCopiedText(text);
}

// Every vector the facade made went back, each once, in whatever order.
bool allVectorsWentBack()
{
    // Sorted copies are compared with their duplicates kept: p and q made but p freed twice gives
    // {p, q} against {p, p}, which fails just as a vector left unfreed does.
    std::vector<void *> made = seen.madeVectors, freed = seen.freedVectors;
    std::sort(made.begin(), made.end());
    std::sort(freed.begin(), freed.end());
    return made == freed;
}

using ConversionsFacadeTest = RecordingFacadeTest<Seen, seen>;

TEST_F(ConversionsFacadeTest, EachMemberPassesItsArgumentsInOrderAndReadsItsAnswer)
{
    handleA = &a, handleB = &b, handleC = &c;
    // Both must be read before s7 and s8 replace the entries; read afterwards they would hold the
    // noting functions and recurse without end.
    realVectorCreate = kor::stringVectorCreate;
    realVectorFree = kor::stringVectorFree;
    EntrySwap<kor::translateCCJumpActionName_t> s1(kor::translateCCJumpActionName, standInJumpActionName);
    EntrySwap<kor::obtainFilterDynamicDateTimeSampleValue_t> s2(kor::obtainFilterDynamicDateTimeSampleValue,
                                                                 standInSampleValue);
    EntrySwap<kor::obtainPropertyIsSupported_t> s3(kor::obtainPropertyIsSupported, standInPropertyIsSupported);
    EntrySwap<kor::setHandleURIUIAction_t> s4(kor::setHandleURIUIAction, standInSetUIAction);
    EntrySwap<kor::obtainURIServerDisplayProperties_t> s5(kor::obtainURIServerDisplayProperties,
                                                          standInServerDisplayProperties);
    EntrySwap<kor::stringFree_t> s6(kor::stringFree, notedStringFree);
    EntrySwap<kor::stringVectorCreate_t> s7(kor::stringVectorCreate, notedVectorCreate);
    EntrySwap<kor::stringVectorFree_t> s8(kor::stringVectorFree, notedVectorFree);

    const QString umlaut = QString::fromUtf8("\xC3\xA4");
    struct Case {
        const char *member;
        const char *textToGive;                   // what a text-out stand-in hands out
        // Turns each answer into a string, so that members returning bytes, texts, flags or
        // nothing fit one table.
        std::function<std::string(TCCZelmora &)> run; // the member's answer, written out
        // Each call overwrites the record, so where run calls a member twice this describes the
        // second call.
        const char *call;                         // the arguments the entry saw
        const char *answer;
        std::size_t textsFreed;
    };
    const Case cases[] = {
        // Bytes, not decoded text: the caller decodes them.
        {"translateCCJumpActionName", "Gr\xC3\xB6\xC3\x9F" "e",
         [](TCCZelmora &f) { return f.translateCCJumpActionName(TCMObjectType(12), TCMFormType(9), JumpTypeStartup).toStdString(); },
         "12,9,3", "Gr\xC3\xB6\xC3\x9F" "e", 1},
        {"translateCCJumpActionName without a name", nullptr,
         [](TCCZelmora &f) {
             const QByteArray bytes = f.translateCCJumpActionName(TCMObjectType(0), TCMFormType(0), JumpTypeObject);
             return bytes.isEmpty() ? std::string("empty") : bytes.toStdString();
         },
         "0,0,5", "empty", 1},
        {"obtainFilterDynamicDateTimeSampleValue", "12:00:00 \xC3\xA4",
         [umlaut](TCCZelmora &f) {
             // The umlaut is checked both ways: it must reach the entry as the UTF-8 bytes C3 A4
             // after the "3", and the entry's own UTF-8 answer must come back as one character.
             const QString value = f.obtainFilterDynamicDateTimeSampleValue(
                 DatasetFieldTypeTime, DynamicDateTimePast, QStringLiteral("3") + umlaut, DynamicDateTimeUnitHour);
             return std::string(value == QStringLiteral("12:00:00 ") + umlaut ? "decoded" : "not decoded");
         },
         "11,6,3\xC3\xA4,5", "decoded", 1},
        // Guarded: no text is no call of stringFree.
        {"obtainFilterDynamicDateTimeSampleValue without a value", nullptr,
         [](TCCZelmora &f) {
             return f.obtainFilterDynamicDateTimeSampleValue(DatasetFieldTypeInt, DynamicDateTimeToday, QString(),
                                                             DynamicDateTimeUnitDay)
                 .toStdString();
         },
         "2,3,,4", "", 0},
        {"obtainPropertyIsSupported", nullptr,
         [](TCCZelmora &f) {
             // Property 7 gives "true" and property 8 "false", together "truefalse". The recorded
             // "nil,40,8" belongs to the second call and shows that a null object is passed on,
             // not held back.
             const bool supported = f.obtainPropertyIsSupported(handleB, 40, 7);
             const bool other = f.obtainPropertyIsSupported(nullptr, 40, 8);
             return std::string(supported ? "true" : "false") + (other ? "true" : "false");
         },
         "nil,40,8", "truefalse", 0},
        {"setHandleURIUIAction", nullptr,
         [](TCCZelmora &f) {
             f.setHandleURIUIAction(routineA);
             // Copied before the next call replaces it: the answer shows the routine being set,
             // and the recorded "nil" shows it being cleared.
             const std::string first = seen.call;
             f.setHandleURIUIAction(nullptr);
             return first;
         },
         "nil", "routineA", 0},
        {"obtainURIServerDisplayProperties", nullptr,
         [](TCCZelmora &f) {
             StringObjectList keys, selected, link;
             // A row already in keys must survive, so the member has to append. The other two
             // lists start empty, which puts their rows one index lower than the matching key.
             keys.AddObject(QStringLiteral("kept"), nullptr);
             f.obtainURIServerDisplayProperties(handleA, handleB, handleC, keys, selected, link);
             std::string rows;
             // Row 0 gives "kept=;", row 1 joins "host" with both its values, and row 2 gives
             // "port=/;" because its missing values read as empty texts.
             for (qsizetype i = 0; i < keys.Count(); ++i)
                 rows += keys.Strings(i).toStdString() + "=" +
                         (i ? selected.Strings(i - 1).toStdString() + "/" + link.Strings(i - 1).toStdString() : "") +
                         ";";
             // Two rows in each value list show that "port" received an empty entry in both and
             // was not skipped, which would shift the values of any later key.
             return rows + (selected.Count() == 2 && link.Count() == 2 ? "" : " uneven");
         },
         "a,b,c", "kept=;host=db.example.org/\xC3\xBC" "ber.example.org;port=/;", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.member);
        // The reset comes first, as it would also clear the text to give.
        seen = Seen();
        seen.textToGive = c.textToGive;
        EXPECT_EQ(c.run(facade), c.answer);
        EXPECT_EQ(seen.call, c.call);
        EXPECT_EQ(seen.freedTexts.size(), c.textsFreed);
        // For members that make no vectors this compares two empty lists and holds.
        EXPECT_TRUE(allVectorsWentBack());
    }
}

// The three vectors go back also when a list raises while it is filled.
class RaisingList : public StringObjectList {
public:
    // Raises at the first row. Only the link list is of this class, so keys and selected can still
    // be filled normally.
    void AddObject(const QString &, void *) override { throw std::runtime_error("full"); }
};

TEST_F(ConversionsFacadeTest, ServerDisplayPropertiesFreeTheirVectorsWhenAListRaises)
{
    handleA = &a, handleB = &b, handleC = &c;
    realVectorCreate = kor::stringVectorCreate;
    realVectorFree = kor::stringVectorFree;
    EntrySwap<kor::obtainURIServerDisplayProperties_t> s1(kor::obtainURIServerDisplayProperties,
                                                          standInServerDisplayProperties);
    EntrySwap<kor::stringVectorCreate_t> s2(kor::stringVectorCreate, notedVectorCreate);
    EntrySwap<kor::stringVectorFree_t> s3(kor::stringVectorFree, notedVectorFree);
    StringObjectList keys, selected;
    RaisingList link;
    EXPECT_THROW(facade.obtainURIServerDisplayProperties(&a, nullptr, &c, keys, selected, link), std::runtime_error);
    // Without this count the next check would also pass if no vector had been made at all. Being
    // exact, it needs a record that is empty when the test starts.
    EXPECT_EQ(seen.madeVectors.size(), 3u);
    EXPECT_TRUE(allVectorsWentBack());
}

} // namespace conversionsfacade
