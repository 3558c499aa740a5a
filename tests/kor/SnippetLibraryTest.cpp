// The user's code snippets in the local project: saved through the snippet
// form service with their placeholder ranges, kept on disk across runs,
// edited, duplicated, deleted and listed again by a fetch that the program
// hears about.
#include "RecentsTestSupport.h"

#include "KorFetchLists.h"

namespace {

using namespace recentstest;
using namespace libkorInterface;

// Drives the snippet form service from a new object to its file and back. A test calls start, gets
// a working copy from designed, writes it with fill and saves it; restart then closes the service
// and starts again, so what expectHolds compares has been through the disk. The fixture has a
// single service member, which ties the steps together: saving, fetching and closing all act on
// the form that designed opened last.
constexpr qint32 ProjectSnippets = 19;
constexpr qint32 SnippetName = 1;
constexpr qint32 SnippetConnTypeProp = 22;
constexpr qint32 SnippetLabel = 23;
constexpr qint32 SnippetComment = 24;
constexpr qint32 SnippetText = 25;
constexpr qint32 SnippetPlaceholders = 26;
constexpr qint32 RangeLocation = 0;
constexpr qint32 RangeLength = 1;

// Serves as both input for fill and expectation for expectHolds, so the two can't drift apart.
// Each range is a location followed by a length.
struct Written {
    std::string name, text, label, comment;
    std::int32_t connType;
    std::vector<std::pair<qint64, qint64>> ranges;
};

class SnippetLibraryTest : public RecentsTest {
protected:
    std::vector<void *> snippets() { return list(localProject(), ProjectSnippets); }

    // The working copy of a service made and prepared by prepare.
    void *designed(const std::function<void(void *service)> &prepare)
    {
        // Replaces the service member without deleting the old one, so callers close an earlier
        // form first, through closeService or restart.
        service = facade.createFormService(FormTypeSnippetForm);
        facade.setFormServiceUsingHolder(service, localProject());
        prepare(service);
        facade.openFormService(service);
        return facade.designFormGetDirtyObjectRef(service);
    }
    void fill(void *snippet, const Written &values)
    {
        writeString(snippet, SnippetName, values.name);
        writeString(snippet, SnippetText, values.text);
        writeString(snippet, SnippetLabel, values.label);
        writeString(snippet, SnippetComment, values.comment);
        writeInt(snippet, SnippetConnTypeProp, values.connType);
        void *accessor = facade.beginReadWriteAccess(snippet);
        // Clearing first makes fill usable on a copy that already has ranges: going from two
        // placeholders to one leaves one, not three.
        kor::objectRemoveAllObjects(facade.FCCHandle, accessor, SnippetPlaceholders, 1);
        std::vector<void *> made;
        for (std::size_t i = 0; i < values.ranges.size(); ++i)
            made.push_back(
                kor::objectInsertNewObject(facade.FCCHandle, accessor, SnippetPlaceholders, Range, std::int32_t(i)));
        facade.endAccess(accessor);
        // The new ranges are written only after the snippet's own access has ended, each under its
        // own access; made carries their handles across.
        for (std::size_t i = 0; i < made.size(); ++i) {
            // A fatal assertion leaves only fill, so the calling test carries on to its next
            // statement.
            ASSERT_NE(made[i], nullptr);
            void *range = facade.beginReadWriteAccess(made[i]);
            kor::objectWriteInt64(range, RangeLocation, values.ranges[i].first, -1);
            kor::objectWriteInt64(range, RangeLength, values.ranges[i].second, -1);
            facade.endAccess(range);
        }
    }
    void expectHolds(void *snippet, const Written &values)
    {
        EXPECT_EQ(readString(snippet, SnippetName), values.name);
        EXPECT_EQ(readString(snippet, SnippetText), values.text);
        EXPECT_EQ(readString(snippet, SnippetLabel), values.label);
        EXPECT_EQ(readString(snippet, SnippetComment), values.comment);
        EXPECT_EQ(readInt(snippet, SnippetConnTypeProp), values.connType);
        std::vector<std::pair<qint64, qint64>> ranges;
        for (void *range : list(snippet, SnippetPlaceholders))
            ranges.emplace_back(readInt64(range, RangeLocation), readInt64(range, RangeLength));
        // Comparing whole vectors catches a wrong count or order as well as a wrong number.
        EXPECT_EQ(ranges, values.ranges);
    }
    void closeService()
    {
        facade.deleteFormService(service);
        service = nullptr;
    }
    void restart()
    {
        // The form belongs to the run that is about to end, so it is closed before the new start.
        // Tests may call this with or without an open form.
        if (service)
            closeService();
        start();
    }

    void *service = nullptr;
    // Text comes before label here, unlike in the property numbers. The ranges cover offsets 29 to
    // 33 and 44 to 45, inside the 47 characters of the text.
    const Written orders{"Top orders", "SELECT * FROM orders WHERE total > 100 LIMIT 10", "Reports",
                         "Biggest ORDER totals", qint32(ccPGSQL), {{29, 5}, {44, 2}}};
};

} // namespace

TEST_F(SnippetLibraryTest, ANewSnippetKeepsItsPlaceholdersAcrossARestart)
{
    start();
    void *snippet = designed([this](void *s) { facade.designFormPrepareNewObject(s, localProject(), Snippet); });
    ASSERT_NE(snippet, nullptr);
    EXPECT_TRUE(facade.designFormIsNew(service));
    fill(snippet, orders);
    EXPECT_EQ(facade.designFormSave(service, false), 0);
    EXPECT_FALSE(facade.designFormIsNew(service));
    // The list already holds the snippet before the restart, which separates a failed save from a
    // failed reload.
    ASSERT_EQ(snippets().size(), 1u);

    restart();
    const std::vector<void *> kept = snippets();
    ASSERT_EQ(kept.size(), 1u);
    expectHolds(kept[0], orders);
}

TEST_F(SnippetLibraryTest, EditsDuplicatesAndDeletesAreKeptOnDisk)
{
    start();
    fill(designed([this](void *s) { facade.designFormPrepareNewObject(s, localProject(), Snippet); }), orders);
    ASSERT_EQ(facade.designFormSave(service, false), 0);
    restart();

    // Edit: fewer placeholders and another text.
    Written edited = orders;
    edited.text = "SELECT 1";
    // Offset 7 with length 1 is the digit in "SELECT 1".
    edited.ranges = {{7, 1}};
    // Taken after the restart, since handles from the earlier run aren't carried over. It stays in
    // use for both the edit and the duplicate, with no restart between them.
    void *original = snippets().at(0);
    void *copy = designed([&](void *s) { facade.designFormPrepareExistingObject(s, original); });
    ASSERT_TRUE(facade.designFormFetch(service));
    // The working copy is asked for again because the pointer returned by designed dates from
    // before the fetch.
    copy = facade.designFormGetDirtyObjectRef(service);
    fill(copy, edited);
    ASSERT_EQ(facade.designFormSave(service, false), 0);
    closeService();

    // Duplicate under the same name is refused; under another it is kept.
    void *twin = designed([&](void *s) { facade.designFormPrepareDuplicateObject(s, original); });
    ASSERT_TRUE(facade.designFormFetch(service));
    twin = facade.designFormGetDirtyObjectRef(service);
    // The twin still has the name "Top orders", so the save answers 1 instead of 0. The form
    // survives the refusal: the same service saves once the name is changed.
    EXPECT_EQ(facade.designFormSave(service, true), 1);
    writeString(twin, SnippetName, "Top orders 2");
    ASSERT_EQ(facade.designFormSave(service, true), 0);

    restart();
    std::vector<void *> kept = snippets();
    ASSERT_EQ(kept.size(), 2u);
    expectHolds(kept[0], edited);
    // The duplicate was made after the edit was saved, so it is expected to have the edited text
    // and range and to differ in name alone.
    Written second = edited;
    second.name = "Top orders 2";
    expectHolds(kept[1], second);

    ASSERT_TRUE(facade.deleteObject(kept[0], false, TCMForeignKeyChecksType(0)));
    // Checked once in the running project and again after the restart, so a deletion that never
    // reached the file would show.
    EXPECT_EQ(snippets().size(), 1u);
    restart();
    kept = snippets();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readString(kept[0], SnippetName), "Top orders 2");
}

TEST_F(SnippetLibraryTest, AFetchOfAProjectsSnippetsIsAnnouncedForThatProject)
{
    start();
    // Starting up may already have posted this notification, so the test waits for the count to
    // rise rather than for any post.
    const std::size_t before = countOf("ProjectObjectListFetched");
    ASSERT_TRUE(fetcher.fetchSnippets(localProject()));
    ASSERT_TRUE(waitFor([&] { return countOf("ProjectObjectListFetched") > before; }));
    const Posted posted = postsOf("ProjectObjectListFetched").back();
    EXPECT_EQ(posted.subject, localProject());
    std::uint64_t type = 0;
    // The type is read from the first eight bytes of the post's info; memcpy avoids assuming that
    // the buffer is aligned for a 64-bit integer.
    std::memcpy(&type, posted.info.data(), sizeof type);
    EXPECT_EQ(type, std::uint64_t(Snippet));
    // Only a project has snippets.
    EXPECT_FALSE(fetcher.fetchSnippets(context()));
}

TEST_F(SnippetLibraryTest, ASnippetCannotBeCopiedIntoItsOwnProjectOrOutsideAProject)
{
    start();
    fill(designed([this](void *s) { facade.designFormPrepareNewObject(s, localProject(), Snippet); }), orders);
    ASSERT_EQ(facade.designFormSave(service, false), 0);
    void *snippet = snippets().at(0);
    const QList<void *> objects{snippet};
    // The two refusals differ in target: the project that already holds the snippet, then the
    // context, which is no project.
    EXPECT_FALSE(facade.copyFiles(&objects, nullptr, localProject(), false));
    EXPECT_FALSE(facade.copyFiles(&objects, nullptr, context(), true));
    EXPECT_EQ(snippets().size(), 1u);
}

TEST_F(SnippetLibraryTest, AnUnreadableSnippetFileIsLeftAloneAndNothingIsListed)
{
    const QString path = QDir(settings.path()).filePath(QStringLiteral("LocalSnippets.json"));
    {
        // The inner scope closes the file, so its bytes are written out before start can read
        // them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{not json");
    }
    start();
    EXPECT_TRUE(snippets().empty());
    // An empty list alone would not show whether the file had been overwritten with an empty
    // library; comparing the bytes does.
    EXPECT_EQ(bytesOf(path), QByteArray("{not json"));
}
