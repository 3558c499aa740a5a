// Files named by a web address as import sources: fetched once, over http or
// https only, through the program's network settings (proxy, certificate
// checking), with caps on size and time, into a private temporary file that
// is read in the address's place. Any thread.
#pragma once

#include <optional>
#include <string>

namespace korlib::importer {

// Whether text is meant as a web address (it starts with a scheme and "://").
bool looksLikeUrl(const std::string &text);

// The address's file name without its query and fragment ("orders.csv" for
// "https://host/data/orders.csv?x=1"); empty when the path names no file.
std::string urlFileName(const std::string &url);

// Fetches url into a new temporary file readable by this user alone and
// gives its path; nullopt, with the reason in error, when the address is not
// an http or https address with a host, the server does not answer with
// success, or the file is too large or too slow to come.
std::optional<std::string> downloadUrlSource(const void *context, const std::string &url, std::string &error);

// Removes a file made by downloadUrlSource and its private folder.
void removeDownloadedSource(const std::string &path);

} // namespace korlib::importer
