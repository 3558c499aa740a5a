// Filling an activity's template from the item of an activity page: users,
// rights, object links with their hints, markup in remote values, unknown
// templates and unreadable items.
#include "ActivityRecord.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Text that is not valid JSON gives an empty object and no error, so a slip in a literal shows up
// as missing keys.
QJsonObject itemOf(const char *json) { return QJsonDocument::fromJson(json).object(); }

// One activity: a template with names in square brackets, and an item whose "tg" list holds a tag
// for each name under "tn". The sentence is the expected rich text.
struct FillCase {
    const char *name;
    const char *templateContent;
    const char *item;
    const char *sentence;
    // One entry for each link of the sentence, in the same order. A user link has an empty action
    // but still takes its place, so that later links keep their index.
    QStringList actions;
    QStringList hints;
    // Empty unless the activity names exactly one user.
    const char *avatarUser;
};

class FillActivity : public testing::TestWithParam<FillCase> {};

TEST_P(FillActivity, GivesSentenceLinksAndHints)
{
    const FillCase &c = GetParam();
    TActivityEntry entry;
    QString error;
    ASSERT_TRUE(FillActivityEntry(itemOf(c.item), QString::fromUtf8(c.templateContent), entry, error)) << qPrintable(error);
    // A user shows as first name, space, last name: "Bo" without a last name gives "Bo " with the
    // space kept. Without names the user_id is shown, and without that the first eight characters
    // of the id. Names and values are escaped here, so that only the filler's own tags act as
    // markup.
    EXPECT_EQ(entry.sentence, QString::fromUtf8(c.sentence));
    // The action is written back as compact JSON with its keys sorted, as QJsonObject keeps them.
    // In TableProfilePath the item has sn before r1, and the expected text has r1 before sn.
    EXPECT_EQ(entry.actionJsons, c.actions);
    // Hints are plain text and therefore not escaped. A user's hint adds the user_id in brackets,
    // or N/A when names are known but no user_id is.
    EXPECT_EQ(entry.actionHints, c.hints);
    EXPECT_EQ(entry.avatarUserUUID, QString::fromUtf8(c.avatarUser));
}

// Parts the object's name from its kind in a hint.
const QString CRLF2 = QStringLiteral("\r\n\r\n");

// The path in a hint depends on conn_type: with c, d and s given, type 2 yields /c/d/s while type
// 1 leaves out the database and yields /c/s. A table profile adds the table from r1 at the end.
// Rights are read as a number or as text, and a value outside 1 to 3 empties the placeholder, as a
// missing tag does.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillActivity,
    testing::Values(
        FillCase{"OneNamedUser", "[u] saved",
                 R"({"ts":0,"tg":[{"t":"ui","tn":"u","v":"u-1","first_name":"Ann","last_name":"Lee","user_id":"ann@x.io"}]})",
                 "<a><b>Ann Lee</b></a> saved", {QString()}, {"Ann Lee (ann@x.io)"}, "u-1"},
        FillCase{"TwoUsersShareNoAvatar", "[u] met",
                 R"({"ts":0,"tg":[{"t":"ui","tn":"u","v":"u-1","user_id":"a@x"},{"t":"ui","tn":"u","v":"u-2","first_name":"Bo"}]})",
                 "<a><b>a@x</b></a>, <a><b>Bo </b></a> met", {QString(), QString()}, {"a@x", "Bo  (N/A)"}, ""},
        FillCase{"UserWithoutNamesShowsEightCharacters", "[u]",
                 R"({"ts":0,"tg":[{"t":"ui","tn":"u","v":"0123456789abcdef"}]})",
                 "<a><b>01234567</b></a>", {QString()}, {"0123456789abcdef"}, "0123456789abcdef"},
        FillCase{"Rights1", "[r]", R"({"ts":0,"tg":[{"t":"x","tn":"r","v":"","rights":1}]})", "Can View", {}, {}, ""},
        FillCase{"Rights2", "[r]", R"({"ts":0,"tg":[{"t":"x","tn":"r","v":"","rights":"2"}]})", "Can Edit", {}, {}, ""},
        FillCase{"Rights3", "[r]", R"({"ts":0,"tg":[{"t":"x","tn":"r","v":"","rights":3}]})", "Can Manage & Edit", {}, {}, ""},
        FillCase{"Rights4IsEmpty", "x[r]y", R"({"ts":0,"tg":[{"t":"x","tn":"r","v":"","rights":4}]})", "xy", {}, {}, ""},
        FillCase{"WorkspaceLink", "open [o]",
                 R"({"ts":0,"tg":[{"t":"o","tn":"o","v":"Sales","ap":{"action_type":1,"wi":"w-1"}}]})",
                 "open <a>Sales</a>", {R"({"action_type":1,"wi":"w-1"})"}, {"Sales" + CRLF2 + "BI Workspace"}, ""},
        FillCase{"QueryPathWithDatabaseOnPostgreSQL", "[o]",
                 R"({"ts":0,"conn_type":2,"tg":[{"t":"o","tn":"o","v":"q","ap":{"action_type":6,"cn":"c","dn":"d","sn":"s"}}]})",
                 "<a>q</a>", {R"({"action_type":6,"cn":"c","dn":"d","sn":"s"})"},
                 {"q" + CRLF2 + "Query\r\n/c/d/s"}, ""},
        FillCase{"QueryPathWithoutDatabaseOnMySQL", "[o]",
                 R"({"ts":0,"conn_type":1,"tg":[{"t":"o","tn":"o","v":"q","ap":{"action_type":6,"cn":"c","dn":"d","sn":"s"}}]})",
                 "<a>q</a>", {R"({"action_type":6,"cn":"c","dn":"d","sn":"s"})"}, {"q" + CRLF2 + "Query\r\n/c/s"}, ""},
        FillCase{"TableProfilePath", "[o]",
                 R"({"ts":0,"conn_type":5,"tg":[{"t":"o","tn":"o","v":"p","ap":{"action_type":8,"cn":"c","dn":"d","sn":"s","r1":"t"}}]})",
                 "<a>p</a>", {R"({"action_type":8,"cn":"c","dn":"d","r1":"t","sn":"s"})"},
                 {"p" + CRLF2 + "Table Profile\r\n/c/d/s/t"}, ""},
        FillCase{"ConnectionKindFromItem", "[o]",
                 R"({"ts":0,"conn_type":11,"tg":[{"t":"o","tn":"o","v":"r","ap":{"action_type":2,"ci":"c-1"}}]})",
                 "<a>r</a>", {R"({"action_type":2,"ci":"c-1"})"}, {"r" + CRLF2 + "Redis Connection"}, ""},
        FillCase{"ModelLevelAbsentIsPhysical", "[o]",
                 R"({"ts":0,"tg":[{"t":"o","tn":"o","v":"m","ap":{"action_type":4}}]})", "<a>m</a>",
                 {R"({"action_type":4})"}, {"m" + CRLF2 + "Physical Model"}, ""},
        FillCase{"ObjectWithoutActionStaysPlainAndLaterLinksKeepTheirEntries", "[a] then [o]",
                 R"({"ts":0,"tg":[{"t":"o","tn":"a","v":"plain"},{"t":"o","tn":"o","v":"S","ap":{"action_type":7}}]})",
                 "plain then <a>S</a>", {R"({"action_type":7})"}, {"S" + CRLF2 + "Snippet"}, ""},
        FillCase{"MissingTagEmptiesThePlaceholder", "[u] did [o].", R"({"ts":0,"tg":[]})", " did .", {}, {}, ""},
        FillCase{"MarkupInValuesAndNamesIsEscaped", "[u] renamed [o]",
                 R"({"ts":0,"tg":[{"t":"ui","tn":"u","v":"u","first_name":"<a>x","last_name":"&amp;"},{"t":"o","tn":"o","v":"<b>A & B</b><a>","ap":{"action_type":1}}]})",
                 "<a><b>&lt;a&gt;x &amp;amp;</b></a> renamed <a>&lt;b&gt;A &amp; B&lt;/b&gt;&lt;a&gt;</a>",
                 {QString(), R"({"action_type":1})"}, {"<a>x &amp; (N/A)", "<b>A & B</b><a>" + CRLF2 + "BI Workspace"}, "u"}),
    [](const testing::TestParamInfo<FillCase> &info) { return std::string(info.param.name); });

// Ids are compared with case, and the first of two equal ids wins. An empty result stands for an
// unknown template.
TEST(ActivityRecord, TheTemplateIsChosenByExactIdAndAnUnknownOneSkipsTheItem)
{
    const QList<libkorInterface::STCloudActivityTemplate> templates{
        {QStringLiteral("a"), QStringLiteral("first")}, {QStringLiteral("a"), QStringLiteral("second")},
        {QStringLiteral("b"), QString()}};
    EXPECT_EQ(ChooseActivityTemplate(itemOf(R"({"ti":"a"})"), templates), QStringLiteral("first"));
    EXPECT_TRUE(ChooseActivityTemplate(itemOf(R"({"ti":"A"})"), templates).isEmpty());
    // A known template with empty content looks the same to the caller as an unknown one.
    EXPECT_TRUE(ChooseActivityTemplate(itemOf(R"({"ti":"b"})"), templates).isEmpty());
    EXPECT_TRUE(ChooseActivityTemplate(itemOf(R"({"ti":"zzz"})"), templates).isEmpty());
    EXPECT_TRUE(ChooseActivityTemplate(itemOf(R"({})"), templates).isEmpty());
}

TEST(ActivityRecord, TimesAreWholeSecondsBeyond2038)
{
    TActivityEntry entry;
    QString error;
    // Milliseconds, here as text, are cut to whole seconds and not rounded: 1700000000999 gives
    // 1700000000.
    ASSERT_TRUE(FillActivityEntry(itemOf(R"({"ts":"1700000000999","tg":[]})"), QStringLiteral("x"), entry, error));
    EXPECT_EQ(entry.unixSeconds, 1700000000);
    // The result, 4102444800, is above 2147483647, so a signed 32-bit field would not hold it.
    ASSERT_TRUE(FillActivityEntry(itemOf(R"({"ts":4102444800000,"tg":[]})"), QStringLiteral("x"), entry, error));
    EXPECT_EQ(entry.unixSeconds, 4102444800LL); // 2100-01-01
}

TEST(ActivityRecord, AnUnreadableItemIsRefusedWithAReason)
{
    TActivityEntry entry;
    QString error;
    EXPECT_FALSE(FillActivityEntry(itemOf(R"({"ts":"soon","tg":[]})"), QStringLiteral("x"), entry, error));
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the next check sees only the message of the second refusal.
    error.clear();
    // A tag's value must be a simple one; an object in its place refuses the whole item.
    EXPECT_FALSE(FillActivityEntry(itemOf(R"({"ts":1,"tg":[{"t":"o","tn":"o","v":{"x":1}}]})"), QStringLiteral("[o]"),
                                   entry, error));
    EXPECT_EQ(error, QStringLiteral("Not a value"));
    // A refused item leaves no half-filled sentence behind.
    EXPECT_TRUE(entry.sentence.isEmpty());
}

TEST(ActivityRecord, ANonObjectTagEndsTheScanAndTagsWithoutAllKeysArePassedOver)
{
    TActivityEntry entry;
    QString error;
    // The first tag has no "t" and is skipped, the second fills the placeholder with A, and the 7
    // ends the scan before B is reached.
    ASSERT_TRUE(FillActivityEntry(
        itemOf(R"({"ts":0,"tg":[{"tn":"o","v":"no type"},{"t":"o","tn":"o","v":"A"},7,{"t":"o","tn":"o","v":"B"}]})"),
        QStringLiteral("[o]"), entry, error));
    EXPECT_EQ(entry.sentence, QStringLiteral("A"));
}

TEST(ActivityRecord, WithoutTagsThePanelStaysEmpty)
{
    TActivityEntry entry;
    QString error;
    // Without "tg" the call still succeeds but leaves the entry as it was: 5000 would be 5
    // seconds, yet the time stays 0. An empty "tg" list differs, as it fills the sentence with
    // emptied placeholders.
    ASSERT_TRUE(FillActivityEntry(itemOf(R"({"ts":5000})"), QStringLiteral("[u] saved"), entry, error));
    EXPECT_TRUE(entry.sentence.isEmpty());
    EXPECT_EQ(entry.unixSeconds, 0);
}

// The cursor may come as text or as a number and is passed on unchanged, without the division that
// "ts" gets.
TEST(ActivityRecord, ThePagingCursorIsTheItemsOldestTimestampOrMinusOne)
{
    EXPECT_EQ(ActivityOldestTimestamp(itemOf(R"({"oldest_timestamp":"123"})")), 123);
    EXPECT_EQ(ActivityOldestTimestamp(itemOf(R"({"oldest_timestamp":4102444800})")), 4102444800LL);
    EXPECT_EQ(ActivityOldestTimestamp(itemOf(R"({})")), -1);
}

} // namespace
