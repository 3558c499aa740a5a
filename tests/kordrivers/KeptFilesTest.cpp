// The files the library keeps in the user's settings folder (connections,
// recents, groups, kept passwords): whatever stands in their place, a read
// comes back at once with nothing kept and nothing deleted; a file past the
// cap is set aside with a word to the user; and a kept file is never written
// larger than can be read back.
#include "aicenter/ChatStore.h"
#include "callbacks/Callbacks.h"
#include "files/KeptFiles.h"
#include "forms/FormProfiles.h"

#include "KorInterface.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace korlib;

std::mutex toldLock;
std::vector<std::string> told;

void captureError(void *, std::intptr_t, const char *text)
{
    const std::lock_guard guard(toldLock);
    told.emplace_back(text ? text : "");
}

std::vector<std::string> toldSoFar()
{
    const std::lock_guard guard(toldLock);
    return told;
}

class KeptFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(::testing::TempDir()) / ("kept-files-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "LocalConnections.json").string();
        // As while the program's context is made: no error routine yet.
        registerCallbackTable({});
        const std::lock_guard guard(toldLock);
        told.clear();
    }
    void TearDown() override
    {
        registerCallbackTable({});
        fs::remove_all(folder);
    }

    // The files beside the kept one whose names start with prefix.
    std::vector<fs::path> besides(const std::string &prefix) const
    {
        std::vector<fs::path> found;
        for (const fs::directory_entry &entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                found.push_back(entry.path());
        return found;
    }

    fs::path folder;
    std::string path;
};

// A read that waits for ever (a FIFO opened for reading) is let go by a
// writer after a generous wait, and counts as a failure.
template <class Read> auto readWithin(const std::string &path, bool &returned, Read read)
{
    auto reading = std::async(std::launch::async, [&path, read] { return read(path); });
    returned = reading.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!returned) {
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    return reading.get();
}

std::optional<forms::ObjectCopy> readWithin(const std::string &path, bool &returned)
{
    return readWithin(path, returned, [](const std::string &at) { return forms::profiles::readKept(at, 0); });
}

// What may stand in the place of a kept file.
struct Hostile {
    const char *what;
    std::function<void(const std::string &)> make;
};

const Hostile fifo{"a FIFO", [](const std::string &at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }};
const Hostile endless{"a link to an endless device",
                      [](const std::string &at) { fs::create_symlink("/dev/zero", at); }};
const Hostile huge{"a file of 100 MB", [](const std::string &at) {
                       const int fd = ::open(at.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
                       ASSERT_GE(fd, 0);
                       ASSERT_EQ(::ftruncate(fd, 100 << 20), 0);
                       ::close(fd);
                   }};

TEST_F(KeptFilesTest, WhateverStandsInAKeptFilesPlaceIsReadAtOnceAsNothingKept)
{
    struct Case {
        const char *what;
        std::function<void(const std::string &)> make;
        bool setAside;
    };
    const Case cases[] = {
        {fifo.what, fifo.make, false},
        {endless.what, endless.make, false},
        {"a link to an empty device", [](const std::string &at) { fs::create_symlink("/dev/null", at); }, false},
        {"a folder", [](const std::string &at) { fs::create_directory(at); }, false},
        {"a link to nowhere", [](const std::string &at) { fs::create_symlink("/nonexistent/kept", at); }, false},
        {huge.what, huge.make, true},
        {"garbage", [](const std::string &at) { std::ofstream(at, std::ios::binary) << std::string("\0\xff{[\"x", 6); },
         false},
        {"an empty file", [](const std::string &at) { std::ofstream(at, std::ios::binary); }, false},
    };
    for (const Case &c : cases) {
        fs::remove_all(path);
        for (const fs::path &aside : besides("LocalConnections.too-large-"))
            fs::remove(aside);
        c.make(path);
        bool returned = false;
        EXPECT_FALSE(readWithin(path, returned)) << c.what;
        EXPECT_TRUE(returned) << c.what << ": the read waited";
        std::error_code error;
        const std::vector<fs::path> aside = besides("LocalConnections.too-large-");
        if (c.setAside) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(path, error))) << c.what;
            ASSERT_EQ(aside.size(), 1u) << c.what;
            EXPECT_EQ(fs::file_size(aside.front()), std::uintmax_t(100) << 20) << c.what << ": nothing is lost";
            // The user is told on a thread of the library's own, once the
            // program has registered its error routine.
            CallbackTable table;
            table.popError = captureError;
            registerCallbackTable(table);
            for (int wait = 0; wait < 1000 && toldSoFar().empty(); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const std::vector<std::string> messages = toldSoFar();
            ASSERT_EQ(messages.size(), 1u) << c.what;
            EXPECT_NE(messages.front().find("is larger than 4 MB"), std::string::npos) << messages.front();
            EXPECT_NE(messages.front().find(aside.front().string()), std::string::npos) << messages.front();
        } else {
            EXPECT_TRUE(fs::exists(fs::symlink_status(path, error))) << c.what << ": it stays where it is";
            EXPECT_TRUE(aside.empty()) << c.what;
        }
    }
}

TEST_F(KeptFilesTest, AKeptFileIsNeverWrittenLargerThanCanBeReadBack)
{
    forms::ObjectCopy small;
    small.properties.push_back({1, StoredText{"kept", false}, {}, std::nullopt});
    std::string error;
    ASSERT_TRUE(forms::profiles::write(path, 0, "Kept", small, error)) << error;
    const std::optional<forms::ObjectCopy> read = forms::profiles::readKept(path, 0);
    ASSERT_TRUE(read);
    ASSERT_NE(read->valueOf<StoredText>(1), nullptr);
    EXPECT_EQ(read->valueOf<StoredText>(1)->bytes, "kept");

    forms::ObjectCopy large;
    large.properties.push_back({1, StoredText{std::string(files::MaxKeptFileBytes, 'x'), false}, {}, std::nullopt});
    EXPECT_FALSE(forms::profiles::write(path, 0, "Kept", large, error));
    EXPECT_NE(error.find("larger than 4 MB"), std::string::npos) << error;
    const std::optional<forms::ObjectCopy> again = forms::profiles::readKept(path, 0);
    ASSERT_TRUE(again) << "the old file stays whole";
    EXPECT_EQ(again->valueOf<StoredText>(1)->bytes, "kept");
}

// The chats are kept in a database, and were in a JSON file before: either
// is read at once, whatever stands in its place, as chats that cannot be
// read.
TEST_F(KeptFilesTest, TheChatsAreReadAtOnceWhateverStandsInThePlaceOfTheirFiles)
{
    const std::string database = (folder / "AIAssistantChats.db").string();
    const std::string legacy = (folder / "AIAssistantChats.json").string();
    for (const Hostile &hostile : {fifo, endless, huge}) {
        for (const std::string &at : {database, legacy}) {
            fs::remove_all(at);
            hostile.make(at);
        }
        bool returned = false;
        EXPECT_FALSE(readWithin(database, returned, [](const std::string &at) { return aicenter::readChats(at); }))
            << hostile.what;
        EXPECT_TRUE(returned) << hostile.what << ": the database's read waited";
        EXPECT_FALSE(readWithin(legacy, returned, [](const std::string &at) { return aicenter::readChatsJson(at); }))
            << hostile.what;
        EXPECT_TRUE(returned) << hostile.what << ": the JSON file's read waited";
    }
}

// A chat keeps when it last changed across a write and a read; a file
// written before that was kept still reads, its chats without the time.
TEST_F(KeptFilesTest, TheChatsKeepTheirTimeAndAFileOfTheFirstFormatStillReads)
{
    const std::string database = (folder / "AIAssistantChats.db").string();
    aicenter::StoredSession session{"u-1", "Sales", "cfg", 1700000000, {}};
    aicenter::StoredMessage message;
    message.type = 2;
    message.text = "hello";
    message.time = 1690000000;
    session.messages.push_back(message);
    std::string error;
    ASSERT_TRUE(aicenter::writeChats(database, {session}, error)) << error;
    std::optional<std::vector<aicenter::StoredSession>> read = aicenter::readChats(database);
    ASSERT_TRUE(read && read->size() == 1u);
    EXPECT_EQ(read->front().modified, 1700000000);
    ASSERT_EQ(read->front().messages.size(), 1u);
    EXPECT_EQ(read->front().messages.front().time, 1690000000);

    fs::remove(database);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    const char *firstFormat =
        "CREATE TABLE sessions (id INTEGER PRIMARY KEY, uuid TEXT NOT NULL, name TEXT NOT NULL, config TEXT NOT NULL);"
        "CREATE TABLE messages (session_id INTEGER NOT NULL REFERENCES sessions(id), position INTEGER NOT NULL,"
        " type INTEGER NOT NULL, text TEXT NOT NULL, time INTEGER NOT NULL, adhoc INTEGER NOT NULL,"
        " config_uuid TEXT NOT NULL, config_name TEXT NOT NULL, provider INTEGER NOT NULL, model TEXT NOT NULL,"
        " attachment_text TEXT NOT NULL, attachment_groups TEXT NOT NULL, PRIMARY KEY (session_id, position));"
        "INSERT INTO sessions VALUES (1, 'u-old', 'Old chat', '');"
        "INSERT INTO messages VALUES (1, 0, 1, 'asked', 1600000000, 0, '', '', 0, '', '', '{}');"
        "PRAGMA user_version = 1;";
    EXPECT_EQ(sqlite3_exec(db, firstFormat, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    read = aicenter::readChats(database);
    ASSERT_TRUE(read && read->size() == 1u);
    EXPECT_EQ(read->front().name, "Old chat");
    EXPECT_EQ(read->front().modified, 0);
    ASSERT_EQ(read->front().messages.size(), 1u);
    EXPECT_EQ(read->front().messages.front().time, 1600000000);
}

} // namespace
