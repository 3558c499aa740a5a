// Running operations, the SQL splitter, the parser cache and the identifier
// cache of a context. Each entry looks up the context's services and hands
// over; an unknown context, splitter or parser answers nil, 0 or nothing.
#include "KorEntryDecls.h"

#include "KorIdentifierCache.h"
#include "operations/OperationServices.h"
#include "store/Context.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

static_assert(std::is_same_v<decltype(&kor_idCacheObtainIdentifiers),
                             std::int32_t (*)(void *, void *, const char *, const char *, const char *, std::uint32_t,
                                              KorIdentifierDataFn, void *)>);

namespace {

using korlib::OperationServices;

// Runs work with the services of a live context; the failure value for any
// other context, and when the work fails, since nothing may escape an entry.
template <class Work> auto withServices(void *context, Work work) -> decltype(work(std::declval<OperationServices &>()))
{
    using Result = decltype(work(std::declval<OperationServices &>()));
    try {
        if (const std::shared_ptr<OperationServices> services = OperationServices::of(context))
            return work(*services);
    } catch (...) {
    }
    return zabi::failValue<Result>();
}

// The counted bytes the program passed; nullopt for a negative count or a
// nil address with bytes to read.
std::optional<std::string> copiedBytes(const char *data, std::int64_t length)
{
    if (length < 0 || (!data && length > 0))
        return std::nullopt;
    return data ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

std::string_view utf8Text(const char *text) { return text ? std::string_view(text) : std::string_view(); }

} // namespace

// ---- Operations

extern "C" std::int32_t kor_beginOperation(void *context)
{
    return withServices(context, [](OperationServices &services) { return services.operations().begin({}, nullptr); });
}

extern "C" std::int32_t kor_beginNamedOperation(void *context, const char *operationName, void *operationSubject)
{
    return withServices(context, [&](OperationServices &services) {
        return services.operations().begin(std::string(utf8Text(operationName)), operationSubject);
    });
}

extern "C" void kor_endOperation(void *context, std::int32_t operationID)
{
    withServices(context, [&](OperationServices &services) { services.operations().end(operationID); });
}

extern "C" ZBool kor_isOperationCancelled(void *context, std::int32_t operationID)
{
    return withServices(context, [&](OperationServices &services) -> ZBool {
        return services.operations().isCancelled(operationID);
    });
}

extern "C" void kor_cancelOperation(void *context, std::int32_t operationID)
{
    withServices(context, [&](OperationServices &services) { services.operations().cancel(operationID); });
}

extern "C" void kor_cancelAllOperation(void *context, void *operationSubject)
{
    withServices(context, [&](OperationServices &services) { services.operations().cancelAll(operationSubject); });
}

extern "C" std::int32_t kor_queryNamedOperationID(void *context, const char *operationName, void *operationSubject)
{
    return withServices(context, [&](OperationServices &services) {
        return services.operations().find(utf8Text(operationName), operationSubject);
    });
}

// ---- Parser cache

extern "C" void *kor_beginParserCache(void *context, std::uint32_t connType)
{
    return withServices(context, [&](OperationServices &services) {
        return services.add(std::make_shared<korlib::ParserCache>(connType));
    });
}

extern "C" void kor_parserCacheParseMultipleSQL(void *context, void *parser, const char *sql, std::int64_t length)
{
    withServices(context, [&](OperationServices &services) {
        const std::shared_ptr<korlib::ParserCache> cache = services.parser(parser);
        std::optional<std::string> text = copiedBytes(sql, length);
        if (cache && text)
            cache->parseMultiple(std::move(*text));
    });
}

extern "C" void *kor_parserCacheObtainParserResult(void *context, void *parser, std::int64_t position)
{
    return withServices(context, [&](OperationServices &services) -> void * {
        const std::shared_ptr<korlib::ParserCache> cache = services.parser(parser);
        return cache ? const_cast<korlib::ParserCache::Result *>(cache->resultAt(position)) : nullptr;
    });
}

extern "C" void kor_endParserCache(void *context, void *parser)
{
    withServices(context, [&](OperationServices &services) { services.removeParser(parser); });
}

// ---- SQL splitter

extern "C" void *kor_beginSplitter(void *context, std::uint32_t connType, const char *sql, std::int64_t length)
{
    return withServices(context, [&](OperationServices &services) -> void * {
        std::optional<std::string> text = copiedBytes(sql, length);
        return text ? services.add(std::make_shared<korlib::SqlScript>(connType, std::move(*text))) : nullptr;
    });
}

extern "C" void kor_getSQLInPosition(void *context, void *splitter, std::int64_t position,
                                     std::int64_t *startPosition, std::int64_t *length)
{
    std::optional<korlib::SqlScript::Statement> statement;
    withServices(context, [&](OperationServices &services) {
        if (const std::shared_ptr<korlib::SqlScript> script = services.splitter(splitter))
            statement = script->statementAt(position);
    });
    if (startPosition)
        *startPosition = statement ? statement->start : -1;
    if (length)
        *length = statement ? statement->length : 0;
}

extern "C" void kor_endSplitter(void *context, void *splitter)
{
    withServices(context, [&](OperationServices &services) { services.removeSplitter(splitter); });
}

// ---- Identifier cache

extern "C" void kor_startCollectingIdentifiers(void *context)
{
    withServices(context, [](OperationServices &services) { services.identifiers().setCollecting(true); });
}

extern "C" void kor_stopCollectingIdentifiers(void *context)
{
    withServices(context, [](OperationServices &services) { services.identifiers().setCollecting(false); });
}

extern "C" void *kor_idCacheObtainFetchHolder(void *context, void *holder, ZBool acceptServer)
{
    return withServices(context, [&](OperationServices &) {
        return korlib::IdentifierCache::fetchHolderOf(holder, acceptServer != 0);
    });
}

extern "C" ZBool kor_idCacheHolderHasTooManyIdentifiers(void *context, void *fetchHolder)
{
    return withServices(context, [&](OperationServices &) -> ZBool {
        return korlib::IdentifierCache::hasTooManyIdentifiers(fetchHolder);
    });
}

extern "C" void kor_idCacheFetchCacheObjectIdentifiers(void *context, void *fetchHolder, ZBool fetchSystemObjects)
{
    withServices(context, [&](OperationServices &services) {
        services.identifiers().fetchAll(fetchHolder, fetchSystemObjects != 0);
    });
}

extern "C" void kor_idCacheFetchSchemaIdentifiers(void *context, void *fetchHolder, const char *schemaName)
{
    withServices(context, [&](OperationServices &services) {
        services.identifiers().fetchSchema(fetchHolder, utf8Text(schemaName));
    });
}

extern "C" void kor_idCacheFetchFields(void *context, void *fetchHolder, const char *schemaName,
                                       const char *tableName)
{
    withServices(context, [&](OperationServices &services) {
        services.identifiers().fetchFields(fetchHolder, utf8Text(schemaName), utf8Text(tableName));
    });
}

extern "C" std::int32_t kor_idCacheObtainIdentifiers(void *context, void *holder, const char *parentName,
                                                     const char *grandParentName, const char *greatGrandParentName,
                                                     std::uint32_t typeFlags, KorIdentifierDataFn onDataCallback,
                                                     void *userCallbackInfo)
{
    return withServices(context, [&](OperationServices &services) {
        return services.identifiers().handOut(
            holder, {parentName, grandParentName, greatGrandParentName, typeFlags}, onDataCallback,
            userCallbackInfo);
    });
}

extern "C" void kor_freeObjectIdentifiers(void *identifiers) { kor_stringVectorFree(identifiers); }

extern "C" std::int64_t kor_idCacheObtainLastUpdateTime(void *context, void *holder)
{
    // -1 ("never fetched") for an unknown context too.
    std::int64_t time = -1;
    withServices(context, [&](OperationServices &services) { time = services.identifiers().lastUpdateTime(holder); });
    return time;
}

extern "C" void kor_clearIdentifiersCache(void *context, void *holder)
{
    withServices(context, [&](OperationServices &services) { services.identifiers().clear(holder); });
}

extern "C" void kor_clearAllIdentifiersCache(void *context, void *contextObject)
{
    const korlib::Context *found = korlib::Context::find(context);
    if (!found || !contextObject || (contextObject != found->root() && contextObject != found->productContext()))
        return;
    withServices(context, [](OperationServices &services) { services.identifiers().clearAll(); });
}
