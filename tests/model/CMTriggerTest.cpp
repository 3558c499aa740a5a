// Triggers of every system on fixture objects: the event texts each system
// composes, Oracle's target texts, renaming and ordering references, the
// pane lines of registered keys, and SQL Server's sorting by execute-as.
#include "CMServerSystems.h"
#include "CMTrigger.h"
#include "CMTrigger_MSSQL.h"
#include "CMTrigger_ORA.h"
#include "ModelTestSupport.h"

#include <memory>

namespace {

using namespace modeltest;

class TriggerTest : public ModelTest {
protected:
    void SetBool(void *handle, qint32 property, bool value)
    {
        Direct(handle, [&](void *a) { kor::objectWriteBool(a, property, value ? 1 : 0, -1); });
    }
    void SetInt(void *handle, qint32 property, qint32 value)
    {
        Direct(handle, [&](void *a) { kor::objectWriteInt(a, property, value, -1); });
    }
};

constexpr KorFixtureProperty B(qint32 number) { return {number, KorPropertyBool}; }
constexpr KorFixtureProperty T(qint32 number) { return {number, KorPropertyText}; }
constexpr KorFixtureProperty I(qint32 number) { return {number, KorPropertyInt32}; }

struct EventCase {
    TCMObjectType type;
    qint32 insert, update, del; // flag numbers
    bool setInsert, setUpdate, setDelete;
    const char *expected;
};

TEST_F(TriggerTest, EachSystemJoinsItsEventFlagsIntoItsOwnText)
{
    const EventCase cases[] = {
        {Trigger_PGSQL, 12, 14, 13, true, true, false, "INSERT or UPDATE"},
        {Trigger_PGSQL, 12, 14, 13, false, false, false, ""},
        {Trigger_ORA, 11, 12, 10, true, true, true, "DELETE OR INSERT OR UPDATE"},
        {Trigger_ORA, 11, 12, 10, false, true, false, "UPDATE"},
        {Trigger_DAMENG, 11, 12, 10, false, false, false, "NONE"},
        {Trigger_DAMENG, 11, 12, 10, true, true, false, "INSERT,UPDATE"},
        {Trigger_MSSQL, 17, 18, 19, true, true, false, "INSERT OR UDPATE"},
        {Trigger_MSSQL, 17, 18, 19, true, false, true, "INSERT OR DELETE"},
        {Trigger_MSSQL, 17, 18, 19, false, false, true, "DELETE"},
    };
    for (const EventCase &c : cases) {
        SCOPED_TRACE(c.expected);
        void *handle = NewRootOfKind(c.type, {T(0), T(1), T(2), B(c.insert), B(c.update), B(c.del)});
        SetBool(handle, c.insert, c.setInsert);
        SetBool(handle, c.update, c.setUpdate);
        SetBool(handle, c.del, c.setDelete);
        std::unique_ptr<TCMBase> made(CreateCMObjectOfType(c.type));
        ASSERT_NE(made, nullptr);
        made->FCCHandle = handle;
        FetchInBracket(*made);
        QString text;
        if (auto *pg = dynamic_cast<TCMTrigger_PGSQL *>(made.get()))
            text = pg->FTriggerEvents_Cache;
        else if (auto *ora = dynamic_cast<TCMTrigger_ORA *>(made.get()))
            text = ora->FTriggerEventsString_Cache;
        else if (auto *mssql = dynamic_cast<TCMTrigger_MSSQL *>(made.get()))
            text = mssql->FEventsString_Cache;
        else if (auto *dameng = dynamic_cast<TCMTrigger_DAMENG *>(made.get()))
            text = TCMTrigger_DAMENG::EventText(dameng->FIsDeleteEvent_Cache, dameng->FIsInsertEvent_Cache,
                                                dameng->FIsUpdateEvent_Cache);
        EXPECT_EQ(text, QString::fromUtf8(c.expected));
    }
}

TEST_F(TriggerTest, AnOracleTriggerNamesItsTargetByTypeInColumnAndPane)
{
    struct TargetCase {
        qint32 type;
        const char *target;
    };
    for (const TargetCase &c : {TargetCase{0, "HR.EMP"}, {1, "HR.EMP"}, {2, "HR"}, {3, ""}}) {
        void *handle = NewRootOfKind(Trigger_ORA, {T(0), T(1), T(2), I(7), T(14), T(15)},
                            {{"Type", 7, -1, 3}, {"Target", 32, -1, 3}, {"Enabled", 30, -1, 1}});
        SetInt(handle, 7, c.type);
        DirectText(handle, 14, "HR");
        DirectText(handle, 15, "EMP");
        TCMTrigger_ORA trigger;
        trigger.FCCHandle = handle;
        FetchInBracket(trigger);
        EXPECT_EQ(trigger.getDetailViewValue(loTriggerTargetORA), QString::fromUtf8(c.target));
        const QString target = *c.target ? QString::fromUtf8(c.target) : QStringLiteral("--");
        // A flag the object lacks reads False.
        EXPECT_EQ(InfoLines(trigger), (QStringList{"Type=" + TCMTrigger_ORA::enumToString(7, c.type),
                                               "Target=" + target, QStringLiteral("Enabled=Disabled")}));
    }
}

TEST_F(TriggerTest, AnOracleTriggerIsRenamedUnlessItsConnectionIsAnOceanBaseFlavour)
{
    Fixtures().defineKind(Server_ORA, NodeProperties, std::size(NodeProperties), nullptr, 0);
    void *server = NewRoot(Server_ORA);
    Fixtures().defineKind(Trigger_ORA, NodeProperties, std::size(NodeProperties), nullptr, 0);
    TCMTrigger_ORA trigger;
    trigger.FCCHandle = NewChild(server, Trigger_ORA);
    ASSERT_NE(trigger.FCCHandle, nullptr);
    // No connection wrapper yet: allowed.
    EXPECT_TRUE(trigger.CanRename());
    auto *connection = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(server, true));
    ASSERT_NE(connection, nullptr);
    for (auto [provider, allowed] : {std::pair{0, true}, {2, true}, {3, false}, {4, false}, {5, true}}) {
        connection->FServiceProvider_Cache = provider;
        EXPECT_EQ(trigger.CanRename(), allowed) << provider;
    }
}

TEST_F(TriggerTest, AddingAnOrderingReferenceAppendsOneNamedElementAndRegistersNothing)
{
    Fixtures().defineKind(TriggerOrderingReference_ORA, std::data({T(0), T(1)}), 2, nullptr, 0);
    void *handle = NewRootOfKind(Trigger_ORA, {T(0), T(1), T(2), {29, KorPropertyObjectList}});
    TCMTrigger_ORA trigger;
    trigger.FCCHandle = handle;
    TCMAccessBracket bracket(trigger, TCMAccessBracket::ReadWrite);
    trigger.addOrderingReference(QStringLiteral("HR"), QStringLiteral("EMP_STAMP"));
    ASSERT_EQ(trigger.OrderingReferencesCount(), 1);
    void *reference = trigger.getOrderingReferenceAtIndex(0);
    EXPECT_EQ(ObtainCMBaseByHandle(reference, false), nullptr);
    TCMTriggerOrderingReference_ORA view;
    view.FCCHandle = reference;
    TCMAccessBracket inner(view, TCMAccessBracket::Read);
    EXPECT_EQ(view.SchemaName(), QStringLiteral("HR"));
    EXPECT_EQ(view.TriggerName(), QStringLiteral("EMP_STAMP"));
}

TEST_F(TriggerTest, SqlServerTriggersSortByExecuteAsThenByItsUser)
{
    struct Row {
        qint32 executeAs;
        const char *user;
    };
    const Row rows[] = {{4, "zed"}, {4, "amy"}, {1, ""}};
    std::vector<std::unique_ptr<TCMTrigger_MSSQL>> triggers;
    for (const Row &row : rows) {
        void *handle = NewRootOfKind(Trigger_MSSQL, {T(0), T(1), T(2), I(6), T(7), T(11)});
        SetInt(handle, 6, row.executeAs);
        DirectText(handle, 7, row.user);
        DirectText(handle, 11, "2023-01-05 10:20:30");
        triggers.push_back(std::make_unique<TCMTrigger_MSSQL>());
        triggers.back()->FCCHandle = handle;
        FetchInBracket(*triggers.back());
    }
    TCMTrigger_MSSQL &zed = *triggers[0], &amy = *triggers[1], &caller = *triggers[2];
    EXPECT_GT(zed.compareWith(&amy, loTriggerExecuteAsMSSQL), 0);
    EXPECT_LT(amy.compareWith(&zed, loTriggerExecuteAsMSSQL), 0);
    EXPECT_LT(caller.compareWith(&amy, loTriggerExecuteAsMSSQL), 0);
    EXPECT_EQ(zed.getDetailViewValue(loTriggerExecuteAsMSSQL), QStringLiteral("zed"));
    EXPECT_EQ(caller.getDetailViewValue(loTriggerExecuteAsMSSQL), QStringLiteral("Caller"));
    EXPECT_EQ(zed.getDetailViewValue(loTriggerCreateTimeMSSQL), QStringLiteral("2023-01-05 10:20:30"));
    EXPECT_EQ(zed.getDetailViewValue(loTriggerModifyTimeMSSQL), QString());
    EXPECT_EQ(zed.compareWith(nullptr, loTriggerExecuteAsMSSQL), 0);
}

TEST(TriggerTexts, EnumerationsGiveTheirTextsAndNothingOutsideTheirRange)
{
    EXPECT_EQ(TCMTrigger_SQLITE::enumToString(TCMTrigger_SQLITE::TriggerEvent_SQLITE, 2), QStringLiteral("Insert"));
    EXPECT_EQ(TCMTrigger_SQLITE::enumToString(TCMTrigger_SQLITE::TriggerFire_SQLITE, 0), QString());
    EXPECT_EQ(TCMTrigger_SQLITE::enumToString(TCMTrigger_SQLITE::TriggerFire_SQLITE, 3), QStringLiteral("INSTEAD OF"));
    EXPECT_EQ(TCMTrigger_ORA::enumToString(TCMTrigger_ORA::TriggerOrdering_ORA, 2), QStringLiteral("Follows"));
    EXPECT_EQ(TCMTrigger_ORA::enumToString(TCMTrigger_ORA::TriggerOrdering_ORA, 0), QString());
    EXPECT_EQ(TCMTrigger_DAMENG::enumToString(TCMTrigger_DAMENG::TriggerFireTime_DAMENG, 1), QStringLiteral("BEFORE"));
    EXPECT_EQ(TCMTrigger_PGSQL::TypeText(TableTypePartitionedTable_PGSQL), QString());
    // Triggers of different systems never sort against each other.
    TCMTrigger_SQLITE sqlite;
    TCMTrigger_MYSQL mysql;
    EXPECT_EQ(sqlite.compareWith(&mysql, loTriggerTypeSQLITE), 0);
    EXPECT_EQ(sqlite.ImageIndex(), 487);
    EXPECT_EQ(sqlite.ObjectTypeString(), QStringLiteral("Trigger"));
}

} // namespace
