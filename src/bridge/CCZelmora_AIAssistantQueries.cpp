// Runs and pins of saved AI queries.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;

void *TCCZelmora::aiAssistantExecuteQuery(void *usingObject, void *query, void *config,
                                          const QList<QPair<qint32, void *>> &inputs)
{
    // Two parallel vectors: item i of both belongs together.
    QList<qint32> keys;
    // Inputs (3, p) and (7, q) become keys 3, 7 and values p, q. Order and duplicate keys are
    // kept, and no inputs give two empty vectors.
    QList<void *> values;
    for (const auto &[key, value] : inputs) {
        keys.append(key);
        values.append(value);
    }
    return call(kor::aiAssistantExecuteQuery, FCCHandle, usingObject, query, config, IntegerVectorIn(keys),
                HandleVectorIn(values));
}

void TCCZelmora::aiAssistantCancelExecuteQuery(void *query)
{
    call(kor::aiAssistantCancelExecuteQuery, FCCHandle, query);
}

// After this the result handle must not be used again, for instance in
// aiAssistantContinueQuerySession.
void TCCZelmora::aiAssistantFreeQueryResult(void *queryResult)
{
    call(kor::aiAssistantFreeQueryResult, FCCHandle, queryResult);
}

// One entry serves both directions: true is sent as 1 to pin, false as 0 to unpin.
bool TCCZelmora::aiAssistantMarkQueryAsPinned(void *query, bool pin)
{
    return callBool(kor::aiAssistantMarkQueryAsPinned, FCCHandle, query, ZBool(pin ? 1 : 0));
}

// Takes two handles of the same untyped kind, so the compiler cannot catch them swapped: the
// dataset comes first.
bool TCCZelmora::aiAssistantFillTableView(void *resultDataset, void *tableViewFormService, QString &error)
{
    return callBool(kor::aiAssistantFillTableView, FCCHandle, resultDataset, tableViewFormService,
                    GuardedTextOut(error));
}

bool TCCZelmora::aiAssistantContinueQuerySession(void *queryResult)
{
    return callBool(kor::aiAssistantContinueQuerySession, FCCHandle, queryResult);
}
