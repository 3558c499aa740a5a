#include "WorkspaceFileChecks.h"

#include "resultset/CellText.h"

#include <sys/stat.h>

namespace korlib::workspace::checks {

std::optional<std::string> fileProblem(const std::string &path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::string("the file cannot be read");
    if (S_ISDIR(info.st_mode))
        return std::string("it is a folder, not a workspace file");
    if (!S_ISREG(info.st_mode))
        return std::string("it is not a regular file");
    if (std::uint64_t(info.st_size) > MaximumFileBytes)
        return tooLargeProblem();
    return std::nullopt;
}

std::string tooLargeProblem()
{
    return "it is larger than " + std::to_string(MaximumFileBytes / (1024 * 1024)) +
           " MB, the largest workspace file that can be opened";
}

std::string_view withoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view Mark = "\xEF\xBB\xBF";
    return text.substr(0, Mark.size()) == Mark ? text.substr(Mark.size()) : text;
}

std::optional<std::string> encodingProblem(std::string_view text)
{
    const std::optional<std::size_t> at = resultset::firstInvalidUtf8(text);
    if (!at)
        return std::nullopt;
    return "it is damaged: the byte at offset " + std::to_string(*at) + " is not valid UTF-8 text";
}

std::string syntaxProblem(const forms::json::ParseFailure &failure)
{
    if (failure.kind == forms::json::ParseFailure::Kind::TooDeep)
        return "it is damaged: its contents nest deeper than " + std::to_string(forms::json::MaximumDepth) +
               " levels";
    return "it is damaged: it is not a JSON document";
}

std::optional<std::int64_t> formatVersionOf(const forms::json::Value &version)
{
    const std::optional<std::int64_t> number = forms::json::integerOf<std::int64_t>(version);
    if (!number || *number < 1)
        return std::nullopt;
    return number;
}

} // namespace korlib::workspace::checks
