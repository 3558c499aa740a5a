// Kinds of the core library's option lists (obtainMiscList) that the AI
// query windows ask for, beside the kinds KorInterface.h names.
#pragma once

#include "KorInterface.h"

namespace libkorInterface {

// What a saved AI query can send along, each item's value its
// TCMAIAssistantQueryInputType; the kinds follow the query's use case.
inline constexpr TCMMiscInfo MiscAIAssistantQueryAttachType = TCMMiscInfo(697);
// The database types SQL can be written for, each item's value a pointer to
// two 32-bit integers: connection type and service provider.
inline constexpr TCMMiscInfo MiscServerTypeList = TCMMiscInfo(698);
// The request suggestions of a query's request form: their captions, and,
// position for position, their full request texts. Both take a
// STMiscAIAssistantQueryRequestSuggestionParams (or none, which counts as
// an existing object).
inline constexpr TCMMiscInfo MiscAIAssistantQueryRequestSuggestion = TCMMiscInfo(699);
inline constexpr TCMMiscInfo MiscAIAssistantQueryRequestSuggestionDescription = TCMMiscInfo(700);

} // namespace libkorInterface
