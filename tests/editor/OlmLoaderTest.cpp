// The editor library's loader and the program's callbacks.
#include "libolm.h"

#include "ApplicationState.h"
#include "EEMemo.h"
#include "EEMemoDragData.h"
#include "MessageDialog.h"
#include "RuntimeLibrary.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>

using namespace zplatform;

namespace {

class OlmLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageDialogHook([this](MessageType type, const QString &text, unsigned) {
            boxes << text;
            errorBoxes += type == MessageType::Error;
            boxOnMainThread = boxOnMainThread && QThread::currentThread() == qApp->thread();
            return 1;
        });
    }
    void TearDown() override
    {
        UnloadLibolm();
        RuntimeLibrary::setSearchFolder({});
        SetMessageDialogHook({});
        SetApplicationTerminated(false);
        EEMemoInsertDroppedSnippet = nullptr;
    }

    QStringList boxes;
    int errorBoxes = 0;
    bool boxOnMainThread = true;
};

struct EntryRow {
    int position;
    int ordinal;
};

const EntryRow entryRows[] = {
#define ZENTRY(position, ordinal, result, name, params) {position, ordinal},
#include "OlmEntries.inc"
#undef ZENTRY
};

TEST_F(OlmLoaderTest, EntryListKeepsPositionOrderAndUniqueOrdinals)
{
    std::set<int> ordinals;
    for (size_t i = 0; i < std::size(entryRows); ++i) {
        EXPECT_EQ(entryRows[i].position, int(i));
        EXPECT_TRUE(ordinals.insert(entryRows[i].ordinal).second) << "ordinal " << entryRows[i].ordinal;
    }
}

TEST_F(OlmLoaderTest, LoadingBindsEveryEntryAndUnloadingClearsThem)
{
    LoadLibolm();
    ASSERT_EQ(LibolmLoadStatus(), LoadStatusLoaded) << boxes.join(QLatin1Char('\n')).toStdString();
    std::vector<void *> bound;
#define ZENTRY(position, ordinal, result, name, params) bound.push_back(reinterpret_cast<void *>(olm::name));
#include "OlmEntries.inc"
#undef ZENTRY
    for (size_t i = 0; i < bound.size(); ++i)
        EXPECT_NE(bound[i], nullptr) << "entry at position " << i;

    UnloadLibolm();
    EXPECT_EQ(LibolmLoadStatus(), LoadStatusNotLoaded);
    EXPECT_EQ(olm::eeCreateEditor, nullptr);
    EXPECT_EQ(olm::eeCopyQuotedString, nullptr);
}

TEST_F(OlmLoaderTest, ErrorTextFromAnotherThreadWaitsForTheBoxOnTheMainThread)
{
    std::atomic<bool> returned{false};
    QThread *worker = QThread::create([&] {
        EECallbackUIPopError("Fehler: \xC3\xBC"); // "Fehler: ü"
        returned = true;
    });
    worker->start();
    // The worker is held until the main thread shows the box.
    for (int i = 0; i < 200 && boxes.isEmpty(); ++i) {
        EXPECT_FALSE(returned.load());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    ASSERT_TRUE(worker->wait(5000));
    delete worker;
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Fehler: \u00FC")});
    EXPECT_EQ(errorBoxes, 1);
    EXPECT_TRUE(boxOnMainThread);
}

TEST_F(OlmLoaderTest, ErrorTextWhileTerminatingShowsNothing)
{
    EECallbackUIPopError("shown");
    SetApplicationTerminated(true);
    EECallbackUIPopError("dropped");
    EXPECT_EQ(boxes, QStringList{QStringLiteral("shown")});
}

TEST_F(OlmLoaderTest, DragFormatIsTheProgramsPrivateFormat)
{
    EXPECT_STREQ(EECallbackGetDragFormat(), "zelmora_ds_custom");
}

QByteArray dragBlock(std::uint32_t tag, std::int32_t count, void *first)
{
    QByteArray block(DragBlockItemsOffset + int(sizeof(void *)), '\0');
    std::memcpy(block.data() + DragBlockTagOffset, &tag, 4);
    std::memcpy(block.data() + DragBlockCountOffset, &count, 4);
    std::memcpy(block.data() + DragBlockItemsOffset, &first, sizeof first);
    return block;
}

TEST_F(OlmLoaderTest, DropBlocksOfOtherProcessesOrWithoutItemsNameNoObject)
{
    int marker = 0;
    EXPECT_EQ(FirstDraggedObject(dragBlock(ZelmoraDragTag(), 1, &marker)), &marker);
    EXPECT_EQ(FirstDraggedObject(dragBlock(ZelmoraDragTag() ^ 1, 1, &marker)), nullptr);
    EXPECT_EQ(FirstDraggedObject(dragBlock(ZelmoraDragTag(), 0, &marker)), nullptr);
    EXPECT_EQ(FirstDraggedObject(dragBlock(ZelmoraDragTag(), 1, &marker).left(DragBlockItemsOffset)), nullptr);
}

TEST_F(OlmLoaderTest, DropOfAnObjectThatIsNoLiveSnippetAddsNothing)
{
    LoadLibolm();
    RegisterLibolmCallbacks();
    TEEMemo memo;
    memo.HandleNeeded();
    int calls = 0;
    EEMemoInsertDroppedSnippet = [&](TEEMemo *, void *, std::int64_t) { ++calls; };

    // Neither a made-up address nor an unknown window reaches the snippet
    // step; the core library is not even asked without a live object.
    int notAnObject = 0;
    const QByteArray block = dragBlock(ZelmoraDragTag(), 1, &notAnObject);
    EECallbackInsertSnippet(memo.ScintillaHandle(), block.constData(), block.size(), 0);
    EECallbackInsertSnippet(&notAnObject, block.constData(), block.size(), 0);
    EECallbackInsertSnippet(memo.ScintillaHandle(), nullptr, 0, 0);
    EXPECT_EQ(calls, 0);
}

TEST_F(OlmLoaderTest, EditorEventsReachOnlyLiveEditors)
{
    LoadLibolm();
    auto *memo = new TEEMemo;
    qint64 position = -1;
    memo->OnTextModified = [&](qint64 p, qint64) { position = p; };
    OlmRangeEventData data{7, 2};
    EECallbackEditorEvent(memo, OlmEventTextModified, &data);
    EXPECT_EQ(position, 7);
    EXPECT_TRUE(memo->Modified());

    void *gone = memo;
    delete memo;
    EECallbackEditorEvent(gone, OlmEventTextModified, &data); // must not touch freed memory
    int other = 0;
    EECallbackEditorEvent(&other, OlmEventTextModified, &data);
}

} // namespace
