/*
 * Decides whether a workspace file may be read and words the reason when it may not. Some checks
 * look at the path's file status, some at the bytes, and some translate the JSON reader's failure
 * into a phrase. readingBudget and readsMember steer the reading itself: one caps what it builds,
 * the other separates members to parse from those kept as text. The only lasting state is the name
 * set in readsMember.
 */
#include "WorkspaceFileChecks.h"

#include "WorkspaceFileShared.h"
#include "WorkspaceKindTable.h"
#include "resultset/CellText.h"

#include <string>
#include <unordered_set>

#include <sys/stat.h>

namespace korlib::workspace::checks {

std::optional<std::string> fileProblem(const std::string &path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::string("the file cannot be read");
    // Tested before the regular-file check, which a folder would also fail, so that it gets the
    // clearer message.
    if (S_ISDIR(info.st_mode))
        return std::string("it is a folder, not a workspace file");
    if (!S_ISREG(info.st_mode))
        return std::string("it is not a regular file");
    // A file of exactly 33554432 bytes still passes; one byte more is refused.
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
    // A text shorter than three bytes is compared as it is and returned unchanged. The result
    // views the caller's bytes, so they must outlive it.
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
    using Kind = forms::json::ParseFailure::Kind;
    switch (failure.kind) {
    case Kind::TooDeep:
        return "it is damaged: its contents nest deeper than " + std::to_string(forms::json::MaximumDepth) +
               " levels";
    case Kind::TooLarge:
        return "it holds more values than a workspace file may (" + std::to_string(MaximumValues) + " in all, " +
               std::to_string(MaximumObjectValues) + " in one object)";
    // Gives no count, since reading stopped at the limit; DocumentReader counts the objects
    // separately and uses tooManyObjectsProblem instead.
    case Kind::TooManyObjects:
        return "it holds more than " + std::to_string(MaximumObjects) + " objects, more than a workspace may hold";
    default:
        return "it is damaged: it is not a JSON document";
    }
}

std::string tooManyObjectsProblem(std::size_t count)
{
    return "it holds " + std::to_string(count) + " objects, more than the " + std::to_string(MaximumObjects) +
           " a workspace may hold";
}

forms::json::Budget readingBudget()
{
    // Each call gives a fresh budget, here 33554432 / 8 = 4194304 values; DocumentReader shares
    // one among all the objects of a file.
    return forms::json::Budget(MaximumValues, std::size_t(MaximumFileBytes), MaximumObjects, MaximumObjectValues);
}

bool readsMember(std::string_view name)
{
    // Built once, on the first call, and only read afterwards, so the threads reading objects can
    // share it. It holds views, so the key texts must stay alive.
    static const std::unordered_set<std::string_view> names = [] {
        std::unordered_set<std::string_view> known = {
            "format", "formatVersion", "id", "chartTheme", "objects", "kind", "type", "properties",
            filetext::ConnectionsKey, filetext::LinkedSettingsKey, "name", "connType", "importedFile", "source", filetext::SavePasswordKey, filetext::EncryptedKey,
            filetext::SshTunnelKey, filetext::UseHttpKey, filetext::SshTunnelPortKey, filetext::SshTunnelMethodKey,
            filetext::SettingsKey, filetext::ProfileKey};
        for (const auto &[setting, key] : filetext::ServerAddressKeys)
            known.insert(key);
        for (const auto &[number, key] : filetext::SshTunnelTextKeys)
            known.insert(key);
        for (const auto &[number, key] : filetext::SshTunnelFlagKeys)
            known.insert(key);
        // A property without a key has no name in the file, and a null key cannot become a
        // string_view.
        for (const KindRow &row : kindRows())
            for (const PropertyRow &property : row.properties)
                if (property.key)
                    known.insert(property.key);
        return known;
    }();
    if (names.count(name))
        return true;
    // The properties of an object kept by number.
    return !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<std::int64_t> formatVersionOf(const forms::json::Value &version)
{
    const std::optional<std::int64_t> number = forms::json::integerOf<std::int64_t>(version);
    // Zero and negative numbers are refused here; a very large version passes, and DocumentReader
    // caps it at INT32_MAX.
    if (!number || *number < 1)
        return std::nullopt;
    return number;
}

} // namespace korlib::workspace::checks
