// The peripheral members whose values cross as option sets, handle pairs,
// vectors and several texts, checked against stand-in entries: which items
// arrive and in what order, which lists are emptied first, which nil items
// are kept, which vectors the facade frees and which it leaves, and which
// calls a nil list skips.
#include "LibkorTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace libkorInterface;

namespace {

struct ListsSeen {
    std::vector<std::string> calls;
    const char *handOut = nullptr; // what an out text entry gives
    int handleVectorsFreed = 0;
    int stringVectorsFreed = 0;
    int integerVectorsFreed = 0;
};
ListsSeen listsSeen;

kor::handleVectorFree_t realHandleVectorFree = nullptr;
kor::stringVectorFree_t realStringVectorFree = nullptr;
kor::integerVectorFree_t realIntegerVectorFree = nullptr;
kor::stringVectorItem_t realStringVectorItem = nullptr;

// libkor keeps no nil items in a string vector: the stand-ins store this
// text in their place, and the item stand-in below answers nil for it.
constexpr const char *NilItem = "\x01nil";

// "nil", or the vector's items as numbers joined by "|" in brackets.
template <class Count, class Item> std::string numbersText(void *vector, Count count, Item item)
{
    if (!vector)
        return "nil";
    std::string joined = "[";
    for (std::int32_t i = 0; i < count(vector); ++i)
        joined += (i ? "|" : "") + std::to_string(std::intptr_t(item(vector, i)));
    return joined + "]";
}

std::string handlesText(void *vector)
{
    return numbersText(vector, kor::handleVectorCount,
                       [](void *v, std::int32_t i) { return reinterpret_cast<std::intptr_t>(kor::handleVectorItem(v, i)); });
}

std::string integersText(void *vector) { return numbersText(vector, kor::integerVectorCount, kor::integerVectorItem); }

// A new handle vector of the given numbers (0 for nil).
void *handlesOf(std::initializer_list<std::intptr_t> items)
{
    void *vector = kor::handleVectorCreate();
    for (std::intptr_t item : items)
        kor::handleVectorAdd(vector, reinterpret_cast<void *>(item));
    return vector;
}

// A new string vector of the given texts (nil kept).
void *stringsOf(std::initializer_list<const char *> items)
{
    void *vector = kor::stringVectorCreate();
    for (const char *item : items)
        kor::stringVectorAdd(vector, item ? item : NilItem);
    return vector;
}

void *handle(std::intptr_t value) { return reinterpret_cast<void *>(value); }

class PeripheralListsTest : public RecordingFacadeTest<ListsSeen, listsSeen> {
protected:
    // The real free entries, taken before the counting stand-ins below
    // replace them.
    bool realFreesTaken = (realHandleVectorFree = kor::handleVectorFree, realStringVectorFree = kor::stringVectorFree,
                           realIntegerVectorFree = kor::integerVectorFree,
                           realStringVectorItem = kor::stringVectorItem, true);
    EntrySwap<kor::stringVectorItem_t> itemSwap{kor::stringVectorItem, [](void *vector, std::int32_t index) {
                                                    const char *item = realStringVectorItem(vector, index);
                                                    return item && std::strcmp(item, NilItem) == 0 ? nullptr : item;
                                                }};
    EntrySwap<kor::stringFree_t> freeSwap{kor::stringFree, &freeCopiedText};
    EntrySwap<kor::handleVectorFree_t> handleFreeSwap{kor::handleVectorFree, [](void *vector) {
                                                          ++listsSeen.handleVectorsFreed;
                                                          realHandleVectorFree(vector);
                                                      }};
    EntrySwap<kor::stringVectorFree_t> stringFreeSwap{kor::stringVectorFree, [](void *vector) {
                                                          ++listsSeen.stringVectorsFreed;
                                                          realStringVectorFree(vector);
                                                      }};
    EntrySwap<kor::integerVectorFree_t> integerFreeSwap{kor::integerVectorFree, [](void *vector) {
                                                            ++listsSeen.integerVectorsFreed;
                                                            realIntegerVectorFree(vector);
                                                        }};
};

} // namespace

TEST_F(PeripheralListsTest, HandlePairsAreWrittenInOrderAndANumberlessItemGivesNil)
{
    struct Case {
        const char *text;
        std::intptr_t first, second;
    };
    const Case cases[] = {
        {"40,41", 40, 41},
        {" 12 , x", 12, 0},
        {"7", 7, 0},
        {nullptr, 0, 0},
    };
    EntrySwap<kor::dataMaskingFormPreparePreviewForStageAtIndex_t> prepare(
        kor::dataMaskingFormPreparePreviewForStageAtIndex, [](void *, void *, std::int32_t row, char **pair) {
            listsSeen.calls.push_back("prepare " + std::to_string(row));
            *pair = copiedText(listsSeen.handOut);
        });
    EntrySwap<kor::dataMaskingFormObtainPreviewForStageAtIndex_t> obtain(
        kor::dataMaskingFormObtainPreviewForStageAtIndex, [](void *, void *, std::int32_t row, char **pair) {
            listsSeen.calls.push_back("obtain " + std::to_string(row));
            *pair = copiedText(listsSeen.handOut);
        });
    EntrySwap<kor::dataSyncCompareResultObtainChildNodeFromDatasetNodes_t> child(
        kor::dataSyncCompareResultObtainChildNodeFromDatasetNodes,
        [](void *, void *, void *source, void *target, std::int32_t index, char **pair) {
            listsSeen.calls.push_back("child " + std::to_string(reinterpret_cast<std::intptr_t>(source)) + " " +
                                 std::to_string(reinterpret_cast<std::intptr_t>(target)) + " " +
                                 std::to_string(index));
            *pair = copiedText(listsSeen.handOut);
        });
    for (const Case &c : cases) {
        listsSeen.handOut = c.text;
        void *sample = handle(99), *output = handle(99);
        facade.dataMaskingFormPreparePreviewForStageAtIndex(&a, 3, sample, output);
        EXPECT_EQ(sample, handle(c.first)) << (c.text ? c.text : "nil");
        EXPECT_EQ(output, handle(c.second)) << (c.text ? c.text : "nil");
        sample = output = handle(99);
        facade.dataMaskingFormObtainPreviewForStageAtIndex(&a, 4, sample, output);
        EXPECT_EQ(std::pair(sample, output), std::pair(handle(c.first), handle(c.second)));
        void *sourceChild = nullptr, *targetChild = nullptr;
        facade.dataSyncCompareResultObtainChildNodeFromDatasetNodes(&a, handle(5), handle(6), 2, sourceChild,
                                                                    targetChild);
        EXPECT_EQ(std::pair(sourceChild, targetChild), std::pair(handle(c.first), handle(c.second)));
    }
    EXPECT_EQ(listsSeen.calls[0], "prepare 3");
    EXPECT_EQ(listsSeen.calls[1], "obtain 4");
    EXPECT_EQ(listsSeen.calls[2], "child 5 6 2");
}

TEST_F(PeripheralListsTest, OptionSetsKeepOrdinalsUpTo255AndCountALetterAsZero)
{
    EntrySwap<kor::dataTransferFormObtainSupportTableModeOptions_t> tableModes(
        kor::dataTransferFormObtainSupportTableModeOptions, [](void *, void *, void *table, char **options) {
            listsSeen.calls.push_back("table " + std::to_string(reinterpret_cast<std::intptr_t>(table)));
            *options = copiedText(listsSeen.handOut);
        });
    // The out text comes between the two values here.
    EntrySwap<kor::mapReduceFormObtainSupportOptions_t> mapReduce(
        kor::mapReduceFormObtainSupportOptions, [](void *, void *first, char **options, void *second) {
            listsSeen.calls.push_back("map " + std::to_string(reinterpret_cast<std::intptr_t>(first)) + " " +
                                 std::to_string(reinterpret_cast<std::intptr_t>(second)));
            *options = copiedText(listsSeen.handOut);
        });
    listsSeen.handOut = "3, 5 300,x,,-1";
    const auto table = facade.dataTransferFormObtainSupportTableModeOptions(&a, handle(8));
    listsSeen.handOut = "3,7,x,300";
    const auto map = facade.mapReduceFormObtainSupportOptions(handle(1), handle(2));
    listsSeen.handOut = nullptr;
    const auto none = facade.dataTransferFormObtainSupportTableModeOptions(&a, handle(8));

    TCCZelmoraPeripheralLists::TOptionSet expected;
    expected.set(0).set(3).set(5);
    EXPECT_EQ(table, expected);
    expected.reset(5).set(7);
    EXPECT_EQ(map, expected);
    EXPECT_TRUE(none.none());
    EXPECT_EQ(listsSeen.calls, (std::vector<std::string>{"table 8", "map 1 2", "table 8"}));
}

TEST_F(PeripheralListsTest, ADictionaryPartLeftNilEmptiesThePathThatWasThere)
{
    EntrySwap<kor::dataDictionaryFormGenerateCoverPdfFile_t> cover(
        kor::dataDictionaryFormGenerateCoverPdfFile, [](void *, void *, char **path) -> ZBool {
            *path = copiedText(listsSeen.handOut);
            return listsSeen.handOut ? 1 : 0;
        });
    QString path = QStringLiteral("/old/cover.pdf");
    EXPECT_FALSE(facade.dataDictionaryFormGenerateCoverPdfFile(&a, path));
    EXPECT_TRUE(path.isEmpty());
    listsSeen.handOut = "/tmp/c\xC3\xB6ver.pdf";
    EXPECT_TRUE(facade.dataDictionaryFormGenerateCoverPdfFile(&a, path));
    EXPECT_EQ(path, QStringLiteral("/tmp/c\u00F6ver.pdf"));
}

TEST_F(PeripheralListsTest, HandleListsOutAreEmptiedOrAppendedKeepOrDropNilAndAreFreedOrLeftAsTheMemberSays)
{
    EntrySwap<kor::dataDictionaryFormObtainSelectedAndOrderedDDServers_t> servers(
        kor::dataDictionaryFormObtainSelectedAndOrderedDDServers,
        [](void *, void *, void **vector) { *vector = handlesOf({4, 0, 5}); });
    EntrySwap<kor::redisPubSubAddNewChannels_t> channels(
        kor::redisPubSubAddNewChannels,
        [](void *, void *, ZBool batch, const char *names, std::uint32_t type, void **vector) {
            listsSeen.calls.push_back(std::to_string(int(batch)) + " " + names + " " + std::to_string(type));
            *vector = handlesOf({0, 6});
        });
    EntrySwap<kor::modelWorkspaceFormObtainUnknownChildObjects_t> unknown(
        kor::modelWorkspaceFormObtainUnknownChildObjects,
        [](void *, void *, void *, void **vector) { *vector = handlesOf({0, 7, 0}); });
    EntrySwap<kor::modelWorkspaceFormLoadOpenedTabs_t> tabs(
        kor::modelWorkspaceFormLoadOpenedTabs, [](void *, void *, void **vector) -> std::int32_t {
            *vector = handlesOf({8, 0});
            return 1;
        });
    EntrySwap<kor::automationFormObtainAvailableJobTypes_t> jobTypes(
        kor::automationFormObtainAvailableJobTypes, [](void *, void *, void **vector) { *vector = handlesOf({0, 3}); });
    EntrySwap<kor::automationFormPrepareBatchJobBeforeStart_t> subjects(
        kor::automationFormPrepareBatchJobBeforeStart, [](void *, void *, void **vector) -> ZBool {
            *vector = handlesOf({0, 9});
            return 1;
        });

    struct Case {
        const char *member;
        std::function<QList<void *>(QList<void *>)> run; // from a list that held one item, 1
        QList<void *> expected;
        int freed; // vectors freed by the facade
    };
    const Case cases[] = {
        {"DD servers: emptied, nil kept, vector left",
         [&](QList<void *> list) {
             facade.dataDictionaryFormObtainSelectedAndOrderedDDServers(&a, list);
             return list;
         },
         {handle(4), nullptr, handle(5)}, 0},
        {"pub-sub channels: emptied, nil kept",
         [&](QList<void *> list) {
             facade.redisPubSubAddNewChannels(&a, true, QStringLiteral("news,ch\u00E9"), RedisPubSubChannelTypeChannel,
                                              list);
             return list;
         },
         {nullptr, handle(6)}, 1},
        {"unknown children: appended, nil left out",
         [&](QList<void *> list) {
             facade.modelWorkspaceFormObtainUnknownChildObjects(&a, &b, list);
             return list;
         },
         {handle(1), handle(7)}, 1},
        {"opened tabs: appended, nil kept",
         [&](QList<void *> list) {
             qint32 active = -1;
             facade.modelWorkspaceFormLoadOpenedTabs(&a, list, active);
             EXPECT_EQ(active, 1);
             return list;
         },
         {handle(1), handle(8), nullptr}, 1},
        {"batch-job subjects: appended, nil left out",
         [&](QList<void *> list) {
             EXPECT_TRUE(facade.automationFormPrepareBatchJobBeforeStart(&a, list));
             return list;
         },
         {handle(1), handle(9)}, 1},
    };
    for (const Case &c : cases) {
        listsSeen.handleVectorsFreed = 0;
        EXPECT_EQ(c.run({handle(1)}), c.expected) << c.member;
        EXPECT_EQ(listsSeen.handleVectorsFreed, c.freed) << c.member;
    }
    QList<qint32> types{42};
    facade.automationFormObtainAvailableJobTypes(&a, types);
    EXPECT_EQ(types, (QList<qint32>{42, 0, 3})); // zero is a job type too
    EXPECT_EQ(listsSeen.calls, std::vector<std::string>{"1 news,ch\xC3\xA9 1"});
}

TEST_F(PeripheralListsTest, StringListsOutLeaveNilItemsOutAndEmptyTheirTarget)
{
    EntrySwap<kor::serverFileBrowserFormObtainFileDriveStrings_t> drives(
        kor::serverFileBrowserFormObtainFileDriveStrings,
        [](void *, void *, void *, void **vector) { *vector = stringsOf({"C:", nullptr, "D:"}); });
    // The out vector comes before the path.
    EntrySwap<kor::serverFileBrowserFormObtainSplitedPathFromPath_t> split(
        kor::serverFileBrowserFormObtainSplitedPathFromPath, [](void *, void *, void **vector, const char *path) {
            listsSeen.calls.push_back(std::string("split ") + path);
            *vector = stringsOf({"C:", "d\xC3\xA4ta"});
        });
    EntrySwap<kor::redisPubSubChannels_t> channels(
        kor::redisPubSubChannels, [](void *, void *, std::uint32_t, void **vector) {
            *vector = stringsOf({nullptr, "news"});
        });
    EntrySwap<kor::automationFormGetJobExtraParamsKeys_t> keys(
        kor::automationFormGetJobExtraParamsKeys, [](void *, void *, void *, void **vector) { *vector = nullptr; });

    EXPECT_EQ(*facade.serverFileBrowserFormObtainFileDriveStrings(&a, &b), (QStringList{"C:", "D:"}));
    EXPECT_EQ(*facade.serverFileBrowserFormObtainSplitedPathFromPath(&a, QStringLiteral("C:\\d\u00E4ta")),
              (QStringList{"C:", QStringLiteral("d\u00E4ta")}));
    QStringList names{QStringLiteral("stale")};
    facade.redisPubSubChannels(&a, RedisPubSubChannelTypeChannelPattern, names);
    EXPECT_EQ(names, QStringList{"news"});
    QStringList paramKeys{QStringLiteral("stale")};
    facade.automationFormGetJobExtraParamsKeys(&a, &b, paramKeys);
    EXPECT_TRUE(paramKeys.isEmpty());
    EXPECT_EQ(listsSeen.stringVectorsFreed, 3);
    EXPECT_EQ(listsSeen.calls, std::vector<std::string>{"split C:\\d\xC3\xA4ta"});
}

TEST_F(PeripheralListsTest, ListsInPassAVectorAnEmptyOneOrNilOrSkipTheCallAsTheMemberSays)
{
    EntrySwap<kor::exportConnectionsToFile_t> exportTo(
        kor::exportConnectionsToFile, [](void *, void *vector, const char *path, ZBool password) -> ZBool {
            listsSeen.calls.push_back("export " + handlesText(vector) + " " + path + " " + std::to_string(int(password)));
            return 1;
        });
    EntrySwap<kor::saveServersToLocal_t> save(kor::saveServersToLocal, [](void *, void *vector) {
        listsSeen.calls.push_back("save " + handlesText(vector));
    });
    EntrySwap<kor::modelWorkspaceFormSaveOpenedTabs_t> saveTabs(
        kor::modelWorkspaceFormSaveOpenedTabs, [](void *, void *, void *vector, std::int32_t active) {
            listsSeen.calls.push_back("tabs " + handlesText(vector) + " " + std::to_string(active));
        });
    EntrySwap<kor::modelWorkspaceFormObtainDesignTabHistory_t> history(
        kor::modelWorkspaceFormObtainDesignTabHistory, [](void *, void *, void **) { listsSeen.calls.push_back("history"); });
    EntrySwap<kor::modelWorkspaceFormReverseFromSchema_t> reverse(
        kor::modelWorkspaceFormReverseFromSchema, [](void *, void *, void *, void *vector) -> ZBool {
            listsSeen.calls.push_back("reverse " + handlesText(vector));
            return 1;
        });
    EntrySwap<kor::modelWorkspaceFormChangeModelObjectsSchema_t> change(
        kor::modelWorkspaceFormChangeModelObjectsSchema,
        [](void *, void *, void *, void *vector, void *, const char *schema) -> ZBool {
            listsSeen.calls.push_back("schema " + handlesText(vector) + " " + schema);
            return 1;
        });
    EntrySwap<kor::dataMaskingFormMoveMaskingStages_t> move(
        kor::dataMaskingFormMoveMaskingStages, [](void *, void *, void *vector, std::int32_t to) -> ZBool {
            listsSeen.calls.push_back("move " + integersText(vector) + " " + std::to_string(to));
            return 1;
        });
    EntrySwap<kor::serverFileBrowserFormObtainPathFromSplitedPath_t> join(
        kor::serverFileBrowserFormObtainPathFromSplitedPath, [](void *, void *, void *, void *vector, char **path) {
            listsSeen.calls.push_back("join " + stringVectorText(vector));
            *path = nullptr;
        });

    const QList<void *> two{handle(3), handle(4)};
    const QList<qint32> rows{2, 0};
    EXPECT_TRUE(facade.exportConnectionsToFile(nullptr, QStringLiteral("/tmp/c.zcon"), true));
    EXPECT_TRUE(facade.exportConnectionsToFile(&two, QString(), false));
    facade.saveServersToLocal(nullptr);
    facade.modelWorkspaceFormSaveOpenedTabs(&a, nullptr, 1);
    facade.modelWorkspaceFormSaveOpenedTabs(&a, &two, 1);
    facade.modelWorkspaceFormObtainDesignTabHistory(&a, nullptr);
    EXPECT_TRUE(facade.modelWorkspaceFormReverseFromSchema(&a, &b, nullptr));
    EXPECT_TRUE(facade.modelWorkspaceFormReverseFromSchema(&a, &b, &two));
    EXPECT_TRUE(facade.modelWorkspaceFormChangeModelObjectsSchema(&a, &b, nullptr, &c, QStringLiteral("sales")));
    EXPECT_TRUE(facade.dataMaskingFormMoveMaskingStages(&a, &rows, 5));
    EXPECT_TRUE(facade.serverFileBrowserFormObtainPathFromSplitedPath(&a, &b, QStringList()).isEmpty());
    EXPECT_EQ(listsSeen.calls, (std::vector<std::string>{"export [] /tmp/c.zcon 1", "export [3|4]  0", "save []",
                                                    "tabs [3|4] 1", "reverse nil", "reverse [3|4]",
                                                    "schema [] sales", "move [2|0] 5", "join []"}));
}

TEST_F(PeripheralListsTest, CopiedFieldsFreeBothVectorsAndPastedFieldsKeepNil)
{
    EntrySwap<kor::modelWorkspaceFormCopyTableField_t> copy(
        kor::modelWorkspaceFormCopyTableField, [](void *, void *, void *, void *rows, void **serialized) {
            listsSeen.calls.push_back("copy " + integersText(rows));
            *serialized = stringsOf({"{\"name\":\"id\"}", nullptr});
        });
    EntrySwap<kor::modelWorkspaceFormPasteTableField_t> paste(
        kor::modelWorkspaceFormPasteTableField,
        [](void *, void *, void *, void *serialized, std::int32_t row, void **pasted) {
            listsSeen.calls.push_back("paste " + stringVectorText(serialized) + " " + std::to_string(row));
            *pasted = handlesOf({0, 11});
        });
    EXPECT_EQ(facade.modelWorkspaceFormCopyTableField(&a, &b, {1, 3}), QStringList{"{\"name\":\"id\"}"});
    EXPECT_EQ(listsSeen.stringVectorsFreed, 1);
    EXPECT_EQ(listsSeen.integerVectorsFreed, 1);
    const QStringList fields{QStringLiteral("f1")};
    EXPECT_EQ(facade.modelWorkspaceFormPasteTableField(&a, &b, &fields, 2), (QList<void *>{nullptr, handle(11)}));
    EXPECT_EQ(facade.modelWorkspaceFormPasteTableField(&a, &b, nullptr, 0), (QList<void *>{nullptr, handle(11)}));
    EXPECT_EQ(listsSeen.stringVectorsFreed, 3);
    EXPECT_EQ(listsSeen.handleVectorsFreed, 2);
    EXPECT_EQ(listsSeen.calls, (std::vector<std::string>{"copy [1|3]", "paste [f1] 2", "paste [] 0"}));
}

TEST_F(PeripheralListsTest, SeveralTextsOutEachBecomeTheirReferenceAndNilOnesAreEmpty)
{
    EntrySwap<kor::gridfsFormObtainDatasetDisplayString_t> display(
        kor::gridfsFormObtainDatasetDisplayString,
        [](void *, void *, std::int32_t row, char **name, char **id, char **, char **, char **, char **, char **,
           char **, char **metaData) {
            if (row == 0) {
                *name = copiedText("a.png");
                *id = copiedText("64f0");
                *metaData = copiedText("{\"k\":1}");
            }
        });
    EntrySwap<kor::modelWorkspaceFormBulkEditObtainFieldTextFilterPropertiesForDisplay_t> properties(
        kor::modelWorkspaceFormBulkEditObtainFieldTextFilterPropertiesForDisplay,
        [](void *, void *, void *, void *, void *names, void *values) {
            kor::stringVectorAdd(names, "Type");
            kor::stringVectorAdd(values, "varchar");
            kor::stringVectorAdd(names, "Comment");
            kor::stringVectorAdd(values, "");
        });
    QString texts[9];
    for (QString &text : texts)
        text = QStringLiteral("stale");
    auto readRow = [&](qint32 row) {
        facade.gridfsFormObtainDatasetDisplayString(&a, row, texts[0], texts[1], texts[2], texts[3], texts[4],
                                                    texts[5], texts[6], texts[7], texts[8]);
    };
    readRow(0);
    EXPECT_EQ(texts[0], QStringLiteral("a.png"));
    EXPECT_EQ(texts[1], QStringLiteral("64f0"));
    EXPECT_TRUE(texts[4].isEmpty());
    EXPECT_EQ(texts[8], QStringLiteral("{\"k\":1}"));
    readRow(1);
    for (const QString &text : texts)
        EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(facade.modelWorkspaceFormBulkEditObtainFieldTextFilterPropertiesForDisplay(&a, &b, &c),
              (QList<QPair<QString, QString>>{{"Type", "varchar"}, {"Comment", ""}}));
    EXPECT_EQ(listsSeen.stringVectorsFreed, 2);
}
