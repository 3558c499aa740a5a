#include "MongoTree.h"

#include "Sessions.h"
#include "TreeObjects.h"
#include "store/ObjectTree.h"

namespace korlib::dbtree {

using namespace libkorInterface;
using drivers::Status;

namespace {

using K = PropertyKind;

void setNamesOf(KorObject &object, const std::string &name)
{
    for (std::int32_t property : {0, 1, 2})
        setText(object, property, name);
}

// The databases MongoDB keeps for itself.
bool isSystemDatabase(const std::string &name) { return name == "admin" || name == "local" || name == "config"; }

} // namespace

std::map<std::uint32_t, ObjectKind> mongoKinds()
{
    using namespace MongoProp;
    std::map<std::uint32_t, ObjectKind> kinds;
    ObjectKind schema;
    schema.properties = {{0, K::Text}, {1, K::Text}, {2, K::Text}, {SchemaIsVirtual, K::Bool}, {SchemaIsSystem, K::Bool}};
    for (std::int32_t list : {3, 6, 9, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                              32, 33, 34, 35})
        schema.properties.push_back({list, K::ObjectList});
    kinds[Schema_MONGODB] = schema;

    ObjectKind table;
    table.properties = {{0, K::Text}, {1, K::Text}, {2, K::Text}, {3, K::Handle}, {TableIsSystem, K::Bool}};
    for (std::int32_t list : {5, 6, 7, 8, 9, 10})
        table.properties.push_back({list, K::ObjectList});
    for (std::int32_t count = 11; count <= 16; ++count)
        table.properties.push_back({count, K::Int64});
    table.properties.push_back({17, K::Bool});
    table.properties.push_back({52, K::Int32});
    table.properties.push_back({53, K::Int32});
    table.infoRows = {{"Documents", 11, -1, InfoInt64}, {"Size", 12, -1, InfoInt64}};
    kinds[Table_MONGODB] = table;

    // A pipeline being designed: its name, the collection it reads, its
    // script, and the database it reads when that is not its holder's.
    ObjectKind pipeline;
    pipeline.properties = {{0, K::Text}, {1, K::Text}, {2, K::Text}, {3, K::Text}, {4, K::Text}, {5, K::Text}};
    kinds[AggregationPipelineFile_MONGODB] = pipeline;
    return kinds;
}

Status syncMongoServer(const void *context, void *serverHandle, std::int32_t childrenList)
{
    std::vector<std::string> names;
    if (Status status = schemaNamesOf(serverHandle, names); !status)
        return status;
    // The program's model reads the databases from their own list.
    if (!putMatchedLive(context, serverHandle, {childrenList, MongoProp::ServerDatabases}, Schema_MONGODB, names,
                        [&](KorObject &schema, std::size_t i) {
                            setNamesOf(schema, names[i]);
                            setBool(schema, MongoProp::SchemaIsSystem, isSystemDatabase(names[i]));
                        }))
        return Status::failure("The connection no longer exists.");
    return Status::success();
}

Status syncMongoSchema(const void *context, void *schemaHandle)
{
    std::string name;
    KorObject *schema = liveObjectWithText(schemaHandle, 0, name);
    if (!schema)
        return Status::failure("The database no longer exists.");
    drivers::SchemaContents contents;
    Status status = withConnection(tree::enclosing(schemaHandle, tree::Enclosing::Server),
                                   [&](drivers::DriverConnection &connection) {
                                       return connection.listSchema(name, contents);
                                   });
    if (!status)
        return status;
    if (!liveObject(schemaHandle))
        return Status::failure("The database no longer exists.");
    std::vector<std::string> names;
    for (const drivers::TableInfo &table : contents.tables)
        names.push_back(table.name);
    ChangeScope scope(schemaHandle);
    putMatched(context, *schema, {MongoProp::SchemaTables}, Table_MONGODB, names, [&](KorObject &table, std::size_t i) {
        setNamesOf(table, names[i]);
        setBool(table, MongoProp::TableIsSystem, names[i].rfind("system.", 0) == 0);
    });
    return Status::success();
}

} // namespace korlib::dbtree
