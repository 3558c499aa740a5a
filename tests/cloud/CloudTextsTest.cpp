// The texts the cloud windows compute: usage lines, list order and the
// checks of the downloaded terms.
#include "CloudManagerForm.h"
#include "CloudUsageFrame.h"
#include "TermsViewer.h"

#include <gtest/gtest.h>

namespace {

TEST(CloudUsageTexts, TheDescriptionNamesUnitsThatNoKindAccountsFor)
{
    // The kinds add up to 50 + 30 = 80 of the 100 used units, so the text must name the other 20.
    // Setting Queries to 20 closes the gap, and the parenthesis has to disappear.
    TCloudUsageFigures figures;
    figures.Used = 100;
    figures.Total = 200;
    figures.Workspaces = 50;
    figures.Connections = 30;
    EXPECT_EQ(UnitDescription(figures), QStringLiteral("100 of 200 Units Used (Including 20 unsupported)"));
    figures.Queries = 20;
    EXPECT_EQ(UnitDescription(figures), QStringLiteral("100 of 200 Units Used"));
    // Zero takes the singular form, as one does; the plural is expected from two.
    EXPECT_EQ(UnitsText(0), QStringLiteral("0 Unit"));
    EXPECT_EQ(UnitsText(1), QStringLiteral("1 Unit"));
    EXPECT_EQ(UnitsText(2), QStringLiteral("2 Units"));
}

TEST(CloudUsageTexts, TheWarningFollowsTheStatusAndTheKindOfCloud)
{
    EXPECT_EQ(UsageWarningText(1, true), QStringLiteral("Your Zelmora Cloud storage is almost full."));
    EXPECT_EQ(UsageWarningText(2, true), QStringLiteral("You have reached your Zelmora Cloud storage limit."));
    EXPECT_EQ(UsageWarningText(1, false), QStringLiteral("Your cloud storage is almost full."));
    EXPECT_EQ(UsageWarningText(2, false), QStringLiteral("You have reached your cloud storage limit."));
    // Statuses on either side of 1 and 2 give an empty text, not a default warning.
    EXPECT_TRUE(UsageWarningText(0, true).isEmpty());
    EXPECT_TRUE(UsageWarningText(3, true).isEmpty());
}

TEST(CloudListOrder, ThePublicCloudLeadsAndServersFollowInNaturalOrder)
{
    // The names work against a plain alphabetical sort: "Zz" would put the public cloud last, and
    // comparing character by character would put srv10 before srv2. The nameless cnkNone node must
    // end up last.
    const std::pair<TCloudNodeKind, QString> shuffled[] = {
        {cnkPrivateCloud, QStringLiteral("srv10")},
        {cnkNone, QString()},
        {cnkPrivateCloud, QStringLiteral("srv2")},
        {cnkPublicCloud, QStringLiteral("Zz Zelmora Cloud")},
        {cnkAdvertisement, QStringLiteral("Zelmora On-Prem Server")},
    };
    std::vector<std::pair<TCloudNodeKind, QString>> nodes(std::begin(shuffled), std::end(shuffled));
    // CompareCloudNodes gives a signed result; testing it for below zero makes the strict ordering
    // that std::stable_sort requires.
    std::stable_sort(nodes.begin(), nodes.end(), [](const auto &a, const auto &b) {
        return CompareCloudNodes(a.first, a.second, b.first, b.second) < 0;
    });
    QStringList order;
    for (const auto &node : nodes)
        order.append(node.second);
    EXPECT_EQ(order, (QStringList{QStringLiteral("Zz Zelmora Cloud"), QStringLiteral("srv2"), QStringLiteral("srv10"),
                                  QStringLiteral("Zelmora On-Prem Server"), QString()}));
}

struct TermsCase {
    long status;
    QByteArray body;
    bool accepted;
};

class TermsAnswer : public testing::TestWithParam<TermsCase> {};

TEST_P(TermsAnswer, OnlyASuccessfulRtfDocumentOfBoundedSizeIsShown)
{
    // An empty result means the answer is accepted; any text means it is refused.
    EXPECT_EQ(CheckTermsAnswer(GetParam().status, GetParam().body).isEmpty(), GetParam().accepted);
}

// The 404 and 302 rows carry the same body as the accepted ones, so the status alone must refuse
// them. The last body is six bytes longer than MaxTermsBytes.
INSTANTIATE_TEST_SUITE_P(Answers, TermsAnswer,
                         testing::Values(TermsCase{200, "{\\rtf1 terms}", true},
                                         TermsCase{204, "{\\rtf1 terms}", true},
                                         TermsCase{404, "{\\rtf1 terms}", false}, // an error page
                                         TermsCase{302, "{\\rtf1 terms}", false},
                                         TermsCase{200, "<html>login</html>", false}, // a portal's page
                                         TermsCase{200, "{\\rtf1" + QByteArray(MaxTermsBytes, 'x'), false}));

TEST(TermsText, TheReadableTextOfTheRtfIsShown)
{
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\generator Writer;}\\f0\\b Terms\\b0\\par "
                           "Caf\\'e9 \\u8364? and \\{braces\\}\\par}";
    EXPECT_EQ(RtfToPlainText(rtf), QStringLiteral("Terms\nCaf\u00e9 \u20ac and {braces}"));
}

} // namespace
