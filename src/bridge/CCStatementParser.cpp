/*
 * Forwards statement parsing, completion and script reading to the core library's entries, each
 * call led by the facade's context handle. A handle from zp2Create serves zp2ParseQuery, which
 * wraps the raw result in a shared holder; that holder's deleter comes back through
 * zp2ParseResultDelete. The two script readers call their entries directly and free what the core
 * library allocated once it is copied.
 */
#include "CCStatementParser.h"

#include "CCMarshal.h"
#include "CCZelmora.h"
#include "libkor.h"

using ccmarshal::call;

namespace {

// Read anew on each call, so a parse result released after CoreFacade was reset to nil passes a
// nil context instead of dereferencing the pointer.
void *context() { return CoreFacade ? CoreFacade->FCCHandle : nullptr; }

} // namespace

void *zp2Create(libkorInterface::TCCConnType connType)
{
    return call(kor::zp2Create, context(), std::uint32_t(connType));
}

void zp2Delete(void *zp2Handle)
{
    if (zp2Handle)
        call(kor::zp2Delete, context(), zp2Handle);
}

TSharedParseResult zp2ParseQuery(void *zp2Handle, const char *sql, qint64 length, void *currentTargetRef,
                                 qint64 incrParsePos, const TSharedParseResult &previousResult)
{
    void *previous = previousResult.GetRawObjectWithCaution();
    void *result = call(kor::zp2ParseQuery, context(), zp2Handle, sql, std::int64_t(length), currentTargetRef,
                        std::int64_t(incrParsePos), previous);
    // The same raw pointer must stay with its existing holder: a second one would delete it twice.
    // The test of previousResult leaves the nil-equals-nil case to the next check.
    if (result == previous && previousResult)
        return previousResult;
    // A nil result after a previous one passes this check and gets a new holder;
    // zp2ParseResultDelete ignores nil, so its deleter does no harm.
    if (!result && !previousResult)
        return {};
    return TSharedObject<void *>::CreateAsInterface(result, [](void *raw) { zp2ParseResultDelete(raw); });
}

void zp2ParseResultDelete(void *zp2ParseResult)
{
    if (zp2ParseResult)
        call(kor::zp2ParseResultDelete, context(), zp2ParseResult);
}

void zp2AbortParseQuery(void *zp2Handle, bool wait)
{
    call(kor::zp2AbortParseQuery, context(), zp2Handle, ZBool(wait ? 1 : 0));
}

void *zp2AutoCompleteSuggestionList(void *zp2Handle, const char *query, qint64 queryLength, qint64 caretPos,
                                    void *currentTargetRef, void *parseResult, bool needsFetch)
{
    return call(kor::zp2AutoCompleteSuggestionList, context(), zp2Handle, query, std::int64_t(queryLength),
                std::int64_t(caretPos), currentTargetRef, parseResult, ZBool(needsFetch ? 1 : 0));
}

void zp2FreeSuggestionList(void *suggestionList)
{
    if (suggestionList)
        call(kor::zp2FreeSuggestionList, context(), suggestionList);
}

bool zp2ContainCreateSQL(libkorInterface::TCCConnType connType, const QString &importSQL)
{
    return ccmarshal::callBool(kor::zp2ContainCreateSQL, context(), std::uint32_t(connType),
                               ccmarshal::TextIn(importSQL));
}

bool parseJavaScript(const QByteArray &script, qint64 scriptPos,
                     libkorInterface::TCMJavaScriptParsedType_MONGODB &parentType, QByteArray &parentDBName,
                     bool &dbNameIdentified)
{
    std::uint32_t type = 0;
    char *name = nullptr;
    ZBool identified = 0;
    // With a nil entry the && stops here, and the initial values above become the answer: type 0,
    // an empty name, false and false.
    const bool found = kor::parseJavaScript &&
                       kor::parseJavaScript(context(), script.isNull() ? "" : script.constData(),
                                            std::int64_t(scriptPos), &type, &name, &identified) != 0;
    // Copies the bytes, which must happen before stringFree releases them.
    parentDBName = QByteArray(name ? name : "");
    if (name && kor::stringFree)
        kor::stringFree(name);
    parentType = libkorInterface::TCMJavaScriptParsedType_MONGODB(type);
    dbNameIdentified = identified != 0;
    return found;
}

QList<QByteArray> parseScriptForVariableList(const QByteArray &script)
{
    QList<QByteArray> names;
    if (!kor::parseScriptForVariableList)
        return names;
    void *vector = kor::parseScriptForVariableList(context(), script.isNull() ? "" : script.constData());
    if (!vector)
        return names;
    const std::int32_t count = kor::stringVectorCount(vector);
    // A nil item is skipped, so the list can be shorter than count: three items with a nil in the
    // middle give two names.
    for (std::int32_t i = 0; i < count; ++i)
        if (const char *name = kor::stringVectorItem(vector, i))
            names.append(QByteArray(name));
    kor::stringVectorFree(vector);
    return names;
}
