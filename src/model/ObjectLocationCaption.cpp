/*
 * Builds the caption text that tells where an object stands, from the names of its catalog, schema
 * and server.
 */
#include "ObjectLocationCaption.h"

#include "ZelmoraRoutines_LibKor.h"
#include "libkor.h"

QString ObtainObjectLocationCaption(void *handle, bool fetchUncachedNames)
{
    if (!handle)
        return QString();
    // A cached name wins; the core library is asked only when the cache gives an empty one and the
    // caller allows it.
    const auto name = [fetchUncachedNames](void *object) {
        const QString cached = ObtainCachedObjectName(object);
        return cached.isEmpty() && fetchUncachedNames ? ObtainObjectName(object, false) : cached;
    };
    // Catalog "sales", schema "public" and server "local" give " @sales.public (local)"; without a
    // catalog it is " @public (local)".
    void *catalog = kor::objectGetCatalog(handle);
    void *schema = kor::objectGetSchema(handle);
    QString location;
    if (catalog && schema)
        location = QStringLiteral(" @") + name(catalog) + QStringLiteral(".") + name(schema);
    else if (catalog)
        location = QStringLiteral(" @") + name(catalog);
    else if (schema)
        location = QStringLiteral(" @") + name(schema);
    if (void *server = kor::objectGetServer(handle))
        location += QStringLiteral(" (") + name(server) + QStringLiteral(")");
    return location;
}
