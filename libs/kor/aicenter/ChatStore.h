// The file that keeps the AI assistant's chat sessions between runs: one
// SQLite database per user, with a table of sessions and a table of their
// messages in order. Written whole in one transaction into a new file that
// then replaces the old one, so a crash never leaves half a history; read
// back whole. Chats kept by earlier versions in a JSON file are read from
// it until the first write. Any thread; the caller serialises calls for one
// file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korlib::aicenter {

struct StoredMessage {
    std::int32_t type = 0;
    std::string text;
    std::int64_t time = 0;
    bool adhoc = false;
    std::string configUUID;
    std::string configName;
    std::int32_t provider = 0;
    std::string model;
    // What was attached to a request: its description and the attached
    // names by group.
    std::string attachmentText;
    std::vector<std::pair<std::string, std::vector<std::string>>> attachmentGroups;
};

struct StoredSession {
    std::string uuid;
    std::string name;
    std::string config; // the UUID of its AI configuration
    // When it last changed, in seconds since 1970 UTC; 0 in a file written
    // before it was kept.
    std::int64_t modified = 0;
    std::vector<StoredMessage> messages;
};

// Replaces the file at path with sessions; false, with the reason, when it
// cannot be written (the old file then stays).
bool writeChats(const std::string &path, const std::vector<StoredSession> &sessions, std::string &error);

// The sessions of the file at path: none when there is no file; nullopt
// when there is one that is not a chats database.
std::optional<std::vector<StoredSession>> readChats(const std::string &path);

// The sessions of a JSON file an earlier version kept; none when there is
// no file, nullopt when it cannot be read as sessions.
std::optional<std::vector<StoredSession>> readChatsJson(const std::string &path);

} // namespace korlib::aicenter
