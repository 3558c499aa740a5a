#include "CCStatementParser.h"

#include "CCMarshal.h"
#include "CCZelmora.h"
#include "libkor.h"

using ccmarshal::call;

namespace {

void *context() { return CoreFacade ? CoreFacade->FCCHandle : nullptr; }

} // namespace

void *np2Create(libkorInterface::TCCConnType connType)
{
    return call(kor::np2Create, context(), std::uint32_t(connType));
}

void np2Delete(void *np2Handle)
{
    if (np2Handle)
        call(kor::np2Delete, context(), np2Handle);
}

TSharedParseResult np2ParseQuery(void *np2Handle, const char *sql, qint64 length, void *currentTargetRef,
                                 qint64 incrParsePos, const TSharedParseResult &previousResult)
{
    void *previous = previousResult ? previousResult.get() : nullptr;
    void *result = call(kor::np2ParseQuery, context(), np2Handle, sql, std::int64_t(length), currentTargetRef,
                        std::int64_t(incrParsePos), previous);
    if (result && result == previous)
        return previousResult;
    if (!result)
        return {};
    void *owner = context();
    return TSharedParseResult(result, [owner](void *raw) {
        if (kor::np2ParseResultDelete)
            kor::np2ParseResultDelete(owner, raw);
    });
}

void np2AbortParseQuery(void *np2Handle, bool wait)
{
    call(kor::np2AbortParseQuery, context(), np2Handle, ZBool(wait ? 1 : 0));
}

void *np2AutoCompleteSuggestionList(void *np2Handle, const char *query, qint64 queryLength, qint64 caretPos,
                                    void *currentTargetRef, void *parseResult, bool needsFetch)
{
    return call(kor::np2AutoCompleteSuggestionList, context(), np2Handle, query, std::int64_t(queryLength),
                std::int64_t(caretPos), currentTargetRef, parseResult, ZBool(needsFetch ? 1 : 0));
}

void np2FreeSuggestionList(void *suggestionList)
{
    if (suggestionList)
        call(kor::np2FreeSuggestionList, context(), suggestionList);
}

bool parseJavaScript(const QByteArray &script, qint64 scriptPos,
                     libkorInterface::TCMJavaScriptParsedType_MONGODB &parentType, QByteArray &parentDBName,
                     bool &dbNameIdentified)
{
    std::uint32_t type = 0;
    char *name = nullptr;
    ZBool identified = 0;
    const bool found = kor::parseJavaScript &&
                       kor::parseJavaScript(context(), script.isNull() ? "" : script.constData(),
                                            std::int64_t(scriptPos), &type, &name, &identified) != 0;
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
    for (std::int32_t i = 0; i < count; ++i)
        if (const char *name = kor::stringVectorItem(vector, i))
            names.append(QByteArray(name));
    kor::stringVectorFree(vector);
    return names;
}
