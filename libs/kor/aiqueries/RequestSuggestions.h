// The instructions a request form offers while its request is empty, by
// the use case of the query it edits: a table-view fill gets short
// captions, each with its full request text; a designer's query gets whole
// instructions, one set for an object that was never saved and one for an
// existing object. The SQL editor's requests get none.
//
// Any thread; the texts are fixed, so nothing fails.
#pragma once

#include <string>
#include <vector>

namespace korlib::aiqueries {

struct RequestSuggestion {
    std::string caption;
    std::string text;
};

// The suggestions for query (a saved query or a working copy), in the order
// of its use cases; none for an object that is no query.
std::vector<RequestSuggestion> requestSuggestionsOf(const void *query, bool isNewForm);

} // namespace korlib::aiqueries
