/*
 * Turns a command text into a Job and writes parameters back as such a text. parseJob splits the
 * text and lets the first item decide: a link, an export, which exportJob reads, or else a list of
 * workspace files. Nothing here runs a job or keeps state; the file system is asked only about
 * workspace files and absolute paths. A refused text comes back with kind None and the reason in
 * problem, an empty one with no reason.
 */
#include "CommandJobs.h"

#include "forms/CommaText.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace korlib::commands {

namespace {

std::string lower(std::string_view text)
{
    std::string result(text);
    for (char &c : result)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool isWorkspaceName(std::string_view path)
{
    const std::string name = lower(path);
    return endsWith(name, ".zbi") || endsWith(name, ".zcharts");
}

// The absolute path of an existing workspace file; empty for anything else.
std::string workspaceFile(const std::string &item)
{
    if (item.empty() || !isWorkspaceName(item))
        return {};
    // The overloads with an error code report a failure instead of throwing, so an unreadable path
    // simply counts as no workspace file.
    std::error_code error;
    const std::filesystem::path path(item);
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    // The path is made absolute because another running instance, with a working directory of its
    // own, may be the one to open it.
    return std::filesystem::absolute(path, error).lexically_normal().string();
}

bool needsQuotes(std::string_view item)
{
    for (const char c : item)
        if (c == '"' || c == ' ' || (static_cast<unsigned char>(c) < 32))
            return true;
    return false;
}

Job exportJob(const std::vector<std::string> &items)
{
    Job job;
    job.kind = JobKind::Export;
    // A fresh Job is returned rather than the half-filled one, so a refused export has kind None
    // and no files.
    const auto fail = [](const std::string &problem) {
        Job none;
        none.problem = problem;
        return none;
    };
    if (items.size() < 2)
        return fail("-export needs a workspace file.");
    const std::string file = workspaceFile(items[1]);
    if (file.empty())
        return fail("\"" + items[1] + "\" is no workspace file.");
    job.files.push_back(file);
    bool named = false;
    // Options come in pairs, the name at i and its value at i + 1. Each is taken only while its
    // field is still unset, so a second -format, or -dashboard after -chart, falls through to the
    // last branch and is refused.
    for (std::size_t i = 2; i < items.size(); i += 2) {
        const std::string option = lower(items[i]);
        if (i + 1 >= items.size())
            return fail(items[i] + " needs a value.");
        const std::string &value = items[i + 1];
        if ((option == "-chart" || option == "-dashboard") && !named && !value.empty()) {
            job.dashboard = option == "-dashboard";
            job.objectName = value;
            named = true;
        } else if (option == "-format" && job.printKind == 0) {
            const std::string format = lower(value);
            job.printKind = format == "pdf" ? 1 : format == "png" ? 2 : format == "jpg" ? 3 : format == "svg" ? 4 : 0;
            if (job.printKind == 0)
                return fail("\"" + value + "\" is no export format (pdf, png, jpg or svg).");
        } else if (option == "-out" && job.outputPath.empty() && !value.empty()) {
            std::error_code error;
            job.outputPath = std::filesystem::absolute(value, error).lexically_normal().string();
        } else {
            return fail("\"" + items[i] + "\" is not understood here.");
        }
    }
    if (!named || job.printKind == 0 || job.outputPath.empty())
        return fail("-export needs -chart or -dashboard, -format and -out.");
    return job;
}

} // namespace

std::vector<std::string> splitCommandText(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::string item;
        // Inside quotes a doubled quote stands for one and a single quote ends the quoted part, so
        // "a ""b""" gives a "b". Without a closing quote the item runs to the end of the text.
        if (text[i] == '"') {
            for (++i; i < text.size(); ++i) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        item += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i];
            }
        }
        // Whatever follows a closing quote without a blank still belongs to the item: "a b"c gives
        // a bc. In an item that does not start with a quote, quotes are ordinary characters.
        while (i < text.size() && text[i] != ' ')
            item += text[i++];
        items.push_back(std::move(item));
    }
    return items;
}

std::string joinCommandText(const std::vector<std::string> &parameters)
{
    // A single empty parameter needs its quotes, or the text would be empty and split into no
    // items at all.
    if (parameters.size() == 1 && parameters.front().empty())
        return "\"\"";
    std::string text;
    for (const std::string &item : parameters) {
        if (!text.empty() || &item != &parameters.front())
            text += ' ';
        if (!needsQuotes(item)) {
            text += item;
            continue;
        }
        forms::appendDoubleQuoted(text, item);
    }
    return text;
}

Job parseJob(std::string_view commandText)
{
    const std::vector<std::string> items = splitCommandText(commandText);
    if (items.empty())
        return {};
    const std::string first = lower(items.front());
    if (first == "-uri") {
        Job job;
        // The scheme is matched in lower case at the very start, but the link is kept as it was
        // written.
        if (items.size() != 2 || lower(items[1]).rfind("zelmora://", 0) != 0) {
            job.problem = "-uri needs one zelmora:// link.";
            return job;
        }
        job.kind = JobKind::OpenLink;
        job.link = items[1];
        return job;
    }
    if (first == "-export")
        return exportJob(items);
    Job job;
    // One item that is no workspace file refuses the whole list, and the files gathered so far are
    // dropped.
    for (const std::string &item : items) {
        const std::string file = workspaceFile(item);
        if (file.empty()) {
            job.problem = "\"" + item + "\" is no workspace file.";
            job.files.clear();
            return job;
        }
        job.files.push_back(file);
    }
    job.kind = JobKind::OpenFiles;
    return job;
}

} // namespace korlib::commands
