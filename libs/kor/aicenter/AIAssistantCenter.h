// The AI assistant centre's endpoint work: the chat endpoint of a provider
// at a host, the list of a provider's models and a short test request. The
// providers that speak the chat-completions protocol share one road;
// Anthropic has its own.
//
// Any thread; each call blocks until the server answered, failed or was
// cancelled. Keys go only into request headers, never into an error text.
#pragma once

#include "HttpRequest.h"
#include "forms/FormJson.h"

#include <atomic>
#include <string>
#include <vector>

namespace korlib::aicenter {

// The base address (scheme, host, path prefix) without a trailing slash.
std::string apiBase(int provider, const std::string &host);
std::string chatEndpoint(int provider, const std::string &host);
// Whether questions and the description of attached objects may go to url:
// only over https, or over plain http to this computer (localhost, 127.0.0.0/8
// or ::1), where nothing crosses a network.
bool endpointMayCarryQuestions(const std::string &url);
std::string modelsEndpoint(int provider, const std::string &host);
// The JSON and key headers of a request to the provider.
std::vector<std::string> requestHeaders(int provider, const std::string &key);

struct ModelList {
    bool ok = false;
    std::vector<std::string> models;
    std::string error;
};
ModelList obtainModels(int provider, const std::string &host, const std::string &key, const NetworkSettings &network);
// The models of a successful answer to the models request: the "data" or
// "models" list, each model by its "id" or "name".
ModelList readModelList(const std::string &body);

enum TestResult { TestSuccess = 0, TestCancelled = 1, TestError = 2 };
TestResult testModelConnection(int provider, const std::string &host, const std::string &key,
                               const std::string &model, const NetworkSettings &network,
                               const std::atomic<bool> &cancel, std::string &error);

// The message of a failed answer: the server's own error message when its
// body carries one, else the status and the body's start.
std::string serverErrorText(long status, const std::string &body);
// The text of the "error" member of an answer or a streamed event (a text,
// or an object with a message); empty when there is none.
std::string errorMessageOf(const forms::json::Value &value);

} // namespace korlib::aicenter
