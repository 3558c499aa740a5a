// The statement parser of code completion.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using ccmarshal::call;

void *TCCZelmora::np2Create(libkorInterface::TCCConnType connType)
{
    return call(kor::np2Create, FCCHandle, std::uint32_t(connType));
}

void TCCZelmora::np2Delete(void *np2Handle)
{
    if (np2Handle)
        call(kor::np2Delete, FCCHandle, np2Handle);
}

TCCZelmora::TSharedParseResult TCCZelmora::np2ParseQuery(void *np2Handle, const char *sql, qint64 length,
                                                         void *currentTargetRef, qint64 incrParsePos,
                                                         const TSharedParseResult &previousResult)
{
    void *previous = previousResult ? previousResult.get() : nullptr;
    void *result = call(kor::np2ParseQuery, FCCHandle, np2Handle, sql, std::int64_t(length), currentTargetRef,
                        std::int64_t(incrParsePos), previous);
    if (result && result == previous)
        return previousResult;
    if (!result)
        return {};
    void *context = FCCHandle;
    return TSharedParseResult(result, [context](void *raw) {
        if (kor::np2ParseResultDelete)
            kor::np2ParseResultDelete(context, raw);
    });
}

void TCCZelmora::np2AbortParseQuery(void *np2Handle, bool wait)
{
    call(kor::np2AbortParseQuery, FCCHandle, np2Handle, ZBool(wait ? 1 : 0));
}

void *TCCZelmora::np2AutoCompleteSuggestionList(void *np2Handle, const char *query, qint64 queryLength,
                                                qint64 caretPos, void *currentTargetRef, void *parseResult,
                                                bool needsFetch)
{
    return call(kor::np2AutoCompleteSuggestionList, FCCHandle, np2Handle, query, std::int64_t(queryLength),
                std::int64_t(caretPos), currentTargetRef, parseResult, ZBool(needsFetch ? 1 : 0));
}

void TCCZelmora::np2FreeSuggestionList(void *suggestionList)
{
    if (suggestionList)
        call(kor::np2FreeSuggestionList, FCCHandle, suggestionList);
}
