// The views and materialized views of each system on fixture objects: the
// construction defaults and what a fetch makes of unbound properties, the
// row-count line of MySQL, Oracle's status pictures and renaming by its
// schema, Dameng's read-only line, and PostgreSQL's fill-factor order.
#include "CMMaterializedView.h"
#include "CMSchema.h"
#include "CMViewSystems.h"
#include "ModelTestSupport.h"

#include <limits>

namespace {

using namespace modeltest;

constexpr KorFixtureProperty Txt(qint32 number) { return {number, KorPropertyText}; }
constexpr KorFixtureProperty I32(qint32 number) { return {number, KorPropertyInt32}; }

class ViewSystemsTest : public ModelTest {};

TEST_F(ViewSystemsTest, AFreshViewHasNoRowCountYetAndAFetchOfAnUnboundOneGivesZero)
{
    TCMView_PGSQL view;
    EXPECT_EQ(view.Rows_Cache(), std::numeric_limits<quint64>::max());
    EXPECT_EQ(view.Status_Cache(), OracleStatusNotAvailable);
    EXPECT_FALSE(view.RowsLastUpdate_Cache().isValid());
    EXPECT_EQ(view.GetPropertyIndex(TCMView::viTextLength), -1);
    EXPECT_EQ(view.GetPropertyIndex(39), -1);
    EXPECT_EQ(view.GetPropertyIndex(-1), -1);
    view.FCCHandle = NewRootOfKind(View_PGSQL, {Txt(0), Txt(1), Txt(2), {10, KorPropertyInt64}});
    Direct(view.FCCHandle, [](void *a) { kor::objectWriteInt64(a, 10, 4294967297LL, -1); });
    FetchInBracket(view);
    EXPECT_EQ(view.Rows_Cache(), 0u);
    EXPECT_EQ(view.Status_Cache(), OracleStatusNotAvailable);
    EXPECT_EQ(view.ViewOID_Cache(), 1u); // the low 32 bits
}

TEST_F(ViewSystemsTest, AMySqlViewShowsItsRowCountWithTheTimeOfItsLastUpdate)
{
    struct Case {
        qint64 rows;
        const char *updated;
        const char *line;
    };
    const Case cases[] = {
        {1234, "2024-05-01 09:30:00", "Rows=1,234 (Last Update: 2024-05-01 09:30:00)"},
        {0, "2024-05-01 09:30:00", "Rows=0 (Last Update: 2024-05-01 09:30:00)"},
        {1234, "", "Rows=--"},
    };
    for (const Case &c : cases) {
        TCMView_MYSQL view;
        view.FCCHandle = NewRootOfKind(View_MYSQL, {Txt(0), Txt(1), Txt(2), {11, KorPropertyUInt64}, Txt(12), Txt(5)},
                              {{"Rows", 11, -1, 4}, {"Definer", 5, -1, 2}});
        Direct(view.FCCHandle, [&](void *a) { kor::objectWriteUInt64(a, 11, quint64(c.rows), -1); });
        DirectText(view.FCCHandle, 12, c.updated);
        DirectText(view.FCCHandle, 5, "root@localhost");
        FetchInBracket(view);
        EXPECT_EQ(InfoLines(view), (QStringList{QString::fromUtf8(c.line), QStringLiteral("Definer=root@localhost")}));
        EXPECT_EQ(view.getDetailViewValue(loViewDefinerMYSQL), QStringLiteral("root@localhost"));
        EXPECT_EQ(view.getDetailViewValue(loViewDefinerMARIADB), QString());
        // A definition this program cannot read shows no lines.
        view.ForwardCompatibleState = JsonForwardCompatibleStateUnknown;
        EXPECT_TRUE(InfoLines(view).isEmpty());
    }
    TCMView_MYSQL mysql;
    TCMView_MARIADB maria;
    EXPECT_EQ(mysql.compareWith(&maria, loViewDefinerMYSQL), 0);
    EXPECT_EQ(mysql.compareWith(nullptr, loViewDefinerMYSQL), 0);
}

TEST_F(ViewSystemsTest, AnOracleViewShowsItsStatusAndIsRenamedOnlyInTheUsersOwnSchema)
{
    for (auto [status, index, overlay, text] :
         {std::tuple{0, 503, "", "Valid"}, {1, 505, "ERROR_OVERLAY_64", "Invalid"}}) {
        TCMView_ORA view;
        view.FCCHandle = NewRootOfKind(View_ORA, {Txt(0), Txt(1), Txt(2), I32(4)});
        Direct(view.FCCHandle, [&](void *a) { kor::objectWriteInt(a, 4, status, -1); });
        FetchInBracket(view);
        EXPECT_EQ(view.ImageIndex(), index);
        EXPECT_EQ(view.Image64Str(), QStringLiteral("VIEW_64"));
        EXPECT_EQ(view.Image64OverlayStr(), QString::fromUtf8(overlay));
        EXPECT_EQ(view.getDetailViewValue(loViewOraStatusORA), QString::fromUtf8(text));
    }

    Fixtures().defineKind(Schema_ORA, NodeProperties, std::size(NodeProperties), nullptr, 0);
    void *schemaHandle = NewRoot(Schema_ORA);
    Fixtures().defineKind(View_ORA, NodeProperties, std::size(NodeProperties), nullptr, 0);
    TCMView_ORA view;
    view.FCCHandle = NewChild(schemaHandle, View_ORA);
    EXPECT_FALSE(view.CanRename()); // the schema has no wrapper
    auto *schema = dynamic_cast<TCMSchema_ORA *>(ObtainCMBaseByHandle(schemaHandle, true));
    ASSERT_NE(schema, nullptr);
    schema->FIsCurrentUser_Cache = true;
    EXPECT_TRUE(view.CanRename());
    schema->FIsCurrentUser_Cache = false;
    EXPECT_FALSE(view.CanRename());
}

TEST_F(ViewSystemsTest, ADamengViewShowsYesOnlyWhenReadOnly)
{
    for (auto [constraint, shown] : {std::pair{3, "Yes"}, {2, "No"}}) {
        TCMView_DAMENG view;
        view.FCCHandle = NewRootOfKind(View_DAMENG, {Txt(0), Txt(1), Txt(2), I32(4), I32(9)},
                              {{"Status", 4, -1, 3}, {"Read Only", 9, -1, 3}});
        Direct(view.FCCHandle, [&](void *a) { kor::objectWriteInt(a, 9, constraint, -1); });
        FetchInBracket(view);
        EXPECT_EQ(InfoLines(view), (QStringList{QStringLiteral("Status=Valid"), QStringLiteral("Read Only=") + shown}));
    }
}

TEST_F(ViewSystemsTest, PostgresMaterializedViewsSortByFillFactorAsANumber)
{
    auto make = [&](const char *fillFactor) {
        auto view = std::make_unique<TCMMaterializedView_PGSQL>();
        view->FCCHandle = NewRootOfKind(MaterializedView_PGSQL, {Txt(0), Txt(1), Txt(2), Txt(6), {10, KorPropertyUInt32}},
                               {{"OID", 10, -1, 4}, {"Fill Factor", 6, -1, 2}});
        DirectText(view->FCCHandle, 6, fillFactor);
        Direct(view->FCCHandle, [](void *a) { kor::objectWriteUInt(a, 10, 16384, -1); });
        FetchInBracket(*view);
        return view;
    };
    const auto ninety = make("90"), hundred = make("100"), odd = make("much");
    EXPECT_LT(ninety->compareWith(hundred.get(), loMViewFillFactorPGSQL), 0);
    EXPECT_LT(odd->compareWith(ninety.get(), loMViewFillFactorPGSQL), 0);
    EXPECT_EQ(odd->getDetailViewValue(loMViewFillFactorPGSQL), QStringLiteral("much"));
    EXPECT_EQ(ninety->getDetailViewValue(loMViewGroupPGSQL), QString());
    EXPECT_EQ(InfoLines(*ninety), (QStringList{QStringLiteral("OID=16384"), QStringLiteral("Fill Factor=90")}));
    // The shared property set reads empty on every materialized view.
    EXPECT_EQ(ninety->GetStaleness(), 0);
    EXPECT_FALSE(TCMMaterializedView_DAMENG().CanRename());
}

} // namespace
