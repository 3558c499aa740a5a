/*
 * Asks the core library whether a data source holds a hosted edit, begins or ends that edit, and
 * puts the discard question to the user. The query runs on the caller's thread under a read
 * bracket; begin and end go to a worker thread, so a query right after either may still give the
 * old answer.
 */
#include "EmbeddedFormEdits.h"

#include "CCZelmora.h"
#include "CMChartsDataSource.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "ZelmoraThreadCenter.h"

bool IsEditingEmbeddedForm(void *dataSource)
{
    if (!dataSource)
        return false;
    TCMChartsDataSource wrapper;
    wrapper.FCCHandle = dataSource;
    TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
    return wrapper.IsEditingEmbeddedForm();
}

void BeginEmbeddedFormEdit(void *formService, void *dataSource)
{
    if (!ThreadCenter || !CoreFacade)
        return;
    // The lambda holds raw pointers, so both must stay valid until the worker has run.
    ThreadCenter->StartThread([formService, dataSource] {
        CoreFacade->chartsWorkspaceFormDataSourceEmbeddedFormBeginEdit(formService, dataSource);
    });
}

void EndEmbeddedFormEdit(void *formService, void *dataSource, bool closeForm)
{
    if (!ThreadCenter || !CoreFacade)
        return;
    ThreadCenter->StartThread([formService, dataSource, closeForm] {
        CoreFacade->chartsWorkspaceFormDataSourceEmbeddedFormEndEdit(formService, dataSource, closeForm);
    });
}

bool ConfirmDiscardChanges()
{
    return ConfirmWarning(Localization::rsConfirmDiscard, Localization::rsDEDiscard,
                          Localization::rsAreYouSureToDiscardTheChanges, true) == zplatform::mrOk;
}
