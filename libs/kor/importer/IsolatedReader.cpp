// Child processes for the readers built on outside C libraries.
#include "IsolatedReader.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELMORA_ISOLATED_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZELMORA_ISOLATED_SANITIZED 1
#endif
#if defined(ZELMORA_ISOLATED_SANITIZED)
#include <sanitizer/common_interface_defs.h>
#endif

namespace korlib::importer {

namespace {

std::atomic<int> timeLimitMs{30000};

std::mutex limitsLock;
IsolatedReaderLimits currentLimits;

IsolatedReaderLimits limits()
{
    const std::lock_guard guard(limitsLock);
    return currentLimits;
}

std::string megabytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// The address space the process has now, in bytes; 0 when unknown.
std::uint64_t addressSpaceBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * std::uint64_t(::sysconf(_SC_PAGESIZE));
}

// A message holds at most this many values and bytes: a row of an .xls
// sheet has 256 cells, an Access table 255 fields.
constexpr std::uint32_t MaxValues = 65536;
constexpr std::uint64_t MaxMessageBytes = 64ull << 20;

void putNumber(std::string &into, std::uint32_t value)
{
    char bytes[4];
    std::memcpy(bytes, &value, 4);
    into.append(bytes, 4);
}

std::uint32_t getNumber(const char *bytes)
{
    std::uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

// In the child: whatever the process had installed for a crash (the
// fuzzer's or the sanitizer's report of the parent) is not the child's to
// run; a crash there only ends the child, which the parent reports.
void leaveParentsHandlers()
{
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        std::signal(signal, SIG_DFL);
    std::signal(SIGPIPE, SIG_IGN);
#if defined(ZELMORA_ISOLATED_SANITIZED)
    __sanitizer_set_death_callback(nullptr);
#endif
}

// In the reader: a damaged file that makes its library allocate without end
// fails an allocation here instead of taking the machine's memory. (The
// sanitizers reserve more address space than any limit would allow.)
void limitMemory()
{
#if !defined(ZELMORA_ISOLATED_SANITIZED)
    if (const std::uint64_t now = addressSpaceBytes()) {
        const rlimit memory{rlim_t(now + limits().childMemoryBytes), rlim_t(now + limits().childMemoryBytes)};
        ::setrlimit(RLIMIT_AS, &memory);
    }
#endif
}

// The keeper's children, as the kernel lists them; empty when it lists none.
std::vector<pid_t> childrenOfThisProcess()
{
    std::vector<pid_t> children;
    const std::string path = "/proc/self/task/" + std::to_string(::getpid()) + "/children";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return children;
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        text.append(buffer, std::size_t(got));
    }
    ::close(fd);
    const char *at = text.data();
    const char *end = text.data() + text.size();
    while (at < end) {
        pid_t pid = 0;
        const auto [next, failed] = std::from_chars(at, end, pid);
        if (failed == std::errc() && pid > 0)
            children.push_back(pid);
        at = failed == std::errc() ? next + 1 : at + 1;
    }
    return children;
}

// Ends the reader's group, then everything that left it (a new session, a
// double fork): as this process is their subreaper, each one whose parent
// ends becomes its child, is ended in turn and reaped, until none is left.
void endDescendants(pid_t reader, bool readerEnded)
{
    if (reader > 0 && !readerEnded)
        ::kill(reader, SIGKILL);
    if (reader > 0)
        ::kill(-reader, SIGKILL);
    for (;;) {
        for (const pid_t child : childrenOfThisProcess())
            ::kill(child, SIGKILL);
        const pid_t reaped = ::waitpid(-1, nullptr, 0);
        if (reaped < 0 && errno != EINTR)
            return; // no child left
    }
}

void sendFailure(int fd, const std::string &text)
{
    IsolatedSender sender(fd);
    sender.sendText(isolated::Error, text);
}

// The reader proper: body's messages go through fd.
[[noreturn]] void runReader(const std::function<void(IsolatedSender &)> &body, int fd)
{
    leaveParentsHandlers();
    limitMemory();
    IsolatedSender sender(fd);
    try {
        body(sender);
    } catch (const std::bad_alloc &) {
        sender.sendText(isolated::Error, "The file's reader needed more than " + megabytes(limits().childMemoryBytes) +
                                             " of memory and was stopped: the file may be damaged.");
    } catch (const std::exception &thrown) {
        sender.sendText(isolated::Error, std::string("The file cannot be read: ") + thrown.what() + ".");
    } catch (...) {
        sender.sendText(isolated::Error, "The file cannot be read.");
    }
    ::close(fd);
    ::_exit(0);
}

// The child the parent starts: it runs the reader in a process group of its
// own, beneath itself as a subreaper, and waits for it. When the reader ends
// (or the parent asks, with SIGTERM), it ends whatever the reader started,
// so that nothing outlives the read and no descendant keeps the pipe open,
// and then ends as the reader did, so the parent learns a crash's signal.
[[noreturn]] void keepReader(const std::function<void(IsolatedSender &)> &body, int fd)
{
    leaveParentsHandlers();
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    // Waited for while blocked: an ignored signal would be lost instead.
    std::signal(SIGCHLD, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t watched, previous;
    ::sigemptyset(&watched);
    ::sigaddset(&watched, SIGCHLD);
    ::sigaddset(&watched, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &watched, &previous);
    const pid_t reader = ::fork();
    if (reader == 0) {
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
        ::setpgid(0, 0);
        runReader(body, fd);
    }
    if (reader < 0)
        sendFailure(fd, std::string("The file's reader cannot be started: ") + std::strerror(errno) + ".");
    else
        ::setpgid(reader, reader); // whichever of the two comes first
    ::close(fd);
    // The reader's end is looked at without reaping it, so that its number
    // (and its group's) stays taken until its group has been ended.
    siginfo_t ended{};
    bool readerEnded = false;
    while (reader > 0 && !readerEnded) {
        siginfo_t info{};
        const int signal = ::sigwaitinfo(&watched, &info);
        if (signal == SIGTERM)
            break;
        if (signal == SIGCHLD)
            readerEnded = ::waitid(P_PID, id_t(reader), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                          ended.si_pid == reader;
    }
    endDescendants(reader, readerEnded);
    const bool crashed = readerEnded && (ended.si_code == CLD_KILLED || ended.si_code == CLD_DUMPED);
    if (crashed) {
        const int signal = ended.si_status;
        std::signal(signal, SIG_DFL);
        sigset_t all;
        ::sigfillset(&all);
        ::sigprocmask(SIG_UNBLOCK, &all, nullptr);
        ::raise(signal);
    }
    ::_exit(readerEnded && ended.si_code == CLD_EXITED ? ended.si_status : 0);
}

} // namespace

void setIsolatedReaderTimeLimit(int milliseconds)
{
    timeLimitMs = milliseconds > 0 ? milliseconds : 30000;
}

void setIsolatedReaderLimits(const IsolatedReaderLimits &limits)
{
    const std::lock_guard guard(limitsLock);
    currentLimits = limits;
}

std::uint64_t isolatedFileBytes(const std::string &path)
{
    std::error_code failed;
    const std::uintmax_t bytes = std::filesystem::file_size(path, failed);
    return failed ? 0 : std::uint64_t(bytes);
}

bool IsolatedSender::send(char kind, const Row &values)
{
    std::string message(1, kind);
    putNumber(message, std::uint32_t(values.size()));
    for (const std::optional<std::string> &value : values) {
        message.push_back(value ? 1 : 0);
        putNumber(message, value ? std::uint32_t(value->size()) : 0);
        if (value)
            message += *value;
    }
    const char *at = message.data();
    std::size_t left = message.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, at, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
        left -= std::size_t(written);
    }
    return true;
}

std::unique_ptr<IsolatedChild> IsolatedChild::start(const std::function<void(IsolatedSender &)> &body,
                                                    std::uint64_t rowLimit, std::string &error,
                                                    std::uint64_t fileBytes)
{
    const IsolatedReaderLimits limit = limits();
    const std::int64_t budgetMs =
        std::int64_t(limit.wholeReadMs) +
        std::int64_t(std::min<std::uint64_t>(fileBytes >> 20, 1u << 20)) * limit.wholeReadPerMegabyteMs;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        error = std::string("The file's reader cannot be started: ") + std::strerror(errno) + ".";
        return nullptr;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        error = std::string("The file's reader cannot be started: ") + std::strerror(errno) + ".";
        return nullptr;
    }
    if (pid == 0) {
        ::close(ends[0]);
        ::setpgid(0, 0);
        keepReader(body, ends[1]);
    }
    ::setpgid(pid, pid); // whichever of the two comes first
    ::close(ends[1]);
    return std::unique_ptr<IsolatedChild>(new IsolatedChild(ends[0], int(pid), rowLimit, budgetMs));
}

IsolatedChild::~IsolatedChild()
{
    end();
}

void IsolatedChild::end()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_pid > 0) {
        // The keeper ends the reader and all it started, then itself; one
        // that does not (stopped, say) is ended with its group.
        ::kill(m_pid, SIGTERM);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        pid_t reaped = 0;
        while ((reaped = ::waitpid(m_pid, nullptr, WNOHANG)) == 0 || (reaped < 0 && errno == EINTR)) {
            if (std::chrono::steady_clock::now() >= until) {
                ::kill(-m_pid, SIGKILL);
                ::kill(m_pid, SIGKILL);
                while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
                }
                break;
            }
            ::usleep(1000);
        }
        m_pid = -1;
    }
}

std::string IsolatedChild::endedReason()
{
    int status = 0;
    pid_t reaped = -1;
    while ((reaped = ::waitpid(m_pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (reaped > 0) {
        m_pid = -1;
        if (WIFSIGNALED(status))
            return "The file's reader stopped on signal " + std::to_string(WTERMSIG(status)) +
                   ": the file may be damaged.";
    }
    return "The file's reader ended before it had read the file: the file may be damaged.";
}

bool IsolatedChild::readExactly(char *into, std::size_t bytes, std::string &error)
{
    while (bytes > 0) {
        pollfd waiting{m_fd, POLLIN, 0};
        // Only the time spent waiting for the child counts against the
        // budget, not the time the reader's user takes between rows.
        const auto waitFrom = std::chrono::steady_clock::now();
        const int wait = int(std::max<std::int64_t>(0, std::min<std::int64_t>(timeLimitMs.load(), m_budgetMs)));
        const int ready = ::poll(&waiting, 1, wait);
        m_budgetMs -= std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - waitFrom)
                          .count();
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0 && m_budgetMs <= 0 && wait < timeLimitMs.load()) {
            error = "The file's reader took too long over the whole file and was stopped: the file may be damaged.";
            end();
            return false;
        }
        if (ready == 0) {
            error = "The file's reader sent nothing for " + std::to_string(timeLimitMs.load() / 1000.0).substr(0, 4) +
                    " s and was stopped: the file may be damaged.";
            end();
            return false;
        }
        const ssize_t got = ::read(m_fd, into, bytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = endedReason();
            end();
            return false;
        }
        into += got;
        bytes -= std::size_t(got);
    }
    return true;
}

bool IsolatedChild::receive(IsolatedMessage &message, std::string &error)
{
    if (m_fd < 0) {
        error = "The file's reader has stopped.";
        return false;
    }
    char head[5];
    if (!readExactly(head, 5, error))
        return false;
    const std::uint32_t count = getNumber(head + 1);
    if (count > MaxValues) {
        error = "The file's reader sent a row of " + std::to_string(count) + " values, more than " +
                std::to_string(MaxValues) + ": the file may be damaged.";
        end();
        return false;
    }
    if (head[0] == isolated::RowValues && ++m_rows > m_rowLimit) {
        error = "The file's reader sent more rows than the file can hold: the file may be damaged.";
        end();
        return false;
    }
    message.kind = head[0];
    message.values.assign(count, std::nullopt);
    std::uint64_t bytes = 0;
    for (std::optional<std::string> &value : message.values) {
        char valueHead[5];
        if (!readExactly(valueHead, 5, error))
            return false;
        const std::uint32_t length = getNumber(valueHead + 1);
        bytes += length;
        if (bytes > MaxMessageBytes) {
            error = "The file's reader sent a row larger than 64 MB: the file may be damaged.";
            end();
            return false;
        }
        m_bytes += length;
        if (const std::uint64_t most = limits().tableBytes; m_bytes > most) {
            error = "The file's reader sent more than " + megabytes(most) +
                    " for one table, more than is imported at once: the file may be damaged.";
            end();
            return false;
        }
        if (valueHead[0] == 0)
            continue;
        value.emplace(length, '\0');
        if (length > 0 && !readExactly(value->data(), length, error))
            return false;
    }
    return true;
}

namespace {

// The rows of a table that a child reads.
class IsolatedRows : public RowSource {
public:
    IsolatedRows(std::unique_ptr<IsolatedChild> child, std::vector<std::string> columns,
                 std::optional<std::uint64_t> count, std::vector<korimport::ImportValueKind> kinds)
        : m_child(std::move(child)), m_count(count)
    {
        m_columns = std::move(columns);
        // Kinds that do not match the columns one to one say nothing.
        if (kinds.size() == m_columns.size())
            m_declaredKinds = std::move(kinds);
    }

    bool next(Row &row) override
    {
        if (m_done)
            return false;
        IsolatedMessage message;
        if (!m_child->receive(message, m_failure)) {
            m_done = true;
            return false;
        }
        if (message.kind == isolated::RowValues) {
            row = std::move(message.values);
            row.resize(m_columns.size());
            return true;
        }
        m_done = true;
        if (message.kind == isolated::End || message.kind == isolated::Error) {
            m_failure = message.values.empty() || !message.values.front() ? std::string() : *message.values.front();
            if (message.kind == isolated::Error && m_failure.empty())
                m_failure = "The file cannot be read.";
        } else {
            m_failure = "The file's reader sent something unexpected: the file may be damaged.";
        }
        return false;
    }

    std::optional<std::uint64_t> rowCount() const override { return m_count; }

private:
    std::unique_ptr<IsolatedChild> m_child;
    std::optional<std::uint64_t> m_count;
    bool m_done = false;
};

std::string firstText(const IsolatedMessage &message)
{
    return message.values.empty() || !message.values.front() ? std::string() : *message.values.front();
}

std::vector<std::string> texts(const IsolatedMessage &message)
{
    std::vector<std::string> all;
    all.reserve(message.values.size());
    for (const std::optional<std::string> &value : message.values)
        all.push_back(value.value_or(std::string()));
    return all;
}

} // namespace

std::unique_ptr<RowSource> openIsolatedTable(const std::string &path,
                                             const std::function<std::unique_ptr<RowSource>(std::string &)> &open,
                                             std::string &error)
{
    // A record takes at least one byte of its file.
    const std::uint64_t fileBytes = isolatedFileBytes(path);
    const std::uint64_t rowLimit = fileBytes + 16;
    std::unique_ptr<IsolatedChild> child = IsolatedChild::start(
        [&open](IsolatedSender &sender) {
            std::string why;
            std::unique_ptr<RowSource> rows = open(why);
            if (!rows) {
                sender.sendText(isolated::Error, why);
                return;
            }
            // The count, when the reader knows it, comes before the columns.
            if (const std::optional<std::uint64_t> count = rows->rowCount())
                sender.sendText(isolated::RowCount, std::to_string(*count));
            if (!rows->declaredKinds().empty()) {
                Row kinds;
                for (const korimport::ImportValueKind kind : rows->declaredKinds())
                    kinds.emplace_back(std::to_string(kind));
                if (!sender.send(isolated::Kinds, kinds))
                    return;
            }
            if (!sender.send(isolated::Columns, Row(rows->columns().begin(), rows->columns().end())))
                return;
            Row row;
            while (rows->next(row)) {
                if (!sender.send(isolated::RowValues, row))
                    return;
            }
            sender.sendText(isolated::End, rows->failure());
        },
        rowLimit, error, fileBytes);
    if (!child)
        return nullptr;
    IsolatedMessage message;
    if (!child->receive(message, error))
        return nullptr;
    std::optional<std::uint64_t> count;
    if (message.kind == isolated::RowCount) {
        const std::string text = firstText(message);
        std::uint64_t value = 0;
        const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (failed == std::errc() && end == text.data() + text.size())
            count = value;
        if (!child->receive(message, error))
            return nullptr;
    }
    std::vector<korimport::ImportValueKind> kinds;
    if (message.kind == isolated::Kinds) {
        for (const std::string &text : texts(message)) {
            int kind = -1;
            const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), kind);
            if (failed != std::errc() || end != text.data() + text.size() || kind < korimport::ValueText ||
                kind > korimport::ValueTime) {
                error = "The file's reader sent something unexpected: the file may be damaged.";
                return nullptr;
            }
            kinds.push_back(korimport::ImportValueKind(kind));
        }
        if (!child->receive(message, error))
            return nullptr;
    }
    if (message.kind == isolated::Error) {
        error = firstText(message);
        return nullptr;
    }
    if (message.kind != isolated::Columns) {
        error = "The file's reader sent something unexpected: the file may be damaged.";
        return nullptr;
    }
    return std::make_unique<IsolatedRows>(std::move(child), texts(message), count, std::move(kinds));
}

std::optional<std::vector<std::string>>
isolatedNames(const std::function<std::optional<std::vector<std::string>>(std::string &)> &list,
              std::string &error)
{
    std::unique_ptr<IsolatedChild> child = IsolatedChild::start(
        [&list](IsolatedSender &sender) {
            std::string why;
            const std::optional<std::vector<std::string>> names = list(why);
            if (!names) {
                sender.sendText(isolated::Error, why);
                return;
            }
            sender.send(isolated::Names, Row(names->begin(), names->end()));
        },
        0, error);
    if (!child)
        return std::nullopt;
    IsolatedMessage message;
    if (!child->receive(message, error))
        return std::nullopt;
    if (message.kind == isolated::Error) {
        error = firstText(message);
        return std::nullopt;
    }
    if (message.kind != isolated::Names) {
        error = "The file's reader sent something unexpected: the file may be damaged.";
        return std::nullopt;
    }
    return texts(message);
}

} // namespace korlib::importer
