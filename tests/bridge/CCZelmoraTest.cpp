// The facade's frame and its conversions. Entries are replaced by small fakes
// with the entry's signature that record what reaches the core library; the
// vectors are libkor's own, counted on their way in and out.
#include "CCMarshal.h"
#include "LibkorTestSupport.h"
#include "CCZelmora.h"
#include "StringListTarget.h"
#include "libkor.h"

#include "KorInterface.h"
#include "RuntimeLibrary.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ccmarshal;

namespace {

// What the fakes saw during one test.
struct CallbackSeen {
    int calls = 0;
    // Compared by value only. The fakes do not look behind it, so a made-up address such as
    // someContext will do.
    void *context = nullptr;
    std::vector<ZBool> flags;
    // Kept only to tell nil from an empty text. What it points to belongs to the caller and may be
    // gone once the entry has returned, so the tests compare it with nullptr and read the content
    // from bytes.
    const char *textAddress = nullptr;
    std::string bytes;
    // Starts at -1 so that a count of 0 that really arrived differs from no count at all.
    std::int64_t count = -1;
    std::vector<std::string> texts;
    std::vector<void *> handles;
    std::vector<std::int32_t> integers;
    // The list's length when fillList was entered. It stays -1 if the entry was not reached or the
    // list is not a StringObjectList.
    qsizetype listCountAtCall = -1;
    // Set by the last step of fillList, so it stays false if an exception from the list unwinds
    // through the entry.
    bool entryReturned = false;

    // Holds each pointer passed to stringFree in order, nullptr included, so a test can tell
    // "freed nil" from "did not call free".
    std::vector<char *> freedTexts;
    int vectorsCreated = 0;
    int vectorsFreed = 0;
};
// Global because the entries are plain function pointers and the fakes have no other place to
// leave what they saw. SetUp resets it, and tests with several steps reset it again between them.
CallbackSeen callbackSeen;

// The text a text-out fake hands out next (nil for none).
char *nextText = nullptr;
// Returned by handOutCountedText without regard to the real length of nextText, so a test can
// claim fewer bytes than the buffer holds.
std::int64_t nextCount = 0;

// A text as the core library hands it out: a heap copy, freed by stringFree.
char *handOutBytes(const QByteArray &bytes)
{
    // Must come from malloc, because countingTextFree releases it with std::free. The size comes
    // from the QByteArray, so zero bytes inside the text are copied too, and the extra byte holds
    // the terminator.
    auto *text = static_cast<char *>(std::malloc(std::size_t(bytes.size()) + 1));
    std::memcpy(text, bytes.constData(), std::size_t(bytes.size()));
    text[bytes.size()] = '\0';
    return text;
}

// Copies the items out while the entry is still running. The vector is freed after the call, so
// pointers into it could not be kept for the checks.
std::vector<std::string> stringItems(void *vector)
{
    std::vector<std::string> items;
    for (std::int32_t i = 0; i < kor::stringVectorCount(vector); ++i)
        items.emplace_back(kor::stringVectorItem(vector, i));
    return items;
}

std::vector<void *> handleItems(void *vector)
{
    std::vector<void *> items;
    for (std::int32_t i = 0; i < kor::handleVectorCount(vector); ++i)
        items.push_back(kor::handleVectorItem(vector, i));
    return items;
}

// ---- Counting stand-ins for the utility entries ----------------------------

struct RealEntries {
    // The order of these members matters: keepRealEntries fills the struct by position.
    kor::stringVectorCreate_t stringVectorCreate;
    kor::stringVectorFree_t stringVectorFree;
    kor::handleVectorCreate_t handleVectorCreate;
    kor::handleVectorFree_t handleVectorFree;
    kor::integerVectorCreate_t integerVectorCreate;
    kor::integerVectorFree_t integerVectorFree;
    kor::contextSetup_t contextSetup;
};
RealEntries real;

// Replaces the library's stringFree entirely instead of forwarding to it, since the texts in these
// tests come from handOutBytes and thus from malloc. Nil is recorded as well, and std::free
// ignores it.
void countingTextFree(char *text)
{
    callbackSeen.freedTexts.push_back(text);
    std::free(text);
}
// The counting versions must forward through real. By the time they run, kor::stringVectorCreate
// points at this very function, and calling it here would recurse without end.
void *countingStringVectorCreate()
{
    ++callbackSeen.vectorsCreated;
    return real.stringVectorCreate();
}
void countingStringVectorFree(void *vector)
{
    ++callbackSeen.vectorsFreed;
    real.stringVectorFree(vector);
}
void *countingHandleVectorCreate()
{
    ++callbackSeen.vectorsCreated;
    return real.handleVectorCreate();
}
void countingHandleVectorFree(void *vector)
{
    ++callbackSeen.vectorsFreed;
    real.handleVectorFree(vector);
}
void *countingIntegerVectorCreate()
{
    ++callbackSeen.vectorsCreated;
    return real.integerVectorCreate();
}
void countingIntegerVectorFree(void *vector)
{
    ++callbackSeen.vectorsFreed;
    real.integerVectorFree(vector);
}

// Runs each test with libkor loaded but its text and vector memory entries replaced by counting
// versions. The swaps are members, so they are in place before SetUp and the test body run.
// Entries under test, such as contextSetup, are swapped by the tests themselves.
class FacadeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test calls through
        // entries that were not loaded.
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        callbackSeen = CallbackSeen{};
        // A text freed by an earlier test leaves its old address here, so it has to be cleared
        // before a text-out fake hands it out again.
        nextText = nullptr;
        nextCount = 0;
    }

    // Taken before the swaps below, which are made in declaration order.
    static bool keepRealEntries()
    {
        real = {kor::stringVectorCreate, kor::stringVectorFree,  kor::handleVectorCreate, kor::handleVectorFree,
                kor::integerVectorCreate, kor::integerVectorFree, kor::contextSetup};
        return true;
    }
    // The value itself is of no use; the member exists so that its initialiser runs. Members are
    // initialised in declaration order, so this has to stay above the swaps. Below them, real
    // would hold the counting functions and each of these would call itself.
    bool realKept = keepRealEntries();
    EntrySwap<kor::stringFree_t> swapStringFree{kor::stringFree, countingTextFree};
    EntrySwap<kor::stringVectorCreate_t> swap1{kor::stringVectorCreate, countingStringVectorCreate};
    EntrySwap<kor::stringVectorFree_t> swap2{kor::stringVectorFree, countingStringVectorFree};
    EntrySwap<kor::handleVectorCreate_t> swap3{kor::handleVectorCreate, countingHandleVectorCreate};
    EntrySwap<kor::handleVectorFree_t> swap4{kor::handleVectorFree, countingHandleVectorFree};
    EntrySwap<kor::integerVectorCreate_t> swap5{kor::integerVectorCreate, countingIntegerVectorCreate};
    EntrySwap<kor::integerVectorFree_t> swap6{kor::integerVectorFree, countingIntegerVectorFree};
};

// An address that is not nil but points to nothing. Fakes only record it; passed to the real
// libkor, it plays a handle that is not live.
void *const someContext = reinterpret_cast<void *>(std::intptr_t(0x1000));

// ---- Context set-up --------------------------------------------------------

class FacadeUnderTest : public TCCZelmora {
public:
    using TCCZelmora::commandLineParameters;
    using TCCZelmora::setupContextWithParameters;
};

// Records what the set-up entry receives, then lets libkor answer.
ZBool recordingSetup(void *context, ZBool isBackgroundCommand, ZBool isFirstInstance, void *parameters)
{
    ++callbackSeen.calls;
    callbackSeen.context = context;
    callbackSeen.flags = {isBackgroundCommand, isFirstInstance};
    // Read before forwarding, while the vector is certain to be filled and alive.
    callbackSeen.texts = stringItems(parameters);
    return real.contextSetup(context, isBackgroundCommand, isFirstInstance, parameters);
}

// Does not forward to libkor, which is why a test can use it with someContext instead of a real
// context.
void recordingFetch(void *context, ZBool isBackgroundCommand)
{
    ++callbackSeen.calls;
    callbackSeen.context = context;
    callbackSeen.flags = {isBackgroundCommand};
}

// Checks that one call makes one vector, even for an empty parameter list, and frees it again. The
// second case also shows the conversion to UTF-8: the last letter of the uri arrives as the two
// bytes C3 A9.
TEST_F(FacadeTest, SetupContextHandsTheParametersInOrderAsOneVector)
{
    struct Case {
        QStringList parameters;
        bool isBackgroundCommand;
        bool isFirstInstance;
        std::vector<std::string> received;
    };
    const Case cases[] = {
        {{}, false, true, {}},
        {{QStringLiteral("-uri"), QStringLiteral("zelmora://open?name=caf\u00e9")},
         true,
         false,
         {"-uri", "zelmora://open?name=caf\xC3\xA9"}},
    };

    // The context has to be real, because recordingSetup forwards to libkor and the test expects
    // its answer to be true.
    void *context = kor::contextCreate(KorInterfaceVersion);
    ASSERT_NE(context, nullptr);
    EntrySwap<kor::contextSetup_t> swap(kor::contextSetup, recordingSetup);
    FacadeUnderTest facade;
    facade.FCCHandle = context;

    for (const Case &c : cases) {
        // Without this reset the counters would add up over the cases and the checks for exactly
        // one call would fail in the second one.
        callbackSeen = CallbackSeen{};
        EXPECT_TRUE(facade.setupContextWithParameters(c.isBackgroundCommand, c.isFirstInstance, c.parameters));
        EXPECT_EQ(callbackSeen.calls, 1);
        EXPECT_EQ(callbackSeen.context, context);
        EXPECT_EQ(callbackSeen.flags, (std::vector<ZBool>{ZBool(c.isBackgroundCommand), ZBool(c.isFirstInstance)}));
        EXPECT_EQ(callbackSeen.texts, c.received);
        EXPECT_EQ(callbackSeen.vectorsCreated, 1);
        EXPECT_EQ(callbackSeen.vectorsFreed, 1);
    }
    kor::contextDestroy(context);
}

TEST_F(FacadeTest, SetupContextReadsTheCommandLineWithoutTheProgramPath)
{
    EntrySwap<kor::contextSetup_t> swap(kor::contextSetup, recordingSetup);
    TCCZelmora facade;
    // The facade's handle is not set to a context of the test, and the answer is not checked. Only
    // the vector that reached recordingSetup matters here.
    facade.setupContext(false, true);

    std::vector<std::string> expected;
    const QStringList arguments = QCoreApplication::arguments();
    // Starts at 1 because Qt puts the program path at index 0. With three arguments in all, two
    // are expected in the vector.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        expected.push_back(arguments.at(i).toStdString());
    EXPECT_EQ(callbackSeen.texts, expected);
    EXPECT_EQ(FacadeUnderTest::commandLineParameters().size(), arguments.size() - 1);
}

// No entry under test is replaced here, so the answers are libkor's own: true for the context it
// created, false for nil and for an address it did not hand out. fetchContext returns nothing, so
// for it the test only shows that the call comes back.
TEST_F(FacadeTest, LibkorSetsUpOnlyALiveContext)
{
    void *context = kor::contextCreate(KorInterfaceVersion);
    ASSERT_NE(context, nullptr);
    FacadeUnderTest facade;
    const QStringList parameters{QStringLiteral("-uri"), QStringLiteral("zelmora://x")};

    facade.FCCHandle = context;
    EXPECT_TRUE(facade.setupContextWithParameters(false, true, parameters));
    facade.fetchContext(true);

    for (void *notLive : {static_cast<void *>(nullptr), someContext}) {
        facade.FCCHandle = notLive;
        EXPECT_FALSE(facade.setupContextWithParameters(false, true, parameters));
        facade.fetchContext(true);
    }
    // One vector for the live context and one for each of the two others. A refused set-up
    // therefore frees its vector as well, and fetchContext makes none.
    EXPECT_EQ(callbackSeen.vectorsCreated, 3);
    EXPECT_EQ(callbackSeen.vectorsFreed, 3);
    kor::contextDestroy(context);
}

TEST_F(FacadeTest, FetchContextPassesTheFlagAsOneByte)
{
    EntrySwap<kor::contextFetch_t> swap(kor::contextFetch, recordingFetch);
    TCCZelmora facade;
    facade.FCCHandle = someContext;
    facade.fetchContext(true);
    EXPECT_EQ(callbackSeen.context, someContext);
    EXPECT_EQ(callbackSeen.flags, std::vector<ZBool>{1});
    facade.fetchContext(false);
    EXPECT_EQ(callbackSeen.flags, std::vector<ZBool>{0});
}

// ---- Texts in ---------------------------------------------------------------

void recordText(void *context, const char *text)
{
    ++callbackSeen.calls;
    callbackSeen.context = context;
    callbackSeen.textAddress = text;
    // A std::string must not be built from nil, so nil is recorded as empty here. The difference
    // between the two survives only in textAddress.
    callbackSeen.bytes = text ? text : "";
}

void recordCountedText(void *context, const char *text, std::int64_t count)
{
    ++callbackSeen.calls;
    callbackSeen.textAddress = text;
    callbackSeen.count = count;
    // Copies by count and not up to a terminator, so zero bytes inside the text are kept.
    callbackSeen.bytes.assign(text, std::size_t(count));
}

TEST_F(FacadeTest, TextInPassesZeroTerminatedUtf8AndNeverNil)
{
    const struct {
        QString text;
        std::string bytes;
    } cases[] = {
        {QString(), ""},
        {QStringLiteral(""), ""},
        {QStringLiteral("abc"), "abc"},
        {QStringLiteral("\u00e9\u20ac"), "\xC3\xA9\xE2\x82\xAC"},
    };
    for (const auto &c : cases) {
        // Clears the address of the previous case, which would otherwise satisfy the nil check
        // below even if no call had been made.
        callbackSeen = CallbackSeen{};
        call(recordText, someContext, TextIn(c.text));
        ASSERT_NE(callbackSeen.textAddress, nullptr) << c.bytes;
        EXPECT_EQ(callbackSeen.bytes, c.bytes);
        EXPECT_EQ(callbackSeen.context, someContext);
    }

    // A default-constructed QByteArray is null and not merely empty, which is the case where a nil
    // pointer could slip through.
    const QByteArray noBytes;
    call(recordText, someContext, ByteTextIn(noBytes));
    ASSERT_NE(callbackSeen.textAddress, nullptr);
    EXPECT_EQ(callbackSeen.bytes, "");
}

TEST_F(FacadeTest, CountedTextInCountsBytesAndKeepsZeroBytes)
{
    const QString text = QStringLiteral("a") + QChar(0) + QStringLiteral("\u00e9");
    call(recordCountedText, someContext, CountedTextIn(text));
    // One byte for the letter a, one for U+0000 and two for the accented letter make 4, although
    // the QString has only 3 characters.
    EXPECT_EQ(callbackSeen.count, 4);
    // The explicit length is needed, since a std::string built from the literal alone would end at
    // the zero byte and hold only the a.
    EXPECT_EQ(callbackSeen.bytes, std::string("a\0\xC3\xA9", 4));

    call(recordCountedText, someContext, CountedTextIn(QString()));
    ASSERT_NE(callbackSeen.textAddress, nullptr);
    EXPECT_EQ(callbackSeen.count, 0);
}

// ---- Texts out --------------------------------------------------------------

void handOutText(void *context, char **text)
{
    // Hands over nextText but does not clear it. Once the facade has freed the text, the variable
    // still holds the old address, so a test must set it again before the next call.
    ++callbackSeen.calls;
    callbackSeen.context = context;
    *text = nextText;
}

std::int64_t handOutCountedText(void *context, char **text)
{
    ++callbackSeen.calls;
    *text = nextText;
    return nextCount;
}

void replaceText(void *context, char **text)
{
    // Reads the incoming text before the pointer is overwritten. The mark for nil keeps it apart
    // from an empty text, which is what the second half of the in-out test relies on.
    callbackSeen.bytes = *text ? *text : "(nil)";
    *text = nextText;
}

// In these calls result stands in the place of the entry's char ** argument, and the text written
// there becomes the return value. This form passes the pointer to stringFree whatever it is, so a
// nil answer is recorded as one freed nullptr.
TEST_F(FacadeTest, UnguardedTextOutFreesEveryPointerNilIncluded)
{
    EXPECT_EQ(text(handOutText, someContext, result), QString());
    EXPECT_EQ(callbackSeen.context, someContext);
    EXPECT_EQ(callbackSeen.freedTexts, std::vector<char *>{nullptr});

    callbackSeen = CallbackSeen{};
    char *handed = nextText = handOutBytes("caf\xC3\xA9");
    EXPECT_EQ(text(handOutText, someContext, result), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(callbackSeen.freedTexts, std::vector<char *>{handed});

    // A reference parameter: nil empties it.
    callbackSeen = CallbackSeen{};
    // Has to be reset, because the text handed out just before is already freed and would
    // otherwise be handed out and freed a second time.
    nextText = nullptr;
    QString parameter = QStringLiteral("before");
    call(handOutText, someContext, TextOut(parameter));
    EXPECT_TRUE(parameter.isEmpty());
    EXPECT_EQ(callbackSeen.freedTexts, std::vector<char *>{nullptr});
}

// The guarded form differs from the plain one only in the nil case: the parameter is emptied just
// the same, but stringFree is not called.
TEST_F(FacadeTest, GuardedTextOutClearsTheParameterAndFreesOnlyWhatCame)
{
    QString parameter = QStringLiteral("before");
    call(handOutText, someContext, GuardedTextOut(parameter));
    EXPECT_EQ(callbackSeen.calls, 1);
    EXPECT_TRUE(parameter.isEmpty());
    EXPECT_TRUE(callbackSeen.freedTexts.empty());

    char *handed = nextText = handOutBytes("after");
    call(handOutText, someContext, GuardedTextOut(parameter));
    EXPECT_EQ(parameter, QStringLiteral("after"));
    EXPECT_EQ(callbackSeen.freedTexts, std::vector<char *>{handed});
}

TEST_F(FacadeTest, CountedTextOutCopiesExactlyTheCountedBytes)
{
    // The length of 15 takes in the zero byte and the tail behind it. With a count of 3 only x,
    // the zero byte and y may come back: stopping at the zero byte would give 1 character,
    // ignoring the count would give 15.
    char *handed = nextText = handOutBytes(QByteArray("x\0y-not-counted", 15));
    nextCount = 3;
    EXPECT_EQ(countedText(handOutCountedText, someContext, result), QStringLiteral("x") + QChar(0) + QStringLiteral("y"));
    EXPECT_EQ(callbackSeen.freedTexts, std::vector<char *>{handed});

    callbackSeen = CallbackSeen{};
    handed = nextText = handOutBytes("\x01\x02");
    nextCount = 2;
    // The byte form returns the counted bytes as they are, without decoding them to a QString.
    EXPECT_EQ(countedByteText(handOutCountedText, someContext, result), QByteArray("\x01\x02"));
    EXPECT_EQ(callbackSeen.freedTexts, std::vector<char *>{handed});
}

TEST_F(FacadeTest, InOutTextPassesTheCurrentTextAndTakesTheReplacement)
{
    QString value = QStringLiteral("caf\u00e9");
    char *replacement = nextText = handOutBytes("new");
    call(replaceText, someContext, InOutText(value));
    EXPECT_EQ(callbackSeen.bytes, "caf\xC3\xA9");
    EXPECT_EQ(value, QStringLiteral("new"));
    // Only the replacement goes to stringFree. The text passed in belongs to the caller's side,
    // and freeing it here would show up as a second entry.
    EXPECT_EQ(callbackSeen.freedTexts, std::vector<char *>{replacement});

    // An empty text goes in as a zero byte; a nil answer gives an empty text.
    callbackSeen = CallbackSeen{};
    // Leaves a null QString, so this also checks that the entry sees a pointer to a zero byte:
    // replaceText would have recorded the mark for nil otherwise.
    value.clear();
    nextText = nullptr;
    call(replaceText, someContext, InOutText(value));
    EXPECT_EQ(callbackSeen.bytes, "");
    EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(callbackSeen.freedTexts, std::vector<char *>{nullptr});
}

// Follows a two-step protocol: with a nil buffer it only tells the length, with a buffer it also
// fills it. The 4 bytes are written without a terminator, so the caller has to go by the returned
// length.
std::int64_t fillSized(void *context, std::int32_t column, char *buffer)
{
    ++callbackSeen.calls;
    static const char cell[] = "caf\xE9";
    if (buffer)
        std::memcpy(buffer, cell, 4);
    return 4;
}

TEST_F(FacadeTest, SizedTextAsksForTheLengthThenFillsAndDecodesWithTheCodePage)
{
    // The byte E9 alone is not valid UTF-8, but in code page 1252 it is the accented e. The
    // expected text therefore comes out only if the code page argument is used for decoding.
    EXPECT_EQ(sizedText(1252, fillSized, someContext, std::int32_t(2), result), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(callbackSeen.calls, 2);
    // The buffer is supplied by the calling side and not by the library, so nothing may go to
    // stringFree.
    EXPECT_TRUE(callbackSeen.freedTexts.empty());
}

// ---- List filling -----------------------------------------------------------

ZBool fillList(void *context, void *list, StringListAddCallback add)
{
    ++callbackSeen.calls;
    // The list arrives as a bare void pointer, so it is first cast to StringListTarget and only
    // then tested for the derived type. For another target, such as RefusingList, the dynamic cast
    // gives nil and the count stays -1.
    if (auto *target = dynamic_cast<StringObjectList *>(static_cast<StringListTarget *>(list)))
        callbackSeen.listCountAtCall = target->Count();
    // The objects 7 and 8 are plain numbers in pointer form. They are compared afterwards and not
    // dereferenced.
    add(list, "first", reinterpret_cast<void *>(std::intptr_t(7)));
    add(list, nullptr, reinterpret_cast<void *>(std::intptr_t(8)));
    add(list, "caf\xC3\xA9", nullptr);
    callbackSeen.entryReturned = true;
    return 1;
}

TEST_F(FacadeTest, ListFillingWithNilListDoesNotReachTheCoreLibrary)
{
    // Without a list there is nothing to fill, so the call answers false by itself, although
    // fillList would have returned 1.
    EXPECT_FALSE(callBool(fillList, someContext, ListFill(nullptr)));
    EXPECT_EQ(callbackSeen.calls, 0);
}

TEST_F(FacadeTest, ListFillingClearsTheListThenAddsItemsInOrder)
{
    StringObjectList list;
    list.AddObject(QStringLiteral("old"), nullptr);
    list.AddObject(QStringLiteral("older"), nullptr);

    EXPECT_TRUE(callBool(fillList, someContext, ListFill(&list)));
    // Zero at the moment of entry shows that the two old items were removed before the library
    // ran, and not after it or on the first add.
    EXPECT_EQ(callbackSeen.listCountAtCall, 0);
    ASSERT_EQ(list.Count(), 3);
    const QString texts[] = {QStringLiteral("first"), QString(), QStringLiteral("caf\u00e9")};
    const std::intptr_t objects[] = {7, 8, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.Strings(i), texts[i]);
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(list.Objects(i)), objects[i]);
    }
}

// Calls the callback directly and needs no libkor, hence no fixture. The count of 1 at the end
// shows that the call with a nil list did nothing.
TEST(CCStringListAddCallback, NilTextAddsAnEmptyItemWithItsObjectAndNilListNothing)
{
    StringObjectList list;
    int object = 0;
    CCStringListAddCallback(&list, nullptr, &object);
    CCStringListAddCallback(nullptr, "ignored", &object);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.Strings(0).isEmpty());
    EXPECT_EQ(list.Objects(0), &object);
}

// A caller's list that refuses its second item.
class RefusingList : public StringListTarget {
public:
    void Clear() override { texts.clear(); }
    void AddObject(const QString &text, void *) override
    {
        // The first item is kept and the size then stays at 1, so every further add is refused too
        // until Clear is called.
        if (texts.size() == 1)
            throw std::runtime_error("refused");
        texts << text;
    }
    QStringList texts;
};

ZBool readAndFill(void *context, void *parameters, void *list, StringListAddCallback add)
{
    callbackSeen.texts = stringItems(parameters);
    return fillList(context, list, add);
}

// The callback is called from inside the library's entry, which a C++ exception must not cross. It
// is therefore held back while fillList runs to its end and raised again from call, after which
// the parameter vector must have been freed as usual.
TEST_F(FacadeTest, AnExceptionOfTheListReachesTheCallerAfterTheEntryReturned)
{
    RefusingList list;
    const QStringList parameters{QStringLiteral("p")};
    EXPECT_THROW(call(readAndFill, someContext, StringVectorIn(parameters), ListFill(&list)), std::runtime_error);
    // The exception did not unwind through the entry, the items after it
    // were not added, and the vector went back.
    EXPECT_TRUE(callbackSeen.entryReturned);
    EXPECT_EQ(list.texts, QStringList{QStringLiteral("first")});
    EXPECT_EQ(callbackSeen.vectorsCreated, 1);
    EXPECT_EQ(callbackSeen.vectorsFreed, 1);
}

// ---- Option sets and handle pairs -------------------------------------------

void handOutOptions(void *context, void *formService, char **text)
{
    ++callbackSeen.calls;
    *text = nextText;
}

// In the first case 3 and 5 are kept, 300 and -1 lie outside the range and leave no member, and
// the 0 comes from an item that holds no number. The third case shows quotes, blanks and tabs
// handled around the numbers, with 255 kept and 256 dropped.
TEST_F(FacadeTest, OptionSetKeepsOrdinalsFrom0To255)
{
    const struct {
        const char *text;
        std::vector<int> members;
    } cases[] = {
        {"3, 5,300,x,,-1", {0, 3, 5}},
        {"", {}},
        {"\"7\" 255\t256 , 1", {1, 7, 255}},
        {"  12  ,", {12}},
    };
    for (const auto &c : cases) {
        callbackSeen = CallbackSeen{};
        char *handed = nextText = handOutBytes(c.text);
        const OptionSet set = optionSet(handOutOptions, someContext, nullptr, result);
        std::vector<int> members;
        // Walks through all 256 positions, so a member that should not be there fails the test
        // just like one that is absent.
        for (int i = 0; i < 256; ++i)
            if (set.test(std::size_t(i)))
                members.push_back(i);
        EXPECT_EQ(members, c.members) << c.text;
        EXPECT_EQ(callbackSeen.freedTexts, std::vector<char *>{handed}) << c.text;
    }

    callbackSeen = CallbackSeen{};
    nextText = nullptr;
    EXPECT_TRUE(optionSet(handOutOptions, someContext, nullptr, result).none());
    EXPECT_EQ(callbackSeen.freedTexts, std::vector<char *>{nullptr});
}

// A blank separates items only where no comma does: "a b" gives two items, while the blank in "3,
// 5" adds none. Inside quotes both are ordinary characters and a doubled quote stands for one.
// Commas at either end give empty items, but a text of blanks alone gives no item.
TEST(CommaText, SplitsAtCommasAndBlanksAndGroupsQuotes)
{
    const struct {
        QString text;
        QStringList items;
    } cases[] = {
        {QStringLiteral("3, 5,300,x,,-1"),
         {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("300"), QStringLiteral("x"), QString(),
          QStringLiteral("-1")}},
        {QStringLiteral("\"a, b\",c"), {QStringLiteral("a, b"), QStringLiteral("c")}},
        {QStringLiteral("\"say \"\"hi\"\"\""), {QStringLiteral("say \"hi\"")}},
        {QStringLiteral("a b"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral(",a,"), {QString(), QStringLiteral("a"), QString()}},
        {QStringLiteral("   "), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitCommaText(c.text), c.items) << c.text.toStdString();
}

void handOutPair(void *context, void *node, std::int32_t index, char **text)
{
    ++callbackSeen.calls;
    *text = nextText;
}

TEST_F(FacadeTest, HandlePairWritesBothHandlesInOrder)
{
    const struct {
        const char *text;
        std::intptr_t first, second;
    } cases[] = {
        {"12,34", 12, 34},
        {"12,x", 12, 0},
        {" 40 , 41 ", 40, 41},
        {"", 0, 0},
    };
    for (const auto &c : cases) {
        callbackSeen = CallbackSeen{};
        char *handed = nextText = handOutBytes(c.text);
        // Both start with a value other than nil, so a handle that was not written is noticed. For
        // the empty text and for "12,x" this proves that 0 is really stored.
        void *first = someContext;
        void *second = someContext;
        call(handOutPair, someContext, nullptr, std::int32_t(0), HandlePairOut(first, second));
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(first), c.first) << c.text;
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(second), c.second) << c.text;
        EXPECT_EQ(callbackSeen.freedTexts, std::vector<char *>{handed});
    }
}

// ---- Vectors ----------------------------------------------------------------

ZBool readHandles(void *context, void *handles)
{
    ++callbackSeen.calls;
    // The items have to be copied during the call, since the vector is freed as soon as it is
    // over.
    callbackSeen.handles = handleItems(handles);
    return 1;
}

// A nil list and an empty one look the same to the entry: a vector with no items, not a nil
// vector. The nil item between two real ones must keep its place, because nothing is skipped on
// the way in.
TEST_F(FacadeTest, HandleVectorInPassesAnEmptyVectorForAnEmptyOrNilList)
{
    const QList<void *> *nilList = nullptr;
    const QList<void *> empty;
    int a = 0, b = 0;
    const QList<void *> items{&a, nullptr, &b};

    EXPECT_TRUE(callBool(readHandles, someContext, HandleVectorIn(nilList)));
    EXPECT_TRUE(callbackSeen.handles.empty());
    EXPECT_TRUE(callBool(readHandles, someContext, HandleVectorIn(&empty)));
    EXPECT_TRUE(callbackSeen.handles.empty());
    EXPECT_TRUE(callBool(readHandles, someContext, HandleVectorIn(items)));
    EXPECT_EQ(callbackSeen.handles, (std::vector<void *>{&a, nullptr, &b}));
    EXPECT_EQ(callbackSeen.calls, 3);
    EXPECT_EQ(callbackSeen.vectorsCreated, 3);
    EXPECT_EQ(callbackSeen.vectorsFreed, 3);
}

ZBool failingCall(void *context, void *texts, void *handles, void *integers)
{
    ++callbackSeen.calls;
    throw std::runtime_error("out of memory");
}

// One call builds three vectors, one of each kind, and then fails after all of them exist. Equal
// counts show that each is released while the exception passes through.
TEST_F(FacadeTest, VectorsAreFreedWhenTheCallRaises)
{
    const QStringList texts{QStringLiteral("a"), QStringLiteral("b")};
    const QList<void *> handles{someContext};
    const QList<libkorInterface::TCCConnType> types{libkorInterface::ccSQLITE};
    EXPECT_THROW(call(failingCall, someContext, StringVectorIn(texts), HandleVectorIn(handles), IntegerVectorIn(types)),
                 std::runtime_error);
    EXPECT_EQ(callbackSeen.calls, 1);
    EXPECT_EQ(callbackSeen.vectorsCreated, 3);
    EXPECT_EQ(callbackSeen.vectorsFreed, 3);
}

// Gives a fresh vector through an out parameter, or none.
bool giveVector = true;
void giveHandles(void *context, void **vector)
{
    if (!giveVector)
        return;
    *vector = kor::handleVectorCreate();
    // The 0 in the middle becomes a nil handle, which the skipNilItems option is expected to leave
    // out.
    for (std::intptr_t h : {5, 0, 6})
        kor::handleVectorAdd(*vector, reinterpret_cast<void *>(h));
}
void giveIntegers(void *context, void **vector)
{
    if (!giveVector)
        return;
    *vector = kor::integerVectorCreate();
    for (std::int32_t v : {4, 1})
        kor::integerVectorAdd(*vector, v);
}
// Fills a vector it is given, unlike giveHandles and giveIntegers, which create one and pass it
// back. For this entry the vector has to be made on the facade's side before the call.
void fillStrings(void *context, void *vector)
{
    kor::stringVectorAdd(vector, "one");
    kor::stringVectorAdd(vector, "caf\xC3\xA9");
}

TEST_F(FacadeTest, VectorsOutGoToTheCallersListAndBackToTheCoreLibrary)
{
    // SetUp does not reset this flag and the end of this test leaves it false, so it has to be set
    // here for a repeated run.
    giveVector = true;
    QList<void *> handles{someContext};
    // clearTarget removes the someContext already in the list and skipNilItems drops the 0, so 5,
    // 0, 6 arrives as 5, 6.
    call(giveHandles, someContext, HandleVectorOutParam(handles, {.clearTarget = true, .skipNilItems = true}));
    EXPECT_EQ(handles, (QList<void *>{reinterpret_cast<void *>(5), reinterpret_cast<void *>(6)}));

    StringObjectList strings;
    call(fillStrings, someContext, StringVectorOut(strings));
    ASSERT_EQ(strings.Count(), 2);
    EXPECT_EQ(strings.Strings(1), QStringLiteral("caf\u00e9"));

    const auto types = listFromVector<IntegerVectorKind, QList<libkorInterface::TCCConnType>>(giveIntegers, someContext, result);
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(*types, (QList<libkorInterface::TCCConnType>{libkorInterface::ccSQLITE, libkorInterface::ccMYSQL}));
    EXPECT_EQ(callbackSeen.vectorsCreated, 3);
    EXPECT_EQ(callbackSeen.vectorsFreed, 3);

    // No vector: a facade-made list is nil, a caller's list is left alone.
    giveVector = false;
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma between the template parameters.
    EXPECT_EQ((listFromVector<IntegerVectorKind, QList<std::int32_t>>(giveIntegers, someContext, result)), nullptr);
    call(giveHandles, someContext, HandleVectorOutParam(handles));
    EXPECT_EQ(handles.size(), 2);
    // Still 3 from the first half: when no vector came back, the free entry is not called with nil
    // either.
    EXPECT_EQ(callbackSeen.vectorsFreed, 3);
}

// ---- Reference parameters, records and shared handles -----------------------

struct WireRecord {
    // Borrowed: the pointer is valid only as long as the converted text behind it, which has to
    // live until the entry returns.
    const char *name;
    std::int32_t size;
};

void readRecord(void *context, const WireRecord *record, ZBool *flag)
{
    callbackSeen.textAddress = record->name;
    callbackSeen.bytes = record->name ? record->name : "(nil)";
    callbackSeen.count = record->size;
    callbackSeen.flags = {*flag};
    *flag = 2;
}

TEST_F(FacadeTest, RecordInLivesForTheCallAndBooleanReferencesReadAnyNonzeroByte)
{
    const QString name;
    bool flag = false;
    // The record is filled by a function that gets a helper for its texts. The bytes made by
    // in.text must outlast that function and stay alive for the whole call, as readRecord reads
    // them only then.
    call(readRecord, someContext,
         RecordIn<WireRecord>([&](WireRecord &wire, auto &in) {
             wire.name = in.text(name);
             wire.size = 9;
         }),
         BoolRef(flag));
    ASSERT_NE(callbackSeen.textAddress, nullptr);
    EXPECT_EQ(callbackSeen.bytes, "");
    EXPECT_EQ(callbackSeen.count, 9);
    EXPECT_EQ(callbackSeen.flags, std::vector<ZBool>{0});
    // readRecord wrote 2 through the reference. It has to be converted by comparing with zero;
    // copied straight into a bool it would not be a valid value.
    EXPECT_TRUE(flag);
}

// Passing the same handle again must give back the existing holder. A second holder for it would
// run the deleter twice on one handle.
TEST(SharedHandle, KeepsTheCallersHolderForTheSameHandleAndDeletesOnce)
{
    std::vector<void *> deleted;
    auto deleter = [&](void *handle) { deleted.push_back(handle); };
    void *const first = reinterpret_cast<void *>(std::intptr_t(1));
    void *const second = reinterpret_cast<void *>(std::intptr_t(2));
    {
        SharedHandle previous = sharedResult(SharedHandle(), first, deleter);
        SharedHandle same = sharedResult(previous, first, deleter);
        EXPECT_TRUE(same.sameHolder(previous));
        SharedHandle next = sharedResult(previous, second, deleter);
        EXPECT_FALSE(next.sameHolder(previous));
        EXPECT_EQ(next.rawWithCaution(), second);
        // The first handle has two owners by now, previous and same. Dropping one must not delete
        // it; dropping the other two lines below does.
        previous = SharedHandle();
        EXPECT_TRUE(deleted.empty());
        same = SharedHandle();
        EXPECT_EQ(deleted, std::vector<void *>{first});
    }
    // The second handle is deleted when next goes out of scope at the closing brace, so it comes
    // after the first.
    EXPECT_EQ(deleted, (std::vector<void *>{first, second}));

    deleted.clear();
    // The returned holder is a temporary and goes away at the end of this statement. The deleter
    // runs for a nil handle too, so it has to cope with one.
    SharedHandle::make(nullptr, deleter);
    EXPECT_EQ(deleted, std::vector<void *>{nullptr});
}

} // namespace
