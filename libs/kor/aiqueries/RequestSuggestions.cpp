/*
 * Builds the suggestion list of a request form from three fixed tables. requestSuggestionsOf walks
 * the use cases of the query, picks a table for each one it knows and copies its rows; other use
 * cases add nothing. The tables are function-local statics, built on first use and only read
 * afterwards.
 */
#include "RequestSuggestions.h"

#include "AIQueryLibrary.h"
#include "KorInterface.h"

namespace korlib::aiqueries {

using namespace libkorInterface;

namespace {

const std::vector<RequestSuggestion> &tableViewSuggestions()
{
    // Caption and text differ in each row here, so the form can show a short label and still
    // insert a full request.
    static const std::vector<RequestSuggestion> rows = {
        {"Fill in missing values",
         "Fill each empty target field with a value that fits the source fields of its record."},
        {"Translate into English",
         "Translate the text of the source fields into English and write the translation into the target fields."},
        {"Summarize", "Write a summary of at most one sentence of the source fields into the target fields."},
        {"Classify records",
         "Give each record a short category that fits its source fields and write it into the target fields."},
        {"Extract keywords",
         "List the main keywords of the source fields, separated by commas, in the target fields."},
        {"Generate sample data",
         "Fill the target fields with realistic sample data that fits the name of each field and the other values "
         "of its record."},
    };
    return rows;
}

// A designer's suggestions are whole requests: caption and text are one.
const std::vector<RequestSuggestion> &newObjectSuggestions()
{
    // The empty text is a marker, not a missing value: add puts the caption in its place.
    static const std::vector<RequestSuggestion> rows = {
        {"Create a table for customer orders with a key, a date, a customer and an amount.", ""},
        {"Add columns for the time a row was created and last changed.", ""},
        {"Add a primary key that numbers the rows automatically.", ""},
        {"Suggest suitable data types for the columns.", ""},
    };
    return rows;
}

const std::vector<RequestSuggestion> &existingObjectSuggestions()
{
    static const std::vector<RequestSuggestion> rows = {
        {"Add a comment that explains each column.", ""},
        {"Suggest indexes for the columns that queries filter on.", ""},
        {"Rename the columns to one consistent naming style.", ""},
        {"Check the data types and make them fit the values they hold.", ""},
    };
    return rows;
}

} // namespace

std::vector<RequestSuggestion> requestSuggestionsOf(const void *query, bool isNewForm)
{
    std::vector<RequestSuggestion> suggestions;
    // Copies the rows instead of handing out references, and fills an empty text with the caption,
    // so callers get a usable text in each suggestion.
    const auto add = [&suggestions](const std::vector<RequestSuggestion> &rows) {
        for (const RequestSuggestion &row : rows)
            suggestions.push_back({row.caption, row.text.empty() ? row.caption : row.text});
    };
    // The order of the use cases is kept. General design followed by table view on a new form
    // gives the four design rows first, then the six fill rows.
    for (const std::int32_t useCase : useCasesOf(query)) {
        if (useCase == AIAssistantQueryUseCaseGeneralDesign)
            add(isNewForm ? newObjectSuggestions() : existingObjectSuggestions());
        else if (useCase == AIAssistantQueryUseCaseTableView)
            add(tableViewSuggestions());
    }
    return suggestions;
}

} // namespace korlib::aiqueries
