/*
 * Mirrors the databases, collections and views of a MongoDB server into the shared object tree.
 * Each sync asks the server first and touches the tree only once the answers are in, so a failed
 * listing leaves the tree as it was. syncMongoServer stops at the databases; syncMongoSchema fills
 * one database, then replaces the view stages and sample placeholder ranges in further commits,
 * which look up the views and collections just put there. mongoKinds declares the property numbers
 * and value types that the fill functions write to, so the two have to change together.
 */
#include "MongoTree.h"

#include "savedfiles/SavedFiles.h"

#include "Sessions.h"
#include "TreeObjects.h"
#include "drivers/MongoDriver.h"
#include "drivers/MongoSampleDocument.h"
#include "pipeline/PipelineObjects.h"
#include "snippets/SnippetLibrary.h"
#include "store/ObjectStore.h"
#include "store/ObjectTree.h"

#include <mutex>
#include <shared_mutex>

namespace korlib::dbtree {

using namespace libkorInterface;
using drivers::Status;

namespace {

using K = PropertyKind;

// Writes one name into all three leading text properties, which mongoKinds declares alike for
// databases, collections and views.
void setNamesOf(KorObject &object, const std::string &name)
{
    for (std::int32_t property : {0, 1, 2})
        setText(object, property, name);
}

// A collection's statistics and creation options, by the numbers the
// program's collection wrapper reads.
void fillCollection(KorObject &table, const drivers::MongoCollectionInfo &info,
                    const drivers::MongoCollectionStatistics &statistics)
{
    // Properties 11 to 16 come from the separate statistics call, not from the listing; mongoKinds
    // declares them as Int64, and the information rows show them by these same numbers.
    setInt64(table, 11, statistics.count);
    setInt64(table, 12, statistics.size);
    setInt64(table, 13, statistics.avgObjSize);
    setInt64(table, 14, statistics.storageSize);
    setInt64(table, 15, statistics.nIndexes);
    setInt64(table, 16, statistics.totalIndexSize);
    setBool(table, 17, statistics.capped || info.capped);
    // Either source is enough: when the statistics could not be read, the creation options from
    // the listing still say that the collection is capped.
    setBool(table, 18, info.autoIndexId);
    setText(table, 19, info.cappedSize);
    setText(table, 20, info.cappedMax);
    setText(table, 23, info.storageEngine);
    // TableValidatorTypeJSONSchema_MONGODB 0, TableValidatorTypeQuery_MONGODB 1.
    setInt(table, 24, info.validatorIsQuery ? 1 : 0);
    // putSamplePlaceholders reads property 25 back from the tree to build the sample document, so
    // the validator has to be stored before that function runs.
    setText(table, 25, info.validator);
    setText(table, 28, info.validationLevel);
    setText(table, 29, info.validationAction);
    setText(table, 30, info.indexOptionDefaults);
    // Collation: the switches are Default 0, Off 1, On 2 as the driver gives them.
    setText(table, 31, info.locale);
    setInt(table, 32, info.caseLevel);
    setText(table, 33, info.caseFirst);
    setInt(table, 34, info.strength);
    setInt(table, 35, info.numericOrdering);
    setText(table, 36, info.alternate);
    setText(table, 37, info.maxVariable);
    setInt(table, 38, info.backwards);
    setInt(table, 39, info.normalization);
    setText(table, 40, info.timeField);
    setText(table, 41, info.metaField);
    setInt(table, 42, info.granularity);
    setInt64(table, 43, info.bucketMaxSpanSeconds);
    setInt64(table, 44, info.bucketRoundingSeconds);
    setBool(table, 45, info.clustered);
    setText(table, 46, info.clusteredIndexName);
    setBool(table, 47, info.expires);
    setInt64(table, 48, info.expireAfterSeconds);
    setBool(table, 49, info.preAndPostImages);
}

// A view's source and collation, by the numbers the program's view wrapper
// reads.
void fillView(KorObject &view, const drivers::MongoCollectionInfo &info)
{
    using namespace MongoProp;
    // View numbers are counted separately from collection numbers: 4 is ViewOn here but
    // TableIsSystem on a collection, so this must not be called on a collection object.
    setText(view, ViewOn, info.viewOn);
    setText(view, ViewLocale, info.locale);
    setInt(view, ViewCaseLevel, info.caseLevel);
    setText(view, ViewCaseFirst, info.caseFirst);
    setInt(view, ViewStrength, info.strength);
    setInt(view, ViewNumericOrdering, info.numericOrdering);
    setText(view, ViewAlternate, info.alternate);
    setText(view, ViewMaxVariable, info.maxVariable);
    setInt(view, ViewBackwards, info.backwards);
    setInt(view, ViewNormalization, info.normalization);
}

// Gives each view of the database its pipeline's stages anew, of the
// pipeline designer's kinds, each with its operator and body as the
// designer's stages carry them.
void putViewStages(const void *context, KorObject &schema,
                   const std::map<std::string, const drivers::MongoCollectionInfo *> &views)
{
    // The shared pointers keep the views alive once the lock is released. The plain pointers lead
    // into the caller's collections vector, which has to stay unchanged until this function
    // returns.
    std::vector<std::pair<std::shared_ptr<KorObject>, const drivers::MongoCollectionInfo *>> held;
    {
        // A shared lock is enough because the block only reads, and its scope ends before any
        // object is created or committed.
        std::shared_lock locker(ObjectStore::instance().lock());
        if (ObjectElements *list = listOf(schema, MongoProp::SchemaViews))
            for (const std::shared_ptr<KorObject> &view : *list)
                if (const auto found = views.find(textOf(*view, 0)); found != views.end())
                    held.emplace_back(view, found->second);
    }
    // stages[i] belongs to held[i]. The stage objects are created before the commit, so that the
    // commit itself only sets properties and exchanges lists.
    std::vector<ObjectElements> stages(held.size());
    for (std::size_t i = 0; i < held.size(); ++i)
        for (const drivers::MongoCollectionInfo::Stage &stage : held[i].second->pipeline)
            stages[i].push_back(ObjectStore::create(pipeline::stageKindOf(stage.op), held[i].first.get()));
    commit(context, [&](ObjectElements &garbage) {
        for (std::size_t i = 0; i < held.size(); ++i) {
            const std::vector<drivers::MongoCollectionInfo::Stage> &given = held[i].second->pipeline;
            // Stage objects were created in pipeline order from this same vector, so index s names
            // the same stage in both.
            for (std::size_t s = 0; s < given.size(); ++s) {
                setBool(*stages[i][s], pipeline::StageProp::Enabled, true);
                setText(*stages[i][s], pipeline::StageProp::Op, given[s].op);
                setText(*stages[i][s], pipeline::StageProp::MQL, given[s].body);
            }
            // The old stages are copied to garbage before the list is overwritten; the other way
            // round, the assignment would drop them inside the commit. A view without such a list
            // keeps nothing, and its new stages go away with the local vector.
            if (ObjectElements *list = listOf(*held[i].first, MongoProp::ViewStages)) {
                garbage.insert(garbage.end(), list->begin(), list->end());
                *list = std::move(stages[i]);
            }
        }
    });
}

// Gives each collection of the database the placeholder ranges of its sample
// document, made from the validator it has now.
void putSamplePlaceholders(const void *context, KorObject &schema)
{
    // Pairs each collection with a copy of its validator text (property 25), so the sample
    // documents can be worked out after the lock is released.
    std::vector<std::pair<std::shared_ptr<KorObject>, std::string>> tables;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        if (ObjectElements *list = listOf(schema, MongoProp::SchemaTables))
            for (const std::shared_ptr<KorObject> &table : *list)
                tables.emplace_back(table, textOf(*table, 25));
    }
    // ranges[i] and samples[i] both belong to tables[i], and the three vectors have to keep the
    // same order.
    std::vector<ObjectElements> ranges(tables.size());
    std::vector<drivers::MongoSampleDocument> samples(tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        // One Range object is made for each placeholder: a sample with three placeholders gives
        // ranges[i] three objects, whose location and length are filled in during the commit.
        samples[i] = drivers::mongoSampleDocument(tables[i].second);
        for (std::size_t p = 0; p < samples[i].placeholders.size(); ++p)
            ranges[i].push_back(ObjectStore::create(Range, tables[i].first.get()));
    }
    commit(context, [&](ObjectElements &garbage) {
        for (std::size_t i = 0; i < tables.size(); ++i) {
            for (std::size_t p = 0; p < ranges[i].size(); ++p) {
                setInt64(*ranges[i][p], snippets::RangeProp::Location, samples[i].placeholders[p].location);
                setInt64(*ranges[i][p], snippets::RangeProp::Length, samples[i].placeholders[p].length);
            }
            // As with view stages, the previous ranges go to garbage first and the new list
            // replaces them whole. A validator that yields no placeholders therefore empties the
            // list.
            if (ObjectElements *held = listOf(*tables[i].first, MongoProp::TableSamplePlaceholders)) {
                garbage.insert(garbage.end(), held->begin(), held->end());
                *held = std::move(ranges[i]);
            }
        }
    });
}

// The databases MongoDB keeps for itself.
bool isSystemDatabase(const std::string &name) { return name == "admin" || name == "local" || name == "config"; }

} // namespace

// Describes which property numbers each kind has and what type of value they hold. A setter used
// in the fill functions has to agree with the type given here: property 24 is Int32, for instance,
// and fillCollection writes it with setInt.
std::map<std::uint32_t, ObjectKind> mongoKinds()
{
    using namespace MongoProp;
    std::map<std::uint32_t, ObjectKind> kinds;
    ObjectKind schema;
    schema.properties = {{0, K::Text}, {1, K::Text}, {2, K::Text}, {SchemaIsVirtual, K::Bool}, {SchemaIsSystem, K::Bool}};
    // Of these lists, syncMongoSchema fills 14 (SchemaTables) and 16 (SchemaViews).
    for (std::int32_t list : {3, 6, 9, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                              32, 33, 34, 35})
        schema.properties.push_back({list, K::ObjectList});
    kinds[Schema_MONGODB] = schema;

    ObjectKind table;
    table.properties = {{0, K::Text}, {1, K::Text}, {2, K::Text}, {3, K::Handle}, {TableIsSystem, K::Bool}};
    // The cast is needed because a braced list in a range-based for must have elements of one
    // type, and the enumerator would otherwise stand among plain integers.
    for (std::int32_t list : {5, 6, 7, 8, 9, 10, std::int32_t(MongoProp::TableSamplePlaceholders)})
        table.properties.push_back({list, K::ObjectList});
    for (std::int32_t count = 11; count <= 16; ++count)
        table.properties.push_back({count, K::Int64});
    // Creation options.
    for (std::int32_t flag : {17, 18, 21, 22, 45, 47, 49})
        table.properties.push_back({flag, K::Bool});
    for (std::int32_t text : {19, 20, 23, 25, 28, 29, 30, 31, 33, 36, 37, 40, 41, 46})
        table.properties.push_back({text, K::Text});
    for (std::int32_t number : {24, 32, 34, 35, 38, 39, 42, 52, 53})
        table.properties.push_back({number, K::Int32});
    for (std::int32_t number : {43, 44, 48})
        table.properties.push_back({number, K::Int64});
    // Rows refer to properties by number and give the format to match: 11 is shown as InfoInt64,
    // 17 as InfoBool. Renumbering or retyping a property above means changing its row as well.
    table.infoRows = {{"Documents", 11, -1, InfoInt64},       {"Capped", 17, -1, InfoBool},
                      {"Size", 12, -1, InfoInt64},            {"Average Document Size", 13, -1, InfoInt64},
                      {"Storage Size", 14, -1, InfoInt64},    {"Indexes", 15, -1, InfoInt64},
                      {"Total Index Size", 16, -1, InfoInt64}};
    // A time series has the same layout as an ordinary collection, since both kinds stand in one
    // list and are filled by the same function.
    kinds[Table_MONGODB] = table;
    kinds[TableTimeSeries_MONGODB] = table;

    // A view: what it reads, its pipeline's stages and its collation.
    ObjectKind view;
    view.properties = {{0, K::Text}, {1, K::Text}, {2, K::Text}, {3, K::Handle}, {ViewOn, K::Text},
                       {ViewStages, K::ObjectList}, {ViewPipeline, K::Handle}};
    for (std::int32_t text : {ViewLocale, ViewCaseFirst, ViewAlternate, ViewMaxVariable})
        view.properties.push_back({text, K::Text});
    for (std::int32_t number : {ViewCaseLevel, ViewStrength, ViewNumericOrdering, ViewBackwards, ViewNormalization})
        view.properties.push_back({number, K::Int32});
    view.infoRows = {{"View On", ViewOn, -1, InfoText}};
    kinds[View_MONGODB] = view;

    // A saved pipeline: a file with the collection it reads, its script,
    // and the database it reads when that is not its holder's.
    kinds[AggregationPipelineFile_MONGODB] = savedfiles::pipelineFileKind();
    return kinds;
}

// Lists the databases by name only; their collections are read by syncMongoSchema. An error while
// listing returns before the tree is touched, and a false result from putMatchedLive is reported
// as a lost connection.
Status syncMongoServer(const void *context, void *serverHandle, std::int32_t childrenList)
{
    std::vector<std::string> names;
    if (Status status = schemaNamesOf(serverHandle, names); !status)
        return status;
    // The program's model reads the databases from their own list.
    if (!putMatchedLive(context, serverHandle, {childrenList, MongoProp::ServerDatabases}, Schema_MONGODB, names,
                        [&](KorObject &schema, std::size_t i) {
                            // The index passed to the callback is the position in names.
                            setNamesOf(schema, names[i]);
                            setBool(schema, MongoProp::SchemaIsSystem, isSystemDatabase(names[i]));
                        }))
        return Status::failure("The connection no longer exists.");
    return Status::success();
}

// Runs in three steps: copy the database's name out of the tree, ask the server, then check that
// the database is still in the tree and put the results there. Failing to list the collections
// ends the call with the tree unchanged.
Status syncMongoSchema(const void *context, void *schemaHandle)
{
    std::string name;
    KorObject *schema = liveObjectWithText(schemaHandle, 0, name);
    if (!schema)
        return Status::failure("The database no longer exists.");
    std::vector<drivers::MongoCollectionInfo> collections;
    std::vector<drivers::MongoCollectionStatistics> statistics;
    Status status = withConnection(tree::enclosing(schemaHandle, tree::Enclosing::Server),
                                   [&](drivers::DriverConnection &connection) {
                                       // The pointer form of dynamic_cast gives null for another
                                       // driver's connection, which becomes an ordinary failure
                                       // instead of an exception.
                                       auto *mongo = dynamic_cast<drivers::MongoConnection *>(&connection);
                                       if (!mongo)
                                           return Status::failure("This connection cannot list collections.");
                                       if (Status listed = mongo->collections(name, collections); !listed)
                                           return listed;
                                       // A collection whose statistics cannot be read (a view, one the
                                       // account may not read) is listed with none.
                                       statistics.resize(collections.size());
                                       // statistics[i] stays parallel to collections[i], views
                                       // included, so the same index can be used for both later.
                                       // The call's result is not checked, which keeps one
                                       // unreadable collection from failing the whole listing.
                                       for (std::size_t i = 0; i < collections.size(); ++i)
                                           if (collections[i].type != "view")
                                               mongo->collectionStatistics(name, collections[i].name, statistics[i]);
                                       return Status::success();
                                   });
    if (!status)
        return status;
    // The server calls take time, and the database may have left the tree meanwhile, so the
    // pointer fetched before them is used only after this check.
    if (!liveObject(schemaHandle))
        return Status::failure("The database no longer exists.");
    // Views are listed in the database's own view list, the rest with its
    // collections.
    std::vector<std::size_t> tableAt, viewAt;
    // tableAt and viewAt lead from a position in the split lists back to the listing. If the
    // server lists a, v (a view) and b, tableAt is {0, 2} and viewAt is {1}, so table 1 is b and
    // takes collections[2] and statistics[2].
    std::vector<std::string> tableNames, viewNames;
    std::vector<std::uint32_t> types;
    // Holds pointers into collections, which is not modified from here on; adding to that vector
    // would leave them dangling.
    std::map<std::string, const drivers::MongoCollectionInfo *> views;
    for (std::size_t i = 0; i < collections.size(); ++i) {
        const drivers::MongoCollectionInfo &collection = collections[i];
        if (collection.type == "view") {
            viewAt.push_back(i);
            viewNames.push_back(collection.name);
            views.emplace(collection.name, &collection);
            continue;
        }
        tableAt.push_back(i);
        tableNames.push_back(collection.name);
        // types and tableNames grow together, one entry per collection.
        types.push_back(collection.type == "timeseries" ? TableTimeSeries_MONGODB : Table_MONGODB);
    }
    // Declared ahead of the four updates below so that its lifetime covers them all.
    ChangeScope scope(schemaHandle);
    putMatched(context, *schema, {MongoProp::SchemaTables}, types, tableNames, [&](KorObject &table, std::size_t i) {
        setNamesOf(table, tableNames[i]);
        // rfind with position 0 tests only the beginning of the name: "system.profile" is marked
        // as a system collection, "my.system.log" is not.
        setBool(table, MongoProp::TableIsSystem, tableNames[i].rfind("system.", 0) == 0);
        fillCollection(table, collections[tableAt[i]], statistics[tableAt[i]]);
    });
    // Here i counts views, not listed collections, which is why the details are fetched through
    // viewAt.
    putMatched(context, *schema, {MongoProp::SchemaViews}, View_MONGODB, viewNames, [&](KorObject &view, std::size_t i) {
        setNamesOf(view, viewNames[i]);
        fillView(view, collections[viewAt[i]]);
    });
    // Both calls find their objects through the database's lists, so they have to follow the two
    // puts above; run earlier, they would miss newly listed views and collections.
    putViewStages(context, *schema, views);
    putSamplePlaceholders(context, *schema);
    return Status::success();
}

} // namespace korlib::dbtree
