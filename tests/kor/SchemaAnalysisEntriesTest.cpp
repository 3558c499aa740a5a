// The schema analysis of a MongoDB collection over the stand-in server: the
// fields its documents hold, by path in the order they first appear, how
// many documents hold each and the kinds of value found, and the scenes the
// window is shown; what cannot be analysed says why.
#include "MongoCollectionTest.h"

using namespace chartstest;

namespace {

// One entry of a scene's field list as a plain value, so that a whole analysis can be compared in
// one expectation, the order of the entries included. The kinds are kept as one string, so their
// order counts as well: "document 2, string 1" differs from "string 1, document 2".
struct Field {
    QString path;
    // The number of documents the field lies inside: 0 for "to", 1 for "to.city".
    qint32 depth;
    // Documents that hold the path. A null value still counts as held, so "weight" has 3 in the
    // parcels fixture although one of them is null.
    qint64 count;
    // Compared exactly by the defaulted equality. That works because the fixtures hold 4 or 8
    // documents, whose shares (25, 12.5 and so on) are exact in binary; a fixture of 3 documents
    // would need a tolerance.
    double percent;
    QString kinds; // "kind count" items joined by ", "
    bool operator==(const Field &) const = default;
};

// GoogleTest finds this operator by the namespace of Field and uses it when an expectation fails;
// moved to another namespace, a failure would print raw bytes instead.
std::ostream &operator<<(std::ostream &out, const Field &f)
{
    return out << f.path.toStdString() << " depth " << f.depth << " count " << f.count << " " << f.percent << "% ("
               << f.kinds.toStdString() << ")";
}

class SchemaAnalysisTest : public MongoCollectionTest {
protected:
    // The default opens a window for MongoDB; the test of refusals passes the SQLite type to get a
    // window that must turn a collection away.
    void *analysisWindow(TCMFormType type = FormTypeSchemaAnalysis_MONGODB)
    {
        void *service = facade.createFormService(type);
        facade.openFormService(service);
        services.push_back(service);
        return service;
    }
    // Flattens the nested lists and maps of a scene into values. Both lists are walked by index
    // and nothing is sorted, so the result keeps the order the analysis gave and the tests can
    // check it.
    std::vector<Field> fieldsOf(void *scene)
    {
        std::vector<Field> fields;
        void *list = facade.variantMapGetList(scene, QStringLiteral("fields"));
        for (qint64 i = 0; i < facade.variantListSize(list); ++i) {
            void *field = facade.variantListGetMap(list, i);
            QStringList kinds;
            void *kindList = facade.variantMapGetList(field, QStringLiteral("kinds"));
            for (qint64 k = 0; k < facade.variantListSize(kindList); ++k) {
                void *kind = facade.variantListGetMap(kindList, k);
                // A kind named "int" found in 4 documents becomes "int 4".
                kinds.append(facade.variantMapGetString(kind, QStringLiteral("kind")) + QLatin1Char(' ') +
                             QString::number(facade.variantMapGetInt64(kind, QStringLiteral("count"))));
            }
            fields.push_back({facade.variantMapGetString(field, QStringLiteral("path")),
                              facade.variantMapGetInt(field, QStringLiteral("depth")),
                              facade.variantMapGetInt64(field, QStringLiteral("count")),
                              facade.variantMapGetDouble(field, QStringLiteral("percent")),
                              kinds.join(QStringLiteral(", "))});
        }
        return fields;
    }
};

} // namespace

TEST_F(SchemaAnalysisTest, FieldsAreCountedByPathAndKindInTheOrderTheyFirstAppear)
{
    // The four documents differ on purpose: "to" is a document twice and a string once, "weight"
    // has three kinds, "tags" occurs once, and the last document holds nothing but its _id. With
    // four of them, one document is 25 percent.
    ASSERT_TRUE(mongo.loadFixture(R"({"shop": {"parcels": [
        {"_id": 1, "to": {"city": "Oslo", "zip": "0150"}, "weight": 2},
        {"_id": 2, "to": {"city": "Bergen"}, "weight": 2.5, "tags": ["x"]},
        {"_id": 3, "to": "unknown", "weight": null},
        {"_id": 4}]}})"));
    void *parcels = standInCollection("parcels");
    ASSERT_NE(parcels, nullptr);
    void *window = analysisWindow();
    // Here the window makes its visualizer before the analysis; the shop test below leaves that
    // step out.
    facade.schemaAnalysisFormInitVisualizer(window);
    void *visualizer = facade.schemaAnalysisFormObtainSchemaVisualizerRef(window);
    ASSERT_NE(visualizer, nullptr);

    ASSERT_TRUE(facade.schemaAnalysisFormAnalyzeObjectSchema(window, parcels)) << errorsText();
    // The handle is kept because the checks of "shown" below compare scenes by pointer, not by
    // content.
    void *scene = facade.variantMapGetMap(visualizer, QStringLiteral("analysed"));
    EXPECT_EQ(facade.variantMapGetString(scene, QStringLiteral("database")), QStringLiteral("shop"));
    EXPECT_EQ(facade.variantMapGetString(scene, QStringLiteral("collection")), QStringLiteral("parcels"));
    EXPECT_EQ(facade.variantMapGetInt64(scene, QStringLiteral("documents")), 4);
    // Percentages are of all four documents, also for embedded fields: "to.city" is in 2 of 4, so
    // 50, not 100 percent of the two embedded documents. Embedded fields follow their parent
    // directly, before "weight". An array counts as one value of kind "array" and its elements get
    // no entry.
    const std::vector<Field> expected = {
        {"_id", 0, 4, 100, "int 4"},
        {"to", 0, 3, 75, "document 2, string 1"},
        {"to.city", 1, 2, 50, "string 2"},
        {"to.zip", 1, 1, 25, "string 1"},
        {"weight", 0, 3, 75, "int 1, double 1, null 1"},
        {"tags", 0, 1, 25, "array 1"},
    };
    EXPECT_EQ(fieldsOf(scene), expected);

    // Nothing is shown until asked; the analysed scene then is.
    EXPECT_EQ(facade.variantMapGetWeakPointer(visualizer, QStringLiteral("shown")), nullptr);
    facade.schemaAnalysisFormShowAnalyzedSchemaScene(window);
    EXPECT_EQ(facade.variantMapGetWeakPointer(visualizer, QStringLiteral("shown")), scene);
    // A scene can also be shown by its handle. It is the one already shown, so the pointer stays
    // the same and no error may appear.
    facade.schemaAnalysisFormShowSchemaScene(window, scene);
    EXPECT_EQ(facade.variantMapGetWeakPointer(visualizer, QStringLiteral("shown")), scene);
    EXPECT_TRUE(errors().empty()) << errorsText();

    // Once finalized, the window has no visualizer to give, so asking for it yields null.
    facade.schemaAnalysisFormFinalizeVisualizer(window);
    EXPECT_EQ(facade.schemaAnalysisFormObtainSchemaVisualizerRef(window), nullptr);
}

TEST_F(SchemaAnalysisTest, TheShopFixtureShowsItsEmbeddedNoteAndItsMissingCity)
{
    ASSERT_TRUE(mongo.loadFixtureFile(ZELMORA_MONGO_FIXTURES "/mongo-shop.json"));
    void *orders = standInCollection("orders");
    ASSERT_NE(orders, nullptr);
    void *window = analysisWindow();
    // Analysing makes the visualizer when the window did not.
    ASSERT_TRUE(facade.schemaAnalysisFormAnalyzeObjectSchema(window, orders)) << errorsText();
    void *scene = facade.variantMapGetMap(facade.schemaAnalysisFormObtainSchemaVisualizerRef(window),
                                          QStringLiteral("analysed"));
    const std::vector<Field> fields = fieldsOf(scene);
    // An assertion rather than an expectation, because the lines below index up to fields[7].
    ASSERT_EQ(fields.size(), 8u);
    // All eight orders hold "city", one of them as null: 7 strings and 1 null make 8 documents,
    // 100 percent.
    EXPECT_EQ(fields[2], (Field{"city", 0, 8, 100, "string 7, null 1"}));
    // One order of eight is 12.5 percent. The embedded document is counted as a field itself, and
    // its "gift" gets the next entry, one level deeper.
    EXPECT_EQ(fields[6], (Field{"note", 0, 1, 12.5, "document 1"}));
    EXPECT_EQ(fields[7], (Field{"note.gift", 1, 1, 12.5, "bool 1"}));
}

TEST_F(SchemaAnalysisTest, WhatCannotBeAnalysedSaysWhyAndKeepsTheLastAnalysis)
{
    ASSERT_TRUE(mongo.loadFixture(R"({"shop": {"parcels": [{"_id": 1}]}})"));
    void *parcels = standInCollection("parcels");
    void *window = analysisWindow();
    void *sqliteWindow = analysisWindow(FormTypeSchemaAnalysis_SQLITE);
    void *sqlite = newConnection(ccSQLITE, "file");
    // The address of a local variable serves as a handle that no analysis has made.
    int stranger = 0;
    struct Case {
        const char *what;
        // The lambdas capture the handles by reference, so they must run while the locals of this
        // test live, as the loop below does.
        std::function<bool()> run; // true: the member answered as a success
        const char *message;       // in the one error shown
    };
    // These cases run before the first successful analysis, which "showing before any analysis"
    // depends on. The two members that show a scene have their lambdas return false themselves, so
    // for them the error message is the real check.
    const Case cases[] = {
        {"a SQLite window", [&] { return facade.schemaAnalysisFormAnalyzeObjectSchema(sqliteWindow, parcels); },
         "MongoDB collections only"},
        {"no collection", [&] { return facade.schemaAnalysisFormAnalyzeObjectSchema(window, nullptr); },
         "Choose a MongoDB collection"},
        {"a SQLite connection", [&] { return facade.schemaAnalysisFormAnalyzeObjectSchema(window, sqlite); },
         "Choose a MongoDB collection"},
        {"showing before any analysis",
         [&] {
             facade.schemaAnalysisFormShowAnalyzedSchemaScene(window);
             return false;
         },
         "Analyse a collection first"},
        {"a scene of no analysis",
         [&] {
             facade.schemaAnalysisFormShowSchemaScene(window, &stranger);
             return false;
         },
         "not one of this analysis"},
        {"a flow of steps", [&] { return facade.schemaAnalysisFormObtainFlowControllerCSRef(window) != nullptr; },
         "not available"},
    };
    for (const Case &c : cases) {
        // Clears the error of the case before, so that exactly one error can be demanded of each
        // case.
        forgetErrors();
        EXPECT_FALSE(c.run()) << c.what;
        const std::vector<std::string> shown = errors();
        ASSERT_EQ(shown.size(), 1u) << c.what << ": " << errorsText();
        EXPECT_NE(shown[0].find(c.message), std::string::npos) << c.what << ": " << shown[0];
    }
    // The same window still analyses after its refusals, which gives the last part a scene to
    // keep.
    ASSERT_TRUE(facade.schemaAnalysisFormAnalyzeObjectSchema(window, parcels));
    void *visualizer = facade.schemaAnalysisFormObtainSchemaVisualizerRef(window);
    void *scene = facade.variantMapGetMap(visualizer, QStringLiteral("analysed"));
    EXPECT_FALSE(facade.schemaAnalysisFormAnalyzeObjectSchema(window, sqlite));
    // The same pointer shows that the refused call neither replaced nor removed the earlier scene.
    EXPECT_EQ(facade.variantMapGetMap(visualizer, QStringLiteral("analysed")), scene);
    // A refused analysis does not make a visualizer, unlike a successful one.
    EXPECT_EQ(facade.schemaAnalysisFormObtainSchemaVisualizerRef(sqliteWindow), nullptr);
}
