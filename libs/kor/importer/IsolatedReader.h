// Readers built on outside C libraries (libfreexl for .xls workbooks, pxlib
// for Paradox, mdbtools for Access, shapelib for dBase) run in a child
// process of their own. A damaged file can make such a library read past a
// buffer, crash or loop for ever; in the child that takes down or stalls only
// the child, and the import gets a message instead.
//
// The child sends what it reads as messages over a pipe: a kind and a list
// of values (each a text or NULL). The parent reads them as it needs them,
// so rows still stream a table at a time. A message is refused when it
// declares more than the caps below; the child is ended when it sends
// nothing for the reader's time limit, when the whole read has kept the
// parent waiting longer than a budget that grows with the file's size, or
// when it sends more rows than its file has bytes or more bytes than a
// table may hold. The child's memory is limited (an address-space limit
// beyond what it had when it started); a reader that needs more is ended
// with a message.
//
// Failures come back as messages fit to show. One reader is used by one
// thread.
#pragma once

#include "SourceTables.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korlib::importer {

// How long a reader may go without sending anything before it counts as
// hung; 30 s unless set (the fuzz targets set less than their own limit).
void setIsolatedReaderTimeLimit(int milliseconds);

// The limits of every read in a child.
struct IsolatedReaderLimits {
    // The whole read may keep the parent waiting this long, and this much
    // more for each megabyte of its file.
    int wholeReadMs = 20000;
    int wholeReadPerMegabyteMs = 2000;
    // The values the parent takes from one child, all rows together.
    std::uint64_t tableBytes = 1ull << 30;
    // The memory the child may take beyond what it had when it started.
    std::uint64_t childMemoryBytes = 2ull << 30;
};
// Sets them (tests); a default-made value restores the defaults.
void setIsolatedReaderLimits(const IsolatedReaderLimits &limits);

struct IsolatedMessage {
    char kind = 0;
    Row values;
};

// The child's end of the pipe.
class IsolatedSender {
public:
    explicit IsolatedSender(int fd) : m_fd(fd) {}
    // False once the parent has gone; the child then stops.
    bool send(char kind, const Row &values);
    bool sendText(char kind, const std::string &text) { return send(kind, Row{text}); }

private:
    int m_fd;
};

// The parent's end: one child and the messages it sends.
class IsolatedChild {
public:
    // Starts body in a child process; the child sends its messages through
    // the sender and ends when body returns; it may send at most rowLimit
    // rows, and its whole read has the time budget of a file of fileBytes.
    // Nullptr, with the reason, when no child starts.
    static std::unique_ptr<IsolatedChild> start(const std::function<void(IsolatedSender &)> &body,
                                                std::uint64_t rowLimit, std::string &error,
                                                std::uint64_t fileBytes = 0);
    ~IsolatedChild();
    IsolatedChild(const IsolatedChild &) = delete;
    IsolatedChild &operator=(const IsolatedChild &) = delete;

    // The next message; false with why (the child crashed, hung, sent too
    // much or something malformed) when none can be read.
    bool receive(IsolatedMessage &message, std::string &error);

private:
    IsolatedChild(int fd, int pid, std::uint64_t rowLimit, std::int64_t budgetMs)
        : m_fd(fd), m_pid(pid), m_rowLimit(rowLimit), m_budgetMs(budgetMs)
    {
    }
    bool readExactly(char *into, std::size_t bytes, std::string &error);
    std::string endedReason();
    void end();

    int m_fd = -1;
    int m_pid = -1;
    std::uint64_t m_rowLimit = 0;
    std::uint64_t m_rows = 0;
    std::uint64_t m_bytes = 0;
    // What is left of the whole read's time budget.
    std::int64_t m_budgetMs = 0;
};

// A table read in a child: open makes the table's rows there.
std::unique_ptr<RowSource> openIsolatedTable(const std::string &path,
                                             const std::function<std::unique_ptr<RowSource>(std::string &)> &open,
                                             std::string &error);

// A list of names (an Access database's tables) made in a child.
std::optional<std::vector<std::string>>
isolatedNames(const std::function<std::optional<std::vector<std::string>>(std::string &)> &list,
              std::string &error);

// The message kinds.
namespace isolated {
constexpr char Error = 'E';    // [why]: the reader refused the file
constexpr char Columns = 'C';  // [names...]
constexpr char RowCount = 'K'; // [count as decimal text]
constexpr char Kinds = 'T';    // [each column's declared kind as decimal text]
constexpr char RowValues = 'R';
constexpr char End = 'F';      // [failure, empty at the source's end]
constexpr char Names = 'N';    // [names...]
constexpr char Sheet = 'S';    // [name]: the rows that follow are its
} // namespace isolated

// The size of the file at path, 0 when unknown.
std::uint64_t isolatedFileBytes(const std::string &path);

} // namespace korlib::importer
