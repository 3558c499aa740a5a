// Runs of saved AI queries: the prompt made from the query's type or
// request, the language of the answer and the inputs the designer hands
// over (selected text, whole text, attached schemas described from the
// database's own catalogue, server version, error, DDL ...), sent over the
// chat endpoint of an AI configuration.
//
// A run blocks its caller until the answer is complete and gives a result
// object (type AIAssistantQueryResult) whose properties are handles: 0 the
// using object, 1 the query, 2 a chat session holding the request and the
// answer (split into text and code blocks as in a chat), 3 and 4 datasets
// (none here). A cancelled run gives nil and posts nothing; a failed run
// posts "CSAIAssistantCenterExecuteQueryFailed" (subject the query, user
// information the message as a zero-terminated UTF-8 text) before it
// returns nil.
//
// Any thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace korlib::aiqueries {

namespace QueryResultProp {
enum : std::int32_t { UsingObject = 0, Query = 1, QuerySession = 2, SourceDataset = 3, ResultDataset = 4 };
}

// What the prompt is made of. texts holds the text inputs by
// TCMAIAssistantQueryInputType (the attached schemas already described).
struct PromptParts {
    std::int32_t queryType = 0;
    std::string request;            // the user's own request (custom queries)
    std::int32_t languageID = 0;    // of the answers; 0 leaves the language open
    std::map<std::int32_t, std::string> texts;
    bool isNewObject = false;
};

std::string buildPrompt(const PromptParts &parts);

// The English name of an answer language number; empty for an unknown one.
std::string languageName(std::int32_t languageID);

void *execute(const void *context, void *usingObject, void *query, void *config,
              const std::vector<std::int32_t> &inputKeys, const std::vector<void *> &inputValues);
// Ends every running run of query; any thread, repeatable.
void cancel(const void *context, void *query);
// Releases a result that execute gave; unknown handles are ignored.
void freeResult(void *result);
// Makes the request and answer of result a chat session of their own and
// posts "CSAIAssistantCenterContinueQuerySessionInNewChat" with the new
// session as user information; false (nothing posted) for an unknown result.
bool continueInNewChat(const void *context, void *result);

} // namespace korlib::aiqueries
