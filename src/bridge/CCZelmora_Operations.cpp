// Operations, SQL splitter, parser cache and identifier cache.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "KorIdentifierCache.h"
#include "libkor.h"

#include <cstdint>
#include <type_traits>

using ccmarshal::ByteTextIn;
using ccmarshal::call;
using ccmarshal::callBool;
using ccmarshal::TextIn;

static_assert(std::is_same_v<TCCZelmora::IdentifierDataCallback, KorIdentifierDataFn>);

qint32 TCCZelmora::beginOperation() { return call(kor::beginOperation, FCCHandle); }

qint32 TCCZelmora::beginNamedOperation(const QString &operationName, void *operationSubject)
{
    return call(kor::beginNamedOperation, FCCHandle, TextIn(operationName), operationSubject);
}

void TCCZelmora::endOperation(qint32 operationID) { call(kor::endOperation, FCCHandle, operationID); }

bool TCCZelmora::isOperationCancelled(qint32 operationID)
{
    return callBool(kor::isOperationCancelled, FCCHandle, operationID);
}

void TCCZelmora::cancelOperation(qint32 operationID) { call(kor::cancelOperation, FCCHandle, operationID); }

void TCCZelmora::cancelAllOperation(void *operationSubject)
{
    call(kor::cancelAllOperation, FCCHandle, operationSubject);
}

qint32 TCCZelmora::queryNamedOperationID(const QString &operationName, void *operationSubject)
{
    return call(kor::queryNamedOperationID, FCCHandle, TextIn(operationName), operationSubject);
}

void *TCCZelmora::beginParserCache(libkorInterface::TCCConnType connType)
{
    return call(kor::beginParserCache, FCCHandle, connType);
}

void TCCZelmora::parserCacheParseMultipleSQL(void *hParser, const char *sql, qint64 length)
{
    call(kor::parserCacheParseMultipleSQL, FCCHandle, hParser, sql, length);
}

void *TCCZelmora::parserCacheObtainParserResult(void *hParser, qint64 pos)
{
    return call(kor::parserCacheObtainParserResult, FCCHandle, hParser, pos);
}

void TCCZelmora::endParserCache(void *hParser) { call(kor::endParserCache, FCCHandle, hParser); }

void *TCCZelmora::beginSplitter(libkorInterface::TCCConnType connType, const char *sql, qint64 length)
{
    return call(kor::beginSplitter, FCCHandle, connType, sql, length);
}

void TCCZelmora::getSQLInPosition(void *splitterRef, qint64 position, qint64 &startPosition, qint64 &length)
{
    // The entry's 64-bit type is not qint64's on every platform: it writes
    // variables of its own type, copied back after the call.
    std::int64_t start = startPosition;
    std::int64_t count = length;
    call(kor::getSQLInPosition, FCCHandle, splitterRef, position, &start, &count);
    startPosition = start;
    length = count;
}

void TCCZelmora::endSplitter(void *splitterRef) { call(kor::endSplitter, FCCHandle, splitterRef); }

void TCCZelmora::startCollectingIdentifiers() { call(kor::startCollectingIdentifiers, FCCHandle); }

void TCCZelmora::stopCollectingIdentifiers() { call(kor::stopCollectingIdentifiers, FCCHandle); }

void *TCCZelmora::idCacheObtainFetchHolder(void *hCMHolder, bool acceptServer)
{
    return call(kor::idCacheObtainFetchHolder, FCCHandle, hCMHolder, ZBool(acceptServer));
}

bool TCCZelmora::idCacheHolderHasTooManyIdentifiers(void *hFetchHolder)
{
    return callBool(kor::idCacheHolderHasTooManyIdentifiers, FCCHandle, hFetchHolder);
}

void TCCZelmora::idCacheFetchCacheObjectIdentifiers(void *hFetchHolder, bool fetchSystemObjects)
{
    call(kor::idCacheFetchCacheObjectIdentifiers, FCCHandle, hFetchHolder, ZBool(fetchSystemObjects));
}

void TCCZelmora::idCacheFetchSchemaIdentifiers(void *hFetchHolder, const QByteArray &schemaName)
{
    call(kor::idCacheFetchSchemaIdentifiers, FCCHandle, hFetchHolder, ByteTextIn(schemaName));
}

void TCCZelmora::idCacheFetchFields(void *hFetchHolder, const QByteArray &schemaName, const QByteArray &tableName)
{
    call(kor::idCacheFetchFields, FCCHandle, hFetchHolder, ByteTextIn(schemaName), ByteTextIn(tableName));
}

qint32 TCCZelmora::idCacheObtainIdentifiers(void *hCMHolder, quint32 typeFlags, IdentifierDataCallback onDataCallback,
                                            void *userCallbackInfo)
{
    return call(kor::idCacheObtainIdentifiers, FCCHandle, hCMHolder, nullptr, nullptr, nullptr, typeFlags,
                onDataCallback, userCallbackInfo);
}

qint32 TCCZelmora::idCacheObtainIdentifiers(void *hCMHolder, const QByteArray &parentName,
                                            const QByteArray &grandParentName, const QByteArray &greatGrandParentName,
                                            quint32 typeFlags, IdentifierDataCallback onDataCallback,
                                            void *userCallbackInfo)
{
    return call(kor::idCacheObtainIdentifiers, FCCHandle, hCMHolder, ByteTextIn(parentName),
                ByteTextIn(grandParentName), ByteTextIn(greatGrandParentName), typeFlags, onDataCallback,
                userCallbackInfo);
}

void TCCZelmora::freeObjectIdentifiers(void *hIdentifiers) { call(kor::freeObjectIdentifiers, hIdentifiers); }

qint64 TCCZelmora::idCacheObtainLastUpdateTime(void *hCMHolder)
{
    return call(kor::idCacheObtainLastUpdateTime, FCCHandle, hCMHolder);
}

void TCCZelmora::clearIdentifiersCache(void *hCMHolder) { call(kor::clearIdentifiersCache, FCCHandle, hCMHolder); }

void TCCZelmora::clearAllIdentifiersCache(void *hCMContext)
{
    call(kor::clearAllIdentifiersCache, FCCHandle, hCMContext);
}
