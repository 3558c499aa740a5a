// The projects a snippet is offered to copy or move to: "My Connections"
// only for a snippet of a cloud project, the snippet's own project never,
// each signed-in cloud as a disabled header, a line between clouds.
#include "SnippetCopyTargets.h"

#include <gtest/gtest.h>

namespace {

using E = TSnippetTargetEntry;

int local, sales, finance, archive, shared;

// The handles are just distinct addresses: nothing is read through them, only compared. L stands
// for the local project, which is offered as "My Connections".
void *L = &local;
void *Sales = &sales;
void *Finance = &finance;
void *Archive = &archive;
void *Shared = &shared;

const TSnippetTargetCloud teamCloud{QStringLiteral("Team"),
                                    {{Sales, QStringLiteral("Sales")}, {Finance, QStringLiteral("Finance")}}};
// The second project is a shared one with an owner, so its entry reads "Budget" followed by the
// owner's name in brackets.
const TSnippetTargetCloud homeCloud{QStringLiteral("Home"),
                                    {{Archive, QStringLiteral("Archive")},
                                     {Shared, QStringLiteral("Budget"), true, QStringLiteral("Ann Lee")}}};
const TSnippetTargetCloud emptyCloud{QStringLiteral("Empty"), {}};
const TSnippetTargetCloud onlySales{QStringLiteral("Solo"), {{Sales, QStringLiteral("Sales")}}};

// holding is the project the snippet lies in now, which must not be among the targets. what is
// printed when the case fails.
struct TargetCase {
    const char *what;
    void *holding;
    QList<TSnippetTargetCloud> clouds;
    QList<E> expected;
};

class SnippetCopyTargetsTest : public testing::TestWithParam<TargetCase> {};

} // namespace

// Whole lists are compared, so the order, the captions and the handles of the entries all count.
TEST_P(SnippetCopyTargetsTest, OffersTheProjectsASnippetCanGoTo)
{
    const TargetCase &c = GetParam();
    EXPECT_EQ(SnippetCopyTargetEntries(c.holding, L, c.clouds), c.expected) << c.what;
}

// A line stands only between groups. With the snippet in Sales, "My Connections" comes first, then
// a line, then Team with Finance alone. With a local snippet Team opens the list without a line
// above it. A cloud whose one project was left out keeps its header, while a cloud that has no
// projects gets neither header nor line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnippetCopyTargetsTest,
    testing::Values(
        TargetCase{"a local snippet gets no My Connections",
                   L,
                   {teamCloud},
                   {{E::Header, "Team", nullptr}, {E::Target, "Sales", Sales}, {E::Target, "Finance", Finance}}},
        TargetCase{"a cloud snippet gets My Connections and misses its own project",
                   Sales,
                   {teamCloud},
                   {{E::Target, "My Connections", L},
                    {E::Separator, "-", nullptr},
                    {E::Header, "Team", nullptr},
                    {E::Target, "Finance", Finance}}},
        TargetCase{"a cloud whose only project holds the snippet shows its header alone",
                   Sales,
                   {onlySales},
                   {{E::Target, "My Connections", L}, {E::Separator, "-", nullptr}, {E::Header, "Solo", nullptr}}},
        TargetCase{"two clouds are two groups with a line between; a shared project names its owner",
                   L,
                   {teamCloud, homeCloud},
                   {{E::Header, "Team", nullptr},
                    {E::Target, "Sales", Sales},
                    {E::Target, "Finance", Finance},
                    {E::Separator, "-", nullptr},
                    {E::Header, "Home", nullptr},
                    {E::Target, "Archive", Archive},
                    {E::Target, "Budget (Ann Lee)", Shared}}},
        TargetCase{"a cloud without projects adds nothing", L, {emptyCloud}, {}}));
