// How the facade's cloud members carry values across, with stand-ins in the
// place of the core library's entries.
#include "bridge/LibkorTestSupport.h"

#include "KorInterface.h"

#include <cstdlib>
#include <cstring>

namespace {

using namespace libkorInterface;

struct Record {
    bool called = false;
    void *first = reinterpret_cast<void *>(1);
    void *second = reinterpret_cast<void *>(1);
    std::int32_t count = -1;
    int freed = 0;
};
Record record;

class CloudFacadeTest : public RecordingFacadeTest<Record, record> {};

// A string vector of three items whose middle one is nil.
const char *const VectorItems[] = {"https://one.example", nullptr, "https://three.example"};
int fakeVector;
std::int32_t fakeCount(void *vector) { return vector == &fakeVector ? 3 : kor::stringVectorCount(vector); }
const char *fakeItem(void *, std::int32_t index) { return VectorItems[index]; }
void fakeFree(void *) { ++record.freed; }
void groupWithNilItem(void *, char **name, void **urls)
{
    char text[] = "Zelmora website";
    *name = static_cast<char *>(std::malloc(sizeof text));
    std::memcpy(*name, text, sizeof text);
    *urls = &fakeVector;
}

TEST_F(CloudFacadeTest, ATestingGroupLeavesOutTheNilItemsAndKeepsTheOrder)
{
    EntrySwap<kor::zwsObtainConnectivityTestingURLs_ZelmoraWebsite_t> entry(
        kor::zwsObtainConnectivityTestingURLs_ZelmoraWebsite, groupWithNilItem);
    EntrySwap<kor::stringVectorCount_t> count(kor::stringVectorCount, fakeCount);
    EntrySwap<kor::stringVectorItem_t> item(kor::stringVectorItem, fakeItem);
    EntrySwap<kor::stringVectorFree_t> release(kor::stringVectorFree, fakeFree);
    const STZwsConnectivityTestingURLs group = facade.zwsObtainConnectivityTestingURLs_ZelmoraWebsite();
    EXPECT_EQ(group.name, QStringLiteral("Zelmora website"));
    EXPECT_EQ(*group.urls, (QStringList{QStringLiteral("https://one.example"), QStringLiteral("https://three.example")}));
    EXPECT_EQ(record.freed, 1);
    delete group.urls;
}

TEST_F(CloudFacadeTest, TheRealTestingGroupsNameTheirAddresses)
{
    for (const STZwsConnectivityTestingURLs &group :
         {facade.zwsObtainConnectivityTestingURLs_PublicWebsite(false),
          facade.zwsObtainConnectivityTestingURLs_ZelmoraWebsite()}) {
        EXPECT_FALSE(group.name.isEmpty());
        EXPECT_FALSE(group.urls->isEmpty());
        for (const QString &url : *group.urls)
            EXPECT_TRUE(url.startsWith(QStringLiteral("https://"))) << url.toStdString();
        delete group.urls;
    }
}

ZBool answersWithoutDiagnosis(void *, void *, const char *, char **) { return 1; }

TEST_F(CloudFacadeTest, TheConnectivityTestClearsAnEarlierDiagnosisWhenNoneCame)
{
    EntrySwap<kor::zwsTestConnectivity_t> swap(kor::zwsTestConnectivity, answersWithoutDiagnosis);
    QString diagnosis = QStringLiteral("an earlier failure");
    EXPECT_TRUE(facade.zwsTestConnectivity(nullptr, QStringLiteral("https://one.example"), diagnosis));
    EXPECT_TRUE(diagnosis.isEmpty());
}

ZBool newestWithoutText(void *, void *, std::int64_t, char **) { return 1; }

TEST_F(CloudFacadeTest, AnActivityCallThatGivesNoTextLeavesItEmptyEvenOnSuccess)
{
    EntrySwap<kor::zelmoraSyncActivityFetchProjectActivitiesNewest_t> swap(
        kor::zelmoraSyncActivityFetchProjectActivitiesNewest, newestWithoutText);
    QString json = QStringLiteral("[{\"stale\":1}]");
    EXPECT_TRUE(facade.zelmoraSyncActivityFetchProjectActivitiesNewest(&a, 50, json));
    EXPECT_TRUE(json.isEmpty());
}

TEST_F(CloudFacadeTest, AMemberWithNilTextsBecomesARecordOfEmptyTexts)
{
    QList<STCloudProjectMemberInfo> members;
    CCCloudProjectMemberInfoAddCallback(&members, nullptr, CloudProjectRightsWrite, nullptr, nullptr, nullptr, nullptr,
                                        1, 0);
    ASSERT_EQ(members.size(), 1);
    EXPECT_TRUE(members[0].userUUID.isEmpty());
    EXPECT_TRUE(members[0].userID.isEmpty());
    EXPECT_EQ(members[0].rights, CloudProjectRightsWrite);
    EXPECT_TRUE(members[0].isRegistered);
    EXPECT_FALSE(members[0].isUserInfoFetched);
}

ZBool recordUpdate(void *, void *, void *userUUIDs, void *, void *outUUIDs, void *outRights, void *)
{
    record.called = true;
    record.count = kor::stringVectorCount(userUUIDs);
    record.first = outUUIDs;
    record.second = outRights;
    return 1;
}

TEST_F(CloudFacadeTest, AnUpdateWithoutASuccessListPassesNoOutputVectors)
{
    EntrySwap<kor::zelmoraSyncProjectMemberUpdate_t> swap(kor::zelmoraSyncProjectMemberUpdate, recordUpdate);
    EXPECT_TRUE(facade.zelmoraSyncProjectMemberUpdate(&a, {{QStringLiteral("u2"), CloudProjectRightsRead}}, nullptr,
                                                      nullptr));
    EXPECT_EQ(record.count, 1);
    EXPECT_EQ(record.first, nullptr);
    EXPECT_EQ(record.second, nullptr);
}

ZBool recordAdd(void *, void *, void *userIDs, void *rights, void *, KorCloudMemberInfoAddFn, void *)
{
    record.called = true;
    record.count = kor::stringVectorCount(userIDs) + kor::integerVectorCount(rights);
    return 1;
}

TEST_F(CloudFacadeTest, AnEmptyEntryListStillReachesTheCoreLibrary)
{
    EntrySwap<kor::zelmoraSyncProjectMemberAdd_t> swap(kor::zelmoraSyncProjectMemberAdd, recordAdd);
    QList<STCloudProjectMemberInfo> added;
    EXPECT_TRUE(facade.zelmoraSyncProjectMemberAdd(&a, {}, added, nullptr));
    EXPECT_TRUE(record.called);
    EXPECT_EQ(record.count, 0);
}

} // namespace
