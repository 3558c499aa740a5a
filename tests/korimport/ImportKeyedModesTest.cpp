// The modes that find target rows by key fields: Update, Append/Update and
// Delete on SQLite, PostgreSQL and MariaDB, with one key field and with two;
// the key choices refused before anything is written; and a row the target
// refuses in the middle of an Update.
#include "ImportFormTestSupport.h"

#include <set>

namespace {

using namespace importtest;

using Rows = std::vector<std::vector<std::string>>;

// The process id keeps test processes that share a server from working on one table. Within a
// process the name never changes, so TearDown drops the table that makeTarget created.
std::string modesTable() { return "imp_modes_" + std::to_string(getpid()); }

// The target holds these three rows before every run; a name "bad" is
// refused by the table.
const Rows Before = {{"1", "a", "one"}, {"2", "b", "two"}, {"3", "c", "three"}};

// Holds the steps the suites below share. A derived SetUp calls startImport and then makeTarget.
// The test calls mapSource, changes any further settings, calls runImport, and then compares
// targetRows and counts with what it expects.
class KeyedModeTest : public ImportFormTest {
protected:
    void TearDown() override
    {
        // The target can still be null here when SetUp stopped early, so it is tested first. A
        // system without a kind needs no server, and nothing is dropped for it. IF EXISTS covers a
        // test that ended before makeTarget, and the drop comes before the base class takes its
        // own state down.
        if (target && target->kind && server)
            query("DROP TABLE IF EXISTS " + quoted(modesTable()));
        ImportFormTest::TearDown();
    }

    void makeTarget()
    {
        // No column is unique, so a second row with id 3 can be inserted, which
        // AppendUpdateByIdAndCode relies on. The CHECK makes the database itself refuse a row, in
        // the middle of a run that was set up correctly.
        run("CREATE TABLE " + quoted(modesTable()) +
            " (id INTEGER, code VARCHAR(10), name VARCHAR(40) CHECK (name <> 'bad'))");
        run("INSERT INTO " + quoted(modesTable()) + " VALUES (1, 'a', 'one'), (2, 'b', 'two'), (3, 'c', 'three')");
    }
    // Adds the CSV source (header "id,code,name" before body), maps it onto
    // the target table and marks the key fields.
    void mapSource(const std::string &body, const std::set<std::string> &keys, std::int32_t mode)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so a caller that
        // must not go on has to look at HasFatalFailure afterwards.
        ASSERT_NE(addSource(writeSource(QString::fromStdString(modesTable()) + ".csv",
                                        QByteArray::fromStdString("id,code,name\n" + body))),
                  nullptr);
        ASSERT_TRUE(prepareAll()) << popupText();
        writeString(mappings()[0], TableMappingProp::TargetTableName, modesTable());
        writeBool(mappings()[0], TableMappingProp::IsNewTable, false);
        // Each field is written, not just the keys, so a key mark set earlier by prepareAll cannot
        // survive. Since keys is a set, count gives 0 or 1, which serves as the flag.
        for (void *field : fieldsOf(mappings()[0]))
            writeBool(field, FieldMappingProp::IsKey, keys.count(readString(field, FieldMappingProp::TargetFieldName)));
        writeInt(import, ImportProp::ImportMode, mode);
    }
    void runImport()
    {
        facade.importFormPrepareStart(service);
        facade.startFlow(flow);
        // One completion post is expected however the run ends, with success, with a refused row
        // or with refused keys. A test that needs a clean count calls forgetImportPosts before
        // this.
        EXPECT_EQ(postsNamed("CSImportFormCompleted"), 1);
    }
    Rows targetRows()
    {
        // Sorting by code as well as id fixes the order when two rows share an id, as (3, c) and
        // (3, z) do after AppendUpdateByIdAndCode. Expected rows must be listed in the same order.
        const sqldialect_test::Answer answer =
            query("SELECT id, code, name FROM " + quoted(modesTable()) + " ORDER BY id, code");
        // EXPECT is used because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(answer.ok) << answer.error;
        Rows made;
        // A null becomes the text "<null>", so that it cannot pass for an empty string in a
        // comparison.
        for (const auto &row : answer.rows)
            made.push_back({row[0].value_or("<null>"), row[1].value_or("<null>"), row[2].value_or("<null>")});
        return made;
    }
    // Inserted, updated, deleted and skipped, as the run counted them.
    std::vector<quint64> counts()
    {
        // The order must stay that of ModeCase::counts, because the two vectors are compared whole
        // and the message check picks its numbers by index.
        return {progressValue(ProgressProp::Added), progressValue(ProgressProp::Updated),
                progressValue(ProgressProp::Deleted), progressValue(ProgressProp::Skipped)};
    }
};

// ---- The modes on each system ------------------------------------------------------------------

struct ModeCase {
    const char *name;
    std::int32_t mode;
    // The rows only; mapSource puts the header before them.
    const char *source;
    // Target field names, exactly as the mapping reports them.
    std::set<std::string> keys;
    Rows after;
    std::vector<quint64> counts; // inserted, updated, deleted, skipped
};

// In UpdateById the quoted CSV value becomes O'Reilly "Ltd", so both kinds of quote must survive
// the update; id 4 matches nothing and counts as skipped, giving {0, 1, 0, 1}. DeleteById removes
// row 1 although its code and name differ from the file, because only id is compared. With id and
// code as keys, "3,z" does not match (3, c): Update skips it, while Append/Update inserts it as a
// new row.
const ModeCase Cases[] = {
    {"UpdateById", ModeUpdate, "2,b,\"O'Reilly \"\"Ltd\"\"\"\n4,d,four\n", {"id"},
     {{"1", "a", "one"}, {"2", "b", "O'Reilly \"Ltd\""}, {"3", "c", "three"}}, {0, 1, 0, 1}},
    {"AppendUpdateById", ModeAppendUpdate, "2,b,TWO\n4,d,four\n5,e,five\n", {"id"},
     {{"1", "a", "one"}, {"2", "b", "TWO"}, {"3", "c", "three"}, {"4", "d", "four"}, {"5", "e", "five"}},
     {2, 1, 0, 0}},
    {"DeleteById", ModeDelete, "1,x,whatever\n3,c,three\n9,z,none\n", {"id"}, {{"2", "b", "two"}}, {0, 0, 2, 1}},
    // With two key fields a row matches only when both agree.
    {"UpdateByIdAndCode", ModeUpdate, "2,b,TWO\n3,z,THREE\n", {"id", "code"},
     {{"1", "a", "one"}, {"2", "b", "TWO"}, {"3", "c", "three"}}, {0, 1, 0, 1}},
    {"AppendUpdateByIdAndCode", ModeAppendUpdate, "3,z,new\n", {"id", "code"},
     {{"1", "a", "one"}, {"2", "b", "two"}, {"3", "c", "three"}, {"3", "z", "new"}}, {1, 0, 0, 0}},
    {"DeleteByIdAndCode", ModeDelete, "1,a,x\n2,z,y\n", {"id", "code"}, {{"2", "b", "two"}, {"3", "c", "three"}},
     {0, 0, 1, 1}},
    // A key value that is empty in the file matches no row.
    {"UpdateByEmptyCode", ModeUpdate, "1,,ONE\n", {"code"}, Before, {0, 0, 0, 1}},
};

class KeyedModeOnSystemTest : public KeyedModeTest,
                              public ::testing::WithParamInterface<std::tuple<const System *, const ModeCase *>> {
protected:
    void SetUp() override
    {
        KeyedModeTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked before more is built on it.
        if (HasFatalFailure())
            return;
        const System *system = std::get<0>(GetParam());
        if (system->kind) {
            std::optional<kordrivers_test::TestServer> found;
            ZELMORA_REQUIRE_SERVER(system->kind, found);
        }
        ASSERT_TRUE(startImport(*system)) << errorsText();
        makeTarget();
    }
};

TEST_P(KeyedModeOnSystemTest, TheMatchingRowsChangeAndTheRunCountsThem)
{
    const ModeCase &one = *std::get<1>(GetParam());
    mapSource(one.source, one.keys, one.mode);
    // Without this check a failed mapping would still be validated and run, and would bury the
    // first failure under others.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(facade.importFormValidateImportConfigurations(service, TCMImportProperty(ImportProp::ImportMode)))
        << popupText();
    runImport();
    EXPECT_TRUE(readFlag(progress, ProgressProp::Succeeded)) << popupText();
    EXPECT_EQ(targetRows(), one.after);
    EXPECT_EQ(counts(), one.counts);
    EXPECT_EQ(progressValue(ProgressProp::Errors), 0u);
    // The table's counts end the run's messages.
    const std::vector<std::string> messages = readTexts(progress, ProgressProp::Messages);
    // Calling back on an empty vector is undefined, so this has to end the test.
    ASSERT_FALSE(messages.empty());
    // For UpdateById the text after the table name reads "0 inserted, 1 updated, 0 deleted, 1
    // skipped, 0 error(s)."
    EXPECT_EQ(messages.back(), "Table \"" + modesTable() + "\": " + std::to_string(one.counts[0]) + " inserted, " +
                                   std::to_string(one.counts[1]) + " updated, " + std::to_string(one.counts[2]) +
                                   " deleted, " + std::to_string(one.counts[3]) + " skipped, 0 error(s).");
}

// Three systems times seven cases give 21 tests.
INSTANTIATE_TEST_SUITE_P(ModesAndSystems, KeyedModeOnSystemTest,
                         ::testing::Combine(::testing::Values(&Sqlite, &Postgres, &MariaDb),
                                            ::testing::ValuesIn([] {
                                                // The parameters are pointers into Cases, which has
                                                // static storage and so outlives the tests.
                                                std::vector<const ModeCase *> all;
                                                for (const ModeCase &one : Cases)
                                                    all.push_back(&one);
                                                return all;
                                            }())),
                         [](const auto &info) {
                             // GoogleTest needs names that are unique and made of letters, digits
                             // and underscores, so a new case name must keep to that.
                             return std::string(std::get<0>(info.param)->name) + std::get<1>(info.param)->name;
                         });

// ---- A row the target refuses ------------------------------------------------------------------

class KeyedModeFailureTest : public KeyedModeTest, public ::testing::WithParamInterface<const System *> {
protected:
    void SetUp() override
    {
        KeyedModeTest::SetUp();
        if (HasFatalFailure())
            return;
        if (GetParam()->kind) {
            std::optional<kordrivers_test::TestServer> found;
            ZELMORA_REQUIRE_SERVER(GetParam()->kind, found);
        }
        ASSERT_TRUE(startImport(*GetParam())) << errorsText();
        makeTarget();
    }
};

TEST_P(KeyedModeFailureTest, RowsBeforeARefusedUpdateStayAndTheRowsAfterItAreNotWritten)
{
    mapSource("1,a,ONE\n2,b,bad\n3,c,THREE\n", {"id"}, ModeUpdate);
    runImport();
    // Row 1 keeps its new name after the failure, so the run does not undo earlier updates. Row 3
    // still has its old name because the run stopped at the refused row.
    EXPECT_EQ(targetRows(), (Rows{{"1", "a", "ONE"}, {"2", "b", "two"}, {"3", "c", "three"}}));
    ASSERT_EQ(popups().size(), 1u) << popupText();
    // The message counts the header as row 1, so the second data row, "2,b,bad", is row 3.
    EXPECT_NE(popups()[0].find("Row 3 of \"" + modesTable() + "\" was not imported"), std::string::npos) << popups()[0];
    EXPECT_FALSE(readFlag(progress, ProgressProp::Succeeded));
    EXPECT_EQ(progressValue(ProgressProp::Updated), 1u);
    EXPECT_EQ(progressValue(ProgressProp::Errors), 1u);
}

TEST_P(KeyedModeFailureTest, GoingOnAfterErrorsUpdatesTheRowsAfterTheRefusedOne)
{
    mapSource("1,a,ONE\n2,b,bad\n3,c,THREE\n", {"id"}, ModeUpdate);
    // Set after mapSource and before the run, this is the only difference in setup from the test
    // above.
    writeBool(import, ImportProp::ContinueOnError, true);
    runImport();
    EXPECT_EQ(targetRows(), (Rows{{"1", "a", "ONE"}, {"2", "b", "two"}, {"3", "c", "THREE"}}));
    // Rows 1 and 3 are updated. The refused row counts as an error and not as skipped.
    EXPECT_EQ(progressValue(ProgressProp::Updated), 2u);
    EXPECT_EQ(progressValue(ProgressProp::Errors), 1u);
    EXPECT_EQ(readTexts(progress, ProgressProp::Messages).back(),
              "Table \"" + modesTable() + "\": 0 inserted, 2 updated, 0 deleted, 0 skipped, 1 error(s).");
}

INSTANTIATE_TEST_SUITE_P(Systems, KeyedModeFailureTest, ::testing::Values(&Sqlite, &Postgres, &MariaDb),
                         [](const auto &info) { return std::string(info.param->name); });

// ---- The key choices ---------------------------------------------------------------------------

struct KeyChoice {
    const char *name;
    std::int32_t mode;
    std::set<std::string> keys;
    const char *refusal; // empty when the run goes ahead; %T stands for the table
};

// Runs on SQLite alone, so these cases need no server.
class KeyChoiceTest : public KeyedModeTest, public ::testing::WithParamInterface<KeyChoice> {
protected:
    void SetUp() override
    {
        KeyedModeTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(startImport(Sqlite)) << errorsText();
        makeTarget();
    }
};

TEST_P(KeyChoiceTest, AKeyThatCannotFindRowsIsRefusedBeforeAnythingIsWritten)
{
    // The mapping is built here instead of with mapSource because the file has a fourth column and
    // the test also chooses which fields are selected.
    const KeyChoice &choice = GetParam();
    // The file's "note" column has no field in the target.
    ASSERT_NE(addSource(writeSource("keys.csv", "id,code,name,note\n2,b,TWO,x\n")), nullptr);
    ASSERT_TRUE(prepareAll()) << popupText();
    writeString(mappings()[0], TableMappingProp::TargetTableName, modesTable());
    std::vector<void *> fields = fieldsOf(mappings()[0]);
    for (void *field : fields) {
        const std::string name = readString(field, FieldMappingProp::TargetFieldName);
        writeBool(field, FieldMappingProp::IsKey, choice.keys.count(name));
        // Only the fields chosen as keys are written when the name is.
        if (choice.name == std::string("OnlyKeys"))
            writeBool(field, FieldMappingProp::IsSelected, choice.keys.count(name));
        else if (name == "note")
            writeBool(field, FieldMappingProp::IsSelected, choice.keys.count(name));
    }
    writeInt(import, ImportProp::ImportMode, choice.mode);
    const bool valid =
        facade.importFormValidateImportConfigurations(service, TCMImportProperty(ImportProp::ImportMode));
    std::string refusal = choice.refusal;
    // Only the first %T is replaced, and 2 is its length. The name has to be filled in here
    // because it depends on the process id.
    if (const std::size_t at = refusal.find("%T"); at != std::string::npos)
        refusal.replace(at, 2, modesTable());
    EXPECT_EQ(valid, refusal.empty()) << popupText();
    if (!refusal.empty()) {
        ASSERT_EQ(popups().size(), 1u) << popupText();
        EXPECT_EQ(popups()[0], refusal);
    }
    // The run checks again on its own and writes nothing when refused.
    forgetImportPosts();
    runImport();
    EXPECT_EQ(readFlag(progress, ProgressProp::Succeeded), refusal.empty()) << popupText();
    // Only Composite goes ahead: "2,b" matches on both keys and the name becomes TWO. In the
    // refused cases the rows must equal Before.
    EXPECT_EQ(targetRows(), refusal.empty() ? (Rows{{"1", "a", "one"}, {"2", "b", "TWO"}, {"3", "c", "three"}})
                                            : Before);
    if (!refusal.empty()) {
        ASSERT_EQ(popups().size(), 1u) << popupText();
        EXPECT_EQ(popups()[0], refusal);
    }
}

// None and NoneForDelete expect the same text, so the need for a key is shown in two modes.
// Composite has two keys and still passes, because name is left to update.
INSTANTIATE_TEST_SUITE_P(
    Choices, KeyChoiceTest,
    ::testing::Values(KeyChoice{"None", ModeUpdate, {}, "Choose the key fields for this mode."},
                      KeyChoice{"NoneForDelete", ModeDelete, {}, "Choose the key fields for this mode."},
                      KeyChoice{"MissingInTarget", ModeAppendUpdate, {"note"},
                                "The key field \"note\" is not a field of the target table \"%T\"."},
                      KeyChoice{"OnlyKeys", ModeUpdate, {"id"},
                                "Choose at least one field of \"%T\" to update besides the key fields."},
                      KeyChoice{"Composite", ModeUpdate, {"id", "code"}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
