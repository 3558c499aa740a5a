// AI fill of a table view's rows: the run of a table-view AI query and the
// posting of the rows the user kept.
//
// The query's extra information (a variant map) names what is filled:
// "dataset" (a weak pointer to the page's dataset), "targetfields" and
// "sourcefields" (lists of field names), "records" and "insert". The
// records text is read again here, strictly, whatever the window checked:
// "" is every row of the page, "1-5,8" a list of row numbers of the page,
// and with insert a count of new rows. The rows go to the chat endpoint a
// batch at a time; after each batch "TableViewAIFillProgressed" is posted
// (subject the query, user information a variant map with the 64-bit
// "progressed_count" and "total_count").
//
// The run gives two datasets: the source rows as they were sent, and the
// AI rows, whose field 1 is a Boolean flag (false where the AI gave values,
// null where it gave none) followed by the same fields holding the AI's
// values as cached changes that are never posted from there. Applying
// copies the rows whose flag is true into the table view's page as cached
// changes and posts them through its connection, all or none: names are
// quoted and the values bound by the driver, never written into SQL.
//
// Any thread; failures come back as a message fit to show.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korlib::aiqueries::fill {

// The rows one run works on: 0-based page rows, or a count of new rows.
struct RecordChoice {
    bool insert = false;
    std::vector<std::int32_t> rows; // update: page rows, ascending, each once
    std::int32_t insertCount = 0;   // insert
};

// Reads the records text strictly against a page of rowCount rows; nullopt
// with the reason in error when it does not parse or leaves the page.
std::optional<RecordChoice> parseRecords(const std::string &text, bool insert, std::int32_t rowCount,
                                         std::string &error);

// The rows a batch sends and the fields it wants filled, as the prompt's
// JSON block; records are objects with "#" (1-based) and the reference
// values.
std::string batchPrompt(const std::string &request, const std::vector<std::string> &targets,
                        const std::vector<std::string> &sources, const std::string &recordsJson);

// Rows of the page in one batch.
inline constexpr std::int32_t BatchSize = 10;

struct FillResult {
    void *sourceDataset = nullptr;
    void *resultDataset = nullptr;
};

// Runs the fill of query with the extra information; on failure answers
// nullopt with the message in error (empty when cancelled).
std::optional<FillResult> run(const void *context, void *query, void *config, const std::string &request,
                              void *extraInfo, const std::atomic<bool> &cancel, std::string &error);

// Whether the extra information asks for a table fill.
bool isFill(void *extraInfo);

// Releases what run made for result (its two datasets).
void release(const FillResult &result);

// Copies the ticked AI rows of resultDataset into the table view of
// formService and posts them all in one transaction; false with the
// message in error (which names the row that failed) and no row written.
bool apply(const void *context, void *resultDataset, void *formService, std::string &error);

} // namespace korlib::aiqueries::fill
