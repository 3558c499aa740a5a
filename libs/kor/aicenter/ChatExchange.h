// One exchange with the chat endpoint of an AI configuration: the
// conversation goes out as a streamed request, the answer comes back piece
// by piece (server-sent events) or in one piece, and every way it can fail
// ends with a message fit for the chat: the program's words first, then
// what the network library or the server said.
//
// An exchange is bounded by its limits: a silent server ends at the stall
// limit, a dripping one at the timeout, an endless one at the size cap.
//
// Any thread; blocks until the answer is complete, failed or cancelled.
#pragma once

#include "HttpRequest.h"
#include "KorInterface.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace korlib::aicenter {

// What a request needs of an AI configuration, read when it starts.
struct ChatEndpoint {
    bool found = false;
    bool allowed = true; // the options allow the AI assistant
    const void *handle = nullptr; // the configuration object
    std::string uuid;
    std::string name;
    std::int32_t provider = libkorInterface::AIAssistantProviderUnknown;
    std::string host;
    std::string key;
    std::string model;
    std::int32_t maxTokens = 1024;
    bool useTemperature = true;
    double temperature = 1.0;
    std::string instructions;
};

struct ChatLimits {
    long connectSeconds = 15;
    // A model may think for a while before its first word.
    long stallSeconds = 120;
    long totalSeconds = 600;
    // The whole answer as it travels, events and all: some 35,000 tokens of
    // the wordiest event format, far past the usual token limits of a chat.
    std::size_t maxAnswerBytes = 8u * 1024 * 1024;
};

using ChatHistory = std::vector<std::pair<std::int32_t, std::string>>;

// Sends history (message type and text, oldest first) to the endpoint and
// hands each piece of the answer's text to appendPiece as it arrives.
// Returns the failure's text; empty on success or when cancel was set. An
// answer without any text is a failure.
std::string exchangeChat(const ChatEndpoint &endpoint, const ChatHistory &history, const NetworkSettings &network,
                         const std::atomic<bool> &cancel,
                         const std::function<void(const std::string &)> &appendPiece,
                         const ChatLimits &limits = ChatLimits());

} // namespace korlib::aicenter
