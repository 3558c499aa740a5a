// The charts workspace members of the facade where the marshalling is the
// point, against stand-in entries: vectors built from lists (empty, never
// nil), references written back, texts that do not come, vectors whose
// items are appended to the caller's list, and routines passed unchanged.
#include "LibkorTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace libkorInterface;

namespace {

struct ServiceSeen {
    int calls = 0;
    std::vector<std::vector<void *>> handleVectors;
    std::vector<std::vector<std::string>> stringVectors;
    std::vector<std::string> texts;
    std::vector<void *> values;
    bool sawNilVector = false;
};
ServiceSeen serviceSeen;

std::vector<void *> handlesOf(void *vector)
{
    std::vector<void *> items;
    for (std::int32_t i = 0; i < kor::handleVectorCount(vector); ++i)
        items.push_back(kor::handleVectorItem(vector, i));
    return items;
}

std::vector<std::string> stringsOf(void *vector)
{
    std::vector<std::string> items;
    for (std::int32_t i = 0; i < kor::stringVectorCount(vector); ++i)
        items.emplace_back(kor::stringVectorItem(vector, i));
    return items;
}

ZBool deleteObjects(void *, void *, void *objects, void *showing)
{
    ++serviceSeen.calls;
    serviceSeen.sawNilVector = serviceSeen.sawNilVector || !objects || !showing;
    serviceSeen.handleVectors.push_back(handlesOf(objects));
    serviceSeen.handleVectors.push_back(handlesOf(showing));
    return 1;
}

void *addConcat(void *, void *, void *, const char *appending, void *depending)
{
    ++serviceSeen.calls;
    serviceSeen.sawNilVector = serviceSeen.sawNilVector || !depending;
    serviceSeen.texts.emplace_back(appending ? appending : "<nil>");
    serviceSeen.stringVectors.push_back(stringsOf(depending));
    return &serviceSeen;
}

ZBool allFields(void *, void *, void *, void *, std::uint32_t sortType, void **fields)
{
    ++serviceSeen.calls;
    serviceSeen.values.push_back(reinterpret_cast<void *>(std::uintptr_t(sortType)));
    *fields = kor::handleVectorCreate();
    kor::handleVectorAdd(*fields, &serviceSeen.calls);
    kor::handleVectorAdd(*fields, nullptr);
    kor::handleVectorAdd(*fields, &serviceSeen.texts);
    return 1;
}

void noValues(void *, void *, void *, void *, void **values) { *values = kor::stringVectorCreate(); }
void noVector(void *, void *, void *, void *, void **values) { *values = nullptr; }

void prepareClose(void *, void *, ZBool *needSave, ZBool *canClose)
{
    *needSave = 1;
    *canClose = 0;
}

void noServiceText(void *, void *, void *, char **path) { *path = nullptr; }
void countingFree(char *text)
{
    ++serviceSeen.calls;
    serviceSeen.values.push_back(text);
}

void beginConnecting(void *, std::int64_t, void *, void *) {}
void keepRoutine(void *, void *, void *uiForm, std::int64_t formID, KorChartsServerConnectingFn callback)
{
    serviceSeen.values = {uiForm, reinterpret_cast<void *>(std::intptr_t(formID)), reinterpret_cast<void *>(callback)};
}

void print(void *, void *, void *object, std::uint32_t fileType, const char *filePath)
{
    serviceSeen.values = {object, reinterpret_cast<void *>(std::uintptr_t(fileType)), const_cast<char *>(filePath)};
}

using ChartsServiceTest = RecordingFacadeTest<ServiceSeen, serviceSeen>;

} // namespace

TEST_F(ChartsServiceTest, DeletePassesBothListsAsVectorsEvenWhenEmpty)
{
    EntrySwap swap(kor::chartsWorkspaceFormDeleteChartsObjects, &deleteObjects);
    EXPECT_TRUE(facade.chartsWorkspaceFormDeleteChartsObjects(&a, {&a, &b}, {}));
    EXPECT_TRUE(facade.chartsWorkspaceFormDeleteChartsObjects(&a, {}, {&c}));
    EXPECT_FALSE(serviceSeen.sawNilVector);
    EXPECT_EQ(serviceSeen.handleVectors, (std::vector<std::vector<void *>>{{&a, &b}, {}, {}, {&c}}));
}

TEST_F(ChartsServiceTest, NewConcatenatedOrCalculatedFieldPassesTheAppendingFieldAndTheDependingInOrder)
{
    EntrySwap concat(kor::chartsWorkspaceFormAddCustomConcatField, &addConcat);
    EntrySwap calculated(kor::chartsWorkspaceFormAddCustomCalculatedField, &addConcat);
    const QStringList three{QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("f\u00e9")};
    const QStringList none;
    EXPECT_EQ(facade.chartsWorkspaceFormAddCustomConcatField(&a, &b, QStringLiteral("after"), &three), &serviceSeen);
    EXPECT_EQ(facade.chartsWorkspaceFormAddCustomConcatField(&a, &b, QString(), nullptr), &serviceSeen);
    EXPECT_EQ(facade.chartsWorkspaceFormAddCustomCalculatedField(&a, &b, QStringLiteral("Orders.total"), &none), &serviceSeen);
    EXPECT_FALSE(serviceSeen.sawNilVector);
    EXPECT_EQ(serviceSeen.texts, (std::vector<std::string>{"after", "", "Orders.total"}));
    EXPECT_EQ(serviceSeen.stringVectors,
              (std::vector<std::vector<std::string>>{{"f1", "f2", "f\xc3\xa9"}, {}, {}}));
}

TEST_F(ChartsServiceTest, FieldHandlesAreAppendedBehindWhatTheListHoldsWithoutNils)
{
    EntrySwap swap(kor::chartsWorkspaceFormObtainAllDataSourceFields, &allFields);
    QList<void *> fields{&c};
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainAllDataSourceFields(&a, &b, nullptr, ChartsFieldSortTypeDescending,
                                                                    fields));
    EXPECT_EQ(fields, (QList<void *>{&c, &serviceSeen.calls, &serviceSeen.texts}));
    EXPECT_EQ(serviceSeen.values, (std::vector<void *>{reinterpret_cast<void *>(std::uintptr_t(2))}));
}

TEST_F(ChartsServiceTest, ValueListsAreEmptyNotMissingWhenNothingComes)
{
    {
        EntrySwap swap(kor::chartsWorkspaceFormObtainCustomFieldAvailableValues, &noValues);
        EXPECT_TRUE(facade.chartsWorkspaceFormObtainCustomFieldAvailableValues(&a, &b, &c).isEmpty());
    }
    EntrySwap swap(kor::chartsWorkspaceFormObtainCustomFieldAvailableValues, &noVector);
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainCustomFieldAvailableValues(&a, &b, &c).isEmpty());
}

TEST_F(ChartsServiceTest, PrepareCloseWritesBothReferences)
{
    EntrySwap swap(kor::chartsWorkspaceFormPrepareClose, &prepareClose);
    bool needSave = false;
    bool canClose = true;
    facade.chartsWorkspaceFormPrepareClose(&a, needSave, canClose);
    EXPECT_TRUE(needSave);
    EXPECT_FALSE(canClose);
}

TEST_F(ChartsServiceTest, SnapshotPathThatDoesNotComeIsEmptyAndItsNilIsFreed)
{
    EntrySwap swap(kor::chartsWorkspaceFormObtainSnapshotPath, &noServiceText);
    EntrySwap freeing(kor::stringFree, &countingFree);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainSnapshotPath(&a, &b), QString());
    EXPECT_EQ(serviceSeen.calls, 1);
    EXPECT_EQ(serviceSeen.values, (std::vector<void *>{nullptr}));
}

TEST_F(ChartsServiceTest, RoutinesAndRawTextsPassUnchanged)
{
    {
        EntrySwap swap(kor::chartsWorkspaceFormSetServerBeginConnectingCallbackFunc, &keepRoutine);
        facade.chartsWorkspaceFormSetServerBeginConnectingCallbackFunc(&a, &b, 77, &beginConnecting);
        EXPECT_EQ(serviceSeen.values, (std::vector<void *>{&b, reinterpret_cast<void *>(std::intptr_t(77)),
                                                    reinterpret_cast<void *>(&beginConnecting)}));
    }
    EntrySwap swap(kor::chartsWorkspaceFormPrintObject, &print);
    const char path[] = "/tmp/chart.pdf";
    facade.chartsWorkspaceFormPrintObject(&a, &b, ChartsPrintTypePDF, path);
    EXPECT_EQ(serviceSeen.values, (std::vector<void *>{&b, reinterpret_cast<void *>(std::uintptr_t(ChartsPrintTypePDF)),
                                                const_cast<char *>(path)}));
}

TEST_F(ChartsServiceTest, MembersReachTheRealServiceAndRefuseForeignHandles)
{
    void *service = facade.createFormService(FormTypeChartsWorkspace);
    ASSERT_NE(service, nullptr);
    facade.openFormService(service);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNewDataSourceName(service), QStringLiteral("Data Source 1"));
    void *dataSource = nullptr;
    void *diagram = &a;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSource(service, QStringLiteral("Data Source 1"), {}, dataSource,
                                                        diagram));
    EXPECT_NE(dataSource, nullptr);
    EXPECT_EQ(diagram, nullptr);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, false), 1);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDataSource(service, 0, false), dataSource);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDataSourceName(service, dataSource), QStringLiteral("Data Source 1"));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNewDataSourceName(service), QStringLiteral("Data Source 2"));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainAvailableJoinTreeNodeDisplayName(
                  service, dataSource, ChartsDataSourceJoinTreeNodeTypeQuery),
              QStringLiteral("Query 1"));
    // A service of another form type is not a workspace.
    void *other = facade.createFormService(FormTypeImport);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(other, true), 0);
    EXPECT_FALSE(facade.chartsWorkspaceFormIsDataSourceNameAvailable(other, QStringLiteral("X")));
    EXPECT_TRUE(facade.chartsWorkspaceFormDeleteDataSources(service, {dataSource}));
    EXPECT_TRUE(facade.chartsWorkspaceFormIsDataSourceDeleted(service, dataSource));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, true), 0);
    facade.deleteFormService(other);
    facade.closeFormService(service);
    facade.deleteFormService(service);
}
