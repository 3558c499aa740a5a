/*
 * Turns an object of the tree into the database and name of a MongoDB collection, and reads one
 * page of that collection's documents. A read counts first, clamps the caller's page to the count,
 * builds a sort document from the sort terms and then asks for the page. Page and total go back
 * through references, so the caller learns which page was really read.
 */
#include "CollectionPages.h"

#include "drivers/MongoDriver.h"
#include "store/ObjectTree.h"
#include "pipeline/ShellSyntax.h"
#include "tree/TreeObjects.h"

#include <algorithm>
#include <shared_mutex>

namespace korlib::tableview {

using namespace libkorInterface;

std::optional<drivers::ObjectRef> collectionRefOf(void *object)
{
    // A time series and a view are read as a collection is.
    const std::optional<std::uint32_t> type = tree::typeOf(object);
    if (type != std::optional<std::uint32_t>(Table_MONGODB) && type != std::optional<std::uint32_t>(TableTimeSeries_MONGODB) &&
        type != std::optional<std::uint32_t>(View_MONGODB))
        return std::nullopt;
    void *database = tree::enclosing(object, tree::Enclosing::Schema);
    std::shared_lock locker(ObjectStore::instance().lock());
    // The store hands out plain pointers, so its lock is held until both names are copied into
    // ref.
    KorObject *collection = ObjectStore::instance().findLocked(object);
    KorObject *schema = ObjectStore::instance().findLocked(database);
    if (!collection || !schema)
        return std::nullopt;
    drivers::ObjectRef ref;
    ref.kind = type == std::optional<std::uint32_t>(View_MONGODB) ? drivers::ObjectKind::View : drivers::ObjectKind::Table;
    ref.schema = dbtree::textOf(*schema, 0);
    ref.name = dbtree::textOf(*collection, 0);
    if (ref.schema.empty() || ref.name.empty())
        return std::nullopt;
    return ref;
}

drivers::QueryResult readCollectionPage(drivers::DriverConnection &connection, const drivers::ObjectRef &collection,
                                        const std::vector<filters::SortScriptTerm> &sorts, std::int32_t &page,
                                        std::int32_t limit, std::int64_t &total)
{
    drivers::QueryResult result;
    auto *mongo = dynamic_cast<drivers::MongoConnection *>(&connection);
    if (!mongo) {
        result.status = drivers::Status::failure("The documents of a collection are read from MongoDB only.");
        return result;
    }
    result.status = mongo->countDocuments(collection.schema, collection.name, {}, total);
    if (!result.status)
        return result;
    // Rounds up: 101 documents at 50 a page give (101 + 49) / 50 = 3 pages. An empty collection
    // still has page 1, which keeps the bounds of the clamp in order.
    const std::int64_t pages = limit > 0 ? std::max<std::int64_t>(1, (total + limit - 1) / limit) : 1;
    page = std::int32_t(std::clamp<std::int64_t>(page, 1, pages));
    // Field names go in as JSON strings, never as pasted text.
    std::string sort;
    // The first term opens the brace, so without terms sort stays empty. Field a ascending, then b
    // descending, gives {"a": 1, "b": -1}.
    for (const filters::SortScriptTerm &term : sorts)
        sort += (sort.empty() ? "{" : ", ") + pipeline::jsonQuoted(term.field) + (term.ascending ? ": 1" : ": -1");
    if (!sort.empty())
        sort += "}";
    return mongo->findPage(collection.schema, collection.name, {}, sort,
                           limit > 0 ? std::int64_t(page - 1) * limit : 0, limit);
}

} // namespace korlib::tableview
