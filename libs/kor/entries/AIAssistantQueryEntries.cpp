// Runs and pins of the saved AI queries.
#include "HandleVectors.h"
#include "KorEntryDecls.h"

#include "aiqueries/AIQueryLibrary.h"
#include "aiqueries/AIQueryRuns.h"
#include "aiqueries/TableViewFill.h"
#include "store/KorText.h"

#include <vector>

extern "C" void *kor_aiAssistantExecuteQuery(void *context, void *usingObject, void *query, void *config,
                                             void *inputKeys, void *inputValues)
{
    return korlib::aiqueries::execute(context, usingObject, query, config, integersOf(inputKeys),
                                      handlesOf(inputValues));
}

extern "C" void kor_aiAssistantCancelExecuteQuery(void *context, void *query)
{
    korlib::aiqueries::cancel(context, query);
}

extern "C" void kor_aiAssistantFreeQueryResult(void *, void *queryResult)
{
    korlib::aiqueries::freeResult(queryResult);
}

extern "C" ZBool kor_aiAssistantMarkQueryAsPinned(void *context, void *query, ZBool pin)
{
    return korlib::aiqueries::markPinned(context, query, pin != 0) ? 1 : 0;
}

extern "C" ZBool kor_aiAssistantFillTableView(void *context, void *resultDataset, void *formService, char **error)
{
    if (error)
        *error = nullptr;
    std::string message;
    if (korlib::aiqueries::fill::apply(context, resultDataset, formService, message))
        return 1;
    if (error)
        *error = korlib::handOutText(message);
    return 0;
}

extern "C" ZBool kor_aiAssistantContinueQuerySession(void *context, void *queryResult)
{
    return korlib::aiqueries::continueInNewChat(context, queryResult) ? 1 : 0;
}
