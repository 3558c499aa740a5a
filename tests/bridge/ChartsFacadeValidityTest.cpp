// The validity, relation, undo and source-connection members of the facade
// where the marshalling is the point, against stand-in entries: guarded
// texts that do not come, relation getters that take no context, flags as
// one byte, two texts in order; then the real service behind them.
#include "LibkorTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace libkorInterface;

namespace {

struct ValiditySeen {
    std::vector<void *> arguments;
    std::vector<std::string> texts;
    std::vector<char *> freed;
};
ValiditySeen validitySeen;

void noText(void *, void *, void *, char **message) { *message = nullptr; }
void someText(void *, void *, void *object, char **message)
{
    validitySeen.arguments.push_back(object);
    static char text[] = "Data source \"Ums\xc3\xa4tze\" is not valid.";
    *message = text;
}
void recordFree(char *text) { validitySeen.freed.push_back(text); }

void *relationObject(void *relation)
{
    validitySeen.arguments.push_back(relation);
    return &validitySeen;
}

ZBool validate(void *context, void *service, void *object, ZBool forceSilence)
{
    validitySeen.arguments = {context, service, object, reinterpret_cast<void *>(std::uintptr_t(forceSilence))};
    return forceSilence;
}

ZBool setUp(void *, void *, void *holder, const char *name, const char *sql)
{
    validitySeen.arguments.push_back(holder);
    validitySeen.texts.emplace_back(name ? name : "<nil>");
    validitySeen.texts.emplace_back(sql ? sql : "<nil>");
    return 1;
}

using ChartsFacadeValidityTest = RecordingFacadeTest<ValiditySeen, validitySeen>;

} // namespace

TEST_F(ChartsFacadeValidityTest, MissingMessagesAreEmptyAndNothingIsFreed)
{
    EntrySwap freeing(kor::stringFree, &recordFree);
    {
        EntrySwap invalid(kor::chartsWorkspaceFormObtainInvalidObjectErrorMessage, &noText);
        EntrySwap pending(kor::chartsWorkspaceFormObtainPendingObjectWarningMessage, &noText);
        EntrySwap incompatible(kor::chartsWorkspaceFormObtainIncompatibleObjectErrorMessage, &noText);
        EXPECT_EQ(facade.chartsWorkspaceFormObtainInvalidObjectErrorMessage(&a, &b), QString());
        EXPECT_EQ(facade.chartsWorkspaceFormObtainPendingObjectWarningMessage(&a, &b), QString());
        EXPECT_EQ(facade.chartsWorkspaceFormObtainIncompatibleObjectErrorMessage(&a, &b), QString());
        EXPECT_TRUE(validitySeen.freed.empty());
    }
    EntrySwap invalid(kor::chartsWorkspaceFormObtainInvalidObjectErrorMessage, &someText);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainInvalidObjectErrorMessage(&a, &b),
              QStringLiteral("Data source \"Ums\u00e4tze\" is not valid."));
    EXPECT_EQ(validitySeen.arguments, (std::vector<void *>{&b}));
    ASSERT_EQ(validitySeen.freed.size(), 1u);
    EXPECT_NE(validitySeen.freed[0], nullptr);
}

TEST_F(ChartsFacadeValidityTest, RelationGettersPassTheRelationAloneAndFlagsGoAsOneByte)
{
    EntrySwap object(kor::chartsWorkspaceFormGetObjectRelationObject, &relationObject);
    EXPECT_EQ(facade.chartsWorkspaceFormGetObjectRelationObject(&c), &validitySeen);
    EXPECT_EQ(validitySeen.arguments, (std::vector<void *>{&c}));

    EntrySwap chart(kor::chartsWorkspaceFormValidateChart, &validate);
    EXPECT_TRUE(facade.chartsWorkspaceFormValidateChart(&a, &b, true));
    EXPECT_EQ(validitySeen.arguments, (std::vector<void *>{facade.FCCHandle, &a, &b, reinterpret_cast<void *>(1)}));
    EXPECT_FALSE(facade.chartsWorkspaceFormValidateChart(&a, &b, false));
    EXPECT_EQ(validitySeen.arguments.back(), nullptr);
}

TEST_F(ChartsFacadeValidityTest, SetUpFromSqlPassesNameThenTextAndEmptyAsAZeroByte)
{
    EntrySwap swap(kor::chartsWorkspaceFormSetupWorkspaceFromSQL, &setUp);
    EXPECT_TRUE(facade.chartsWorkspaceFormSetupWorkspaceFromSQL(&a, &b, QStringLiteral("Ums\u00e4tze"),
                                                                QStringLiteral("SELECT 1")));
    EXPECT_TRUE(facade.chartsWorkspaceFormSetupWorkspaceFromSQL(&a, &b, QString(), QString()));
    EXPECT_EQ(validitySeen.arguments, (std::vector<void *>{&b, &b}));
    EXPECT_EQ(validitySeen.texts, (std::vector<std::string>{"Ums\xc3\xa4tze", "SELECT 1", "", ""}));
}

TEST_F(ChartsFacadeValidityTest, MembersReachTheRealServiceAndRefuseForeignHandles)
{
    void *service = facade.createFormService(FormTypeChartsWorkspace);
    ASSERT_NE(service, nullptr);
    facade.openFormService(service);
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSource(service, QStringLiteral("Sales"), {}, dataSource, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormSetDataSourceName(service, dataSource, QStringLiteral("Revenue")));
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainIsValid(service, dataSource));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainObjectDisplayStatus(service, dataSource), 0);
    EXPECT_FALSE(facade.chartsWorkspaceFormDeleteDataSouceCheckInUse(service, dataSource));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainChartsWorkspaceHashedPath(service).size(), 16);

    // Undo and redo in the bracket the window puts around them.
    facade.chartsWorkspaceFormBeginUndoSession(service);
    EXPECT_TRUE(facade.chartsWorkspaceFormUndo(service));
    facade.chartsWorkspaceFormEndUndoSession(service);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDataSourceName(service, dataSource), QStringLiteral("Sales"));
    EXPECT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_FALSE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, true), 0);
    EXPECT_TRUE(facade.chartsWorkspaceFormRedo(service));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDataSource(service, 0, true), dataSource);
    facade.chartsWorkspaceFormNotifyActionBegin(service);
    facade.chartsWorkspaceFormNotifyActionDone(service);

    // A service of another form type is not a workspace.
    void *other = facade.createFormService(FormTypeImport);
    EXPECT_FALSE(facade.chartsWorkspaceFormUndo(other));
    EXPECT_FALSE(facade.chartsWorkspaceFormObtainIsValid(other, dataSource));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainInvalidObjectErrorMessage(other, dataSource), QString());
    EXPECT_EQ(facade.chartsWorkspaceFormObtainWorkspaceOwner(other), nullptr);
    facade.deleteFormService(other);
    facade.closeFormService(service);
    facade.deleteFormService(service);
}
