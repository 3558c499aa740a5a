// The SQL-run, database-file, GridFS and tool-form members as they cross into
// libkor, checked against stand-in entries: initial commands as a vector or
// nil, errMsg emptied by a success, the misc list's items and numbers, lists
// that skip the call only when nil, and empty texts as one zero byte.
#include "LibkorTestSupport.h"

#include "StringListTarget.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct PeripheralSeen {
    std::vector<std::string> calls;
    const char *handOut = nullptr; // what an out text entry gives
};
PeripheralSeen peripheralSeen;

using PeripheralMarshallingTest = RecordingFacadeTest<PeripheralSeen, peripheralSeen>;

} // namespace

TEST_F(PeripheralMarshallingTest, InitialCommandsPassAsAVectorOrNilAndASuccessEmptiesErrMsg)
{
    EntrySwap<kor::stringFree_t> freeSwap(kor::stringFree, &freeCopiedText);
    EntrySwap<kor::runSQL_t> run(kor::runSQL, [](void *, void *, const char *sql, void *commands, ZBool logging,
                                                 ZBool popError, char **error) -> ZBool {
        peripheralSeen.calls.push_back(std::string(sql) + " " + stringVectorText(commands) + " " + std::to_string(int(logging)) +
                             std::to_string(int(popError)));
        *error = copiedText(peripheralSeen.handOut);
        return peripheralSeen.handOut ? 0 : 1;
    });
    const QStringList none;
    const QStringList two{QStringLiteral("SET a = 1"), QStringLiteral("SET b = 'é'")};
    QString errMsg = QStringLiteral("left from before");
    EXPECT_TRUE(facade.runSQL(&a, QStringLiteral("SELECT 1"), nullptr, true, false, errMsg));
    EXPECT_TRUE(errMsg.isEmpty());
    EXPECT_TRUE(facade.runSQL(&a, QStringLiteral("SELECT 2"), &none, false, true, errMsg));
    peripheralSeen.handOut = "no such table: t";
    EXPECT_FALSE(facade.runSQL(&a, QStringLiteral("SELECT 3"), &two, false, false, errMsg));
    EXPECT_EQ(errMsg, QStringLiteral("no such table: t"));
    EXPECT_EQ(peripheralSeen.calls, (std::vector<std::string>{"SELECT 1 nil 10", "SELECT 2 nil 01",
                                                    "SELECT 3 [SET a = 1|SET b = '\xC3\xA9'] 00"}));
}

TEST_F(PeripheralMarshallingTest, TheSessionRunPassesItsBytesAndTheTextOverloadEncodes)
{
    EntrySwap<kor::runSQLWithSession_t> run(
        kor::runSQLWithSession,
        [](void *, void *session, const char *sql, void *commands, ZBool, ZBool, char **error) -> ZBool {
            peripheralSeen.calls.push_back(std::string(sql) + " " + stringVectorText(commands) + " " +
                                 std::to_string(session != nullptr));
            *error = nullptr;
            return 1;
        });
    QString errMsg = QStringLiteral("old");
    const QStringList one{QStringLiteral("SET x = 1")};
    EXPECT_TRUE(facade.runSQLWithSession(&a, QByteArray("SELECT '\xFF'"), nullptr, false, false, errMsg));
    EXPECT_TRUE(facade.runSQLWithSession(&a, QStringLiteral("SELECT 'ü'"), &one, false, false, errMsg));
    EXPECT_TRUE(errMsg.isEmpty());
    EXPECT_EQ(peripheralSeen.calls, (std::vector<std::string>{"SELECT '\xFF' nil 1", "SELECT '\xC3\xBC' [SET x = 1] 1"}));
}

TEST_F(PeripheralMarshallingTest, MiscListItemsSplitAtBelAndTheirLastColon)
{
    struct Case {
        const char *text;
        std::vector<std::pair<QString, qint64>> items;
    };
    const Case cases[] = {
        {"Name:5\aa:b:7\a", {{"Name", 5}, {"a:b", 7}}}, // a closing separator makes no item
        {"x", {{"", -1}}},
        {":12", {{"", 12}}},
        {"Text:abc\aLast:40", {{"Text", -1}, {"Last", 40}}},
        {"", {}},
        {"\a", {{"", -1}}},
    };
    EntrySwap<kor::stringFree_t> freeSwap(kor::stringFree, &freeCopiedText);
    EntrySwap<kor::designFormObtainMiscList_t> entry(
        kor::designFormObtainMiscList,
        [](void *, void *, std::uint32_t misc, ZBool refresh, void *, char **list) {
            peripheralSeen.calls.push_back(std::to_string(misc) + " " + std::to_string(int(refresh)));
            *list = copiedText(peripheralSeen.handOut);
        });
    for (const Case &c : cases) {
        peripheralSeen.handOut = c.text;
        StringObjectList list;
        list.AddObject(QStringLiteral("stale"), nullptr);
        facade.designFormObtainMiscList(&a, libkorInterface::TCMMiscInfo(3), true, nullptr, &list);
        std::vector<std::pair<QString, qint64>> items;
        for (qsizetype i = 0; i < list.Count(); ++i)
            items.emplace_back(list.Strings(i), qint64(reinterpret_cast<qintptr>(list.Objects(i))));
        EXPECT_EQ(items, c.items) << c.text;
    }
    EXPECT_EQ(peripheralSeen.calls.front(), "3 1");
}

TEST_F(PeripheralMarshallingTest, GridFSListsSkipTheCallOnlyWhenNil)
{
    EntrySwap<kor::gridfsFormDeleteFiles_t> remove(kor::gridfsFormDeleteFiles,
                                                   [](void *, void *, void *ids) -> std::int32_t {
                                                       peripheralSeen.calls.push_back("delete " + stringVectorText(ids));
                                                       return 7;
                                                   });
    EntrySwap<kor::gridfsFormUploadFiles_t> upload(kor::gridfsFormUploadFiles,
                                                   [](void *, void *, void *paths) -> std::int32_t {
                                                       peripheralSeen.calls.push_back("upload " + stringVectorText(paths));
                                                       return 9;
                                                   });
    const QStringList empty;
    const QStringList ids{QStringLiteral("40"), QStringLiteral("41")};
    EXPECT_EQ(facade.gridfsFormDeleteFiles(&a, nullptr), 0);
    EXPECT_EQ(facade.gridfsFormUploadFiles(&a, nullptr), 0);
    EXPECT_EQ(facade.gridfsFormDeleteFiles(&a, &empty), 7);
    EXPECT_EQ(facade.gridfsFormDeleteFiles(&a, &ids), 7);
    EXPECT_EQ(facade.gridfsFormUploadFiles(&a, &empty), 9);
    EXPECT_EQ(peripheralSeen.calls, (std::vector<std::string>{"delete []", "delete [40|41]", "upload []"}));
}

TEST_F(PeripheralMarshallingTest, AttachPassesEmptyTextsAsOneZeroByteAndTheFlagAsOneByte)
{
    EntrySwap<kor::attachDatabase_t> attach(
        kor::attachDatabase,
        [](void *, void *, const char *file, const char *name, ZBool encrypted, const char *password) -> ZBool {
            const bool texts = file && name && password;
            peripheralSeen.calls.push_back(texts ? std::string(file) + "|" + name + "|" + std::to_string(int(encrypted)) + "|" +
                                             password + "|" + std::to_string(int(name[0]))
                                       : std::string("nil text"));
            return 1;
        });
    EXPECT_TRUE(facade.attachDatabase(&a, QStringLiteral("/tmp/o'b.db"), QString(), false, QString()));
    EXPECT_TRUE(facade.attachDatabase(&a, QStringLiteral("x.db"), QStringLiteral("o\"b"), true, QStringLiteral("pw")));
    EXPECT_EQ(peripheralSeen.calls, (std::vector<std::string>{"/tmp/o'b.db||0||0", "x.db|o\"b|1|pw|111"}));
}

TEST_F(PeripheralMarshallingTest, AGuessedTypeLeftNilIsEmpty)
{
    EntrySwap<kor::guessFieldType_t> guess(kor::guessFieldType,
                                           [](void *, const char *, std::uint32_t, char **type) { *type = nullptr; });
    EXPECT_TRUE(facade.guessFieldType(QStringLiteral("id"), libkorInterface::ccPGSQL).isEmpty());
}
